#pragma once

#include "QuestCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The forms in which questc finds a quest file. The last three are named so
// that the refusal can say what the file is; questc reads none of them.
enum class TSourceForm {
    Utf8Xml,
    Windows1251Xml,
    Base64Resource,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32,
};

// A quest file turned into the text of its document, with what went wrong
// on the way (bytes that are not UTF-8, bytes that Windows-1251 has no
// character for, a form that questc refuses). Positions count as the
// loader's do: lines from 1, columns in UTF-16 code units from 1.
struct TQuestSource
{
    TSourceForm form = TSourceForm::Utf8Xml;
    QString text;
    TDiagnosticList problems;
    // Indexes of text whose character stands for a byte reported in problems.
    QBitArray reported;
    // A form questc does not read: problems says why, and text is empty.
    bool refused = false;
};

// Recognises the form of bytes and decodes them to the document text:
// - a byte-order mark of UTF-32 or UTF-16, or zero bytes in at least a
//   quarter of the odd (or even) places, is UTF-32 or UTF-16: refused;
// - a file made only of Base64 characters and white space is the resource
//   form, whose decoded bytes must be Windows-1251 (decoded bytes that read
//   as UTF-8 or UTF-16 by these rules are refused, named);
// - bytes whose high bytes (128 and above) are more often part of a valid
//   UTF-8 sequence than not are UTF-8, and every byte that is not is an
//   error at its place; a text of ASCII alone is UTF-8 too;
// - anything else is Windows-1251.
// A Windows-1251 text is written with Cyrillic letters from 0xC0 up, which
// as UTF-8 would need a continuation byte (0x80-0xBF) after each lead, so it
// almost never has a majority of valid sequences; a UTF-8 text with a stray
// byte or two keeps its majority.
TQuestSource readQuestSource(const QByteArray &bytes, qsizetype diagnosticLimit = kDiagnosticLimit);

// The quest packed into a game, read as the game reads it (the resource
// form, through questDocumentText): what the game refuses is refused here.
TQuestSource readPackedQuestSource(const QByteArray &resource, qsizetype diagnosticLimit = kDiagnosticLimit);

// "UTF-8 XML", "Windows-1251 XML", "the Base64 resource form", ...
QString sourceFormName(TSourceForm form);
