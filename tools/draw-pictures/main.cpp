// Draws every picture of the window and the program icon into one folder.
// Usage: draw-pictures OUTPUT_DIR

#include "Canvas.h"
#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // No window is opened; the offscreen platform keeps this runnable without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: draw-pictures OUTPUT_DIR\n");
        return 2;
    }
    try {
        const QDir out(args.at(1));
        if (!out.mkpath(QStringLiteral("icon")))
            throw std::runtime_error("cannot create the output folder");
        saveJpeg(drawBanner(), out.filePath(QStringLiteral("banner.jpg")));
        saveJpeg(drawPortrait(), out.filePath(QStringLiteral("portrait.jpg")));
        saveJpeg(drawEmblem(), out.filePath(QStringLiteral("emblem.jpg")));
        savePng(drawTabImage(), out.filePath(QStringLiteral("tab.png")));
        for (int size : {16, 32, 48, 64, 72, 96, 128, 256})
            savePng(drawIcon(size), out.filePath(QStringLiteral("icon/osricvantle-%1.png").arg(size)));
        savePng(drawOkGlyph(), out.filePath(QStringLiteral("ok-glyph.png")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "draw-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
