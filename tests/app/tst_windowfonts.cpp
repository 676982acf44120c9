#include "AppRunner.h"
#include "Application.h"
#include "FileBytes.h"
#include "WindowLook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

// Where the window's Tahoma and Qt's translations come from. Built twice:
// with the faces and translations built in (they win over everything), and
// without them, in a process whose font database already has a Tahoma as
// Windows has (used as it is, not shadowed by files), reading Qt's folder.
class TestWindowFonts : public QObject
{
    Q_OBJECT

private slots:
    void tahomaComesFromTheFirstSourceThatHasIt();
    void bothFacesAreTahoma_data();
    void bothFacesAreTahoma();
    void qtTranslationsComeFromTheFirstPlaceThatHasThem_data();
    void qtTranslationsComeFromTheFirstPlaceThatHasThem();
};

namespace {

TWindowFontSource Source = TWindowFontSource::Substituted;
int FontsBefore = 0;

int applicationFontCount()
{
    int count = 0;
    // Ids are handed out from 0 upwards and never reused in a process.
    for (int id = 0; id < 64; ++id)
        count += QFontDatabase::applicationFontFamilies(id).isEmpty() ? 0 : 1;
    return count;
}

} // namespace

void TestWindowFonts::tahomaComesFromTheFirstSourceThatHasIt()
{
#ifdef OSRIC_EXPECT_EMBEDDED
    QCOMPARE(Source, TWindowFontSource::Embedded);
    QCOMPARE(applicationFontCount() - FontsBefore, 2);
#else
    QCOMPARE(Source, TWindowFontSource::System);
    // Nothing was added over the Tahoma that was there.
    QCOMPARE(applicationFontCount(), FontsBefore);
    QVERIFY(QFont::substitutes(u"Tahoma"_s).isEmpty());
#endif
}

void TestWindowFonts::bothFacesAreTahoma_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addRow("regular") << false;
    QTest::addRow("bold") << true;
}

void TestWindowFonts::bothFacesAreTahoma()
{
    QFETCH(bool, bold);
#ifndef OSRIC_EXPECT_EMBEDDED
    if (bold)
        QSKIP("the stand-in system Tahoma has its regular face only");
#endif
    QFont font = windowFont();
    font.setBold(bold);
    const QFontInfo info(font);
    QCOMPARE(info.family(), u"Tahoma"_s);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.pixelSize(), 11);
}

void TestWindowFonts::qtTranslationsComeFromTheFirstPlaceThatHasThem_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("file");

    QTest::addRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << u"qtbase_ru.qm"_s;
    QTest::addRow("Ukrainian") << QLocale(QLocale::Ukrainian, QLocale::Ukraine) << u"qtbase_uk.qm"_s;
    QTest::addRow("German of Austria") << QLocale(QLocale::German, QLocale::Austria) << u"qtbase_de.qm"_s;
    QTest::addRow("the C locale has none") << QLocale::c() << QString();
}

void TestWindowFonts::qtTranslationsComeFromTheFirstPlaceThatHasThem()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, file);

#ifdef OSRIC_EXPECT_EMBEDDED
    const QString folder = u":/translations"_s;
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    TApplication *application = TApplication::instance();
    QCOMPARE(application->LoadQtTranslations(locale), !file.isEmpty());
    QCOMPARE(application->QtTranslationsFile(), file.isEmpty() ? QString() : folder + u'/' + file);
    if (!file.isEmpty())
        QVERIFY(QCoreApplication::translate("QLineEdit", "&Copy") != u"&Copy"_s);
    application->LoadQtTranslations(QLocale::c());
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
#ifndef OSRIC_EXPECT_EMBEDDED
    // Stands for the Tahoma of the platform's font database.
    const QByteArray tahoma = fileBytes(QString::fromUtf8(tahomaFiles[0]));
    if (tahoma.isEmpty() || QFontDatabase::addApplicationFontFromData(tahoma) < 0) {
        std::fprintf(stderr, "tst_windowfonts: cannot read %s (fonts-wine)\n", tahomaFiles[0]);
        return 1;
    }
#endif
    FontsBefore = applicationFontCount();
    Source = registerWindowFonts();
    TestWindowFonts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfonts.moc"
