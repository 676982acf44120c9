#include "Questc.h"

#include "QuestCheck.h"
#include "QuestError.h"
#include "QuestPack.h"
#include "QuestReader.h"
#include "QuestSource.h"
#include "TextUtil.h"
#include "LineStamp.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QString kToolHelp = QStringLiteral(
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
    "questc recognises which and says so.\n"
    "\n"
    "Run 'questc COMMAND --help' for the details of a command.\n"
    "Exit status: 0 on success, 1 when a quest has errors or a command fails,\n"
    "2 on bad usage.\n");

const QString kCheckHelp = QStringLiteral(
    "Usage: questc check FILE...\n"
    "\n"
    "Reads each quest file, says in which form it was read, and reports every\n"
    "problem as\n"
    "  FILE:LINE:COLUMN: error|warning|note: text\n"
    "followed by a one-line summary. Lines and columns count from 1; for the\n"
    "Base64 resource form they are positions in the decoded document.\n"
    "\n"
    "Exit status: 0 when no file has errors, 1 when one has or cannot be read,\n"
    "2 on bad usage.\n");

const QString kEncodeHelp = QStringLiteral(
    "Usage: questc encode FILE [-o OUT]\n"
    "\n"
    "Writes the quest in the form the program carries: the document in\n"
    "Windows-1251, in Base64, in lines of 76 characters joined by CR LF, with\n"
    "no line end after the last. A quest with errors is not encoded; its errors\n"
    "go to standard error.\n"
    "\n"
    "Options:\n"
    "  -o, --output OUT  write to OUT instead of standard output\n");

const QString kPlayHelp = QStringLiteral(
    "Usage: questc play FILE\n"
    "\n"
    "Plays the quest through the program's own quest reader and prints the\n"
    "transcript as the chat window writes it: the date and time, \": \", then\n"
    "the character's message, the echo \"Vemo - ANSWER\" of each answer, or\n"
    "the reply. Reads one answer per line from standard input; an empty line\n"
    "is skipped, as the window cannot send an empty text. Ends at the end of\n"
    "the quest or of the input.\n");

void write(QIODevice *device, const QString &text)
{
    device->write(text.toUtf8());
}

// A help or usage text with the tool named as it was called: installed, it
// is osricvantle-quest.
QString named(const QString &text, const TQuestcIo &io)
{
    return QString(text).replace(QStringLiteral("questc"), io.program);
}

int usageError(const TQuestcIo &io, const QString &problem)
{
    write(io.err, named(QStringLiteral("questc: %1\nTry 'questc --help'.\n"), io).arg(problem));
    return qeUsage;
}

bool isHelp(const QString &argument)
{
    return argument == u"--help" || argument == u"-h";
}

QString plural(qsizetype count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many));
}

// Counts of a list of diagnostics, related notes included.
struct TTally
{
    qsizetype errors = 0;
    qsizetype warnings = 0;
    qsizetype notes = 0;

    void add(const TDiagnostic &diagnostic)
    {
        switch (diagnostic.severity) {
        case TSeverity::Error: ++errors; break;
        case TSeverity::Warning: ++warnings; break;
        case TSeverity::Note: ++notes; break;
        }
        for (const TDiagnostic &related : diagnostic.related)
            add(related);
    }
};

void writeDiagnostic(QIODevice *device, const QString &fileName, const TDiagnostic &diagnostic)
{
    write(device, formatDiagnostic(fileName, diagnostic) + u'\n');
    for (const TDiagnostic &related : diagnostic.related)
        writeDiagnostic(device, fileName, related);
}

std::optional<QByteArray> readFile(const TQuestcIo &io, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        write(io.err, named(QStringLiteral("questc: cannot read %1: %2\n"), io).arg(fileName, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

// A quest that encode and play accept: read, and free of errors. On errors
// they go to standard error and nothing comes back.
std::optional<TQuestSource> readSoundQuest(const TQuestcIo &io, const QString &fileName,
                                           const QString &command)
{
    const std::optional<QByteArray> bytes = readFile(io, fileName);
    if (!bytes)
        return std::nullopt;
    TQuestSource source = readQuestSource(*bytes);
    TTally tally;
    for (const TDiagnostic &diagnostic : checkQuestText(source.text)) {
        if (diagnostic.severity != TSeverity::Error)
            continue;
        tally.add(diagnostic);
        writeDiagnostic(io.err, fileName, diagnostic);
    }
    if (tally.errors > 0) {
        write(io.err, named(QStringLiteral("questc: %1: %2 has %3; see 'questc check %2'\n"), io)
                          .arg(command, fileName, plural(tally.errors, "error", "errors")));
        return std::nullopt;
    }
    return source;
}

int runCheck(const QStringList &arguments, const TQuestcIo &io)
{
    QStringList files;
    for (const QString &argument : arguments) {
        if (isHelp(argument)) {
            write(io.out, named(kCheckHelp, io));
            return qeOk;
        }
        if (argument.startsWith(u'-') && argument.size() > 1)
            return usageError(io, QStringLiteral("check: unknown option '%1'").arg(argument));
        files << argument;
    }
    if (files.isEmpty())
        return usageError(io, QStringLiteral("check: no quest file given"));

    TTally tally;
    for (const QString &fileName : files) {
        const std::optional<QByteArray> bytes = readFile(io, fileName);
        if (!bytes) {
            ++tally.errors;
            continue;
        }
        const TQuestSource source = readQuestSource(*bytes);
        QString form = sourceFormName(source.form);
        if (source.form == TSourceForm::Base64Resource)
            form += QStringLiteral(" (positions are in the decoded document)");
        write(io.out, QStringLiteral("%1: read as %2\n").arg(fileName, form));
        for (const TDiagnostic &diagnostic : checkQuestText(source.text)) {
            tally.add(diagnostic);
            writeDiagnostic(io.out, fileName, diagnostic);
        }
    }
    write(io.out, QStringLiteral("checked %1: %2, %3, %4\n")
                      .arg(plural(files.size(), "file", "files"),
                           plural(tally.errors, "error", "errors"),
                           plural(tally.warnings, "warning", "warnings"),
                           plural(tally.notes, "note", "notes")));
    return tally.errors == 0 ? qeOk : qeProblems;
}

int runEncode(const QStringList &arguments, const TQuestcIo &io)
{
    QString input;
    std::optional<QString> output;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (isHelp(argument)) {
            write(io.out, named(kEncodeHelp, io));
            return qeOk;
        }
        if (argument == u"-o" || argument == u"--output") {
            if (i + 1 >= arguments.size())
                return usageError(io, QStringLiteral("encode: %1 needs a file name").arg(argument));
            if (output)
                return usageError(io, QStringLiteral("encode: more than one output file"));
            output = arguments.at(++i);
        } else if (argument.startsWith(u"--output=")) {
            if (output)
                return usageError(io, QStringLiteral("encode: more than one output file"));
            output = argument.mid(9);
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            return usageError(io, QStringLiteral("encode: unknown option '%1'").arg(argument));
        } else if (!input.isEmpty()) {
            return usageError(io, QStringLiteral("encode: one quest file at a time"));
        } else {
            input = argument;
        }
    }
    if (input.isEmpty())
        return usageError(io, QStringLiteral("encode: no quest file given"));
    if (output && output->isEmpty())
        return usageError(io, QStringLiteral("encode: empty output file name"));

    const std::optional<TQuestSource> source = readSoundQuest(io, input, QStringLiteral("encode"));
    if (!source)
        return qeProblems;
    const QByteArray resource = encodeQuestResource(source->text);

    if (!output) {
        io.out->write(resource);
        return qeOk;
    }
    // Whole or not at all: a failed write leaves an older OUT as it was.
    QSaveFile file(*output);
    if (!file.open(QIODevice::WriteOnly) || file.write(resource) != resource.size() || !file.commit()) {
        write(io.err, named(QStringLiteral("questc: cannot write %1: %2\n"), io).arg(*output, file.errorString()));
        return qeProblems;
    }
    return qeOk;
}

int runPlay(const QStringList &arguments, const TQuestcIo &io)
{
    QString input;
    for (const QString &argument : arguments) {
        if (isHelp(argument)) {
            write(io.out, named(kPlayHelp, io));
            return qeOk;
        }
        if (argument.startsWith(u'-') && argument.size() > 1)
            return usageError(io, QStringLiteral("play: unknown option '%1'").arg(argument));
        if (!input.isEmpty())
            return usageError(io, QStringLiteral("play: one quest file at a time"));
        input = argument;
    }
    if (input.isEmpty())
        return usageError(io, QStringLiteral("play: no quest file given"));

    const std::optional<TQuestSource> source = readSoundQuest(io, input, QStringLiteral("play"));
    if (!source)
        return qeProblems;

    const auto addLine = [&io](const QString &text) {
        write(io.out, TLineStamp(io.locale).line(io.now(), text) + u'\n');
    };
    // The window's send, for one text of its input box.
    const auto send = [&addLine](TQuestReader &reader, const QString &text) {
        if ((reader.Index() > 1 || reader.State() == qsAwaitAnswer) && !text.isEmpty())
            addLine(QStringLiteral("Vemo - ") + text);
        const QString reply = trimText(reader.Process(text));
        if (!reply.isEmpty())
            addLine(reply);
    };

    try {
        TQuestReader reader(encodeQuestResource(source->text));
        send(reader, QString());
        while (reader.State() != qsFinished) {
            std::optional<QString> line = io.readLine();
            if (!line)
                break;
            if (line->endsWith(u'\r'))
                line->chop(1);
            if (!line->isEmpty())
                send(reader, *line);
        }
    } catch (const EQuestError &error) {
        write(io.err, named(QStringLiteral("questc: play: %1\n"), io).arg(error.message()));
        return qeProblems;
    } catch (const std::exception &error) {
        write(io.err, named(QStringLiteral("questc: play: %1\n"), io).arg(QString::fromUtf8(error.what())));
        return qeProblems;
    }
    return qeOk;
}

int runPack(const QStringList &arguments, const TQuestcIo &io)
{
    const std::variant<TPackOptions, QString> parsed = parsePackArguments(arguments);
    if (const QString *problem = std::get_if<QString>(&parsed))
        return usageError(io, *problem);
    const TPackOptions &options = std::get<TPackOptions>(parsed);
    if (options.help) {
        write(io.out, packHelp(io.program));
        return qeOk;
    }

    // Checked as check checks it; on errors nothing is written.
    const std::optional<TQuestSource> source = readSoundQuest(io, options.quest, QStringLiteral("pack"));
    if (!source)
        return qeProblems;
    QString program = options.program;
    if (program.isEmpty()) {
        program = defaultPackedProgram(io.folder);
        if (!QFile::exists(program)) {
            write(io.err, QStringLiteral("%1: pack: the game is not installed beside the tool (%2); "
                                         "name it with --program PATH\n").arg(io.program, program));
            return qeProblems;
        }
    }
    if (const std::optional<QString> failure = writePackedProgram(encodeQuestResource(source->text), program,
                                                                  options.output)) {
        write(io.err, QStringLiteral("%1: pack: %2\n").arg(io.program, *failure));
        return qeProblems;
    }
    return qeOk;
}

} // namespace

int runQuestc(const QStringList &arguments, const TQuestcIo &io)
{
    if (arguments.isEmpty())
        return usageError(io, QStringLiteral("no command given"));

    const QString &command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (isHelp(command)) {
        write(io.out, named(kToolHelp, io));
        return qeOk;
    }
    if (command == u"help") {
        if (rest.isEmpty())
            write(io.out, named(kToolHelp, io));
        else if (rest.first() == u"check")
            write(io.out, named(kCheckHelp, io));
        else if (rest.first() == u"encode")
            write(io.out, named(kEncodeHelp, io));
        else if (rest.first() == u"play")
            write(io.out, named(kPlayHelp, io));
        else if (rest.first() == u"pack")
            write(io.out, packHelp(io.program));
        else
            return usageError(io, QStringLiteral("unknown command '%1'").arg(rest.first()));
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
    return usageError(io, QStringLiteral("unknown command '%1'").arg(command));
}
