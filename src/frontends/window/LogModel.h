// The result grid: a read-only table model over the run log table, with the
// columns "Tijd", "Soort", "Regel", "Melding". The run appends to the table
// without telling anyone; Refresh, called after every row's pending events
// and after the run, shows the lines added since.
#pragma once

#include "engine/LogManager.h"

#include <QAbstractTableModel>

namespace brugwerk::window {

class TLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The table is not owned and must outlive the model.
    explicit TLogModel(const TLogTable& table, QObject* parent = nullptr);

    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TLogTable& table_;
    int rows_ = 0;
};

}  // namespace brugwerk::window
