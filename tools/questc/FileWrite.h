#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <sys/types.h>

// Writes bytes to path so that a failure never costs the old file.
//
// A new file, or an existing regular one, is written to a temporary file in
// the same folder, flushed, synced and renamed over path only once all of it
// is on disk; on any failure the temporary file is removed and path is left
// byte-identical. A symbolic link is followed, so the link stays and its
// target is replaced. An existing path that is not a regular file (a device,
// a FIFO, a socket) is opened for writing and written into: replacing the
// node would break whatever reads it.
//
// The new file gets mode when one is given, else the old file's mode, else
// the usual 0666 less the umask. Returns nothing on success, or a message
// that says what failed ("No space left on device").
std::optional<QString> writeFileReplacing(const QString &path, QByteArrayView bytes,
                                          std::optional<mode_t> mode = std::nullopt);
