#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QStringList>

// An icon made of image files that reads them only when something first asks
// for a picture or a size of it, rather than when the icon is made. Until
// then it costs nothing; from then on it answers exactly as an icon to which
// the same files were added one by one with QIcon::addFile.
class TIconFilesEngine final : public QIconEngine
{
public:
    explicit TIconFilesEngine(QStringList files);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine *clone() const override;

    // Whether the files have been read; for the tests.
    bool isLoaded() const noexcept { return FLoaded; }

private:
    QIcon &loaded();

    QStringList FFiles;
    QIcon FIcon;
    bool FLoaded = false;
};
