#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Texts the reader must never be given whole: a document type declaration
// (the reader would expand its parameter entities before reporting it) and
// a start tag of very many attributes (the reader compares each attribute
// with every one before it). Looking ahead finds them without reading.
struct TXmlGuardHit
{
    // Reading may go as far as here: the text before it holds no guarded part.
    qsizetype readUpTo = 0;
    // Where the refusal is reported, and why.
    qsizetype stop = 0;
    QString reason;
};

extern const QString kNoDocumentType;

// The earliest guarded place of the text, or nothing.
std::optional<TXmlGuardHit> findGuardHit(QStringView text);
