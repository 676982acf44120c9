/*
 * Runs the questc commands and the console start that leads to them. runQuestc wraps runCommand,
 * which hands the arguments after the command to runCheck, runEncode, runPlay or runPack; any
 * exception that escapes becomes one line on the error device and qeProblems. Every command reads
 * through readQuestFile, bounded by what the file's head says it is, and through questFromFile,
 * which tells a quest file from a game and finds what the game carries. encode, play and pack then
 * pass through readSoundQuest, which stops anything with errors. All text goes to the devices in
 * TQuestcIo, with the tool's name put in by named().
 */
#include "Questc.h"

#include "FileName.h"
#include "FileRead.h"
#include "FileWrite.h"
#include "LineStamp.h"
#include "PackedQuest.h"
#include "QuestCheck.h"
#include "QuestError.h"
#include "QuestPack.h"
#include "QuestReader.h"
#include "QuestSeal.h"
#include "QuestSend.h"
#include "QuestSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QBuffer>

#include <new>
#include <variant>

namespace {

// Each help text passes through named() before it is written, so 'questc' in it becomes the name
// the tool was called by.
QString toolHelp()
{
    return QCoreApplication::translate("questc", 
    "Usage: questc COMMAND [OPTIONS] FILE...\n"
    "\n"
    "Tools for authors of the quest that the program carries.\n"
    "\n"
    "Commands:\n"
    "  check FILE...         report every problem of quest files, like a compiler\n"
    "  encode FILE [-o OUT]  write the resource form that the build embeds\n"
    "  play FILE             play a quest in the terminal, one answer per input line\n"
    "  pack QUEST -o PROGRAM\n"
    "                        write a copy of the game that carries QUEST\n"
    "\n"
    "A quest file is UTF-8 XML, Windows-1251 XML or the Base64 resource form;\n"
    "questc recognises which and says so. A file larger than 16 MiB is refused.\n"
    "'--' ends the options: every argument after it is a file name.\n"
    "\n"
    "Run 'questc COMMAND --help' for the details of a command.\n"
    "Exit status: 0 on success, 1 when a quest has errors or a command fails,\n"
    "2 on bad usage.\n");
}

QString checkHelp()
{
    return QCoreApplication::translate("questc", 
    "Usage: questc check FILE...\n"
    "\n"
    "Reads each quest file, says in which form it was read, and reports every\n"
    "problem as\n"
    "  FILE:LINE:COLUMN: error|warning|note: text\n"
    "followed by a one-line summary. Lines and columns count from 1; for the\n"
    "Base64 resource form they are positions in the decoded document. At most\n"
    "100 problems of a file are shown, the earliest; a closing line says how\n"
    "many more there are, and the summary counts them all.\n"
    "\n"
    "Exit status: 0 when no file has errors, 1 when one has or cannot be read,\n"
    "2 on bad usage.\n");
}

QString encodeHelp()
{
    return QCoreApplication::translate("questc", 
    "Usage: questc encode FILE [-o OUT]\n"
    "\n"
    "Writes the quest in the form the program carries: the document in\n"
    "Windows-1251, in Base64, in lines of 76 characters joined by CR LF, with\n"
    "no line end after the last. A quest with errors is not encoded; its errors\n"
    "go to standard error.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT  write to OUT instead of standard output\n");
}

QString playHelp()
{
    return QCoreApplication::translate("questc", 
    "Usage: questc play FILE\n"
    "\n"
    "Plays the quest through the program's own quest reader and prints the\n"
    "transcript as the chat window writes it: the date and time, \": \", then\n"
    "the character's message, the echo \"Vemo - ANSWER\" of each answer, or\n"
    "the reply. Reads one answer per line from standard input; an empty line\n"
    "is skipped, as the window cannot send an empty text. Ends at the end of\n"
    "the quest or of the input.\n");
}

// False when the bytes did not all go out: the standard streams of
// main() write all or fail, and fail at once after a first failure.
bool write(QIODevice *device, const QByteArray &bytes)
{
    // An empty array counts as written, since 0 bytes out equals its size; a failing device
    // returns -1, which never matches.
    return device->write(bytes) == bytes.size();
}

bool write(QIODevice *device, const QString &text)
{
    return write(device, text.toUtf8());
}

// A help or usage text with the tool named as it was called: installed, it
// is osricvantle-quest.
QString named(const QString &text, const TQuestcIo &io)
{
    // A command in quotes is one to paste: the tool as a command line starts it.
    const QString command = io.command.isEmpty() ? io.program : io.command;
    QStringList parts = text.split(QStringLiteral("'questc"));
    for (QString &part : parts)
        part.replace(QStringLiteral("questc"), io.program);
    return parts.join(u'\'' + command);
}

int usageError(const TQuestcIo &io, const QString &problem)
{
    // The problem is put in after named() has run, so an argument containing "questc" is printed
    // unchanged.
    write(io.err, named(QCoreApplication::translate("questc", "questc: %1\nTry 'questc --help'.\n"), io).arg(problem));
    return qeUsage;
}

bool isHelp(const QString &argument)
{
    return argument == u"--help" || argument == u"-h";
}

// `many` is "%n things", marked for translation where it is written: a
// translation gives the language's own forms; English has its two.
QString plural(qsizetype count, const char *one, const char *many)
{
    const int n = int(count);
    const QString untranslated = QString::fromLatin1(many).replace(QStringLiteral("%n"), QString::number(n));
    const QString translated = QCoreApplication::translate("questc", many, nullptr, n);
    if (translated != untranslated)
        return translated;
    return QString::fromLatin1(count == 1 ? one : many).replace(QStringLiteral("%n"), QString::number(count));
}

// A quest is a few kilobytes; this bounds what a mistaken argument
// (/dev/zero, a pipe that never ends) can cost. It is the one bound on a
// quest's size: every command checks it here, and a quest within it packs.
constexpr qsizetype kQuestSizeLimit = qsizetype(kMaxQuestFile);

void writeDiagnostic(QIODevice *device, const QString &fileName, const TDiagnostic &diagnostic)
{
    // Related diagnostics follow their main one, depth first, under the same file name.
    write(device, formatDiagnostic(fileName, diagnostic) + u'\n');
    for (const TDiagnostic &related : diagnostic.related)
        writeDiagnostic(device, fileName, related);
}

// Kept findings come first, then one closing line counts those left out by kind. With 30 errors
// and 2 warnings left out at a limit of 100, it reads "FILE: 30 more errors, 2 more warnings left
// out; only the first 100 problems of a file are shown". The limit picks the plural, so a limit of
// 1 gets the singular text.
void writeDiagnostics(QIODevice *device, const QString &fileName, const TDiagnosticList &diagnostics)
{
    for (const TDiagnostic &diagnostic : diagnostics.kept())
        writeDiagnostic(device, fileName, diagnostic);
    if (diagnostics.leftOut() > 0) {
        // Each kind counted in its own words: notes are not errors.
        QStringList kinds;
        if (const qsizetype n = diagnostics.leftOut(TSeverity::Error))
            kinds << plural(n, "%n more error", QT_TRANSLATE_N_NOOP("questc", "%n more errors"));
        if (const qsizetype n = diagnostics.leftOut(TSeverity::Warning))
            kinds << plural(n, "%n more warning", QT_TRANSLATE_N_NOOP("questc", "%n more warnings"));
        if (const qsizetype n = diagnostics.leftOut(TSeverity::Note))
            kinds << plural(n, "%n more note", QT_TRANSLATE_N_NOOP("questc", "%n more notes"));
        write(device, plural(diagnostics.limit(), "%1: %2 left out; only the first problem of a file is shown\n",
                             QT_TRANSLATE_N_NOOP("questc", "%1: %2 left out; only the first %n problems of a file are shown\n"))
                          .arg(fileName, kinds.join(QStringLiteral(", "))));
    }
}

// A file that starts as a program is judged as one, never read as a quest.
bool isProgramFile(QByteArrayView bytes)
{
    // Only the heads of ELF and MZ executables count; any other file, however binary, goes on to
    // be read as a quest.
    return bytes.startsWith("\x7f" "ELF") || bytes.startsWith("MZ");
}

// The callback sees the file's head and returns the size limit: a game's for a program, a quest's
// otherwise. The flag it sets lets the too-large message say which bound was passed. Size is
// judged before read errors. On any failure the message goes to io.err here and nullopt comes
// back, so callers only count or stop.
std::optional<TFileRead> readQuestFile(const TQuestcIo &io, const QString &fileName)
{
    // What the file starts with decides how much of it may be read, before
    // the rest is.
    bool program = false;
    TFileRead read = readFileBounded(fileName, [&program](QByteArrayView head) {
        program = isProgramFile(head);
        return program ? kMaxGameFile : kQuestSizeLimit;
    });
    if (read.tooLarge && program) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: %1 is a program larger than 96 MiB, too large for a game\n"), io)
                          .arg(shownFileName(fileName)));
        return std::nullopt;
    }
    if (read.tooLarge) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: %1 is larger than 16 MiB, too large for a quest\n"), io)
                          .arg(shownFileName(fileName)));
        return std::nullopt;
    }
    if (!read.error.isEmpty()) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: cannot read %1: %2\n"), io).arg(shownFileName(fileName), read.error));
        return std::nullopt;
    }
    return read;
}

std::optional<QByteArray> readFile(const TQuestcIo &io, const QString &fileName)
{
    std::optional<TFileRead> read = readQuestFile(io, fileName);
    if (!read)
        return std::nullopt;
    return std::move(read->bytes);
}

// A quest file, or a game: the quest packed into it, none (it plays its
// built-in quest), or what is wrong with the packed one.
struct TQuestFile
{
    // Empty for a game whose quest is built in, sealed or damaged.
    TQuestSource source;
    // Set for any program file, damaged or not.
    bool game = false;
    // Set when the game was read but carries no packed quest.
    bool builtIn = false;
    // Non-empty only when questPackedInto threw; nothing past game is filled then.
    QString damage;
    // The sealed quest a game carries; source is then empty.
    QByteArray sealed;
};

// A file that does not start as a program is read as a quest source with no further test. For a
// game, the packed bytes are tried as sealed before the resource form, so a sealed quest never
// reaches the source reader.
TQuestFile questFromFile(const QByteArray &bytes, const QString &shown)
{
    TQuestFile file;
    if (!isProgramFile(bytes)) {
        file.source = readQuestSource(bytes);
        return file;
    }
    file.game = true;
    QByteArray quest;
    try {
        quest = questPackedInto(bytes, shown);
    } catch (const EQuestError &error) {
        // A program that is not a game, or a damaged one: what pack would
        // say of it, where its bytes read as XML would give only noise.
        file.damage = error.message();
        return file;
    }
    file.builtIn = quest.isEmpty();
    if (isSealedQuest(quest))
        file.sealed = quest;
    else if (!file.builtIn)
        file.source = readPackedQuestSource(quest);
    return file;
}

// Everything that reading and checking a quest file finds, for the positions
// of its document text.
TDiagnosticList questDiagnostics(const TQuestSource &source)
{
    // A refused source is not checked: its text is empty and its refusal is the finding. reported
    // goes to the checker along with the text.
    TDiagnosticList diagnostics = source.problems;
    if (!source.refused)
        diagnostics.add(checkQuestText(source.text, source.reported));
    return diagnostics;
}

// A quest that encode and play accept: read, and free of errors. On errors
// they go to standard error and nothing comes back.
// `file`, when given, receives what was read.
std::optional<TQuestSource> readSoundQuest(const TQuestcIo &io, const QString &fileName,
                                           const QString &command, TFileRead *file = nullptr,
                                           TDiagnosticList *findings = nullptr, QByteArray *sealed = nullptr)
{
    // The gates run in order: a readable file, a game that is not damaged, a quest that is not the
    // built-in one, a sealed quest only when the caller passes sealed, then no errors. Only play
    // passes sealed, so encode and pack stop at a sealed game. findings receives every diagnostic
    // even when errors make the call fail; file is filled only past the sealed test.
    std::optional<TFileRead> read = readQuestFile(io, fileName);
    if (!read)
        return std::nullopt;
    const TQuestFile questFile = questFromFile(read->bytes, shownFileName(fileName));
    if (!questFile.damage.isEmpty()) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: %1: %2\n"), io).arg(command, questFile.damage));
        return std::nullopt;
    }
    if (questFile.builtIn) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: %1: %2 is a game without a packed quest: it plays the quest "
                                           "built into it, which only the game itself shows\n"), io)
                          .arg(command, shownFileName(fileName)));
        return std::nullopt;
    }
    if (!questFile.sealed.isEmpty()) {
        // Only playing opens a sealed quest; it is checked whole first.
        try {
            // Constructed and dropped at once: what it throws as EQuestError stops the command
            // before any play begins.
            TSealedReader check(questFile.sealed);
        } catch (const EQuestError &error) {
            write(io.err, named(QCoreApplication::translate("questc", "questc: %1: %2\n"), io).arg(command, error.message()));
            return std::nullopt;
        }
        if (!sealed) {
            write(io.err, named(QCoreApplication::translate("questc", "questc: %1: the quest packed into %2 is sealed: "
                                                           "only playing it shows what it holds\n"), io)
                              .arg(command, shownFileName(fileName)));
            return std::nullopt;
        }
        *sealed = questFile.sealed;
        // An empty source with *sealed filled is how the caller tells a sealed quest from a read
        // one.
        return TQuestSource();
    }
    TQuestSource source = questFile.source;
    // Moved only after questFromFile has taken what it needs from the bytes.
    if (file)
        *file = std::move(*read);
    const TDiagnosticList diagnostics = questDiagnostics(source);
    if (findings)
        *findings = diagnostics;
    // Warnings and notes are not printed here; pack prints them later from findings.
    if (diagnostics.errors() == 0)
        return source;

    const QString shown = shownFileName(fileName);
    // Only errors go to standard error. Errors beyond the kept list are counted: with 130 errors
    // of which the kept list holds 100, the line says "30 more errors left out".
    qsizetype errorsShown = 0;
    for (const TDiagnostic &diagnostic : diagnostics.kept()) {
        if (diagnostic.severity != TSeverity::Error)
            continue;
        writeDiagnostic(io.err, shown, diagnostic);
        ++errorsShown;
    }
    if (errorsShown < diagnostics.errors()) {
        write(io.err, QCoreApplication::translate("questc", "%1: %2 left out\n")
                          .arg(shown, plural(diagnostics.errors() - errorsShown, "%n more error", QT_TRANSLATE_N_NOOP("questc", "%n more errors"))));
    }
    write(io.err, named(QCoreApplication::translate("questc", "questc: %1: %2 has %3; see 'questc check %2'\n"), io)
                      .arg(command, shown, plural(diagnostics.errors(), "%n error", QT_TRANSLATE_N_NOOP("questc", "%n errors"))));
    return std::nullopt;
}

// The file names of a command whose only option is --help. Otherwise the
// exit status: the help was written, or the arguments were a usage error.
std::variant<QStringList, int> fileArguments(const QStringList &arguments, const QString &command,
                                             const QString &help, const TQuestcIo &io)
{
    // "--" ends the options, after which "-h" and "-x" are file names; a lone "-" is a name, since
    // options need two characters. --help wins when it is met, even after file names, but an
    // unknown option met first is the usage error: ["a.xml", "-x", "-h"] stops at "-x".
    QStringList files;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isHelp(argument)) {
            write(io.out, named(help, io));
            return qeOk;
        }
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1)
            return usageError(io, QCoreApplication::translate("questc", "%1: unknown option '%2'").arg(command, argument));
        files << argument;
    }
    if (files.isEmpty())
        return usageError(io, QCoreApplication::translate("questc", "%1: no quest file given").arg(command));
    return files;
}

int runCheck(const QStringList &arguments, const TQuestcIo &io)
{
    const std::variant<QStringList, int> parsed = fileArguments(arguments, QStringLiteral("check"), checkHelp(), io);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const QStringList &files = std::get<QStringList>(parsed);

    // Each file gets a line on how it was read, then its findings on standard output. A file that
    // cannot be read, or a damaged game, counts as one error, while a game with its built-in quest
    // counts nothing. The summary counts every file named, and any error makes the status
    // qeProblems.
    qsizetype errors = 0;
    qsizetype warnings = 0;
    qsizetype notes = 0;
    for (const QString &fileName : files) {
        const std::optional<QByteArray> bytes = readFile(io, fileName);
        if (!bytes) {
            ++errors;
            continue;
        }
        const QString shown = shownFileName(fileName);
        const TQuestFile questFile = questFromFile(*bytes, shown);
        if (!questFile.damage.isEmpty()) {
            write(io.out, QCoreApplication::translate("questc", "%1: error: %2\n").arg(shown, questFile.damage));
            ++errors;
            continue;
        }
        if (questFile.builtIn) {
            write(io.out, QCoreApplication::translate("questc", "%1: a game without a packed quest: it plays the quest built into it\n")
                              .arg(shown));
            continue;
        }
        if (!questFile.sealed.isEmpty()) {
            try {
                // The header line goes out before the summary is made, so a summary that throws
                // leaves the header followed by one error line.
                write(io.out, QCoreApplication::translate("questc", "%1: read as the sealed quest packed into %1\n").arg(shown));
                for (const QString &line : sealedQuestSummary(questFile.sealed))
                    write(io.out, QCoreApplication::translate("questc", "%1: %2\n").arg(shown, line));
            } catch (const EQuestError &error) {
                write(io.out, QCoreApplication::translate("questc", "%1: error: %2\n").arg(shown, error.message()));
                ++errors;
            }
            continue;
        }
        const TQuestSource &source = questFile.source;
        QString form = sourceFormName(source.form);
        if (questFile.game)
            form = QCoreApplication::translate("questc", "the quest packed into %1, %2").arg(shown, form);
        // A refused source has no document, so only a Base64 source that was read gets the note on
        // positions.
        if (source.form == TSourceForm::Base64Resource && !source.refused)
            form += QCoreApplication::translate("questc", " (positions are in the decoded document)");
        write(io.out, QCoreApplication::translate("questc", "%1: read as %2\n").arg(shown, form));
        const TDiagnosticList diagnostics = questDiagnostics(source);
        writeDiagnostics(io.out, shown, diagnostics);
        errors += diagnostics.errors();
        warnings += diagnostics.warnings();
        notes += diagnostics.notes();
    }
    write(io.out, QCoreApplication::translate("questc", "checked %1: %2, %3, %4\n")
                      .arg(plural(files.size(), "%n file", QT_TRANSLATE_N_NOOP("questc", "%n files")), plural(errors, "%n error", QT_TRANSLATE_N_NOOP("questc", "%n errors")),
                           plural(warnings, "%n warning", QT_TRANSLATE_N_NOOP("questc", "%n warnings")), plural(notes, "%n note", QT_TRANSLATE_N_NOOP("questc", "%n notes"))));
    return errors == 0 ? qeOk : qeProblems;
}

int runEncode(const QStringList &arguments, const TQuestcIo &io)
{
    QString input;
    std::optional<QString> output;
    bool optionsEnded = false;
    // Options may come before or after the file name. -o takes the next argument even when it
    // starts with '-', and a second output of any spelling is a usage error. After "--" every
    // argument is the input, and a lone "-" is a file name.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool option = !optionsEnded && argument.startsWith(u'-') && argument.size() > 1;
        if (option && argument == u"--") {
            optionsEnded = true;
        } else if (option && isHelp(argument)) {
            write(io.out, named(encodeHelp(), io));
            return qeOk;
        } else if (option && (argument == u"-o" || argument == u"--output")) {
            if (i + 1 >= arguments.size())
                return usageError(io, QCoreApplication::translate("questc", "encode: %1 needs a file name").arg(argument));
            if (output)
                return usageError(io, QCoreApplication::translate("questc", "encode: more than one output file"));
            output = arguments.at(++i);
        } else if (option && argument.startsWith(u"--output=")) {
            if (output)
                return usageError(io, QCoreApplication::translate("questc", "encode: more than one output file"));
            // "--output=" is 9 characters; given alone it leaves an empty name, which is refused
            // below.
            output = argument.mid(9);
        } else if (option) {
            return usageError(io, QCoreApplication::translate("questc", "encode: unknown option '%1'").arg(argument));
        } else if (!input.isEmpty()) {
            return usageError(io, QCoreApplication::translate("questc", "encode: one quest file at a time"));
        } else {
            input = argument;
        }
    }
    if (input.isEmpty())
        return usageError(io, QCoreApplication::translate("questc", "encode: no quest file given"));
    if (output && output->isEmpty())
        return usageError(io, QCoreApplication::translate("questc", "encode: empty output file name"));

    // The source is read whole before anything is written, so -o naming the
    // source itself replaces it only with the complete result.
    const std::optional<TQuestSource> source = readSoundQuest(io, input, QStringLiteral("encode"));
    if (!source)
        return qeProblems;
    // Encoded from the checked document text, so the same text encodes alike whichever form it was
    // read from.
    const QByteArray resource = encodeQuestResource(source->text);

    if (!output) {
        write(io.out, resource);
        return qeOk;
    }
    if (const std::optional<QString> error = writeFileReplacing(*output, resource)) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: cannot write %1: %2\n"), io).arg(shownFileName(*output), *error));
        return qeProblems;
    }
    return qeOk;
}

int runPlay(const QStringList &arguments, const TQuestcIo &io)
{
    // play takes exactly one file. It passes sealed, so of the commands only play accepts a game
    // with a sealed quest. The reader gets the sealed bytes as they are, or the resource encoding
    // of the checked text.
    const std::variant<QStringList, int> parsed = fileArguments(arguments, QStringLiteral("play"), playHelp(), io);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const QStringList &files = std::get<QStringList>(parsed);
    if (files.size() > 1)
        return usageError(io, QCoreApplication::translate("questc", "play: one quest file at a time"));
    const QString &input = files.first();

    QByteArray sealed;
    const std::optional<TQuestSource> source =
        readSoundQuest(io, input, QStringLiteral("play"), nullptr, nullptr, &sealed);
    if (!source)
        return qeProblems;

    const TLineStamp stamp(io.locale);
    bool written = true;
    const auto addLine = [&io, &stamp, &written](const QString &text) {
        // Once a write fails, written stays false and, by short-circuit, no later line is tried;
        // the loop then stops and the status is qeProblems.
        written = written && write(io.out, stamp.line(io.now(), text) + u'\n');
    };
    try {
        TQuestReader reader(sealed.isEmpty() ? encodeQuestResource(source->text) : sealed);
        // A null text goes once before any input, so what the quest says first is printed before
        // the first answer is read.
        SendToQuest(reader, QString(), addLine);
        qsizetype lineNumber = 0;
        // Once the transcript cannot be written, reading on is for nobody.
        while (written && reader.State() != qsFinished) {
            TInputLine line = io.readLine();
            // Counted before the kind is tested, so the too-long message gives the 1-based number
            // of the line that stopped play.
            ++lineNumber;
            if (line.kind == TInputLine::End)
                break;
            if (line.kind == TInputLine::Failed) {
                write(io.err, named(QCoreApplication::translate("questc", "questc: play: cannot read standard input: %1\n"), io)
                                  .arg(line.failure));
                return qeProblems;
            }
            if (line.kind == TInputLine::TooLong) {
                write(io.err, named(QCoreApplication::translate("questc", "questc: play: line %1 of standard input is longer than %2 "
                                                   "characters, the longest answer the game takes; play "
                                                   "stops there\n"), io)
                                  .arg(lineNumber)
                                  .arg(kLongestInputLine));
                return qeProblems;
            }
            // A CR before the line end is dropped, so CR LF input gives the same answers as LF
            // input.
            if (line.text.endsWith(u'\r'))
                line.text.chop(1);
            // The window cannot send an empty text.
            if (!line.text.isEmpty())
                SendToQuest(reader, line.text, addLine);
        }
    } catch (const EQuestError &error) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: play: %1\n"), io).arg(error.message()));
        return qeProblems;
    }
    return written ? qeOk : qeProblems;
}

int runPack(const QStringList &arguments, const TQuestcIo &io)
{
    // No sealed pointer goes to readSoundQuest, so pack refuses a game that carries a sealed
    // quest. Nothing is built until the source is sound, the game is found and sealing succeeds.
    // The report lines come only after writePackedProgram has succeeded.
    const std::variant<TPackOptions, QString> parsed = parsePackArguments(arguments);
    if (const QString *problem = std::get_if<QString>(&parsed))
        return usageError(io, *problem);
    const TPackOptions &options = std::get<TPackOptions>(parsed);
    if (options.help) {
        write(io.out, packHelp(io.program));
        return qeOk;
    }

    // Checked as check checks it; on errors nothing is written.
    TFileRead questFile;
    TDiagnosticList findings;
    const std::optional<TQuestSource> source =
        readSoundQuest(io, options.quest, QStringLiteral("pack"), &questFile, &findings);
    if (!source)
        return qeProblems;
    QString program = options.program;
    if (program.isEmpty()) {
        // Without --program the game is looked for beside the tool; when fileIdentity gives
        // nothing for that path, the command stops before anything is built.
        program = defaultPackedProgram(io.folder, options.output);
        if (!fileIdentity(program)) {
            write(io.err, QCoreApplication::translate("questc", "%1: pack: the game is not installed beside the tool (%2); "
                                         "name it with --program PATH\n").arg(io.program, shownFileName(program)));
            return qeProblems;
        }
    }
    QByteArray quest;
    try {
        quest = options.seal ? sealedQuestOf(source->text) : encodeQuestResource(source->text);
    } catch (const ESealedQuestError &error) {
        write(io.err, QCoreApplication::translate("questc", "%1: pack: %2: cannot seal it: %3\n")
                          .arg(io.program, shownFileName(options.quest), error.message()));
        return qeProblems;
    }
    const std::variant<TPackedProgram, QString> written =
        writePackedProgram(quest, questFile, options.quest, program, options.output);
    if (const QString *failure = std::get_if<QString>(&written)) {
        write(io.err, QCoreApplication::translate("questc", "%1: pack: %2\n").arg(io.program, *failure));
        return qeProblems;
    }
    const TPackedProgram &made = std::get<TPackedProgram>(written);
    // What check would say of the quest, of the program, then what was made
    // of them.
    const QString shownQuest = shownFileName(options.quest);
    // findings holds no errors here, since readSoundQuest gave a source, so only warnings and
    // notes are printed.
    writeDiagnostics(io.out, shownQuest, findings);
    if (options.seal) {
        for (const TGuessCost &cost : guessCosts(source->text, secondsPerGuess(defaultSealLimits())))
            write(io.out, (cost.warning ? QCoreApplication::translate("questc", "%1: warning: %2\n")
                                        : QCoreApplication::translate("questc", "%1: note: %2\n"))
                              .arg(shownQuest, cost.text));
        write(io.out, QCoreApplication::translate("questc", "%1: note: sealed: each guess costs %2 s on one core here\n")
                          .arg(shownQuest)
                          .arg(secondsPerGuess(defaultSealLimits()), 0, 'f', 2));
    }
    // Only a program that loads Qt libraries draws this warning; the names are listed as they were
    // found.
    if (!made.qtLibraries.isEmpty()) {
        // Names from the program's bytes, shown so that none can break the line.
        QStringList libraries;
        for (const QString &library : made.qtLibraries)
            libraries << shownFileName(library);
        write(io.out, QCoreApplication::translate("questc", "%1: warning: this program needs Qt installed (it loads %2): players "
                                       "without Qt cannot start the game; pack the portable game, which "
                                       "runs without it\n")
                          .arg(shownFileName(program), libraries.join(QStringLiteral(", "))));
    }
    // made.windows also decides whether the SmartScreen advice below is printed.
    const QString game = made.windows ? QCoreApplication::translate("questc", "a game for Windows")
                                      : QCoreApplication::translate("questc", "a game for Linux");
    // The size of what the game carries: the quest's packed form (resource
    // or sealed), whatever the quest was read from (a game, for one).
    write(io.out, QCoreApplication::translate("questc", "wrote %1: %2 with the quest %3 (%4, %5)\n")
                      .arg(shownFileName(options.output), game, shownQuest,
                           plural(questEntryCount(source->text), "%n entry", QT_TRANSLATE_N_NOOP("questc", "%n entries")),
                           plural(quest.size(), "%n byte", QT_TRANSLATE_N_NOOP("questc", "%n bytes"))));
    // An unsigned program from a browser or a messenger meets SmartScreen at
    // its first start; players see its buttons in English or in Russian.
    if (made.windows) {
        write(io.out, QCoreApplication::translate("questc", "for the players: %1 is not signed, so Windows may say \"Windows "
                                                  "protected your PC\" and offer only \"Don't run\"; they click "
                                                  "\"More info\" (\"Подробнее\"), then \"Run anyway\" (\"Выполнить в "
                                                  "любом случае\"), and may check the file with their antivirus first\n")
                          .arg(shownFileName(options.output)));
    }
    return qeOk;
}

int runCommand(const QStringList &arguments, const TQuestcIo &io)
{
    // Only the first argument is the command. "--help" or "-h" there prints the tool's help, and
    // "help CMD" prints that command's help, ignoring anything after CMD. pack's help comes from
    // packHelp with the program name, not through named().
    if (arguments.isEmpty())
        return usageError(io, QCoreApplication::translate("questc", "no command given"));

    const QString &command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (isHelp(command)) {
        write(io.out, named(toolHelp(), io));
        return qeOk;
    }
    if (command == u"help") {
        if (rest.isEmpty())
            write(io.out, named(toolHelp(), io));
        else if (rest.first() == u"check")
            write(io.out, named(checkHelp(), io));
        else if (rest.first() == u"encode")
            write(io.out, named(encodeHelp(), io));
        else if (rest.first() == u"play")
            write(io.out, named(playHelp(), io));
        else if (rest.first() == u"pack")
            write(io.out, packHelp(io.program));
        else
            return usageError(io, QCoreApplication::translate("questc", "unknown command '%1'").arg(rest.first()));
        return qeOk;
    }
    if (command == u"check")
        return runCheck(rest, io);
    if (command == u"encode")
        return runEncode(rest, io);
    if (command == u"play")
        return runPlay(rest, io);
    if (command == u"pack")
        return runPack(rest, io);
    return usageError(io, QCoreApplication::translate("questc", "unknown command '%1'").arg(command));
}

bool isCommandName(const QString &argument)
{
    // The same names runCommand accepts, so consoleStart can tell a command line from files
    // dropped on the tool.
    static const QStringList commands = {QStringLiteral("check"), QStringLiteral("encode"), QStringLiteral("play"),
                                         QStringLiteral("pack"), QStringLiteral("help")};
    return commands.contains(argument);
}

} // namespace

TConsoleStart consoleStart(bool ownConsole, const QStringList &arguments)
{
    // Only a start in a console of its own is guessed at; any other start is a command line. In
    // its own console, no arguments get the guide, and a command or anything starting with '-' is
    // a command. Anything else is files dropped on the tool: "quest.xml" gives CheckDropped.
    if (!ownConsole)
        return TConsoleStart::Command;
    if (arguments.isEmpty())
        return TConsoleStart::Guide;
    const QString &first = arguments.first();
    if (isCommandName(first) || first.startsWith(u'-'))
        return TConsoleStart::Command;
    return TConsoleStart::CheckDropped;
}

QString pressAnyKeyText()
{
    return QCoreApplication::translate("questc", "Press any key to close this window.\n");
}

int runQuestcStart(TConsoleStart start, const QStringList &arguments, const TQuestcIo &io)
{
    // "--" follows check so a dropped file whose name starts with '-' stays a file name.
    if (start == TConsoleStart::CheckDropped)
        return runQuestc(QStringList{QStringLiteral("check"), QStringLiteral("--")} + arguments, io);
    if (start == TConsoleStart::Command)
        return runQuestc(arguments, io);
    // The command prompt it tells of is opened in the tool's folder.
    const QString command = QStringLiteral(".\\") + io.program;
    write(io.out, QCoreApplication::translate("questc",
        "This is the organisers' tool of Osric Vantle. It works in a command prompt:\n"
        "to check a quest, drop its file on this program, or open a command prompt\n"
        "in this folder (in Explorer: type cmd in the address bar, then Enter) and type\n"
        "  %1 check quest.xml    to check the quest\n"
        "  %1 play quest.xml     to play it here, one answer a line\n"
        "  %1 pack quest.xml -o game.exe\n"
        "                        to make game.exe, the game with the quest\n"
        "README.txt beside the program tells more.\n").arg(command));
    return qeOk;
}

int runQuestc(const QStringList &arguments, const TQuestcIo &io)
{
    // Every escaping exception ends in one message on io.err and qeProblems. bad_alloc is caught
    // before std::exception, from which it derives, so running out of memory gets its own message.
    try {
        return runCommand(arguments, io);
    } catch (const EEncodingError &error) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: %1: iconv cannot convert %2; are glibc's code-page modules "
                                           "(gconv) installed?\n"), io)
                          .arg(error.message(), QLatin1StringView(kResourceCodePage)));
    } catch (const EQuestError &error) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: %1\n"), io).arg(error.message()));
    } catch (const std::bad_alloc &) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: out of memory\n"), io));
    } catch (const std::exception &error) {
        write(io.err, named(QCoreApplication::translate("questc", "questc: %1\n"), io).arg(QString::fromLocal8Bit(error.what())));
    }
    return qeProblems;
}

// The reading of the commands above, for programs that show what they read.
#include "QuestFile.h"

TQuestFileRead readQuestOrGame(const QString &fileName)
{
    // Runs the commands' reading for a caller that shows the result. Out and err both go to one
    // in-memory buffer, so the message readFile would print becomes the failure text. io.program
    // is "questc", so named() keeps the "questc: " prefix and its 8 characters are cut off. The
    // source comes back unchecked; a game with a sealed quest gives game set, an empty source and
    // no failure.
    QByteArray said;
    QBuffer sink(&said);
    sink.open(QIODevice::WriteOnly);
    TQuestcIo io;
    io.out = &sink;
    io.err = &sink;
    io.program = QStringLiteral("questc");
    TQuestFileRead result;
    const std::optional<QByteArray> bytes = readFile(io, fileName);
    if (!bytes) {
        result.failure = QString::fromUtf8(said).trimmed();
        if (result.failure.startsWith(QStringLiteral("questc: ")))
            result.failure.remove(0, 8);
        return result;
    }
    const TQuestFile file = questFromFile(*bytes, shownFileName(fileName));
    result.source = file.source;
    result.game = file.game;
    result.builtIn = file.builtIn;
    result.failure = file.damage;
    return result;
}
