#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Why bytes are not valid UTF-8.
enum class TUtf8Fault { None, StrayByte, CutShort, Overlong, Surrogate, BeyondUnicode };

// One step through UTF-8 bytes: a valid sequence of length bytes with its
// code point, or length bytes that are not valid UTF-8 and why. The text
// that says why is made apart (utf8Problem): most faults are only counted.
struct TUtf8Step
{
    qsizetype length = 1;
    std::optional<char32_t> code;
    TUtf8Fault fault = TUtf8Fault::None;
    // What an overlong form or an encoded surrogate stands for.
    char32_t decoded = 0;
};

TUtf8Step utf8Step(QByteArrayView bytes, qsizetype at);

// The message for a step that is not valid UTF-8, taken at `at` of bytes:
// "bytes 0xC0 0xAF are an overlong form of U+002F, which UTF-8 does not allow".
QString utf8Problem(QByteArrayView bytes, qsizetype at, const TUtf8Step &step);

// "0xC0 0xAF"
QString hexBytes(QByteArrayView bytes);
