/*
 * Edits the cells of the mapping grid. The source-field column gets a combo box filled from the
 * mapping model's source choices, and other columns get the default editor, with line edits
 * limited in length. setModelData writes back only a changed value, so opening and closing an
 * editor leaves the model untouched.
 */
#include "frontends/window/MappingDelegate.h"

#include "engine/ImportRecords.h"
#include "frontends/window/MappingModel.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace brugwerk::window {

namespace {

bool IsSourceField(const QModelIndex& index) {
    return index.column() == TMappingModel::Column(MappingColumn::SourceField);
}

// The mapping model behind the view's model (which may be a sorting proxy).
const TMappingModel* MappingModelOf(const QModelIndex& index) {
    // Unwraps proxy after proxy down to the source model. It gives null when that model is not a
    // TMappingModel, and the combo then starts empty.
    const QAbstractItemModel* model = index.model();
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model)) model = proxy->sourceModel();
    return qobject_cast<const TMappingModel*>(model);
}

}  // namespace

QWidget* TMappingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (IsSourceField(index)) {
        auto* combo = new QComboBox(parent);
        if (const TMappingModel* model = MappingModelOf(index)) combo->addItems(model->SourceChoices());
        combo->setMaxVisibleItems(20);
        // Activating an item commits it and closes the editor at once, without waiting for focus
        // to leave. const is cast away because createEditor is const but emitting the signals is
        // not.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto* self = const_cast<TMappingDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Every line edit the default delegate creates gets the default-value length limit,
        // whatever its column.
        line->setMaxLength(static_cast<int>(TMappingTable::StandaardwaardeLength));
    }
    return editor;
}

void TMappingDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && IsSourceField(index)) {
        // A value that is not among the choices (findText gives -1) selects the first item.
        combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::EditRole).toString())));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TMappingDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && IsSourceField(index)) {
        // Comparing with the current edit value skips a setData that would change nothing.
        if (combo->currentText() != index.data(Qt::EditRole).toString()) {
            model->setData(index, combo->currentText(), Qt::EditRole);
        }
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (line->text() != index.data(Qt::EditRole).toString()) model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace brugwerk::window
