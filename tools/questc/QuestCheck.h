#pragma once

#include <QBitArray>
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

// How many diagnostics a file shows at most; the rest are counted only, so
// that a file of a million faults costs neither a flood nor the memory.
inline constexpr qsizetype kDiagnosticLimit = 100;

// Diagnostics of one file: every one is counted by severity (its notes
// included), the ones earliest in the document are kept, up to a limit.
class TDiagnosticList
{
public:
    explicit TDiagnosticList(qsizetype limit = kDiagnosticLimit) : FLimit(limit) {}

    // Producers add in document order, or near it; add() keeps a finding
    // only while the list holds fewer than twice the limit, then cuts to the
    // earliest, so memory stays bounded whatever the order.
    void add(TDiagnostic diagnostic);
    void add(const TDiagnosticList &other);
    // A finding without notes whose text is made only when the list keeps
    // it: a file of millions of faults must not format each one.
    template <typename MakeText>
    void add(TSeverity severity, int line, int column, MakeText makeText)
    {
        if (keeps(line, column))
            add(TDiagnostic{severity, line, column, makeText(), {}});
        else
            countUnkept(severity);
    }
    // Whether a finding added now at line:column would be kept.
    bool keeps(int line, int column);

    // The kept findings, earliest first (line, then column; the order of
    // adding among equals).
    QList<TDiagnostic> kept() const;
    // Findings counted but not kept.
    qsizetype leftOut() const { return FCount - kept().size(); }
    // Findings of one severity counted but not shown: neither kept nor a
    // note of a kept one.
    qsizetype leftOut(TSeverity severity) const;

    qsizetype errors() const { return FErrors; }
    qsizetype warnings() const { return FWarnings; }
    qsizetype notes() const { return FNotes; }
    qsizetype limit() const { return FLimit; }

private:
    void count(const TDiagnostic &diagnostic);
    void countSeverity(TSeverity severity);
    void countUnkept(TSeverity severity);
    void cut();

    qsizetype FLimit;
    qsizetype FCount = 0;
    qsizetype FErrors = 0;
    qsizetype FWarnings = 0;
    qsizetype FNotes = 0;
    QList<TDiagnostic> FKept;
    // FKept is sorted and holds at most FLimit findings.
    bool FCut = true;
};

// Everything questc reports about a quest document. It loads the text with
// the program's own loader, so what it accepts as well-formed is what the
// program accepts. The characters whose indexes are set in reported stand
// for bytes that reading the file has already reported (not UTF-8, no
// Windows-1251 character) and are not reported again.
TDiagnosticList checkQuestText(const QString &documentText, const QBitArray &reported = QBitArray(),
                               qsizetype limit = kDiagnosticLimit);

// The number of entries of a document that loads, else 0.
qsizetype questEntryCount(const QString &documentText);

// FILE:LINE:COLUMN: error|warning|note: text
QString formatDiagnostic(const QString &fileName, const TDiagnostic &diagnostic);
