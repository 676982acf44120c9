#include "FileRead.h"

#include "FileReadSystem.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Reads an opened file: limitFor decides the bound from the file's head, and
// a size known beforehand is refused or reserved before the rest is read.
void readOpenFileBounded(TFileRead &result, std::intptr_t handle, std::optional<qint64> size,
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
        const qint64 got = FileReadSystem::readSome(handle, chunk, std::min<qsizetype>(sizeof chunk, wanted), error);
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

} // namespace

QString directoryMessage()
{
    return QCoreApplication::translate("questc", "Is a directory");
}

std::optional<TFileIdentity> fileIdentity(const QString &name)
{
    return FileReadSystem::identityOf(name);
}

TFileRead readFileBounded(const QString &name, qsizetype limit, TFileKind kind)
{
    return readFileBounded(name, [limit](QByteArrayView) { return limit; }, kind);
}

TFileRead readFileBounded(const QString &name, const TFileLimit &limitFor, TFileKind kind)
{
    TFileRead result;
    const TOpenedFile file = FileReadSystem::open(name, kind);
    if (file.refusal == TFileRefusal::Directory) {
        result.error = directoryMessage();
        return result;
    }
    if (file.refusal == TFileRefusal::NotRegular) {
        result.error = QCoreApplication::translate("questc", "not a regular file");
        return result;
    }
    if (file.handle == -1) {
        result.error = file.error;
        return result;
    }
    result.identity = file.identity;
    result.mode = file.mode;
    readOpenFileBounded(result, file.handle, file.size, limitFor);
    FileReadSystem::close(file.handle);
    return result;
}
