#pragma once

#include "TillModel.h"

#include <QAbstractTableModel>

// One of the till's lists as a read-only table for a grid: the cells are
// the model's texts, read when the grid paints them.
class TillTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class List
    {
        Cash,
        Products
    };

    TillTable(const TillModel& model, List list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The model read another list.
    void reload();
    // Same rows, values changed.
    void repaint();

private:
    const std::vector<TillColumn>& columns() const;

    const TillModel& m_model;
    List m_list;
};
