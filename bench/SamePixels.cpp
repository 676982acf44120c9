// Compares two pictures saved by the frame grab: prints how many pixels differ
// and where, and exits 1 if any do.
//   bench_samepixels <before.png> <after.png>
#include <QImage>
#include <QRect>

#include <cstdio>

namespace {

// The two pictures' differing pixels, and their bounding box.
int comparePictures(const char *first, const char *second)
{
    const QImage a = QImage(QString::fromLocal8Bit(first)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromLocal8Bit(second)).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::printf("%s and %s: not two pictures of one size\n", first, second);
        return 1;
    }
    long differing = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] != rb[x]) {
                ++differing;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    std::printf("%s: %ld pixels differ", second, differing);
    if (differing)
        std::printf(", within %dx%d at %d,%d", box.width(), box.height(), box.x(), box.y());
    std::printf("\n");
    return differing ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <before.png> <after.png>\n", argv[0]);
        return 2;
    }
    return comparePictures(argv[1], argv[2]);
}
