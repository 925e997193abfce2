/*
 * Implements the recording environment and the window harness that the window tests drive.
 * RecordingEnvironment answers every message box, picker and dialog call: it records what the
 * window asked and replies from queued paths, fixed answers or the OnDialog handler. WindowHarness
 * registers counting test modes with the import manager, writes a settings file aimed at the
 * fixture server, and Start builds the main window and runs its start-up with an automatic
 * administration choice. The remaining members work the window's controls as a user would and read
 * its models back into strings; they need Window set, either by Start or by the test itself.
 */
#include "harness/WindowHarness.h"

#include "engine/Import.h"
#include "engine/ImportManager.h"
#include "frontends/window/FileEdit.h"
#include "frontends/window/LogModel.h"
#include "frontends/window/MappingModel.h"
#include "frontends/window/TFAdminSelectie.h"
#include "modes/TImportRelaties.h"
#include "saldo/Saldo.h"
#include "sources/definition/DefinitionText.h"
#include "sources/definition/ImportDefinition.h"
#include "sources/settings/IniFile.h"
#include "support/Workbook.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTreeWidget>

namespace brugwerk::test {

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// The import object of the test modes: every row counts as one new record.
class CountingImport : public TImport {
public:
    void AddNew(int, TImportResult& result) override { Succeed(result); }
    void ModifyExisting(int, TImportResult& result) override { Succeed(result); }
    void AddOrModify(int, TImportResult& result) override { Succeed(result); }
    void DeleteExisting(int, TImportResult& result) override { Succeed(result); }

private:
    static void Succeed(TImportResult& result) {
        result.Success = true;
        result.NewCount = 1;
        result.ChangedCount = 0;
        result.DeletedCount = 0;
        result.FailedCount = 0;
    }
};

// The manager is given raw pointers to these objects. Keeping them in a function-local static,
// never emptied here, keeps pointers from earlier harnesses valid until the program ends.
std::vector<std::unique_ptr<CountingImport>>& TestImports() {
    static std::vector<std::unique_ptr<CountingImport>> imports;
    return imports;
}

}  // namespace

void RecordingEnvironment::ShowError(QWidget*, const QString& text, bool cancelButton) {
    // Errors are recorded with kind "fout" together with whether a cancel button was asked for;
    // messages use kind "melding" and questions use "vraag".
    Boxes.push_back({"fout", "Fout", S(text), cancelButton});
}

void RecordingEnvironment::ShowMessage(QWidget*, const QString& text) { Boxes.push_back({"melding", "", S(text)}); }

bool RecordingEnvironment::Confirm(QWidget*, const QString& title, const QString& question) {
    Boxes.push_back({"vraag", S(title), S(question)});
    // Every confirmation gets the same preset ConfirmAnswer.
    return ConfirmAnswer;
}

QString RecordingEnvironment::ChooseOpenFile(QWidget*, const QString&, const QString&, const QString&) {
    // Paths are handed out in queue order, one per call; an empty queue returns an empty string.
    if (OpenFiles.empty()) return {};
    QString file = OpenFiles.front();
    OpenFiles.pop_front();
    return file;
}

QString RecordingEnvironment::ChooseSaveFile(QWidget*, const QString&, const QString&, const QString&,
                                             const QString&) {
    return SaveFile;
}

QString RecordingEnvironment::ChooseDirectory(QWidget* parent, const QString& title, const QString& folder) {
    // Folders come from the same queue as files, which is why tests queue folders in OpenFiles.
    return ChooseOpenFile(parent, title, folder, {});
}

int RecordingEnvironment::ExecDialog(QDialog& dialog) {
    // The dialog's object name is recorded before anything else. With no handler, every dialog is
    // rejected without being shown.
    Dialogs.push_back(S(dialog.objectName()));
    if (!OnDialog) return QDialog::Rejected;
    return OnDialog(dialog);
}

bool RecordingEnvironment::OpenDocument(const QString& file) {
    Documents.push_back(file);
    return true;
}

bool RecordingEnvironment::OpenUrl(const QUrl& url) {
    Urls.push_back(url);
    return true;
}

std::vector<std::string> RecordingEnvironment::Texts() const {
    std::vector<std::string> texts;
    for (const Box& box : Boxes) texts.push_back(box.Text);
    return texts;
}

std::vector<std::string> RecordingEnvironment::TakeTexts() {
    std::vector<std::string> texts = Texts();
    // Clearing lets a later check see only the boxes raised after this call.
    Boxes.clear();
    return texts;
}

WindowHarness::WindowHarness(const std::vector<TestMode>& modes) {
    // The manager's registrations outlive a harness, so they are cleared first. Then one
    // CountingImport is registered per test mode, followed by the relations mode.
    TImportManager::Reset();
    // The modes are listed alphabetically whatever the order they register in.
    for (const TestMode& mode : modes) {
        TestImports().push_back(std::make_unique<CountingImport>());
        TImportManager::RegisterMode({TestImports().back().get(), mode.Name, mode.Fields, mode.Allowed,
                                      mode.FreeFieldTables});
    }
    RegisterRelaties();

    // The settings file starts with an empty administration and position 0, and the read and write
    // connections share the server's administration pattern. Both import folders are the temporary
    // folder.
    const std::string administration = Saldo.AdministrationConnectionPattern();
    WriteFile(SettingsFile(),
              "[ALGEMEEN]\n"
              "Administratie=\n"
              "LaatsteAdministratieIndex=0\n"
              "SaldoGebruikersnaam=" + Saldo.User() + "\n"
              "SaldoWachtwoord=" + Saldo.Password() + "\n"
              "StdImportbestandDir=" + Files.Path().string() + "\n"
              "StdImportdefinitieDir=" + Files.Path().string() + "\n"
              "[ADO]\n"
              "ConnectionString=" + Saldo.SystemConnectionString() + "\n"
              "ConnectionStringLezen=" + administration + "\n"
              "ConnectionStringSchrijven=" + administration + "\n");
}

WindowHarness::~WindowHarness() {
    // The window is destroyed before the manager is reset, and the reset leaves no modes behind
    // for the next harness.
    Window.reset();
    TImportManager::Reset();
}

std::string WindowHarness::Setting(const std::string& section, const std::string& key) const {
    // A missing section or key reads as an empty string.
    return TIniDocument(ReadFile(SettingsFile())).Value(section, key).value_or("");
}

void WindowHarness::Start() {
    TSettingsLocation location;
    location.File = SettingsFile();
    location.Template = Saldo.Folder().Path() / "geen-sjabloon.ini";
    location.DataFolder = Saldo.Folder().Path();
    Window = std::make_unique<window::TFMain>(Environment, location);
    Window->show();
    // During start-up, the handler picks the first row of the selection and clicks Selecteren; any
    // other dialog is rejected.
    Environment.OnDialog = [](QDialog& dialog) {
        auto* selection = qobject_cast<window::TFAdminSelectie*>(&dialog);
        if (selection == nullptr) return static_cast<int>(QDialog::Rejected);
        selection->ListViewAdmins->setCurrentItem(selection->ListViewAdmins->topLevelItem(0));
        QTest::mouseClick(selection->ButtonSelecteren, Qt::LeftButton);
        return selection->result();
    };
    // On failure the ASSERT returns from Start early, leaving this handler installed.
    ASSERT_TRUE(Window->StartUp());
    Environment.OnDialog = nullptr;
    // Both are cleared so tests start with no handler and no recorded dialogs.
    Environment.Dialogs.clear();
}

void WindowHarness::ChooseSource(const std::string& path) {
    QLineEdit* line = Controls().FileEdit->Line();
    line->setText(QString::fromStdString(path));
    // Return in the line edit, as when typing a path and pressing Enter.
    QTest::keyClick(line, Qt::Key_Return);
}

void WindowHarness::Open() { QTest::mouseClick(Controls().ButtonLaden, Qt::LeftButton); }

void WindowHarness::ChooseMode(const std::string& name) {
    QComboBox* list = Controls().ComboBoxMode;
    // The match is exact and case-sensitive. activated is emitted by hand because setCurrentIndex
    // emits only currentIndexChanged, and the window reacts to activated.
    const int index = list->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << name;
    ASSERT_TRUE(list->isEnabled());
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void WindowHarness::ClickAction(int action) {
    // Indexes the radio buttons by action number and requires the button to be enabled before
    // clicking it.
    QRadioButton* button = Controls().ActionButtons[action];
    ASSERT_TRUE(button->isEnabled()) << action;
    QTest::mouseClick(button, Qt::LeftButton);
}

namespace {

// Walks the proxy view's rows, so sorting and filtering apply, and matches the Saldo field column.
// When no row matches it returns an invalid index, which callers assert on.
QModelIndex GridIndex(const window::TFMain& window, const std::string& field, window::MappingColumn column) {
    const QSortFilterProxyModel& view = window.MappingView();
    for (int row = 0; row < view.rowCount(); ++row) {
        const QModelIndex name = view.index(row, window::TMappingModel::Column(window::MappingColumn::SaldoField));
        if (S(name.data().toString()) == field) return view.index(row, window::TMappingModel::Column(column));
    }
    return {};
}

}  // namespace

void WindowHarness::MapColumn(const std::string& field, const std::string& letter) {
    const QModelIndex index = GridIndex(*Window, field, window::MappingColumn::SourceField);
    ASSERT_TRUE(index.isValid()) << field;
    ASSERT_TRUE(index.flags() & Qt::ItemIsEditable);
    // Writes through the proxy, the same path an editor in the grid takes.
    Window->MappingView().setData(index, QString::fromStdString(letter), Qt::EditRole);
}

void WindowHarness::EnterDefault(const std::string& field, const std::string& value) {
    const QModelIndex index = GridIndex(*Window, field, window::MappingColumn::Default);
    ASSERT_TRUE(index.isValid()) << field;
    Window->MappingView().setData(index, QString::fromStdString(value), Qt::EditRole);
}

const TMappingRow& WindowHarness::Row(const std::string& field) const {
    for (const TMappingRow& row : Window->Mapping().Rows) {
        if (row.SALDOVELD == field) return row;
    }
    // After recording a failure, returns a static empty row so the caller still gets a reference.
    static const TMappingRow none;
    ADD_FAILURE() << "no mapping row " << field;
    return none;
}

std::vector<std::string> WindowHarness::GridFields() const {
    std::vector<std::string> fields;
    const QSortFilterProxyModel& view = Window->MappingView();
    // Column 0 of each row, in the view's order.
    for (int row = 0; row < view.rowCount(); ++row) fields.push_back(S(view.index(row, 0).data().toString()));
    return fields;
}

void WindowHarness::Import() {
    ASSERT_TRUE(Controls().ButtonImporteren->isEnabled());
    QTest::mouseClick(Controls().ButtonImporteren, Qt::LeftButton);
}

std::vector<std::vector<std::string>> WindowHarness::ResultRows() const {
    std::vector<std::vector<std::string>> rows;
    const window::TLogModel& model = Window->ResultModel();
    for (int row = 0; row < model.rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            cells.push_back(S(model.index(row, column).data().toString()));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::vector<std::string> WindowHarness::ResultLines() const {
    std::vector<std::string> lines;
    // Joins cells 1 to 3 with '|', leaving out column 0.
    for (const std::vector<std::string>& cells : ResultRows()) lines.push_back(cells[1] + "|" + cells[2] + "|" + cells[3]);
    return lines;
}

std::string WindowHarness::WriteWorkbook(const std::string& name, const std::vector<std::vector<std::string>>& rows,
                                         const std::string& sheet) const {
    WorksheetTable table{sheet, {}};
    for (const auto& row : rows) {
        std::vector<WorkbookCell> cells;
        // An empty text becomes an empty cell, so "" or a row {} leaves blank positions in the
        // sheet.
        for (const std::string& text : row) cells.push_back(text.empty() ? WorkbookCell{} : TextCell(text));
        table.Rows.push_back(std::move(cells));
    }
    const std::string path = Files.File(name);
    // Qualified so the call reaches the free function rather than this member of the same name.
    test::WriteWorkbook(path, {table});
    return path;
}

std::string WindowHarness::WriteText(const std::string& name, const std::string& content) const {
    const std::string path = Files.File(name);
    WriteFile(path, content);
    return path;
}

std::string WindowHarness::WriteDefinition(const std::string& name, const std::string& text) const {
    const std::string path = Files.File(name);
    WriteImportDefinition(path, ParseDefinitionText(text));
    return path;
}

std::vector<std::vector<std::string>> WindowHarness::Organisations() const {
    return Saldo.Select("SELECT ZOEKNAAM, NAAM FROM RELATIE ORDER BY ZOEKNAAM");
}

std::vector<std::string> RunLines(const std::vector<std::string>& rowLines, int added, int changed, int deleted,
                                  int failed) {
    // The lines expected from a run: two opening messages (the second with the server version from
    // a newly created administration object), then the row lines, the totals, and the closing
    // message.
    std::vector<std::string> lines{"Melding||Importrun gestart (druk op ESC om de import af te breken).",
                                   "Melding||SBC versie " + saldo::CreateAdministration()->Version()};
    lines.insert(lines.end(), rowLines.begin(), rowLines.end());
    lines.push_back("Melding||Aantal nieuw: " + std::to_string(added) + ", aantal gewijzigd: " +
                    std::to_string(changed) + ", aantal verwijderd: " + std::to_string(deleted) +
                    ", aantal mislukt: " + std::to_string(failed));
    lines.push_back("Melding||Importrun afgerond.");
    return lines;
}

}  // namespace brugwerk::test
