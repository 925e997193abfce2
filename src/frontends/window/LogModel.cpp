/*
 * Presents the run log table through Qt's table model while the table grows underneath it. rows_
 * holds how many rows the view has been told about; Refresh compares that with the table's size
 * and announces only the difference.
 */
#include "frontends/window/LogModel.h"

#include "frontends/window/LogColumns.h"

namespace brugwerk::window {

TLogModel::TLogModel(const TLogTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    Refresh();
}

void TLogModel::Refresh() {
    const int rows = static_cast<int>(table_.Rows().size());
    if (rows == rows_) return;
    // Growth is announced as inserted rows: going from 5 to 8 rows inserts rows 5 to 7. Shrinking
    // resets the whole model, since it is unknown which rows vanished.
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
}

int TLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant TLogModel::data(const QModelIndex& index, int role) const {
    // Checks against the table rather than rows_, because the table may have changed before
    // Refresh ran.
    if (!index.isValid() || index.row() >= static_cast<int>(table_.Rows().size())) return {};
    if (role != Qt::DisplayRole) return {};
    const TLogTableRow& row = table_.Rows()[static_cast<std::size_t>(index.row())];
    return QString::fromStdString(LogCellText(row, static_cast<LogColumn>(index.column())));
}

QVariant TLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < LogColumnCount) {
        return QString::fromUtf8(LogColumnCaption(static_cast<LogColumn>(section)));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace brugwerk::window
