/*
 * Converts file names between command-line bytes and QString without loss, and renders them for
 * messages and Windows command lines. fileNameFromArgument decodes UTF-8 step by step and maps
 * each byte of an invalid sequence to the lone surrogate U+DC00 + byte. fileNameBytes reverses
 * this, writing valid runs back as UTF-8 and each surrogate as its byte. shownFileName picks the
 * escaped POSIX form or plain or double-quoted Windows text, and windowsToolCommand builds a
 * command line that starts a tool.
 */
#include "FileName.h"

#include "Utf8.h"

#include <algorithm>

namespace {

bool isEscapedByte(QChar ch)
{
    // The range that an escaped byte 0x80..0xFF lands in once 0xDC00 is added.
    return ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF;
}

QString hexEscape(unsigned value)
{
    return QStringLiteral("\\x") + QStringLiteral("%1").arg(value, 2, 16, QChar(u'0')).toUpper();
}

} // namespace

QString fileNameFromArgument(const char *argument)
{
    const QByteArrayView bytes(argument);
    QString name;
    for (qsizetype at = 0; at < bytes.size();) {
        const TUtf8Step step = utf8Step(bytes, at);
        if (step.code) {
            // Not QString::fromUcs4: it drops a U+FEFF as a byte-order mark.
            const char32_t code = *step.code;
            if (QChar::requiresSurrogates(code)) {
                name += QChar(QChar::highSurrogate(code));
                name += QChar(QChar::lowSurrogate(code));
            } else {
                name += QChar(char16_t(code));
            }
        } else {
            // An invalid sequence of step.length bytes becomes one surrogate per byte, so 0xFF
            // gives U+DCFF.
            for (qsizetype i = 0; i < step.length; ++i)
                name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[at + i])));
        }
        at += step.length;
    }
    return name;
}

QByteArray fileNameBytes(const QString &name)
{
    QByteArray bytes;
    qsizetype runStart = 0;
    // Runs one past the end so that the last run of ordinary characters is flushed. Each escaped
    // surrogate ends a run and goes back as its byte, so U+DCFF gives 0xFF.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isEscapedByte(name.at(i)))
            continue;
        bytes += QStringView(name).sliced(runStart, i - runStart).toUtf8();
        if (i < name.size())
            bytes += char(name.at(i).unicode() - 0xDC00);
        runStart = i + 1;
    }
    return bytes;
}

namespace {

// A character cmd or PowerShell splits a word at or reads specially.
bool needsShellQuotes(QChar ch)
{
    return ch.isSpace() || QStringView(u"&()[]{}^=;!'+,`$@#%<>|").contains(ch);
}

bool needsWindowsQuotes(const QString &name)
{
    return name.isEmpty() || std::any_of(name.cbegin(), name.cend(), needsShellQuotes);
}

// In double quotes, as the command line parser of a Windows program takes
// them: backslashes before the closing quote are doubled, or it would read
// the quote as part of the name.
QString windowsQuoted(const QString &name)
{
    qsizetype trailing = 0;
    while (trailing < name.size() && name.at(name.size() - 1 - trailing) == u'\\')
        ++trailing;
    return u'"' + name + QString(trailing, u'\\') + u'"';
}

bool isWindowsNameCharacter(QChar ch)
{
    return ch.unicode() >= 0x20 && ch.unicode() != 0x7F && ch != u'"' && !ch.isSurrogate();
}

bool isWholeWindowsName(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        // A proper surrogate pair is a character a Windows name may hold. A lone surrogate, such
        // as an escaped byte, is not.
        if (ch.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isWindowsNameCharacter(ch))
            return false;
    }
    return true;
}

QString shownPosixName(const QString &name);

} // namespace

QString shownFileName(const QString &name, TNameStyle style)
{
    // A name no Windows file could have takes the POSIX form, so its control characters and
    // escaped bytes are shown escaped.
    if (style == TNameStyle::Posix || !isWholeWindowsName(name))
        return shownPosixName(name);
    return needsWindowsQuotes(name) ? windowsQuoted(name) : name;
}

QString windowsToolCommand(const QString &toolPath, const QString &currentFolder, const QString &shortToolPath)
{
    const qsizetype slash = toolPath.lastIndexOf(u'\\');
    const QString folder = toolPath.left(std::max<qsizetype>(slash, 0));
    QString name = toolPath.mid(slash + 1);
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    const auto withoutSlash = [](QString path) {
        while (path.endsWith(u'\\'))
            path.chop(1);
        return path;
    };
    if (slash < 0 || withoutSlash(folder).compare(withoutSlash(currentFolder), Qt::CaseInsensitive) == 0)
        return QStringLiteral(".\\") + name;
    const QString full = folder + u'\\' + name;
    if (!needsWindowsQuotes(full))
        return full;
    // The short path is used only when it needs no quotes itself; otherwise the quoted full path
    // is the last resort.
    if (!shortToolPath.isEmpty() && !needsWindowsQuotes(shortToolPath))
        return shortToolPath;
    return windowsQuoted(full);
}

namespace {

QString shownPosixName(const QString &name)
{
    const auto needsEscape = [](QChar ch) {
        return ch.unicode() < 0x20 || ch.unicode() == 0x7F || ch == u'\\' || ch == u'\'' || isEscapedByte(ch);
    };
    // An empty name is always quoted, so it shows as '' rather than as nothing.
    if (!name.isEmpty() && std::none_of(name.cbegin(), name.cend(), needsEscape))
        return name;
    QString shown = QStringLiteral("'");
    for (const QChar ch : name) {
        if (ch == u'\n')
            shown += QStringLiteral("\\n");
        else if (ch == u'\t')
            shown += QStringLiteral("\\t");
        else if (ch == u'\\' || ch == u'\'')
            shown += u'\\' + QString(ch);
        else if (isEscapedByte(ch))
            shown += hexEscape(ch.unicode() - 0xDC00);
        else if (needsEscape(ch))
            shown += hexEscape(ch.unicode());
        else
            shown += ch;
    }
    return shown + u'\'';
}

} // namespace
