// The program's side of a packed quest: the mark that `pack` rewrites, and
// the look-up at start that puts a packed quest in place of the built-in one.
#include "PackedQuest.h"

#include <QFile>
#include <QResource>
#include <QtEndian>

#include <cstring>

// Rewritten in the program file by `pack`; read here from the loaded image.
// volatile: the compiler must not fold the unpacked value into the code.
__attribute__((section(".osricvantle_pack"), used, aligned(8)))
volatile const TPackMark OsricPackMark = {"OsricVantlePack", kPackVersion, kUnpacked, 0, 0, {}};

// Defined by the built-in quest resource (resources/quest, resource name
// "questfile") in the programs that carry one. Weak, so that a program
// without it still links; it then has nothing to withdraw.
int qCleanupResources_questfile() __attribute__((weak));

namespace {

template<typename T>
void append(QByteArray &bytes, T value)
{
    char big[sizeof(T)];
    qToBigEndian(value, big);
    bytes.append(big, sizeof(T));
}

// The resource tree that rcc would compile for one file ":/QUESTFILE": a
// header, the data, the names and the tree of a root and one file (format 2).
QByteArray resourceTreeOf(const QByteArray &content)
{
    const QString name = QStringLiteral("QUESTFILE");
    QByteArray data;
    append<quint32>(data, quint32(content.size()));
    data += content;

    QByteArray names;
    append<quint16>(names, quint16(name.size()));
    append<quint32>(names, qt_hash(name));
    for (const QChar c : name)
        append<quint16>(names, c.unicode());

    constexpr quint16 kDirectory = 0x02;
    constexpr quint16 kLanguageC = 1;
    QByteArray tree;
    // The root: a directory whose one child is node 1.
    append<quint32>(tree, 0);
    append<quint16>(tree, kDirectory);
    append<quint32>(tree, 1);
    append<quint32>(tree, 1);
    append<quint64>(tree, 0);
    // The file: name 0, no flags, any territory, language C, data 0.
    append<quint32>(tree, 0);
    append<quint16>(tree, 0);
    append<quint16>(tree, 0);
    append<quint16>(tree, kLanguageC);
    append<quint32>(tree, 0);
    append<quint64>(tree, 0);

    constexpr quint32 kHeader = 20;
    QByteArray rcc("qres");
    append<quint32>(rcc, 2);
    append<quint32>(rcc, kHeader + quint32(data.size() + names.size()));
    append<quint32>(rcc, kHeader);
    append<quint32>(rcc, kHeader + quint32(data.size()));
    return rcc + data + names + tree;
}

TPackMark ownMark()
{
    TPackMark mark;
    const auto *from = reinterpret_cast<const volatile unsigned char *>(&OsricPackMark);
    auto *to = reinterpret_cast<unsigned char *>(&mark);
    for (std::size_t i = 0; i < sizeof mark; ++i)
        to[i] = from[i];
    return mark;
}

} // namespace

void usePackedQuest()
{
    const TPackMark mark = ownMark();
    // The usual case costs no file access: the mark says there is nothing.
    const TPackMark unpacked = unpackedMark();
    if (std::memcmp(&mark, &unpacked, sizeof mark) == 0)
        return;

    const QString self = QStringLiteral("/proc/self/exe");
    const QString target = QFile::symLinkTarget(self);
    const QString name = target.isEmpty() ? self : target;
    QFile program(self);
    if (!program.open(QIODevice::ReadOnly))
        throw EPackedQuestError(QStringLiteral("%1: cannot read the quest packed into this program: %2")
                                    .arg(name, program.errorString()));
    const QByteArray quest = packedQuestOf(mark, program, name);

    // Registered resources never go away, so the tree lives as long as the process.
    static const QByteArray tree = resourceTreeOf(quest);
    if (qCleanupResources_questfile)
        qCleanupResources_questfile();
    if (!QResource::registerResource(reinterpret_cast<const uchar *>(tree.constData())))
        throw EPackedQuestError(QStringLiteral("%1: the quest packed into this program cannot be registered").arg(name));
}
