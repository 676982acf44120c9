// questembed <quest> <out>: the resource form of a quest without any check,
// for programs whose quest is meant to fail (OSRIC_QUEST_UNCHECKED and the
// end-to-end tests). A source that is UTF-8 throughout is converted to
// Windows-1251, as the checked path does; any other is taken byte for byte.
#include "Base64.h"
#include "CodePage.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: questembed <quest> <out>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "questembed: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray bytes = source.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        bytes = TCodePage(kResourceCodePage).fromUnicode(text);

    QFile out(QString::fromLocal8Bit(argv[2]));
    const QByteArray resource = encodeBase64Lines(bytes);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(resource) != resource.size()
        || !out.flush()) {
        std::fprintf(stderr, "questembed: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
