// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>

#include "error_box.h"
#include "errors.h"
#include "matrix_store.h"
#include "numeric_text.h"
#include "run_estimate.h"
#include "ui_Unit1.h"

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
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(ui_->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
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

void TForm1::ReadSeparator() {
    separator_ = SeparatorFrom(QLocale::system().decimalPoint().toStdString());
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
