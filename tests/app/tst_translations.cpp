/*
 * Checks that loading Qt's translations for a locale changes the texts in the standard context
 * menus of TFormMain's Edit1 and Memo1, and that Arabic translations leave the application and the
 * form laid out left to right. Each data row pairs a locale with a regular expression that every
 * menu entry must match. The tests load the translations and deliver the pending LanguageChange
 * events before building a fresh form, so the menus are made after the switch. cleanup loads the C
 * locale again, so each test starts from untranslated menus.
 */
#include "AppRunner.h"
#include "Application.h"
#include "MainForm.h"

#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The standard context menus of the input box and the transcript speak the
// user's language through Qt's own translations; a right-to-left language
// leaves the window's layout as it is.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void contextMenusSpeakTheUsersLanguage_data();
    void contextMenusSpeakTheUsersLanguage();
    void rightToLeftLanguageKeepsTheLayout();
};

namespace {

// Takes ownership of menu and deletes it once read. It returns the text of each entry that is not
// a separator, with mnemonic ampersands removed and anything from the first tab on cut off, so
// "&Copy\tCtrl+C" gives "Copy".
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text().remove(u'&').section(u'\t', 0, 0));
    }
    delete menu;
    return texts;
}

} // namespace

void TestTranslations::cleanup()
{
    TApplication::instance()->LoadQtTranslations(QLocale::c());
}

void TestTranslations::contextMenusSpeakTheUsersLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("letters");

    // Russian and Ukrainian pass when each entry contains at least one Cyrillic letter; mixed text
    // such as a Latin shortcut name still passes.
    QTest::addRow("in Russian the menus are Cyrillic") << QLocale(QLocale::Russian, QLocale::Russia) << u"\\p{Cyrillic}"_s;
    QTest::addRow("in Ukrainian the menus are Cyrillic") << QLocale(QLocale::Ukrainian, QLocale::Ukraine) << u"\\p{Cyrillic}"_s;
    // A negative lookahead anchored at the start: contains() finds a match unless the whole entry
    // is exactly one of the English words, so any translated German entry passes and an
    // untranslated one fails.
    QTest::addRow("in German no entry is left in English") << QLocale(QLocale::German, QLocale::Germany)
        << u"^(?!(Undo|Redo|Cut|Copy|Paste|Delete|Select All)$)"_s;
    // Here every entry must be exactly one of the English texts, and the list covers the entries
    // of both menus together.
    QTest::addRow("in the C locale the menus stay English") << QLocale::c() << u"^(Undo|Redo|Cut|Copy|Paste|Delete|Select All|Copy Link Location)$"_s;
}

void TestTranslations::contextMenusSpeakTheUsersLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, letters);

    TApplication::instance()->LoadQtTranslations(locale);
    // Delivers the queued LanguageChange events now, so the switch has taken effect before the
    // form and its menus are created.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    TFormMain form;
    const QRegularExpression expected(letters);
    for (QMenu *menu : {form.Edit1->createStandardContextMenu(), form.Memo1->createStandardContextMenu()}) {
        const QStringList texts = menuTexts(menu);
        // An empty list would pass the per-entry check with nothing tested, so emptiness is ruled
        // out first.
        QVERIFY(!texts.isEmpty());
        for (const QString &text : texts)
            QVERIFY2(text.contains(expected), qPrintable(texts.join(u", "_s)));
    }
}

void TestTranslations::rightToLeftLanguageKeepsTheLayout()
{
    QVERIFY(TApplication::instance()->LoadQtTranslations(QLocale(QLocale::Arabic, QLocale::Egypt)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // Also handles whatever the language change posts in turn, so the layout direction read next
    // has settled.
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    TFormMain form;
    QVERIFY(!form.isRightToLeft());
    QVERIFY(!form.Memo1->isRightToLeft());
    // The translations themselves are in: Qt's own menus speak Arabic.
    const QStringList texts = menuTexts(form.Edit1->createStandardContextMenu());
    // Checking the first entry for Arabic letters is enough to show the Arabic translation was
    // loaded while the layout stayed left to right.
    QVERIFY2(texts.first().contains(QRegularExpression(u"\\p{Arabic}"_s)), qPrintable(texts.join(u", "_s)));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    TestTranslations test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
