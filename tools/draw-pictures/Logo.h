#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QString>

// The team's mark: a serifed "V" crowned by a five-pointed star, and the word
// "VANTLE" in straight-stroke capitals. Drawn as paths, so no font is needed.
namespace Logo {

inline const QString word = QStringLiteral("VANTLE");

// A five-pointed star, one point up.
QPainterPath star(QPointF centre, double outerRadius, double innerRatio = 0.40);

// The large letter, cap height `height`, its top-left corner at `topLeft`.
// Its width is letterWidth * height.
QPainterPath letter(QPointF topLeft, double height);
inline constexpr double letterWidth = 0.90;

// The letter with its star above; `topLeft` is the letter's corner. The star
// reaches up to starTop * height above it.
QPainterPath mark(QPointF topLeft, double height);
inline constexpr double starTop = 0.52;

// The word on a baseline, cap height `height`, letters `tracking` * height apart.
QPainterPath wordPath(QPointF baselineLeft, double height, double tracking = 0.22);

} // namespace Logo
