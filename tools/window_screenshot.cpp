// SPDX-License-Identifier: GPL-3.0-or-later

// Opens the main window, sets up N = 5, types a 5-cycle through key events (one edge doubled
// up to 12 parallel edges, weights from 0.5 to 12, so that texts wider than a cell show) and
// p, calculates and saves pictures of the whole window: OUT.png with the adjacency page in
// front and OUT-weights.png with the weight page.   window-screenshot OUT.png

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "Unit1.h"
#include "string_grid.h"

namespace {

// Each key goes to whatever has the focus then: the first one may open the cell's editor.
void TypeCell(dualcut::TStringGrid* grid, int row, int column, const QString& text) {
    grid->setFocus();
    grid->setCurrentIndex(
        grid->model()->index(row - grid->FixedRows(), column - grid->FixedCols()));
    for (const QChar c : text)
        QTest::keyClick(grid->focusWidget() ? grid->focusWidget() : grid, c.toLatin1());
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

    const char* multiplicities[] = {"12", "1", "1", "1", "1"};
    const char* weights[] = {"0.5", "1.25", "2", "-1", "12"};
    for (int i = 1; i <= 5; ++i) {
        const int j = i % 5 + 1;
        TypeCell(sg1, i, j, multiplicities[i - 1]);
        TypeCell(sg1, j, i, multiplicities[i - 1]);
    }
    pages->setCurrentIndex(1);
    for (int i = 1; i <= 5; ++i) {
        const int j = i % 5 + 1;
        TypeCell(sg2, i, j, weights[i - 1]);
        TypeCell(sg2, j, i, weights[i - 1]);
    }
    pages->setCurrentIndex(0);
    // A message box would wait for a click that never comes: report it and stop.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "the window reported: %s\n", qPrintable(box->text()));
            std::exit(1);
        }
    });
    watchdog.start(50);
    QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);

    QString out = QString::fromLocal8Bit(argv[1]);
    for (const int page : {0, 1}) {
        pages->setCurrentIndex(page);
        QTest::qWait(200);
        const QRect frame = form.frameGeometry();
        const QPixmap picture =
            form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        if (!picture.save(out)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(out));
        out.insert(out.endsWith(".png") ? out.size() - 4 : out.size(), "-weights");
    }
    return 0;
}
