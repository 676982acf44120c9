#pragma once

#include <QByteArray>
#include <QString>

// The three forms in which an author may hand a quest to questc.
enum class TSourceForm { Utf8Xml, Windows1251Xml, Base64Resource };

// A quest file turned into the text of its document.
struct TQuestSource
{
    TSourceForm form = TSourceForm::Utf8Xml;
    QString text;
};

// Recognises the form of bytes and decodes them to the document text.
// A file made only of Base64 characters and white space is the resource
// form; otherwise valid UTF-8 (with or without a byte-order mark) is UTF-8,
// and anything else is read as Windows-1251.
TQuestSource readQuestSource(const QByteArray &bytes);

// "UTF-8 XML", "Windows-1251 XML", "the Base64 resource form".
QString sourceFormName(TSourceForm form);

// The resource bytes exactly as the program carries them: the document in
// Windows-1251, Base64 in lines of 76 characters joined by CR LF.
QByteArray encodeQuestResource(const QString &documentText);
