#include "CodePageConverter.h"

#include "QuestError.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <windows.h>

namespace {

[[noreturn]] void throwInvalidCodePage()
{
    throw EEncodingError(QStringLiteral("Invalid code page"));
}

// The names the program and its tests use, as iconv spells them, for the
// Windows code page of the same table. Other "CPnnn", "IBMnnn" and
// "WINDOWS-nnn" names take the number they carry.
UINT codePageNumber(QByteArrayView name)
{
    static const QHash<QByteArray, UINT> named = {
        {"KOI8-R", 20866},      {"KOI8-U", 21866},      {"UTF-8", CP_UTF8},     {"UTF8", CP_UTF8},
        {"SHIFT_JIS", 932},     {"SJIS", 932},          {"ISO-2022-JP", 50220}, {"EUC-JP", 20932},
        {"GBK", 936},           {"BIG5", 950},          {"EUC-KR", 51949},      {"US-ASCII", 20127},
        {"ASCII", 20127},       {"LATIN1", 28591},      {"MACINTOSH", 10000},
    };
    const QByteArray upper = name.toByteArray().toUpper();
    if (const auto it = named.constFind(upper); it != named.cend())
        return it.value();
    const auto numbered = [&](QByteArrayView prefix, UINT base) -> UINT {
        if (!upper.startsWith(prefix) || upper.size() == prefix.size())
            return 0;
        bool ok = false;
        const uint number = upper.sliced(prefix.size()).toUInt(&ok);
        return ok && number > 0 && number < 65536 ? base + number : 0;
    };
    for (const auto &[prefix, base] : {std::pair<const char *, UINT>{"WINDOWS-", 0}, {"CP", 0}, {"IBM", 0},
                                       {"ISO-8859-", 28590}, {"ISO8859-", 28590}, {"ISO_8859-", 28590}}) {
        if (const UINT number = numbered(prefix, base))
            return number;
    }
    return 0;
}

// The Windows "ANSI" code pages (874, 1250 to 1258) fill the bytes they leave
// undefined: with the C1 control of the same number (98 in Windows-1251) or a
// private-use character. glibc refuses those bytes; so does this build.
bool fillsUndefinedBytes(UINT codePage)
{
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

bool isFiller(char16_t unit, unsigned char byte)
{
    return (unit >= 0x80 && unit < 0xA0 && unit == byte) || (unit >= 0xE000 && unit < 0xF900);
}

// One character of text at i: two units for a surrogate pair, else one.
qsizetype characterWidth(QStringView text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

struct TCodePageConverter::TPrivate
{
    UINT codePage = 0;
    // One byte is one character: conversions go character by character.
    bool singleByte = false;
    bool fillsUndefined = false;
    // UTF-7 and UTF-8 take no default character and no used-default flag.
    bool unicode = false;

    char16_t decodeByte(unsigned char byte) const
    {
        const char in = static_cast<char>(byte);
        wchar_t unit = 0;
        if (MultiByteToWideChar(codePage, 0, &in, 1, &unit, 1) != 1)
            return QChar::ReplacementCharacter;
        if (fillsUndefined && isFiller(unit, byte))
            return QChar::ReplacementCharacter;
        return unit;
    }

    // The bytes of one character, or an empty array when the code page lacks
    // it. Windows fits some characters it lacks to others ("À" to "A" in
    // Windows-1251) without saying so; glibc does not, so a character of a
    // single-byte code page counts only when its byte gives it back.
    QByteArray encodeCharacter(QStringView character) const
    {
        char out[16];
        BOOL usedDefault = FALSE;
        const int produced = WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t *>(character.utf16()),
                                                 static_cast<int>(character.size()), out, sizeof out, nullptr,
                                                 unicode ? nullptr : &usedDefault);
        if (produced <= 0 || usedDefault)
            return {};
        if (singleByte && (produced != 1 || character.size() != 1 || decodeByte(static_cast<unsigned char>(out[0])) != character.at(0)))
            return {};
        return QByteArray(out, produced);
    }
};

TCodePageConverter::TCodePageConverter(const char *name) : d(std::make_unique<TPrivate>())
{
    if (!name || !*name)
        throwInvalidCodePage();
    d->codePage = codePageNumber(name);
    CPINFO info{};
    if (d->codePage == 0 || !IsValidCodePage(d->codePage) || !GetCPInfo(d->codePage, &info))
        throwInvalidCodePage();
    d->singleByte = info.MaxCharSize == 1;
    d->fillsUndefined = d->singleByte && fillsUndefinedBytes(d->codePage);
    d->unicode = d->codePage == CP_UTF8 || d->codePage == CP_UTF7;
}

TCodePageConverter::~TCodePageConverter() = default;

int TCodePageConverter::decodeAlone(char byte)
{
    if (!d->singleByte)
        return kUnsuitable;
    const char16_t unit = d->decodeByte(static_cast<unsigned char>(byte));
    return unit == QChar::ReplacementCharacter ? int(kRefused) : int(unit);
}

int TCodePageConverter::encodeAlone(QStringView character, char *out, int outSize)
{
    const QByteArray bytes = d->encodeCharacter(character);
    if (bytes.isEmpty())
        return kRefused;
    if (bytes.size() > outSize)
        return kUnsuitable;
    std::copy(bytes.begin(), bytes.end(), out);
    return static_cast<int>(bytes.size());
}

QString TCodePageConverter::toUnicode(QByteArrayView bytes) const
{
    if (bytes.isEmpty())
        return {};
    if (d->singleByte) {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = QChar(d->decodeByte(static_cast<unsigned char>(bytes.at(i))));
        return text;
    }
    // Invalid sequences become U+FFFD, as without MB_ERR_INVALID_CHARS Windows does.
    const auto *in = bytes.data();
    const int size = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(d->codePage, 0, in, size, nullptr, 0);
    if (units <= 0)
        return QString(bytes.size(), QChar::ReplacementCharacter);
    QString text(units, Qt::Uninitialized);
    MultiByteToWideChar(d->codePage, 0, in, size, reinterpret_cast<wchar_t *>(text.data()), units);
    return text;
}

QByteArray TCodePageConverter::fromUnicode(QStringView text, bool *lossless) const
{
    if (lossless)
        *lossless = true;
    QByteArray bytes;
    bytes.reserve(text.size());
    if (!d->singleByte && d->unicode) {
        // A lone surrogate has no UTF-8 form; each becomes one "?".
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype width = characterWidth(text, i);
            qsizetype end = i;
            while (end < text.size() && !(characterWidth(text, end) == 1 && text.at(end).isSurrogate()))
                end += characterWidth(text, end);
            if (end > i) {
                const QStringView run = text.sliced(i, end - i);
                const int size = WideCharToMultiByte(d->codePage, 0, reinterpret_cast<const wchar_t *>(run.utf16()),
                                                     static_cast<int>(run.size()), nullptr, 0, nullptr, nullptr);
                const qsizetype at = bytes.size();
                bytes.resize(at + size);
                WideCharToMultiByte(d->codePage, 0, reinterpret_cast<const wchar_t *>(run.utf16()),
                                    static_cast<int>(run.size()), bytes.data() + at, size, nullptr, nullptr);
                i = end;
                continue;
            }
            bytes.append('?');
            if (lossless)
                *lossless = false;
            i += width;
        }
        return bytes;
    }
    // Character by character, so that a surrogate pair gives one "?" and a
    // character Windows would fit to another gives "?" too.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = characterWidth(text, i);
        const QByteArray encoded = d->encodeCharacter(text.sliced(i, width));
        if (encoded.isEmpty()) {
            bytes.append('?');
            if (lossless)
                *lossless = false;
        } else {
            bytes.append(encoded);
        }
        i += width;
    }
    return bytes;
}

bool TCodePageConverter::canEncode(QStringView text) const
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = characterWidth(text, i);
        if (d->encodeCharacter(text.sliced(i, width)).isEmpty())
            return false;
        i += width;
    }
    return true;
}
