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
// third place ends the group after one byte, whatever follows it.
void decodeGroup(const qint8 (&group)[4], QByteArray &out)
{
    if (group[0] == kPad || group[1] == kPad)
        return;
    out.append(static_cast<char>((group[0] << 2) | (group[1] >> 4)));
    if (group[2] == kPad)
        return;
    out.append(static_cast<char>((group[1] << 4) | (group[2] >> 2)));
    if (group[3] == kPad)
        return;
    out.append(static_cast<char>((group[2] << 6) | group[3]));
}

} // namespace

QByteArray decodeBase64(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3 + 3);
    qint8 group[4];
    int filled = 0;
    for (const char ch : text) {
        const qint8 value = kDecodeTable[static_cast<unsigned char>(ch)];
        if (value == kSkip)
            continue;
        group[filled++] = value;
        if (filled == 4) {
            decodeGroup(group, out);
            filled = 0;
        }
    }
    // A short last group decodes as if padded: two characters give one byte,
    // three give two, a lone character gives nothing.
    if (filled > 0) {
        for (int i = filled; i < 4; ++i)
            group[i] = kPad;
        decodeGroup(group, out);
    }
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
