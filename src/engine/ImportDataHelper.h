// Access to the mapped values of a run: given a field name and a 0-based data
// row, the text the user mapped to the field (a fixed default value or a cell
// of the source grid), and converters from that text to the typed values the
// server takes. Every converter throws brugwerk::ImportError whose message is
// the Dutch text the user reads.
#pragma once

#include "engine/ImportRecords.h"
#include "engine/ReadingSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

namespace brugwerk {

class TImportDataHelper {
public:
    // Copies what it needs from the run data; the grid and the mapping are
    // referenced and must outlive the object. A missing grid reads as an
    // empty one, a missing mapping as an empty mapping. Field names are
    // matched without regard to the case of A-Z; of two mapping rows with
    // the same name the later one wins, and a default value beats a column.
    explicit TImportDataHelper(const TImportData& data);

    // The number of data rows: grid rows from the first row on (never
    // below 0).
    int RowCount() const;

    // The mapped text for a field and data row, unchanged: the default value
    // when the field has one, else the cell of its column (column -1 reads
    // the row-number column), else empty text. The row one past the last
    // reads as empty. Throws ImportError("Er wordt geprobeerd een waarde op
    // te halen op een niet bestaande regel.") for a row before the first or
    // more than one past the last.
    std::string Value(const std::string& field, int row) const;
    // The value without leading and trailing blanks and control characters
    // is empty (or, for IsEmptyOrZero, is exactly "0").
    bool IsEmpty(const std::string& field, int row) const;
    bool IsEmptyOrZero(const std::string& field, int row) const;
    // The field has a column or a default value.
    bool IsMapped(const std::string& field) const;
    // The row is the grid's last row.
    bool IsLastRow(int row) const;

    // Converters: each reads Value and throws ImportError with the Dutch
    // message of the field when the text is not one it accepts. AsDate reads
    // "today" from the engine's clock (engine/Clock.h).
    bool AsBoolean(const std::string& field, int row) const;
    std::int32_t AsBooleanInt(const std::string& field, int row) const;
    double AsDate(const std::string& field, int row) const;
    std::int32_t AsInteger(const std::string& field, int row) const;
    double AsFloat(const std::string& field, int row) const;
    std::int32_t AsOrderType(const std::string& field, int row) const;
    std::int32_t AsArticleKind(const std::string& field, int row) const;
    std::int32_t AsArticleStatus(const std::string& field, int row) const;
    std::int32_t AsRelationStatus(const std::string& field, int row) const;
    std::int32_t AsGender(const std::string& field, int row) const;
    std::int32_t AsVatKind(const std::string& field, int row) const;
    std::int32_t AsVatTransactionKind(const std::string& field, int row) const;
    std::int32_t AsVatCalculation(const std::string& field, int row) const;

    std::uint8_t Action() const { return action_; }
    std::int32_t FirstRow() const { return firstRow_; }
    const std::vector<std::string>& MandatoryFields() const { return mandatoryFields_; }
    const std::vector<TVrijVeld>& FreeFields() const { return freeFields_; }
    TMappingTable* Mapping() const { return mapping_; }
    const TReadingSettings& ReadingSettings() const { return settings_; }

private:
    // Where a field's value comes from, worked out from the two maps once per
    // field name as the caller spells it: modes ask for the same few names
    // in every row.
    struct FieldSource {
        const std::string* defaultValue = nullptr;   // the default map's value, when it has one
        std::optional<int> column;                   // else the column index, when mapped to one
    };
    const FieldSource& Source(const std::string& field) const;

    std::map<std::string, std::string> columnMap_;    // lower-cased name -> column index text
    std::map<std::string, std::string> defaultMap_;   // lower-cased name -> default value
    const TSourceGrid* grid_;
    std::int32_t firstRow_;
    std::uint8_t action_;
    std::vector<std::string> mandatoryFields_;
    std::vector<TVrijVeld> freeFields_;
    TMappingTable* mapping_;
    std::string dateFormat_;
    std::string thousandSeparator_;
    std::string decimalSeparator_;
    TReadingSettings settings_;
    mutable std::unordered_map<std::string, FieldSource> sources_;
};

// The standard "not found" message.
class TMessages {
public:
    // "%s (%s) niet gevonden." with `label` first and, second, the Value of
    // `valueField` for the row, or of the field named `label` when
    // `valueField` is empty.
    static std::string NotFound(const std::string& label, const TImportDataHelper& data, int row,
                                const std::string& valueField = {});
};

// Amount helper: a number as currency, times 10000 rounded half to even.
// Throws ImportError for NaN and for amounts outside the 64-bit range.
std::int64_t ToCurrency(double value);

}  // namespace brugwerk
