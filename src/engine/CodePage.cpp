#include "CodePage.h"

#include "QuestError.h"

#include <QHash>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// QString's own byte order, so its buffer can be handed to iconv as it is.
constexpr const char *kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// Owns one iconv conversion descriptor.
class TIconv
{
public:
    TIconv(const char *to, const char *from) : FHandle(iconv_open(to, from)) {}
    ~TIconv()
    {
        if (isValid())
            iconv_close(FHandle);
    }
    TIconv(const TIconv &) = delete;
    TIconv &operator=(const TIconv &) = delete;

    bool isValid() const noexcept { return FHandle != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const noexcept { return FHandle; }

private:
    iconv_t FHandle;
};

[[noreturn]] void throwInvalidCodePage()
{
    throw EEncodingError(QStringLiteral("Invalid code page"));
}

// What to do with input that iconv cannot convert at `in`: how many input
// bytes to skip and which output bytes to write in their place.
struct TReplacement
{
    size_t skip;
    QByteArrayView output;
};

// Runs all of input through the converter. onInvalid(in, inLeft) is called
// for every spot iconv rejects (an unmappable or incomplete sequence).
// expectedSize is exact for a single-byte code page; the buffer grows when
// a multi-byte one needs more.
template <typename OnInvalid>
QByteArray convert(const char *to, const char *from, QByteArrayView input, qsizetype expectedSize,
                   OnInvalid onInvalid)
{
    const TIconv converter(to, from);
    if (!converter.isValid())
        throwInvalidCodePage();

    QByteArray out(expectedSize + 16, Qt::Uninitialized);
    qsizetype used = 0;
    char *in = const_cast<char *>(input.data());
    size_t inLeft = static_cast<size_t>(input.size());
    bool flushing = false;
    for (;;) {
        char *outPtr = out.data() + used;
        size_t outLeft = static_cast<size_t>(out.size() - used);
        // Once the input is through, one more call writes any closing shift state.
        const size_t rc = flushing ? iconv(converter.handle(), nullptr, nullptr, &outPtr, &outLeft)
                                   : iconv(converter.handle(), &in, &inLeft, &outPtr, &outLeft);
        used = outPtr - out.data();
        if (rc != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ, or EINVAL for a sequence cut off at the end of the input.
        const TReplacement replacement = onInvalid(in, inLeft);
        in += replacement.skip;
        inLeft -= replacement.skip;
        if (out.size() - used < replacement.output.size())
            out.resize(out.size() * 2 + replacement.output.size());
        std::copy(replacement.output.begin(), replacement.output.end(), out.data() + used);
        used += replacement.output.size();
    }
    out.truncate(used);
    return out;
}

// Skip one UTF-16 character: a surrogate pair counts as one.
size_t utf16CharBytes(const char *in, size_t inLeft)
{
    if (inLeft >= 4) {
        const char16_t first = qFromUnaligned<char16_t>(in);
        const char16_t second = qFromUnaligned<char16_t>(in + 2);
        if (QChar::isHighSurrogate(first) && QChar::isLowSurrogate(second))
            return 4;
    }
    return std::min<size_t>(2, inLeft);
}

const char16_t kReplacementChar = QChar::ReplacementCharacter;

} // namespace

// --- The tables -------------------------------------------------------------

namespace {

// What converting one unit of input on its own gave.
enum : int { kRefused = -1, kUnsuitable = -2 };

// Converts in alone, from the converter's initial state (where the last call
// left it): the number of output bytes, kRefused when iconv rejects the input
// as invalid, kUnsuitable for anything else (input left over, an incomplete
// sequence, more output than out holds, output only at the end).
int convertAlone(const TIconv &converter, const char *in, size_t inLeft, char *out, size_t outSize)
{
    char *inPtr = const_cast<char *>(in);
    char *outPtr = out;
    size_t outLeft = outSize;
    if (iconv(converter.handle(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        const int error = errno;
        iconv(converter.handle(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return error == EILSEQ && outPtr == out ? kRefused : kUnsuitable;
    }
    if (inLeft != 0)
        return kUnsuitable;
    // Output held back until the end (a letter waiting for a combining mark,
    // a closing shift sequence) means the input does not stand alone.
    char *const converted = outPtr;
    if (iconv(converter.handle(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1) || outPtr != converted)
        return kUnsuitable;
    return static_cast<int>(outPtr - out);
}

} // namespace

struct TCodePage::TTables
{
    // What each byte becomes; U+FFFD where iconv refuses the byte.
    std::array<char16_t, 256> toUnicode{};
    // The byte of each character below U+0100, -1 where the tables do not know one.
    std::array<qint16, 256> lowBytes{};
    // The same for the characters from U+0100 up, sorted by character.
    std::vector<std::pair<char16_t, char>> highBytes;
    // Each ASCII byte stands for its own character and back, so ASCII-only
    // text converts as Latin-1 does.
    bool keepsAscii = false;

    // The byte for ch, or -1: then only iconv can say.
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
    // or stateful code page): such a code page is left to iconv entirely.
    static std::shared_ptr<const TTables> build(const char *name, const TIconv &decoder, const TIconv &encoder)
    {
        auto tables = std::make_shared<TTables>();
        std::array<bool, 256> refused{};
        for (int byte = 0; byte < 256; ++byte) {
            const char in = static_cast<char>(byte);
            char16_t unit[4];
            const int produced = convertAlone(decoder, &in, 1, reinterpret_cast<char *>(unit), sizeof unit);
            if (produced == kRefused) {
                refused[byte] = true;
                tables->toUnicode[byte] = kReplacementChar;
                continue;
            }
            if (produced != 2 || QChar::isSurrogate(unit[0]))
                return nullptr;
            tables->toUnicode[byte] = unit[0];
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

        // The way back is asked of iconv too, not inferred: two bytes may share
        // a character, and a character may have a byte other than its own.
        // One pass over all of them says it when each gives one byte.
        tables->lowBytes.fill(-1);
        bool clean = true;
        const QByteArrayView input(reinterpret_cast<const char *>(characters.utf16()), characters.size() * 2);
        const QByteArray bytes = convert(name, kUtf16, input, characters.size(), [&](const char *, size_t inLeft) {
            clean = false;
            return TReplacement{ inLeft, QByteArrayView() };
        });
        if (clean && bytes.size() == characters.size()) {
            for (qsizetype i = 0; i < characters.size(); ++i)
                tables->setByte(characters.at(i).unicode(), bytes.at(i));
        } else {
            // Otherwise one character at a time; those without a single byte
            // are left to iconv.
            for (const QChar ch : std::as_const(characters)) {
                const char16_t unit = ch.unicode();
                char out[16];
                if (convertAlone(encoder, reinterpret_cast<const char *>(&unit), 2, out, sizeof out) == 1)
                    tables->setByte(unit, out[0]);
            }
        }
        tables->keepsAscii = tables->asciiIsItself();
        return tables;
    }
};

TCodePage::TCodePage(const char *name)
    : FName(name)
{
    // An empty name means the locale's own charset to iconv; we want a named one.
    if (FName.isEmpty())
        throwInvalidCodePage();
    const TIconv decoder(kUtf16, name);
    const TIconv encoder(name, kUtf16);
    if (!decoder.isValid() || !encoder.isValid())
        throwInvalidCodePage();
    FTables = TTables::build(name, decoder, encoder);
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
    // A byte with no character in the code page becomes U+FFFD; an incomplete
    // sequence at the end becomes one U+FFFD as well.
    const QByteArrayView replacement(reinterpret_cast<const char *>(&kReplacementChar), 2);
    const QByteArray utf16 = convert(kUtf16, FName.constData(), bytes, bytes.size() * 2, [&](const char *, size_t inLeft) {
        return TReplacement{ std::min<size_t>(1, inLeft), replacement };
    });
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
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
    const QByteArrayView input(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return convert(FName.constData(), kUtf16, input, text.size(), [](const char *in, size_t inLeft) {
        return TReplacement{ utf16CharBytes(in, inLeft), QByteArrayView("?") };
    });
}

bool TCodePage::canEncode(QStringView text) const
{
    if (FTables && std::all_of(text.begin(), text.end(), [this](QChar ch) { return FTables->byteOf(ch.unicode()) >= 0; }))
        return true;
    bool lossless = true;
    const QByteArrayView input(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    convert(FName.constData(), kUtf16, input, text.size(), [&](const char *, size_t inLeft) {
        lossless = false;
        return TReplacement{ inLeft, QByteArrayView() };
    });
    return lossless;
}

void TCodePage::findUnencodable(QStringView text, const std::function<void(qsizetype, qsizetype)> &found) const
{
    // The tables answer for nearly every character. iconv is asked about each
    // other one once, alone, through one converter: a single pass of iconv
    // over the text would start its buffered steps over at every miss.
    std::unique_ptr<TIconv> encoder;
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
            if (!encoder) {
                encoder = std::make_unique<TIconv>(FName.constData(), kUtf16);
                if (!encoder->isValid())
                    throwInvalidCodePage();
            }
            char out[16];
            const int produced = convertAlone(*encoder, reinterpret_cast<const char *>(character.utf16()),
                                              static_cast<size_t>(width) * 2, out, sizeof out);
            // Output held back to the end of the text is still output.
            const bool lacks = produced == kUnsuitable ? !canEncode(character) : produced == kRefused;
            known = lacked.insert(key, lacks);
        }
        if (*known)
            found(i, width);
        i += width;
    }
}
