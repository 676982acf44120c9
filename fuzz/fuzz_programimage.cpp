// The pack carrier on arbitrary bytes taken as a program: what the game and
// the tool read from it, and, where pack takes it, the game pack makes of it,
// whose quest reads back as the one packed.
#include "FuzzCheck.h"
#include "PackedQuest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A copy of its own: AddressSanitizer then sees a read past the input.
    const QByteArray program(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = QStringLiteral("program");
    try {
        questPackedInto(program, name);
    } catch (const EPackedQuestError &) {
    }

    TProgramLayout layout;
    try {
        layout = programLayout(program, name);
    } catch (const EPackedQuestError &) {
        return 0;
    }
    require(layout.imageEnd <= size && layout.markOffset <= layout.imageEnd
                && layout.imageEnd - layout.markOffset >= sizeof(TPackMark),
            "the mark lies inside the image, the image inside the file");

    static const QByteArray quest = QByteArrayLiteral("PHF1ZXN0cz48L3F1ZXN0cz4=");
    QByteArray packed;
    try {
        packed = programWithQuest(program, quest, name);
    } catch (const EPackedQuestError &) {
        return 0;
    }
    require(std::uint64_t(packed.size()) == layout.imageEnd + std::uint64_t(quest.size()),
            "the game packed is the image and the quest");
    require(questPackedInto(packed, name) == quest, "the quest packed reads back");
    return 0;
}
