// Steps 1a and 1b: choosing a workbook or a text file, its worksheet or
// delimiter, opening it into the preview, and the files that cannot be read.
#include "harness/WindowHarness.h"

#include "frontends/window/FileEdit.h"
#include "frontends/window/MappingModel.h"
#include "frontends/window/SourceGridModel.h"
#include "frontends/window/TFInstellingen.h"
#include "support/Workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Collects a combo box's item texts in order, so a whole list can be matched with ElementsAre.
std::vector<std::string> Choices(const QComboBox* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i).toStdString());
    return items;
}

// The preview as the user sees it: header letters, then each row's number
// and cells.
std::vector<std::string> PreviewLines(const window::TSourceGridModel& model) {
    // Each line starts with the vertical header text. The header line therefore opens with an
    // empty slot, so two columns and one row give "|A|B" and then "1|a|b".
    std::vector<std::string> lines;
    std::string header;
    for (int column = 0; column < model.columnCount(); ++column) {
        header += "|" + model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    }
    lines.push_back(header);
    for (int row = 0; row < model.rowCount(); ++row) {
        std::string line = model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString().toStdString();
        for (int column = 0; column < model.columnCount(); ++column) {
            line += "|" + model.index(row, column).data().toString().toStdString();
        }
        lines.push_back(line);
    }
    return lines;
}

// Fixture with a started window, ready for step 1: choosing and opening a source file.
class SourceFile : public ::testing::Test {
protected:
    void SetUp() override { harness.Start(); }

    // Two sheets of different shapes: "Eerste" is 2 by 2 and "Tweede" is one column of three rows.
    // The preview's size then shows which sheet was opened.
    std::string TwoSheets() const {
        const std::string path = harness.Files.File("twee.xlsx");
        WriteWorkbook(path, {{"Eerste", {{TextCell("a1"), TextCell("b1")}, {TextCell("a2"), TextCell("b2")}}},
                             {"Tweede", {{TextCell("x1")}, {TextCell("x2")}, {TextCell("x3")}}}});
        return path;
    }

    WindowHarness harness;
};

TEST_F(SourceFile, AWorkbookListsItsWorksheetsAndOpensTheChosenOne) {
    // Queued so that clicking the picker button gets this path from ChooseOpenFile.
    harness.Environment.OpenFiles.push_back(QString::fromStdString(TwoSheets()));
    QTest::mouseClick(harness.Controls().FileEdit->Button(), Qt::LeftButton);
    EXPECT_EQ(harness.Controls().FileEdit->Text().toStdString(), harness.Files.File("twee.xlsx"));
    EXPECT_EQ(harness.Controls().LabelImportbestandExtra->text().toStdString(), "Werkblad (in importbestand):");
    EXPECT_THAT(Choices(harness.Controls().ComboBoxImportbestandExtra), ElementsAre("Eerste", "Tweede"));
    EXPECT_EQ(harness.Controls().ComboBoxImportbestandExtra->currentIndex(), 0);

    // Index 1 chooses "Tweede" before opening, giving rows 1 to 3 in the single column A and a row
    // count of 3 in status panel 1.
    harness.Controls().ComboBoxImportbestandExtra->setCurrentIndex(1);
    harness.Open();
    EXPECT_THAT(PreviewLines(harness.Window->PreviewModel()), ElementsAre("|A", "1|x1", "2|x2", "3|x3"));
    EXPECT_EQ(harness.Controls().StatusPanels[1]->text().toStdString(), "Aantal regels: 3");
    EXPECT_EQ(harness.Controls().StatusPanels[0]->text().toStdString(), "twee.xlsx");
    EXPECT_EQ(harness.Controls().PBBronBestand->value(), harness.Controls().PBBronBestand->maximum());
    // The mapping's source choices are an empty entry followed by the preview's column letters,
    // here just A.
    EXPECT_THAT(harness.Window->MappingModel().SourceChoices(), ElementsAre("", "A"));
}

TEST_F(SourceFile, AnExcelFileThenATextFileBeforeOpeningOffersOnlyTheDelimiters) {
    // Both sources are chosen without opening. The extra combo box switches from worksheets to
    // delimiters, with the semicolon preselected.
    harness.ChooseSource(TwoSheets());
    harness.ChooseSource(harness.WriteText("komma.csv", "a,b,c\n1,2,3\n"));
    EXPECT_EQ(harness.Controls().LabelImportbestandExtra->text().toStdString(), "Scheidingsteken:");
    EXPECT_THAT(Choices(harness.Controls().ComboBoxImportbestandExtra),
                ElementsAre("Puntkomma ';'", "Komma ','", "Tab '\\t'"));
    EXPECT_EQ(harness.Controls().ComboBoxImportbestandExtra->currentText().toStdString(), "Puntkomma ';'");

    // Index 1 is the comma, which splits "a,b,c" into columns A to C and gives the mapping one
    // choice per column.
    harness.Controls().ComboBoxImportbestandExtra->setCurrentIndex(1);
    harness.Open();
    EXPECT_THAT(PreviewLines(harness.Window->PreviewModel()), ElementsAre("|A|B|C", "1|a|b|c", "2|1|2|3"));
    EXPECT_THAT(harness.Window->MappingModel().SourceChoices(), ElementsAre("", "A", "B", "C"));
}

TEST_F(SourceFile, TabDelimitedText) {
    // With the tab chosen at index 2 only tabs split, so the ';' stays inside the second cell
    // "b;c".
    harness.ChooseSource(harness.WriteText("tab.csv", "a\tb;c\n"));
    harness.Controls().ComboBoxImportbestandExtra->setCurrentIndex(2);
    harness.Open();
    EXPECT_THAT(PreviewLines(harness.Window->PreviewModel()), ElementsAre("|A|B", "1|a|b;c"));
}

TEST_F(SourceFile, AnyOtherNameOnlyEnablesOpeningAndOpeningSaysWhy) {
    // A .txt name passes the choose step: Laden is enabled and no delimiter list appears. The
    // format is only rejected when opening.
    const std::string text = harness.WriteText("lijst.txt", "a;b\n");
    harness.ChooseSource(text);
    EXPECT_TRUE(harness.Controls().ButtonLaden->isEnabled());
    EXPECT_FALSE(harness.Controls().ComboBoxImportbestandExtra->isVisible());
    harness.Open();
    EXPECT_EQ(harness.Environment.TakeTexts(),
              std::vector<std::string>{"Het opgegeven bronbestand heeft een onbekend bestandsformaat."});
    // The window stays ready for another file.
    EXPECT_TRUE(harness.Controls().FileEdit->isEnabled());
    // After the failed open the mode list stays disabled and empty, since no columns were read.
    EXPECT_FALSE(harness.Controls().ComboBoxMode->isEnabled());
    EXPECT_EQ(harness.Controls().ComboBoxMode->count(), 0);
}

TEST_F(SourceFile, AMissingFileIsReportedByTheReader) {
    // Choosing a file that does not exist raises nothing; only opening it reports the missing
    // file.
    harness.ChooseSource(harness.Files.File("weg.csv"));
    harness.Open();
    EXPECT_EQ(harness.Environment.TakeTexts(), std::vector<std::string>{"Het opgegeven bronbestand bestaat niet."});
    EXPECT_TRUE(harness.Controls().FileEdit->isEnabled());
    EXPECT_TRUE(harness.Window->isEnabled());
}

TEST_F(SourceFile, ADamagedWorkbookIsReportedWithTheReadersMessage) {
    // The file has an .xlsx name but holds plain text. Choosing it already raises an error box
    // naming the file, and opening raises a second one.
    const std::string damaged = harness.WriteText("kapot.xlsx", "dit is geen werkmap");
    harness.ChooseSource(damaged);
    ASSERT_EQ(harness.Environment.Boxes.size(), 1u);
    EXPECT_EQ(harness.Environment.Boxes[0].Kind, "fout");
    EXPECT_THAT(harness.Environment.Boxes[0].Text, HasSubstr("kapot.xlsx"));
    // Cleared so the next size check counts only the box raised by opening.
    harness.Environment.Boxes.clear();

    harness.Open();
    ASSERT_EQ(harness.Environment.Boxes.size(), 1u);
    EXPECT_THAT(harness.Environment.Boxes[0].Text, HasSubstr("kapot.xlsx"));
    EXPECT_TRUE(harness.Window->isEnabled());
    EXPECT_TRUE(harness.Controls().FileEdit->isEnabled());
    EXPECT_EQ(harness.Window->Preview().RowCount(), 2);
}

TEST_F(SourceFile, BlankRowsAreLeftOutUnlessTheSettingsSayOtherwise) {
    // The empty middle row becomes a row without cells; with blank-row filtering on, the preview
    // numbers the remaining rows 1 and 2.
    const std::string path = harness.WriteWorkbook("gaten.xlsx", {{"a"}, {}, {"c"}});
    harness.OpenSource(path);
    EXPECT_THAT(PreviewLines(harness.Window->PreviewModel()), ElementsAre("|A", "1|a", "2|c"));

    QTest::mouseClick(harness.Controls().ButtonReset, Qt::LeftButton);
    // The handler unchecks the box and rejects. The check box keeps its state after cancelling, so
    // reopening shows the blank row as "2|" and "c" moves to row 3.
    harness.Environment.OnDialog = [&](QDialog&) {
        harness.Window->SettingsDialog().CheckBoxWitregelsFilteren->setChecked(false);
        return static_cast<int>(QDialog::Rejected);   // the check box lasts all the same
    };
    harness.Controls().MenuInstellingen->trigger();
    harness.OpenSource(path);
    EXPECT_THAT(PreviewLines(harness.Window->PreviewModel()), ElementsAre("|A", "1|a", "2|", "3|c"));
}

TEST_F(SourceFile, ABigWorkbookOpensIntoAModelNotAWidgetPerCell) {
    std::vector<std::vector<std::string>> rows;
    // 5000 rows with "Z" plus the row number in column A, so row 4999 (zero-based) holds "Z5000".
    for (int row = 1; row <= 5000; ++row) rows.push_back({"Z" + std::to_string(row), std::to_string(row * 3)});
    harness.OpenSource(harness.WriteWorkbook("groot.xlsx", rows));
    const window::TSourceGridModel& model = harness.Window->PreviewModel();
    EXPECT_EQ(model.rowCount(), 5000);
    EXPECT_EQ(model.index(4999, 0).data().toString().toStdString(), "Z5000");
    EXPECT_EQ(model.headerData(4999, Qt::Vertical, Qt::DisplayRole).toString().toStdString(), "5000");
    // The first-row spin box's maximum follows the row count, here 5000.
    EXPECT_EQ(harness.Controls().SpinEditEersteRij->maximum(), 5000);
    EXPECT_EQ(harness.Controls().StatusPanels[1]->text().toStdString(), "Aantal regels: 5000");
}

}  // namespace
}  // namespace brugwerk::test
