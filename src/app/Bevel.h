#pragma once

#include <QObject>

class QPainter;
class QPalette;
class QRect;

// An edge drawn in a band taken from a control's outer area, outside the
// control's own border: one band of bevelWidth for each of the outer and inner
// cuts that is not bvNone. The soft kind draws a raised cut light at the top
// and left and in the shadow colour at the bottom and right; a lowered cut the
// other way round.
class TBevel
{
    Q_GADGET

public:
    enum TBevelKind { bkNone, bkSoft };
    Q_ENUM(TBevelKind)
    enum TBevelCut { bvNone, bvLowered, bvRaised };
    Q_ENUM(TBevelCut)

    TBevelKind kind = bkNone;
    TBevelCut inner = bvRaised;
    TBevelCut outer = bvLowered;
    int width = 1;

    int bandWidth() const;
    void paint(QPainter &painter, const QRect &outerRect, const QPalette &palette) const;
};

// The bevel properties shared by the edit box and the memo.
#define OSRIC_BEVEL_PROPERTIES                                                                  \
    Q_PROPERTY(TBevel::TBevelKind bevelKind READ bevelKind WRITE setBevelKind)                  \
    Q_PROPERTY(TBevel::TBevelCut bevelInner READ bevelInner WRITE setBevelInner)                \
    Q_PROPERTY(TBevel::TBevelCut bevelOuter READ bevelOuter WRITE setBevelOuter)                \
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
