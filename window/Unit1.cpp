// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QShortcut>

#include "error_box.h"
#include "errors.h"
#include "full_text_hint.h"
#include "matrix_store.h"
#include "numeric_text.h"
#include "run_estimate.h"
#include "ui_Unit1.h"
#include "window_placement.h"

namespace dualcut {
namespace {

// A run reads every cell several times; numbers are ASCII and short enough to need no
// allocation, so they skip the general UTF-8 encoder.
std::string ToUtf8(const QString& text) {
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) return text.toStdString();
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return ascii;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(773, 626);
    move(321, 138);
    ui_->BitBtn1->setFocus();
    // The focused control shows its focus frame from the start, not only after a Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(ui_->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    AddPageKeys();
    for (QLineEdit* result : {ui_->Edit2, ui_->Edit5, ui_->Edit3})
        KeepFullTextHint(*result);
    ReadSeparator();
}

TForm1::~TForm1() = default;

void TForm1::BitBtn1Click() {
    RunGuarded([this] { SetUpGrids(); });
}

void TForm1::BitBtn2Click() {
    RunGuarded([this] { RunEstimate(*this); });
}

void TForm1::SetUpGrids() {
    const std::int32_t n = TextToInt(ui_->Edit1->text().toStdString());
    if (n > MaxN) throw Error(kOrderTooLargeMessage);
    SharedOrder = n;
    for (TStringGrid* grid : {ui_->SG1, ui_->SG2}) {
        grid->SetRowCount(n + 1);
        grid->SetColCount(n + 1);
    }
    for (int i = 1; i <= n; ++i) {
        const QString number = QString::number(i);
        for (TStringGrid* grid : {ui_->SG1, ui_->SG2}) {
            grid->SetCell(i, i, QStringLiteral("0"));
            grid->SetCell(i, 0, number);
            grid->SetCell(0, i, number);
        }
    }
    if (!ui_->Edit4->text().isEmpty()) ui_->BitBtn2->setEnabled(true);
}

// The page keys work wherever the focus is inside the page control, the grids' cell editors
// included: Tab alone stays with the grids, which move between cells with it.
void TForm1::AddPageKeys() {
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& [key, step] : keys) {
        new QShortcut(
            QKeySequence(key), ui_->PageControl1, this, [this, step = step] { TurnPage(step); },
            Qt::WidgetWithChildrenShortcut);
    }
}

// When the page turned away held the focus, the grid on the new page takes it.
void TForm1::TurnPage(int step) {
    QTabWidget& pages = *ui_->PageControl1;
    const QWidget* focus = QApplication::focusWidget();
    const bool focusOnPage = focus && pages.currentWidget()->isAncestorOf(focus);
    pages.setCurrentIndex((pages.currentIndex() + step + pages.count()) % pages.count());
    if (focusOnPage) pages.currentWidget()->findChild<TStringGrid*>()->setFocus(Qt::TabFocusReason);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    const QRect frame = frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen) screen = this->screen();
    if (screen) move(PlaceInside(frame, screen->availableGeometry()));
}

// The window's locale follows the system's: Qt hands a change of regional settings to every
// window as a LocaleChange with the new locale in place.
void TForm1::ReadSeparator() {
    separator_ = SeparatorFrom(locale().decimalPoint().toStdString());
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadSeparator();
    QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

TStringGrid* TForm1::GridFor(Grid grid) const {
    return grid == Grid::Adjacency ? ui_->SG1 : ui_->SG2;
}

std::string TForm1::CellText(Grid grid, int row, int column) const {
    return ToUtf8(GridFor(grid)->Cell(row, column));
}

void TForm1::SetCellText(Grid grid, int row, int column, const std::string& text) {
    GridFor(grid)->SetCell(row, column, QString::fromStdString(text));
}

std::string TForm1::PText() const {
    return ToUtf8(ui_->Edit4->text());
}

void TForm1::SetResult(ResultSlot slot, const std::string& text) {
    QLineEdit* field = nullptr;
    switch (slot) {
        case ResultSlot::D:
            field = ui_->Edit2;
            break;
        case ResultSlot::C:
            field = ui_->Edit5;
            break;
        case ResultSlot::P:
            field = ui_->Edit3;
            break;
        case ResultSlot::Count:
            field = ui_->Edit6;
            break;
        case ResultSlot::Auxiliary:
            field = ui_->Edit7;
            break;
    }
    field->setText(QString::fromStdString(text));
}

}  // namespace dualcut
