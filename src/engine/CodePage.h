#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class TCodePageConverter;

// An 8-bit code page, converted through the platform's converter (iconv on
// Linux, the Win32 code-page functions on Windows). Construction fails with
// EEncodingError("Invalid code page") when the platform does not know the name.
// Windows-1251, the quest's own, is a table of ours on every platform and
// needs no converter.
//
// A code page whose every byte stands alone for at most one character (the
// Windows and ISO 8859 ones) is asked, once, for what each byte and each of
// those characters becomes; its conversions then use those tables. Text the
// tables do not cover, and every other code page, go through the converter.
// Copies share the tables and the converter.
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
    // Calls found(index, length) for each character of text that the code
    // page lacks, in order; a surrogate pair is one character of length 2.
    void findUnencodable(QStringView text, const std::function<void(qsizetype, qsizetype)> &found) const;

    const QByteArray &name() const noexcept { return FName; }

    // Whether conversions use the tables built at construction.
    bool isTableDriven() const noexcept { return FTables != nullptr; }

private:
    struct TTables;

    // Without a converter: "?" for each character the tables lack.
    QByteArray fromUnicodeByTable(QStringView text) const;

    QByteArray FName;
    std::shared_ptr<const TTables> FTables;
    std::shared_ptr<const TCodePageConverter> FConverter;
};

// The resource bytes are Windows-1251; so is the quest document.
inline constexpr const char *kResourceCodePage = "WINDOWS-1251";
// The quest's own code page stands in for the system's ANSI code page: Linux
// has none, and on Windows any other would garble the quest.
inline constexpr const char *kAnsiCodePage = "WINDOWS-1251";
