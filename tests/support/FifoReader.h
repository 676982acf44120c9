#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe at path with a reader on the other end that takes all that is
// written into it, so that a write into the pipe does not wait for ever.
class TFifoReader
{
public:
    explicit TFifoReader(const QString &path)
        : FPath(path), FMade(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
    {
        if (FMade) {
            FReader = std::thread([this] {
                QFile file(FPath);
                if (file.open(QIODevice::ReadOnly))
                    FReceived = file.readAll();
            });
        }
    }
    ~TFifoReader() { received(); }
    TFifoReader(const TFifoReader &) = delete;
    TFifoReader &operator=(const TFifoReader &) = delete;

    bool isMade() const { return FMade; }

    // What was written, once the writer has closed the pipe. A reader that no
    // writer ever came to is let go with nothing.
    const QByteArray &received()
    {
        if (FReader.joinable()) {
            if (const int writer = ::open(QFile::encodeName(FPath).constData(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close(writer);
            FReader.join();
        }
        return FReceived;
    }

private:
    QString FPath;
    bool FMade;
    QByteArray FReceived;
    std::thread FReader;
};
