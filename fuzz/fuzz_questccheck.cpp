// questc check on an arbitrary file: the bytes go into a memory file whose
// /proc path is handed to the tool, which reads it as any quest file. Its
// exit status must follow its summary.
#include "FuzzCheck.h"
#include "Questc.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// One memory file for the whole run, rewritten for every input.
class TMemoryFile
{
public:
    TMemoryFile() : FFd(memfd_create("quest", 0)) { require(FFd >= 0, "a memory file can be made"); }
    ~TMemoryFile() { close(FFd); }
    TMemoryFile(const TMemoryFile &) = delete;
    TMemoryFile &operator=(const TMemoryFile &) = delete;

    QString fill(const std::uint8_t *data, std::size_t size) const
    {
        require(ftruncate(FFd, 0) == 0, "the memory file can be emptied");
        std::size_t written = 0;
        while (written < size) {
            const ssize_t done = pwrite(FFd, data + written, size - written, static_cast<off_t>(written));
            require(done > 0, "the memory file can be written");
            written += static_cast<std::size_t>(done);
        }
        return QStringLiteral("/proc/self/fd/%1").arg(FFd);
    }

private:
    int FFd;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const TMemoryFile file;
    const QString path = file.fill(data, size);

    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    TQuestcIo io;
    io.out = &out;
    io.err = &err;
    io.readLine = [] { return TInputLine(); };
    const int exitCode = runQuestc({QStringLiteral("check"), path}, io);

    require(exitCode == qeOk || exitCode == qeProblems, "check ends with 0 or 1");
    require(err.data().isEmpty(), "a readable file gives nothing on standard error");
    const QString report = QString::fromUtf8(out.data());
    // A file that starts as a program is read as a game, or judged as a
    // program in one finding; any other file is read as a quest.
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.startsWith("\x7f" "ELF") || bytes.startsWith("MZ")) {
        require(report.startsWith(path + QStringLiteral(": read as "))
                    || (report.startsWith(path + QStringLiteral(": error: ")) && report.count(u'\n') == 2),
                "check reads a program as a game or says in one finding what is wrong with it");
    } else {
        require(report.startsWith(path + QStringLiteral(": read as ")), "check first says how it read the file");
    }
    static const QRegularExpression summary(QStringLiteral("\nchecked 1 file: (\\d+) errors?, \\d+ warnings?, \\d+ notes?\n$"));
    const QRegularExpressionMatch match = summary.match(report);
    require(match.hasMatch(), "check ends with its summary");
    require((match.captured(1).toInt() > 0) == (exitCode == qeProblems), "the exit status follows the errors counted");
    return 0;
}
