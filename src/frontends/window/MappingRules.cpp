/*
 * Pure functions over the mapping table: they build it for a mode and action, keep a row's column
 * and default value apart, and derive what a run and the source preview need. Rows are matched
 * between tables by the exact SALDOVELD text. "Has a column" means that SOURCEFILECOLINDEX is set
 * and is not -1, while SavedMapping keeps a row with any set index. SavedMapping's output is what
 * BuildMappingList lays over the rebuilt list, and ChooseSourceColumn and EnterDefaultValue each
 * clear the other field when they set a non-empty value.
 */
#include "frontends/window/MappingRules.h"

#include "engine/ColumnLetters.h"

namespace brugwerk::window {

namespace {

bool IsInvoiceOrderMode(const TMode& mode) {
    // Mode names are matched by exact text; any other mode gets the query without the
    // invoice-order condition.
    return mode.Name == "Factuuropdrachten" || mode.Name == "Factuuropdrachten meerdere regels";
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Each quote is doubled, so a'b becomes 'a''b'.
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

// An unset index and -1 both count as no column.
bool HasColumn(const TMappingRow& row) { return row.SOURCEFILECOLINDEX && *row.SOURCEFILECOLINDEX != -1; }

}  // namespace

bool WantsFreeFields(const TMode& mode, int action) {
    return action != ActionDeleteExisting && !mode.FreeFieldTables.empty();
}

std::string FreeFieldQuery(const TMode& mode) {
    std::string sql = "SELECT NAAM, TABLENAME FROM VELDENDEFINITIES WHERE TABLENAME IN (";
    // The table names are joined by commas, so tables A and B give IN ('A','B').
    for (std::size_t i = 0; i < mode.FreeFieldTables.size(); ++i) {
        if (i > 0) sql += ",";
        sql += Quoted(mode.FreeFieldTables[i]);
    }
    sql += ")";
    if (IsInvoiceOrderMode(mode)) sql += " AND GEBRUIK_FACTUUROPD = 'J'";
    return sql;
}

std::vector<TMappingRow> SavedMapping(const TMappingTable& mapping) {
    std::vector<TMappingRow> saved;
    for (const TMappingRow& row : mapping.Rows) {
        if (row.SOURCEFILECOLINDEX || !row.STANDAARDWAARDE.empty()) saved.push_back(row);
    }
    return saved;
}

TMappingList BuildMappingList(const TMode& mode, int action, const std::vector<TFreeFieldDefinition>& freeFields,
                              const std::vector<TMappingRow>& saved) {
    TMappingList list;
    for (const TField& field : mode.Fields) {
        if (!field.Offered.For(action)) continue;
        const bool mandatory = field.Mandatory.For(action);
        if (mandatory) list.MandatoryFields.push_back(field.Name);
        list.Mapping.Append({"", field.Name, mandatory ? 1 : 0, std::nullopt, 0, "", ""});
    }
    if (WantsFreeFields(mode, action)) {
        for (const TFreeFieldDefinition& field : freeFields) {
            list.Mapping.Append({"", field.Name, 0, std::nullopt, 1, field.Table, ""});
        }
    }
    for (const TMappingRow& old : saved) {
        for (TMappingRow& row : list.Mapping.Rows) {
            // The whole row is replaced, VERPLICHT and VRIJVELD included, while MandatoryFields
            // keeps the names taken from the mode; when two saved rows share a name, the later one
            // wins.
            if (row.SALDOVELD == old.SALDOVELD) row = old;
        }
    }
    return list;
}

bool MandatoryFieldsMapped(const TMappingTable& mapping) {
    for (const TMappingRow& row : mapping.Rows) {
        // A row passes with a column or a non-empty default; only rows whose VERPLICHT is exactly
        // 1 are checked.
        if (row.VERPLICHT == 1 && !HasColumn(row) && row.STANDAARDWAARDE.empty()) return false;
    }
    return true;
}

TMappingTable ImportMapping(const TMappingTable& mapping) {
    TMappingTable result;
    for (const TMappingRow& row : mapping.Rows) {
        if (HasColumn(row) || !row.STANDAARDWAARDE.empty()) result.Append(row);
    }
    return result;
}

std::vector<TVrijVeld> MappedFreeFields(const TMappingTable& mapping) {
    std::vector<TVrijVeld> fields;
    for (const TMappingRow& row : mapping.Rows) {
        if (row.VRIJVELD == 1) fields.push_back({row.SALDOVELD, row.VRIJVELDTABEL});
    }
    return fields;
}

std::set<int> MarkedColumns(const TMappingTable& mapping) {
    std::set<int> columns;
    for (const TMappingRow& row : mapping.Rows) {
        if (row.KOLOM.empty()) continue;
        // ColumnIndex gives a negative index for a letter it cannot place, and such a letter adds
        // nothing.
        const int index = ColumnIndex(row.KOLOM);
        if (index >= 0) columns.insert(index);
    }
    return columns;
}

void ChooseSourceColumn(TMappingRow& row, const std::string& letter) {
    row.KOLOM = letter;
    row.SOURCEFILECOLINDEX = ColumnIndex(letter);
    if (!letter.empty()) row.STANDAARDWAARDE.clear();
}

void EnterDefaultValue(TMappingRow& row, const std::string& value) {
    row.STANDAARDWAARDE = value;
    if (!value.empty()) {
        // The index stays, so HasColumn still reports a column while the empty KOLOM keeps the row
        // out of MarkedColumns.
        row.KOLOM.clear();
    } else if (row.KOLOM.empty()) {
        // Clearing the default on a row whose letter is already gone drops the index that an
        // earlier default left behind.
        row.SOURCEFILECOLINDEX.reset();
    }
}

void ApplyDefinitionRows(const std::vector<TImportDefinitieRegel>& rows, TMappingTable& mapping) {
    for (const TImportDefinitieRegel& stored : rows) {
        for (TMappingRow& row : mapping.Rows) {
            if (row.SALDOVELD != stored.SALDOVELD) continue;
            row.KOLOM = stored.KOLOM;
            // Any stored value other than 1 is read as 0.
            row.VERPLICHT = stored.VERPLICHT == 1 ? 1 : 0;
            row.VRIJVELD = stored.VRIJVELD == 1 ? 1 : 0;
            // A row that is not a free field keeps its own VRIJVELDTABEL.
            if (row.VRIJVELD == 1) row.VRIJVELDTABEL = stored.VRIJVELDTABEL;
            row.STANDAARDWAARDE = stored.STANDAARDWAARDE;
            if (stored.KOLOM.empty()) {
                row.SOURCEFILECOLINDEX.reset();
            } else {
                row.SOURCEFILECOLINDEX = ColumnIndex(stored.KOLOM);
            }
        }
    }
}

}  // namespace brugwerk::window
