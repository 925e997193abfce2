// The main window's life: creation (settings, dialogs, the run log's
// table), start-up (administration and database connections), the menu, and
// closing.
#include "frontends/window/TFMain.h"

#include "db/Database.h"
#include "engine/ImportManager.h"
#include "frontends/window/FileEdit.h"
#include "frontends/window/LogModel.h"
#include "frontends/window/MappingModel.h"
#include "frontends/window/SourceGridModel.h"
#include "frontends/window/TFAdminSelectie.h"
#include "frontends/window/TFInfo.h"
#include "frontends/window/TFInstellingen.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowPicture.h"
#include "frontends/window/WindowTexts.h"
#include "saldo/Saldo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSortFilterProxyModel>

namespace brugwerk::window {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TFMain::TFMain(TWindowEnvironment& environment, TSettingsLocation settings, QWidget* parent)
    : QMainWindow(parent), environment_(environment), settingsFile_(std::move(settings)) {
    setWindowTitle(Q(texts::ApplicationTitle));
    setWindowIcon(QIcon(BrugwerkPicture(64)));
    setObjectName(QStringLiteral("TFMain"));
    setMinimumSize(840, 713);
    resize(840, 713);

    // settings_ is filled from the settings location before the controls and dialogs are made.
    settingsFile_.Open(settings_);
    BuildControls();
    settingsDialog_ = new TFInstellingen(environment_, this);
    aboutDialog_ = new TFInfo(environment_, this);

    // The engine's log goes into log_. The message pump refreshes the log's model with each call
    // it makes.
    TLogManager::SetLogTable(&log_);
    pump_ = std::make_unique<TQtMessagePump>([this] { logModel_->Refresh(); });
    messageBox_ = std::make_unique<TQtMessageBox>(environment_, this);

    // Handlers are connected before ResetWindow, and ResetWindow sets the initial state of every
    // control.
    ConnectHandlers();
    ResetWindow();

    // The window is centred on the primary screen's free area, when a primary screen exists.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TFMain::~TFMain() {
    // Nothing of the engine may point into this window once it is gone.
    TImportManager::SetProgressBar(nullptr);
    TImportManager::SetConnection({}, {}, {}, nullptr);
    TLogManager::SetLogTable(nullptr);
    // The views and their models go before the tables they show.
    delete takeCentralWidget();
    delete mappingSorted_;
    delete mappingModel_;
    delete previewModel_;
    delete logModel_;
    // The pump and the message box go next, and the database connections go last.
    pump_.reset();
    messageBox_.reset();
    writeConnection_.reset();
    readConnection_.reset();
}

bool TFMain::StartUp() {
    // The selection dialog reports each chosen administration through ChooseAdministration, which
    // records it in the settings and the status bar.
    TFAdminSelectie selection(
        environment_, settings_,
        [this](const std::string& database, const std::string& number, int position) {
            ChooseAdministration(database, number, position);
        },
        this);
    // Start-up fails when the server software is missing. The error box then has a Cancel button
    // instead of OK.
    if (!saldo::IsInstalled()) {
        environment_.ShowError(this, Q(texts::ServerNotInstalled), true);
        return false;
    }
    // If the dialog is not accepted, no connections are made and false is returned.
    if (environment_.ExecDialog(selection) != QDialog::Accepted) return false;
    ConnectDatabases();
    return true;
}

void TFMain::ChooseAdministration(const std::string& database, const std::string& number, int position) {
    settingsFile_.ChooseAdministration(settings_, database, number, position);
    controls_.StatusPanels[2]->setText(QString::fromStdString(settings_.AdministrationCode));
}

void TFMain::ConnectDatabases() {
    try {
        // The old connections are closed before the new ones open. If opening the write connection
        // throws, the read connection stays open and the stored dialog settings are not read.
        readConnection_.reset();
        writeConnection_.reset();
        readConnection_ =
            std::make_unique<db::Connection>(settings_.ReadConnectionString, db::Connection::OpenMode::Existing);
        writeConnection_ =
            std::make_unique<db::Connection>(settings_.WriteConnectionString, db::Connection::OpenMode::Existing);
        settingsFile_.ReadDialogSettings(settings_);
        settingsDialog_->LoadStored(settings_);
        controls_.FileEdit->SetFolder(QString::fromStdString(settings_.ImportFileDir));
        controls_.FileEditImportDefinitie->SetFolder(QString::fromStdString(settings_.DefinitionDir));
    } catch (const std::exception& error) {
        // A failed connection is only reported, and start-up still counts as successful.
        ShowError(Q(texts::DatabaseConnectFailed) + QString::fromUtf8(error.what()));
    }
}

void TFMain::ShowSettings() {
    if (environment_.ExecDialog(*settingsDialog_) == QDialog::Accepted) {
        // When the dialog is accepted, its account and folder fields are saved, and both file
        // pickers start in the new folders.
        settingsFile_.SaveDialogSettings(settings_, settingsDialog_->UserName(), settingsDialog_->Password(),
                                         settingsDialog_->ImportFileDir(), settingsDialog_->DefinitionDir());
        controls_.FileEdit->SetFolder(QString::fromStdString(settings_.ImportFileDir));
        controls_.FileEditImportDefinitie->SetFolder(QString::fromStdString(settings_.DefinitionDir));
        return;
    }
    // Edits of the stored fields are discarded; the reading formats stay.
    TInstellingen stored = settings_;
    settingsFile_.ReadDialogSettings(stored);
    settingsDialog_->LoadStored(stored);
}

void TFMain::OpenManual() {
    environment_.OpenDocument(QDir(QCoreApplication::applicationDirPath()).filePath(Q(texts::ManualFile)));
}

void TFMain::ShowAbout() { environment_.ExecDialog(*aboutDialog_); }

// Only std::exception is caught and shown. Any other exception passes on to the caller.
void TFMain::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

void TFMain::ShowError(const QString& text) { environment_.ShowError(this, text); }

void TFMain::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The run stops after the row in hand; the window closes when it has
        // logged its end, so no row is left half done.
        closeAfterRun_ = true;
        TImportManager::RequestStop();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace brugwerk::window
