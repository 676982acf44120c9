#pragma once

#include <QColor>
#include <QWidget>

// A rectangle drawn with a pen around a brush; one pen width high it is a rule.
class TShape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)

public:
    explicit TShape(QWidget *parent = nullptr);

    QColor penColor() const { return FPenColor; }
    void setPenColor(const QColor &color);
    int penWidth() const { return FPenWidth; }
    void setPenWidth(int width);
    QColor brushColor() const { return FBrushColor; }
    void setBrushColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor FPenColor = Qt::black;
    int FPenWidth = 1;
    QColor FBrushColor = Qt::white;
};
