#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Shows a picture: scaled to fill the control when stretched, otherwise at its
// natural size from the top-left corner, cut by the control's edges. With
// autoSize the control takes the picture's size when the picture is set.
//
// A picture given as a resource file is read only when it is needed: the
// copies that the build made of it (see PicturePixels.h) serve its own size
// and the stretched sizes they were made for; the file itself is decoded for
// any other size, such as a screen of higher density.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(QString pictureFile READ pictureFile WRITE setPictureFile)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit TImage(QWidget *parent = nullptr);

    // The picture at its own size.
    QPixmap picture() const;
    void setPicture(const QPixmap &picture);
    QString pictureFile() const { return FPictureFile; }
    void setPictureFile(const QString &file);
    bool stretch() const { return FStretch; }
    void setStretch(bool stretch);
    bool autoSize() const { return FAutoSize; }
    void setAutoSize(bool autoSize);

    // The pixels of the stretched picture at a size, as the control draws them.
    static QPixmap stretched(const QPixmap &picture, const QSize &size);
    static QImage stretched(const QImage &picture, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void adjustToPicture();
    bool hasPicture() const { return !FPictureFile.isEmpty() || !FPicture.isNull(); }

    QString FPictureFile;
    mutable QPixmap FPicture;
    mutable bool FPictureRead = false;  // the file is read once, even when it is not there
    QPixmap FScaled;
    bool FStretch = false;
    bool FAutoSize = false;
};
