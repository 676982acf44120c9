// Build tool: decodes a picture and writes it as the pixels it is shown with
// (see PicturePixels.h), at its own size or scaled smoothly to another, as the
// window scales a stretched picture.
//   picturepixels <picture> <output> [<width>x<height>]
#include "PicturePixels.h"
#include "Image.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: picturepixels <picture> <output> [<width>x<height>]\n");
        return 2;
    }
    const QImage source(arguments[1]);
    if (source.isNull()) {
        std::fprintf(stderr, "picturepixels: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    QImage shown = source;
    if (arguments.size() == 4) {
        const QStringList sides = arguments[3].split(u'x');
        bool wide = false, high = false;
        const QSize size = sides.size() == 2 ? QSize(sides[0].toInt(&wide), sides[1].toInt(&high)) : QSize();
        if (!wide || !high || size.isEmpty()) {
            std::fprintf(stderr, "picturepixels: %s is not a size such as 92x90\n", qPrintable(arguments[3]));
            return 2;
        }
        shown = TImage::stretched(source, size);
    }
    // A failed or short write leaves no half-written file for the build to take.
    QSaveFile out(arguments[2]);
    const QByteArray pixels = writePicturePixels(shown, source.size());
    if (!out.open(QIODevice::WriteOnly) || out.write(pixels) != pixels.size() || !out.commit()) {
        std::fprintf(stderr, "picturepixels: cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
