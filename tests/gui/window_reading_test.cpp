// SPDX-License-Identifier: GPL-3.0-or-later

// How the window reads to its user: what the result fields and cells show, what their
// tooltips say, the grids' menu and scrolling, and the keys that leave a grid.

#include <QAccessible>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

#include "matrix_store.h"
#include "warning_guard.h"
#include "window_support.h"

using dualcut::TStringGrid;
using dualcut::testing::WindowUnderTest;

namespace {

// The dual of the 3 × 3 grid network: the outer face joined to each of the four squares by
// two parallel edges, with the outer face's weights 12, 0.5, 1.25 and 1.
const char* const kGridDual[] = {"0 2 2 2 2", "2 0 1 1 0", "2 1 0 0 1", "2 1 0 0 1", "2 0 1 1 0"};
const char* const kGridWeights[] = {"0 12 0.5 1.25 1", "12 0 1 1 0", "0.5 1 0 0 1", "1.25 1 0 0 1",
                                    "1 0 1 1 0"};

void Fill(TStringGrid& grid, const char* const (&rows)[5]) {
    for (int i = 0; i < 5; ++i) {
        const QStringList cells = QString(rows[i]).split(' ');
        for (int j = 0; j < 5; ++j)
            grid.SetCell(i + 1, j + 1, cells[j]);
    }
}

// Bounding box of the dark (text) pixels inside `area`.
QRect InkBox(const QImage& picture, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y).lightness() < 110) box |= QRect(x, y, 1, 1);
    return box;
}

QStringList ActionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? "-"
                                        : action->text() + " " + action->shortcut().toString());
    return texts;
}

}  // namespace

class WindowReadingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowUnderTest> w;

    void CalculateGridDual(const QString& p) {
        w->Type(w->Edit(4), p);
        w->SetUp("5");
        Fill(*w->Grid(1), kGridDual);
        Fill(*w->Grid(2), kGridWeights);
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
    }

private slots:
    void init() {
        dualcut::testing::FailOnQtWarnings();
        dualcut::SharedOrder = 0;
        w = std::make_unique<WindowUnderTest>();
        QVERIFY(w->Show());
    }
    void cleanup() {
        QToolTip::hideText();
        w.reset();
    }

    void resultFieldsShowTheStartOfTheirText_data() {
        QTest::addColumn<QString>("p");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "0.01" << 5 << "146.8125";
        QTest::newRow("P at 0.01") << "0.01" << 3 << "0.01468125";
        QTest::newRow("P at 0.001") << "0.001" << 3 << "0.0001468125";
    }

    // A field shows a result too long for it from its first character, as the same field
    // shows the part of the text that fits.
    void resultFieldsShowTheStartOfTheirText() {
        QFETCH(QString, p);
        QFETCH(int, field);
        QFETCH(QString, text);
        CalculateGridDual(p);
        QLineEdit* result = w->Edit(field);
        QCOMPARE(result->text(), text);
        result->clearFocus();
        const QImage shown = result->grab().toImage();

        const int room = result->contentsRect().width() - 8;
        QString fits = text;
        while (result->fontMetrics().horizontalAdvance(fits) > room)
            fits.chop(1);
        QVERIFY(fits.size() >= 2 && fits.size() < text.size());
        result->setText(fits);
        const QImage expected = result->grab().toImage();
        const QRect start(0, 0, result->fontMetrics().horizontalAdvance(fits) + 2, shown.height());
        QCOMPARE(shown.copy(start), expected.copy(start));
    }

    // Each result says what it means; after a run that leaves one empty, why it is empty,
    // to the pointer and to assistive technology alike, until the next run fills it.
    void resultsSayWhatTheyMeanAndWhyTheyAreEmpty() {
        QStringList meanings;
        for (int field : {2, 5, 3}) {
            meanings << w->Edit(field)->toolTip();
            QVERIFY(!meanings.last().isEmpty());
        }
        QCOMPARE(QSet<QString>(meanings.begin(), meanings.end()).size(), 3);

        const QString noCycle = "нет цикла длины от 2 до 5";
        const QString tooLarge = "C·pᴰ равна 1 или больше";
        w->Type(w->Edit(4), "0.5");
        w->SetUp("3");  // no edges at all
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        for (int field : {2, 5, 3}) {
            QCOMPARE(w->Edit(field)->text(), QString());
            QVERIFY2(w->Edit(field)->toolTip().contains(noCycle),
                     qPrintable(w->Edit(field)->toolTip()));
            QVERIFY(w->Edit(field)->accessibleDescription().contains(noCycle));
        }

        CalculateGridDual("0.5");  // C = 146.8125, C·p² above 1
        QCOMPARE(w->Edit(3)->text(), QString());
        QVERIFY2(w->Edit(3)->toolTip().contains(tooLarge), qPrintable(w->Edit(3)->toolTip()));
        QVERIFY(w->Edit(3)->accessibleDescription().contains(tooLarge));
        for (int field : {2, 5}) {
            QVERIFY(!w->Edit(field)->toolTip().contains(noCycle));
            QVERIFY(!w->Edit(field)->accessibleDescription().contains(noCycle));
        }

        w->Type(w->Edit(4), "0.01");
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        QCOMPARE(w->Edit(3)->text(), QString("0.01468125"));
        QVERIFY(!w->Edit(3)->toolTip().contains(tooLarge));
        QVERIFY(w->Edit(3)->toolTip().startsWith(meanings[2]));
    }

    // The open editor draws the cell's text with the same glyphs in the same place, so that
    // the text does not jump when the cell is entered.
    void editorDrawsTheTextWhereTheCellDid() {
        w->SetUp("3");
        TStringGrid* grid = w->Grid(1);
        grid->SetCell(1, 2, "12");
        w->Edit(4)->setFocus();
        QCoreApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(0, 1))
                               .translated(grid->viewport()->pos())
                               .adjusted(1, 1, -1, -1);
        const QImage closed = grid->grab().toImage().copy(cell);

        w->TypeCell(1, 1, 2, "", /*leave=*/false);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && grid->isAncestorOf(editor));
        editor->deselect();
        QCoreApplication::processEvents();
        const QImage open = grid->grab().toImage().copy(cell);
        // Dark pixels, leaving out the text cursor: a column dark over most of the height.
        const auto glyphs = [](const QImage& picture) {
            QList<QPoint> dark;
            for (int x = 0; x < picture.width(); ++x) {
                QList<QPoint> column;
                for (int y = 0; y < picture.height(); ++y)
                    if (picture.pixelColor(x, y).lightness() < 110) column << QPoint(x, y);
                if (column.size() < picture.height() * 3 / 4) dark << column;
            }
            return dark;
        };
        QCOMPARE(glyphs(open), glyphs(closed));
    }

    // However far the grid is scrolled, its first shown row and column start at the headers.
    void gridScrollsByWholeCells() {
        w->SetUp("100");
        TStringGrid* grid = w->Grid(1);
        w->Edit(4)->setFocus();
        for (QScrollBar* bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()}) {
            for (const int value : {bar->maximum(), bar->maximum() / 2 + 1, bar->singleStep()}) {
                bar->setValue(value);
                QCoreApplication::processEvents();
                const int column = grid->columnAt(0), row = grid->rowAt(0);
                QCOMPARE(grid->columnViewportPosition(column), 0);
                QCOMPARE(grid->rowViewportPosition(row), 0);
            }
        }
        // At the far end the last column's header "100" is shown whole: no ink on either
        // border of its cell.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QHeaderView* header = grid->horizontalHeader();
        const int last = grid->model()->columnCount() - 1;
        QCOMPARE(header->model()->headerData(last, Qt::Horizontal).toString(), QString("100"));
        const int x = header->sectionViewportPosition(last);
        QVERIFY(x >= 0 && x + 25 <= header->width());
        const QImage picture = header->grab().toImage();
        const QRect ink = InkBox(picture, QRect(x, 0, 25, header->height()));
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() > x,
                 qPrintable(QString("ink from %1, cell from %2").arg(ink.left()).arg(x)));
    }

    // A text cut off at the cell's border shows whole in the cell's tooltip, a header's
    // number too; one that fits has none.
    void cutCellTextsShowWholeInTheTooltip() {
        w->SetUp("100");
        TStringGrid* grid = w->Grid(1);
        grid->SetCell(1, 2, "0.666666666666667");
        grid->SetCell(2, 1, "1");
        QCoreApplication::processEvents();
        // Hiding a tooltip takes a while: one that stays is told apart by its text.
        const auto tipAt = [](QWidget* target, QPoint at) {
            const QPoint global = target->mapToGlobal(at);
            QToolTip::showText(global, "before", target);
            QHelpEvent help(QEvent::ToolTip, at, global);
            QApplication::sendEvent(target, &help);
            return QToolTip::isVisible() && QToolTip::text() != "before" ? QToolTip::text()
                                                                         : QString();
        };
        const auto cell = [grid](int row, int column) {
            return grid->visualRect(grid->model()->index(row - 1, column - 1)).center();
        };
        QCOMPARE(tipAt(grid->viewport(), cell(1, 2)), QString("0.666666666666667"));
        QCOMPARE(tipAt(grid->viewport(), cell(2, 1)), QString());

        QHeaderView* rows = grid->verticalHeader();
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const auto row = [rows](int number) {
            return QPoint(rows->width() / 2, rows->sectionViewportPosition(number - 1) + 12);
        };
        QCOMPARE(tipAt(rows->viewport(), row(100)), QString("100"));
        QCOMPARE(tipAt(rows->viewport(), row(95)), QString());
    }

    // The cell editor and the other cells open one and the same menu, in the desktop's menu
    // font rather than the grid's.
    void oneContextMenuWherever() {
        w->SetUp("3");
        TStringGrid* grid = w->Grid(1);
        w->TypeCell(1, 1, 1, "", /*leave=*/false);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && grid->isAncestorOf(editor));

        const auto menuFrom = [](QWidget* target, QPoint at) {
            QTest::ignoreMessage(QtWarningMsg,
                                 "This plugin does not support grabbing the keyboard");
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QStringList texts;
            QFont font;
            if (menu) {
                texts = ActionTexts(*menu);
                font = menu->font();
                menu->close();
            }
            return std::pair(texts, font);
        };
        const auto [onEditor, editorFont] = menuFrom(editor, editor->rect().center());
        const QPoint other = grid->visualRect(grid->model()->index(2, 2)).center();
        const auto [onCell, cellFont] = menuFrom(grid->viewport(), other);
        QVERIFY(onCell.contains("Очистить Del"));
        QCOMPARE(onEditor, onCell);
        for (const QFont& font : {editorFont, cellFont}) {
            QCOMPARE(font.family(), QApplication::font("QMenu").family());
            QCOMPARE(font.bold(), QApplication::font("QMenu").bold());
        }
    }

    // F9 presses Вычислить from anywhere, the middle of a cell edit included.
    void f9Calculates() {
        w->Type(w->Edit(4), "0.01");
        w->SetUp("5");
        Fill(*w->Grid(1), kGridDual);
        Fill(*w->Grid(2), kGridWeights);
        w->TypeCell(2, 1, 2, "12", /*leave=*/false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCOMPARE(w->Edit(5)->text(), QString("146.8125"));
    }

    // Ctrl+Tab from the last page's grid and Ctrl+Shift+Tab from the first page's leave the
    // page control for the next and the previous control; between the pages they turn.
    void ctrlTabLeavesTheGridsAtTheEnds() {
        w->Type(w->Edit(4), "0.5");
        w->SetUp("3");
        auto* pages = w->Get<QTabWidget>("PageControl1");
        w->TypeCell(1, 1, 2, "", /*leave=*/false);
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, ctrl);
        QCOMPARE(pages->currentIndex(), 1);
        QVERIFY(w->Grid(2)->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, ctrl);
        QCOMPARE(QApplication::focusWidget(), w->SetUpButton());
        QCOMPARE(pages->currentIndex(), 1);

        w->TypeCell(1, 1, 2, "", /*leave=*/false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, ctrl | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->Edit(3));
        QCOMPARE(pages->currentIndex(), 0);
    }
};

QTEST_MAIN(WindowReadingTest)
#include "window_reading_test.moc"
