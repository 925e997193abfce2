// Exporting the result grid: a real workbook in the temporary folder, read
// back with the program's own workbook reader, opened with the desktop's
// program; every cell text, never a formula.
#include "harness/WindowHarness.h"

#include "engine/ColumnLetters.h"
#include "engine/LogManager.h"
#include "frontends/window/ResultsExport.h"
#include "sources/FileParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include <zip.h>

#include <filesystem>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// `name` is `pattern` with a digit wherever the pattern has a 9.
bool NameMatches(const std::string& name, const std::string& pattern) {
    // The lengths have to match first, so a name with an extra character or a two-digit field
    // widened to three never matches.
    if (name.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A 9 in the pattern accepts any digit, so "21.08.13" matches "99.99.99"; every other
        // character has to be equal.
        if (pattern[i] == '9' ? !(name[i] >= '0' && name[i] <= '9') : name[i] != pattern[i]) return false;
    }
    return true;
}

// The rows of the workbook's first worksheet as the program's reader gives
// them, each cell joined with "|".
std::vector<std::string> ReadBack(const std::string& path) {
    TSourceGrid grid;
    // Reading starts at row 1, so the header row written by the export comes back as the first
    // line.
    TFileParser::LoadFile(grid, path, false, 1, TMode{}, ColumnLetters(), nullptr, nullptr);
    std::vector<std::string> rows;
    // Both loops start at 1, so row 0 and column 0 of the grid are skipped and only the sheet's
    // cells are read.
    for (int row = 1; row < grid.RowCount(); ++row) {
        std::string line;
        for (int column = 1; column < grid.ColCount(); ++column) line += (column > 1 ? "|" : "") + std::string(grid.Cell(column, row));
        rows.push_back(line);
    }
    return rows;
}

// The XML of the workbook's first worksheet.
std::string SheetXml(const std::string& path) {
    int error = 0;
    // If the archive cannot be opened the result is an empty string, which the test rejects with
    // ASSERT_FALSE.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return {};
    std::string xml;
    zip_stat_t stat;
    // The stat gives the uncompressed size of the entry, which sizes the buffer before reading.
    if (zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &stat) == 0) {
        zip_file_t* file = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0);
        xml.resize(stat.size);
        zip_fread(file, xml.data(), stat.size);
        zip_fclose(file);
    }
    zip_close(archive);
    return xml;
}

TEST(Export, TheResultsBecomeAWorkbookOfTextCellsInTheTemporaryFolder) {
    WindowHarness harness;
    // The export goes to the temporary folder, so TMPDIR is set for the whole test; the
    // parent-folder check below depends on it.
    ScopedEnvironment temporary("TMPDIR", harness.Files.Path().string());
    harness.Start();
    // The source holds an empty cell and a cell "=1+2" so that their result lines, too, must be
    // written as text.
    harness.OpenSource(harness.WriteWorkbook("bron.xlsx", {{"Zoeknaam"}, {"A1"}, {""}, {"=1+2"}}));
    harness.ChooseMode("Relaties");
    harness.ClickAction(ActionModifyExisting);
    harness.MapColumn("Organisatienr.", "A");
    harness.Import();
    // A message that looks like a formula stays text.
    TLogManager::LogRowToTable(LogFout, "=SOM(A1:A3)", 9);
    const auto shown = harness.ResultRows();
    ASSERT_GE(shown.size(), 5u);

    QTest::mouseClick(harness.Controls().ButtonExport, Qt::LeftButton);
    EXPECT_TRUE(harness.Environment.Boxes.empty()) << harness.Environment.Texts().front();
    ASSERT_EQ(harness.Environment.Documents.size(), 1u);
    const std::string path = harness.Environment.Documents[0].toStdString();
    EXPECT_EQ(harness.Window->LastExport().toStdString(), path);
    const std::filesystem::path file(path);
    EXPECT_EQ(file.parent_path(), harness.Files.Path());
    // The name carries the export's date and time, so only the digits may differ from the pattern.
    EXPECT_TRUE(NameMatches(file.filename().string(), "Importresultaten overzicht 99.99.99 99.99.99.xlsx"))
        << file.filename();

    std::vector<std::string> expected{"Tijd|Soort|Regel|Melding"};
    // The header comes first, then one line per row of the result grid as shown, joined with "|".
    for (const auto& row : harness.ResultRows()) expected.push_back(row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3]);
    EXPECT_EQ(ReadBack(path), expected);
    EXPECT_THAT(expected.back(), HasSubstr("|Fout|9|=SOM(A1:A3)"));
    const std::string xml = SheetXml(path);
    ASSERT_FALSE(xml.empty());
    // A formula cell would have an f element, either bare or with attributes, so both spellings
    // have to be absent.
    EXPECT_THAT(xml, Not(HasSubstr("<f>")));
    EXPECT_THAT(xml, Not(HasSubstr("<f ")));
}

TEST(Export, AnExistingFileOfTheSameNameIsReplaced) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "Importresultaten overzicht 21.08.13 14.05.09.xlsx";
    TLogTable first;
    // Thirty rows are written first and one row afterwards, so any row kept from the first file
    // would show up as a line after the second.
    for (int i = 0; i < 30; ++i) first.Append({std::chrono::system_clock::now(), "Melding", "regel " + std::to_string(i), i});
    window::ExportLogTable(first, file);
    TLogTable second;
    second.Append({std::chrono::system_clock::now(), "Fout", "alleen deze", std::nullopt});
    window::ExportLogTable(second, file);
    const auto rows = ReadBack(file.string());
    // A header and one data row: the second export replaced the file rather than adding to it.
    ASSERT_EQ(rows.size(), 2u);
    // A row with no row number gives an empty Regel cell between Fout and the message.
    EXPECT_THAT(rows[1], ::testing::EndsWith("|Fout||alleen deze"));
}

TEST(Export, AFolderThatCannotBeWrittenIsReported) {
    TLogTable table;
    table.Append({std::chrono::system_clock::now(), "Melding", "x", std::nullopt});
    try {
        // A folder under /proc cannot be created, so writing fails and the error text must begin
        // with the window's Dutch message.
        window::ExportLogTable(table, "/proc/geen-map/overzicht.xlsx");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("Het overzicht kon niet worden geschreven naar "));
    }
}

}  // namespace
}  // namespace brugwerk::test
