#include "CodePage.h"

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

} // namespace

TCodePage::TCodePage(const char *name)
    : FName(name)
{
    // An empty name means the locale's own charset to iconv; we want a named one.
    if (FName.isEmpty())
        throwInvalidCodePage();
    if (!TIconv(kUtf16, name).isValid() || !TIconv(name, kUtf16).isValid())
        throwInvalidCodePage();
}

QString TCodePage::toUnicode(QByteArrayView bytes) const
{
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
    const QByteArrayView input(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return convert(FName.constData(), kUtf16, input, text.size(), [](const char *in, size_t inLeft) {
        return TReplacement{ utf16CharBytes(in, inLeft), QByteArrayView("?") };
    });
}

bool TCodePage::canEncode(QStringView text) const
{
    bool lossless = true;
    const QByteArrayView input(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    convert(FName.constData(), kUtf16, input, text.size(), [&](const char *, size_t inLeft) {
        lossless = false;
        return TReplacement{ inLeft, QByteArrayView() };
    });
    return lossless;
}
