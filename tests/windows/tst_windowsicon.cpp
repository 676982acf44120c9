// The icon that Explorer shows for the game and the tool, read back from the
// programs' own resources as Explorer reads it.
#include <QDir>
#include <QTest>

#include <algorithm>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// A module loaded for its resources only, freed however the test ends.
class TResourceModule
{
public:
    explicit TResourceModule(const QString &path)
        : FModule(LoadLibraryExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~TResourceModule()
    {
        if (FModule)
            FreeLibrary(FModule);
    }
    TResourceModule(const TResourceModule &) = delete;
    TResourceModule &operator=(const TResourceModule &) = delete;
    HMODULE get() const { return FModule; }

    QByteArray resource(const wchar_t *name, const wchar_t *type) const
    {
        const HRSRC found = FindResourceW(FModule, name, type);
        const HGLOBAL loaded = found ? LoadResource(FModule, found) : nullptr;
        const void *bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes)
            return {};
        return QByteArray(static_cast<const char *>(bytes), qsizetype(SizeofResource(FModule, found)));
    }

private:
    HMODULE FModule;
};

// An entry of the icon group (GRPICONDIRENTRY): 14 bytes, the image's id last.
struct TGroupEntry
{
    int width = 0;  // 0 in the file stands for 256
    int height = 0;
    WORD id = 0;
};

QList<TGroupEntry> groupEntries(const QByteArray &group)
{
    QList<TGroupEntry> entries;
    if (group.size() < 6)
        return entries;
    const auto word = [&group](qsizetype at) {
        return WORD(quint8(group.at(at)) | quint8(group.at(at + 1)) << 8);
    };
    const int count = word(4);
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
        const qsizetype at = 6 + 14 * i;
        const int width = quint8(group.at(at));
        const int height = quint8(group.at(at + 1));
        entries.append({width == 0 ? 256 : width, height == 0 ? 256 : height, word(at + 12)});
    }
    return entries;
}

} // namespace

class TestWindowsIcon : public QObject
{
    Q_OBJECT

private slots:
    void iconHasEverySize_data();
    void iconHasEverySize();
};

void TestWindowsIcon::iconHasEverySize_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("side");
    const QList<std::pair<const char *, QString>> programs = {
        {"the game", QStringLiteral(OSRIC_GAME)}, {"the tool", QStringLiteral(OSRIC_QUEST_TOOL)},
        {"the studio", QStringLiteral(OSRIC_STUDIO)}};
    for (const auto &[name, path] : programs) {
        for (const int side : {16, 32, 48, 64, 72, 96, 128, 256})
            QTest::addRow("%s, %d px", name, side) << path << side;
    }
}

// Each size is a PNG image of its own side, and the one Windows picks for a
// view of that size: for 256 px, Explorer's large and extra-large views.
void TestWindowsIcon::iconHasEverySize()
{
    QFETCH(QString, program);
    QFETCH(int, side);
    const TResourceModule module(program);
    QVERIFY2(module.get(), qPrintable(u"cannot load "_s + program));
    const QByteArray group = module.resource(L"MAINICON", RT_GROUP_ICON);
    QVERIFY(!group.isEmpty());

    const QList<TGroupEntry> entries = groupEntries(group);
    const auto entry = std::find_if(entries.cbegin(), entries.cend(), [side](const TGroupEntry &e) {
        return e.width == side && e.height == side;
    });
    QVERIFY2(entry != entries.cend(), qPrintable(u"no %1 px image among %2"_s.arg(side).arg(entries.size())));
    const QByteArray image = module.resource(MAKEINTRESOURCEW(entry->id), RT_ICON);
    QVERIFY(image.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(image.mid(12, 4), QByteArray("IHDR"));
    const auto bigEndian = [&image](qsizetype at) {
        return (quint32(quint8(image.at(at))) << 24) | (quint32(quint8(image.at(at + 1))) << 16)
               | (quint32(quint8(image.at(at + 2))) << 8) | quint32(quint8(image.at(at + 3)));
    };
    QCOMPARE(bigEndian(16), quint32(side));
    QCOMPARE(bigEndian(20), quint32(side));

    const int picked = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<char *>(group.constData())),
                                                   TRUE, side, side, LR_DEFAULTCOLOR);
    QCOMPARE(picked, int(entry->id));
}

QTEST_GUILESS_MAIN(TestWindowsIcon)
#include "tst_windowsicon.moc"
