#include "PicturePixels.h"

#include <QResource>
#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr char kMagic[4] = {'O', 'V', 'P', 'X'};
constexpr qsizetype kHeaderSize = 24;
// Far above any picture of the window; keeps the size arithmetic in range.
constexpr quint32 kMaxSide = 16384;

// Takes the number as stored, so that a damaged one is refused before it is
// ever held as a format.
bool is32Bit(quint32 format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray writePicturePixels(const QImage &picture, const QSize &sourceSize)
{
    // Stored premultiplied, as a pixmap holds such a picture, so that showing
    // it converts nothing.
    const QImage image = !is32Bit(picture.format()) || picture.format() == QImage::Format_ARGB32
        ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        : picture;
    const qsizetype row = qsizetype(image.width()) * 4;
    QByteArray data(kHeaderSize + row * image.height(), Qt::Uninitialized);
    char *out = data.data();
    std::memcpy(out, kMagic, sizeof kMagic);
    const quint32 fields[5] = {quint32(image.width()), quint32(image.height()), quint32(image.format()),
                               quint32(sourceSize.width()), quint32(sourceSize.height())};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian(fields[i], out + 4 + 4 * i);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out + kHeaderSize + y * row, image.constScanLine(y), size_t(row));
    return data;
}

namespace {

// The picture in data, as an image over data itself; a null image for data
// that is not a picture of this form.
TPicturePixels imageOver(QByteArrayView data)
{
    if (data.size() < kHeaderSize || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
        return {};
    quint32 fields[5];
    for (int i = 0; i < 5; ++i)
        fields[i] = qFromLittleEndian<quint32>(data.data() + 4 + 4 * i);
    const auto [width, height, format, sourceWidth, sourceHeight] = fields;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || sourceWidth > kMaxSide
        || sourceHeight > kMaxSide || !is32Bit(format))
        return {};
    const qsizetype row = static_cast<qsizetype>(width) * 4;
    if (data.size() != kHeaderSize + row * static_cast<qsizetype>(height))
        return {};
    const auto *pixels = reinterpret_cast<const uchar *>(data.data() + kHeaderSize);
    return {QImage(pixels, static_cast<int>(width), static_cast<int>(height), row, static_cast<QImage::Format>(format)),
            QSize(static_cast<int>(sourceWidth), static_cast<int>(sourceHeight))};
}

} // namespace

TPicturePixels readPicturePixels(QByteArrayView data)
{
    TPicturePixels picture = imageOver(data);
    picture.image = picture.image.copy();
    return picture;
}

TPicturePixels viewPicturePixels(QByteArrayView data)
{
    TPicturePixels picture = imageOver(data);
    // An image may read its pixels in place only from whole 32-bit words.
    if (reinterpret_cast<quintptr>(picture.image.constBits()) % alignof(quint32) != 0)
        picture.image = picture.image.copy();
    return picture;
}

QString pictureCopyPath(const QString &file, const QSize &size)
{
    if (!file.startsWith(u":/"))
        return {};
    QString path = u":/pixels"_s + file.mid(1);
    if (!size.isEmpty())
        path += u"@%1x%2"_s.arg(size.width()).arg(size.height());
    return path;
}

QImage pictureCopy(const QString &file, const QSize &size)
{
    const QString path = pictureCopyPath(file, size);
    if (path.isEmpty())
        return {};
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    // The pixels are stored uncompressed in the program, for as long as it
    // runs: the image reads them where they are.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return viewPicturePixels(QByteArrayView(resource.data(), resource.size())).image;
    return readPicturePixels(resource.uncompressedData()).image;
}

QPixmap loadPicture(const QString &file)
{
    QImage copy = pictureCopy(file);
    if (!copy.isNull())
        return QPixmap::fromImage(std::move(copy));
    return QPixmap(file);
}
