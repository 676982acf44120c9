// Writes the seeds of fuzz_programimage into the folder given first: the
// crafted ELF and PE programs of the tests, each unpacked and packed, and
// each program named after it (the games of this build), packed.
#include "PackedQuest.h"
#include "ProgramFixture.h"
#include "SeedFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: programimage_seeds FOLDER [PROGRAM...]\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    const QByteArray quest = QByteArrayLiteral("PHF1ZXN0cz48L3F1ZXN0cz4=");
    QList<std::pair<QString, QByteArray>> programs{{QStringLiteral("crafted-elf"), ProgramFixture::elf().bytes},
                                                   {QStringLiteral("crafted-pe"), ProgramFixture::pe().bytes}};
    for (int i = 2; i < argc; ++i) {
        QFile file(QFile::decodeName(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "programimage_seeds: cannot read %s\n", argv[i]);
            return 1;
        }
        programs.append({QFileInfo(file).fileName(), file.readAll()});
    }
    for (const auto &[name, bytes] : programs) {
        try {
            const bool small = bytes.size() < 4096;
            if ((small && !putSeed(folder, name, bytes))
                || !putSeed(folder, name + QStringLiteral("-packed"), programWithQuest(bytes, quest, name))) {
                std::fprintf(stderr, "programimage_seeds: cannot write into %s\n", argv[1]);
                return 1;
            }
        } catch (const EQuestError &error) {
            std::fprintf(stderr, "programimage_seeds: %s\n", error.what());
            return 1;
        }
    }
    return 0;
}
