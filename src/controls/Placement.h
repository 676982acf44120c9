#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// The alignment rules the form is described with. A control names its
// alignment in the dynamic property "align" (alTop, alBottom, alLeft, alRight,
// alClient; none or alNone leaves it where the form put it) and, when it is
// placed with margins, those margins in "alignMargins" ("left, top, right,
// bottom"). Containers call alignControls from their resize handling.
namespace Placement {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

TAlign alignOf(const QWidget *control);

// The margins a control is placed with; zero when it has none.
QMargins marginsOf(const QWidget *control);

QMargins parseMargins(const QString &text);

// Places the aligned, not hidden direct children of parent inside client:
// top-aligned ones stacked down in the order of their top edge, bottom-aligned
// ones stacked up, then left, right, and last the client-aligned one in what is
// left. Controls keep their own height (top, bottom) or width (left, right) and
// do not shrink to make room for each other.
void alignControls(QWidget *parent, const QRect &client);

// Places one control inside a cell as a child inside a parent of the cell's size.
void alignInCell(QWidget *control, const QRect &cell);

// A font height in the dynamic property "fontHeight" is the character height
// without internal leading, negative as the form stores it: -11 is pixel size 11.
// Applied to root and then to its descendants, parents first.
void applyFontHeights(QWidget *root);

} // namespace Placement
