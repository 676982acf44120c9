#include "Base64.h"

#include <algorithm>
#include <array>

namespace {

constexpr qint8 kSkip = -1;
constexpr qint8 kPad = -2;

constexpr std::array<qint8, 256> makeDecodeTable()
{
    std::array<qint8, 256> table{};
    table.fill(kSkip);
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<qint8>(i);
    table[static_cast<unsigned char>('=')] = kPad;
    return table;
}

constexpr std::array<qint8, 256> kDecodeTable = makeDecodeTable();

// A pad in the first or second place leaves nothing to decode; a pad in the
// third place ends the group after one byte, whatever follows it. Writes at
// out, which has room for three bytes, and returns the end of what it wrote.
char *decodeGroup(const qint8 (&group)[4], char *out)
{
    if (group[0] == kPad || group[1] == kPad)
        return out;
    *out++ = static_cast<char>((group[0] << 2) | (group[1] >> 4));
    if (group[2] == kPad)
        return out;
    *out++ = static_cast<char>((group[1] << 4) | (group[2] >> 2));
    if (group[3] == kPad)
        return out;
    *out++ = static_cast<char>((group[2] << 6) | group[3]);
    return out;
}

// The values of a group without pads so far, gathered six bits each in bits.
void unpack(quint32 bits, int filled, qint8 (&group)[4])
{
    for (int i = 0; i < filled; ++i)
        group[i] = static_cast<qint8>((bits >> (6 * (filled - 1 - i))) & 0x3F);
}

// A group in which a pad has turned up: reads on from in to the group's end
// (or the text's, which pads the rest), decodes it, and returns where
// reading stopped.
const char *finishPaddedGroup(quint32 bits, int filled, const char *in, const char *textEnd, char *&out)
{
    qint8 group[4];
    unpack(bits, filled, group);
    group[filled++] = kPad;
    while (filled < 4 && in != textEnd) {
        const qint8 value = kDecodeTable[static_cast<unsigned char>(*in++)];
        if (value != kSkip)
            group[filled++] = value;
    }
    for (int i = filled; i < 4; ++i)
        group[i] = kPad;
    out = decodeGroup(group, out);
    return in;
}

} // namespace

QByteArray decodeBase64(QByteArrayView text)
{
    // Every four characters give three bytes at most, a short last group fewer.
    QByteArray out(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    char *end = out.data();
    const char *in = text.data();
    const char *const textEnd = in + text.size();
    quint32 bits = 0;
    int filled = 0;
    while (in != textEnd) {
        // Whole groups of four alphabet characters, the bulk of any text, in
        // one step; skip and pad values are negative, so one test covers all four.
        if (filled == 0) {
            while (textEnd - in >= 4) {
                const qint8 a = kDecodeTable[static_cast<unsigned char>(in[0])];
                const qint8 b = kDecodeTable[static_cast<unsigned char>(in[1])];
                const qint8 c = kDecodeTable[static_cast<unsigned char>(in[2])];
                const qint8 d = kDecodeTable[static_cast<unsigned char>(in[3])];
                if ((a | b | c | d) < 0)
                    break;
                const quint32 group = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
                *end++ = static_cast<char>(group >> 16);
                *end++ = static_cast<char>(group >> 8);
                *end++ = static_cast<char>(group);
                in += 4;
            }
            if (in == textEnd)
                break;
        }
        const qint8 value = kDecodeTable[static_cast<unsigned char>(*in++)];
        if (value >= 0) {
            bits = (bits << 6) | static_cast<quint32>(value);
            if (++filled == 4) {
                *end++ = static_cast<char>(bits >> 16);
                *end++ = static_cast<char>(bits >> 8);
                *end++ = static_cast<char>(bits);
                bits = 0;
                filled = 0;
            }
        } else if (value == kPad) {
            in = finishPaddedGroup(bits, filled, in, textEnd, end);
            bits = 0;
            filled = 0;
        }
    }
    // A short last group decodes as if padded: two characters give one byte,
    // three give two, a lone character gives nothing.
    if (filled > 0) {
        qint8 group[4];
        unpack(bits, filled, group);
        for (int i = filled; i < 4; ++i)
            group[i] = kPad;
        end = decodeGroup(group, end);
    }
    out.truncate(end - out.constData());
    return out;
}

QByteArray encodeBase64Lines(QByteArrayView bytes, qsizetype lineLength)
{
    const QByteArray flat = bytes.toByteArray().toBase64();
    if (lineLength <= 0 || flat.size() <= lineLength)
        return flat;
    QByteArray out;
    out.reserve(flat.size() + (flat.size() / lineLength) * 2);
    for (qsizetype pos = 0; pos < flat.size(); pos += lineLength) {
        if (pos > 0)
            out.append("\r\n");
        out.append(QByteArrayView(flat).sliced(pos, std::min(lineLength, flat.size() - pos)));
    }
    return out;
}
