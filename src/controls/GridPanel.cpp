/*
 * Turns the column and row size strings into pixel sizes and offsets, then places each direct
 * child that names a cell into that cell's rectangle through Placement::alignInCell. Setting
 * either collection places the children again at once. A size string that cannot be read, or a
 * cell index outside the grid, throws ELayoutError.
 */
#include "GridPanel.h"

#include "LayoutError.h"
#include "Placement.h"

#include <QVariant>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// percent is true for a share of the leftover length and false for a fixed number of pixels.
struct TCellSize
{
    bool percent = true;
    double value = 0;
};

TCellSize parseCellSize(const QString &text)
{
    // simplified collapses runs of spaces, so "ssAbsolute   40" still splits into two parts.
    const QStringList parts = text.simplified().split(u' ');
    bool isNumber = false;
    const double value = parts.size() == 2 ? parts[1].toDouble(&isNumber) : 0;
    // A wrong word count, a non-number or a negative value all fall through to the throw.
    if (isNumber && value >= 0) {
        if (parts[0] == u"ssAbsolute"_s)
            return {false, value};
        if (parts[0] == u"ssPercent"_s)
            return {true, value};
    }
    throw ELayoutError(u"Cell size \"%1\" is neither \"ssAbsolute <pixels>\" nor "
                       "\"ssPercent <share>\""_s.arg(text));
}

// With sizes {40, 60, 100} and start 0, this returns {0, 40, 100}.
QList<int> offsetsOf(const QList<int> &sizes, int start)
{
    QList<int> offsets;
    for (int size : sizes) {
        offsets.append(start);
        start += size;
    }
    return offsets;
}

int cellIndex(const QWidget *control, const char *property, qsizetype count)
{
    bool isNumber = false;
    const int index = control->property(property).toInt(&isNumber);
    // A missing property fails toInt and is rejected like an index outside the grid.
    if (!isNumber || index < 0 || index >= count)
        throw ELayoutError(u"%1 stands in %2 %3, which the grid does not have"_s.arg(
            control->objectName(), QString::fromLatin1(property),
            control->property(property).toString()));
    return index;
}

} // namespace

TGridPanel::TGridPanel(QWidget *parent)
    : TPanel(parent)
{
}

void TGridPanel::setColumnCollection(const QStringList &columns)
{
    FColumns = columns;
    placeChildren();
}

void TGridPanel::setRowCollection(const QStringList &rows)
{
    FRows = rows;
    placeChildren();
}

QList<int> TGridPanel::sizeCells(const QStringList &sizes, int length)
{
    QList<TCellSize> cells;
    double absolute = 0;
    double percent = 0;
    for (const QString &text : sizes) {
        cells.append(parseCellSize(text));
        (cells.last().percent ? percent : absolute) += cells.last().value;
    }

    // When the absolute sizes exceed the length, the percent cells get nothing.
    const int rest = std::max(0, length - static_cast<int>(absolute));
    QList<int> result;
    int shared = 0;
    for (const TCellSize &cell : std::as_const(cells)) {
        if (!cell.percent) {
            // Fractional pixels are dropped.
            result.append(static_cast<int>(cell.value));
        } else {
            // Percent values need not add up to 100; they are rescaled to do so.
            const int share = percent > 0 ? static_cast<int>(std::floor(rest * cell.value / percent)) : 0;
            shared += share;
            result.append(share);
        }
    }
    // For length 101 with sizes "ssAbsolute 10", "ssPercent 1" and "ssPercent 2", rest is 91 and
    // the shares are 30 and 60; the one leftover pixel goes to the last cell, which becomes 61.
    // When the last cell is absolute, leftover pixels stay unused.
    if (!cells.isEmpty() && cells.last().percent && percent > 0)
        result.last() += rest - shared;
    return result;
}

void TGridPanel::placeChildren()
{
    if (FColumns.isEmpty() || FRows.isEmpty())
        return;
    // The grid spans the whole widget from (0, 0).
    const QList<int> widths = sizeCells(FColumns, width());
    const QList<int> heights = sizeCells(FRows, height());
    const QList<int> lefts = offsetsOf(widths, 0);
    const QList<int> tops = offsetsOf(heights, 0);

    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Hidden children, and children without a "column" property, are not moved.
        if (control->isWindow() || control->isHidden() || !control->property("column").isValid())
            continue;
        const int column = cellIndex(control, "column", widths.size());
        const int row = cellIndex(control, "row", heights.size());
        Placement::alignInCell(control, QRect(lefts[column], tops[row], widths[column], heights[row]));
    }
}
