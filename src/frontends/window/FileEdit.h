// A file or folder field: a line to type the name in and a button that
// opens the picker (through the window's environment). Disabling the field
// disables both. A name accepted in the picker, or Enter pressed in the
// line, is announced with Chosen.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace brugwerk::window {

class TWindowEnvironment;

class TFileEdit : public QWidget {
    Q_OBJECT
public:
    enum class Kind { ExistingFile, Directory };

    // `filter` as description|patterns pairs; unused for a folder.
    TFileEdit(TWindowEnvironment& environment, Kind kind, QString title, QString filter, QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // The folder the picker starts in.
    void SetFolder(const QString& folder) { folder_ = folder; }
    const QString& Folder() const { return folder_; }

    QLineEdit* Line() const { return line_; }
    QToolButton* Button() const { return button_; }

    // Opens the picker, as the button does.
    void Browse();

signals:
    void Chosen(const QString& name);

private:
    TWindowEnvironment& environment_;
    Kind kind_;
    QString title_;
    QString filter_;
    QString folder_;
    QLineEdit* line_;
    QToolButton* button_;
};

}  // namespace brugwerk::window
