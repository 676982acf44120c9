// The Base64 decoder on arbitrary bytes, held to what its callers rely on:
// it never fails, it reads the encoder's lines back, texts one after the
// other decode one after the other, and strict Base64 decodes as any
// decoder would.
#include "Base64.h"
#include "FuzzCheck.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

bool isSymbol(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
        || c == '=';
}

QByteArray symbolsOf(QByteArrayView text)
{
    QByteArray symbols;
    for (const char c : text) {
        if (isSymbol(c))
            symbols.append(c);
    }
    return symbols;
}

// Groups of four, pads only at the end of the last one, at most two of them.
bool isStrict(const QByteArray &symbols)
{
    if (symbols.size() % 4 != 0)
        return false;
    const qsizetype firstPad = symbols.indexOf('=');
    if (firstPad < 0)
        return true;
    return firstPad >= symbols.size() - 2 && symbols.size() - firstPad == symbols.count('=');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray decoded = decodeBase64(text);
    const QByteArray symbols = symbolsOf(text);

    require(decoded.size() <= (symbols.size() + 3) / 4 * 3, "a group of four symbols gives at most three bytes");
    require(decodeBase64(encodeBase64Lines(text)) == text, "the encoder's lines decode back to the bytes");
    require(decodeBase64(encodeBase64Lines(text, 4)) == text, "short lines decode back to the bytes");

    const qsizetype half = text.size() / 2;
    const QByteArrayView first = text.first(half);
    if (symbolsOf(first).size() % 4 == 0) {
        require(decoded == decodeBase64(first) + decodeBase64(text.sliced(half)),
                "two texts one after the other decode to their bytes one after the other");
    }

    if (isStrict(symbols)) {
        const auto strict = QByteArray::fromBase64Encoding(symbols, QByteArray::AbortOnBase64DecodingErrors);
        require(strict.decodingStatus == QByteArray::Base64DecodingStatus::Ok, "Qt takes strict Base64");
        require(decoded == strict.decoded, "strict Base64 decodes as Qt decodes it");
    }
    return 0;
}
