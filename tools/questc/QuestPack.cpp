/*
 * Implements the pack command: it parses the command's arguments, picks the game to copy when none
 * is named, and writes a copy of a game program carrying a quest resource. writePackedProgram
 * first reads the program with a size bound, then refuses an output that is the quest or the
 * program itself. It builds the packed bytes and checks their size and that the output name fits
 * the program's system. It collects a Linux game's Qt libraries, then writes the file. Each
 * failure returns a translated message instead of throwing; the EQuestError thrown by a helper is
 * caught and turned into its message.
 */
#include "QuestPack.h"

#include "FileName.h"
#include "FileWrite.h"
#include "PackedQuest.h"
#include "ProgramImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>


QString packHelp(const QString &tool)
{
    // The arguments fill %1 to %4 in order: the tool name, then the portable, ordinary and Windows
    // game paths relative to the tool's folder.
    return QCoreApplication::translate("questc", 
        "Usage: %1 pack QUEST -o PROGRAM [--program PATH] [--seal]\n"
        "\n"
        "Makes a copy of the game that carries QUEST in place of its own quest:\n"
        "a program to hand out to the players, made without a compiler. QUEST is\n"
        "checked as 'check' does; a quest with errors is not packed and an\n"
        "existing PROGRAM is left as it was. Packing an already packed program\n"
        "replaces its quest. The copy keeps the file mode of the program it is\n"
        "made from. A packed program whose quest is later cut short or altered\n"
        "refuses to start. On success it prints what 'check' finds (warnings and\n"
        "notes), a warning when the program needs Qt installed, and one line\n"
        "naming the program written, the system it is for, the number of\n"
        "entries and the size of the packed quest. A game for Linux is never\n"
        "written to a name that ends in .exe, nor a game for Windows to one\n"
        "that does not.\n"
        "\n"
        "Options:\n"
        "  -o, --output PROGRAM  the program to write\n"
        "  --program PATH        the game to copy (default: for a PROGRAM whose\n"
        "                        name ends in .exe, the Windows game installed\n"
        "                        beside this tool, %4 from its folder; else\n"
        "                        the portable game, %2, which runs without Qt\n"
        "                        installed; without it the game %3)\n"
        "  --seal                seal the quest: no answer and no message after\n"
        "                        the first can be read from PROGRAM without\n"
        "                        playing; at most 8 answers an entry; prints\n"
        "                        how many guesses find each entry's answer\n")
        .arg(tool, QStringLiteral(OSRIC_PORTABLE_FROM_TOOL), QStringLiteral(OSRIC_PROGRAM_FROM_TOOL),
             QStringLiteral(OSRIC_WINDOWS_FROM_TOOL));
}

// Arguments are read in a single pass, and the first problem found is returned as text. Help
// returns at once, but only if it comes before an error: in "a b --help" the second quest name
// fails first. After "--" every argument, even one starting with '-', is taken as the quest.
std::variant<TPackOptions, QString> parsePackArguments(const QStringList &arguments)
{
    TPackOptions options;
    bool optionsEnded = false;
    std::optional<QString> output;
    std::optional<QString> program;
    // Moves i onto the option's value, so the loop's ++i then skips past it. For ["q", "-o"], i is
    // 1 and 2 >= 2, so there is no value and the option is reported as needing a file name.
    const auto value = [&arguments](qsizetype &i) -> std::optional<QString> {
        if (i + 1 >= arguments.size())
            return std::nullopt;
        return arguments.at(++i);
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!optionsEnded && (argument == u"--help" || argument == u"-h")) {
            options.help = true;
            return options;
        }
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == u"-o" || argument == u"--output" || argument == u"--program")) {
            // -o and --output share one slot, so "-o a --output b" is reported as given twice.
            std::optional<QString> &target = argument == u"--program" ? program : output;
            if (target)
                return QCoreApplication::translate("questc", "pack: %1 given twice").arg(argument);
            target = value(i);
            if (!target)
                return QCoreApplication::translate("questc", "pack: %1 needs a file name").arg(argument);
        } else if (!optionsEnded && (argument.startsWith(u"--output=") || argument.startsWith(u"--program="))) {
            const bool isProgram = argument.startsWith(u"--program=");
            std::optional<QString> &target = isProgram ? program : output;
            if (target)
                return QCoreApplication::translate("questc", "pack: %1 given twice").arg(argument.section(u'=', 0, 0));
            // Everything after the first '=' is kept: "--output=a=b" names "a=b". "--output="
            // leaves an empty name, which is refused after the loop.
            target = argument.section(u'=', 1);
        } else if (!optionsEnded && argument == u"--seal") {
            options.seal = true;
        } else if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            return QCoreApplication::translate("questc", "pack: unknown option '%1'").arg(argument);
        } else if (!options.quest.isEmpty()) {
            return QCoreApplication::translate("questc", "pack: one quest file at a time");
        } else {
            options.quest = argument;
        }
    }
    // The checks run in a fixed order: quest, then output, then empty names.
    if (options.quest.isEmpty())
        return QCoreApplication::translate("questc", "pack: no quest file given");
    if (!output)
        return QCoreApplication::translate("questc", "pack: no output program given (-o PROGRAM)");
    if (output->isEmpty() || (program && program->isEmpty()))
        return QCoreApplication::translate("questc", "pack: empty file name");
    options.output = *output;
    // An empty program means the caller should use defaultPackedProgram.
    options.program = program.value_or(QString());
    return options;
}

bool isWindowsGameName(const QString &output)
{
    return output.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive);
}

// A .exe output always gets the Windows game path, without checking that the file exists. Other
// outputs get the portable game if it exists, else the ordinary game. cleanPath folds any ".." in
// the relative paths.
QString defaultPackedProgram(const QString &toolFolder, const QString &output)
{
    const QDir folder(toolFolder);
    // The name says which system the game is for: players on Windows start
    // a program by its .exe name.
    if (isWindowsGameName(output))
        return QDir::cleanPath(folder.filePath(QStringLiteral(OSRIC_WINDOWS_FROM_TOOL)));
    const QString portable = QDir::cleanPath(folder.filePath(QStringLiteral(OSRIC_PORTABLE_FROM_TOOL)));
    if (QFileInfo::exists(portable))
        return portable;
    return QDir::cleanPath(folder.filePath(QStringLiteral(OSRIC_PROGRAM_FROM_TOOL)));
}

namespace {

// The libraries of Debian's Qt that a Linux program loads: the portable
// game has none. A program whose dynamic section cannot be read gets no
// warning; its layout was checked already.
QStringList qtLibrariesOf(const QByteArray &program, const QString &name)
{
    QStringList libraries;
    try {
        libraries = ProgramImage::elfNeededLibraries(program, name);
    } catch (const EQuestError &) {
        return {};
    }
    // Keeps names such as libQt6Core.so.6 and drops system libraries such as libc.
    return libraries.filter(QRegularExpression(QStringLiteral("^libQt6")));
}

} // namespace

std::variant<TPackedProgram, QString> writePackedProgram(const QByteArray &questResource, const TFileRead &questFile,
                                                         const QString &questPath, const QString &programPath,
                                                         const QString &outputPath)
{
    const QString program = shownFileName(programPath);
    const QString output = shownFileName(outputPath);
    // A wrong --program (a disk image, a large library) is refused by its
    // size before it is read.
    const TFileRead read = readFileBounded(programPath, kMaxGameFile, TFileKind::RegularOnly);
    // tooLarge is checked before error, so an oversized file is reported by its size.
    if (read.tooLarge)
        return QCoreApplication::translate("questc", "the program %1 is larger than 96 MiB, too large for a game").arg(program);
    if (!read.error.isEmpty())
        return QCoreApplication::translate("questc", "cannot read the program %1: %2").arg(program, read.error);

    // A missing output has no identity, so neither same-file check applies and packing goes ahead.
    const std::optional<TFileIdentity> existing = fileIdentity(outputPath);
    if (existing && existing == questFile.identity)
        return QCoreApplication::translate("questc", "%1 is the quest %2 itself (the same file); the game would take its place and "
                              "the quest would be lost: name another output").arg(output, shownFileName(questPath));
    if (existing && existing == read.identity)
        return QCoreApplication::translate("questc", "%1 is the program %2 itself (the same file); name another output")
            .arg(output, program);

    QByteArray packed;
    try {
        // Building in memory first means a failure here leaves an existing output untouched.
        packed = programWithQuest(read.bytes, questResource, program);
    } catch (const EQuestError &error) {
        return error.message();
    }
    // Never a game that check and play would refuse to read.
    if (packed.size() > kMaxGameFile)
        return QCoreApplication::translate("questc", "the game would be %1 bytes, larger than 96 MiB, the most a game may be")
            .arg(packed.size());
    TPackedProgram made;
    // The system comes from the program's bytes (a PE image or not), never from its name. The two
    // name checks below then compare it with the output name.
    made.windows = ProgramImage::isPe(read.bytes);
    // Players start a Windows program by a name ending in .exe, and take a
    // file of that name for one.
    if (!made.windows && isWindowsGameName(outputPath))
        return QCoreApplication::translate("questc", "%1 is a game for Linux, but %2 ends in .exe, the name of a Windows program: "
                              "players on Windows could not start it; name the output without .exe, or pack "
                              "the Windows game (--program PATH)").arg(program, output);
    if (made.windows && !isWindowsGameName(outputPath))
        return QCoreApplication::translate("questc", "%1 is a game for Windows, and Windows starts a program only by a name "
                              "that ends in .exe; name the output %2").arg(program, shownFileName(outputPath + QStringLiteral(".exe")));
    // Only a Linux game is scanned for Qt libraries; a Windows game keeps an empty list.
    if (!made.windows)
        made.qtLibraries = qtLibrariesOf(read.bytes, program);

    // The copy runs as the program did: same permission bits, set-id bits dropped.
    const mode_t mode = read.mode & 0777;
    // The masked mode drops the high bits, so a program with mode 04755 is copied with mode 0755.
    // writeFileReplacing reports a failure as text, or returns nothing on success.
    if (const std::optional<QString> failure = writeFileReplacing(outputPath, packed, mode))
        return QCoreApplication::translate("questc", "cannot write %1: %2").arg(output, *failure);
    return made;
}
