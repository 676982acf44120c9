/*
 * Tests the stored picture copies. writePicturePixels packs an image and a source size into bytes.
 * readPicturePixels unpacks them into a TPicturePixels with its own pixels, and viewPicturePixels
 * unpacks them over the given memory when it is aligned. pictureCopyPath names the resource a copy
 * is kept under. TImage draws such a copy when one exists for its picture file at its size, and
 * otherwise reads the file and scales it. The fixture's 4x3 copy is solid green, so the drawn
 * pixels show which way was taken.
 */
#include "Image.h"
#include "PicturePixels.h"

#include <QFile>
#include <QtEndian>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

// The copies of pictures that the build makes, and the image control that
// draws a copy where one was made for the size and the picture file elsewhere.
// The fixture's copy "at 4x3" is solid green, unlike the picture scaled.
class TestPicturePixels : public QObject
{
    Q_OBJECT

private slots:
    // Fails the whole run at once if the fixture picture is missing from the resources.
    void initTestCase();

    void imagesComeBackAsTheyWereWritten_data();
    void imagesComeBackAsTheyWereWritten();
    void damagedDataIsRefused_data();
    void damagedDataIsRefused();
    void viewReadsThePixelsWhereTheyAre();
    void copiesAreNamedAfterTheirPicture_data();
    void copiesAreNamedAfterTheirPicture();
    void stretchedImageDrawsTheCopyMadeForItsSize_data();
    void stretchedImageDrawsTheCopyMadeForItsSize();
    void pictureWithoutCopyIsReadFromItsFile();
    void pictureFileThatIsNotThereDrawsNothing_data();
    void pictureFileThatIsNotThereDrawsNothing();
};

namespace {

const QString picture = u":/testpictures/stripes.png"_s;
// The solid colour of the fixture's 4x3 copy, which tells a drawn copy apart from the scaled
// picture.
const QRgb copyGreen = qRgb(0x00, 0xC0, 0x00);

// Pixels vary with both x and y, so a swapped row, a shifted column or a wrong stride shows up in
// a comparison.
QImage opaque(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 50, 200));
    return image;
}

QImage drawn(TImage &control)
{
    // Converted to RGB32 so it compares equal to the expected images built in that format.
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

void TestPicturePixels::initTestCase()
{
    QVERIFY(QFile::exists(picture));
}

void TestPicturePixels::imagesComeBackAsTheyWereWritten_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QImage>("expected");

    const QImage rgb = opaque(5, 3);
    QTest::addRow("an opaque picture keeps its format and pixels") << rgb << rgb;
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 0));
    alpha.setPixel(1, 2, qRgba(255, 128, 0, 128));
    const QImage premultiplied = alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A picture with transparency is expected back as ARGB32_Premultiplied, so the expected image
    // is that conversion of the input.
    QTest::addRow("transparency comes back premultiplied, as a pixmap holds it") << alpha << premultiplied;
    QTest::addRow("a premultiplied picture stays premultiplied") << premultiplied << premultiplied;
    const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
    // An indexed picture is not kept in its own format; the expected image is its premultiplied
    // conversion.
    QTest::addRow("a picture of another format comes back premultiplied")
        << indexed << indexed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A one-pixel-wide, seven-row picture covers the narrowest row.
    QTest::addRow("a row of one pixel") << opaque(1, 7) << opaque(1, 7);
}

void TestPicturePixels::imagesComeBackAsTheyWereWritten()
{
    QFETCH(QImage, image);
    QFETCH(QImage, expected);

    // 300x400 differs from every image's own size, showing that the source size is stored as given
    // and not taken from the pixels.
    const TPicturePixels read = readPicturePixels(writePicturePixels(image, QSize(300, 400)));
    QCOMPARE(read.image.format(), expected.format());
    QCOMPARE(read.image, expected);
    QCOMPARE(read.sourceSize, QSize(300, 400));
}

void TestPicturePixels::damagedDataIsRefused_data()
{
    QTest::addColumn<QByteArray>("data");

    const QByteArray good = writePicturePixels(opaque(3, 2), QSize(3, 2));
    // Overwrites one little-endian 32-bit header word after the 4-byte magic. The rows below use
    // index 0 for the width, 1 for the height and 2 for the format.
    auto withField = [&good](int index, quint32 value) {
        QByteArray data = good;
        qToLittleEndian(value, data.data() + 4 + 4 * index);
        return data;
    };
    QTest::addRow("no data") << QByteArray();
    // The first 20 bytes stop before the header is complete.
    QTest::addRow("a header alone, cut short") << good.left(20);
    QTest::addRow("another magic") << QByteArray(good).replace(0, 4, "PNG ");
    // The pixel data must be exactly the length the header implies; one byte fewer or one byte
    // more is refused.
    QTest::addRow("the pixels a byte short") << good.chopped(1);
    QTest::addRow("a byte more than the pixels") << good + 'x';
    QTest::addRow("no width") << withField(0, 0);
    QTest::addRow("a height beyond any picture") << withField(1, 1u << 20);
    QTest::addRow("an 8-bit format") << withField(2, QImage::Format_Indexed8);
    QTest::addRow("a format that does not exist") << withField(2, 9999);
}

void TestPicturePixels::damagedDataIsRefused()
{
    QFETCH(QByteArray, data);

    // Refusal shows as a null image in the result.
    QVERIFY(readPicturePixels(data).image.isNull());
}

// The window's copies are read in the program's own memory, not copied; a
// change to a viewed picture must never reach the stored pixels.
void TestPicturePixels::viewReadsThePixelsWhereTheyAre()
{
    const QImage image = opaque(5, 3);
    const QByteArray stored = writePicturePixels(image, QSize(5, 3));
    // A word-aligned buffer, and the same bytes one byte further on.
    QList<quint32> words((stored.size() + 8) / 4);
    // Copies the stored bytes into quint32 storage, which gives a start address aligned for 32-bit
    // words; one spare word is allocated.
    std::memcpy(words.data(), stored.constData(), size_t(stored.size()));
    const QByteArrayView aligned(reinterpret_cast<const char *>(words.constData()), stored.size());
    const QByteArray before = aligned.toByteArray();

    TPicturePixels view = viewPicturePixels(aligned);
    QCOMPARE(view.image, image);
    QCOMPARE(view.sourceSize, QSize(5, 3));
    // The pixels are the last 5*3*4 = 60 bytes (3 rows of 5 four-byte pixels), so the view's bits
    // point that far into the buffer itself.
    QCOMPARE(view.image.constBits(), reinterpret_cast<const uchar *>(aligned.data()) + (stored.size() - 5 * 3 * 4));
    // A write through the view must leave the buffer's bytes as they were, which the next check
    // confirms.
    view.image.setPixel(0, 0, qRgb(1, 2, 3));
    QCOMPARE(aligned.toByteArray(), before);

    // readPicturePixels gives its own pixels: its bits are neither the view's nor the buffer's.
    QVERIFY(readPicturePixels(aligned).image.constBits() != view.image.constBits());
    QVERIFY(readPicturePixels(aligned).image.constBits()
            != reinterpret_cast<const uchar *>(aligned.data()) + (stored.size() - 5 * 3 * 4));

    // One word more, so the data still fits when it starts one byte in. At that unaligned address
    // the view yields equal pixels held at an address aligned to 4.
    QList<quint32> shifted(words.size() + 1);
    char *const oneOn = reinterpret_cast<char *>(shifted.data()) + 1;
    std::memcpy(oneOn, stored.constData(), size_t(stored.size()));
    const QByteArrayView unaligned(oneOn, stored.size());
    const QImage copied = viewPicturePixels(unaligned).image;
    QCOMPARE(copied, image);
    QVERIFY(reinterpret_cast<quintptr>(copied.constBits()) % 4 == 0);
}

void TestPicturePixels::copiesAreNamedAfterTheirPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("expected");

    // A copy made for a stretched size is named after the picture's path under :/pixels, with
    // "@WxH" appended.
    QTest::addRow("a stretched size follows the name")
        << u":/pictures/portrait.jpg"_s << QSize(92, 90) << u":/pixels/pictures/portrait.jpg@92x90"_s;
    // An invalid QSize stands for the picture's own size and gives the name without a size suffix.
    QTest::addRow("the picture's own size has the bare name")
        << u":/ImageList1/0"_s << QSize() << u":/pixels/ImageList1/0"_s;
    // A path outside the resources gets an empty name.
    QTest::addRow("a file on disk has no copy") << u"/usr/share/pixmaps/x.png"_s << QSize(4, 4) << QString();
}

void TestPicturePixels::copiesAreNamedAfterTheirPicture()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QString, expected);

    QCOMPARE(pictureCopyPath(file, size), expected);
}

void TestPicturePixels::stretchedImageDrawsTheCopyMadeForItsSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fromCopy");

    QTest::addRow("at the copy's size the copy is drawn") << QSize(4, 3) << true;
    QTest::addRow("at another size the picture is scaled") << QSize(6, 5) << false;
    // The copy is chosen only when both width and height match; a matching width alone is not
    // enough.
    QTest::addRow("at the copy's width but not its height the picture is scaled") << QSize(4, 4) << false;
}

void TestPicturePixels::stretchedImageDrawsTheCopyMadeForItsSize()
{
    QFETCH(QSize, size);
    QFETCH(bool, fromCopy);

    TImage control;
    control.setStretch(true);
    control.setPictureFile(picture);
    control.resize(size);
    QImage expected;
    if (fromCopy) {
        expected = QImage(size, QImage::Format_RGB32);
        expected.fill(copyGreen);
    } else {
        // Without a copy, the expected pixels are TImage::stretched applied to the picture file
        // itself.
        expected = TImage::stretched(QImage(picture), size).convertToFormat(QImage::Format_RGB32);
    }
    QCOMPARE(drawn(control), expected);
}

void TestPicturePixels::pictureWithoutCopyIsReadFromItsFile()
{
    TImage control;
    control.setAutoSize(true);
    control.setPictureFile(picture);
    // With auto-size on, the control takes the file's 8x6 size and its pixels come from the file.
    QCOMPARE(control.size(), QSize(8, 6));
    QCOMPARE(control.picture().toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(picture).convertToFormat(QImage::Format_ARGB32));
}

void TestPicturePixels::pictureFileThatIsNotThereDrawsNothing_data()
{
    QTest::addColumn<bool>("stretch");

    QTest::addRow("at its own size") << false;
    QTest::addRow("stretched") << true;
}

void TestPicturePixels::pictureFileThatIsNotThereDrawsNothing()
{
    QFETCH(bool, stretch);

    // Any warning fails the test, so a missing file must be passed over without warnings.
    QTest::failOnWarning(QRegularExpression(u".+"_s));
    TImage control;
    control.setStretch(stretch);
    control.setAutoSize(true);
    control.resize(6, 5);
    control.setPictureFile(u":/testpictures/none.png"_s);
    // With nothing loaded, auto-size leaves the 6x5 set before.
    QCOMPARE(control.size(), QSize(6, 5));
    QVERIFY(control.picture().isNull());
    TImage empty;
    empty.resize(6, 5);
    // Compared with a control that never had a picture, so only its background may be drawn.
    QCOMPARE(drawn(control), drawn(empty));
}

QTEST_MAIN(TestPicturePixels)
#include "tst_picturepixels.moc"
