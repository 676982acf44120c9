/*
 * Holds the parts of the standard streams that do not depend on the system: the tool's wording for
 * broken and closed streams, the write device that hands each write to StandardStreamsSystem and
 * keeps its first failure, and the line reader. readLine pulls chunks of standard input into
 * FBuffer and cuts lines from it. FBuffer and FEnded persist between calls. Once input has ended,
 * a line is too long or a read fails, nothing more is read from the system: what is still buffered
 * may come back as lines, then End.
 */
#include "StandardStreams.h"

#include <QCoreApplication>

QString brokenPipeMessage()
{
    return QCoreApplication::translate("questc", "Broken pipe");
}

QString closedStreamMessage()
{
    return QCoreApplication::translate("questc", "it is closed");
}

TStandardStream::TStandardStream(TWhich which)
    : FWhich(which)
{
    // Unbuffered sends each write straight to writeData, so a failure shows on the write that
    // caused it; the device must be open before write accepts any data.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TStandardStream::writeData(const char *data, qint64 size)
{
    // After the first failure no later write reaches the system.
    if (failed())
        return -1;
    if (const QString error = StandardStreamsSystem::writeAll(FWhich, QByteArrayView(data, size)); !error.isEmpty()) {
        FFailure = error;
        setErrorString(FFailure);
        return -1;
    }
    return size;
}

TInputLine TStandardInput::readLine()
{
    // A UTF-8 character is at most 4 bytes; a CR may precede the LF.
    const qsizetype maxBytes = 4 * FMax + 1;
    for (;;) {
        const qsizetype end = FBuffer.indexOf('\n');
        // A line is ready at an LF, at the end of input with bytes left (a last line without LF),
        // or once the buffer passes maxBytes with no LF in it.
        if (end >= 0 || (FEnded && !FBuffer.isEmpty()) || FBuffer.size() > maxBytes) {
            TInputLine line;
            const qsizetype length = end >= 0 ? end : FBuffer.size();
            // With the default FMax, maxBytes is 4194305, and a longer run of bytes is refused
            // without being decoded.
            if (length > maxBytes) {
                line.kind = TInputLine::TooLong;
                FBuffer.clear();
                FEnded = true;
                return line;
            }
            line.text = QString::fromUtf8(FBuffer.constData(), length);
            FBuffer.remove(0, end >= 0 ? end + 1 : length);
            if (line.text.endsWith(u'\r'))
                line.text.chop(1);
            // The limit is checked again after decoding, counted in UTF-16 units. With FMax 3,
            // "abcd\n" is 5 bytes, within 13, but decodes to 4 units, so it is TooLong.
            line.kind = line.text.size() > FMax ? TInputLine::TooLong : TInputLine::Line;
            if (line.kind == TInputLine::TooLong) {
                line.text.clear();
                FEnded = true;
            }
            return line;
        }
        if (FEnded)
            return {};
        char chunk[65536];
        QString failure;
        // A read of 0 only marks the end; the loop runs once more to hand out what is still
        // buffered.
        const qint64 got = StandardStreamsSystem::readSome(chunk, sizeof chunk, failure);
        if (got < 0) {
            TInputLine failed;
            failed.kind = TInputLine::Failed;
            failed.failure = failure;
            FEnded = true;
            return failed;
        }
        if (got == 0)
            FEnded = true;
        else
            FBuffer.append(chunk, got);
    }
}
