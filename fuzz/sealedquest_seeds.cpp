// Writes the seeds of fuzz_sealedquest into the folder given: small quests
// sealed with the cheapest limits, each without its checksum, which the
// target adds. Made at test time, since sealing draws new keys every time.
#include "SealedQuest.h"
#include "SeedFile.h"

#include <QFile>

#include <sodium.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sealedquest_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    const TSealLimits cheapest{1, 8 * 1024};
    const QList<std::pair<QString, QList<TSealEntry>>> quests{
        {QStringLiteral("one-entry"), {{QStringLiteral("Место."), {}}}},
        {QStringLiteral("answers"),
         {{QStringLiteral("Первый вопрос?"), {QStringLiteral("да"), QStringLiteral("Да ")}},
          {QStringLiteral("Второй?"), {QStringLiteral("ответ"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}},
          {QStringLiteral("Конец."), {}}}},
        {QStringLiteral("any-and-none"),
         {{QStringLiteral("Что угодно?"), {QStringLiteral("$ANY")}},
          {QStringLiteral("Без ответов."), {}},
          {QStringLiteral("Конец."), {QStringLiteral("да")}}}},
    };
    for (const auto &[name, entries] : quests) {
        try {
            QByteArray sealed = sealQuest(entries, cheapest);
            sealed.chop(crypto_generichash_BYTES);
            if (!putSeed(folder, name, sealed)) {
                std::fprintf(stderr, "sealedquest_seeds: cannot write into %s\n", argv[1]);
                return 1;
            }
        } catch (const EQuestError &error) {
            std::fprintf(stderr, "sealedquest_seeds: %s\n", error.what());
            return 1;
        }
    }
    return 0;
}
