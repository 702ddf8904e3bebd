// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>

#include "error_box.h"
#include "matrix_store.h"
#include "warning_guard.h"
#include "window_placement.h"
#include "window_support.h"

using dualcut::testing::SeenBox;
using dualcut::testing::WatchForErrorBox;
using dualcut::testing::WindowUnderTest;

// Drives the main window as a user would and checks what it shows: the look and place of its
// controls, its focus and key handling, the set-up of the two grids, the calculation and its error
// boxes. Each test works on a new window that init builds and shows and cleanup destroys; a slot
// ending in _data supplies the rows for the test of the same name. A calculation follows one path:
// p goes into Edit4 first, because setting up N is what enables the calculate button, then the
// grids are filled, BitBtn2 is pressed, and Edit2, Edit5 and Edit3 are read.
class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowUnderTest> w;

    // Coordinates count the header row and column, so with headers present the matrix entry (1, 1)
    // is Cell(grid, 1, 1) and row 0 or column 0 reads a header. The grid's Qt model counts from
    // the first cell after the headers instead.
    QString Cell(int grid, int row, int column) { return w->Grid(grid)->Cell(row, column); }

    // By default a failed QVERIFY or QCOMPARE returns from the function it stands in, so a failure
    // here marks the test as failed but the calling test still runs on. The checks on `box` read
    // what was recorded while it was open.
    void ExpectBox(const SeenBox& box, const QString& text) {
        QVERIFY(box.shown);
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, QString("window_test"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QVERIFY(!box.windowTookInput);
        // These two look at the present state: once the box is closed, no modal widget may remain
        // and the window must accept input again.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(w->form.isEnabled());
    }

private slots:
    void init() {
        dualcut::testing::FailOnQtWarnings();
        // The order is a global that outlives the window, and every set-up changes it. Without
        // this reset a test would start with the order its predecessor left behind.
        dualcut::SharedOrder = 0;
        w = std::make_unique<WindowUnderTest>();
        // When a check in init fails, Qt Test does not run the test function, so no test works on
        // a window that never became active.
        QVERIFY(w->Show());
    }
    // Destroys the window before the next init. Left to the assignment in init, the new window
    // would be built while the old one still existed.
    void cleanup() { w.reset(); }

    void controlTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        const QString tnr = "Times New Roman", sans = "MS Sans Serif";
        // One expected control. An empty geometry or a null text means that the property is not
        // compared; an empty literal is still compared.
        struct Row {
            const char* name;
            const char* kind;
            QRect geometry;
            const char* text;
            QString face;
            int pixels;
            bool bold;
        };
        const Row rows[] = {
            {"BitBtn1", "QPushButton", {48, 288, 80, 20}, "ОК", tnr, 13, true},
            {"Edit1", "QLineEdit", {80, 160, 41, 27}, "0", tnr, 16, true},
            {"BitBtn2", "QPushButton", {56, 592, 73, 25}, "Вычислить", sans, 11, true},
            {"Edit5", "QLineEdit", {120, 440, 33, 21}, "", sans, 11, true},
            {"Panel1",
             "QLabel",
             {240, 16, 465, 41},
             "Данные по двойственному графу NxN",
             "Trebuchet MS",
             19,
             false},
            {"StaticText1", "QLabel", {40, 160, 29, 26}, "N=", tnr, 19, true},
            {"StaticText2", "QLabel", {88, 440, 29, 26}, "С=", tnr, 19, true},
            {"StaticText3", "QLabel", {8, 440, 29, 26}, "D=", tnr, 19, true},
            {"Edit2", "QLineEdit", {40, 440, 33, 21}, "", sans, 11, true},
            {"StaticText4", "QLabel", {16, 112, 137, 41}, "Размер матрицы NxN", tnr, 16, false},
            {"StaticText5",
             "QLabel",
             {16, 392, 137, 41},
             "Асимптотические константы",
             tnr,
             16,
             false},
            {"StaticText6",
             "QLabel",
             {16, 200, 137, 41},
             "Вероятность отказа ребра",
             tnr,
             16,
             false},
            {"Edit4", "QLineEdit", {56, 248, 73, 21}, "", sans, 11, true},
            {"StaticText8", "QLabel", {32, 248, 25, 26}, "p=", tnr, 19, true},
            {"Edit3", "QLineEdit", {56, 544, 73, 21}, "", sans, 11, true},
            {"StaticText7", "QLabel", {32, 544, 27, 26}, "Р=", tnr, 19, true},
            {"StaticText9",
             "QLabel",
             {16, 496, 137, 41},
             "Вероятность несвязности графа",
             tnr,
             16,
             false},
            {"StaticText10", "QLabel", {8, 344, 153, 25}, "Полученные данные", tnr, 16, true},
            {"StaticText11", "QLabel", {8, 72, 153, 25}, "Вводимые данные", tnr, 16, true},
            {"PageControl1", "QTabWidget", {176, 72, 593, 545}, nullptr, sans, 11, false},
            {"SG1", "dualcut::TStringGrid", {}, nullptr, tnr, 19, true},
            {"SG2", "dualcut::TStringGrid", {}, nullptr, tnr, 19, true},
            {"Edit6", "QLineEdit", {24, 320, 121, 21}, "Edit6", sans, 11, false},
            {"Edit7", "QLineEdit", {32, 368, 121, 21}, "Edit7", sans, 11, false},
        };
        // Each row is named after its control, so a failure report tells which control differs.
        // The conversion keeps a null text a null QString, which controlTable uses to skip the
        // comparison.
        for (const Row& row : rows) {
            QTest::newRow(row.name)
                << QString(row.name) << QString(row.kind) << row.geometry
                << (row.text ? QString(row.text) : QString()) << row.face << row.pixels << row.bold;
        }
    }

    void controlTable() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, face);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QWidget* widget = w->Get(qPrintable(name));
        // A style sheet's font reaches a widget when it is polished, which normally happens on
        // first show. Hidden fields and the grid on the page behind have not been shown, so
        // without this call their font could be read too early.
        widget->ensurePolished();
        QVERIFY(widget->inherits(qPrintable(kind)));
        // The two grids have no geometry in the table; gridsFillTheirPages checks theirs against
        // their pages.
        if (geometry.isValid()) QCOMPARE(widget->geometry(), geometry);
        if (!text.isNull()) QCOMPARE(widget->property("text").toString(), text);
        QCOMPARE(widget->font().family(), face);
        QCOMPARE(widget->font().pixelSize(), pixels);
        QCOMPARE(widget->font().bold(), bold);
    }

    // The grids have to cover their pages exactly. The expected 585 × 517 is 8 less in width and
    // 28 less in height than the 593 × 545 that controlTable expects of PageControl1.
    void gridsFillTheirPages() {
        for (int grid : {1, 2}) {
            // Each page is brought to the front before it is measured, since a page that has not
            // been shown may not have its final size yet.
            w->Get<QTabWidget>("PageControl1")->setCurrentIndex(grid - 1);
            QCOMPARE(w->Grid(grid)->geometry(), w->Grid(grid)->parentWidget()->rect());
            QCOMPARE(w->Grid(grid)->size(), QSize(585, 517));
        }
        auto* pages = w->Get<QTabWidget>("PageControl1");
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QString("Матрица смежности"));
        QCOMPARE(pages->tabText(1), QString("Матрица весов"));
    }

    void colours() {
        const struct {
            const char* name;
            QPoint at;
            QColor colour;
        } samples[] = {
            {"Form1", {2, 2}, {185, 209, 234}},       {"StaticText1", {1, 1}, {166, 202, 240}},
            {"StaticText4", {1, 1}, {185, 209, 234}}, {"StaticText10", {1, 1}, {185, 209, 234}},
            {"Panel1", {5, 5}, {117, 193, 251}},
        };
        // The form has to be picked out by hand: Get searches the form's descendants, so it would
        // not find the form itself and would end the run. Colours are compared as #rrggbb names,
        // which leaves alpha and the picture's format out of it and makes a failure readable.
        for (const auto& sample : samples) {
            QWidget* widget = QString(sample.name) == "Form1" ? &w->form : w->Get(sample.name);
            const QImage picture = widget->grab().toImage();
            QCOMPARE(QColor(picture.pixel(sample.at)).name(), sample.colour.name());
        }
    }

    void startState() {
        QCOMPARE(w->form.windowTitle(),
                 QString("Приближенное вычисление вероятности несвязности планарного графа"));
        QCOMPARE(w->form.size(), QSize(773, 626));
        // Equal minimum and maximum sizes are what stops the user from resizing the window.
        QCOMPARE(w->form.minimumSize(), w->form.maximumSize());
        QVERIFY(w->form.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(w->form.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(w->Edit(1)->text(), QString("0"));
        for (int field : {2, 3, 4, 5})
            QCOMPARE(w->Edit(field)->text(), QString());
        QVERIFY(!w->CalculateButton()->isEnabled());
        QVERIFY(!w->Edit(6)->isVisible());
        QVERIFY(!w->Edit(7)->isVisible());
        QCOMPARE(w->Get<QTabWidget>("PageControl1")->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), w->SetUpButton());
        for (int grid : {1, 2}) {
            // Before any set-up a grid has one header row, one header column and a single cell.
            QCOMPARE(w->Grid(grid)->RowCount(), 2);
            QCOMPARE(w->Grid(grid)->ColCount(), 2);
            QCOMPARE(w->Grid(grid)->FixedRows(), 1);
            QCOMPARE(w->Grid(grid)->FixedCols(), 1);
        }
    }

    // Walks the focus chain, which is a ring, from the set-up button until it comes back there.
    // The chain also holds inner widgets such as labels and viewports; filtering by the expected
    // names drops them and keeps the order of the rest.
    void tabOrder() {
        const QStringList expected = {"BitBtn1", "Edit1", "BitBtn2", "Edit5",
                                      "Edit2",   "Edit4", "Edit3",   "PageControl1",
                                      "SG1",     "SG2",   "Edit6",   "Edit7"};
        QStringList seen;
        QWidget* widget = w->SetUpButton();
        do {
            if (expected.contains(widget->objectName()) && !seen.contains(widget->objectName()))
                seen << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != w->SetUpButton());
        QCOMPARE(seen, expected);
        // The chain contains widgets whether or not they can take the focus, so being found there
        // does not prove that Edit6 is a tab stop; its focus policy has to be checked separately.
        QVERIFY(w->Edit(6)->focusPolicy() != Qt::NoFocus);
    }

    // Return and the keypad's Enter are different key codes, so each button is tried with both.
    void enterClicksTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* button : {"BitBtn1", "BitBtn2"}) {
            QTest::addRow("%s Return", button) << QString(button) << int(Qt::Key_Return);
            QTest::addRow("%s Enter", button) << QString(button) << int(Qt::Key_Enter);
        }
    }

    void enterClicksTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        // p has to be in place before the set-up. Otherwise BitBtn2 stays disabled, and a disabled
        // button neither takes the focus nor clicks.
        w->Type(w->Edit(4), "0.5");
        w->SetUp("1");
        auto* pressed = w->Get<QPushButton>(qPrintable(button));
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, static_cast<Qt::Key>(key));
        QCOMPARE(clicks.count(), 1);
    }

    // From inside either grid's cell editor each chord turns to the other page and the
    // focus follows into that page's grid, whose editor opens. Ctrl+PgDn and Ctrl+PgUp go
    // round; the Tab chords leave the pages at their ends instead (window_reading_test).
    void pageKeysWorkFromInsideAGrid_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The page index expected after each press, starting from page 0. Every list has an odd
        // length and ends on 1, because the test then goes back from the second page. Ctrl+Tab
        // gets a single step, as a second one would leave the pages.
        QTest::addColumn<QList<int>>("pages");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << QList<int>{1};
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << ctrl << QList<int>{1, 0, 1};
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << ctrl << QList<int>{1, 0, 1};
    }

    void pageKeysWorkFromInsideAGrid() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QList<int>, pages);
        w->SetUp("3");
        // The editor stays open with its text not yet confirmed, so the first chord has to store
        // the 4 as well as turn the page.
        w->TypeCell(1, 1, 2, "4", /*leave=*/false);
        auto* control = w->Get<QTabWidget>("PageControl1");
        for (const int page : pages) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
            QCOMPARE(control->currentIndex(), page);
            // The focus is looked up afresh after every press, because each turn moves it into an
            // editor of the other grid.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit*>(focus));
            QVERIFY(w->Grid(page + 1)->isAncestorOf(focus));
        }
        // Back from the second page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(control->currentIndex(), 0);
        QVERIFY(w->Grid(1)->isAncestorOf(QApplication::focusWidget()));
        // The typed text survived the round trip, and the neighbouring cell is still blank, so the
        // chords left no text there.
        QCOMPARE(Cell(1, 1, 2), QString("4"));
        QCOMPARE(Cell(1, 1, 3), QString());
    }

    void focusedControlShowsItsFocus() {
        QCOMPARE(QApplication::focusWidget(), w->SetUpButton());
        const QImage focused = w->SetUpButton()->grab().toImage();
        // Moving the focus away must change the button's picture; otherwise the equality at the
        // end would hold for a button that shows no focus at all. The focus then returns with
        // another reason, since the focused look must not depend on how the focus arrived.
        w->Edit(1)->setFocus(Qt::MouseFocusReason);
        QVERIFY(w->SetUpButton()->grab().toImage() != focused);
        QTest::mouseClick(w->SetUpButton(), Qt::LeftButton);
        w->SetUpButton()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w->SetUpButton()->grab().toImage(), focused);
    }

    // The result fields keep their size; a text they cannot show whole is offered in full
    // as the tooltip and the accessible description.
    void aResultTooWideForItsFieldCanBeReadWhole() {
        w->Type(w->Edit(4), "0.1");
        w->SetUp("3");
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                if (i == j) continue;
                w->Grid(1)->SetCell(i, j, "1");
                // i + j == 5 picks the pair (2, 3) and (3, 2), so one edge of the triangle weighs
                // 0.666666666666667 both ways and the others weigh 1. Each of the six closed walks
                // of length 3 has that product, so C = 6 · 0.666666666666667 / 6, and P = C · 0.1³
                // = 0.000666666666666667.
                w->Grid(2)->SetCell(i, j, i + j == 5 ? "0.666666666666667" : "1");
            }
        }
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        const QString c = "0.666666666666667", p = "0.000666666666666667";
        // Below the line that says what the field means.
        QCOMPARE(w->Edit(5)->text(), c);
        // The line break tells the two cases apart: a value too wide for its field is added on a
        // line of its own below the meaning, while a value that fits leaves the meaning alone,
        // without a break.
        QVERIFY(w->Edit(5)->toolTip().endsWith('\n' + c));
        QVERIFY(w->Edit(5)->accessibleDescription().endsWith('\n' + c));
        QVERIFY(w->Edit(3)->toolTip().endsWith('\n' + p));
        // Asks the accessibility interface rather than the widget's property, so this is the text
        // a screen reader would be given.
        QVERIFY(QAccessible::queryAccessibleInterface(w->Edit(3))
                    ->text(QAccessible::Description)
                    .endsWith('\n' + p));
        QCOMPARE(w->Edit(2)->text(), QString("3"));
        QVERIFY(!w->Edit(2)->toolTip().contains('\n'));

        // With all weights back at 1, C is 1 and P is 0.001, which both fit. The long values of
        // the previous run must then be gone from the tooltips and the description.
        w->Grid(2)->SetCell(2, 3, "1");
        w->Grid(2)->SetCell(3, 2, "1");
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        QCOMPARE(w->Edit(5)->text(), QString("1"));
        QVERIFY(!w->Edit(5)->toolTip().contains('\n'));
        QVERIFY(!w->Edit(5)->accessibleDescription().contains('\n'));
        QCOMPARE(w->Edit(3)->text(), QString("0.001"));
        QVERIFY(!w->Edit(3)->toolTip().contains('\n'));
    }

    // In the expected places the window moves back just far enough to end inside the area, and if
    // it is larger than the area, the area's left or top edge wins. For 1024 × 700 that gives 1024
    // − 773 = 251 and 700 − 626 = 74; for a height of 600, 600 − 626 is negative, so the top is 0.
    // The axes are independent.
    void placementRule_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        const QRect window(321, 138, 773, 626);
        QTest::newRow("fits where it is") << QRect(0, 0, 1280, 1024) << window.topLeft();
        QTest::newRow("fits exactly") << QRect(321, 138, 773, 626) << window.topLeft();
        QTest::newRow("beyond right and bottom") << QRect(0, 0, 1024, 700) << QPoint(251, 74);
        QTest::newRow("area starts further in") << QRect(400, 200, 1000, 900) << QPoint(400, 200);
        QTest::newRow("too high only") << QRect(0, 0, 1280, 600) << QPoint(321, 0);
        QTest::newRow("too wide only") << QRect(0, 0, 700, 1024) << QPoint(0, 138);
        QTest::newRow("scaled twice on 1280x1024, panel on top")
            << QRect(0, 12, 640, 500) << QPoint(0, 12);
        // Areas may have negative coordinates: this one ends at x = 0, so the window goes to 0 −
        // 773 = −773, while y stays at 138 because 138 + 626 = 764 fits into 768.
        QTest::newRow("second screen on the left")
            << QRect(-1024, 0, 1024, 768) << QPoint(-773, 138);
    }

    void placementRule() {
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QCOMPARE(dualcut::PlaceInside(QRect(321, 138, 773, 626), available), place);
    }

    // The offscreen screen is smaller than the window's fixed place needs.
    void opensWholeOnASmallScreen() {
        const QRect available = w->form.screen()->availableGeometry();
        // Guards the test's own premise: on a screen with room for the fixed place, the next check
        // would pass without the window having been moved.
        QVERIFY(!available.contains(QRect(QPoint(321, 138), w->form.frameGeometry().size())));
        QVERIFY(available.contains(w->form.frameGeometry()));
    }

    void setUpWithoutPLeavesCalculateDisabled() {
        w->SetUp("3");
        QCOMPARE(dualcut::SharedOrder, 3);
        for (int grid : {1, 2}) {
            QCOMPARE(w->Grid(grid)->RowCount(), 4);
            QCOMPARE(w->Grid(grid)->ColCount(), 4);
            for (int i = 1; i <= 3; ++i) {
                // Set-up writes the zero diagonal and the header numbers. The other entries and
                // the corner stay blank until something is typed or a calculation fills them.
                QCOMPARE(Cell(grid, i, i), QString("0"));
                QCOMPARE(Cell(grid, 0, i), QString::number(i));
                QCOMPARE(Cell(grid, i, 0), QString::number(i));
            }
            QCOMPARE(Cell(grid, 1, 2), QString());
            QCOMPARE(Cell(grid, 0, 0), QString());
        }
        QVERIFY(!w->CalculateButton()->isEnabled());

        w->Type(w->Edit(4), "0.1");
        // Presses the button directly because N still holds 3. Pressing it again with p filled in
        // is what enables the calculation.
        QTest::mouseClick(w->SetUpButton(), Qt::LeftButton);
        QVERIFY(w->CalculateButton()->isEnabled());
        w->Type(w->Edit(4), "");
        QTest::mouseClick(w->SetUpButton(), Qt::LeftButton);
        QVERIFY2(w->CalculateButton()->isEnabled(), "once enabled, calculate stays enabled");
    }

    void setUpAgainResetsOnlyTheDiagonal() {
        w->SetUp("3");
        // The 7 stands on the diagonal and is reset by the second set-up; the other two entries
        // lie off it and must be kept, one in each grid.
        w->TypeCell(1, 1, 1, "7");
        w->TypeCell(1, 1, 2, "4");
        w->TypeCell(2, 3, 2, "2.5");
        w->SetUp("3");
        QCOMPARE(Cell(1, 1, 1), QString("0"));
        QCOMPARE(Cell(1, 1, 2), QString("4"));
        QCOMPARE(Cell(2, 3, 2), QString("2.5"));
    }

    void shrinkingAndGrowingKeepsTypedCells() {
        w->SetUp("5");
        // These entries lie outside a 3 × 3 matrix, so they are out of the grid while the order is
        // 3. Their texts must still be there when the order grows back to 5, except on the
        // diagonal, where the 9 becomes 0.
        w->TypeCell(1, 4, 1, "1");
        w->TypeCell(1, 5, 3, "2");
        w->TypeCell(1, 4, 4, "9");
        w->SetUp("3");
        QCOMPARE(w->Grid(1)->RowCount(), 4);
        w->SetUp("5");
        QCOMPARE(Cell(1, 4, 1), QString("1"));
        QCOMPARE(Cell(1, 5, 3), QString("2"));
        QCOMPARE(Cell(1, 4, 4), QString("0"));
        QCOMPARE(Cell(1, 5, 5), QString("0"));
    }

    void anEmptyOrderTurnsTheHeadersIntoCells() {
        w->Type(w->Edit(4), "0.1");
        w->SetUp("0");
        for (int grid : {1, 2}) {
            // A grid has N + 1 rows, so order 0 leaves just the header row. The fixed counts drop
            // to 0 with it, and that row becomes an ordinary one.
            QCOMPARE(w->Grid(grid)->RowCount(), 1);
            QCOMPARE(w->Grid(grid)->FixedRows(), 0);
            QCOMPARE(w->Grid(grid)->FixedCols(), 0);
        }
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        QCOMPARE(w->Edit(2)->text(), QString());
        QCOMPARE(w->Edit(3)->text(), QString());

        w->SetUp("3");
        QCOMPARE(w->Grid(1)->RowCount(), 4);
        // Growing again does not bring the fixed row back. The numbers are still written into row
        // 0, but as plain cells that can be typed over, as the x shows.
        QCOMPARE(w->Grid(1)->FixedRows(), 0);
        QCOMPARE(Cell(1, 0, 2), QString("2"));
        w->TypeCell(1, 0, 1, "x");
        QCOMPARE(Cell(1, 0, 1), QString("x"));
    }

    void badOrdersAreRefusedAndChangeNothing_data() {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "abc"
                                 << "'abc' is not a valid integer value.";
        QTest::newRow("trailing space") << "3 "
                                        << "'3 ' is not a valid integer value.";
        // 100 is the largest order the store holds, so 101 is the first one refused for its size
        // rather than its spelling.
        QTest::newRow("above the store") << "101"
                                         << "Размер матрицы N не может быть больше 100.";
    }

    void badOrdersAreRefusedAndChangeNothing() {
        QFETCH(QString, n);
        QFETCH(QString, message);
        // A valid set-up comes first, so that there is a known state, order 2 and 3 rows, which
        // the refused order has to leave untouched.
        w->SetUp("2");
        w->Type(w->Edit(1), n);
        const SeenBox box = WatchForErrorBox(
            &w->form, [&] { QTest::mouseClick(w->SetUpButton(), Qt::LeftButton); });
        ExpectBox(box, message);
        QCOMPARE(dualcut::SharedOrder, 2);
        QCOMPARE(w->Grid(1)->RowCount(), 3);
        // The refused text stays in the field, where the user can correct it.
        QCOMPARE(w->Edit(1)->text(), n);
    }

    void triangleTypedThroughTheKeyboard() {
        w->Type(w->Edit(4), "0.1");
        w->SetUp("3");
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                if (i == j) continue;
                // An edge is entered in both directions, so the triangle's three edges take six
                // entries in each grid. The shortest cycle is then D = 3, C = 6 / 6 = 1 and P = 1
                // · 0.1³ = 0.001.
                w->TypeCell(1, i, j, "1");
                w->TypeCell(2, i, j, "1");
            }
        }
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        QCOMPARE(w->Edit(2)->text(), QString("3"));
        QCOMPARE(w->Edit(5)->text(), QString("1"));
        QCOMPARE(w->Edit(3)->text(), QString("0.001"));
        QCOMPARE(w->Edit(6)->text(), QString("1"));
        QVERIFY(!w->Edit(6)->isVisible());
    }

    void theTextBeingTypedIsCalculated() {
        w->Type(w->Edit(4), "0.1");
        w->SetUp("3");
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                if (i != j) {
                    w->Grid(1)->SetCell(i, j, "1");
                    w->Grid(2)->SetCell(i, j, "1");
                }
        w->TypeCell(2, 1, 2, "2", /*leave=*/false);
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        // Calling the slot directly leaves the focus in the open editor, so the run itself has to
        // pick up the unfinished 2. A mouse click could move the focus first and so store the text
        // beforehand.
        w->form.BitBtn2Click();
        // tr(W³)/6 with one weight doubled one way: (3·2 + 3·1) / 6.
        QCOMPARE(w->Edit(5)->text(), QString("1.5"));
    }

    void blankCellsAreFilledEvenWhenTheRunFails() {
        w->Type(w->Edit(4), "0.1");
        w->SetUp("2");
        w->TypeCell(1, 1, 2, "x");
        // A leftover result, put there to show that a failed run clears the field instead of
        // leaving an old number beside the error.
        w->Edit(2)->setText("old");
        const SeenBox box = WatchForErrorBox(
            &w->form, [&] { QTest::mouseClick(w->CalculateButton(), Qt::LeftButton); });
        ExpectBox(box, "'x' is not a valid integer value.");
        // The blank off-diagonal entries were filled with 0 in both grids although the run stopped
        // at the x, and the x itself is kept for correction.
        QCOMPARE(Cell(1, 2, 1), QString("0"));
        QCOMPARE(Cell(2, 1, 2), QString("0"));
        QCOMPARE(Cell(1, 1, 2), QString("x"));
        QCOMPARE(w->Edit(2)->text(), QString());
    }

    void errorsOfTheRunAreShownAndTheNextRunWorks() {
        // A p of 0 does not matter to the first error, which comes from the diagonal. It causes
        // the second one, once the matrix is valid.
        w->Type(w->Edit(4), "0");
        w->SetUp("3");
        w->TypeCell(1, 1, 1, "1");
        SeenBox box = WatchForErrorBox(
            &w->form, [&] { QTest::mouseClick(w->CalculateButton(), Qt::LeftButton); });
        ExpectBox(box, "Сумма диагональных элементов матрицы смежности не равна 0.");

        w->TypeCell(1, 1, 1, "0");
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                if (i != j) {
                    w->Grid(1)->SetCell(i, j, "1");
                    w->Grid(2)->SetCell(i, j, "1");
                }
        box = WatchForErrorBox(&w->form,
                               [&] { QTest::mouseClick(w->CalculateButton(), Qt::LeftButton); });
        ExpectBox(box, "Floating point division by zero.");
        // C was already worked out and shown when the division failed, so its field is filled in
        // spite of the error box.
        QCOMPARE(w->Edit(5)->text(), QString("1"));

        // The same window calculates again without a new set-up: P = 1 · 0.5³ = 0.125.
        w->Type(w->Edit(4), "0.5");
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        QCOMPARE(w->Edit(3)->text(), QString("0.125"));
    }

    void changingNWithoutSetUpDoesNotChangeTheCalculation() {
        w->Type(w->Edit(4), "0.1");
        w->SetUp("3");
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                if (i != j) w->Grid(1)->SetCell(i, j, "1");
        // N now reads 2 but has not been set up, so the run must still use order 3. With order 2
        // the triangle would be cut off and D could not be 3. The weights were left blank, so
        // nothing is asked of C or P here.
        w->Type(w->Edit(1), "2");
        QTest::mouseClick(w->CalculateButton(), Qt::LeftButton);
        QCOMPARE(w->Edit(2)->text(), QString("3"));
    }

    void fieldsAndGridsAreNamedForAssistiveTechnology() {
        // The names must match the visible labels character for character: the С and Р of Edit5
        // and Edit3 are Cyrillic letters, and their Latin look-alikes would fail the comparison.
        const std::pair<const char*, const char*> names[] = {
            {"Edit1", "N="},          {"Edit4", "p="},
            {"Edit2", "D="},          {"Edit5", "С="},
            {"Edit3", "Р="},          {"BitBtn1", "ОК"},
            {"BitBtn2", "Вычислить"}, {"SG1", "Матрица смежности"},
            {"SG2", "Матрица весов"},
        };
        for (auto [name, label] : names) {
            QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(w->Get(name));
            QVERIFY(widget);
            QCOMPARE(widget->text(QAccessible::Name), QString(label));
        }
        w->SetUp("2");
        w->Grid(1)->SetCell(1, 2, "7");
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(w->Grid(1))->tableInterface();
        QVERIFY(table);
        // The table interface leaves the headers out and counts from 0, so the grid's cell (1, 2)
        // is cellAt(0, 1), and cellAt(1, 1) is the zero that set-up wrote on the diagonal.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QString("7"));
        QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), QString("0"));
    }

    void closingTheWindowEndsTheProgram() {
        bool quit = false;
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { quit = true; });
        // The close is put off until exec is running, because a request to quit made before the
        // event loop starts would be lost.
        QTimer::singleShot(0, &w->form, [&] { w->form.close(); });
        // If closing does not end the loop, this ends it after two seconds with code 1, so the
        // test fails instead of hanging. aboutToQuit is emitted in that case too, so the exit code
        // is what tells the two apart.
        QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(quit);
    }
};

// Supplies main with an application object and runs the private slots. The moc output has to be
// included below it because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
