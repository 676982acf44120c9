/*
 * Builds a tab control from a bare tab bar and a pane frame painted by the control itself. The
 * strip goes where the style would put a tab widget's strip, and the other children are aligned by
 * Placement in a page area set by the insets. Any change that can alter the strip's size, and any
 * resize or layout request, runs placeChildren, which places the strip and then the page.
 */
#include "TabControl.h"

#include "Placement.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

using namespace Qt::StringLiterals;

TTabControl::TTabControl(QWidget *parent)
    : QWidget(parent), FTabBar(new QTabBar(this))
{
    FTabBar->setObjectName(u"tabStrip"_s);
    // The pane frame below is ours, as in a tab widget.
    FTabBar->setDrawBase(false);
    // Tabs keep their own widths instead of being stretched across the strip.
    FTabBar->setExpanding(false);
    // Focus given to the control goes to the strip.
    setFocusProxy(FTabBar);
}

QStringList TTabControl::tabs() const
{
    QStringList captions;
    for (int i = 0; i < FTabBar->count(); ++i)
        captions.append(FTabBar->tabText(i));
    return captions;
}

void TTabControl::setTabs(const QStringList &captions)
{
    // Tabs are removed from the end, so the count the loop tests falls by one each time.
    while (FTabBar->count() > 0)
        FTabBar->removeTab(FTabBar->count() - 1);
    for (const QString &caption : captions)
        FTabBar->addTab(caption);
    // Images belong to tab positions, so they are set again for the new tabs before the resized
    // strip is placed.
    updateImages();
    placeChildren();
}

QString TTabControl::tabCaption(int index) const
{
    return FTabBar->tabText(index);
}

void TTabControl::setTabCaption(int index, const QString &caption)
{
    FTabBar->setTabText(index, caption);
    // A new caption can change the strip's size hint.
    placeChildren();
}

int TTabControl::tabIndex() const
{
    return FTabBar->currentIndex();
}

void TTabControl::setTabIndex(int index)
{
    FTabBar->setCurrentIndex(index);
}

void TTabControl::setImages(const QString &folder)
{
    FImages = folder;
    updateImages();
}

QString TTabControl::pageInsets() const
{
    // Written in the same form parseMargins reads, so the property reads back as it was set.
    return u"%1, %2, %3, %4"_s.arg(FPageInsets.left()).arg(FPageInsets.top())
        .arg(FPageInsets.right()).arg(FPageInsets.bottom());
}

void TTabControl::setPageInsets(const QString &insets)
{
    // Parsing throws ELayoutError before the insets are assigned, so bad text leaves the old
    // insets in place.
    FPageInsets = Placement::parseMargins(insets);
    placeChildren();
}

QRect TTabControl::pageArea() const
{
    // Measured from the control's own edges, not from the strip: insets 4, 28, 4, 4 on a 300 by
    // 200 control give (4, 28) at 292 by 168.
    return rect().marginsRemoved(FPageInsets);
}

bool TTabControl::event(QEvent *event)
{
    // A child, the strip among them, asks for this when its size hint changes.
    if (event->type() == QEvent::LayoutRequest)
        placeChildren();
    return QWidget::event(event);
}

void TTabControl::paintEvent(QPaintEvent *)
{
    // The background stays the parent's; only the pane's edge is drawn, from
    // under the strip to the bottom, so that the selected tab joins it.
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.shape = FTabBar->shape();
    frame.tabBarSize = FTabBar->size();
    frame.tabBarRect = FTabBar->geometry();
    // tabRect is in the strip's coordinates; moving it by the strip's position puts it in this
    // control's.
    frame.selectedTabRect = FTabBar->tabRect(FTabBar->currentIndex()).translated(FTabBar->pos());
    // With the strip's bottom at 22 and an overlap of 2, the frame starts at 21, under the strip's
    // last two rows.
    const int top = FTabBar->geometry().bottom() + 1
        - style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    frame.rect = QRect(0, top, width(), height() - top);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

void TTabControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void TTabControl::updateImages()
{
    for (int i = 0; i < FTabBar->count(); ++i) {
        // Folder ":/tabs" and tab 2 give ":/tabs/2".
        const QString file = u"%1/%2"_s.arg(FImages).arg(i);
        const QPixmap image = FImages.isEmpty() || !QFile::exists(file) ? QPixmap() : QPixmap(file);
        FTabBar->setTabIcon(i, image.isNull() ? QIcon() : QIcon(image));
        // The strip has a single icon size, taken from the first tab's image when there is one.
        if (i == 0 && !image.isNull())
            FTabBar->setIconSize(image.size());
    }
}

QRect TTabControl::tabBarRect() const
{
    // Where a tab widget of the style puts its strip.
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.shape = FTabBar->shape();
    // Held to the control's size so that a long strip does not reach past it.
    option.tabBarSize = FTabBar->sizeHint().boundedTo(size());
    return style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this);
}

void TTabControl::placeChildren()
{
    // The strip is placed first; the page area depends only on the insets, not on the strip.
    FTabBar->setGeometry(tabBarRect());
    Placement::alignControls(this, pageArea());
}
