// The preview of the source file: a table model over the source grid the
// run reads. Model row r, column c is grid cell (c + 1, r + 1); the grid's
// row 0 (column letters) is the horizontal header, its column 0 (row
// numbers) the vertical header. Column letters of mapped columns are shown
// green, the others red; the cells in black. Once made editable, what the
// user types is written into the grid, so the import reads the edited text.
#pragma once

#include "engine/ImportRecords.h"

#include <QAbstractTableModel>

#include <set>

namespace brugwerk::window {

class TSourceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid is not owned and must outlive the model.
    explicit TSourceGridModel(TSourceGrid& grid, QObject* parent = nullptr);

    // The header colours.
    static const QColor MappedColour;
    static const QColor UnmappedColour;

    // Takes the grid's present size and contents. While the grid is being
    // refilled the model is first detached (it then shows nothing).
    void Reload();
    void Detach();

    void SetEditable(bool editable);
    bool Editable() const { return editable_; }

    // The 0-based source columns whose letters are marked as mapped.
    void SetMarkedColumns(std::set<int> columns);
    const std::set<int>& MarkedColumns() const { return marked_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TSourceGrid& grid_;
    int rows_ = 0;
    int columns_ = 0;
    bool editable_ = false;
    std::set<int> marked_;
};

}  // namespace brugwerk::window
