#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A plain container: fills itself with its colour, shows its caption centred
// (where its children leave it visible) and places its aligned children.
class TPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit TPanel(QWidget *parent = nullptr);

    // Without a colour of its own the panel has the button face of the palette.
    QColor color() const;
    void setColor(const QColor &color);

    QString caption() const { return FCaption; }
    void setCaption(const QString &caption);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    virtual void placeChildren();

private:
    QColor FColor;
    QString FCaption;
};
