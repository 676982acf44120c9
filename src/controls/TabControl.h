#pragma once

#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTabBar;

// A strip of tabs above a page area that all tabs share. The controls on the
// tab control are placed, by their alignment, in the page area, which lies at
// the insets given in pageInsets ("left, top, right, bottom") whatever height
// the style gives the strip. Tab n shows image n of the image list, a resource
// folder whose files are named 0, 1, ...
class TTabControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList tabs READ tabs WRITE setTabs)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex)
    Q_PROPERTY(QString images READ images WRITE setImages)
    Q_PROPERTY(QString pageInsets READ pageInsets WRITE setPageInsets)

public:
    explicit TTabControl(QWidget *parent = nullptr);

    QStringList tabs() const;
    void setTabs(const QStringList &captions);
    QString tabCaption(int index) const;
    // The tab keeps its image.
    void setTabCaption(int index, const QString &caption);

    int tabIndex() const;
    void setTabIndex(int index);

    QString images() const { return FImages; }
    void setImages(const QString &folder);

    QString pageInsets() const;
    void setPageInsets(const QString &insets);
    QRect pageArea() const;

    QTabBar *tabBar() const { return FTabBar; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateImages();
    void placeChildren();
    QRect tabBarRect() const;

    QTabBar *FTabBar;
    QString FImages;
    QMargins FPageInsets;
};
