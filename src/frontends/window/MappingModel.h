// The mapping grid of step 4: a table model over the window's mapping
// table. Columns "Saldo veld", "Verplicht", "Vrijveld", "Bronveld",
// "Standaardwaarde"; only "Bronveld" and "Standaardwaarde" can be edited,
// "Verplicht" and "Vrijveld" are read-only check boxes. An edit goes through
// the mapping rules (a column removes the default value, a default value the
// column) and is then announced, so that the window can redraw its column
// markers and look at "5. Importeren" again.
#pragma once

#include "engine/ImportRecords.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace brugwerk::window {

enum class MappingColumn { SaldoField, Mandatory, FreeField, SourceField, Default };
inline constexpr int MappingColumnCount = 5;

class TMappingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The table is not owned and must outlive the model.
    explicit TMappingModel(TMappingTable& mapping, QObject* parent = nullptr);

    // Takes the table's present rows (after it was rebuilt or a definition
    // was applied; such changes are not announced as edits).
    void Reload();

    // The choices of "Bronveld": an empty entry, then the source file's
    // column letters.
    void SetSourceChoices(QStringList choices);
    const QStringList& SourceChoices() const { return choices_; }

    static int Column(MappingColumn column) { return static_cast<int>(column); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The user chose a source column (or the empty entry) for a row.
    void SourceColumnChosen(int row);
    // The user entered a default value for a row.
    void DefaultValueEntered(int row);

private:
    TMappingTable& mapping_;
    int rows_ = 0;
    QStringList choices_;
};

}  // namespace brugwerk::window
