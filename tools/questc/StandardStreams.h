#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

// The tool's standard streams: the line and failure rules here
// (StandardStreams.cpp), the system calls in one file per system.

// Standard output or standard error as a device whose every write is all of
// its bytes or a failure. After the first failure each later write fails at
// once, so that a run whose reader went away stops instead of writing on.
class TStandardStream : public QIODevice
{
public:
    enum class TWhich { Output, Error };
    explicit TStandardStream(TWhich which);

    bool isSequential() const override { return true; }
    // Why the first failed write failed ("Broken pipe"), or empty.
    QString failure() const { return FFailure; }
    bool failed() const { return !FFailure.isEmpty(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    TWhich FWhich;
    QString FFailure;
};

// One line of standard input, without its line end.
struct TInputLine
{
    enum TKind { Line, End, TooLong, Failed };
    TKind kind = End;
    QString text;
    QString failure;  // why reading failed
};

// The longest line play takes: the longest answer the game's input box takes.
inline constexpr qsizetype kLongestInputLine = 1048576;

// Reads standard input line by line, never holding more than one line of
// at most maxCharacters characters (a longer one is TooLong, and reading
// stops there).
class TStandardInput
{
public:
    explicit TStandardInput(qsizetype maxCharacters = kLongestInputLine) : FMax(maxCharacters) {}
    TInputLine readLine();

private:
    qsizetype FMax;
    QByteArray FBuffer;
    bool FEnded = false;
};

// The tool's words for a stream whose reader went away, and for one that
// is closed, where the system has none of its own.
QString brokenPipeMessage();
QString closedStreamMessage();

// The system's part, one file per system.
namespace StandardStreamsSystem {
// Writes all of bytes to the stream: empty, or why it failed.
QString writeAll(TStandardStream::TWhich which, QByteArrayView bytes);
// One read of standard input: the byte count, 0 at its end, or -1 with
// failure saying why.
qint64 readSome(char *into, qint64 size, QString &failure);
} // namespace StandardStreamsSystem

// The tool's arguments as file names keep them (FileName.h).
QStringList commandLineArguments(int argc, char *argv[]);

// What main() needs of the system before anything else: a reader of
// standard output that went away must be a failed write, reported, not a
// signal that ends the tool without a word.
void prepareStandardStreams();

// The name the tool was called by, without Qt, for the last-resort message.
const char *calledName();

// The tool as a command line that the user can paste starts it: on Windows
// windowsToolCommand() (FileName.h), elsewhere the name it was called by.
QString toolCommand();

// Whether the tool has a console of its own, which Windows gives a console
// program started from Explorer (a double click, a file dropped on it) and
// closes as soon as the program ends. Never so elsewhere.
bool startedInOwnConsole();

// Waits until a key is pressed in the tool's console.
void waitForKeyPress();
