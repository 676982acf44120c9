#pragma once

// The messages of a Qt translation file (.ts), as the translation tests read
// them: the source, its translation (each plural form of a %n message), and
// whether the translator finished it.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

struct TTsMessage
{
    QString source;
    QStringList translations;
    bool finished = false;
};

inline QList<TTsMessage> tsMessagesOf(const QString &path)
{
    QList<TTsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"message") {
            messages.append(TTsMessage());
        } else if (reader.isStartElement() && reader.name() == u"source") {
            messages.last().source = reader.readElementText();
        } else if (reader.isStartElement() && reader.name() == u"translation") {
            const QString type = reader.attributes().value(QStringLiteral("type")).toString();
            messages.last().finished = type.isEmpty();
        } else if (reader.isStartElement() && reader.name() == u"numerusform") {
            messages.last().translations << reader.readElementText();
        } else if (reader.isCharacters() && !reader.isWhitespace() && !messages.isEmpty()
                   && messages.last().translations.isEmpty()) {
            messages.last().translations << reader.text().toString();
        }
    }
    return messages;
}
