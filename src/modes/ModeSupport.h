// Small pieces that every import mode uses: filling a row's result, looking
// up codes, writing free fields and recognising the server's refusal to
// delete a record that others depend on.
#pragma once

#include "engine/ImportDataHelper.h"
#include "engine/ImportRecords.h"
#include "saldo/Saldo.h"

#include <string>
#include <string_view>

namespace brugwerk {

// The counter a successful row raises.
enum class RowOutcome { Added, Changed, Deleted };

// Success true, Message empty, the one counter of `outcome` 1 and the others
// (and FailedCount) 0.
void SetSucceeded(TImportResult& result, RowOutcome outcome);

// Success false, FailedCount 1, the other counters 0 and Message `message`.
void SetRefused(TImportResult& result, const std::string& message);

// Text of the server's refusal to delete a record that others depend on.
inline constexpr std::string_view DependentRowsText =
    "00383 EXE CDR Cannot delete row until all the dependent rows are deleted";

// "%s (%s) kan niet verwijderd worden, omdat er nog afhankelijkheden aanwezig
// zijn in Saldo. Verwijder deze eerst en probeer het dan opnieuw."
std::string DependencyMessage(const std::string& label, const std::string& key);

// Deletes `object` (already retrieved) with Delete and Update. When the
// server refuses because other records depend on it, throws ImportError with
// DependencyMessage(label, key); any other error passes unchanged.
void DeleteRecord(saldo::BusinessObject& object, const std::string& label, const std::string& key);

// Resolves the field's text through `list` and sets the result on
// `property`. Any failure throws ImportError with "%s (%s) niet gevonden."
// filled with the field name and its text.
void SetFromCodeList(saldo::BusinessObject& object, std::string_view property, std::string_view list,
                     const TImportDataHelper& data, const std::string& field, int row);

// Writes every mapped free field of table `table` (exact name) through the
// object's free fields, also when its value is empty. A failure throws
// ImportError "Er is een ongeldige waarde opgegeven voor het vrije veld %s".
void WriteFreeFields(saldo::BusinessObject& object, const TImportDataHelper& data, int row,
                     std::string_view table);

}  // namespace brugwerk
