#pragma once

#include <QPixmap>
#include <QWidget>

// Shows a picture: scaled to fill the control when stretched, otherwise at its
// natural size from the top-left corner, cut by the control's edges. With
// autoSize the control takes the picture's size when the picture is set.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit TImage(QWidget *parent = nullptr);

    QPixmap picture() const { return FPicture; }
    void setPicture(const QPixmap &picture);
    bool stretch() const { return FStretch; }
    void setStretch(bool stretch);
    bool autoSize() const { return FAutoSize; }
    void setAutoSize(bool autoSize);

    // The pixels of the stretched picture at a size, as the control draws them.
    static QPixmap stretched(const QPixmap &picture, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void adjustToPicture();

    QPixmap FPicture;
    QPixmap FScaled;
    bool FStretch = false;
    bool FAutoSize = false;
};
