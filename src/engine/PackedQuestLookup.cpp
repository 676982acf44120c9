// The program's side of a packed quest: the mark that `pack` rewrites, and
// the look-up at start that puts a packed quest in place of the built-in one.
#include "PackedQuest.h"

#include "OwnProgramFile.h"
#include "QuestReader.h"
#include "SealedQuest.h"

#include <QFile>

#include <cstring>

// Rewritten in the program file by `pack`; read here from the loaded image.
// volatile: the compiler must not fold the unpacked value into the code.
// The section's name is the platform's (kPackMarkSection or
// kPePackMarkSection), given by the build.
__attribute__((section(OSRIC_PACK_MARK_SECTION), used, aligned(8)))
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
    const TPackMark unpacked = unpackedMark();
    const bool packed = std::memcmp(&mark, &unpacked, sizeof mark) != 0;

    // The game reads its file as the tool does (headers, mark, quest), so
    // that a file the tool calls damaged does not start here either.
    QFile program;
    const TOwnProgramFile own = openOwnProgramFile(program, const_cast<const TPackMark *>(&OsricPackMark));
    if (!own.problem.isEmpty()) {
        // Unpacked, the game has all it needs in memory.
        if (!packed)
            return;
        throw EPackedQuestError(QStringLiteral("%1: cannot read the quest packed into this program: %2")
                                    .arg(own.name, own.problem));
    }
    // Mapped, so that only the pages read are loaded; read whole where
    // the file system cannot map.
    QByteArray bytes;
    if (const uchar *mapped = program.map(0, program.size()))
        bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(program.size()));
    else
        bytes = program.readAll();
    const QByteArray quest = questPackedInto(bytes, own.name, &mark);
    if (!packed)
        return;
    if (isSealedQuest(quest))
        checkPackedSealedQuest(quest, own.name);
    replaceQuestResource(quest);
}
