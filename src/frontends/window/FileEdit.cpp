/*
 * Builds the file or folder field from a line edit and a tool button laid out side by side, and
 * sends both ways of choosing a name to Chosen. The button runs Browse, which asks the window
 * environment for a name. Enter in the line announces the text as it stands, without checking it.
 */
#include "frontends/window/FileEdit.h"

#include "frontends/window/WindowEnvironment.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace brugwerk::window {

TFileEdit::TFileEdit(TWindowEnvironment& environment, Kind kind, QString title, QString filter, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      kind_(kind),
      title_(std::move(title)),
      filter_(std::move(filter)),
      line_(new QLineEdit(this)),
      button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(line_, 1);
    layout->addWidget(button_);
    button_->setIcon(style()->standardIcon(kind_ == Kind::Directory ? QStyle::SP_DirOpenIcon
                                                                    : QStyle::SP_DialogOpenButton));
    button_->setToolTip(title_);
    // Focus given to the field goes to the line.
    setFocusProxy(line_);

    connect(button_, &QToolButton::clicked, this, &TFileEdit::Browse);
    connect(line_, &QLineEdit::returnPressed, this, [this] { emit Chosen(line_->text()); });
}

QString TFileEdit::Text() const { return line_->text(); }

void TFileEdit::SetText(const QString& text) { line_->setText(text); }

void TFileEdit::Browse() {
    // The picker starts at the typed name, or at the folder set by SetFolder when the line is
    // empty.
    const QString start = line_->text().isEmpty() ? folder_ : line_->text();
    const QString name = kind_ == Kind::Directory ? environment_.ChooseDirectory(this, title_, start)
                                                  : environment_.ChooseOpenFile(this, title_, start, filter_);
    // An empty result leaves the line unchanged and emits nothing.
    if (name.isEmpty()) return;
    line_->setText(name);
    emit Chosen(name);
}

}  // namespace brugwerk::window
