#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// One step through UTF-8 bytes: a valid sequence of length bytes with its
// code point, or length bytes that are not valid UTF-8 and why (a stray
// byte, a sequence cut short, an overlong form, an encoded surrogate).
struct TUtf8Step
{
    qsizetype length = 1;
    std::optional<char32_t> code;
    QString problem;
};

TUtf8Step utf8Step(QByteArrayView bytes, qsizetype at);

// "0xC0 0xAF"
QString hexBytes(QByteArrayView bytes);
