// SPDX-License-Identifier: GPL-3.0-or-later

#include "error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// What the box showed, recorded from inside its modal loop so that a failing check cannot
// leave the box open and hang the run.
struct SeenBox {
    bool shown = false;
    bool applicationModal = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QString text;
    QString title;
};

// Polls for the box while the code under test blocks in exec(), records it and clicks OK.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }

    SeenBox seen;

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer_.stop();
        seen.shown = true;
        seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << box->standardButton(button);
        seen.text = box->text();
        seen.title = box->windowTitle();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    }

    QTimer timer_;
};

}  // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void applicationTitle_data();
    void applicationTitle();
    void showsModalStopBoxWithOk();
    void runGuardedReportsWhatIsThrown_data();
    void runGuardedReportsWhatIsThrown();
    void runGuardedQuietWhenNothingThrown();
};

void ErrorBoxTest::text_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letter") << "x"
                            << "x.";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("full stop") << "x."
                               << "x.";
    QTest::newRow("exclamation") << "x!"
                                 << "x!";
    QTest::newRow("comma") << "x,"
                           << "x,";
    QTest::newRow("closing parenthesis") << "(x)"
                                         << "(x)";
    QTest::newRow("slash is above the full stop") << "a/"
                                                  << "a/.";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Größe ü") << QString::fromUtf8("Größe ü.");
    QTest::newRow("empty") << ""
                           << "";
}

void ErrorBoxTest::text() {
    QFETCH(QString, message);
    QTEST(dualcut::ErrorBoxText(message), "expected");
}

void ErrorBoxTest::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/usr/bin/dualcut"
                           << "dualcut";
    QTest::newRow("extensions and capitals") << "/x/MyProg.Tool.exe"
                                             << "Myprog";
    QTest::newRow("first letter kept") << "/opt/dUALCUT"
                                       << "dualcut";
    QTest::newRow("windows folder") << "C:\\Tools\\DUALCUT.EXE"
                                    << "Dualcut";
    QTest::newRow("no folder") << "Run.sh"
                               << "Run";
    QTest::newRow("dot in the folder only") << "/a.b/Tool"
                                            << "Tool";
    QTest::newRow("single letter") << "/bin/Q.x"
                                   << "Q";
    QTest::newRow("empty") << ""
                           << "";
}

void ErrorBoxTest::applicationTitle() {
    QFETCH(QString, path);
    QTEST(dualcut::ApplicationTitle(path), "expected");
}

void ErrorBoxTest::showsModalStopBoxWithOk() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoxAnswerer answerer;

    dualcut::ShowErrorBox("Disk full");

    const SeenBox& seen = answerer.seen;
    QVERIFY(seen.shown);
    QVERIFY(seen.applicationModal);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(seen.text, "Disk full.");
    QCOMPARE(seen.title, "error_box_test");
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(window.isVisible());
}

void ErrorBoxTest::runGuardedReportsWhatIsThrown_data() {
    QTest::addColumn<std::function<void()>>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runtime_error")
        << std::function<void()>([] { throw std::runtime_error("Division by zero"); })
        << "Division by zero.";
    QTest::newRow("UTF-8 what()") << std::function<void()>([] {
        throw std::invalid_argument("Wert \xC3\xBC");
    }) << QString::fromUtf8("Wert ü.");
    QTest::newRow("not a std::exception")
        << std::function<void()>([] { throw 42; }) << "Unknown error.";
}

void ErrorBoxTest::runGuardedReportsWhatIsThrown() {
    QFETCH(std::function<void()>, command);
    BoxAnswerer answerer;

    dualcut::RunGuarded(command);

    QVERIFY(answerer.seen.shown);
    QTEST(answerer.seen.text, "expected");
}

void ErrorBoxTest::runGuardedQuietWhenNothingThrown() {
    BoxAnswerer answerer;
    bool ran = false;
    dualcut::RunGuarded([&ran] { ran = true; });
    QVERIFY(ran);
    QVERIFY(!answerer.seen.shown);
}

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
