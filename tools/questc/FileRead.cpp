#include "FileRead.h"

#include <algorithm>

TFileRead readFileBounded(const QString &name, qsizetype limit, TFileKind kind)
{
    return readFileBounded(name, [limit](QByteArrayView) { return limit; }, kind);
}

void readOpenFileBounded(TFileRead &result, const TReadSome &readSome, std::optional<qint64> size,
                         const TFileLimit &limitFor)
{
    QByteArray bytes;
    // Unknown until the head is in; then one byte past it tells a file of
    // exactly limit bytes from a larger one.
    std::optional<qsizetype> limit;
    const auto decide = [&]() {
        limit = limitFor(QByteArrayView(bytes));
        if (size && *size > *limit)
            return false;
        // Known beforehand: one buffer of the right size, where growing by
        // doubling would take up to twice as much.
        if (size && *size > bytes.size())
            bytes.reserve(qsizetype(*size) + 1);
        return true;
    };
    char chunk[65536];
    for (;;) {
        const qsizetype wanted = limit ? *limit + 1 - bytes.size() : kFileHeadSize - bytes.size();
        if (wanted <= 0) {
            if (limit)
                break;
            if (!decide()) {
                result.tooLarge = true;
                return;
            }
            continue;
        }
        QString error;
        const qint64 got = readSome(chunk, std::min<qsizetype>(sizeof chunk, wanted), error);
        if (got < 0) {
            result.error = error;
            return;
        }
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    if (!limit)
        limit = limitFor(QByteArrayView(bytes));
    if (bytes.size() > *limit) {
        result.tooLarge = true;
        return;
    }
    result.bytes = std::move(bytes);
}
