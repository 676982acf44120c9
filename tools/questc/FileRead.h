#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Which file a name leads to (links followed): two names of one file have
// equal identities.
struct TFileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};

// The identity of the file a name leads to, or nothing when there is none.
std::optional<TFileIdentity> fileIdentity(const QString &name);

// Reads a whole file, but never more than limit bytes: /dev/zero or a pipe
// that never ends stops at once. The name is a file name as FileName.h
// keeps it. error is empty on success; tooLarge is set when the file holds
// more than limit bytes (bytes then holds nothing).
struct TFileRead
{
    QByteArray bytes;
    QString error;
    bool tooLarge = false;
    std::optional<TFileIdentity> identity;
    unsigned mode = 0;  // the file's mode bits, where the system has them
};

enum class TFileKind {
    Any,         // a quest may come from a pipe, a FIFO or a terminal
    RegularOnly  // anything else is refused before a byte is read, and opening never waits
};

TFileRead readFileBounded(const QString &name, qsizetype limit, TFileKind kind = TFileKind::Any);

// The same with a bound that depends on what the file is: limitFor is given
// its first kFileHeadSize bytes (all of a shorter file) before more is read.
// A file whose size the system knows beforehand (a regular file) is refused
// as too large before its bytes are read, and is read into a buffer of its
// size at once.
inline constexpr qsizetype kFileHeadSize = 4;
using TFileLimit = std::function<qsizetype(QByteArrayView head)>;
TFileRead readFileBounded(const QString &name, const TFileLimit &limitFor, TFileKind kind = TFileKind::Any);
