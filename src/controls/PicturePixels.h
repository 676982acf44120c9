#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QSize>

// A picture kept as the pixels it is shown with, so that showing it decodes
// nothing: a 24-byte header (the magic "OVPX", then width, height, QImage
// format, and the width and height of the picture it was made from, as 32-bit
// little-endian numbers) and the rows of 32-bit pixels without padding. The
// build makes these from the pictures, scaled to the size the window shows
// them at; the pictures themselves stay for every other size.
struct TPicturePixels
{
    QImage image;       // null when the data is not such a picture
    QSize sourceSize;   // the size of the picture it was made from
};

// The pixels of image, recorded as made from a picture of sourceSize: RGB32
// and premultiplied pictures as they are, every other as premultiplied ARGB32.
QByteArray writePicturePixels(const QImage &image, const QSize &sourceSize);

// The picture in data, copied into an image of its own; null for data that is
// cut short, too long or not of this form.
TPicturePixels readPicturePixels(QByteArrayView data);

// The same, read where it is: the image and its copies share data, which must
// outlive them all (a write to one copies it first).
TPicturePixels viewPicturePixels(QByteArrayView data);

// Where the build puts the copy of the resource picture file made for size,
// or for the picture's own size when size is empty: ":/pixels/a/b.jpg@92x90"
// and ":/pixels/a/b.jpg" for ":/a/b.jpg". Empty for a file outside the resources.
QString pictureCopyPath(const QString &file, const QSize &size = {});

// That copy, or a null image when the build made none.
QImage pictureCopy(const QString &file, const QSize &size = {});

// The picture in file at its own size: its copy when there is one, else read
// from file (null when neither is there).
QPixmap loadPicture(const QString &file);
