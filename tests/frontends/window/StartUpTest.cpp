// Start-up: the administration selection over the system database, what a
// choice writes to the settings file, the server missing, connections that
// fail; the status bar, the menu and the about dialog.
#include "harness/WindowHarness.h"

#include "frontends/window/ProgramVersion.h"
#include "frontends/window/TFAdminSelectie.h"
#include "frontends/window/TFInfo.h"
#include "server/administration/Setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Prefix of the connection error box. Tests check that a box starts with it and that a reason
// follows.
const std::string ConnectFailed = "Er is een fout opgetreden tijdens het verbinden met de database: ";

// Adds an administration to the fixture's system database.
void AddAdministration(const std::string& number, const std::string& searchName) {
    // The number doubles as the database name, so ListRows shows the same code in its first and
    // last columns.
    saldo::server::AdministrationEntry entry;
    entry.Number = number;
    entry.DbName = number;
    entry.SearchName = searchName;
    entry.Description = "Administratie " + number;
    // Creates the administration through the server setup, with empty strings for its two other
    // arguments.
    saldo::server::Initialise(entry, "", "");
}

// Replaces a value of the settings file.
void SetSetting(const WindowHarness& harness, const std::string& key, const std::string& value) {
    // Replaces the first "key=" up to the end of its line. The '=' keeps "ConnectionString" from
    // matching "ConnectionStringLezen". A failed ASSERT returns only from this helper, and the
    // caller goes on.
    std::string text = ReadFile(harness.SettingsFile());
    const std::size_t start = text.find(key + "=");
    ASSERT_NE(start, std::string::npos) << key;
    const std::size_t end = text.find('\n', start);
    text.replace(start, end - start, key + "=" + value);
    WriteFile(harness.SettingsFile(), text);
}

// The administration list's rows as "number|search name|description|database".
std::vector<std::string> ListRows(const window::TFAdminSelectie& dialog) {
    // The fourth column is the database name, which the dialog hides; the test reads it all the
    // same.
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.ListViewAdmins->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = dialog.ListViewAdmins->topLevelItem(i);
        rows.push_back(item->text(0).toStdString() + "|" + item->text(1).toStdString() + "|" +
                       item->text(2).toStdString() + "|" + item->text(3).toStdString());
    }
    return rows;
}

// Builds TFMain itself instead of calling Start, so its own handler sees the selection dialog
// rather than the harness's automatic choice.
TEST(StartUp, ChoosingAnAdministrationWritesItToTheSettingsAndConnects) {
    WindowHarness harness;
    AddAdministration("MVL05", "MOLEN");
    AddAdministration("ABC01", "AARDAPPEL");
    // Position 2 is the third row in list order (DEMO, MVL05, ABC01), so ABC01 is preselected.
    SetSetting(harness, "LaatsteAdministratieIndex", "2");

    std::vector<std::string> rows;
    std::string preselected;
    harness.Environment.OnDialog = [&](QDialog& dialog) {
        auto& selection = dynamic_cast<window::TFAdminSelectie&>(dialog);
        EXPECT_EQ(selection.windowTitle().toStdString(), "Administratie selectie");
        rows = ListRows(selection);
        const QTreeWidgetItem* current = selection.ListViewAdmins->currentItem();
        // Counts as preselected only when the current item is also selected, because a current
        // item alone would not be chosen.
        preselected = current != nullptr && current->isSelected() ? current->text(0).toStdString() : "";
        EXPECT_EQ(selection.ListViewAdmins->headerItem()->text(0).toStdString(), "Adminnr.");
        EXPECT_EQ(selection.ListViewAdmins->headerItem()->text(1).toStdString(), "Zoeknaam");
        EXPECT_EQ(selection.ListViewAdmins->headerItem()->text(2).toStdString(), "Omschrijving");
        EXPECT_EQ(selection.ListViewAdmins->columnWidth(0), 85);
        EXPECT_EQ(selection.ListViewAdmins->columnWidth(2), 160);
        EXPECT_TRUE(selection.ListViewAdmins->isColumnHidden(3));
        EXPECT_EQ(selection.ButtonSelecteren->text().toStdString(), "&Selecteren");
        EXPECT_EQ(selection.ButtonAnnuleren->text().toStdString(), "&Annuleren");
        // Enter in the list acts as "&Selecteren".
        selection.show();
        QTest::keyClick(selection.ListViewAdmins, Qt::Key_Return);
        return selection.result();
    };
    TSettingsLocation location{harness.SettingsFile(), {}, harness.Saldo.Folder().Path()};
    harness.Window = std::make_unique<window::TFMain>(harness.Environment, location);
    harness.Window->show();
    // StartUp returns true once an administration is chosen; the next test shows it returns false
    // when the dialog is cancelled.
    ASSERT_TRUE(harness.Window->StartUp());

    // In the order of the column ADMINISTRATIE, which the server fills in
    // the order the administrations were made.
    EXPECT_EQ(rows, (std::vector<std::string>{"DEMO|DEMO|Testadministratie DEMO|DEMO",
                                              "MVL05|MOLEN|Administratie MVL05|MVL05",
                                              "ABC01|AARDAPPEL|Administratie ABC01|ABC01"}));
    EXPECT_EQ(preselected, "ABC01");
    // The chosen code is written under Administratie, while the stored position stays 2 as it was
    // given.
    EXPECT_EQ(harness.Setting("ALGEMEEN", "Administratie"), "ABC01");
    EXPECT_EQ(harness.Setting("ALGEMEEN", "LaatsteAdministratieIndex"), "2");
    EXPECT_EQ(harness.Window->Settings().AdministrationCode, "ABC01");
    // The write connection string names the chosen administration's database file.
    EXPECT_THAT(harness.Window->Settings().WriteConnectionString, HasSubstr("ABC01.db"));
    EXPECT_EQ(harness.Controls().StatusPanels[2]->text().toStdString(), "ABC01");
    EXPECT_TRUE(harness.Environment.Boxes.empty());
}

TEST(StartUp, APositionBeyondTheListSelectsNothingAndEnterThenDoesNothing) {
    WindowHarness harness;
    // With only the DEMO row present, position 5 matches no row, so nothing is selected.
    SetSetting(harness, "LaatsteAdministratieIndex", "5");
    harness.Environment.OnDialog = [&](QDialog& dialog) {
        auto& selection = dynamic_cast<window::TFAdminSelectie&>(dialog);
        EXPECT_EQ(selection.ListViewAdmins->selectedItems().size(), 0);
        selection.show();
        QTest::keyClick(selection.ListViewAdmins, Qt::Key_Return);
        // With nothing selected, neither Enter nor Selecteren closes the dialog; only Annuleren
        // ends it.
        QTest::mouseClick(selection.ButtonSelecteren, Qt::LeftButton);
        EXPECT_TRUE(selection.isVisible()) << "nothing chosen, the dialog stays";
        QTest::mouseClick(selection.ButtonAnnuleren, Qt::LeftButton);
        return selection.result();
    };
    TSettingsLocation location{harness.SettingsFile(), {}, harness.Saldo.Folder().Path()};
    harness.Window = std::make_unique<window::TFMain>(harness.Environment, location);
    harness.Window->show();
    EXPECT_FALSE(harness.Window->StartUp()) << "cancelled: the program ends";
    // Cancelling writes nothing: Administratie stays empty and the position stays 5.
    EXPECT_EQ(harness.Setting("ALGEMEEN", "Administratie"), "");
    EXPECT_EQ(harness.Setting("ALGEMEEN", "LaatsteAdministratieIndex"), "5");
}

TEST(StartUp, ASystemDatabaseThatCannotBeReachedLeavesOnlyCancelling) {
    WindowHarness harness;
    // Points the system connection at a database file that does not exist. The selection still
    // opens, empty, after one error box, and the failed connection does not create the file.
    SetSetting(harness, "ConnectionString", "sqlite3://db=" + harness.Files.File("bestaat-niet.db"));
    int items = -1;
    harness.Environment.OnDialog = [&](QDialog& dialog) {
        items = dynamic_cast<window::TFAdminSelectie&>(dialog).ListViewAdmins->topLevelItemCount();
        return static_cast<int>(QDialog::Rejected);
    };
    TSettingsLocation location{harness.SettingsFile(), {}, harness.Saldo.Folder().Path()};
    harness.Window = std::make_unique<window::TFMain>(harness.Environment, location);
    EXPECT_FALSE(harness.Window->StartUp());
    EXPECT_EQ(items, 0);
    ASSERT_EQ(harness.Environment.Boxes.size(), 1u);
    EXPECT_EQ(harness.Environment.Boxes[0].Kind, "fout");
    EXPECT_THAT(harness.Environment.Boxes[0].Text, StartsWith(ConnectFailed));
    EXPECT_GT(harness.Environment.Boxes[0].Text.size(), ConnectFailed.size());
    EXPECT_FALSE(std::filesystem::exists(harness.Files.File("bestaat-niet.db")));
}

TEST(StartUp, WithoutTheServerTheProgramEndsAfterItsErrorBox) {
    WindowHarness harness;
    // SALDO_CONFIG points at a file that is not there, so start-up stops at its error box before
    // any dialog.
    ScopedEnvironment noServer("SALDO_CONFIG", harness.Files.File("geen-saldo.conf"));
    TSettingsLocation location{harness.SettingsFile(), {}, harness.Saldo.Folder().Path()};
    harness.Window = std::make_unique<window::TFMain>(harness.Environment, location);
    EXPECT_FALSE(harness.Window->StartUp());
    ASSERT_EQ(harness.Environment.Boxes.size(), 1u);
    EXPECT_EQ(harness.Environment.Boxes[0].Kind, "fout");
    // This error box offers a cancel button, unlike the boxes raised while working.
    EXPECT_TRUE(harness.Environment.Boxes[0].CancelButton);
    EXPECT_EQ(harness.Environment.Boxes[0].Text,
              "Saldo Business Connector is niet geïnstalleerd op deze computer. Installeer deze eerst.");
    // ExecDialog records every dialog it runs, so an empty list means the selection never opened.
    EXPECT_TRUE(harness.Environment.Dialogs.empty()) << "the selection is not shown";
}

TEST(StartUp, AnAdministrationDatabaseThatCannotBeOpenedIsReportedAndTheWindowStays) {
    WindowHarness harness;
    // The write pattern points into a folder "weg" that is never created. Start-up still succeeds,
    // since Start asserts it, and the failure shows only as one error box.
    SetSetting(harness, "ConnectionStringSchrijven", "sqlite3://db=" + harness.Files.File("weg/%ADMINISTRATIE%.db"));
    harness.Start();
    ASSERT_EQ(harness.Environment.Boxes.size(), 1u);
    EXPECT_THAT(harness.Environment.Boxes[0].Text, StartsWith(ConnectFailed));
    EXPECT_TRUE(harness.Window->isVisible());
}

TEST(StartUp, WindowCaptionSizeStatusBarAndMenu) {
    WindowHarness harness;
    harness.Start();
    window::TFMain& window = *harness.Window;
    EXPECT_EQ(window.windowTitle().toStdString(), "Brugwerk voor Saldo");
    EXPECT_EQ(window.minimumSize(), QSize(840, 713));
    EXPECT_EQ(harness.Controls().StatusPanels[3]->text().toStdString(),
              "versie " + window::FourPartVersion(BRUGWERK_VERSION) + "     ");
    EXPECT_EQ(harness.Controls().StatusPanels[2]->text().toStdString(), "DEMO");
    EXPECT_EQ(harness.Controls().MenuInstellingen->text().toStdString(), "Instellingen");
    EXPECT_EQ(harness.Controls().MenuHandleiding->text().toStdString(), "Handleiding");
    EXPECT_EQ(harness.Controls().MenuOverDitProduct->text().toStdString(), "Over dit product");
    EXPECT_EQ(harness.Controls().MenuAfsluiten->text().toStdString(), "Afsluiten");

    // The manual is handed to OpenDocument as Handleiding.pdf beside the test executable, and the
    // recording environment keeps the path.
    harness.Controls().MenuHandleiding->trigger();
    ASSERT_EQ(harness.Environment.Documents.size(), 1u);
    EXPECT_EQ(harness.Environment.Documents[0],
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Handleiding.pdf")));

    harness.Environment.OnDialog = [&](QDialog& dialog) {
        auto& about = dynamic_cast<window::TFInfo&>(dialog);
        EXPECT_EQ(about.windowTitle().toStdString(), "Over dit product");
        EXPECT_EQ(about.LabelVersion->text().toStdString(), "versie " + window::FileVersion());
        EXPECT_EQ(about.LabelWebAddress->cursor().shape(), Qt::PointingHandCursor);
        // Emitting the label's signal directly stands for a click on the link; the dialog passes
        // the address to OpenUrl, which records it in Urls.
        emit about.LabelWebAddress->linkActivated(QStringLiteral("https://brugwerk.example.org"));
        EXPECT_EQ(about.ButtonSluiten->text().toStdString(), "Sluiten");
        QTest::mouseClick(about.ButtonSluiten, Qt::LeftButton);
        return about.result();
    };
    harness.Controls().MenuOverDitProduct->trigger();
    // Dialogs holds object names. Start cleared the list, so only the about dialog appears.
    EXPECT_EQ(harness.Environment.Dialogs, std::vector<std::string>{"TFInfo"});
    ASSERT_EQ(harness.Environment.Urls.size(), 1u);
    EXPECT_EQ(harness.Environment.Urls[0].toString().toStdString(), "https://brugwerk.example.org");

    // Afsluiten hides the main window.
    harness.Controls().MenuAfsluiten->trigger();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace brugwerk::test
