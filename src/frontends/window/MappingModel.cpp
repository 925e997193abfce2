/*
 * Presents the referenced mapping table to Qt views as five columns, reading every cell straight
 * from the table's rows, so the only cached state is the row count taken at a reset. Edits to the
 * source and default cells pass through ChooseSourceColumn and EnterDefaultValue, which may clear
 * the other cell of the same row. For that reason the whole row is reported changed before the
 * matching signal is emitted. Reload has to be called whenever the table's row count changes
 * outside the model, since rowCount reports the cached count.
 */
#include "frontends/window/MappingModel.h"

#include "frontends/window/MappingRules.h"
#include "frontends/window/WindowTexts.h"

namespace brugwerk::window {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TMappingModel::TMappingModel(TMappingTable& mapping, QObject* parent) : QAbstractTableModel(parent), mapping_(mapping) {
    // Takes the row count at once, so views attached right after construction see the table's
    // rows.
    Reload();
}

void TMappingModel::Reload() {
    beginResetModel();
    // rows_ is set between the begin and end of the reset, so views never see a count that
    // disagrees with the reset they are told of.
    rows_ = static_cast<int>(mapping_.Rows.size());
    endResetModel();
}

void TMappingModel::SetSourceChoices(QStringList choices) { choices_ = std::move(choices); }

int TMappingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TMappingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MappingColumnCount;
}

QVariant TMappingModel::data(const QModelIndex& index, int role) const {
    // Checks the live table size as well, since rows_ can lag behind the table until Reload runs;
    // an index past the table's end yields no data.
    if (!index.isValid() || index.row() >= static_cast<int>(mapping_.Rows.size())) return {};
    const TMappingRow& row = mapping_.Rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<MappingColumn>(index.column());
    if (role == Qt::CheckStateRole) {
        // VERPLICHT and VRIJVELD count as checked only when they are exactly 1; any other value
        // shows as unchecked.
        if (column == MappingColumn::Mandatory) return row.VERPLICHT == 1 ? Qt::Checked : Qt::Unchecked;
        if (column == MappingColumn::FreeField) return row.VRIJVELD == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (column) {
        case MappingColumn::SaldoField: return Text(row.SALDOVELD);
        case MappingColumn::SourceField: return Text(row.KOLOM);
        case MappingColumn::Default: return Text(row.STANDAARDWAARDE);
        case MappingColumn::Mandatory:
        // These two columns show only a check box, without text.
        case MappingColumn::FreeField: return {};
    }
    return {};
}

bool TMappingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= static_cast<int>(mapping_.Rows.size())) {
        return false;
    }
    TMappingRow& row = mapping_.Rows[static_cast<std::size_t>(index.row())];
    const QString text = value.toString();
    const auto column = static_cast<MappingColumn>(index.column());
    if (column == MappingColumn::SourceField) {
        // The letter is cut to KolomLength characters before the rules see it, so a longer entry
        // is stored truncated.
        ChooseSourceColumn(row, text.left(static_cast<qsizetype>(TMappingTable::KolomLength)).toStdString());
        // All five cells of the row are announced, because choosing a column can also clear the
        // default value in the same row.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), MappingColumnCount - 1));
        emit SourceColumnChosen(index.row());
        return true;
    }
    if (column == MappingColumn::Default) {
        // The default value is cut to StandaardwaardeLength characters, and a non-empty one clears
        // the column letter, so the whole row is reported again.
        EnterDefaultValue(row, text.left(static_cast<qsizetype>(TMappingTable::StandaardwaardeLength)).toStdString());
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), MappingColumnCount - 1));
        emit DefaultValueEntered(index.row());
        return true;
    }
    // Saldo veld, Verplicht and Vrijveld accept no edit here.
    return false;
}

QVariant TMappingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and every role other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (static_cast<MappingColumn>(section)) {
        case MappingColumn::SaldoField: return QString::fromUtf8(texts::ColumnSaldoField);
        case MappingColumn::Mandatory: return QString::fromUtf8(texts::ColumnMandatory);
        case MappingColumn::FreeField: return QString::fromUtf8(texts::ColumnFreeField);
        case MappingColumn::SourceField: return QString::fromUtf8(texts::ColumnSourceField);
        case MappingColumn::Default: return QString::fromUtf8(texts::ColumnDefault);
    }
    return {};
}

Qt::ItemFlags TMappingModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const auto column = static_cast<MappingColumn>(index.column());
    // Only these two columns become editable; the check box columns get no user-checkable flag, so
    // a click cannot toggle them.
    if (column == MappingColumn::SourceField || column == MappingColumn::Default) flags |= Qt::ItemIsEditable;
    return flags;
}

}  // namespace brugwerk::window
