// SPDX-License-Identifier: GPL-3.0-or-later

// Starts with a Russian regional setting, whose decimal separator is ",".

#include <QLocale>

#include "matrix_store.h"
#include "warning_guard.h"
#include "window_support.h"

using dualcut::testing::SeenBox;
using dualcut::testing::WatchForErrorBox;
using dualcut::testing::WindowUnderTest;

class WindowLocaleTest : public QObject {
    Q_OBJECT

    // A triangle of weights 0.5, 2 and 3 with p = 0.1, each real written with `separator`.
    static void RunTriangle(WindowUnderTest& w, const QString& separator) {
        w.Type(w.Edit(4), "0" + separator + "1");
        w.SetUp("3");
        const QString weights[] = {"0" + separator + "5", "2", "3"};  // edges 1–2, 2–3, 3–1
        for (int e = 0; e < 3; ++e) {
            const int i = e + 1, j = i % 3 + 1;
            w.TypeCell(1, i, j, "1");
            w.TypeCell(1, j, i, "1");
            w.TypeCell(2, i, j, weights[e]);
            w.TypeCell(2, j, i, weights[e]);
        }
        QTest::mouseClick(w.CalculateButton(), Qt::LeftButton);
    }

private slots:
    void init() { dualcut::testing::FailOnQtWarnings(); }

    void theRegionalSeparatorIsUsedForReadingAndShowing() {
        QCOMPARE(QLocale::system().decimalPoint(), QString(","));
        WindowUnderTest w;
        QVERIFY(w.Show());
        RunTriangle(w, ",");
        QCOMPARE(w.Edit(2)->text(), QString("3"));
        QCOMPARE(w.Edit(5)->text(), QString("3"));
        QCOMPARE(w.Edit(3)->text(), QString("0,003"));

        w.TypeCell(2, 1, 2, "0.5");
        const SeenBox box = WatchForErrorBox(
            &w.form, [&] { QTest::mouseClick(w.CalculateButton(), Qt::LeftButton); });
        QVERIFY(box.shown);
        QCOMPARE(box.text, QString("'0.5' is not a valid floating point value."));
    }

    // The system announces new regional settings whose separator is the Arabic "٫" (U+066B).
    void aChangeOfSettingsChangesTheSeparator() {
        WindowUnderTest w;
        QVERIFY(w.Show());
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);

        RunTriangle(w, QString(QChar(0x066B)));
        QCOMPARE(w.Grid(2)->Cell(1, 2), QString("0") + QChar(0x066B) + "5");
        QCOMPARE(w.Edit(2)->text(), QString("3"));
        QCOMPARE(w.Edit(5)->text(), QString("3"));
        QCOMPARE(w.Edit(3)->text(), QString("0") + QChar(0x066B) + "003");

        w.TypeCell(2, 1, 2, "0,5");
        const SeenBox box = WatchForErrorBox(
            &w.form, [&] { QTest::mouseClick(w.CalculateButton(), Qt::LeftButton); });
        QVERIFY(box.shown);
        QCOMPARE(box.text, QString("'0,5' is not a valid floating point value."));
        QLocale::setDefault(QLocale::system());
    }
};

QTEST_MAIN(WindowLocaleTest)
#include "window_locale_test.moc"
