#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Every failure of the engine is an exception carrying a text message.
// The subclasses only name the kind of failure; reports of an unexpected
// error show the class name, so keep them distinct.
class EQuestError : public std::exception
{
public:
    explicit EQuestError(const QString &message);

    const QString &message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }
    // Code address of the place that raised the error, for a report of last resort.
    const void *address() const noexcept { return FAddress; }

private:
    QString FMessage;
    QByteArray FUtf8;
    const void *FAddress;
};

// The quest resource is not in the program ("Resource questfile not found").
class EResNotFound : public EQuestError
{
public:
    using EQuestError::EQuestError;
};

// A code page that iconv does not know ("Invalid code page").
class EEncodingError : public EQuestError
{
public:
    using EQuestError::EQuestError;
};

// The quest text is not a well-formed document: reason, ": ", LF, excerpt.
class EXmlParseError : public EQuestError
{
public:
    using EQuestError::EQuestError;
};

// The document parses but lacks something the reader needs at that moment.
class EQuestFormatError : public EQuestError
{
public:
    using EQuestError::EQuestError;
};

// A node list or attribute map was asked for an item it does not hold.
class EListIndexError : public EQuestError
{
public:
    using EQuestError::EQuestError;
};
