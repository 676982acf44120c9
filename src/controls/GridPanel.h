#pragma once

#include "Panel.h"

#include <QList>
#include <QStringList>

// A panel whose children stand in the cells of a grid. Columns and rows are
// given as "ssAbsolute <pixels>" or "ssPercent <share>"; each child names its
// cell in the dynamic properties "column" and "row" and is placed inside the
// cell by its own alignment.
class TGridPanel : public TPanel
{
    Q_OBJECT
    Q_PROPERTY(QStringList columnCollection READ columnCollection WRITE setColumnCollection)
    Q_PROPERTY(QStringList rowCollection READ rowCollection WRITE setRowCollection)

public:
    explicit TGridPanel(QWidget *parent = nullptr);

    QStringList columnCollection() const { return FColumns; }
    void setColumnCollection(const QStringList &columns);
    QStringList rowCollection() const { return FRows; }
    void setRowCollection(const QStringList &rows);

    // Absolute sizes are taken as they are; the length left over is shared by
    // the percent sizes in proportion to their values, each share cut to whole
    // pixels, and what the cutting leaves goes to the last one when it is a
    // percent size.
    static QList<int> sizeCells(const QStringList &sizes, int length);

protected:
    void placeChildren() override;

private:
    QStringList FColumns;
    QStringList FRows;
};
