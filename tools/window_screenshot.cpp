// SPDX-License-Identifier: GPL-3.0-or-later

// Opens the main window, sets up N = 5, types a 5-cycle with weights 1..5 and p through key
// events, calculates and saves a picture of the whole window: window-screenshot OUT.png

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "Unit1.h"
#include "string_grid.h"

namespace {

void TypeCell(dualcut::TStringGrid* grid, int row, int column, const QString& text) {
    grid->setFocus();
    grid->setCurrentIndex(
        grid->model()->index(row - grid->FixedRows(), column - grid->FixedCols()));
    QTest::keyClicks(grid->focusWidget() ? grid->focusWidget() : grid, text);
    QTest::keyClick(grid->focusWidget() ? grid->focusWidget() : grid, Qt::Key_Tab);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-screenshot OUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    dualcut::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;

    auto* edit1 = form.findChild<QLineEdit*>("Edit1");
    auto* edit4 = form.findChild<QLineEdit*>("Edit4");
    auto* sg1 = form.findChild<dualcut::TStringGrid*>("SG1");
    auto* sg2 = form.findChild<dualcut::TStringGrid*>("SG2");
    auto* pages = form.findChild<QTabWidget*>("PageControl1");

    edit1->selectAll();
    QTest::keyClicks(edit1, "5");
    QTest::keyClicks(edit4, "0.1");
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);

    for (int i = 1; i <= 5; ++i) {
        const int j = i % 5 + 1;
        TypeCell(sg1, i, j, "1");
        TypeCell(sg1, j, i, "1");
    }
    pages->setCurrentIndex(1);
    for (int i = 1; i <= 5; ++i) {
        const int j = i % 5 + 1;
        TypeCell(sg2, i, j, QString::number(i));
        TypeCell(sg2, j, i, QString::number(i));
    }
    pages->setCurrentIndex(0);
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    QTest::qWait(200);

    const QPixmap picture =
        form.screen()->grabWindow(0, form.frameGeometry().x(), form.frameGeometry().y(),
                                  form.frameGeometry().width(), form.frameGeometry().height());
    if (!picture.save(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
