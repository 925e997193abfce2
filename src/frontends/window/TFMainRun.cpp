// Step 5: the import run, stopped by Escape, and the export of its results.
#include "frontends/window/TFMain.h"

#include "base/Folders.h"
#include "engine/ImportManager.h"
#include "frontends/window/LogModel.h"
#include "frontends/window/MappingRules.h"
#include "frontends/window/ResultsExport.h"
#include "frontends/window/TFInstellingen.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <chrono>
#include <exception>

namespace brugwerk::window {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

void TFMain::Import() {
    // A second call while a run is in progress does nothing.
    if (running_) return;
    // Any exception from the run is stored rather than shown at once. This lets the cursor, the
    // enabled state and running_ be restored before an error box appears.
    std::exception_ptr failure;
    bool modeMissing = false;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The engine receives the account settings, the write connection and the progress bar
        // before the mode is looked up.
        TImportManager::SetConnection(settings_.AdministrationCode, settings_.UserName, settings_.Password,
                                      writeConnection_.get());
        TImportManager::SetProgressBar(runProgress_.get());
        const TMode mode = TImportManager::FindMode(controls_.ComboBoxMode->currentText().toStdString());
        if (mode.ImportObject == nullptr) {
            modeMissing = true;
        } else {
            controls_.Tabs->setCurrentWidget(controls_.TabVerwerkingsresultaten);
            TImportData data;
            data.Action = static_cast<std::uint8_t>(action_);
            data.FirstRow = controls_.SpinEditEersteRij->value();
            data.DateFormat = settingsDialog_->DateFormat();
            data.ThousandSeparator = settingsDialog_->ThousandSeparator();
            data.DecimalSeparator = settingsDialog_->DecimalSeparator();
            // The table is kept in a member because data.Mapping points to it for the whole run.
            // It is emptied again after the run.
            importMapping_ = ImportMapping(mapping_);
            data.Mapping = &importMapping_;
            data.MandatoryFields = mandatoryFields_;
            data.MappedFreeFields = MappedFreeFields(mapping_);
            data.Grid = &grid_;
            data.Log = nullptr;

            // Set just before the run, so that closeEvent asks for a stop instead of closing.
            running_ = true;
            // The Escape guard lives only for the RunImport call.
            TEscapeStopsRun escape;
            TImportManager::RunImport(data, mode.ImportObject);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // These steps run in every case: after a finished run, a failed run or a missing mode.
    running_ = false;
    importMapping_ = TMappingTable();
    logModel_->Refresh();
    if (logModel_->rowCount() > 0) controls_.ResultGrid->scrollToBottom();
    QApplication::restoreOverrideCursor();
    setEnabled(true);

    if (modeMissing) ShowError(Q(texts::ModeNotFound));
    // Rethrowing the stored exception is how its message is recovered. Exceptions that are not
    // std::exception get a generic text.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            ShowError(QString::fromUtf8(error.what()));
        } catch (...) {
            ShowError(QStringLiteral("Er is een onbekende fout opgetreden."));
        }
    }
    // A close asked for during the run is carried out here, after the run has ended.
    if (closeAfterRun_) close();
}

void TFMain::ExportResults() {
    logModel_->Refresh();   // the grid shows what the workbook gets
    // The file goes to the temporary folder under a path built from the current time. It is opened
    // with the desktop's program, and its name is kept in lastExport_.
    const std::filesystem::path file = ExportPath(base::TempFolder(), std::chrono::system_clock::now());
    ExportLogTable(log_, file);
    lastExport_ = QString::fromStdString(file.string());
    environment_.OpenDocument(lastExport_);
}

}  // namespace brugwerk::window
