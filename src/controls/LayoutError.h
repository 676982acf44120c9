#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A form description that the placement layer cannot apply: an unknown
// alignment name, a margin list that does not read as four numbers, and so on.
class ELayoutError : public std::exception
{
public:
    explicit ELayoutError(const QString &message)
        : FMessage(message), FUtf8(message.toUtf8())
    {
    }

    const QString &message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};
