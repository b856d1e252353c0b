/*
 * Shows the view only the first shown_ rows of rows_; flush announces the rows appended since as
 * one insertion, and remove flushes first so that the view knows the row it removes.
 */
#include "platform/ui/ListModel.h"

#include "platform/ui/QtText.h"

namespace platform {

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_)
        return {};
    return toQString(rows_[static_cast<std::size_t>(index.row())]);
}

void ListModel::flush()
{
    const int total = static_cast<int>(rows_.size());
    if (total == shown_)
        return;
    // With 3 rows shown and 5 held, this announces rows 3 to 4.
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

void ListModel::remove(int row)
{
    flush();
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    --shown_;
    endRemoveRows();
}

void ListModel::clear()
{
    beginResetModel();
    rows_.clear();
    shown_ = 0;
    endResetModel();
}

} // namespace platform
