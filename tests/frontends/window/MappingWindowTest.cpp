// Step 4 in the window: the mapping list for each mode and action with the
// administration's free fields, the column markers of the preview, a mapping
// carried over when the action or mode changes, and the "Bronveld" list.
#include "harness/WindowHarness.h"

#include "frontends/window/MappingModel.h"
#include "frontends/window/SourceGridModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;
using saldo::server::FreeFieldType;

// The two invoice-order modes list only the free fields marked for invoice
// orders; any other mode lists them all.
const TestMode InvoiceOrders{"Factuuropdrachten",
                             {{"Debiteurnr.", Actions({1, 3}), Actions({1, 3})}},
                             Actions({1, 3}),
                             {"REL_DEB", "RELATIE"}};
const TestMode InvoiceOrderLines{"Factuuropdrachten meerdere regels",
                                 {{"Ordernr.", Actions({1}), Actions({1, 3})}},
                                 Actions({1, 3}),
                                 {"REL_DEB"}};
const TestMode Customers{"Debiteuren",
                         {{"Debiteurnr.", Actions({2, 3}), Actions({1, 2, 3, 4})},
                          {"Naam", Actions({1}), Actions({1, 2, 4})}},
                         Actions({1, 2, 3, 4}),
                         {"REL_DEB", "RELATIE"}};

// Fixture shared by every test below: one window with the three test modes, four free fields and a
// workbook that is already open. The mode list also holds "Relaties", which is not among these
// three modes.
class MappingWindow : public ::testing::Test {
protected:
    // The free fields are defined before Start and the workbook is opened after it. Only "Regio"
    // and "Routecode" get the extra true argument, and the expectations below show these two as
    // the only free fields in the invoice-order modes.
    void SetUp() override {
        // "Branche" and "Regio" belong to table RELATIE, and "Kredietlimiet" and "Routecode" to
        // REL_DEB. That is why the two invoice modes differ: one has both tables, the other only
        // REL_DEB.
        harness.Saldo.DefineFreeField("RELATIE", "Branche", FreeFieldType::Text, 30);
        harness.Saldo.DefineFreeField("RELATIE", "Regio", FreeFieldType::Text, 30, true);
        harness.Saldo.DefineFreeField("REL_DEB", "Kredietlimiet", FreeFieldType::Number);
        harness.Saldo.DefineFreeField("REL_DEB", "Routecode", FreeFieldType::Text, 10, true);
        harness.Start();
        // The workbook has three columns, A, B and C. Markers, the "Bronveld" list and the column
        // indexes in every test depend on that count.
        harness.OpenSource(
            harness.WriteWorkbook("bron.xlsx", {{"Zoeknaam", "Naam", "Nummer"}, {"JANSEN", "Jansen", "7"}}));
    }

    // "SALDOVELD V<verplicht> F<vrijveld> <tabel>" of every mapping row, in
    // the order the grid shows them.
    std::vector<std::string> GridRows() const {
        // The proxy's row order is used, so the expected lists below are alphabetical, just as the
        // grid sorts them.
        std::vector<std::string> rows;
        const QSortFilterProxyModel& view = harness.Window->MappingView();
        for (int row = 0; row < view.rowCount(); ++row) {
            const std::string field = view.index(row, 0).data().toString().toStdString();
            // The row is looked up by its field name in the mapping itself. The view supplies only
            // the name, so the V and F values come from the data and not from the display.
            const TMappingRow& mapping = harness.Row(field);
            // The table name is added only for free fields, so a fixed field ends at "F0". For
            // example, Kredietlimiet gives "Kredietlimiet V0 F1 REL_DEB".
            rows.push_back(field + " V" + std::to_string(mapping.VERPLICHT) + " F" + std::to_string(mapping.VRIJVELD) +
                           (mapping.VRIJVELDTABEL.empty() ? "" : " " + mapping.VRIJVELDTABEL));
            const auto checked = [&](window::MappingColumn column) {
                return view.index(row, window::TMappingModel::Column(column)).data(Qt::CheckStateRole).toInt() ==
                       Qt::Checked;
            };
            // Besides building the string, each row checks that the grid's check boxes agree with
            // VERPLICHT and VRIJVELD. A box out of step with the data fails here and names the
            // field.
            EXPECT_EQ(checked(window::MappingColumn::Mandatory), mapping.VERPLICHT == 1) << field;
            EXPECT_EQ(checked(window::MappingColumn::FreeField), mapping.VRIJVELD == 1) << field;
        }
        return rows;
    }

    // Header colours of the preview's columns A, B, C: G green, R red.
    std::string Markers() const {
        std::string colours;
        const window::TSourceGridModel& model = harness.Window->PreviewModel();
        for (int column = 0; column < model.columnCount(); ++column) {
            const QColor colour = model.headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
            // Any colour other than the two known ones becomes '?', so an unexpected third colour
            // can never match an expected "G" or "R".
            colours += colour == window::TSourceGridModel::MappedColour     ? 'G'
                       : colour == window::TSourceGridModel::UnmappedColour ? 'R'
                                                                            : '?';
        }
        return colours;
    }

    // The harness gets only the three test modes defined above.
    WindowHarness harness{{InvoiceOrders, InvoiceOrderLines, Customers}};
};

// Reading the table against the modes above: the second Actions list gives the actions in which a
// field is listed, and the first gives the actions in which it is mandatory. For Debiteuren, Naam
// is V1 under action 1, V0 under action 2 and absent under action 3. Free fields show up under
// actions 1, 2 and 4 but not under 3.
TEST_F(MappingWindow, FreeFieldsPerModeAndAction) {
    const struct {
        std::string mode;
        int action;
        std::vector<std::string> rows;
    } cases[] = {
        {"Debiteuren", 1,
         {"Branche V0 F1 RELATIE", "Debiteurnr. V0 F0", "Kredietlimiet V0 F1 REL_DEB", "Naam V1 F0",
          "Regio V0 F1 RELATIE", "Routecode V0 F1 REL_DEB"}},
        {"Debiteuren", 2,
         {"Branche V0 F1 RELATIE", "Debiteurnr. V1 F0", "Kredietlimiet V0 F1 REL_DEB", "Naam V0 F0",
          "Regio V0 F1 RELATIE", "Routecode V0 F1 REL_DEB"}},
        {"Debiteuren", 3, {"Debiteurnr. V1 F0"}},
        {"Factuuropdrachten", 1, {"Debiteurnr. V1 F0", "Regio V0 F1 RELATIE", "Routecode V0 F1 REL_DEB"}},
        {"Factuuropdrachten", 3, {"Debiteurnr. V1 F0"}},
        {"Factuuropdrachten meerdere regels", 1, {"Ordernr. V1 F0", "Routecode V0 F1 REL_DEB"}},
        {"Relaties", 4,
         {"Branche V0 F1 RELATIE", "BTW veriificatiedatum V0 F0", "BTW-nummer V0 F0", "E-mail V0 F0", "Fax V0 F0",
          "Homepage V0 F0", "KvK datum V0 F0", "KvK registratie nr. V0 F0", "Kvk stad V0 F0", "Land V0 F0",
          "Mobiel V0 F0", "Naam V0 F0", "Naam/straat V0 F0", "Organisatienr. V0 F0", "Postcode V0 F0",
          "Regio V0 F1 RELATIE", "Stad V0 F0", "Straat V0 F0", "Taal V0 F0", "Telefoon V0 F0", "Zoeknaam V0 F0"}},
    };
    // The cases run one after another in the same window. Each switch of mode and action must
    // rebuild the grid from the previous state without leftovers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + " " + std::to_string(c.action));
        harness.ChooseMode(c.mode);
        harness.ClickAction(c.action);
        EXPECT_EQ(GridRows(), c.rows);
    }
    // No switch in the whole table may raise a message box.
    EXPECT_TRUE(harness.Environment.Boxes.empty());
}

TEST_F(MappingWindow, TheModeListIsSortedAndEachModeEnablesItsActions) {
    std::vector<std::string> names;
    for (int i = 0; i < harness.Controls().ComboBoxMode->count(); ++i) {
        names.push_back(harness.Controls().ComboBoxMode->itemText(i).toStdString());
    }
    // The mode list is alphabetical, whatever the order in which the harness was given the modes.
    EXPECT_THAT(names, ElementsAre("Debiteuren", "Factuuropdrachten", "Factuuropdrachten meerdere regels", "Relaties"));
    harness.ChooseMode("Factuuropdrachten");
    // Factuuropdrachten was given Actions({1, 3}), so only those two buttons turn on.
    EXPECT_TRUE(harness.Controls().ActionButtons[ActionAddNew]->isEnabled());
    EXPECT_FALSE(harness.Controls().ActionButtons[ActionModifyExisting]->isEnabled());
    EXPECT_TRUE(harness.Controls().ActionButtons[ActionDeleteExisting]->isEnabled());
    EXPECT_FALSE(harness.Controls().ActionButtons[ActionAddOrModify]->isEnabled());
    // Top to bottom: codes 1, 2, 4, 3 with their captions.
    const struct {
        int code;
        const char* caption;
    } buttons[] = {{1, "Alleen nieuwe toevoegen"}, {2, "Alleen bestaande wijzigen"},
                   {4, "Nieuwe toevoegen/bestaande wijzigen"}, {3, "Bestaande verwijderen"}};
    // Starting at -1 lets the first button pass at any y of zero or more. Each next button must
    // then sit strictly lower.
    int previousY = -1;
    for (const auto& button : buttons) {
        QRadioButton* radio = harness.Controls().ActionButtons[button.code];
        EXPECT_EQ(radio->text().toStdString(), button.caption);
        EXPECT_GT(radio->y(), previousY) << button.caption;
        previousY = radio->y();
    }
}

TEST_F(MappingWindow, MappedColumnsAreGreenAndTheOthersRed) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionAddNew);
    // With nothing mapped, all three columns are red.
    EXPECT_EQ(Markers(), "RRR");
    harness.MapColumn("Zoeknaam", "A");
    EXPECT_EQ(Markers(), "GRR");
    harness.MapColumn("Naam", "C");
    harness.MapColumn("Naam/straat", "C");
    // Two fields share column C, and C turns green as soon as either is mapped.
    EXPECT_EQ(Markers(), "GRG");
    harness.MapColumn("Naam", "");
    // C stays green because "Naam/straat" still maps it. A column turns red only when no field
    // points at it anymore.
    EXPECT_EQ(Markers(), "GRG");
    harness.MapColumn("Naam/straat", "");
    EXPECT_EQ(Markers(), "GRR");
    // The header shows the plain letter.
    EXPECT_EQ(harness.Window->PreviewModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
              "A");
}

// For "Relaties" with action 2, only "Organisatienr." is mandatory. "Importeren" is on exactly
// when that field has either a column or a default value.
TEST_F(MappingWindow, ImportButtonFollowsTheMandatoryFields) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionModifyExisting);
    QPushButton* import = harness.Controls().ButtonImporteren;
    const struct {
        std::string step;
        std::function<void()> edit;
        bool enabled;
        // An unset SOURCEFILECOLINDEX prints as nothing. That is how "||" (never set) differs from
        // "|-1|" (a column chosen and then emptied).
        std::string row;   // "KOLOM|SOURCEFILECOLINDEX|STANDAARDWAARDE" of "Organisatienr."
    } steps[] = {
        {"niets gekoppeld", [] {}, false, "||"},
        {"kolom gekozen", [&] { harness.MapColumn("Organisatienr.", "C"); }, true, "C|2|"},
        {"lege keuze", [&] { harness.MapColumn("Organisatienr.", ""); }, false, "|-1|"},
        {"standaardwaarde", [&] { harness.EnterDefault("Organisatienr.", "12"); }, true, "|-1|12"},
        {"kolom wist standaardwaarde", [&] { harness.MapColumn("Organisatienr.", "A"); }, true, "A|0|"},
        {"standaardwaarde wist kolom", [&] { harness.EnterDefault("Organisatienr.", "13"); }, true, "|0|13"},
        {"standaardwaarde leeggemaakt", [&] { harness.EnterDefault("Organisatienr.", ""); }, false, "||"},
        {"niet verplicht veld", [&] { harness.MapColumn("Naam", "B"); }, false, "||"},
    };
    // The steps build on one another, so each expected row depends on the state left by the step
    // before. For instance, "|0|13" keeps index 0 from the A chosen just before, while KOLOM is
    // cleared.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.edit();
        EXPECT_EQ(import->isEnabled(), step.enabled);
        const TMappingRow& row = harness.Row("Organisatienr.");
        // Column C gives index 2 and A gives 0: the index counts from zero.
        EXPECT_EQ(row.KOLOM + "|" + (row.SOURCEFILECOLINDEX ? std::to_string(*row.SOURCEFILECOLINDEX) : "") + "|" +
                      row.STANDAARDWAARDE,
                  step.row);
    }
}

TEST_F(MappingWindow, ChangingTheActionKeepsWhatWasMappedByName) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionModifyExisting);
    harness.MapColumn("Organisatienr.", "C");
    harness.MapColumn("Naam", "B");
    harness.EnterDefault("Land", "NL");
    harness.MapColumn("Branche", "A");

    // The delete action lists only "Organisatienr." Its column survives the switch because the row
    // is matched by name, so import stays possible.
    harness.ClickAction(ActionDeleteExisting);
    EXPECT_THAT(harness.GridFields(), ElementsAre("Organisatienr."));
    EXPECT_EQ(harness.Row("Organisatienr.").KOLOM, "C");
    EXPECT_TRUE(harness.Controls().ButtonImporteren->isEnabled());

    // Switching back to adding new shows the full list again.
    harness.ClickAction(ActionAddNew);
    // "Organisatienr." keeps its column and its former mark; the others were
    // not in the list for deleting, so they start afresh.
    EXPECT_EQ(harness.Row("Organisatienr.").KOLOM, "C");
    EXPECT_EQ(harness.Row("Organisatienr.").VERPLICHT, 1);
    EXPECT_EQ(harness.Row("Naam").KOLOM, "");
    EXPECT_EQ(harness.Row("Branche").KOLOM, "");
    // For adding new, only "Zoeknaam" is mandatory. It is not mapped, so the button goes off even
    // though "Organisatienr." kept its column.
    EXPECT_EQ(harness.Window->MandatoryFields(), std::vector<std::string>{"Zoeknaam"});
    EXPECT_FALSE(harness.Controls().ButtonImporteren->isEnabled());
}

TEST_F(MappingWindow, ChoosingAnotherModeKeepsTheGridAndWaitsForAnAction) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionAddNew);
    harness.MapColumn("Zoeknaam", "A");
    harness.MapColumn("Naam", "B");
    ASSERT_TRUE(harness.Controls().ButtonImporteren->isEnabled());

    // A new mode switches import off and clears the chosen action. The grid keeps the former
    // mode's rows until an action is clicked.
    harness.ChooseMode("Debiteuren");
    EXPECT_FALSE(harness.Controls().ButtonImporteren->isEnabled());
    EXPECT_EQ(harness.GridFields().size(), 21u) << "the grid keeps its rows until an action is chosen";
    // An edit of the former mode's mapping does not make it importable
    // under the new mode.
    harness.MapColumn("Taal", "C");
    EXPECT_FALSE(harness.Controls().ButtonImporteren->isEnabled());
    // Zero means that no action is chosen.
    EXPECT_EQ(harness.Window->ChosenAction(), 0);

    harness.ClickAction(ActionAddNew);
    // "Naam" is listed by Debiteuren under action 1 too, so its column B carries over by name.
    EXPECT_EQ(harness.Row("Naam").KOLOM, "B");
    // Customers marks Naam as mandatory for action 1, yet the carried-over row keeps the 0 it had
    // under Relaties.
    EXPECT_EQ(harness.Row("Naam").VERPLICHT, 0) << "the saved row lends its mark too";
    // "Debiteurnr." did not exist under Relaties, so it starts without a column.
    EXPECT_EQ(harness.Row("Debiteurnr.").KOLOM, "");
}

TEST_F(MappingWindow, TheSourceFieldListOffersTheFilesColumnsAndPostsAChoiceAtOnce) {
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionAddNew);
    QTableView* grid = harness.Controls().MappingGrid;
    const QSortFilterProxyModel& view = harness.Window->MappingView();
    int zoeknaam = -1;
    // The row is found by name because its place in the sorted view is not fixed.
    for (int row = 0; row < view.rowCount(); ++row) {
        if (view.index(row, 0).data().toString() == QStringLiteral("Zoeknaam")) zoeknaam = row;
    }
    ASSERT_GE(zoeknaam, 0);
    const QModelIndex cell = view.index(zoeknaam, window::TMappingModel::Column(window::MappingColumn::SourceField));
    // The cell is made current before edit so that the view opens its editor there. The editor is
    // then found as a QComboBox child of the grid.
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = grid->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < editor->count(); ++i) items.push_back(editor->itemText(i).toStdString());
    // The list has one empty entry, to clear the mapping, followed by one letter per column of the
    // open file.
    EXPECT_THAT(items, ElementsAre("", "A", "B", "C"));
    editor->setCurrentIndex(2);
    // Setting the index alone is not treated as a choice. Emitting activated stands in for the
    // user's pick, and the mapping must change right away, without the editor being closed.
    emit editor->activated(2);
    EXPECT_EQ(harness.Row("Zoeknaam").KOLOM, "B");
    // "B" is the second entry after the empty one and maps to zero-based index 1.
    EXPECT_EQ(harness.Row("Zoeknaam").SOURCEFILECOLINDEX, std::optional<int>(1));
    EXPECT_TRUE(harness.Controls().ButtonImporteren->isEnabled());
    // Only column B is now mapped, so only the middle marker is green.
    EXPECT_EQ(Markers(), "RGR");

    // Only "Bronveld" and "Standaardwaarde" can be edited.
    for (int column = 0; column < window::MappingColumnCount; ++column) {
        const bool editable = view.index(zoeknaam, column).flags() & Qt::ItemIsEditable;
        EXPECT_EQ(editable, column == window::TMappingModel::Column(window::MappingColumn::SourceField) ||
                                column == window::TMappingModel::Column(window::MappingColumn::Default))
            << column;
        // The Verplicht and Vrijveld check boxes show state but cannot be ticked by the user.
        EXPECT_FALSE(view.index(zoeknaam, column).flags() & Qt::ItemIsUserCheckable) << column;
    }
    std::vector<std::string> captions;
    for (int column = 0; column < window::MappingColumnCount; ++column) {
        captions.push_back(view.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    }
    EXPECT_THAT(captions, ElementsAre("Saldo veld", "Verplicht", "Vrijveld", "Bronveld", "Standaardwaarde"));
}

}  // namespace
}  // namespace brugwerk::test
