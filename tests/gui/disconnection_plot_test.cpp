// SPDX-License-Identifier: GPL-3.0-or-later

#include "disconnection_plot.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Q = 4p² + 20p³ for small p, as on a grid, with a sampled band at the three smallest p.
std::vector<dualcut::PlotRow> GridLikeRows() {
    std::vector<dualcut::PlotRow> rows;
    for (int k = 0; k <= 12; ++k) {
        const double p = std::pow(10, -4 + 3.0 * k / 12);
        dualcut::PlotRow row;
        row.p = p;
        row.estimate = 4 * p * p;
        row.second = 4 * p * p + 20 * p * p * p;
        row.q = std::min(1.0, 4 * p * p + 20 * p * p * p + 200 * p * p * p * p);
        if (k < 3) {
            row.low = *row.q * 0.9;
            row.high = *row.q * 1.1;
        }
        rows.push_back(row);
    }
    return rows;
}

int Near(const QImage& image, QColor colour, int tolerance, int* leftmost_y = nullptr,
         int* rightmost_y = nullptr) {
    int count = 0;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) >
                tolerance)
                continue;
            ++count;
            if (x < left && leftmost_y) {
                left = x;
                *leftmost_y = y;
            }
            if (x > right && rightmost_y) {
                right = x;
                *rightmost_y = y;
            }
        }
    }
    return count;
}

// Width of the widest text in a strip of the picture: dark columns, joined across the gaps
// between letters. An elided label ("…", "1…") is much narrower than "1e-12".
int WidestText(const QImage& image, const QRect& strip) {
    int widest = 0;
    int start = -1;
    int last = -100;
    for (int x = strip.left(); x <= strip.right(); ++x) {
        bool dark = false;
        for (int y = strip.top(); y <= strip.bottom() && !dark; ++y) {
            const QColor c = image.pixelColor(x, y);
            dark = std::max({c.red(), c.green(), c.blue()}) < 0x90;
        }
        if (!dark) continue;
        if (x - last > 8) start = x;
        last = x;
        widest = std::max(widest, x - start + 1);
    }
    return widest;
}

// Where the labels of each axis fall in the 1600×1040 picture: left of the plot area above the
// rotated axis title, and under the plot area right of its first label.
const QRect kYLabels(0, 40, 190, 260);
const QRect kXLabels(250, 826, 1350, 38);

}  // namespace

class DisconnectionPlotTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void drawsTheCurvesRisingOnLogLogAxes() {
        QTemporaryDir dir;
        const QString path = dir.filePath("plot.png");
        dualcut::WriteDisconnectionPlot(GridLikeRows(), path.toStdString());
        QImage image(path);
        QCOMPARE(image.size(), QSize(1600, 1040));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        int q_left = 0;
        int q_right = 0;
        QVERIFY(Near(image, QColor(0x1f, 0x5f, 0xbf), 30, &q_left, &q_right) > 500);
        // Larger p, larger Q: the right end of the curve is higher in the picture.
        QVERIFY(q_right < q_left - 300);
        QVERIFY(Near(image, QColor(0xd9, 0x5f, 0x0e), 30) > 200);
        QVERIFY(Near(image, QColor(0x2c, 0x9c, 0x3c), 30) > 200);
        // The interval band: the curve's colour faded over white.
        QVERIFY(Near(image, QColor(0xc7, 0xd7, 0xef), 20) > 200);
    }

    void showsALonePWithItsAxes() {
        // All three agree at an exact decade: once an empty axis range and a lone invisible point.
        QTemporaryDir dir;
        const QString path = dir.filePath("one.png");
        dualcut::PlotRow row;
        row.p = 0.1;
        row.q = row.estimate = row.second = 0.001;
        dualcut::WriteDisconnectionPlot({row}, path.toStdString());
        const QImage image(path);
        // Above the legend, whose swatches have the same colours: one ring inside another.
        const QImage plot = image.copy(0, 0, 1600, 880);
        QVERIFY(Near(plot, QColor(0x1f, 0x5f, 0xbf), 30) > 40);
        QVERIFY(Near(plot, QColor(0xd9, 0x5f, 0x0e), 30) > 20);
        QVERIFY(Near(plot, QColor(0x2c, 0x9c, 0x3c), 30) > 5);
        QVERIFY(WidestText(image, kYLabels) > 50);
        QVERIFY(WidestText(image, kXLabels) > 50);
    }

    void keepsTheLabelsOfAWideSweep() {
        // p over 24 decades and Q over 72: a label per decade would be elided on both axes.
        QTemporaryDir dir;
        const QString path = dir.filePath("wide.png");
        std::vector<dualcut::PlotRow> rows;
        for (int k = -24; k <= 0; ++k) {
            dualcut::PlotRow row;
            row.p = std::pow(10.0, k);
            row.q = row.p * row.p * row.p;
            rows.push_back(row);
        }
        dualcut::WriteDisconnectionPlot(rows, path.toStdString());
        const QImage image(path);
        int q_left = 0;
        int q_right = 0;
        QVERIFY(Near(image, QColor(0x1f, 0x5f, 0xbf), 30, &q_left, &q_right) > 500);
        QVERIFY(q_right < q_left - 500);
        QVERIFY(WidestText(image, kYLabels) > 50);
        QVERIFY(WidestText(image, kXLabels) > 50);
    }

    void saysSoWhenThereIsNothingToDraw() {
        QTemporaryDir dir;
        const QString path = dir.filePath("zero.png");
        std::vector<dualcut::PlotRow> rows(3);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            rows[k].p = std::pow(10.0, -3.0 + static_cast<double>(k));
            rows[k].q = 0;
            rows[k].second = 0;
        }
        dualcut::WriteDisconnectionPlot(rows, path.toStdString());
        const QImage image(path);
        QCOMPARE(image.size(), QSize(1600, 1040));
        // Dark text across the middle of the plot area, and no curve anywhere.
        const QImage middle = image.copy(400, 440, 800, 120);
        QVERIFY(Near(middle, QColor(0x40, 0x40, 0x40), 60) > 500);
        QCOMPARE(Near(image, QColor(0x1f, 0x5f, 0xbf), 30), 0);
    }

    void writesSvgAndRefusesOtherFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath("plot.svg");
        std::vector<dualcut::PlotRow> rows = GridLikeRows();
        rows[5].estimate.reset();
        dualcut::WriteDisconnectionPlot(rows, path.toStdString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("polyline") || svg.contains("<path"));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            dualcut::WriteDisconnectionPlot(rows, dir.filePath("plot.jpg").toStdString()));
    }

    void reportsFilesThatCannotBeWritten() {
        QTemporaryDir dir;
        const std::vector<dualcut::PlotRow> rows = GridLikeRows();
        for (const char* name : {"plot.svg", "plot.png"}) {
            const std::string missing = "/nonexistent/dir/" + std::string(name);
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     dualcut::WriteDisconnectionPlot(rows, missing));
        }
        if (!QFile::exists("/dev/full")) QSKIP("no /dev/full to fill");
        // Opens fine, then every write fails for want of space.
        for (const char* name : {"full.svg", "full.png"}) {
            const QString path = dir.filePath(name);
            QVERIFY(QFile::link("/dev/full", path));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     dualcut::WriteDisconnectionPlot(rows, path.toStdString()));
        }
    }
};

QTEST_MAIN(DisconnectionPlotTest)
#include "disconnection_plot_test.moc"
