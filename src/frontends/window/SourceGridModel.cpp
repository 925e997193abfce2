/*
 * Shows a TSourceGrid to Qt views with the grid's first row and column moved into the headers, so
 * every model index is shifted by one into the grid. Only the row and column counts are cached:
 * Reload takes them and Detach sets them to zero. Cell text is read from the grid on every
 * request, so Reload must follow any change in the grid's size. Header colours come from the
 * marked column set, which SetMarkedColumns replaces and announces, and edits go into the grid
 * only while the model is editable.
 */
#include "frontends/window/SourceGridModel.h"

#include <QColor>

#include <algorithm>

namespace brugwerk::window {

const QColor TSourceGridModel::MappedColour = QColor(0, 128, 0);
const QColor TSourceGridModel::UnmappedColour = QColor(255, 0, 0);

TSourceGridModel::TSourceGridModel(TSourceGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
    Reload();
}

void TSourceGridModel::Reload() {
    beginResetModel();
    // The grid's header row and column are not data, so a grid with one row or none gives 0 model
    // rows.
    rows_ = std::max(0, grid_.RowCount() - 1);
    columns_ = std::max(0, grid_.ColCount() - 1);
    endResetModel();
}

void TSourceGridModel::Detach() {
    beginResetModel();
    rows_ = 0;
    columns_ = 0;
    endResetModel();
}

void TSourceGridModel::SetEditable(bool editable) { editable_ = editable; }

void TSourceGridModel::SetMarkedColumns(std::set<int> columns) {
    marked_ = std::move(columns);
    // Only the horizontal header shows the marking, so only its sections are redrawn; with no
    // columns there is nothing to announce.
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

int TSourceGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TSourceGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

namespace {

QString CellText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QVariant TSourceGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Cell takes the column first, so model row 0, column 0 reads grid cell (1, 1), the
            // first data cell.
            return CellText(grid_.Cell(index.column() + 1, index.row() + 1));
        case Qt::ForegroundRole:
            // Cells are black in every case; only the horizontal header uses the mapped and
            // unmapped colours.
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

bool TSourceGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || !index.isValid() || role != Qt::EditRole) return false;
    // The text goes into the grid as UTF-8, and the views are told that only this one cell
    // changed.
    grid_.SetCell(index.column() + 1, index.row() + 1, value.toString().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant TSourceGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool horizontal = orientation == Qt::Horizontal;
    switch (role) {
        case Qt::DisplayRole:
            // Horizontal section 2 reads grid cell (3, 0); vertical section 2 reads cell (0, 3).
            return CellText(horizontal ? grid_.Cell(section + 1, 0) : grid_.Cell(0, section + 1));
        case Qt::ForegroundRole:
            if (!horizontal) return QColor(Qt::black);
            return marked_.count(section) > 0 ? MappedColour : UnmappedColour;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

Qt::ItemFlags TSourceGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid()) flags |= Qt::ItemIsEditable;
    return flags;
}

}  // namespace brugwerk::window
