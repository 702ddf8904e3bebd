// SPDX-License-Identifier: GPL-3.0-or-later

// The two commands through the real window at N = 100, from the click to the handler's
// return, and the grid's block commands at that size, on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <random>

#include "Unit1.h"
#include "grid_commands.h"
#include "string_grid.h"

namespace {

struct Window {
    dualcut::TForm1 form;
    QLineEdit* n = form.findChild<QLineEdit*>("Edit1");
    QLineEdit* p = form.findChild<QLineEdit*>("Edit4");
    QLineEdit* d = form.findChild<QLineEdit*>("Edit2");
    QPushButton* setUp = form.findChild<QPushButton*>("BitBtn1");
    QPushButton* calculate = form.findChild<QPushButton*>("BitBtn2");
    dualcut::TStringGrid* sg1 = form.findChild<dualcut::TStringGrid*>("SG1");
    dualcut::TStringGrid* sg2 = form.findChild<dualcut::TStringGrid*>("SG2");

    Window() {
        form.show();
        n->setText("100");
        p->setText("0.01");
    }
};

void BM_SetUp(benchmark::State& state) {
    Window w;
    for (auto _ : state)
        w.setUp->click();
    if (w.sg1->RowCount() != 101) state.SkipWithError("set-up did not size the grid");
}

// A dense random graph: triangles everywhere, so the run goes through the D = 3 products.
void BM_Calculate(benchmark::State& state) {
    Window w;
    w.setUp->click();
    std::mt19937 random(3);
    for (int i = 1; i <= 100; ++i) {
        for (int j = i + 1; j <= 100; ++j) {
            const bool edge = std::bernoulli_distribution(0.5)(random);
            const QString weight =
                QString("0.%1").arg(std::uniform_int_distribution<int>(10, 99)(random));
            for (auto [r, c] : {std::pair{i, j}, std::pair{j, i}}) {
                w.sg1->SetCell(r, c, edge ? "1" : "0");
                w.sg2->SetCell(r, c, edge ? weight : "0");
            }
        }
    }
    for (auto _ : state)
        w.calculate->click();
    if (w.d->text() != "3") state.SkipWithError("unexpected order");
}

// An assistive client has read every cell of both 100 x 100 grids, so each cell has its
// accessible interface; then the user sets up N = 5.
void BM_SetUpAfterEveryCellWasRead(benchmark::State& state) {
    QAccessible::setActive(true);
    Window w;
    for (auto _ : state) {
        state.PauseTiming();
        w.n->setText("100");
        w.setUp->click();
        for (dualcut::TStringGrid* grid : {w.sg1, w.sg2}) {
            QAccessibleTableInterface* table =
                QAccessible::queryAccessibleInterface(grid)->tableInterface();
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    benchmark::DoNotOptimize(table->cellAt(row, column)->text(QAccessible::Name));
        }
        w.n->setText("5");
        state.ResumeTiming();
        w.setUp->click();
    }
    if (w.sg1->RowCount() != 6) state.SkipWithError("set-up did not size the grid");
    QAccessible::setActive(false);
}

// A 100 x 100 block from the clipboard's text into the adjacency grid, and its undo.
void BM_PasteAndUndo(benchmark::State& state) {
    Window w;
    w.setUp->click();
    QString text;
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 100; ++column)
            text += QString::number((row + column) % 7) + (column < 99 ? "\t" : "\r\n");
    }
    dualcut::GridCommands& commands = w.sg1->Commands();
    w.sg1->SelectBlock(dualcut::CellRect{1, 1, 1, 1});
    for (auto _ : state) {
        commands.Paste(text);
        commands.UndoStack().undo();
    }
    commands.Paste(text);
    if (w.sg1->Cell(100, 100) != "2") state.SkipWithError("the block did not land");
}

// The whole 100 x 100 data block onto the clipboard.
void BM_CopyAll(benchmark::State& state) {
    Window w;
    w.setUp->click();
    for (int row = 1; row <= 100; ++row)
        for (int column = 1; column <= 100; ++column)
            w.sg1->SetCell(row, column, QString::number(row * column % 10));
    dualcut::GridCommands& commands = w.sg1->Commands();
    commands.SelectAll();
    for (auto _ : state)
        commands.Copy();
    // A one-digit cell and its TAB or line end.
    if (QApplication::clipboard()->text().size() != qsizetype{20'000})
        state.SkipWithError("unexpected clipboard text");
}

BENCHMARK(BM_SetUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteAndUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpAfterEveryCellWasRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
