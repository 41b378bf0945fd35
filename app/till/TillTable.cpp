#include "TillTable.h"

TillTable::TillTable(const TillModel& model, List list, QObject* parent)
    : QAbstractTableModel(parent), m_model(model), m_list(list)
{
}

const std::vector<TillColumn>& TillTable::columns() const
{
    return m_list == List::Cash ? TillModel::cashColumns() : TillModel::productColumns();
}

int TillTable::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_list == List::Cash ? m_model.cashRowCount() : m_model.productRowCount();
}

int TillTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant TillTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TillColumn& c = columns().at(size_t(index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (c.kind == TillColumn::Kind::Text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    return m_list == List::Cash ? m_model.cashText(index.row(), index.column())
                                : m_model.productText(index.row(), index.column());
}

QVariant TillTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns().at(size_t(section)).caption;
}

Qt::ItemFlags TillTable::flags(const QModelIndex& index) const
{
    // Rows can be looked at and selected, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TillTable::reload()
{
    beginResetModel();
    endResetModel();
}

void TillTable::repaint()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}
