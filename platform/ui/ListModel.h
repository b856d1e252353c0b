#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace platform {

// A list's rows as bytes. Rows appended since the last flush() stay unknown to the view, so adding
// many rows costs one insertion in the view.
class ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<std::string>& rows() const { return rows_; }
    void append(const std::string& text) { rows_.push_back(text); }
    // Tells the view of the rows appended since the last flush.
    void flush();
    void clear();
    void remove(int row);

private:
    std::vector<std::string> rows_;
    int shown_ = 0;
};

} // namespace platform
