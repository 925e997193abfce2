// The window walks through its phases (ready, file chosen, file opened, mode
// chosen, action chosen, and back with "Opnieuw beginnen"); in each, every
// control of the phase table is enabled, shown, checked and filled as the
// table says.
#include "frontends/window/FileEdit.h"
#include "frontends/window/SourceGridModel.h"
#include "harness/WindowHarness.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTableView>

#include <sstream>

namespace brugwerk::test {
namespace {

// The state of every control of the phase table.
struct Phase {
    // The defaults are the state right after start: only the source field is usable and the
    // preview is an empty 2x2 grid.
    bool sourceEnabled = true;
    bool sourceEmpty = true;
    bool openEnabled = false;
    bool choiceShown = false;        // the worksheet or delimiter list and its label
    bool choiceEnabled = false;
    int choiceCount = 0;
    bool definitionEnabled = false;
    bool modeEnabled = false;
    int modeCount = 0;
    // Character n-1 stands for action code n, so "X---" means action 1 is checked.
    std::string actionsEnabled = "----";   // per action code 1-4: E enabled, - disabled
    std::string actionsChecked = "----";   // X checked, - not
    bool firstRowEnabled = false;
    bool saveEnabled = false;
    bool importEnabled = false;
    bool previewEditable = false;
    // A grid with no data still has its header row and its row-number column, which gives 2x2.
    int previewRows = 2;             // the grid, header row and row-number column included
    int previewColumns = 2;
    bool previewEmpty = true;
};

// The whole phase is rendered as text so that a single string comparison shows every mismatching
// control at once in the failure output.
std::string Describe(const Phase& p) {
    std::ostringstream out;
    auto flag = [](bool value, const char* yes, const char* no) { return value ? yes : no; };
    out << "bronbestand: " << flag(p.sourceEnabled, "aan", "uit") << ", " << flag(p.sourceEmpty, "leeg", "gevuld")
        << "\n1b. Openen: " << flag(p.openEnabled, "aan", "uit")
        << "\nwerkblad/scheidingsteken: " << flag(p.choiceShown, "zichtbaar", "verborgen") << ", "
        << flag(p.choiceEnabled, "aan", "uit") << ", " << p.choiceCount << " keuzes"
        << "\nimportdefinitie: " << flag(p.definitionEnabled, "aan", "uit")
        << "\nmodes: " << flag(p.modeEnabled, "aan", "uit") << ", " << p.modeCount
        << "\nacties aan: " << p.actionsEnabled << "\nacties gekozen: " << p.actionsChecked
        << "\neerste rij: " << flag(p.firstRowEnabled, "aan", "uit")
        << "\ndefinitie opslaan: " << flag(p.saveEnabled, "aan", "uit")
        << "\n5. Importeren: " << flag(p.importEnabled, "aan", "uit")
        << "\nvoorbeeld: " << flag(p.previewEditable, "bewerkbaar", "alleen lezen") << ", " << p.previewColumns
        << "x" << p.previewRows << ", " << flag(p.previewEmpty, "leeg", "gevuld") << "\n";
    return out.str();
}

Phase Observe(const WindowHarness& harness) {
    const window::TFMainControls& c = harness.Controls();
    Phase p;
    p.sourceEnabled = c.FileEdit->isEnabled();
    p.sourceEmpty = c.FileEdit->Text().isEmpty();
    p.openEnabled = c.ButtonLaden->isEnabled();
    const bool listShown = c.ComboBoxImportbestandExtra->isVisible();
    // The list and its label are checked against each other here, so the Phase struct holds only
    // one flag for both.
    EXPECT_EQ(listShown, c.LabelImportbestandExtra->isVisible()) << "the list and its label go together";
    p.choiceShown = listShown;
    p.choiceEnabled = c.ComboBoxImportbestandExtra->isEnabled();
    p.choiceCount = c.ComboBoxImportbestandExtra->count();
    p.definitionEnabled = c.FileEditImportDefinitie->isEnabled();
    p.modeEnabled = c.ComboBoxMode->isEnabled();
    p.modeCount = c.ComboBoxMode->count();
    for (int action = 1; action <= 4; ++action) {
        // Buttons are read by code 1 to 4 and written at position code-1.
        p.actionsEnabled[static_cast<std::size_t>(action - 1)] = c.ActionButtons[action]->isEnabled() ? 'E' : '-';
        p.actionsChecked[static_cast<std::size_t>(action - 1)] = c.ActionButtons[action]->isChecked() ? 'X' : '-';
    }
    p.firstRowEnabled = c.SpinEditEersteRij->isEnabled();
    p.saveEnabled = c.ButtonDefinitieOpslaan->isEnabled();
    p.importEnabled = c.ButtonImporteren->isEnabled();
    p.previewEditable = harness.Window->PreviewModel().Editable();
    const TSourceGrid& grid = harness.Window->Preview();
    p.previewRows = grid.RowCount();
    p.previewColumns = grid.ColCount();
    // The preview counts as empty until any cell, header cells included, holds text.
    p.previewEmpty = true;
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColCount(); ++column) {
            // Cell takes the column first and the row second.
            if (!grid.Cell(column, row).empty()) p.previewEmpty = false;
        }
    }
    return p;
}

// A mode with a single action, one field that is mandatory and listed only under action 1, and no
// free-field tables.
const TestMode OneAction{"Eenactiemode", {{"Code", Actions({1}), Actions({1})}}, Actions({1}), {}};

class PhaseTable : public ::testing::Test {
protected:
    // Only the window is started here, so each test chooses and opens its own source.
    void SetUp() override { harness.Start(); }

    void Expect(const std::string& phase, const Phase& expected) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(Describe(Observe(harness)), Describe(expected));
    }

    // With this one test mode, the mode list holds two entries, as the expected modeCount of 2
    // shows.
    WindowHarness harness{{OneAction}};
};

TEST_F(PhaseTable, EveryControlInEveryPhaseOfAWorkbook) {
    const Phase ready;
    Expect("na het starten", ready);

    const std::string workbook =
        harness.WriteWorkbook("relaties.xlsx", {{"Zoeknaam", "Naam"}, {"JANSEN", "Jansen BV"}, {"PIET", "Piet"}});
    // Choosing a file without opening it turns on "Openen" and the worksheet list. Nothing else
    // changes.
    harness.ChooseSource(workbook);
    Phase chosen = ready;
    chosen.sourceEmpty = false;
    chosen.openEnabled = true;
    chosen.choiceShown = true;
    chosen.choiceEnabled = true;
    // A workbook written by the harness has one sheet, "Blad1".
    chosen.choiceCount = 1;
    Expect("bestand gekozen", chosen);
    EXPECT_EQ(harness.Controls().LabelImportbestandExtra->text().toStdString(), "Werkblad (in importbestand):");
    EXPECT_EQ(harness.Controls().ComboBoxImportbestandExtra->currentText().toStdString(), "Blad1");

    harness.Open();
    Phase opened = ready;
    // Once the file is open, the source field is locked and the definition, the mode list and the
    // first-row choice become usable.
    opened.sourceEnabled = false;
    opened.definitionEnabled = true;
    opened.modeEnabled = true;
    opened.modeCount = 2;
    opened.firstRowEnabled = true;   // more than two preview rows
    opened.previewEditable = true;
    // The three workbook rows plus the header row give 4. The two columns plus the row-number
    // column give 3.
    opened.previewRows = 4;
    opened.previewColumns = 3;
    opened.previewEmpty = false;
    Expect("bestand geopend", opened);
    EXPECT_EQ(harness.Controls().SpinEditEersteRij->value(), 2);
    // The first row defaults to 2 and can go up to 3, the number of rows in the file.
    EXPECT_EQ(harness.Controls().SpinEditEersteRij->maximum(), 3);
    EXPECT_EQ(harness.Controls().Tabs->currentWidget(), harness.Controls().TabBronbestand);
    EXPECT_EQ(harness.Controls().ComboBoxMode->currentIndex(), -1) << "no mode is chosen yet";

    harness.ChooseMode("Relaties");
    Phase mode = opened;
    mode.actionsEnabled = "EEEE";
    // "Relaties" enables all four actions, but none is checked yet.
    Expect("mode gekozen", mode);

    harness.ClickAction(ActionAddNew);
    Phase action = mode;
    action.actionsChecked = "X---";
    action.saveEnabled = true;
    action.importEnabled = false;   // "Zoeknaam" is mandatory and not mapped
    Expect("actie gekozen", action);

    harness.MapColumn("Zoeknaam", "A");
    action.importEnabled = true;
    Expect("verplicht veld gekoppeld", action);

    harness.ClickAction(ActionDeleteExisting);
    action.actionsChecked = "--X-";
    // Switching actions rechecks the mandatory fields against the new action. The mapped
    // "Zoeknaam" does not help here.
    action.importEnabled = false;   // "Organisatienr." is mandatory for deleting
    Expect("andere actie gekozen", action);

    // Choosing the same mode again unchecks every action and switches import off. "Definitie
    // opslaan" stays on.
    harness.ChooseMode("Relaties");
    mode.saveEnabled = true;        // unchanged since the action was chosen
    Expect("mode opnieuw gekozen", mode);

    // Starting again asks for confirmation first. Afterwards the window is back in the ready
    // phase, with action, mandatory fields and mapping all cleared.
    QTest::mouseClick(harness.Controls().ButtonReset, Qt::LeftButton);
    EXPECT_EQ(harness.Environment.TakeTexts(),
              std::vector<std::string>{"Weet u zeker dat u opnieuw wilt beginnen?"});
    Expect("opnieuw begonnen", ready);
    EXPECT_EQ(harness.Window->ChosenAction(), 0);
    EXPECT_TRUE(harness.Window->MandatoryFields().empty());
    EXPECT_TRUE(harness.Window->Mapping().Rows.empty());
}

TEST_F(PhaseTable, AModeWithOneActionChecksItAndATextFileOfOneRowFixesTheFirstRow) {
    harness.ChooseSource(harness.WriteText("een.csv", "CODE1;Omschrijving\n"));
    EXPECT_EQ(harness.Controls().LabelImportbestandExtra->text().toStdString(), "Scheidingsteken:");
    harness.Open();
    Phase opened;
    opened.sourceEnabled = false;
    opened.definitionEnabled = true;
    opened.modeEnabled = true;
    opened.modeCount = 2;
    // With only one row there is nothing to choose, so the first row is fixed at 1 and its spin
    // box is off.
    opened.firstRowEnabled = false;   // a single row
    opened.previewEditable = true;
    // One data row plus the header row gives 2.
    opened.previewRows = 2;
    opened.previewColumns = 3;
    opened.previewEmpty = false;
    Expect("bestand van een regel geopend", opened);
    EXPECT_EQ(harness.Controls().SpinEditEersteRij->value(), 1);

    harness.ChooseMode("Eenactiemode");
    Phase action = opened;
    // A mode with one action checks it by itself. That single click fills the grid, marks "Code"
    // as mandatory and turns on saving. Import waits until "Code" is mapped.
    action.actionsEnabled = "E---";
    action.actionsChecked = "X---";
    action.saveEnabled = true;
    Expect("mode met een actie gekozen", action);
    EXPECT_EQ(harness.Window->ChosenAction(), ActionAddNew);
    EXPECT_EQ(harness.GridFields(), std::vector<std::string>{"Code"});
    EXPECT_EQ(harness.Window->MandatoryFields(), std::vector<std::string>{"Code"});

    harness.MapColumn("Code", "A");
    action.importEnabled = true;
    Expect("verplicht veld gekoppeld", action);
}

TEST_F(PhaseTable, StartingAgainAnsweredWithNoChangesNothingAndWithYesKeepsTheResults) {
    harness.OpenSource(harness.WriteText("codes.csv", "Code\nA1\n"));
    harness.ChooseMode("Eenactiemode");
    harness.MapColumn("Code", "A");
    harness.Import();
    const auto results = harness.ResultLines();
    ASSERT_FALSE(results.empty());
    const std::string status = harness.Controls().StatusPanels[1]->text().toStdString();
    // The status panel reports two lines, matching the two lines of the file.
    EXPECT_EQ(status, "Aantal regels: 2");

    const Phase before = Observe(harness);
    // Answering no must leave every control as it was, after exactly one question box titled
    // "Bevestiging".
    harness.Environment.ConfirmAnswer = false;
    QTest::mouseClick(harness.Controls().ButtonReset, Qt::LeftButton);
    ASSERT_EQ(harness.Environment.Boxes.size(), 1u);
    EXPECT_EQ(harness.Environment.Boxes[0].Kind, "vraag");
    EXPECT_EQ(harness.Environment.Boxes[0].Title, "Bevestiging");
    Expect("nee geantwoord", before);

    harness.Environment.ConfirmAnswer = true;
    QTest::mouseClick(harness.Controls().ButtonReset, Qt::LeftButton);
    // Answering yes returns every control to the ready phase. The import's result lines and the
    // status text are kept.
    Expect("ja geantwoord", Phase{});
    EXPECT_EQ(harness.ResultLines(), results);
    EXPECT_EQ(harness.Controls().StatusPanels[1]->text().toStdString(), status);
}

}  // namespace
}  // namespace brugwerk::test
