/*
 * Tests TImport::ProcessRow, which first validates mandatory fields and then dispatches on the
 * run's action code to the mode's operation, turning every exception into a failed result.
 * TTestImport records which operation ran and behaves as its Behaviour function says. The
 * ImportTest fixture holds three source rows and must call TakeRunData with a TImportDataHelper
 * before ProcessRow. Codes 1, 2 and 4 reach AddNew, ModifyExisting and AddOrModify; code 3 falls
 * to the base class.
 */
#include "engine/Import.h"
#include "engine/ImportError.h"

#include "support/RunData.h"

#include <gtest/gtest.h>

#include <functional>

namespace brugwerk {
namespace {

using test::RunData;

// A small mode: it provides adding, changing and add-or-change, and records
// which operation ran. Deleting is left to the base class.
class TTestImport : public TImport {
public:
    // Each entry is an operation name and row, such as "AddNew 0", used to check which operation
    // ran and on which row.
    std::vector<std::string> Calls;
    // By default a call reports success with one new record; tests replace this to throw or to
    // leave the result untouched.
    std::function<void(TImportResult&)> Behaviour = [](TImportResult& result) {
        result.Success = true;
        result.NewCount = 1;
    };

    void AddNew(int row, TImportResult& result) override { Run("AddNew", row, result); }
    void ModifyExisting(int row, TImportResult& result) override { Run("ModifyExisting", row, result); }
    void AddOrModify(int row, TImportResult& result) override { Run("AddOrModify", row, result); }

private:
    void Run(const std::string& name, int row, TImportResult& result) {
        Calls.push_back(name + " " + std::to_string(row));
        Behaviour(result);
    }
};

// A run over three rows: "Naam" and "Code" are mandatory.
class ImportTest : public ::testing::Test {
protected:
    // Row 0 is complete, row 1 has both fields empty, and row 2 has a single-space name and code
    // "P3".
    ImportTest() : run_({{"Jansen", "J1"}, {"", ""}, {" ", "P3"}}) {
        run_.MapColumn("Naam", 0).MapColumn("Code", 1);
        run_.Data().MandatoryFields = {"Naam", "Code"};
    }

    // The import after TakeRunData under `action`.
    TTestImport& Start(std::uint8_t action) {
        run_.Data().Action = action;
        // The helper is kept in a fixture member because the import stores a pointer to it: Data()
        // must equal data_.get().
        data_ = std::make_unique<TImportDataHelper>(run_.Data());
        import_.TakeRunData(*data_);
        return import_;
    }

    RunData run_;
    std::unique_ptr<TImportDataHelper> data_;
    TTestImport import_;
};

TEST_F(ImportTest, TakeRunDataSetsActionAndData) {
    TTestImport& import = Start(4);
    EXPECT_EQ(import.Action(), 4);
    EXPECT_EQ(import.Data(), data_.get());
    // Taking run data does not connect, so the administration and query stay null.
    EXPECT_EQ(import.Administration(), nullptr);
    EXPECT_EQ(import.Query(), nullptr);
}

TEST_F(ImportTest, DispatchesOnTheActionCode) {
    const std::vector<std::pair<std::uint8_t, std::string>> cases = {
        {1, "AddNew 0"}, {2, "ModifyExisting 0"}, {4, "AddOrModify 0"}};
    for (const auto& [action, call] : cases) {
        SCOPED_TRACE(int(action));
        TTestImport& import = Start(action);
        import.Calls.clear();
        TImportResult result;
        import.ProcessRow(0, result);
        EXPECT_EQ(import.Calls, std::vector<std::string>{call});
        EXPECT_TRUE(result.Success);
        EXPECT_EQ(result.Message, "");
        EXPECT_EQ(result.NewCount, 1);
    }
}

TEST_F(ImportTest, AnOperationTheModeLacksFailsWithAbstractError) {
    TTestImport& import = Start(3);
    // Code 3 is the one operation this mode does not override; the base class fails it even though
    // Success started out true.
    TImportResult result;
    result.Success = true;
    import.ProcessRow(0, result);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Message, "Abstract Error");

    // A mode that overrides nothing fails every valid code, 1 to 4, with the same message.
    TImport bare;
    for (std::uint8_t action : {1, 2, 3, 4}) {
        run_.Data().Action = action;
        TImportDataHelper data(run_.Data());
        bare.TakeRunData(data);
        TImportResult bareResult;
        bare.ProcessRow(0, bareResult);
        EXPECT_EQ(bareResult.Message, "Abstract Error") << int(action);
    }
}

TEST_F(ImportTest, AnInvalidActionFailsEveryRowAfterValidation) {
    for (std::uint8_t action : {0, 5, 255}) {
        SCOPED_TRACE(int(action));
        // Invalid codes only fail after validation, so a row missing a mandatory field reports
        // that field instead.
        TTestImport& import = Start(action);
        TImportResult valid;
        import.ProcessRow(0, valid);
        EXPECT_FALSE(valid.Success);
        EXPECT_EQ(valid.Message, "Er is een ongeldige importactie gekozen.");

        TImportResult missing;
        import.ProcessRow(1, missing);   // "Naam" is empty: validation speaks first
        EXPECT_FALSE(missing.Success);
        EXPECT_EQ(missing.Message, "Verplicht veld: Naam is niet gevuld.");
        // No operation runs for an invalid code.
        EXPECT_TRUE(import.Calls.empty());
    }
}

TEST_F(ImportTest, AFailureTouchesOnlySuccessAndMessage) {
    TTestImport& import = Start(1);
    import.Behaviour = [](TImportResult& result) {
        result.NewCount = 1;
        throw ImportError("De debiteur voldoet niet aan de norm: Naam ontbreekt");
    };
    TImportResult result;
    result.Success = true;
    result.ChangedCount = 7;
    result.DeletedCount = 2;
    result.FailedCount = 0;
    result.StopRun = true;
    import.ProcessRow(0, result);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Message, "De debiteur voldoet niet aan de norm: Naam ontbreekt");
    // A failure changes only Success and Message; the counts and StopRun keep their values.
    EXPECT_EQ(result.NewCount, 1);
    EXPECT_EQ(result.ChangedCount, 7);
    EXPECT_EQ(result.DeletedCount, 2);
    EXPECT_EQ(result.FailedCount, 0);
    EXPECT_TRUE(result.StopRun);
}

TEST_F(ImportTest, EveryKindOfErrorStaysInsideTheRow) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { throw std::runtime_error("Databasefout: tabel ontbreekt"); }, "Databasefout: tabel ontbreekt"},
        {[] { throw std::out_of_range("buiten bereik"); }, "buiten bereik"},
        {[] { throw 42; }, "Er is een onbekende fout opgetreden."},
        // The library's "std::bad_alloc" is no text for a bookkeeper.
        {[] { throw std::bad_alloc(); }, "Er is onvoldoende geheugen om deze regel te verwerken."},
    };
    TTestImport& import = Start(2);
    for (const auto& [raise, message] : cases) {
        SCOPED_TRACE(message);
        import.Behaviour = [&](TImportResult&) { raise(); };
        TImportResult result;
        EXPECT_NO_THROW(import.ProcessRow(0, result));
        EXPECT_FALSE(result.Success);
        EXPECT_EQ(result.Message, message);
    }
}

TEST_F(ImportTest, AnOperationThatLeavesTheResultAloneKeepsIt) {
    TTestImport& import = Start(4);
    import.Behaviour = [](TImportResult&) {};
    TImportResult result;
    result.Success = true;
    result.Message = "vorige regel";
    result.ChangedCount = 1;
    import.ProcessRow(0, result);
    EXPECT_TRUE(result.Success);
    EXPECT_EQ(result.Message, "vorige regel");
    EXPECT_EQ(result.ChangedCount, 1);
}

TEST_F(ImportTest, ValidationReportsTheFirstMissingMandatoryField) {
    Start(1);
    struct Case {
        int row;
        bool valid;
        std::string message;
    };
    const std::vector<Case> cases = {
        {0, true, ""},
        {1, false, "Verplicht veld: Naam is niet gevuld."},   // both empty: "Naam" only
        {2, true, ""},                                         // a blank passes
        {3, false, "Verplicht veld: Naam is niet gevuld."},   // one past the last reads empty
        {4, false, "Er wordt geprobeerd een waarde op te halen op een niet bestaande regel."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TValidResult valid{false, "oud"};
        import_.ValidateRow(c.row, valid);
        EXPECT_EQ(valid.IsValid, c.valid);
        EXPECT_EQ(valid.Message, c.message);
    }
}

TEST_F(ImportTest, AMandatoryFieldWithADefaultValueAlwaysPasses) {
    // The defaults are given in a different case from MandatoryFields ("NAAM", "code"), so
    // matching ignores case, and a default covers even the rows past the end.
    run_.MapDefault("NAAM", "Onbekend").MapDefault("code", "X");
    TTestImport& import = Start(1);
    for (int row = 0; row < 4; ++row) {
        TValidResult valid;
        import.ValidateRow(row, valid);
        EXPECT_TRUE(valid.IsValid) << row;
    }
}

TEST_F(ImportTest, AModesOwnValidationCanFailTheRow) {
    class TCheckingImport : public TTestImport {
    public:
        void ValidateRow(int row, TValidResult& valid) override {
            // The base check runs first, so the extra rule applies only to rows that already
            // passed it; row 2 passes because " " counts as filled.
            TImport::ValidateRow(row, valid);
            if (valid.IsValid && Data()->Value("Code", row) == "P3") {
                throw ImportError("Eén van de verplichte velden: Naam is niet gevuld.");
            }
        }
    };
    TCheckingImport import;
    run_.Data().Action = 1;
    TImportDataHelper data(run_.Data());
    import.TakeRunData(data);
    TImportResult result;
    import.ProcessRow(2, result);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Message, "Eén van de verplichte velden: Naam is niet gevuld.");
    EXPECT_TRUE(import.Calls.empty());
}

TEST(Import, ARowWithoutRunDataFailsInsteadOfCrashing) {
    TImport import;
    TImportResult result;
    import.ProcessRow(0, result);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Message, "Er zijn geen importgegevens beschikbaar voor deze import.");
}

TEST(ImportError, FormatFillsPlaceholdersInOrder) {
    EXPECT_EQ(Format("Verplicht veld: %s is niet gevuld.", {"Naam"}), "Verplicht veld: Naam is niet gevuld.");
    EXPECT_EQ(Format("%s (%s) niet gevonden.", {"Valuta", "EUR"}), "Valuta (EUR) niet gevonden.");
    // Inserted text is not scanned again: "%s" given as a value stays literal.
    EXPECT_EQ(Format("%s (%s) niet gevonden.", {"%s", "EUR"}), "%s (EUR) niet gevonden.");
    // A missing argument leaves its placeholder, extra arguments are ignored, and an empty
    // argument inserts nothing.
    EXPECT_EQ(Format("%s en %s", {"een"}), "een en %s");
    EXPECT_EQ(Format("geen", {"een", "twee"}), "geen");
    EXPECT_EQ(Format("%s%s", {"", "b"}), "b");
}

}  // namespace
}  // namespace brugwerk
