#include "Canvas.h"
#include "Noise.h"
#include "Pictures.h"

#include <QPainter>
#include <QRadialGradient>

QImage drawPortrait()
{
    QImage img(303, 431, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(110, 170), 200);
    g.setColorAt(0, QColor(150, 30, 20));
    g.setColorAt(1, QColor(10, 0, 0));
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(5, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(150, 200), 90, 130);
    p.end();
    return img;
}
