// The settings dialog: what it starts with, what "Opslaan" stores, what
// cancelling discards and what it keeps, and a password never shown.
#include "harness/WindowHarness.h"

#include "frontends/window/FileEdit.h"
#include "frontends/window/TFInstellingen.h"
#include "frontends/window/WindowEnvironment.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace brugwerk::test {
namespace {

// Fixture that starts the harness window and runs start-up. The settings dialog it reaches is the
// one the main window owns, already filled from the settings file the harness wrote.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override { harness.Start(); }

    // Returns the main window's own dialog instance, the same one the Instellingen menu action
    // shows, not a new one.
    window::TFInstellingen& Dialog() { return harness.Window->SettingsDialog(); }

    // Opens the dialog from the menu; `user` edits it and closes it.
    void Show(const std::function<void(window::TFInstellingen&)>& user) {
        // The menu action runs the dialog through the environment's ExecDialog, which passes it to
        // OnDialog. The handler checks that it got the window's dialog, shows it so clicks reach
        // its buttons, lets `user` act, and returns whatever result the clicked button left.
        harness.Environment.OnDialog = [&](QDialog& dialog) {
            EXPECT_EQ(&dialog, static_cast<QDialog*>(&Dialog()));
            dialog.show();
            user(Dialog());
            return dialog.result();
        };
        harness.Controls().MenuInstellingen->trigger();
        // Cleared so that a later dialog falls back to Rejected. Otherwise it would call this
        // handler again, whose captured `user` only lives for this call.
        harness.Environment.OnDialog = nullptr;
    }

    WindowHarness harness;
};

TEST_F(SettingsDialog, StartsWithTheStoredLoginAndTheStandardFormats) {
    // The user name, password and both folders come from the settings file the harness writes;
    // both folders are the harness's temporary folder.
    window::TFInstellingen& dialog = Dialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Instellingen");
    EXPECT_EQ(dialog.UserName(), "demo");
    EXPECT_EQ(dialog.Password(), "demo");
    EXPECT_EQ(dialog.ImportFileDir(), harness.Files.Path().string());
    EXPECT_EQ(dialog.DefinitionDir(), harness.Files.Path().string());
    EXPECT_EQ(dialog.DateFormat(), "dd-mm-yyyy");
    EXPECT_EQ(dialog.ThousandSeparator(), ".");
    EXPECT_EQ(dialog.DecimalSeparator(), ",");
    EXPECT_TRUE(dialog.FilterBlankRows());
    EXPECT_EQ(dialog.ButtonOpslaan->text().toStdString(), "Opslaan");
    EXPECT_EQ(dialog.ButtonAnnuleren->text().toStdString(), "Annuleren");

    // Whatever an earlier program start used: a new dialog starts afresh.
    RecordingEnvironment environment;
    // A separate dialog on its own recording environment and with no parent widget. Its format
    // values cannot come from the harness window.
    window::TFInstellingen fresh(environment, nullptr);
    EXPECT_EQ(fresh.DateFormat(), "dd-mm-yyyy");
    EXPECT_EQ(fresh.ThousandSeparator(), ".");
    EXPECT_EQ(fresh.DecimalSeparator(), ",");
    EXPECT_TRUE(fresh.FilterBlankRows());
}

TEST_F(SettingsDialog, ThePasswordShowsAStarForEveryCharacter) {
    Dialog().show();
    // Password echo mode renders one '*' per character: "demo" gives four stars, and the
    // 17-character text set next gives 17.
    EXPECT_EQ(Dialog().EditSBCWachtwoord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Dialog().EditSBCWachtwoord->displayText().toStdString(), "****");
    Dialog().EditSBCWachtwoord->setText(QStringLiteral("geheim wachtwoord"));
    EXPECT_EQ(Dialog().EditSBCWachtwoord->displayText().toStdString(), std::string(17, '*'));
    Dialog().hide();
}

// Cancelling restores only the values kept in the settings file: login and folders. The date and
// number formats and the blank-row check box keep their edits, and the file on disk stays byte for
// byte the same.
TEST_F(SettingsDialog, CancelledAfterEditsRestoresTheStoredFieldsAndKeepsTheFormats) {
    const std::string before = ReadFile(harness.SettingsFile());
    Show([](window::TFInstellingen& dialog) {
        dialog.EditSBCGebruikersnaam->setText(QStringLiteral("iemand"));
        dialog.EditSBCWachtwoord->setText(QStringLiteral("anders"));
        dialog.DirEditStdImportbestand->SetText(QStringLiteral("/ergens"));
        dialog.EditDatumTijdFormaat->setText(QStringLiteral("yyyy-mm-dd"));
        dialog.EditNumeriekDecimaalFormaat->setText(QStringLiteral("."));
        dialog.CheckBoxWitregelsFilteren->setChecked(false);
        // Clicked inside the handler, so the result this button leaves on the dialog is what Show
        // returns to the menu action.
        QTest::mouseClick(dialog.ButtonAnnuleren, Qt::LeftButton);
    });
    EXPECT_EQ(Dialog().UserName(), "demo");
    EXPECT_EQ(Dialog().Password(), "demo");
    EXPECT_EQ(Dialog().ImportFileDir(), harness.Files.Path().string());
    EXPECT_EQ(Dialog().DateFormat(), "yyyy-mm-dd");
    EXPECT_EQ(Dialog().DecimalSeparator(), ".");
    EXPECT_FALSE(Dialog().FilterBlankRows());
    EXPECT_EQ(harness.Window->Settings().UserName, "demo");
    EXPECT_EQ(ReadFile(harness.SettingsFile()), before);
}

TEST_F(SettingsDialog, SavedValuesGoToTheSettingsFileAndThePickers) {
    const std::string folder = harness.Files.Path().string() + "/definities";
    // ChooseDirectory draws from the same OpenFiles queue as file pickers, so this path is what
    // the definition folder picker returns.
    harness.Environment.OpenFiles.push_back(QString::fromStdString(folder));
    Show([&](window::TFInstellingen& dialog) {
        dialog.EditSBCGebruikersnaam->setText(QStringLiteral("boekhouder"));
        dialog.EditSBCWachtwoord->setText(QStringLiteral("w8woord"));
        // The folder picker of the definition folder.
        QTest::mouseClick(dialog.DirEditStdImportDefinitie->Button(), Qt::LeftButton);
        QTest::mouseClick(dialog.ButtonOpslaan, Qt::LeftButton);
    });
    EXPECT_EQ(harness.Setting("Algemeen", "SaldoGebruikersnaam"), "boekhouder");
    EXPECT_EQ(harness.Setting("Algemeen", "SaldoWachtwoord"), "w8woord");
    EXPECT_EQ(harness.Setting("Algemeen", "StdImportdefinitieDir"), folder);
    // The import file folder was not touched, so it keeps the harness's temporary folder.
    EXPECT_EQ(harness.Setting("Algemeen", "StdImportbestandDir"), harness.Files.Path().string());
    EXPECT_EQ(harness.Window->Settings().UserName, "boekhouder");
    EXPECT_EQ(harness.Window->Settings().Password, "w8woord");
    EXPECT_EQ(harness.Window->Settings().DefinitionDir, folder);
    // Saving also updates each file picker on the main window: the definition picker gets the new
    // folder, and the source picker keeps the old one.
    EXPECT_EQ(harness.Controls().FileEditImportDefinitie->Folder().toStdString(), folder);
    EXPECT_EQ(harness.Controls().FileEdit->Folder().toStdString(), harness.Files.Path().string());
}

}  // namespace
}  // namespace brugwerk::test
