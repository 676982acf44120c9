#include "CodePage.h"

#include "CodePageConverter.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

const char16_t kReplacementChar = QChar::ReplacementCharacter;

// Windows-1251 from bytes 80 to FF, by a table of our own: the quest's code
// page must not hang on an iconv module (gconv/CP1251.so) that some systems
// lack, and every build reads it the same. 98 has no character.
constexpr std::array<char16_t, 128> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The names iconv and Windows both know it by.
bool isWindows1251(QByteArrayView name)
{
    const QByteArray upper = name.toByteArray().toUpper();
    return upper == "WINDOWS-1251" || upper == "CP1251";
}

// One character of text at i: two units for a surrogate pair, else one.
qsizetype characterWidth(QStringView text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

struct TCodePage::TTables
{
    // What each byte becomes; U+FFFD where the converter refuses the byte.
    std::array<char16_t, 256> toUnicode{};
    // The byte of each character below U+0100, -1 where the tables do not know one.
    std::array<qint16, 256> lowBytes{};
    // The same for the characters from U+0100 up, sorted by character.
    std::vector<std::pair<char16_t, char>> highBytes;
    // Each ASCII byte stands for its own character and back, so ASCII-only
    // text converts as Latin-1 does.
    bool keepsAscii = false;

    // The byte for ch, or -1: then only the converter can say.
    int byteOf(char16_t ch) const noexcept
    {
        if (ch < 0x100)
            return lowBytes[ch];
        const auto it = std::lower_bound(highBytes.begin(), highBytes.end(), ch,
                                         [](const std::pair<char16_t, char> &entry, char16_t key) { return entry.first < key; });
        return it != highBytes.end() && it->first == ch ? static_cast<unsigned char>(it->second) : -1;
    }

    bool asciiIsItself() const noexcept
    {
        for (char16_t ch = 0; ch < 0x80; ++ch) {
            if (toUnicode[ch] != ch || lowBytes[ch] != ch)
                return false;
        }
        return true;
    }

    void setByte(char16_t ch, char byte)
    {
        if (ch < 0x100) {
            lowBytes[ch] = static_cast<unsigned char>(byte);
            return;
        }
        const auto at = std::lower_bound(highBytes.begin(), highBytes.end(), ch,
                                         [](const std::pair<char16_t, char> &entry, char16_t key) { return entry.first < key; });
        highBytes.insert(at, { ch, byte });
    }

    // A code page of ours: ASCII, then high for bytes 80 to FF, each
    // character on one byte only.
    static std::shared_ptr<const TTables> ownTable(const std::array<char16_t, 128> &high)
    {
        auto tables = std::make_shared<TTables>();
        tables->lowBytes.fill(-1);
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t unit = byte < 0x80 ? char16_t(byte) : high[byte - 0x80];
            tables->toUnicode[byte] = unit;
            if (unit != kReplacementChar)
                tables->setByte(unit, static_cast<char>(byte));
        }
        tables->keepsAscii = true;
        return tables;
    }

    // Null when some byte does not stand alone for one character (a multi-byte
    // or stateful code page): such a code page is left to the converter entirely.
    static std::shared_ptr<const TTables> build(TCodePageConverter &converter)
    {
        auto tables = std::make_shared<TTables>();
        std::array<bool, 256> refused{};
        for (int byte = 0; byte < 256; ++byte) {
            const int unit = converter.decodeAlone(static_cast<char>(byte));
            if (unit == TCodePageConverter::kRefused) {
                refused[byte] = true;
                tables->toUnicode[byte] = kReplacementChar;
                continue;
            }
            if (unit < 0)
                return nullptr;
            tables->toUnicode[byte] = static_cast<char16_t>(unit);
        }
        // Each character some byte stands for, once.
        std::u16string units;
        for (int byte = 0; byte < 256; ++byte) {
            if (!refused[byte])
                units.push_back(tables->toUnicode[byte]);
        }
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
        const QString characters = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));

        // The way back is asked of the converter too, not inferred: two bytes
        // may share a character, and a character may have a byte other than
        // its own. One pass over all of them says it when each gives one byte.
        tables->lowBytes.fill(-1);
        bool clean = false;
        const QByteArray bytes = converter.fromUnicode(characters, &clean);
        if (clean && bytes.size() == characters.size()) {
            for (qsizetype i = 0; i < characters.size(); ++i)
                tables->setByte(characters.at(i).unicode(), bytes.at(i));
        } else {
            // Otherwise one character at a time; those without a single byte
            // are left to the converter.
            for (const QChar ch : std::as_const(characters)) {
                char out[16];
                if (converter.encodeAlone(QStringView(&ch, 1), out, sizeof out) == 1)
                    tables->setByte(ch.unicode(), out[0]);
            }
        }
        tables->keepsAscii = tables->asciiIsItself();
        return tables;
    }
};

TCodePage::TCodePage(const char *name)
    : FName(name)
{
    if (isWindows1251(FName)) {
        FTables = TTables::ownTable(kWindows1251High);
        return;
    }
    auto converter = std::make_shared<TCodePageConverter>(name);
    FTables = TTables::build(*converter);
    FConverter = std::move(converter);
}

QString TCodePage::toUnicode(QByteArrayView bytes) const
{
    if (FTables) {
        if (FTables->keepsAscii && QtPrivate::isAscii(QLatin1StringView(bytes.data(), bytes.size())))
            return QString::fromLatin1(bytes.data(), bytes.size());
        const std::array<char16_t, 256> &table = FTables->toUnicode;
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (const char byte : bytes)
            *out++ = table[static_cast<unsigned char>(byte)];
        return text;
    }
    return FConverter->toUnicode(bytes);
}

QByteArray TCodePage::fromUnicode(QStringView text) const
{
    if (FTables) {
        // Base64 quest text is all ASCII.
        if (FTables->keepsAscii && QtPrivate::isAscii(text))
            return text.toLatin1();
        // A local reference: the stores through out could otherwise make the
        // compiler fetch the tables again for every character.
        const TTables &tables = *FTables;
        QByteArray bytes(text.size(), Qt::Uninitialized);
        char *out = bytes.data();
        bool covered = true;
        for (const QChar ch : text) {
            const int byte = tables.byteOf(ch.unicode());
            if (byte < 0) {
                covered = false;
                break;
            }
            *out++ = static_cast<char>(byte);
        }
        if (covered)
            return bytes;
        if (!FConverter)
            return fromUnicodeByTable(text);
    }
    return FConverter->fromUnicode(text);
}

bool TCodePage::canEncode(QStringView text) const
{
    if (FTables && std::all_of(text.begin(), text.end(), [this](QChar ch) { return FTables->byteOf(ch.unicode()) >= 0; }))
        return true;
    return FConverter && FConverter->canEncode(text);
}

QByteArray TCodePage::fromUnicodeByTable(QStringView text) const
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = characterWidth(text, i);
        const int byte = width == 1 ? FTables->byteOf(text.at(i).unicode()) : -1;
        bytes.append(byte < 0 ? '?' : static_cast<char>(byte));
        i += width;
    }
    return bytes;
}

void TCodePage::findUnencodable(QStringView text, const std::function<void(qsizetype, qsizetype)> &found) const
{
    // The tables answer for nearly every character. The converter is asked
    // about each other one once, alone, through one converter of its own: a
    // single pass over the text would start its buffered steps over at every miss.
    std::unique_ptr<TCodePageConverter> encoder;
    QHash<char32_t, bool> lacked;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const qsizetype width = characterWidth(text, i);
        if (width == 1 && FTables && FTables->byteOf(c.unicode()) >= 0) {
            ++i;
            continue;
        }
        if (!FConverter) {
            found(i, width);
            i += width;
            continue;
        }
        const QStringView character = text.sliced(i, width);
        const char32_t key = width == 2 ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        auto known = lacked.constFind(key);
        if (known == lacked.cend()) {
            if (!encoder)
                encoder = std::make_unique<TCodePageConverter>(FName.constData());
            char out[16];
            const int produced = encoder->encodeAlone(character, out, sizeof out);
            // Output held back to the end of the text is still output.
            const bool lacks = produced == TCodePageConverter::kUnsuitable ? !canEncode(character)
                                                                          : produced == TCodePageConverter::kRefused;
            known = lacked.insert(key, lacks);
        }
        if (*known)
            found(i, width);
        i += width;
    }
}
