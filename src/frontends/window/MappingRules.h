// The rules of the window's mapping table, free of any widget: which rows
// the mapping list holds for a mode and action, how an earlier mapping is
// carried over, when "5. Importeren" may be pressed, what a run receives, and
// how a definition's rows land on the table. The window calls these; the
// tests check them table by table.
#pragma once

#include "engine/ImportRecords.h"

#include <set>
#include <string>
#include <vector>

namespace brugwerk::window {

// One free field of the administration ("VELDENDEFINITIES": NAAM, TABLENAME).
struct TFreeFieldDefinition {
    std::string Name;
    std::string Table;

    bool operator==(const TFreeFieldDefinition&) const = default;
};

// The mapping list of step 4 with the names of the fields that are
// mandatory under the chosen action, in field-table order.
struct TMappingList {
    TMappingTable Mapping;
    std::vector<std::string> MandatoryFields;
};

// Free fields are listed for every action but deleting, and only for a mode
// that names free-field tables.
bool WantsFreeFields(const TMode& mode, int action);

// The query of the free-field definitions of the mode's tables; for the two
// invoice-order modes only those marked for invoice orders. Table names are
// the mode's own constants; a quote in one is doubled all the same.
std::string FreeFieldQuery(const TMode& mode);

// The rows worth keeping while the list is rebuilt: those with a column
// index (-1 included) or a default value, all seven fields copied.
std::vector<TMappingRow> SavedMapping(const TMappingTable& mapping);

// The list for mode and action: one row per field offered under the action,
// in table order (VERPLICHT 1 where mandatory under it), then one row per
// free field (VRIJVELD 1), after which every saved row lends all its values
// to the rows of the same SALDOVELD (exact text).
TMappingList BuildMappingList(const TMode& mode, int action, const std::vector<TFreeFieldDefinition>& freeFields,
                              const std::vector<TMappingRow>& saved);

// Every mandatory row has a column (an index other than -1) or a default
// value. An empty table passes.
bool MandatoryFieldsMapped(const TMappingTable& mapping);

// The rows a run receives: those with a column index other than -1 or a
// default value, in table order.
TMappingTable ImportMapping(const TMappingTable& mapping);

// One entry per free-field row, mapped or not, in table order.
std::vector<TVrijVeld> MappedFreeFields(const TMappingTable& mapping);

// The 0-based source columns that at least one row names in KOLOM (letters
// outside the column table count for nothing).
std::set<int> MarkedColumns(const TMappingTable& mapping);

// The user chose `letter` (empty for none) as the row's source column: KOLOM
// and SOURCEFILECOLINDEX (-1 for the empty entry or an unknown letter); a
// chosen column removes the default value.
void ChooseSourceColumn(TMappingRow& row, const std::string& letter);

// The user typed `value` as the row's default value. A value removes the
// column letter; the column index stays, the run then reads the default. An
// empty value on a row without a column letter also forgets the index, so
// that a row that shows no column is not read from one.
void EnterDefaultValue(TMappingRow& row, const std::string& value);

// Lays the definition's rows over the mapping, in file order: every row of
// the same SALDOVELD (exact text) takes KOLOM, VERPLICHT, VRIJVELD (and, for
// a free field, VRIJVELDTABEL) and STANDAARDWAARDE, and the column index of
// its letter (-1 for a letter outside the column table). A row without a
// letter in the definition keeps no column index either, so that it is not
// read from a column chosen before. Mapping rows that no definition row
// names keep their values.
void ApplyDefinitionRows(const std::vector<TImportDefinitieRegel>& rows, TMappingTable& mapping);

}  // namespace brugwerk::window
