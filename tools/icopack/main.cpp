// icopack OUT.ico PNG...: an icon file whose images are the given PNG files
// as they are (an icon may hold PNG images since Windows Vista), for the
// program's icon resource.
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

struct TImage
{
    QByteArray png;
    quint32 width = 0;
    quint32 height = 0;
};

void putLe16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icopack OUT.ico PNG...\n");
        return 2;
    }
    std::vector<TImage> images;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "icopack: cannot read %s\n", argv[i]);
            return 1;
        }
        TImage image{file.readAll()};
        // The signature, then the IHDR chunk: its width and height come first.
        if (image.png.size() < 24 || !image.png.startsWith("\x89PNG\r\n\x1a\n") || image.png.mid(12, 4) != "IHDR") {
            std::fprintf(stderr, "icopack: %s is not a PNG file\n", argv[i]);
            return 1;
        }
        image.width = qFromBigEndian<quint32>(image.png.constData() + 16);
        image.height = qFromBigEndian<quint32>(image.png.constData() + 20);
        if (image.width == 0 || image.width > 256 || image.height == 0 || image.height > 256) {
            std::fprintf(stderr, "icopack: %s is larger than an icon may be\n", argv[i]);
            return 1;
        }
        images.push_back(image);
    }

    QByteArray ico;
    putLe16(ico, 0);  // reserved
    putLe16(ico, 1);  // an icon, not a cursor
    putLe16(ico, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (const TImage &image : images) {
        ico.append(static_cast<char>(image.width & 0xff));  // 256 is written as 0
        ico.append(static_cast<char>(image.height & 0xff));
        ico.append('\0');  // no palette
        ico.append('\0');
        putLe16(ico, 1);   // planes
        putLe16(ico, 32);  // bits per pixel
        putLe32(ico, static_cast<quint32>(image.png.size()));
        putLe32(ico, offset);
        offset += static_cast<quint32>(image.png.size());
    }
    for (const TImage &image : images)
        ico.append(image.png);

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.commit()) {
        std::fprintf(stderr, "icopack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
