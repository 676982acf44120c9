#include "FileName.h"

#include "Utf8.h"

#include <algorithm>

namespace {

bool isEscapedByte(QChar ch)
{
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

QString shownFileName(const QString &name)
{
    const auto needsEscape = [](QChar ch) {
        return ch.unicode() < 0x20 || ch.unicode() == 0x7F || ch == u'\\' || ch == u'\'' || isEscapedByte(ch);
    };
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
