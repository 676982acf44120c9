// The program's side of a packed quest: the mark that `pack` rewrites, and
// the look-up at start that puts a packed quest in place of the built-in one.
#include "PackedQuest.h"

#include "ProgramFile.h"
#include "QuestReader.h"

#include <QFile>

#include <cstring>

// Rewritten in the program file by `pack`; read here from the loaded image.
// volatile: the compiler must not fold the unpacked value into the code.
__attribute__((section(".osricvantle_pack"), used, aligned(8)))
volatile const TPackMark OsricPackMark = {"OsricVantlePack", kPackVersion, kUnpacked, 0, 0, {}};

namespace {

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

    const QString name = programFilePath();
    QFile program(programFileToOpen());
    if (!program.open(QIODevice::ReadOnly))
        throw EPackedQuestError(QStringLiteral("%1: cannot read the quest packed into this program: %2")
                                    .arg(name, program.errorString()));
    const QByteArray quest = packedQuestOf(mark, program, name);

    replaceQuestResource(quest);
}
