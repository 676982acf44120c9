#include "CodePageConverter.h"

#include "QuestError.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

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
        return error == EILSEQ && outPtr == out ? TCodePageConverter::kRefused : TCodePageConverter::kUnsuitable;
    }
    if (inLeft != 0)
        return TCodePageConverter::kUnsuitable;
    // Output held back until the end (a letter waiting for a combining mark,
    // a closing shift sequence) means the input does not stand alone.
    char *const converted = outPtr;
    if (iconv(converter.handle(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1) || outPtr != converted)
        return TCodePageConverter::kUnsuitable;
    return static_cast<int>(outPtr - out);
}

QByteArrayView utf16Bytes(QStringView text)
{
    return QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

struct TCodePageConverter::TPrivate
{
    explicit TPrivate(const char *codePage) : name(codePage), decoder(kUtf16, codePage), encoder(codePage, kUtf16) {}

    QByteArray name;
    // For the conversions of one unit at a time; whole texts get their own.
    TIconv decoder;
    TIconv encoder;
};

TCodePageConverter::TCodePageConverter(const char *name)
{
    // An empty name means the locale's own charset to iconv; we want a named one.
    if (!name || !*name)
        throwInvalidCodePage();
    d = std::make_unique<TPrivate>(name);
    if (!d->decoder.isValid() || !d->encoder.isValid())
        throwInvalidCodePage();
}

TCodePageConverter::~TCodePageConverter() = default;

int TCodePageConverter::decodeAlone(char byte)
{
    char16_t unit[4];
    const int produced = convertAlone(d->decoder, &byte, 1, reinterpret_cast<char *>(unit), sizeof unit);
    if (produced < 0)
        return produced;
    return produced == 2 && !QChar::isSurrogate(unit[0]) ? int(unit[0]) : int(kUnsuitable);
}

int TCodePageConverter::encodeAlone(QStringView character, char *out, int outSize)
{
    const QByteArrayView input = utf16Bytes(character);
    return convertAlone(d->encoder, input.data(), static_cast<size_t>(input.size()), out, static_cast<size_t>(outSize));
}

QString TCodePageConverter::toUnicode(QByteArrayView bytes) const
{
    // A byte with no character in the code page becomes U+FFFD; an incomplete
    // sequence at the end becomes one U+FFFD as well.
    const QByteArrayView replacement(reinterpret_cast<const char *>(&kReplacementChar), 2);
    const QByteArray utf16 = convert(kUtf16, d->name.constData(), bytes, bytes.size() * 2, [&](const char *, size_t inLeft) {
        return TReplacement{ std::min<size_t>(1, inLeft), replacement };
    });
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

QByteArray TCodePageConverter::fromUnicode(QStringView text, bool *lossless) const
{
    if (lossless)
        *lossless = true;
    return convert(d->name.constData(), kUtf16, utf16Bytes(text), text.size(), [&](const char *in, size_t inLeft) {
        if (lossless)
            *lossless = false;
        return TReplacement{ utf16CharBytes(in, inLeft), QByteArrayView("?") };
    });
}

bool TCodePageConverter::canEncode(QStringView text) const
{
    bool lossless = true;
    convert(d->name.constData(), kUtf16, utf16Bytes(text), text.size(), [&](const char *, size_t inLeft) {
        lossless = false;
        return TReplacement{ inLeft, QByteArrayView() };
    });
    return lossless;
}
