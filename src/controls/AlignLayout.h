#pragma once

#include <QLayout>
#include <QList>

// Places the children of its container by the alignment rules of Placement.h
// whenever the container changes size or a child asks to be placed again, in
// the container's contents rectangle; the children of a grid panel stand in
// the cells they name. It follows the container's size and never asks for one.
class TAlignLayout final : public QLayout
{
    Q_OBJECT

public:
    explicit TAlignLayout(QWidget *container);
    ~TAlignLayout() override;

    // Gives root and every widget below it that holds aligned or gridded
    // children a layout of their own, with those children in it. Settings that
    // cannot be read are refused here, before anything is shown.
    static void installOn(QWidget *root);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> FItems;
};
