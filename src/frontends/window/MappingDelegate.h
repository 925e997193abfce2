// Editors of the mapping grid: "Bronveld" is a drop-down list over the
// source choices of the mapping model, whose choice is posted at once;
// "Standaardwaarde" is a line of at most 255 characters.
#pragma once

#include <QStyledItemDelegate>

namespace brugwerk::window {

class TMappingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace brugwerk::window
