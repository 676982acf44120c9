// Draws the cost of one send against the length of the transcript, from the
// lines that bench_transcript prints (and the instruction counts that
// scripts/bench.sh adds), into a PNG:
//
//   bench_plot <results> <output.png>
//
// Results lines:  transcript.send <lines> <median ns> <sends>
//                 transcript.ir <lines> <instructions per send>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct TSeries
{
    QMap<int, double> points;  // transcript lines -> value
};

// Log scale for the transcript length, linear for the cost.
class TChart
{
public:
    // Both line counts must be above zero for log10, and they must differ, or the span in at() is
    // zero.
    TChart(const QRectF &area, double minLines, double maxLines, double maxValue)
        : FArea(area), FLogMin(std::log10(minLines)), FLogMax(std::log10(maxLines)), FMaxValue(maxValue)
    {
    }

    QPointF at(double lines, double value) const
    {
        // Fraction of the width on a log scale: from 10 to 100000 lines the span is 1 to 5, so
        // 1000 lines gives (3 - 1) / 4 = 0.5, the middle of the area.
        const double x = (std::log10(lines) - FLogMin) / (FLogMax - FLogMin);
        // Screen y grows downward, so a value of 0 sits on the bottom edge and maxValue on the top
        // edge.
        return { FArea.left() + x * FArea.width(), FArea.bottom() - value / FMaxValue * FArea.height() };
    }

    const QRectF &area() const { return FArea; }
    double maxValue() const { return FMaxValue; }

private:
    QRectF FArea;
    double FLogMin;
    double FLogMax;
    double FMaxValue;
};

// QMap walks its keys in ascending order, so the path joins the points from the shortest
// transcript to the longest. scale multiplies each value before it is mapped, which lets the
// instruction counts share the time axis.
void drawSeries(QPainter &painter, const TChart &chart, const QMap<int, double> &points, double scale, const QColor &colour)
{
    QPainterPath path;
    bool first = true;
    for (auto it = points.cbegin(); it != points.cend(); ++it) {
        const QPointF p = chart.at(it.key(), it.value() * scale);
        // The first point opens the path with moveTo, so the line does not start from the path's
        // origin.
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    painter.setPen(QPen(colour, 2.5));
    // Without a brush the path is only stroked, not filled as a shape; the brush is then set again
    // so the dots come out filled.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(colour);
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        painter.drawEllipse(chart.at(it.key(), it.value() * scale), 4.0, 4.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    // Checked after QGuiApplication has taken the Qt options it knows out of argc and argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <results> <output.png>\n", argv[0]);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "bench_plot: cannot read %s\n", argv[1]);
        return 1;
    }
    // Both maps hold values divided by 1e6: nanoseconds become milliseconds, and instruction
    // counts become millions. A line count that repeats keeps the last row read.
    QMap<int, double> timeMs, instructionsM;
    QTextStream lines(&input);
    while (!lines.atEnd()) {
        // Rows with other tags or fewer than three fields are skipped; text that does not parse
        // becomes 0.
        const QStringList fields = lines.readLine().split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 3 && fields[0] == u"transcript.send")
            timeMs.insert(fields[1].toInt(), fields[2].toDouble() / 1e6);
        else if (fields.size() >= 3 && fields[0] == u"transcript.ir")
            instructionsM.insert(fields[1].toInt(), fields[2].toDouble() / 1e6);
    }
    // The time series sets the axes and the base value, so it must be there; the instruction
    // series is optional.
    if (timeMs.isEmpty()) {
        std::fprintf(stderr, "bench_plot: no transcript.send lines in %s\n", argv[1]);
        return 1;
    }

    const QSize size(900, 580);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);

    // The target: at 100,000 lines no more than twice the send at 10.
    const double base = timeMs.first();
    // Headroom above both the target line and the highest point: with a base of 0.5 ms and a top
    // of 1.4 ms, max(1.1, 1.61) = 1.61.
    const double maxValue = std::max({ base * 2.2, *std::max_element(timeMs.cbegin(), timeMs.cend()) * 1.15 });
    const double minLines = timeMs.firstKey(), maxLines = timeMs.lastKey();
    // The margins leave room for the title and legends above, the tick labels and axis titles to
    // the left and below.
    const TChart chart(QRectF(90, 100, 760, 400), minLines, maxLines, maxValue);

    painter.setPen(Qt::black);
    QFont title = font;
    title.setPixelSize(18);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(0, 10, size.width(), 30), Qt::AlignCenter, QStringLiteral("One send against the length of the transcript"));
    painter.setFont(font);

    // Grid and axes.
    painter.setPen(QPen(QColor(220, 220, 220), 1));
    // One vertical line for each power-of-ten step from minLines. The factor 1.0001 lets the last
    // decade through despite rounding. From 10 to 100000 this draws five lines.
    for (double lines = minLines; lines <= maxLines * 1.0001; lines *= 10) {
        const QPointF p = chart.at(lines, 0);
        painter.drawLine(QPointF(p.x(), chart.area().top()), p);
    }
    // The step keeps the number of horizontal lines small: a maxValue of 1.61 gives 0.2, so lines
    // at 0, 0.2 … 1.6.
    const double step = maxValue > 4 ? 1.0 : maxValue > 2 ? 0.5 : maxValue > 0.8 ? 0.2 : 0.1;
    for (double v = 0; v <= maxValue; v += step) {
        const QPointF p = chart.at(minLines, v);
        painter.drawLine(p, QPointF(chart.area().right(), p.y()));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(chart.area().bottomLeft(), chart.area().bottomRight());
    painter.drawLine(chart.area().bottomLeft(), chart.area().topLeft());
    for (double lines = minLines; lines <= maxLines * 1.0001; lines *= 10) {
        const QPointF p = chart.at(lines, 0);
        // Labels use English digit grouping, so 100000 is shown as 100,000.
        painter.drawText(QRectF(p.x() - 60, p.y() + 6, 120, 20), Qt::AlignHCenter | Qt::AlignTop,
                         QLocale(QLocale::English).toString(qRound(lines)));
    }
    for (double v = 0; v <= maxValue; v += step) {
        const QPointF p = chart.at(minLines, v);
        painter.drawText(QRectF(p.x() - 80, p.y() - 10, 72, 20), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(v, 'f', 1));
    }
    painter.drawText(QRectF(chart.area().left(), chart.area().bottom() + 30, chart.area().width(), 20), Qt::AlignCenter,
                     QStringLiteral("lines already in the transcript (log scale)"));
    painter.save();
    // The axis title is drawn rotated to read from bottom to top, 24 px from the left edge; save
    // and restore undo the transform afterwards.
    painter.translate(24, chart.area().center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-200, -12, 400, 24), Qt::AlignCenter, QStringLiteral("milliseconds per send (median)"));
    painter.restore();

    // The target line.
    painter.setPen(QPen(QColor(200, 60, 60), 1.5, Qt::DashLine));
    // The dashed line at twice the first time spans the whole x range, and its label is
    // right-aligned just above its right end.
    const QPointF left = chart.at(minLines, base * 2), right = chart.at(maxLines, base * 2);
    painter.drawLine(left, right);
    painter.drawText(QRectF(right.x() - 406, right.y() - 22, 400, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("target: twice the send at %1 lines").arg(qRound(minLines)));

    drawSeries(painter, chart, timeMs, 1.0, QColor(30, 90, 170));

    // Instruction counts, scaled so that the first point meets the first time.
    const QString legend = QStringLiteral("\u25CF wall time: median of each row's sends");
    if (!instructionsM.isEmpty()) {
        // The instruction series is scaled so its first point lands on the first time: with a base
        // of 0.5 ms and 2.0 M instructions, the scale is 0.25, so 3.0 M plots at 0.75. The legend
        // gives the unscaled count.
        const double scale = base / instructionsM.first();
        drawSeries(painter, chart, instructionsM, scale, QColor(40, 150, 80));
        painter.setPen(QColor(40, 150, 80));
        painter.drawText(QRectF(chart.area().left(), 66, 760, 20), Qt::AlignLeft,
                         QStringLiteral("\u25CF callgrind instructions per send, scaled to meet the first time (%1 M at %2 lines)")
                             .arg(instructionsM.first(), 0, 'f', 2)
                             .arg(instructionsM.firstKey()));
    }
    painter.setPen(QColor(30, 90, 170));
    painter.drawText(QRectF(chart.area().left(), 44, 760, 20), Qt::AlignLeft, legend);
    painter.end();

    // Exit codes: 2 for wrong usage, 1 when reading, finding rows or writing fails, 0 on success.
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "bench_plot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
