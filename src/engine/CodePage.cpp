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
    }
    return FConverter->fromUnicode(text);
}

bool TCodePage::canEncode(QStringView text) const
{
    if (FTables && std::all_of(text.begin(), text.end(), [this](QChar ch) { return FTables->byteOf(ch.unicode()) >= 0; }))
        return true;
    return FConverter->canEncode(text);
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
        const qsizetype width = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (width == 1 && FTables && FTables->byteOf(c.unicode()) >= 0) {
            ++i;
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
