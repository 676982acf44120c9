#include "FileRead.h"

#include "FileReadSystem.h"

#include <QCoreApplication>

#include <algorithm>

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

    // One byte past the limit tells a file of exactly limit bytes from a larger one.
    QByteArray bytes;
    char chunk[65536];
    while (bytes.size() <= limit) {
        const qsizetype want = std::min<qsizetype>(sizeof chunk, limit + 1 - bytes.size());
        QString error;
        const qint64 got = FileReadSystem::readSome(file.handle, chunk, want, error);
        if (got < 0) {
            FileReadSystem::close(file.handle);
            result.error = error;
            return result;
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    FileReadSystem::close(file.handle);
    if (bytes.size() > limit) {
        result.tooLarge = true;
        return result;
    }
    result.bytes = bytes;
    return result;
}
