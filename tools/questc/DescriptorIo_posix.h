#pragma once

// For the POSIX implementations only: whole reads and writes on a file
// descriptor, whatever the descriptor (a file, a pipe, a terminal, one
// opened non-blocking by whoever started the tool).

#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

// Writes all of bytes: goes on after a short write or EINTR, and waits
// (poll) when a non-blocking descriptor says EAGAIN. 0, or the errno of the
// failure.
int writeAllTo(int fd, QByteArrayView bytes);

// One read of at most size bytes, retried on EINTR and waited for on
// EAGAIN. The byte count, 0 at the end, or -1 with errno set.
ssize_t readSomeFrom(int fd, char *into, size_t size);

QString systemError(int error);
