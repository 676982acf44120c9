#include "Utf8.h"

#include <QStringList>

namespace {

QString codePoint(char32_t code)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QChar(u'0')).toUpper();
}

bool isContinuation(QByteArrayView bytes, qsizetype at)
{
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
}

} // namespace

QString hexBytes(QByteArrayView bytes)
{
    QStringList hex;
    for (const char c : bytes)
        hex << QStringLiteral("0x") + QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QChar(u'0')).toUpper();
    return hex.join(u' ');
}

TUtf8Step utf8Step(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {1, lead, {}};
    int length = 0;
    char32_t code = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {1, std::nullopt, QStringLiteral("byte %1 is not valid UTF-8").arg(hexBytes(bytes.sliced(at, 1)))};
    }
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(bytes, at + i)) {
            return {i, std::nullopt,
                    QStringLiteral("%1 %2 a UTF-8 sequence that is cut short")
                        .arg(i == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"),
                             hexBytes(bytes.sliced(at, i)) + (i == 1 ? QStringLiteral(" begins") : QStringLiteral(" begin")))};
        }
        code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    }
    const QString sequence = hexBytes(bytes.sliced(at, length));
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length]) {
        return {length, std::nullopt,
                QStringLiteral("bytes %1 are an overlong form of %2, which UTF-8 does not allow")
                    .arg(sequence, codePoint(code))};
    }
    if (code >= 0xD800 && code <= 0xDFFF) {
        return {length, std::nullopt,
                QStringLiteral("bytes %1 encode the surrogate %2, which UTF-8 does not allow")
                    .arg(sequence, codePoint(code))};
    }
    if (code > 0x10FFFF)
        return {length, std::nullopt, QStringLiteral("bytes %1 lie beyond Unicode").arg(sequence)};
    return {length, code, {}};
}

