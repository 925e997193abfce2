// What the window asks of its surroundings rather than of the user's clicks
// in it: message boxes, file and folder pickers, modal dialogs, and opening
// a document or web address with the desktop's program. TWindowEnvironment
// does all this with Qt; tests put a recording one in its place, so that no
// modal loop waits for a click.
#pragma once

#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

namespace brugwerk::window {

class TWindowEnvironment {
public:
    virtual ~TWindowEnvironment() = default;

    // An error box with an OK button, or with a Cancel button instead.
    virtual void ShowError(QWidget* parent, const QString& text, bool cancelButton = false);
    // A plain message box with an OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text);
    // A question box with Yes and No; true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& title, const QString& question);

    // File pickers; an empty text when the user cancels. `filter` is written
    // as description|patterns pairs ("CSV bestanden|*.csv|...").
    virtual QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter);
    // Asks before an existing file is replaced; `suffix` is added to a name
    // without one.
    virtual QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& filter, const QString& suffix);
    virtual QString ChooseDirectory(QWidget* parent, const QString& title, const QString& folder);

    // Shows the dialog modally; its result (QDialog::Accepted or Rejected).
    virtual int ExecDialog(QDialog& dialog);

    // Opens a file, or a web address, with the program the desktop
    // associates with it; false when there is none.
    virtual bool OpenDocument(const QString& file);
    virtual bool OpenUrl(const QUrl& url);
};

// "Excel werkmap|*.xls;*.xlsx|Alle bestanden|*.*" as Qt's file dialogs take
// it: "Excel werkmap (*.xls *.xlsx);;Alle bestanden (*.*)". A description
// that already names its patterns in parentheses is kept as it is.
QString QtFileFilter(const QString& pairs);

}  // namespace brugwerk::window
