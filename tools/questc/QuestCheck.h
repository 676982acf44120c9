#pragma once

#include <QList>
#include <QString>

enum class TSeverity { Error, Warning, Note };

// One finding, placed at a 1-based line and column of the document text.
// Notes that explain it (where the first of two equal answers stands) follow it.
struct TDiagnostic
{
    TSeverity severity = TSeverity::Error;
    int line = 1;
    int column = 1;
    QString text;
    QList<TDiagnostic> related;
};

// Everything questc reports about a quest document, in document order.
// It loads the text with the program's own loader, so what it accepts as
// well-formed is what the program accepts.
QList<TDiagnostic> checkQuestText(const QString &documentText);

// FILE:LINE:COLUMN: error|warning|note: text
QString formatDiagnostic(const QString &fileName, const TDiagnostic &diagnostic);
