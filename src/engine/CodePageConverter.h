#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// The platform's own conversion of one code page: iconv on Linux, the Win32
// code-page functions on Windows. TCodePage builds its tables from it and
// hands it whatever text the tables do not cover.
//
// Both builds give the same answers for the Windows and ISO 8859 code pages:
// a byte glibc leaves undefined becomes U+FFFD, a character the code page
// lacks becomes "?" (a surrogate pair counting as one character).
class TCodePageConverter
{
public:
    // EEncodingError("Invalid code page") for a name the platform does not know.
    explicit TCodePageConverter(const char *name);
    ~TCodePageConverter();
    TCodePageConverter(const TCodePageConverter &) = delete;
    TCodePageConverter &operator=(const TCodePageConverter &) = delete;

    // What converting one unit alone gave, when it did not give output.
    enum : int {
        kRefused = -1,    // the code page has nothing for it
        kUnsuitable = -2, // it does not stand alone (lead byte, shift state, held back)
    };

    // One byte alone: the one UTF-16 unit it stands for, or kRefused / kUnsuitable.
    int decodeAlone(char byte);
    // One character (one unit, or a surrogate pair) alone: the number of bytes
    // written to out, or kRefused / kUnsuitable.
    int encodeAlone(QStringView character, char *out, int outSize);

    // Whole texts, from the initial state; safe to call from several threads.
    QString toUnicode(QByteArrayView bytes) const;
    // lossless, when given, says whether every character had its bytes.
    QByteArray fromUnicode(QStringView text, bool *lossless = nullptr) const;
    // Whether every character of text has its bytes; stops at the first miss.
    bool canEncode(QStringView text) const;

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
