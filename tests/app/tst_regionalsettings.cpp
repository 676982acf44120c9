#include "MainForm.h"
#include "QuestFixtures.h"
#include "RegionalSettings.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTest>

#include <windows.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kMoment(QDate(2026, 12, 16), QTime(21, 40, 5));

QString localeInfo(LCTYPE type)
{
    wchar_t value[128] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, value, int(std::size(value)));
    return length > 0 ? QString::fromWCharArray(value, length - 1) : QString();
}

bool setLocaleInfo(LCTYPE type, const QString &value)
{
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, type, reinterpret_cast<const wchar_t *>(value.utf16()));
}

// The newest line of the transcript, after a send.
QString sentLine(TFormMain &form)
{
    form.Edit1->setText(u"нет"_s);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    const QStringList lines = form.Memo1->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    return lines.size() >= 2 ? lines.at(lines.size() - 2) : QString();
}

} // namespace

// The transcript's date and time follow a change of the user's regional
// settings once Windows announces it with WM_SETTINGCHANGE "intl". On the
// windows platform (on a display) the test broadcasts it to every top-level
// window, whose window procedure hands it to the native event filters.
// Offscreen there is no such window, and Windows refuses to post this
// message, so the test hands it to the filters the same way.
class TestRegionalSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void nextLineFollowsTheChangedSetting_data();
    void nextLineFollowsTheChangedSetting();

private:
    QString FShortDate;
    QString FShortTime;
};

void TestRegionalSettings::initTestCase()
{
    watchRegionalSettings(*qApp);
    FShortDate = localeInfo(LOCALE_SSHORTDATE);
    FShortTime = localeInfo(LOCALE_SSHORTTIME);
    QVERIFY(!FShortDate.isEmpty());
    QVERIFY(!FShortTime.isEmpty());
}

void TestRegionalSettings::cleanup()
{
    QVERIFY(setLocaleInfo(LOCALE_SSHORTDATE, FShortDate));
    QVERIFY(setLocaleInfo(LOCALE_SSHORTTIME, FShortTime));
    QCOMPARE(localeInfo(LOCALE_SSHORTDATE), FShortDate);
}

void TestRegionalSettings::nextLineFollowsTheChangedSetting_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("stamp");

    QTest::addRow("the short date")
        << int(LOCALE_SSHORTDATE) << u"yyyy-MM-dd"_s << u"intl"_s << u"2026-12-16 "_s;
    QTest::addRow("the short time, a 24-hour clock with dots")
        << int(LOCALE_SSHORTTIME) << u"HH.mm"_s << u"intl"_s << u" 21.40.05: "_s;
    QTest::addRow("the section named in other letter case")
        << int(LOCALE_SSHORTDATE) << u"yyyy-MM-dd"_s << u"Intl"_s << u"2026-12-16 "_s;
    // Another section's change is no reason to read the settings again.
    QTest::addRow("another section leaves the lines as they were")
        << int(LOCALE_SSHORTDATE) << u"yyyy-MM-dd"_s << u"Environment"_s << QString();
}

void TestRegionalSettings::nextLineFollowsTheChangedSetting()
{
    QFETCH(int, setting);
    QFETCH(QString, value);
    QFETCH(QString, section);
    QFETCH(QString, stamp);

    TFormMain form(nullptr, questFrom(QFINDTESTDATA("data/three.xml")));
    form.SetClock([] { return kMoment; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString before = sentLine(form);
    QVERIFY2(before.contains(u"Vemo - нет"_s), qPrintable(before));
    const QString newStamp = stamp.isEmpty() ? u"2026-12-16 "_s : stamp;
    QVERIFY2(!before.contains(newStamp), qPrintable(before));

    QVERIFY(setLocaleInfo(LCTYPE(setting), value));
    QCOMPARE(localeInfo(LCTYPE(setting)), value);
    // The string must outlive the message, which is read later.
    static std::wstring announced;
    announced = section.toStdWString();
    if (QGuiApplication::platformName() == u"windows"_s) {
        // As Windows announces it: to every top-level window.
        DWORD_PTR answer = 0;
        QVERIFY(SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(announced.c_str()),
                                    SMTO_ABORTIFHUNG, 5000, &answer));
    } else {
        MSG message{};
        message.message = WM_SETTINGCHANGE;
        message.lParam = reinterpret_cast<LPARAM>(announced.c_str());
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
    }
    QTest::qWait(50);

    const QString after = sentLine(form);
    if (stamp.isEmpty()) {
        QCOMPARE(after, before);
        return;
    }
    QVERIFY2(after.contains(stamp), qPrintable(before + u" | "_s + after));
    QVERIFY2(after.endsWith(u": Vemo - нет"_s), qPrintable(after));
}

QTEST_MAIN(TestRegionalSettings)
#include "tst_regionalsettings.moc"
