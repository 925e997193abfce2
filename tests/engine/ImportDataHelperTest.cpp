/*
 * Covers how TImportDataHelper reads cells through the run's field mapping. A field name, with the
 * case of A-Z ignored, resolves to a default value or a grid column, and a data row index is
 * shifted by the run's first row onto the grid. Tests build a RunData grid, map fields, and then
 * check Value, IsMapped, IsEmpty, RowCount and the error for rows outside the grid. Also covered
 * are the copy the helper keeps of the run data, TMessages::NotFound, and the separators in
 * TReadingSettings, taken from the run data or from the environment's numeric locale.
 */
#include "engine/ImportDataHelper.h"
#include "engine/ImportError.h"

#include "support/TempFolder.h"
#include "support/RunData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

// glibc's newlocale keeps the list it splits LOCPATH into (it is never
// freed); only the locale test below sets LOCPATH.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace brugwerk {
namespace {

using test::RunData;

// The error text for a row index that falls outside the grid.
const std::string NoSuchRow = "Er wordt geprobeerd een waarde op te halen op een niet bestaande regel.";

// Returns the text of the ImportError the call throws, or a marker when it throws none, so each
// expectation compares one string. Other exception types pass through.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ImportError& error) {
        return error.what();
    }
    return "(geen fout)";
}

TEST(ImportDataHelper, DefaultValueBeatsColumnWhicheverComesFirst) {
    RunData run({{"kolom1", "x"}, {"kolom2", "y"}});
    // A default beats a column for the same field, whether it was mapped before or after the
    // column, and on every row.
    run.MapColumn("Naam", 0).MapDefault("Naam", "vast").MapDefault("Plaats", "Utrecht").MapColumn("plaats", 1);
    TImportDataHelper data(run.Data());
    for (int row : {0, 1}) {
        EXPECT_EQ(data.Value("Naam", row), "vast");
        EXPECT_EQ(data.Value("PLAATS", row), "Utrecht");
    }
}

TEST(ImportDataHelper, NamesFoldCaseOfAToZAndTheLaterRowWins) {
    RunData run({{"a", "b", "c"}});
    run.MapColumn("Naam", 0)
        .MapColumn("NAAM", 1)       // replaces the first
        .MapColumn("naam", std::nullopt)   // no column: inserts nothing
        .MapColumn("Één", 2);       // É is not A-Z: its case is kept
    TImportDataHelper data(run.Data());
    EXPECT_EQ(data.Value("nAaM", 0), "b");
    EXPECT_EQ(data.Value("Één", 0), "c");
    EXPECT_EQ(data.Value("ÉÉN", 0), "");
    // ÉéN differs from Één only in the ASCII n, so it finds the field. één differs in É, which
    // does not fold.
    EXPECT_TRUE(data.IsMapped("ÉéN"));
    EXPECT_FALSE(data.IsMapped("één"));
}

TEST(ImportDataHelper, AFieldOutsideTheMappingReadsEmpty) {
    RunData run({{"1"}});
    // An unknown field, a field with no column and a field with an empty default all read as
    // empty, count as not mapped, and are refused by AsInteger.
    run.MapColumn("Zonder kolom", std::nullopt).MapDefault("Leeg", "");
    TImportDataHelper data(run.Data());
    for (const char* field : {"Onbekend", "Zonder kolom", "Leeg"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(data.Value(field, 0), "");
        EXPECT_FALSE(data.IsMapped(field));
        EXPECT_TRUE(data.IsEmpty(field, 0));
        EXPECT_EQ(ErrorOf([&] { data.AsInteger(field, 0); }),
                  std::string("Er staat een ongeldige waarde in veld: ") + field);
    }
}

TEST(ImportDataHelper, ColumnMinusOneReadsTheRowNumbersAndFarColumnsReadEmpty) {
    RunData run({{"x"}, {"y"}, {"z"}}, 2);
    run.MapColumn("Regel", -1).MapColumn("Ver weg", 2147483647).MapColumn("Negatief", -5);
    TImportDataHelper data(run.Data());
    EXPECT_TRUE(data.IsMapped("Regel"));
    // Column -1 gives the source row number, which is the data row plus the first row: 0 + 2 = 2.
    EXPECT_EQ(data.Value("Regel", 0), "2");
    EXPECT_EQ(data.Value("Regel", 1), "3");
    EXPECT_TRUE(data.IsMapped("Ver weg"));
    // A column far past the end of the row reads empty yet still counts as mapped.
    EXPECT_EQ(data.Value("Ver weg", 0), "");
    EXPECT_EQ(data.Value("Negatief", 0), "");
}

TEST(ImportDataHelper, RowsFromTheFirstRowToOnePastTheLast) {
    // The letter row and source rows 1-10; data row 0 is source row 2.
    RunData run({}, 2);
    for (int r = 1; r <= 10; ++r) run.AddSourceRow({"rij " + std::to_string(r)});
    run.MapColumn("Omschrijving", 0);
    TImportDataHelper data(run.Data());
    ASSERT_EQ(run.Grid().RowCount(), 11);

    // A grid of 11 rows with first row 2 leaves data rows 0 to 8, holding source rows 2 to 10.
    EXPECT_EQ(data.RowCount(), 9);
    EXPECT_EQ(data.Value("Omschrijving", 0), "rij 2");
    EXPECT_EQ(data.Value("Omschrijving", 8), "rij 10");
    EXPECT_TRUE(data.IsLastRow(8));
    EXPECT_FALSE(data.IsLastRow(7));
    EXPECT_FALSE(data.IsLastRow(9));
    // Data row 9 is one past the last grid row and reads empty. Row 10 and row -3, which would be
    // grid row -1, throw.
    EXPECT_EQ(data.Value("Omschrijving", 9), "");
    EXPECT_EQ(data.Value("Omschrijving", -2), "A");   // grid row 0 exists
    EXPECT_EQ(ErrorOf([&] { data.Value("Omschrijving", 10); }), NoSuchRow);
    EXPECT_EQ(ErrorOf([&] { data.Value("Omschrijving", -3); }), NoSuchRow);
    // Also for a field that is not mapped: the row is checked first.
    EXPECT_EQ(ErrorOf([&] { data.IsEmpty("Onbekend", 10); }), NoSuchRow);
}

TEST(ImportDataHelper, NoDataRowsAfterAFirstRowBeyondTheSource) {
    RunData run({{"a"}, {"b"}}, 5);
    // First row 5 lies past a grid of the letter row and two source rows, so the helper reports no
    // data rows.
    EXPECT_EQ(TImportDataHelper(run.Data()).RowCount(), 0);
}

TEST(ImportDataHelper, EmptyAndZeroAfterTrimmingBlanksAndControls) {
    struct Case {
        std::string cell;
        bool empty;
        bool emptyOrZero;
    };
    // IsEmpty trims blanks and control characters before it tests. IsEmptyOrZero also accepts a
    // lone 0 after trimming. 0,0, 00 and the non-ASCII last cell count as neither.
    const std::vector<Case> cases = {
        {"", true, true},       {"   ", true, true},    {"\t\r\n", true, true},
        {"0", false, true},     {" 0\t", false, true},  {"0,0", false, false},
        {"00", false, false},   {" x ", false, false},  {"\xC2\xA0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell '" + c.cell + "'");
        RunData run({{c.cell}});
        run.MapColumn("Veld", 0);
        TImportDataHelper data(run.Data());
        EXPECT_EQ(data.IsEmpty("Veld", 0), c.empty);
        EXPECT_EQ(data.IsEmptyOrZero("Veld", 0), c.emptyOrZero);
        EXPECT_EQ(data.Value("Veld", 0), c.cell);   // unchanged, not trimmed
    }
}

TEST(ImportDataHelper, CopiesTheRunData) {
    RunData run({{"a"}});
    run.Data().Action = 4;
    run.Data().MandatoryFields = {"Naam", "Code"};
    run.Data().MappedFreeFields = {{"Kleur", "RELATIE"}};
    TImportDataHelper data(run.Data());
    // The helper took a copy when it was built, so clearing the list now leaves its
    // MandatoryFields unchanged. FirstRow defaults to 1.
    run.Data().MandatoryFields.clear();
    EXPECT_EQ(data.Action(), 4);
    EXPECT_EQ(data.FirstRow(), 1);
    EXPECT_EQ(data.MandatoryFields(), (std::vector<std::string>{"Naam", "Code"}));
    EXPECT_EQ(data.FreeFields(), (std::vector<TVrijVeld>{{"Kleur", "RELATIE"}}));
    EXPECT_EQ(data.Mapping(), run.Data().Mapping);
}

TEST(ImportDataHelper, WithoutGridOrMappingNothingIsMapped) {
    TImportData bare;
    TImportDataHelper data(bare);
    // A default TImportData has no grid and no mapping. It has no rows and nothing is mapped; row
    // -1 reads empty while row 0 throws.
    EXPECT_EQ(data.RowCount(), 0);
    EXPECT_EQ(data.Value("Naam", -1), "");
    EXPECT_FALSE(data.IsMapped("Naam"));
    EXPECT_EQ(ErrorOf([&] { data.Value("Naam", 0); }), NoSuchRow);
}

TEST(Messages, NotFoundNamesTheLabelAndTheValue) {
    RunData run({{"ART-1", "EUR"}});
    run.MapColumn("Regel artikelnummer", 0).MapColumn("Valuta", 1);
    TImportDataHelper data(run.Data());
    // NotFound quotes the value of the field passed last. Without one it reads the field named by
    // the label, and it throws the missing-row error just as Value does.
    EXPECT_EQ(TMessages::NotFound("Artikel", data, 0, "Regel artikelnummer"), "Artikel (ART-1) niet gevonden.");
    EXPECT_EQ(TMessages::NotFound("Valuta", data, 0), "Valuta (EUR) niet gevonden.");
    EXPECT_EQ(ErrorOf([&] { TMessages::NotFound("Valuta", data, 2); }), NoSuchRow);
}

TEST(ReadingSettings, SeparatorsFromTheRunDataOverTheSystemOnes) {
    test::ScopedEnvironment cLocale("LC_ALL", "C");
    struct Case {
        std::string dateFormat, thousand, decimal;
        char dateSeparator, thousandSeparator, decimalSeparator;
    };
    // The system settings are read under the C locale, which gives a decimal point.
    const TReadingSettings system = SystemReadingSettings();
    EXPECT_EQ(system.DecimalSeparator, '.');
    // The date separator is taken from the date format, and blank when the format has none of -, /
    // or \. The run's thousand and decimal separators use their first character when set and fall
    // back to the system ones when empty.
    const std::vector<Case> cases = {
        {"dd-mm-yyyy", ".", ",", '-', '.', ','},
        {"yyyy/mm-dd", "", "", '-', system.ThousandSeparator, '.'},   // '-' is looked for first
        {"dd\\mm\\yy", ".x", ",y", '\\', '.', ','},
        {"dd.mm.yyyy", "'", ".", ' ', '\'', '.'},
        {"", "", ",", ' ', system.ThousandSeparator, ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateFormat);
        RunData run({{"a"}});
        run.Data().DateFormat = c.dateFormat;
        run.Data().ThousandSeparator = c.thousand;
        run.Data().DecimalSeparator = c.decimal;
        TImportDataHelper data(run.Data());
        const TReadingSettings& settings = data.ReadingSettings();
        EXPECT_EQ(settings.DateFormat, c.dateFormat);
        EXPECT_EQ(settings.DateSeparator, c.dateSeparator);
        EXPECT_EQ(settings.ThousandSeparator, c.thousandSeparator);
        EXPECT_EQ(settings.DecimalSeparator, c.decimalSeparator);
        EXPECT_EQ(settings.TimeSeparator, ':');
    }
}

// The system's separators follow the numeric locale of the environment. A
// locale with a decimal comma is compiled into a temporary folder, since the
// machine need not have one installed.
TEST(ReadingSettings, SystemSeparatorsFollowTheEnvironmentsNumericLocale) {
    test::TempFolder folder;
    // localedef compiles a locale with a decimal comma into the temporary folder. Its exit status
    // is ignored; the test is skipped when no compiled LC_NUMERIC file appears.
    test::WriteFile(folder.File("komma.src"),
                    "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                    "grouping 3;3\nEND LC_NUMERIC\n");
    const std::string command = "localedef -c -i '" + folder.File("komma.src") + "' -f UTF-8 '" +
                                folder.File("xx_KOMMA.UTF-8") + "' >/dev/null 2>&1";
    [[maybe_unused]] int status = std::system(command.c_str());
    if (!std::filesystem::exists(folder.File("xx_KOMMA.UTF-8/LC_NUMERIC"))) {
        GTEST_SKIP() << "localedef is not available";
    }
    // LOCPATH makes the C library look for locales in the folder, and LC_ALL is emptied so that
    // LC_NUMERIC decides.
    test::ScopedEnvironment path("LOCPATH", folder.Path().string());
    test::ScopedEnvironment all("LC_ALL", "");
    test::ScopedEnvironment numeric("LC_NUMERIC", "xx_KOMMA.UTF-8");
    TReadingSettings settings = SystemReadingSettings();
    EXPECT_EQ(settings.DecimalSeparator, ',');
    EXPECT_EQ(settings.ThousandSeparator, '.');

    {
        // LC_ALL overrides LC_NUMERIC; a locale that is not installed reads as C.
        test::ScopedEnvironment override("LC_ALL", "C");
        EXPECT_EQ(SystemReadingSettings().DecimalSeparator, '.');
    }
    // A locale name that cannot be found gives the separators of C.
    test::ScopedEnvironment missing("LC_NUMERIC", "xx_ONBEKEND.UTF-8");
    EXPECT_EQ(SystemReadingSettings().DecimalSeparator, '.');
}

}  // namespace
}  // namespace brugwerk
