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
    // The usual case costs no file access: the mark says there is nothing.
    const TPackMark unpacked = unpackedMark();
    if (std::memcmp(&mark, &unpacked, sizeof mark) == 0)
        return;

    QFile program;
    const TOwnProgramFile own = openOwnProgramFile(program, const_cast<const TPackMark *>(&OsricPackMark));
    if (!own.problem.isEmpty())
        throw EPackedQuestError(QStringLiteral("%1: cannot read the quest packed into this program: %2")
                                    .arg(own.name, own.problem));
    const QString &name = own.name;
    const QByteArray quest = packedQuestOf(mark, program, name);
    if (isSealedQuest(quest))
        checkPackedSealedQuest(quest, name);

    replaceQuestResource(quest);
}
