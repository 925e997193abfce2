// Step 2 and saving: an import definition loaded into the window (mode,
// action, first row, mapping, column markers), one whose mode is unknown,
// and the mapping saved as a definition file and read back.
#include "harness/WindowHarness.h"

#include "frontends/window/FileEdit.h"
#include "frontends/window/SourceGridModel.h"
#include "sources/definition/DefinitionText.h"
#include "sources/definition/ImportDefinition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;

// A second mode for the harness: "Code" is offered and mandatory for action 1, "Omschrijving" is
// offered for action 1 only, and only action 1 is allowed, so loading a Codes definition leaves
// the other action buttons disabled.
const TestMode Codes{"Codes", {{"Code", Actions({1}), Actions({1})}, {"Omschrijving", {}, Actions({1})}},
                     Actions({1}), {}};

// Each test starts the window with the extra Codes mode and opens a workbook of four rows: the
// header on row 1, then JANSEN, PIET and KLAAS on rows 2 to 4.
class DefinitionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Start();
        // Row numbers count the header as row 1, so a definition with eerste-rij 3 reads PIET and
        // KLAAS and skips JANSEN.
        harness.OpenSource(harness.WriteWorkbook(
            "bron.xlsx", {{"Zoeknaam", "Naam", "Land"}, {"JANSEN", "Jansen", "NL"}, {"PIET", "Piet", "BE"},
                          {"KLAAS", "Klaas", "DE"}}));
    }

    // Chooses the definition in the definition field's picker.
    void Load(const std::string& path) {
        // The harness answers the file picker from this queue, so the path has to be queued before
        // the button is clicked.
        harness.Environment.OpenFiles.push_back(QString::fromStdString(path));
        QTest::mouseClick(harness.Controls().FileEditImportDefinitie->Button(), Qt::LeftButton);
    }

    // The harness takes the extra modes at construction, before SetUp starts the window.
    WindowHarness harness{{Codes}};
};

TEST_F(DefinitionWindow, ALoadedDefinitionChoosesModeActionFirstRowAndMapping) {
    // "Bestaat niet" is not a field of Relaties and "Land" has an empty column with a default; the
    // first must be dropped without a message box, and the second must not mark a column.
    Load(harness.WriteDefinition("relaties.imp", R"(mode "Relaties"
actie 1
eerste-rij 3
koppeling saldoveld="Zoeknaam" kolom="A" verplicht=1
koppeling saldoveld="Naam" kolom="B"
koppeling saldoveld="Land" kolom="" standaardwaarde="NL"
koppeling saldoveld="Bestaat niet" kolom="C"
)"));
    // No box means the unknown field was passed over silently rather than reported.
    EXPECT_TRUE(harness.Environment.Boxes.empty());
    const window::TFMainControls& c = harness.Controls();
    EXPECT_EQ(c.ComboBoxMode->currentText().toStdString(), "Relaties");
    EXPECT_TRUE(c.ActionButtons[ActionAddNew]->isChecked());
    EXPECT_EQ(harness.Window->ChosenAction(), ActionAddNew);
    EXPECT_EQ(c.SpinEditEersteRij->value(), 3);
    EXPECT_EQ(harness.Row("Zoeknaam").KOLOM, "A");
    EXPECT_EQ(harness.Row("Zoeknaam").SOURCEFILECOLINDEX, std::optional<int>(0));
    EXPECT_EQ(harness.Row("Naam").SOURCEFILECOLINDEX, std::optional<int>(1));
    EXPECT_EQ(harness.Row("Land").STANDAARDWAARDE, "NL");
    // Columns A and B are marked as 0 and 1; Land has no column index, so it adds no marker.
    EXPECT_EQ(harness.Window->PreviewModel().MarkedColumns(), (std::set<int>{0, 1}));
    // Once a definition is loaded the picker is disabled, so a second one can only come after a
    // reset.
    EXPECT_FALSE(c.FileEditImportDefinitie->isEnabled()) << "one definition per start";
    for (int action = 1; action <= 4; ++action) EXPECT_TRUE(c.ActionButtons[action]->isEnabled()) << action;
    EXPECT_TRUE(c.ButtonImporteren->isEnabled());
    EXPECT_TRUE(c.ButtonDefinitieOpslaan->isEnabled());

    // With first row 3 only rows 3 and 4 are imported, so JANSEN on row 2 is never stored.
    harness.Import();
    EXPECT_THAT(harness.Organisations(), ElementsAre(ElementsAre("KLAAS", "Klaas"), ElementsAre("PIET", "Piet")));
}

// A mode name the window does not know rejects the whole definition before any control is touched.
TEST_F(DefinitionWindow, ADefinitionWhoseModeIsUnknownChangesNothing) {
    harness.ChooseMode("Relaties");
    Load(harness.WriteDefinition("onbekend.imp", R"(mode "Artikelen op maat"
actie 1
eerste-rij 5
koppeling saldoveld="Zoeknaam" kolom="C"
)"));
    // TakeTexts also empties the message list, so the second check below sees only the second
    // load's text.
    EXPECT_EQ(harness.Environment.TakeTexts(), std::vector<std::string>{"Ongeldige importdefinitie."});
    EXPECT_EQ(harness.Controls().ComboBoxMode->currentText().toStdString(), "Relaties");
    EXPECT_FALSE(harness.Controls().ActionButtons[ActionAddNew]->isChecked());
    // The first row keeps its default of 2 rather than taking the definition's 5.
    EXPECT_EQ(harness.Controls().SpinEditEersteRij->value(), 2);
    // The picker stays enabled after a rejected definition, which is what lets the second Load
    // below run at all.
    EXPECT_TRUE(harness.Controls().FileEditImportDefinitie->isEnabled());
    EXPECT_TRUE(harness.Window->PreviewModel().MarkedColumns().empty());

    // A file that is no definition reads as one without a mode.
    Load(harness.WriteText("kapot.imp", "kort"));
    EXPECT_EQ(harness.Environment.TakeTexts(), std::vector<std::string>{"Ongeldige importdefinitie."});
}

// Relaties with action 1 is chosen first; the Codes definition with the same action switches the
// mode and rebuilds the field list from Codes, with Code as the only mandatory field.
TEST_F(DefinitionWindow, ADefinitionOfAnotherModeWithTheSameActionGetsThatModesList) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionAddNew);
    Load(harness.WriteDefinition("codes.imp", R"(mode "Codes"
actie 1
eerste-rij 2
koppeling saldoveld="Code" kolom="A" verplicht=1
)"));
    EXPECT_EQ(harness.Controls().ComboBoxMode->currentText().toStdString(), "Codes");
    EXPECT_THAT(harness.GridFields(), ElementsAre("Code", "Omschrijving"));
    EXPECT_EQ(harness.Row("Code").KOLOM, "A");
    EXPECT_EQ(harness.Window->MandatoryFields(), std::vector<std::string>{"Code"});
    EXPECT_TRUE(harness.Controls().ActionButtons[ActionAddNew]->isEnabled());
    // Codes allows action 1 only, so deleting becomes unavailable after the switch.
    EXPECT_FALSE(harness.Controls().ActionButtons[ActionDeleteExisting]->isEnabled());
}

TEST_F(DefinitionWindow, ADefinitionWithoutAnActionLeavesNoneChosen) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionModifyExisting);
    // The text is parsed and written in the binary definition form, because the window reads
    // definition files, not definition text.
    TImportDefinitieContainer definition = ParseDefinitionText(R"(mode "Relaties"
actie 0
eerste-rij 2
koppeling saldoveld="Organisatienr." kolom="C" verplicht=1
)");
    const std::string path = harness.Files.File("geen-actie.imp");
    WriteImportDefinition(path, definition);
    Load(path);
    // Action 0 unchecks the Modify button clicked before, and with no action chosen importing
    // stays disabled.
    EXPECT_EQ(harness.Window->ChosenAction(), 0);
    for (int action = 1; action <= 4; ++action) EXPECT_FALSE(harness.Controls().ActionButtons[action]->isChecked());
    EXPECT_EQ(harness.Row("Organisatienr.").KOLOM, "C");
    EXPECT_FALSE(harness.Controls().ButtonImporteren->isEnabled());
}

TEST_F(DefinitionWindow, TheMappingSavedAsADefinitionReadsBackTheSame) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionAddOrModify);
    harness.MapColumn("Organisatienr.", "C");
    harness.MapColumn("Naam", "B");
    harness.EnterDefault("Land", "BE");
    harness.Controls().SpinEditEersteRij->setValue(3);

    const std::string path = harness.Files.File("opgeslagen.imp");
    // The stale file holds the header plus 40 row records; because the new file must have exactly
    // one record per mapping row, a save that did not truncate would leave the old tail behind and
    // fail the size check.
    WriteFile(path, std::string(268 + 40 * 1026, 'x'));   // an older, longer file is replaced as a whole
    harness.Environment.SaveFile = QString::fromStdString(path);
    QTest::mouseClick(harness.Controls().ButtonDefinitieOpslaan, Qt::LeftButton);
    EXPECT_TRUE(harness.Environment.Boxes.empty());

    const std::size_t rows = harness.Window->Mapping().Rows.size();
    // The file is a 268-byte header plus 1026 bytes per row, so a mapping of four rows would give
    // 268 + 4 × 1026 = 4372 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 268 + rows * 1026);
    const TImportDefinitieContainer saved = ReadImportDefinition(path);
    EXPECT_EQ(saved.Marker, DefinitionMarkerVersion3);
    EXPECT_EQ(saved.ModeName, "Relaties");
    EXPECT_EQ(saved.Action, ActionAddOrModify);
    EXPECT_EQ(saved.FirstRow, 3);
    ASSERT_EQ(saved.Rows.size(), rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const TMappingRow& row = harness.Window->Mapping().Rows[i];
        SCOPED_TRACE(row.SALDOVELD);
        // Each saved record has to match the window's row field by field; the mandatory and
        // free-field flags are compared as single bytes, as the record stores them.
        EXPECT_EQ(saved.Rows[i], (TImportDefinitieRegel{row.SALDOVELD, row.KOLOM, static_cast<std::uint8_t>(row.VERPLICHT),
                                                        static_cast<std::uint8_t>(row.VRIJVELD), row.VRIJVELDTABEL,
                                                        row.STANDAARDWAARDE}));
    }

    // Cancelling the picker writes nothing.
    std::filesystem::remove(path);
    // An empty SaveFile makes the harness's save picker return nothing, which the window treats as
    // cancelled.
    harness.Environment.SaveFile.clear();
    QTest::mouseClick(harness.Controls().ButtonDefinitieOpslaan, Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(path));

    // And the saved file loads into a window started afresh.
    QTest::mouseClick(harness.Controls().ButtonReset, Qt::LeftButton);
    harness.OpenSource(harness.Files.File("bron.xlsx"));
    WriteImportDefinition(path, saved);
    Load(path);
    EXPECT_TRUE(harness.Controls().ActionButtons[ActionAddOrModify]->isChecked());
    EXPECT_EQ(harness.Row("Organisatienr.").KOLOM, "C");
    EXPECT_EQ(harness.Row("Land").STANDAARDWAARDE, "BE");
    EXPECT_EQ(harness.Controls().SpinEditEersteRij->value(), 3);
}

}  // namespace
}  // namespace brugwerk::test
