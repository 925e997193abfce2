// Creation of the data access object and reading of mapped values. The
// converters live in Converters.cpp, the amount helper in Currency.cpp.
#include "engine/ImportDataHelper.h"

#include "engine/ImportError.h"
#include "base/Text.h"

#include <charconv>

namespace brugwerk {

namespace {

// Thrown by Value for a data row that lies before the grid's first row or more than one row past
// its last.
constexpr const char* NoSuchRowMessage =
    "Er wordt geprobeerd een waarde op te halen op een niet bestaande regel.";

// One shared empty grid for runs without one, so grid_ is never null and RowCount, ColCount and
// Cell need no check.
const TSourceGrid& EmptyGrid() {
    static const TSourceGrid grid;
    return grid;
}

// The maps' insertion rule: nothing is stored under an empty key or as an
// empty value; a later insertion under the same key replaces the earlier.
void Insert(std::map<std::string, std::string>& map, const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) return;
    map[key] = value;
}

}  // namespace

// Each mapping row goes to one map: a non-empty default value to defaultMap_, else its column
// index as text to columnMap_; a row with neither gives empty text, which Insert drops, so the
// field stays unmapped.
TImportDataHelper::TImportDataHelper(const TImportData& data)
    : grid_(data.Grid != nullptr ? data.Grid : &EmptyGrid()),
      firstRow_(data.FirstRow),
      action_(data.Action),
      mandatoryFields_(data.MandatoryFields),
      freeFields_(data.MappedFreeFields),
      mapping_(data.Mapping),
      dateFormat_(data.DateFormat),
      thousandSeparator_(data.ThousandSeparator),
      decimalSeparator_(data.DecimalSeparator),
      settings_(MakeReadingSettings(data.DateFormat, data.ThousandSeparator, data.DecimalSeparator)) {
    if (mapping_ == nullptr) return;
    for (const TMappingRow& row : mapping_->Rows) {
        const std::string name = base::LowerCaseAZ(row.SALDOVELD);
        if (!row.STANDAARDWAARDE.empty()) {
            Insert(defaultMap_, name, row.STANDAARDWAARDE);
        } else {
            Insert(columnMap_, name,
                   row.SOURCEFILECOLINDEX ? std::to_string(*row.SOURCEFILECOLINDEX) : std::string());
        }
    }
}

// A grid of 10 rows with first row 1 gives 9; a first row past the grid gives 0, not a negative
// count.
int TImportDataHelper::RowCount() const {
    const int count = grid_->RowCount() - firstRow_;
    return count > 0 ? count : 0;
}

// The cached pointer into defaultMap_ stays valid because std::map never moves its nodes and the
// maps are filled only in the constructor; column text that is not a whole int, such as "3a",
// leaves both members unset, so the field reads empty.
const TImportDataHelper::FieldSource& TImportDataHelper::Source(const std::string& field) const {
    if (auto known = sources_.find(field); known != sources_.end()) return known->second;

    FieldSource source;
    const std::string key = base::LowerCaseAZ(field);
    if (auto found = defaultMap_.find(key); found != defaultMap_.end()) {
        source.defaultValue = &found->second;
    } else if (auto column = columnMap_.find(key); column != columnMap_.end()) {
        int index = 0;
        const std::string& text = column->second;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        if (error == std::errc() && end == text.data() + text.size()) source.column = index;
    }
    return sources_.emplace(field, source).first->second;
}

std::string TImportDataHelper::Value(const std::string& field, int row) const {
    // Widened so that row plus firstRow_ cannot overflow int.
    const long long gridRow = static_cast<long long>(row) + firstRow_;
    // With 10 grid rows and firstRow_ 1, row 9 gives gridRow 10, which passes and reads empty
    // because Cell rejects it; row 10 throws.
    if (gridRow < 0 || gridRow > grid_->RowCount()) throw ImportError(NoSuchRowMessage);

    const FieldSource& source = Source(field);
    if (source.defaultValue != nullptr) return *source.defaultValue;
    if (!source.column) return {};
    // Outside the grid's columns, and in the row just past the last one, a
    // cell reads as empty text.
    const int index = *source.column;
    if (index < -1 || index >= grid_->ColCount()) return {};
    // The grid's column 0 holds the row numbers, so mapped index 0 reads grid column 1 and index
    // -1 reads the row-number column.
    return std::string(grid_->Cell(index + 1, static_cast<int>(gridRow)));
}

bool TImportDataHelper::IsEmpty(const std::string& field, int row) const {
    return base::TrimControls(Value(field, row)).empty();
}

bool TImportDataHelper::IsEmptyOrZero(const std::string& field, int row) const {
    const std::string value = Value(field, row);
    const std::string_view trimmed = base::TrimControls(value);
    return trimmed.empty() || trimmed == "0";
}

bool TImportDataHelper::IsMapped(const std::string& field) const {
    const std::string key = base::LowerCaseAZ(field);
    // Looks at the maps directly, so column text that Source would reject still counts as mapped.
    return columnMap_.count(key) > 0 || defaultMap_.count(key) > 0;
}

bool TImportDataHelper::IsLastRow(int row) const {
    // With 10 grid rows and firstRow_ 1, row 8 is the last: 1 + 8 == 10 - 1.
    return static_cast<long long>(grid_->RowCount()) - 1 == static_cast<long long>(row) + firstRow_;
}

std::string TMessages::NotFound(const std::string& label, const TImportDataHelper& data, int row,
                                const std::string& valueField) {
    return Format("%s (%s) niet gevonden.", {label, data.Value(valueField.empty() ? label : valueField, row)});
}

}  // namespace brugwerk
