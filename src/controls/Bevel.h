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

// The bevel settings of a control; the control re-measures and repaints itself
// in bevelChanged().
class TBevelled
{
public:
    TBevel::TBevelKind bevelKind() const { return FBevel.kind; }
    void setBevelKind(TBevel::TBevelKind kind) { FBevel.kind = kind; bevelChanged(); }
    TBevel::TBevelCut bevelInner() const { return FBevel.inner; }
    void setBevelInner(TBevel::TBevelCut cut) { FBevel.inner = cut; bevelChanged(); }
    TBevel::TBevelCut bevelOuter() const { return FBevel.outer; }
    void setBevelOuter(TBevel::TBevelCut cut) { FBevel.outer = cut; bevelChanged(); }
    int bevelWidth() const { return FBevel.width; }
    void setBevelWidth(int width) { FBevel.width = width; bevelChanged(); }

protected:
    ~TBevelled() = default;
    virtual void bevelChanged() = 0;

    TBevel FBevel;
};

// The bevel properties of a control derived from TBevelled.
#define OSRIC_BEVEL_PROPERTIES                                                                  \
    Q_PROPERTY(TBevel::TBevelKind bevelKind READ bevelKind WRITE setBevelKind)                  \
    Q_PROPERTY(TBevel::TBevelCut bevelInner READ bevelInner WRITE setBevelInner)                \
    Q_PROPERTY(TBevel::TBevelCut bevelOuter READ bevelOuter WRITE setBevelOuter)                \
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
