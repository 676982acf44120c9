/*
 * Reads the dynamic properties a form sets on its controls and moves the controls by them.
 * alignControls sorts the controls by alignment once, then cuts top, bottom, left and right bands
 * off the client rectangle in that order, and gives each client-aligned control what is left. An
 * alignment name or margin text that cannot be read throws ELayoutError naming the control, so a
 * faulty form stops at its first fault. Font heights are applied in a separate pass over a widget
 * tree.
 */
#include "Placement.h"

#include "LayoutError.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Placement {

namespace {

// Names of the dynamic properties; a control without one gets alNone, zero margins or its font
// unchanged.
constexpr const char *alignProperty = "align";
constexpr const char *marginsProperty = "alignMargins";
constexpr const char *fontHeightProperty = "fontHeight";

// A control together with the margins it was read with when it was picked for an alignment.
struct TPlaced
{
    QWidget *control;
    QMargins margins;
};

// Each control's alignment is read once, not once for every side; margins
// are read side by side as before, so the first fault found stays the same.
class TControlsAligned
{
public:
    // All alignments are read here, before anything is placed, so an unknown name throws before
    // any control has moved.
    explicit TControlsAligned(const QList<QWidget *> &controls)
        : FControls(controls)
    {
        FAligns.reserve(controls.size());
        for (const QWidget *control : controls)
            FAligns.append(alignOf(control));
    }

    // The controls of one alignment in list order, each with its margins; marginsOf throws here on
    // margin text that is not four whole numbers.
    QList<TPlaced> operator()(TAlign align) const
    {
        QList<TPlaced> result;
        for (qsizetype i = 0; i < FControls.size(); ++i) {
            if (FAligns[i] == align)
                result.append({FControls[i], marginsOf(FControls[i])});
        }
        return result;
    }

private:
    // Refers to the caller's list, which must outlive this object; alignControls uses both within
    // one call.
    const QList<QWidget *> &FControls;
    QList<TAlign> FAligns;
};

} // namespace

void alignControls(const QList<QWidget *> &controls, const QRect &client)
{
    // The part still free; each band placed below takes a strip off one of its sides.
    QRect rest = client;
    const TControlsAligned controlsAligned(controls);

    // Stacking follows where each control stands, not the order of creation.
    QList<TPlaced> tops = controlsAligned(TAlign::alTop);
    std::stable_sort(tops.begin(), tops.end(), [](const TPlaced &a, const TPlaced &b) {
        return a.control->y() < b.control->y();
    });
    for (const auto &[control, m] : tops) {
        const int height = control->height();
        control->setGeometry(rest.left() + m.left(), rest.top() + m.top(),
                             std::max(0, rest.width() - m.left() - m.right()), height);
        // With client (0, 0, 200, 100), a control 20 high with margins 2, 3, 2, 1 goes to (2, 3)
        // at 196 by 20, and the free top becomes 0 + 3 + 20 + 1 = 24.
        rest.setTop(rest.top() + m.top() + height + m.bottom());
    }

    QList<TPlaced> bottoms = controlsAligned(TAlign::alBottom);
    std::stable_sort(bottoms.begin(), bottoms.end(), [](const TPlaced &a, const TPlaced &b) {
        // The control whose bottom edge is lowest goes first, against the bottom of the free part.
        return a.control->geometry().bottom() > b.control->geometry().bottom();
    });
    for (const auto &[control, m] : bottoms) {
        const int height = control->height();
        // bottom() is inclusive: with bottom 99, bottom margin 1 and height 20 the control starts
        // at 99 + 1 - 1 - 20 = 79.
        control->setGeometry(rest.left() + m.left(), rest.bottom() + 1 - m.bottom() - height,
                             std::max(0, rest.width() - m.left() - m.right()), height);
        rest.setBottom(rest.bottom() - m.top() - height - m.bottom());
    }

    QList<TPlaced> lefts = controlsAligned(TAlign::alLeft);
    std::stable_sort(lefts.begin(), lefts.end(), [](const TPlaced &a, const TPlaced &b) {
        return a.control->x() < b.control->x();
    });
    for (const auto &[control, m] : lefts) {
        const int width = control->width();
        control->setGeometry(rest.left() + m.left(), rest.top() + m.top(), width,
                             std::max(0, rest.height() - m.top() - m.bottom()));
        // The next left-aligned control starts past this one's right margin.
        rest.setLeft(rest.left() + m.left() + width + m.right());
    }

    QList<TPlaced> rights = controlsAligned(TAlign::alRight);
    std::stable_sort(rights.begin(), rights.end(), [](const TPlaced &a, const TPlaced &b) {
        return a.control->geometry().right() > b.control->geometry().right();
    });
    for (const auto &[control, m] : rights) {
        const int width = control->width();
        control->setGeometry(rest.right() + 1 - m.right() - width, rest.top() + m.top(), width,
                             std::max(0, rest.height() - m.top() - m.bottom()));
        // Mirrors the bottom band: the free part ends left of this control's left margin.
        rest.setRight(rest.right() - m.left() - width - m.right());
    }

    // Every client-aligned control gets the whole free part less its own margins, so two of them
    // would lie over each other.
    for (const auto &[control, m] : controlsAligned(TAlign::alClient)) {
        const QRect area = rest.marginsRemoved(m);
        // Margins larger than the free part would give a negative size, which is held at zero.
        control->setGeometry(area.left(), area.top(), std::max(0, area.width()),
                             std::max(0, area.height()));
    }
}

TAlign alignOf(const QWidget *control)
{
    const QVariant value = control->property(alignProperty);
    if (!value.isValid())
        return TAlign::alNone;
    const QString name = value.toString();
    static const std::pair<QString, TAlign> names[] = {
        {u"alNone"_s, TAlign::alNone},     {u"alTop"_s, TAlign::alTop},
        {u"alBottom"_s, TAlign::alBottom}, {u"alLeft"_s, TAlign::alLeft},
        {u"alRight"_s, TAlign::alRight},   {u"alClient"_s, TAlign::alClient},
    };
    for (const auto &[known, align] : names) {
        if (name == known)
            return align;
    }
    // Names must match exactly, case included; any other text throws.
    throw ELayoutError(u"Unknown alignment \"%1\" of %2"_s.arg(name, control->objectName()));
}

QMargins marginsOf(const QWidget *control)
{
    const QVariant value = control->property(marginsProperty);
    if (!value.isValid())
        return {};
    try {
        return parseMargins(value.toString());
    } catch (const ELayoutError &error) {
        // Passes the fault on with the control's name added, so the form's author can find it.
        throw ELayoutError(u"%1 of %2"_s.arg(error.message(), control->objectName()));
    }
}

QMargins parseMargins(const QString &text)
{
    // "2, 3,2 ,1" gives left 2, top 3, right 2, bottom 1; "1,2,3" and "1,2,x,4" throw.
    const QStringList parts = text.split(u',');
    int values[4] = {};
    bool valid = parts.size() == 4;
    // The loop stops at the first part that is not a whole number, and valid then stays false.
    for (qsizetype i = 0; valid && i < 4; ++i)
        values[i] = parts[i].trimmed().toInt(&valid);
    if (!valid)
        throw ELayoutError(u"Margins \"%1\" are not four whole numbers"_s.arg(text));
    return QMargins(values[0], values[1], values[2], values[3]);
}

void alignInCell(QWidget *control, const QRect &cell)
{
    // The control is placed as the only aligned one: alTop takes the cell's full width at its own
    // height, alClient fills the cell.
    alignControls({control}, cell);
}

void applyFontHeights(QWidget *root)
{
    QList<QWidget *> widgets{root};
    widgets.append(root->findChildren<QWidget *>());
    for (QWidget *widget : std::as_const(widgets)) {
        const QVariant value = widget->property(fontHeightProperty);
        if (!value.isValid())
            continue;
        bool isNumber = false;
        const int height = value.toInt(&isNumber);
        // -11 becomes pixel size 11; zero, positive values and text that is not a number all
        // throw.
        if (!isNumber || height >= 0)
            throw ELayoutError(u"Font height of %1 is not a negative number"_s.arg(widget->objectName()));
        QFont font = widget->font();
        font.setPixelSize(-height);
        widget->setFont(font);
    }
}

} // namespace Placement
