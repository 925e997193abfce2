// Whole runs of the order modes against a real administration that holds
// debtors (with contact persons), creditors and articles, and two article
// free fields, "Kleur" marked for invoice orders and "Gewicht" not. Each run
// maps every field to its column of a header row (as a source file's first
// row would name them), so data row i is source row i + 2; the mandatory
// fields are those of the mode's registration under the action, as the
// front ends hand them over. Numbers are read with a decimal comma, dates
// day-month-year; the clock stands at 15 March 2024.
#pragma once

#include "engine/Clock.h"
#include "engine/Import.h"
#include "engine/ImportManager.h"
#include "support/OrderData.h"
#include "support/RunData.h"
#include "support/RunHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brugwerk::test {

using Rows = std::vector<std::vector<std::string>>;

class OrderModeFixture : public ::testing::Test, protected RunHarness {
protected:
    OrderModeFixture() {
        SetClock(&clock_);
        saldo.DefineFreeField("ARTIKEL", "Kleur", saldo::server::FreeFieldType::Text, 10, true);
        saldo.DefineFreeField("ARTIKEL", "Gewicht", saldo::server::FreeFieldType::Number, 0, false);
        auto administration = saldo.Open();
        AddCustomer(*administration, "D1", "Jansen BV", {"Piet Jansen", "Ria Jansen"});
        AddCustomer(*administration, "D2", "Smit", {"Karel Smit"});
        AddSupplier(*administration, "C1", "Groothandel Oost", "USD", "FRANCO", "30");
        AddSupplier(*administration, "C2", "Zonder voorkeuren");
        AddArticle(*administration, "A1", "Schroef");
        AddArticle(*administration, "A2", "Moer");
        AddArticle(*administration, "A3", "Ring");
    }
    ~OrderModeFixture() override { SetClock(nullptr); }

    // Runs `mode` over a header row of field names and the data rows;
    // `defaults` maps further fields to fixed values.
    void Run(TImport& mode, const TMode& registration, int action, const std::vector<std::string>& fields,
             const Rows& rows, const std::vector<TVrijVeld>& freeFields = {},
             const std::vector<std::pair<std::string, std::string>>& defaults = {}) {
        console.str("");
        RunData run({});
        run.AddSourceRow(fields);
        for (const auto& row : rows) run.AddSourceRow(row);
        for (std::size_t c = 0; c < fields.size(); ++c) run.MapColumn(fields[c], static_cast<int>(c));
        for (const auto& [field, value] : defaults) run.MapDefault(field, value);
        run.Data().Action = static_cast<std::uint8_t>(action);
        run.Data().FirstRow = 2;
        run.Data().DecimalSeparator = ",";
        run.Data().ThousandSeparator = ".";
        run.Data().Log = &log;
        run.Data().MappedFreeFields = freeFields;
        for (const TField& field : registration.Fields) {
            if (field.Offered.For(action) && field.Mandatory.For(action)) run.Data().MandatoryFields.push_back(field.Name);
        }
        TImportManager::RunImport(run.Data(), &mode);
    }

    // The failed rows' lines and the summary line of the last run.
    std::vector<std::string> Failures() const {
        std::vector<std::string> lines;
        for (const std::string& line : Lines()) {
            if (line.rfind("Fout:", 0) == 0 || line.rfind("Melding: Aantal", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    static std::string Summary(int added, int changed, int deleted, int failed) {
        return "Melding: Aantal nieuw: " + std::to_string(added) + ", aantal gewijzigd: " + std::to_string(changed) +
               ", aantal verwijderd: " + std::to_string(deleted) + ", aantal mislukt: " + std::to_string(failed);
    }

    static std::string Failed(int row, const std::string& message) {
        return "Fout: Regel " + std::to_string(row) + ": " + message;
    }

private:
    TFixedClock clock_{saldo::CalendarDate{2024, 3, 15, 10, 30, 0}};
};

}  // namespace brugwerk::test
