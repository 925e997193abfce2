// Whole imports through the window into a real embedded administration:
// the result grid's rows, what was stored, edited preview cells, Escape
// before and during a run, and closing the window during one.
#include "harness/WindowHarness.h"

#include "frontends/window/SourceGridModel.h"
#include "frontends/window/TFInstellingen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;

// Each test starts the window against the harness's embedded administration.
class ImportRun : public ::testing::Test {
protected:
    void SetUp() override { harness.Start(); }

    // Opens a workbook of a header row and one row per search name (column A
    // the search name, column B "Naam van " and the name), chooses
    // "Relaties" and adding, and maps both columns.
    void Prepare(const std::vector<std::string>& searchNames) {
        std::vector<std::vector<std::string>> rows{{"Zoeknaam", "Naam"}};
        // An empty search name still gets a name, "Naam van niemand", so its row fails only on the
        // mandatory Zoeknaam.
        for (const std::string& name : searchNames) rows.push_back({name, "Naam van " + (name.empty() ? std::string("niemand") : name)});
        harness.OpenSource(harness.WriteWorkbook("relaties.xlsx", rows));
        harness.ChooseMode("Relaties");
        harness.ClickAction(ActionAddNew);
        harness.MapColumn("Zoeknaam", "A");
        harness.MapColumn("Naam", "B");
    }

    std::vector<std::string> StoredSearchNames() const {
        std::vector<std::string> names;
        for (const auto& row : harness.Organisations()) names.push_back(row[0]);
        return names;
    }

    WindowHarness harness;
};

TEST_F(ImportRun, ImportsIntoTheAdministrationAndShowsEveryLineOfTheRun) {
    // Data start at row 2, so the empty name is row 3: two rows are added and one fails, as the
    // counts 2, 0, 0, 1 show.
    Prepare({"JANSEN", "", "PIETERS"});
    harness.EnterDefault("Land", "NL");
    harness.Import();

    EXPECT_EQ(harness.Controls().Tabs->currentWidget(), harness.Controls().TabVerwerkingsresultaten);
    EXPECT_EQ(harness.ResultLines(),
              RunLines({"Fout|3|Verplicht veld: Zoeknaam is niet gevuld."}, 2, 0, 0, 1));
    for (const auto& cells : harness.ResultRows()) {
        ASSERT_EQ(cells.size(), 4u);
        // Every time cell has the form day-month-year hour:minute:second.
        EXPECT_THAT(cells[0], ::testing::MatchesRegex("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    }
    EXPECT_THAT(harness.Organisations(),
                ElementsAre(ElementsAre("JANSEN", "Naam van JANSEN"), ElementsAre("PIETERS", "Naam van PIETERS")));
    // The default for Land is written to both stored relations, not only to the ones with a mapped
    // column.
    EXPECT_EQ(harness.Saldo.SelectOne("SELECT COUNT(*) FROM RELATIE WHERE CDLAND IS NOT NULL AND CDLAND <> ''"), "2");
    EXPECT_TRUE(harness.Environment.Boxes.empty());

    // After a run the window stays where it was, so the same mapping can be
    // imported again.
    EXPECT_TRUE(harness.Window->isEnabled());
    EXPECT_TRUE(harness.Controls().ActionButtons[ActionAddNew]->isChecked());
    EXPECT_TRUE(harness.Controls().ButtonImporteren->isEnabled());
    // After a complete run the bar stands at its maximum.
    EXPECT_EQ(harness.Controls().ProgressBar->value(), harness.Controls().ProgressBar->maximum());
    EXPECT_EQ(harness.Row("Zoeknaam").KOLOM, "A");
}

TEST_F(ImportRun, CellsEditedInThePreviewAreImportedWithTheirEditedValues) {
    Prepare({"JANSEN", "PIETERS"});
    // The model is reached through a const reference; the cast lets the test edit cells as the
    // view would.
    auto& preview = const_cast<window::TSourceGridModel&>(harness.Window->PreviewModel());
    // Model indices are 0-based and include the header, so model row 1, column 1 is JANSEN's name,
    // which the grid shows as Cell(2, 2).
    ASSERT_TRUE(preview.setData(preview.index(1, 1), QStringLiteral("Jansen & Zn."), Qt::EditRole));
    // Model row 2, column 0 is PIETERS's search name; only that cell changes, so its name stays
    // "Naam van PIETERS".
    ASSERT_TRUE(preview.setData(preview.index(2, 0), QStringLiteral("PIETERSEN"), Qt::EditRole));
    EXPECT_EQ(harness.Window->Preview().Cell(2, 2), "Jansen & Zn.");
    harness.Import();
    EXPECT_THAT(harness.Organisations(), ElementsAre(ElementsAre("JANSEN", "Jansen & Zn."),
                                                     ElementsAre("PIETERSEN", "Naam van PIETERS")));
}

TEST_F(ImportRun, EscapeBeforeARunDoesNotStopIt) {
    Prepare({"A1", "A2", "A3"});
    // Escape is sent both to the widget and to its native window, and then the events are
    // delivered, all before the run starts; none of them may stop it.
    QTest::keyClick(harness.Window.get(), Qt::Key_Escape);
    QTest::keyClick(harness.Window->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    harness.Import();
    EXPECT_EQ(harness.ResultLines(), RunLines({}, 3, 0, 0, 0));
    EXPECT_THAT(StoredSearchNames(), ElementsAre("A1", "A2", "A3"));
}

TEST_F(ImportRun, EscapeDuringARunStopsItAfterTheCurrentRow) {
    Prepare({"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10"});
    // When row 7 is done the progress bar shows 7: Escape is pressed in the
    // (disabled) window, through the window system as a user would.
    QProgressBar* bar = harness.Controls().ProgressBar;
    bool pressed = false;
    // The handler runs on every progress change, and the flag keeps it to one press at value 7, so
    // the run is stopped exactly once.
    auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value != 7 || pressed) return;
        pressed = true;
        // During the run the window is disabled, so the key has to arrive through the window
        // system and not through a widget that takes focus.
        EXPECT_FALSE(harness.Window->isEnabled());
        EXPECT_TRUE(harness.Window->Running());
        QTest::keyClick(harness.Window->windowHandle(), Qt::Key_Escape);
    });
    harness.Import();
    QObject::disconnect(connection);
    ASSERT_TRUE(pressed);

    // Stopping after row 7 gives seven added rows and a message with an empty row cell.
    std::vector<std::string> expected = RunLines({"Melding||Importrun afgebroken."}, 7, 0, 0, 0);
    EXPECT_EQ(harness.ResultLines(), expected);
    EXPECT_THAT(StoredSearchNames(), ElementsAre("R1", "R2", "R3", "R4", "R5", "R6", "R7"));

    // The stop request was used up: the next run goes to its end.
    harness.Saldo.Execute("DELETE FROM RELATIE");
    harness.Import();
    std::vector<std::string> both = expected;
    const std::vector<std::string> second = RunLines({}, 10, 0, 0, 0);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(harness.ResultLines(), both);
}

TEST_F(ImportRun, EscapeDeliveredToTheWindowDuringARunStopsItToo) {
    Prepare({"R1", "R2", "R3", "R4"});
    QProgressBar* bar = harness.Controls().ProgressBar;
    auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value == 2) {
            // The event is posted, not sent, so it waits in the queue until the running import
            // processes events.
            QCoreApplication::postEvent(harness.Window.get(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    });
    harness.Import();
    QObject::disconnect(connection);
    EXPECT_EQ(harness.ResultLines(), RunLines({"Melding||Importrun afgebroken."}, 2, 0, 0, 0));
}

TEST_F(ImportRun, ClosingTheWindowDuringARunStopsAfterTheCurrentRowAndThenCloses) {
    Prepare({"R1", "R2", "R3", "R4"});
    QProgressBar* bar = harness.Controls().ProgressBar;
    auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        // Closing at value 1 asks the run to stop; the window closes once the first row is done.
        if (value == 1) harness.Window->close();
    });
    harness.Import();
    QObject::disconnect(connection);
    EXPECT_FALSE(harness.Window->isVisible());
    EXPECT_EQ(harness.ResultLines(), RunLines({"Melding||Importrun afgebroken."}, 1, 0, 0, 0));
    EXPECT_THAT(StoredSearchNames(), ElementsAre("R1"));
}

TEST_F(ImportRun, AWrongPasswordIsReportedInTheResultsAndNothingIsStored) {
    Prepare({"A1"});
    // The settings dialog's password is what the run logs on with.
    harness.Environment.OnDialog = [&](QDialog& dialog) {
        auto& settings = harness.Window->SettingsDialog();
        EXPECT_EQ(&dialog, static_cast<QDialog*>(&settings));
        settings.EditSBCWachtwoord->setText(QStringLiteral("fout"));
        QTest::mouseClick(settings.ButtonOpslaan, Qt::LeftButton);
        return dialog.result();
    };
    // Triggering the menu item opens the dialog, which runs the callback above.
    harness.Controls().MenuInstellingen->trigger();
    harness.Import();
    // Logging on fails before any row is read, so all four counts are zero.
    EXPECT_EQ(harness.ResultLines(),
              RunLines({"Fout||Verbinden met Saldo is mislukt. Mogelijk zijn gebruikersnaam en wachtwoord niet goed "
                        "ingesteld. U kunt dit configureren in het Instellingen venster."},
                       0, 0, 0, 0));
    EXPECT_TRUE(harness.Organisations().empty());
}

}  // namespace
}  // namespace brugwerk::test
