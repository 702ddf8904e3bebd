// SPDX-License-Identifier: GPL-3.0-or-later

#include "disconnection_plot.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace dualcut {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 520;

const QColor kQColour(0x1f, 0x5f, 0xbf);
const QColor kEstimateColour(0xd9, 0x5f, 0x0e);
const QColor kSecondColour(0x2c, 0x9c, 0x3c);

QLineSeries* Line(const QString& name, const QColor& colour, Qt::PenStyle style, qreal width) {
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    series->setPen(pen);
    return series;
}

void Render(QGraphicsScene& scene, const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (file.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setSize(QSize(kWidth, kHeight));
        svg.setViewBox(QRect(0, 0, kWidth, kHeight));
        svg.setTitle("Disconnection probability");
        QPainter painter;
        if (!painter.begin(&svg)) throw std::runtime_error("cannot write " + path);
        scene.render(&painter, QRectF(0, 0, kWidth, kHeight), scene.sceneRect());
        painter.end();
        return;
    }
    if (!file.endsWith(".png", Qt::CaseInsensitive))
        throw std::runtime_error(path + ": the picture must be a .svg or a .png file");
    // Twice the pixels, so the picture stays sharp on dense screens.
    QImage image(2 * kWidth, 2 * kHeight, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(0, 0, kWidth, kHeight), scene.sceneRect());
    }
    if (!image.save(file, "PNG")) throw std::runtime_error("cannot write " + path);
}

// Whole decades, widened by a hair: 10^k computed in floating point may land just inside the
// decade, and the axis then leaves that end without its label.
double DecadeBelow(double value) {
    return std::pow(10, std::floor(std::log10(value))) * (1 - 1e-9);
}

double DecadeAbove(double value) {
    return std::pow(10, std::ceil(std::log10(value))) * (1 + 1e-9);
}

QtMessageHandler previous_handler = nullptr;

// A machine without a desktop session has no runtime directory; Qt makes one of its own and
// says so, which is noise for a command that only draws a picture.
void QuietAboutRuntimeDirectory(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) return;
    if (previous_handler) previous_handler(type, context, message);
}

}  // namespace

void WriteDisconnectionPlot(const std::vector<PlotRow>& rows, const std::string& path) {
    std::unique_ptr<QApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "dualcut-cli";
        static char* argv[] = {name, nullptr};
        previous_handler = qInstallMessageHandler(QuietAboutRuntimeDirectory);
        application = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(previous_handler);
    }

    auto* chart = new QChart;
    chart->setTitle("Probability that the network falls apart");
    chart->setBackgroundBrush(Qt::white);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* q = Line("Q, the true probability", kQColour, Qt::SolidLine, 2.5);
    auto* estimate = Line("P = C·pᴰ", kEstimateColour, Qt::DashLine, 2);
    auto* second = Line("P₂ = C·pᴰ + c₁·pᴰ⁺¹", kSecondColour, Qt::DotLine, 2.5);
    auto* low = new QLineSeries;
    auto* high = new QLineSeries;
    double smallest = INFINITY;
    double largest = 0;
    const auto add = [&](QLineSeries* series, double p, const std::optional<double>& value) {
        if (!value || !(*value > 0) || !std::isfinite(*value)) return;
        series->append(p, *value);
        smallest = std::min(smallest, *value);
        largest = std::max(largest, *value);
    };
    double p_min = INFINITY;
    double p_max = 0;
    for (const PlotRow& row : rows) {
        if (!(row.p > 0)) continue;
        p_min = std::min(p_min, row.p);
        p_max = std::max(p_max, row.p);
        add(q, row.p, row.q);
        add(estimate, row.p, row.estimate);
        add(second, row.p, row.second);
        if (row.low && row.high && *row.low > 0) {
            add(low, row.p, row.low);
            add(high, row.p, row.high);
        }
    }

    if (low->count() > 0) {
        auto* band = new QAreaSeries(high, low);
        band->setName("Q, 95 % interval");
        QColor fill = kQColour;
        fill.setAlpha(60);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        chart->addSeries(band);
    } else {
        delete low;
        delete high;
    }
    for (QLineSeries* series : {q, estimate, second}) {
        if (series->count() == 0) {
            delete series;
            continue;
        }
        chart->addSeries(series);
    }

    auto* x = new QLogValueAxis;
    x->setTitleText("p, the failure probability of one edge");
    x->setLabelFormat("%.0e");
    x->setBase(10);
    x->setMinorTickCount(-1);
    auto* y = new QLogValueAxis;
    y->setTitleText("probability");
    y->setLabelFormat("%.0e");
    y->setBase(10);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    if (p_max > 0) x->setRange(DecadeBelow(p_min), DecadeAbove(p_max));
    if (largest > 0) y->setRange(DecadeBelow(smallest), DecadeAbove(largest));
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }

    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(0, 0, kWidth, kHeight);
    scene.setSceneRect(0, 0, kWidth, kHeight);
    if (largest == 0) {
        // Log axes cannot show 0: say so rather than leave an empty frame.
        y->setVisible(false);
        QFont font = chart->titleFont();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        auto* text = scene.addSimpleText("Nothing to draw: the probability is 0 at every p", font);
        text->setBrush(QColor(0x40, 0x40, 0x40));
        const QRectF plot = chart->plotArea();
        text->setPos(plot.center() - text->boundingRect().center());
    }
    Render(scene, path);
}

}  // namespace dualcut
