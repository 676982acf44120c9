/*
 * Decodes UTF-8 one sequence at a time and describes faults. utf8Step reads the sequence at a
 * position and returns how many bytes it spans, with either the code point or a fault. utf8Problem
 * turns a faulty step into a translated message that names exactly those bytes in hex.
 */
#include "Utf8.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString codePoint(char32_t code)
{
    // 0xE9 gives "U+00E9" and 0x1F600 gives "U+1F600".
    return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QChar(u'0')).toUpper();
}

bool isContinuation(QByteArrayView bytes, qsizetype at)
{
    // A position past the end counts as no continuation, so a sequence cut off by the end of the
    // bytes is CutShort.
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
    // at must lie inside bytes.
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {1, lead};
    int length = 0;
    char32_t code = 0;
    // A lone continuation byte (0x80–0xBF) or 0xF5–0xFF falls through to StrayByte, one byte long.
    // 0xC0 and 0xC1 pass here and are caught as Overlong.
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
        return {1, std::nullopt, TUtf8Fault::StrayByte};
    }
    for (int i = 1; i < length; ++i) {
        // The length is the bytes read so far. For E2 82 41 it is 2, so 0x41 begins the next
        // sequence.
        if (!isContinuation(bytes, at + i))
            return {i, std::nullopt, TUtf8Fault::CutShort};
        code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    }
    // Indexed by length: C0 80 decodes to 0, below 0x80, so it is Overlong with decoded 0.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length])
        return {length, std::nullopt, TUtf8Fault::Overlong, code};
    if (code >= 0xD800 && code <= 0xDFFF)
        return {length, std::nullopt, TUtf8Fault::Surrogate, code};
    // F4 90 80 80 decodes to 0x110000, past the last code point.
    if (code > 0x10FFFF)
        return {length, std::nullopt, TUtf8Fault::BeyondUnicode, code};
    return {length, code};
}

QString utf8Problem(QByteArrayView bytes, qsizetype at, const TUtf8Step &step)
{
    // The slice stays within bytes because a step from utf8Step at the same position never runs
    // past their end.
    const QString hex = hexBytes(bytes.sliced(at, step.length));
    switch (step.fault) {
    case TUtf8Fault::None:
        break;
    case TUtf8Fault::StrayByte:
        return QCoreApplication::translate("questc", "byte %1 is not valid UTF-8").arg(hex);
    case TUtf8Fault::CutShort:
        return step.length == 1 ? QCoreApplication::translate("questc", "byte %1 begins a UTF-8 sequence that is cut short").arg(hex)
                                : QCoreApplication::translate("questc", "bytes %1 begin a UTF-8 sequence that is cut short").arg(hex);
    case TUtf8Fault::Overlong:
        return QCoreApplication::translate("questc", "bytes %1 are an overlong form of %2, which UTF-8 does not allow")
            .arg(hex, codePoint(step.decoded));
    case TUtf8Fault::Surrogate:
        return QCoreApplication::translate("questc", "bytes %1 encode the surrogate %2, which UTF-8 does not allow")
            .arg(hex, codePoint(step.decoded));
    case TUtf8Fault::BeyondUnicode:
        return QCoreApplication::translate("questc", "bytes %1 lie beyond Unicode").arg(hex);
    }
    return {};
}
