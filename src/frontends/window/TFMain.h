// TFMain, the main window: a numbered wizard over one import. 1a choose a
// source file, 1b open it into the preview, 2 optionally load an import
// definition, 3a choose the mode, 3b the action and the first data row,
// 4 complete the mapping, 5 import; the run's lines appear on the result tab
// and can be exported to a workbook. The window owns no import logic: it
// builds the run data and hands it to the import run; reading files,
// definitions and settings is done by the sources layer, the mapping rules
// live in MappingRules.h.
//
// The class is split by phase:
//   TFMainLayout.cpp   the controls, menu and status bar
//   TFMainStart.cpp    start-up (administration, connections), menu, closing
//   TFMainSource.cpp   choosing and opening the source file, starting again
//   TFMainMapping.cpp  mode, action, mapping list, editing, definitions
//   TFMainRun.cpp      the import run, Escape, the results export
//
// Phases (what is enabled, shown and checked in each) follow from the
// handlers; "Opnieuw beginnen" returns to the first from any phase. During
// opening and during a run the whole window is disabled and shows the wait
// cursor. Every failure that escapes a handler is shown in an error box.
#pragma once

#include "engine/ImportRecords.h"
#include "engine/LogManager.h"
#include "frontends/window/EngineBridge.h"
#include "sources/settings/SettingsFile.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace db {
class Connection;
}

namespace brugwerk::window {

class TFAdminSelectie;
class TFileEdit;
class TFInfo;
class TFInstellingen;
class TLogModel;
class TMappingModel;
class TSourceGridModel;
class TWindowEnvironment;

// The controls, named as the wizard names them.
struct TFMainControls {
    TFileEdit* FileEdit = nullptr;
    QLabel* LabelImportbestandExtra = nullptr;
    QComboBox* ComboBoxImportbestandExtra = nullptr;
    QPushButton* ButtonLaden = nullptr;
    TFileEdit* FileEditImportDefinitie = nullptr;
    QComboBox* ComboBoxMode = nullptr;
    // Indexed by action code 1-4 (index 0 unused): "Alleen nieuwe
    // toevoegen", "Alleen bestaande wijzigen", "Bestaande verwijderen",
    // "Nieuwe toevoegen/bestaande wijzigen".
    QRadioButton* ActionButtons[5] = {};
    QSpinBox* SpinEditEersteRij = nullptr;
    QPushButton* ButtonReset = nullptr;
    QPushButton* ButtonImporteren = nullptr;
    QPushButton* ButtonDefinitieOpslaan = nullptr;
    QTableView* MappingGrid = nullptr;
    QTabWidget* Tabs = nullptr;
    QWidget* TabBronbestand = nullptr;
    QWidget* TabVerwerkingsresultaten = nullptr;
    QProgressBar* PBBronBestand = nullptr;
    QTableView* StringGrid = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QToolButton* ButtonExport = nullptr;
    QTableView* ResultGrid = nullptr;
    QLabel* StatusPanels[5] = {};
    QAction* MenuInstellingen = nullptr;
    QAction* MenuHandleiding = nullptr;
    QAction* MenuOverDitProduct = nullptr;
    QAction* MenuAfsluiten = nullptr;
};

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    // Reads the settings at `settings` (copying the template on first use),
    // creates the settings and about dialogs and makes the run log write
    // into the window's log table. Throws std::runtime_error (Dutch) when the
    // settings cannot be read.
    TFMain(TWindowEnvironment& environment, TSettingsLocation settings, QWidget* parent = nullptr);
    ~TFMain() override;

    // What happens when the window is first shown: the administration is
    // chosen and the databases connected. False when the program is to end
    // (the server is not installed, or the choice was cancelled).
    bool StartUp();

    const TFMainControls& Controls() const { return controls_; }
    TFInstellingen& SettingsDialog() { return *settingsDialog_; }
    TFInfo& AboutDialog() { return *aboutDialog_; }

    // What the window holds, for those who look at it from outside.
    const TInstellingen& Settings() const { return settings_; }
    int ChosenAction() const { return action_; }
    const TMappingTable& Mapping() const { return mapping_; }
    const std::vector<std::string>& MandatoryFields() const { return mandatoryFields_; }
    const TSourceGrid& Preview() const { return grid_; }
    const TLogTable& Log() const { return log_; }
    const TSourceGridModel& PreviewModel() const { return *previewModel_; }
    // The mapping grid's model (sorted on "Saldo veld"), and the model below.
    QSortFilterProxyModel& MappingView() const { return *mappingSorted_; }
    TMappingModel& MappingModel() const { return *mappingModel_; }
    const TLogModel& ResultModel() const { return *logModel_; }
    bool Running() const { return running_; }

    // The file the last export wrote.
    const QString& LastExport() const { return lastExport_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // TFMainLayout.cpp
    void BuildControls();
    QWidget* BuildStepsPanel();
    QWidget* BuildMappingPanel();
    QWidget* BuildTabs();
    void BuildMenuAndStatusBar();
    void ConnectHandlers();

    // TFMainStart.cpp
    void ChooseAdministration(const std::string& database, const std::string& number, int position);
    void ConnectDatabases();
    void ShowSettings();
    void OpenManual();
    void ShowAbout();
    // Runs a handler; a failure is shown in an error box.
    void Guarded(const std::function<void()>& handler);
    void ShowError(const QString& text);

    // TFMainSource.cpp
    void SourceFileChosen(const QString& name);
    void OpenSourceFile();
    void StartAgain();
    void ResetWindow();
    void FillModeList();

    // TFMainMapping.cpp
    void ModeChosen();
    void ActionChosen(int action);
    void BuildMappingList();
    void SourceColumnChosen();
    void DefaultValueEntered();
    void UpdateImportButton();
    void RedrawColumnMarkers();
    void DefinitionChosen(const QString& name);
    void LoadDefinition(const QString& name);
    void SaveDefinition();
    void EnableAllowedActions(const TMode& mode);
    void UncheckActions();

    // TFMainRun.cpp
    void Import();
    void ExportResults();

    TWindowEnvironment& environment_;
    TSettingsFile settingsFile_;
    TInstellingen settings_;
    std::unique_ptr<db::Connection> readConnection_;
    std::unique_ptr<db::Connection> writeConnection_;

    int action_ = 0;
    std::vector<std::string> mandatoryFields_;
    TMappingTable mapping_;
    TMappingTable importMapping_;
    TSourceGrid grid_;
    TLogTable log_;
    bool sourceOpened_ = false;
    bool running_ = false;
    bool closeAfterRun_ = false;
    QString lastExport_;

    TFMainControls controls_;
    QButtonGroup* actionGroup_ = nullptr;
    TFInstellingen* settingsDialog_ = nullptr;
    TFInfo* aboutDialog_ = nullptr;
    TSourceGridModel* previewModel_ = nullptr;
    TMappingModel* mappingModel_ = nullptr;
    QSortFilterProxyModel* mappingSorted_ = nullptr;
    TLogModel* logModel_ = nullptr;

    std::unique_ptr<TQtProgressBar> sourceProgress_;
    std::unique_ptr<TQtProgressBar> runProgress_;
    std::unique_ptr<TQtMessagePump> pump_;
    std::unique_ptr<TQtMessageBox> messageBox_;
};

}  // namespace brugwerk::window
