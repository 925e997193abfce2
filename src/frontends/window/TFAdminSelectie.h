// The administration selection ("Administratie selectie"), shown once at
// start-up. On creation it opens its own connection to the system database
// (the settings' ConnectionString), lists "ADMINISTRATIES" in query order
// and preselects the last chosen position when the list has it. A failure
// shows "Er is een fout opgetreden tijdens het verbinden met de database: "
// with the reason; the list then stays empty and only cancelling is left.
#pragma once

#include "engine/ImportRecords.h"

#include <QDialog>

#include <functional>
#include <string>

class QPushButton;
class QTreeWidget;

namespace brugwerk::window {

class TWindowEnvironment;

class TFAdminSelectie : public QDialog {
    Q_OBJECT
public:
    // Told the chosen administration: database name, number and list
    // position. It may throw (a refused name, a settings file that cannot
    // be written); the dialog then shows the reason and stays open.
    using Choose = std::function<void(const std::string& database, const std::string& number, int position)>;

    TFAdminSelectie(TWindowEnvironment& environment, const TInstellingen& settings, Choose choose,
                    QWidget* parent);

    // "&Selecteren": nothing without a selected item; otherwise the choice is
    // handed on and the dialog closes with OK.
    void Select();

    QTreeWidget* ListViewAdmins;
    QPushButton* ButtonSelecteren;
    QPushButton* ButtonAnnuleren;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList(const TInstellingen& settings);

    TWindowEnvironment& environment_;
    Choose choose_;
};

}  // namespace brugwerk::window
