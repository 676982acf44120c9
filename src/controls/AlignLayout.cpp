/*
 * A layout that owns one item per placed child and, each time its geometry is set, hands the
 * visible children and the contents rectangle to the grid panel's cell placement or to Placement's
 * alignment rules. installOn walks a widget tree and attaches one such layout to each container
 * that has none and holds aligned or gridded direct children. The size hint follows the container,
 * and the minimum size is zero.
 */
#include "AlignLayout.h"

#include "GridPanel.h"
#include "Placement.h"

#include <QVariant>
#include <QWidget>

TAlignLayout::TAlignLayout(QWidget *container)
    : QLayout(container)
{
    setContentsMargins(0, 0, 0, 0);
    // Placement keeps the sizes the form gives; the layout must not impose
    // minimum sizes of its own on the container.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TAlignLayout::~TAlignLayout()
{
    // takeAt returns nullptr past the end, which ends the loop once every owned item has been
    // deleted.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TAlignLayout::installOn(QWidget *root)
{
    QList<QWidget *> containers{root};
    containers.append(root->findChildren<QWidget *>());
    for (QWidget *container : std::as_const(containers)) {
        // A widget that already has a layout keeps it, so a second installOn leaves earlier
        // layouts in place.
        if (container->layout())
            continue;
        QList<QWidget *> placed;
        for (QWidget *control : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Top-level windows parented to the container are never placed.
            if (control->isWindow())
                continue;
            // A child with a "column" property is gridded and is placed even when its alignment is
            // alNone.
            const bool gridded = control->property("column").isValid();
            if (Placement::alignOf(control) == Placement::TAlign::alNone && !gridded)
                continue;
            // The result is not kept; the margins are read now, during installation, rather than
            // first at placement.
            Placement::marginsOf(control);
            placed.append(control);
        }
        if (placed.isEmpty())
            continue;
        // Constructing with the container as parent makes this the container's layout.
        auto *layout = new TAlignLayout(container);
        for (QWidget *control : std::as_const(placed))
            layout->addWidget(control);
    }
}

void TAlignLayout::addItem(QLayoutItem *item)
{
    FItems.append(item);
}

QLayoutItem *TAlignLayout::itemAt(int index) const
{
    // QList::value gives nullptr for an out-of-range index, the answer QLayout expects past the
    // last item.
    return FItems.value(index);
}

QLayoutItem *TAlignLayout::takeAt(int index)
{
    return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

int TAlignLayout::count() const
{
    return int(FItems.size());
}

QSize TAlignLayout::sizeHint() const
{
    return parentWidget() ? parentWidget()->contentsRect().size() : QSize();
}

QSize TAlignLayout::minimumSize() const
{
    return QSize(0, 0);
}

Qt::Orientations TAlignLayout::expandingDirections() const
{
    return {};
}

void TAlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Contents margins are zero, so this equals rect.
    const QRect client = contentsRect();
    QList<QWidget *> controls;
    for (QLayoutItem *item : std::as_const(FItems)) {
        // A hidden child's item reports empty, so hidden children take no space.
        if (!item->isEmpty() && item->widget())
            controls.append(item->widget());
    }
    // Children of a grid panel stand in cells instead of being aligned along the edges.
    if (const auto *grid = qobject_cast<const TGridPanel *>(parentWidget()))
        grid->placeInCells(controls, client);
    else
        Placement::alignControls(controls, client);
}
