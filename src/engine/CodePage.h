#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// An 8-bit code page, converted through iconv. Construction fails with
// EEncodingError("Invalid code page") when iconv does not know the name.
class TCodePage
{
public:
    explicit TCodePage(const char *name);

    // A byte the code page has no character for becomes U+FFFD.
    QString toUnicode(QByteArrayView bytes) const;
    // A character the code page lacks becomes its default character, "?".
    QByteArray fromUnicode(QStringView text) const;
    // Whether every character of text has a byte in this code page.
    bool canEncode(QStringView text) const;

    const QByteArray &name() const noexcept { return FName; }

private:
    QByteArray FName;
};

// The resource bytes are Windows-1251; so is the quest document.
inline constexpr const char *kResourceCodePage = "WINDOWS-1251";
// Linux has no system ANSI code page; the quest's own code page stands in for it.
inline constexpr const char *kAnsiCodePage = "WINDOWS-1251";
