/*
 * Checks that the icon from mainIcon, built on TIconFilesEngine, gives the same answers as a QIcon
 * that had every file in :/MAINICON added to it one by one. Both icons are built from the same
 * file list. They are compared on available sizes, pixmaps at several device pixel ratios,
 * actualSize and painting into a rect. The tests also cover adding a pixmap afterwards and
 * building an engine that has no readable file. Each comparison walks every mode and state, so a
 * difference that shows in only one of the eight pairs still fails.
 */
#include "IconFilesEngine.h"
#include "WindowLook.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

// The application icon reads its files when first asked for a picture; it
// must then answer exactly as the icon that reads them all at once would.
namespace {

// Full resource paths of the plain files, not subfolders, in :/MAINICON. The lazy engine and the
// eager icon both take this one list, so they see the same files in the same order.
QStringList iconFiles()
{
    const QDir folder(u":/MAINICON"_s);
    QStringList files;
    for (const QString &name : folder.entryList(QDir::Files))
        files.append(folder.filePath(name));
    return files;
}

// The icon as QIcon builds it when every file is added straight away.
QIcon readAtOnce()
{
    QIcon icon;
    for (const QString &file : iconFiles())
        icon.addFile(file);
    return icon;
}

// Renders the icon centred in rect on a transparent, premultiplied ARGB image of canvas logical
// size. For example, a 60×60 canvas at ratio 2 gives 120×120 device pixels. The transparent fill
// leaves only the icon's own pixels to compare.
QImage painted(const QIcon &icon, const QSize &canvas, const QRect &rect, qreal ratio, QIcon::Mode mode, QIcon::State state)
{
    QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode, state);
    return image;
}

// Sides at, and one below and one above, values such as 16, 32, 48, 64, 72, 96 and 128, plus the
// extremes 1 and 256. Any difference in which neighbouring picture is picked or scaled therefore
// shows.
const QList<int> requestedSides = { 1, 8, 15, 16, 17, 20, 24, 31, 32, 33, 40, 47, 48, 49, 56, 63, 64, 65,
                                    71, 72, 73, 80, 95, 96, 97, 100, 127, 128, 129, 200, 256 };
const QList<QIcon::Mode> modes = { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected };
const QList<QIcon::State> states = { QIcon::Off, QIcon::On };

} // namespace

class TestMainIcon : public QObject
{
    Q_OBJECT

private slots:
    void makingTheIconReadsNoFile();
    void iconHasEveryFileSize();
    void picturesMatchTheIconReadAtOnce_data();
    void picturesMatchTheIconReadAtOnce();
    void sizesMatchTheIconReadAtOnce();
    void paintingMatchesTheIconReadAtOnce_data();
    void paintingMatchesTheIconReadAtOnce();
    void addedPictureJoinsTheFiles();
    void noReadableFileMakesANullIcon();
};

void TestMainIcon::makingTheIconReadsNoFile()
{
    // Building the engine itself, rather than through mainIcon, exposes isLoaded. isNull is
    // answered without loading, and the first size query is what triggers the read.
    TIconFilesEngine engine(iconFiles());
    QVERIFY(!engine.isNull());
    QVERIFY(!engine.isLoaded());
    engine.availableSizes(QIcon::Normal, QIcon::Off);
    QVERIFY(engine.isLoaded());
}

void TestMainIcon::iconHasEveryFileSize()
{
    const QIcon icon = mainIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), readAtOnce().availableSizes());
    // One size per file, so this fails if two files share a size or one cannot be read.
    QCOMPARE(icon.availableSizes().size(), iconFiles().size());
    for (const QIcon::Mode mode : modes) {
        for (const QIcon::State state : states)
            QCOMPARE(icon.availableSizes(mode, state), readAtOnce().availableSizes(mode, state));
    }
}

void TestMainIcon::picturesMatchTheIconReadAtOnce_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addRow("on a screen of one device pixel per pixel") << 1.0;
    QTest::addRow("at a ratio of 1.25") << 1.25;
    QTest::addRow("at a ratio of 1.5") << 1.5;
    QTest::addRow("at a ratio of 2") << 2.0;
    QTest::addRow("at a ratio of 3") << 3.0;
}

void TestMainIcon::picturesMatchTheIconReadAtOnce()
{
    QFETCH(qreal, ratio);
    const QIcon lazy = mainIcon();
    const QIcon eager = readAtOnce();
    for (const int side : requestedSides) {
        for (const QIcon::Mode mode : modes) {
            for (const QIcon::State state : states) {
                const QSize size(side, side);
                const QPixmap expected = eager.pixmap(size, ratio, mode, state);
                const QPixmap actual = lazy.pixmap(size, ratio, mode, state);
                const QByteArray where = QByteArray::number(side) + " px, mode " + QByteArray::number(mode) + ", state "
                    + QByteArray::number(state);
                // Size and ratio are checked apart from the pixels, so a failure tells which of
                // them differs.
                QVERIFY2(actual.size() == expected.size(), where.constData());
                QVERIFY2(actual.devicePixelRatio() == expected.devicePixelRatio(), where.constData());
                QVERIFY2(actual.toImage() == expected.toImage(), where.constData());
            }
        }
    }
}

void TestMainIcon::sizesMatchTheIconReadAtOnce()
{
    const QIcon lazy = mainIcon();
    const QIcon eager = readAtOnce();
    for (const int side : requestedSides) {
        for (const QIcon::Mode mode : modes) {
            for (const QIcon::State state : states) {
                const QSize size(side, side);
                QCOMPARE(lazy.actualSize(size, mode, state), eager.actualSize(size, mode, state));
                // A non-square request, e.g. 16×9 for side 16, checks how each icon fits a picture
                // into a rectangle narrower in one direction.
                QCOMPARE(lazy.actualSize(QSize(side, side / 2 + 1), mode, state),
                         eager.actualSize(QSize(side, side / 2 + 1), mode, state));
            }
        }
    }
}

void TestMainIcon::paintingMatchesTheIconReadAtOnce_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<qreal>("ratio");
    QTest::addRow("a 16 px square") << QSize(40, 40) << QRect(4, 4, 16, 16) << 1.0;
    QTest::addRow("a 20 px square, between two file sizes") << QSize(40, 40) << QRect(3, 5, 20, 20) << 1.0;
    // The rect is far wider than tall, so the picture must be centred horizontally.
    QTest::addRow("a wide rectangle centres the picture") << QSize(140, 60) << QRect(0, 0, 130, 50) << 1.0;
    QTest::addRow("a 48 px square at a ratio of 2") << QSize(60, 60) << QRect(2, 2, 48, 48) << 2.0;
    QTest::addRow("a 300 px square, larger than any file") << QSize(320, 320) << QRect(10, 10, 300, 300) << 1.0;
}

void TestMainIcon::paintingMatchesTheIconReadAtOnce()
{
    QFETCH(QSize, canvas);
    QFETCH(QRect, rect);
    QFETCH(qreal, ratio);
    const QIcon lazy = mainIcon();
    const QIcon eager = readAtOnce();
    for (const QIcon::Mode mode : modes) {
        for (const QIcon::State state : states)
            QCOMPARE(painted(lazy, canvas, rect, ratio, mode, state), painted(eager, canvas, rect, ratio, mode, state));
    }
}

void TestMainIcon::addedPictureJoinsTheFiles()
{
    QPixmap extra(20, 20);
    extra.fill(Qt::red);
    QIcon lazy = mainIcon();
    QIcon eager = readAtOnce();
    // The pixmap is added to a copy of the lazy icon and must join its file pictures exactly as it
    // joins the eager icon's.
    lazy.addPixmap(extra, QIcon::Active, QIcon::On);
    eager.addPixmap(extra, QIcon::Active, QIcon::On);
    QCOMPARE(lazy.availableSizes(QIcon::Active, QIcon::On), eager.availableSizes(QIcon::Active, QIcon::On));
    QCOMPARE(lazy.pixmap(QSize(20, 20), QIcon::Active, QIcon::On).toImage(),
             eager.pixmap(QSize(20, 20), QIcon::Active, QIcon::On).toImage());
    // The copy taken before the addition keeps only the files.
    QCOMPARE(mainIcon().availableSizes(QIcon::Active, QIcon::On), QList<QSize>());
}

void TestMainIcon::noReadableFileMakesANullIcon()
{
    // QIcon takes ownership of the engine. An empty list and a list of only a missing file must
    // both give a null icon.
    const QIcon none(new TIconFilesEngine({}));
    QVERIFY(none.isNull());
    const QIcon missing(new TIconFilesEngine({ u":/MAINICON/no-such-file.png"_s }));
    QVERIFY(missing.isNull());
    // A null icon yields a null pixmap rather than a blank one.
    QCOMPARE(missing.pixmap(QSize(16, 16)).isNull(), true);
}

QTEST_MAIN(TestMainIcon)
#include "tst_mainicon.moc"
