// SPDX-License-Identifier: GPL-3.0-or-later

#include "disconnection_plot.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QFile>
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
#include <utility>

#include "offscreen_application.h"

namespace dualcut {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 520;

const QColor kQColour(0x1f, 0x5f, 0xbf);
const QColor kEstimateColour(0xd9, 0x5f, 0x0e);
const QColor kSecondColour(0x2c, 0x9c, 0x3c);
const QColor kNearColour(0x8e, 0x3c, 0xb0);

QLineSeries* Line(const QString& name, const QColor& colour, Qt::PenStyle style, qreal width) {
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    series->setPen(pen);
    return series;
}

// QSvgGenerator reports no failed write, and libpng complains on stderr; QFile tells us.
void WriteFile(const QByteArray& data, const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() ||
        !file.flush())
        throw std::runtime_error("cannot write " + path);
    file.close();
    if (file.error() != QFileDevice::NoError) throw std::runtime_error("cannot write " + path);
}

void Render(QGraphicsScene& scene, const std::string& path) {
    if (!IsPictureFile(path))
        throw std::runtime_error(path + ": the picture must be a .svg or a .png file");
    if (QString::fromStdString(path).endsWith(".svg", Qt::CaseInsensitive)) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(kWidth, kHeight));
        svg.setViewBox(QRect(0, 0, kWidth, kHeight));
        svg.setTitle("Disconnection probability");
        QPainter painter;
        if (!painter.begin(&svg)) throw std::runtime_error("cannot write " + path);
        scene.render(&painter, QRectF(0, 0, kWidth, kHeight), scene.sceneRect());
        painter.end();
        WriteFile(buffer.data(), path);
        return;
    }
    // Twice the pixels, so the picture stays sharp on dense screens.
    QImage image(2 * kWidth, 2 * kHeight, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(0, 0, kWidth, kHeight), scene.sceneRect());
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("cannot write " + path);
    WriteFile(buffer.data(), path);
}

struct LogRange {
    double min;
    double max;
    double base;
};

// Whole powers of the base, widened by a hair: 10^k computed in floating point may land just
// inside, and the axis then leaves that end without its label. The base grows past 10 on wide
// sweeps, as a label per decade would not fit and Qt would elide them all. The lowest end stays
// clear of the denormals, where the power of ten would round to 0.
LogRange AxisRange(double smallest, double largest) {
    constexpr int kMostIntervals = 12;
    int low = static_cast<int>(std::floor(std::log10(smallest)));
    int high = static_cast<int>(std::ceil(std::log10(largest)));
    if (low == high) {
        // An empty range draws nothing; centre the lone value, yet not above 1 for a probability.
        --low;
        if (high < 0) ++high;
    }
    int step = std::max(1, (high - low + kMostIntervals - 1) / kMostIntervals);
    int first = 0;
    int last = 0;
    for (;; ++step) {
        first = std::max(static_cast<int>(std::floor(static_cast<double>(low) / step)) * step,
                         -300 / step * step);
        last = static_cast<int>(std::ceil(static_cast<double>(high) / step)) * step;
        if ((last - first) / step <= kMostIntervals) break;
    }
    return {std::pow(10, first) * (1 - 1e-9), std::pow(10, last) * (1 + 1e-9), std::pow(10, step)};
}

void SetRange(QLogValueAxis* axis, double smallest, double largest) {
    const LogRange range = AxisRange(smallest, largest);
    axis->setBase(range.base);
    axis->setRange(range.min, range.max);
    // Qt spaces minor ticks evenly in value, which only reads well within a decade.
    if (range.base > 10) axis->setMinorTickCount(0);
}

}  // namespace

void WriteDisconnectionPlot(const std::vector<PlotRow>& rows, const std::string& path) {
    const auto application = OffscreenApplication(true);

    auto* chart = new QChart;
    chart->setTitle("Probability that the network falls apart");
    chart->setBackgroundBrush(Qt::white);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* q = Line("Q, the true probability", kQColour, Qt::SolidLine, 2.5);
    auto* estimate = Line("P = C·pᴰ", kEstimateColour, Qt::DashLine, 2);
    auto* second = Line("P₂ = C·pᴰ + c₁·pᴰ⁺¹", kSecondColour, Qt::DotLine, 2.5);
    auto* near =
        Line("P_near = Σ Πq over the cuts near the likeliest", kNearColour, Qt::DashDotLine, 2);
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
        add(near, row.p, row.near);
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
    // A lone p has no line to draw: a dot at every computed p keeps it in sight. Smaller dots
    // drawn later leave rings of the earlier ones where the values agree.
    const std::pair<QLineSeries*, qreal> dotted[] = {
        {q, 7}, {estimate, 4.5}, {near, 3}, {second, 2}};
    for (const auto& [series, dot] : dotted) {
        if (series->count() == 0) {
            delete series;
            continue;
        }
        chart->addSeries(series);
        // Only now: adding the series gives it the theme's markers.
        series->setPointsVisible(true);
        series->setMarkerSize(dot);
    }

    auto* x = new QLogValueAxis;
    x->setTitleText("p, the failure probability of one edge");
    x->setLabelFormat("%.0e");
    x->setMinorTickCount(-1);
    auto* y = new QLogValueAxis;
    y->setTitleText("probability");
    y->setLabelFormat("%.0e");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    if (p_max > 0) SetRange(x, p_min, p_max);
    if (largest > 0) SetRange(y, smallest, largest);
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
