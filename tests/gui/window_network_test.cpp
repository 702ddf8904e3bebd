// SPDX-License-Identifier: GPL-3.0-or-later

// Opening a network file in the window: the grids take its dual exactly as dualcut-cli dual
// writes it, and a network the command line refuses is refused here too, changing nothing.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUndoStack>

#include "grid_commands.h"
#include "matrix_store.h"
#include "warning_guard.h"
#include "window_support.h"

using dualcut::TStringGrid;
using dualcut::testing::SeenBox;
using dualcut::testing::WatchForErrorBox;
using dualcut::testing::WindowUnderTest;

namespace {

// The two TAB-separated blocks dualcut-cli dual prints, split at the blank line.
QList<QList<QStringList>> CommandLineDual(const QString& file) {
    QProcess cli;
    cli.start(DUALCUT_CLI, {"dual", file});
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0) return {};
    QList<QList<QStringList>> blocks{{}};
    for (const QString& line : QString::fromUtf8(cli.readAllStandardOutput()).split('\n')) {
        if (line.isEmpty()) {
            if (!blocks.last().isEmpty()) blocks.append(QList<QStringList>());
            continue;
        }
        blocks.last().append(line.split('\t'));
    }
    if (blocks.last().isEmpty()) blocks.removeLast();
    return blocks;
}

QList<QStringList> GridRows(const TStringGrid& grid, int n) {
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i) {
        QStringList row;
        for (int j = 1; j <= n; ++j)
            row << grid.Cell(i, j);
        rows << row;
    }
    return rows;
}

// Every cell of rows and columns 0..6 of both grids, N, p and the order: what "nothing
// changed" compares.
QStringList WindowState(WindowUnderTest& w) {
    QStringList state{w.Edit(1)->text(), w.Edit(4)->text(), QString::number(dualcut::SharedOrder)};
    for (int grid : {1, 2}) {
        state << QString::number(w.Grid(grid)->RowCount());
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                state << w.Grid(grid)->Cell(i, j);
    }
    return state;
}

}  // namespace

class WindowNetworkTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowUnderTest> w;
    QTemporaryDir dir;

    QString Write(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
        file.write(text);
        return file.fileName();
    }

private slots:
    void init() {
        dualcut::testing::FailOnQtWarnings();
        dualcut::SharedOrder = 0;
        w = std::make_unique<WindowUnderTest>();
        QVERIFY(w->Show());
    }
    void cleanup() { w.reset(); }

    void opensTheDualAsTheCommandLineWritesIt_data() {
        QTest::addColumn<QString>("file");
        const QString fixtures = QStringLiteral(DUALCUT_FIXTURES);
        QTest::newRow("edge list with weights") << fixtures + "/grid-3x3.txt";
        QTest::newRow("GraphML") << fixtures + "/grid-3x3.networkx.graphml";
        QTest::newRow("GML") << fixtures + "/grid-3x3.networkx.gml";
        QTest::newRow("DOT") << fixtures + "/grid-3x3.neato.dot";
    }

    // N and both grids take the dual; p stays as typed; one undo per grid gives back what
    // the grid held.
    void opensTheDualAsTheCommandLineWritesIt() {
        QFETCH(QString, file);
        const QList<QList<QStringList>> expected = CommandLineDual(file);
        QCOMPARE(expected.size(), 2);
        const int n = static_cast<int>(expected[0].size());
        QVERIFY(n >= 2);

        w->Type(w->Edit(4), "0.01");
        w->SetUp("2");
        w->Grid(1)->SetCell(1, 2, "7");
        w->Grid(2)->SetCell(2, 1, "0.25");
        QVERIFY(w->form.OpenNetworkFile(file));
        QCOMPARE(w->Edit(1)->text(), QString::number(n));
        QCOMPARE(dualcut::SharedOrder, n);
        QCOMPARE(w->Edit(4)->text(), QString("0.01"));
        QCOMPARE(GridRows(*w->Grid(1), n), expected[0]);
        QCOMPARE(GridRows(*w->Grid(2), n), expected[1]);
        QVERIFY(w->CalculateButton()->isEnabled());

        for (int grid : {1, 2}) {
            QUndoStack& undo = w->Grid(grid)->Commands().UndoStack();
            QCOMPARE(undo.count(), 1);
            undo.undo();
        }
        QCOMPARE(w->Grid(1)->Cell(1, 2), QString("7"));
        QCOMPARE(w->Grid(2)->Cell(2, 1), QString("0.25"));
        QCOMPARE(w->Grid(1)->Cell(1, 3), QString());

        // The window calculates from what it opened: four corners cut off by two edges each.
        for (int grid : {1, 2})
            w->Grid(grid)->Commands().UndoStack().redo();
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        QCOMPARE(w->Edit(2)->text(), QString("2"));
    }

    void refusedNetworksChangeNothing_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("named");  // what the box must name
        QTest::newRow("not planar")
            << QByteArray("a b\na c\na d\na e\nb c\nb d\nb e\nc d\nc e\nd e\n")
            << QStringList{"не планарна", "K5", "a-b", "d-e"};
        QTest::newRow("not connected") << QByteArray("a b\nb c\nc a\nd e\ne f\nf d\n")
                                       << QStringList{"несвязна", "2 компонент", "3 и 3"};
        QTest::newRow("a bridge") << QByteArray("a b\nb c\nc a\nc d\nd e\ne f\nf d\n")
                                  << QStringList{"строка 4", "c-d", "мост"};
        QTest::newRow("conflicting weights")
            << QByteArray("a b 1\nb c 2\nc a 1\n")
            << QStringList{"строки 1 и 2", "a-b (вес 1)", "b-c (вес 2)", "одни и те же две грани"};
        QTest::newRow("a bad line")
            << QByteArray("a b\nb c x y\n") << QStringList{"строка 2", "больше полей"};
        QTest::newRow("a bad weight")
            << QByteArray("a b\nb c 1,5\nc a\n") << QStringList{"строка 2", "«1,5»", "не число"};
        QTest::newRow("no edges") << QByteArray("# nothing\n")
                                  << QStringList{"нет ни одного ребра"};
    }

    void refusedNetworksChangeNothing() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, named);
        const QString file = Write("network.txt", text);
        w->Type(w->Edit(4), "0.01");
        w->SetUp("3");
        w->Grid(1)->SetCell(1, 2, "1");
        w->Grid(2)->SetCell(1, 2, "0.5");
        const QStringList before = WindowState(*w);

        bool opened = true;
        const SeenBox box =
            WatchForErrorBox(&w->form, [&] { opened = w->form.OpenNetworkFile(file); });
        QVERIFY(!opened);
        QVERIFY(box.shown);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(box.text.startsWith(file), qPrintable(box.text));
        for (const QString& item : named)
            QVERIFY2(box.text.contains(item), qPrintable(box.text + " lacks " + item));
        QCOMPARE(WindowState(*w), before);
        QCOMPARE(w->Grid(1)->Commands().UndoStack().count(), 0);
    }

    void anUnreadableFileIsNamed() {
        const QString file = dir.filePath("missing.txt");
        const SeenBox box =
            WatchForErrorBox(&w->form, [&] { QVERIFY(!w->form.OpenNetworkFile(file)); });
        QVERIFY(box.shown);
        QVERIFY2(box.text.contains("Не удалось прочитать файл " + file), qPrintable(box.text));
    }
};

QTEST_MAIN(WindowNetworkTest)
#include "window_network_test.moc"
