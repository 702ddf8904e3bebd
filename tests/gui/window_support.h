// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Unit1.h"
#include "message_box_watcher.h"
#include "string_grid.h"

// The main window with typed access to its controls, and helpers that act as a user would.
namespace dualcut::testing {

// Types the text into the widget key by key. QTest::keyClicks sends Latin-1 only; other
// characters go as key events carrying their text, as an input method delivers them.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x100) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

struct WindowUnderTest {
    TForm1 form;

    template <typename T = QWidget>
    T* Get(const char* name) {
        T* widget = form.findChild<T*>(name);
        if (!widget) qFatal("no control %s", name);
        return widget;
    }
    QLineEdit* Edit(int number) {
        return Get<QLineEdit>(qPrintable(QString("Edit%1").arg(number)));
    }
    TStringGrid* Grid(int number) { return Get<TStringGrid>(number == 1 ? "SG1" : "SG2"); }
    QPushButton* SetUpButton() { return Get<QPushButton>("BitBtn1"); }
    QPushButton* CalculateButton() { return Get<QPushButton>("BitBtn2"); }

    bool Show() {
        form.show();
        return Activate();
    }

    // A closed message box may leave no window active on a platform without a window manager.
    bool Activate() {
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }

    // Replaces a field's text by typing, as a user selecting it and typing over it would.
    void Type(QLineEdit* field, const QString& text) {
        Activate();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        TypeText(field, text);
    }

    void SetUp(const QString& n) {
        Type(Edit(1), n);
        QTest::mouseClick(SetUpButton(), Qt::LeftButton);
    }

    // Puts the grid's current cell on (row, column) and types the text over the cell's text.
    void TypeCell(int grid, int row, int column, const QString& text, bool leave = true) {
        Get<QTabWidget>("PageControl1")->setCurrentIndex(grid - 1);
        TStringGrid* sg = Grid(grid);
        Activate();
        sg->setFocus();
        sg->setCurrentIndex(sg->model()->index(row - sg->FixedRows(), column - sg->FixedCols()));
        QWidget* editor = QApplication::focusWidget();
        TypeText(editor, text);
        if (leave) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
};

}  // namespace dualcut::testing
