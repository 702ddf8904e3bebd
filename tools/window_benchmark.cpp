// SPDX-License-Identifier: GPL-3.0-or-later

// The two commands through the real window at N = 100, from the click to the handler's
// return, on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <random>

#include "Unit1.h"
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

BENCHMARK(BM_SetUp)->Unit(benchmark::kMillisecond);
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
