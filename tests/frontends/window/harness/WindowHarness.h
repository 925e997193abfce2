// What a test of the main window needs: a fresh embedded administration
// (SaldoFixture) with a settings file pointing at it, the registry holding
// the real "Relaties" mode and a few test modes, a recording environment in
// place of message boxes, pickers and the desktop, and the window itself,
// started up with the administration chosen. Helpers drive the wizard the
// way a user does: typing a file name and pressing Enter, clicking buttons,
// picking a mode, choosing a column in the mapping grid.
#pragma once

#include "engine/ImportRecords.h"
#include "frontends/window/TFMain.h"
#include "frontends/window/WindowEnvironment.h"
#include "support/SaldoFixture.h"
#include "support/TempFolder.h"

#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace brugwerk::test {

// Records what the window shows and answers its questions as scripted.
class RecordingEnvironment : public window::TWindowEnvironment {
public:
    struct Box {
        std::string Kind;   // "fout", "melding", "vraag"
        std::string Title;
        std::string Text;
        bool CancelButton = false;
    };
    std::vector<Box> Boxes;
    bool ConfirmAnswer = true;
    std::deque<QString> OpenFiles;       // answers to the file pickers; none: cancelled
    QString SaveFile;                    // answer to the save picker; empty: cancelled
    std::vector<QString> Documents;      // documents opened with the desktop
    std::vector<QUrl> Urls;
    std::vector<std::string> Dialogs;    // object names of the dialogs shown
    // Plays the user in a modal dialog; returns its result. None: cancelled.
    std::function<int(QDialog&)> OnDialog;

    void ShowError(QWidget* parent, const QString& text, bool cancelButton) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& title, const QString& question) override;
    QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter) override;
    QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                           const QString& suffix) override;
    QString ChooseDirectory(QWidget* parent, const QString& title, const QString& folder) override;
    int ExecDialog(QDialog& dialog) override;
    bool OpenDocument(const QString& file) override;
    bool OpenUrl(const QUrl& url) override;

    // The texts of the boxes shown, in order; cleared by Take.
    std::vector<std::string> Texts() const;
    std::vector<std::string> TakeTexts();
};

// A mode for the window's tests: fields, allowed actions and free-field
// tables, with an import object that adds one record per row and stores
// nothing.
struct TestMode {
    std::string Name;
    std::vector<TField> Fields;
    TActionFlags Allowed;
    std::vector<std::string> FreeFieldTables;
};

class WindowHarness {
public:
    // Registers "Relaties" and the given test modes (after emptying the
    // registry) and writes the settings file.
    explicit WindowHarness(const std::vector<TestMode>& modes = {});
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    SaldoFixture Saldo;
    TempFolder Files;
    RecordingEnvironment Environment;
    std::unique_ptr<window::TFMain> Window;

    std::string SettingsFile() const { return Saldo.Folder().File("brugwerk.ini"); }
    // A value of the settings file as it is on disk.
    std::string Setting(const std::string& section, const std::string& key) const;

    // Creates and shows the window and runs its start-up, choosing the first
    // administration. Fails the test when the start-up does not succeed.
    void Start();
    const window::TFMainControls& Controls() const { return Window->Controls(); }

    // Step 1a: types the name into the source file field and presses Enter.
    void ChooseSource(const std::string& path);
    // Step 1b.
    void Open();
    // Both, for a file whose first worksheet or delimiter is fine.
    void OpenSource(const std::string& path) {
        ChooseSource(path);
        Open();
    }
    // Step 3a: picks the mode in the list as a user does.
    void ChooseMode(const std::string& name);
    // Step 3b: clicks the action's button.
    void ClickAction(int action);
    // Step 4: chooses a column letter ("" for the empty entry) or types a
    // default value in the row of `field`. Fails when there is no such row.
    void MapColumn(const std::string& field, const std::string& letter);
    void EnterDefault(const std::string& field, const std::string& value);
    // The mapping row of a field as the window holds it.
    const TMappingRow& Row(const std::string& field) const;
    // The "Saldo veld" column as the grid shows it, top to bottom.
    std::vector<std::string> GridFields() const;
    // Step 5.
    void Import();

    // The result grid's cells, row by row, as shown.
    std::vector<std::vector<std::string>> ResultRows() const;
    // The result grid's "Soort", "Regel" and "Melding" joined as
    // "Soort|Regel|Melding", row by row.
    std::vector<std::string> ResultLines() const;

    // Writes a workbook of one sheet "Blad1": a header row and the rows.
    std::string WriteWorkbook(const std::string& name, const std::vector<std::vector<std::string>>& rows,
                              const std::string& sheet = "Blad1") const;
    // Writes text as it stands.
    std::string WriteText(const std::string& name, const std::string& content) const;
    // Writes a definition given as definition text.
    std::string WriteDefinition(const std::string& name, const std::string& text) const;

    // ZOEKNAAM and NAAM of the stored organisations, ordered by ZOEKNAAM.
    std::vector<std::vector<std::string>> Organisations() const;
};

// The lines a run logs around its row lines, as ResultLines shows them.
std::vector<std::string> RunLines(const std::vector<std::string>& rowLines, int added, int changed, int deleted,
                                  int failed);

}  // namespace brugwerk::test
