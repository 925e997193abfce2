/*
 * Derives from the catalogue the tables the administration needs: the free-field definition table,
 * code tables, one table per record kind, and tables for its lines and lines of lines. It then
 * brings a database up to that shape without dropping anything: it creates tables that are absent,
 * adds missing columns, and creates indexes. After that it restores columns for free fields listed
 * in VELDENDEFINITIES, in the tables allowed to have them and in their copy tables. It also seeds
 * demonstration codes, reads free-field definitions, and adds a new free field in one transaction.
 */
#include "server/storage/Schema.h"

#include <algorithm>
#include <set>

#include "db/Database.h"
#include "saldo/Saldo.h"
#include "server/Catalogue.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

struct ColumnDefinition {
    std::string Name;
    std::string Type;
};

struct TableDefinition {
    std::string Name;
    std::vector<ColumnDefinition> Columns;
    std::vector<std::string> PrimaryKey;
    std::vector<std::string> Indexed;

    // A column already present keeps its first type. For example, a key added with "NOT NULL"
    // stays NOT NULL when AddProperties adds the same column again.
    void Add(const std::string& column, const std::string& type) {
        auto same = [&](const ColumnDefinition& existing) { return existing.Name == column; };
        if (std::none_of(Columns.begin(), Columns.end(), same)) Columns.push_back({column, type});
    }
};

// Finds the table by name or appends an empty one. The returned reference stays valid only until a
// later call appends another table.
TableDefinition& TableFor(std::vector<TableDefinition>& tables, const std::string& name) {
    auto found = std::find_if(tables.begin(), tables.end(), [&](const TableDefinition& t) { return t.Name == name; });
    if (found != tables.end()) return *found;
    tables.push_back({name, {}, {}, {}});
    return tables.back();
}

// Parent and link columns take this type, so they match the key they refer to.
std::string KeyType(const Kind& kind) {
    const PropertyDecl& key = kind.KeyProperty();
    return SqlType(key.Type, key.Length);
}

// Adds the columns of one kind to a table: properties with a column, table-only columns, and
// sub-object link columns typed as the linked kind's key. Properties that refer to something, and
// all link columns, are marked for an index.
void AddProperties(TableDefinition& table, const Kind& kind, const Catalogue& catalogue) {
    for (const PropertyDecl& property : kind.Decl.Properties) {
        if (property.Column.empty()) continue;
        table.Add(property.Column, SqlType(property.Type, property.Length));
        if (!property.RefersTo.empty()) table.Indexed.push_back(property.Column);
    }
    for (const PropertyDecl& column : kind.Decl.TableOnly) table.Add(column.Column, SqlType(column.Type, column.Length));
    for (const SubObjectDecl& sub : kind.Decl.SubObjects) {
        if (sub.Column.empty()) continue;
        table.Add(sub.Column, KeyType(*catalogue.FindKind(sub.Kind)));
        table.Indexed.push_back(sub.Column);
    }
}

std::vector<TableDefinition> DeclaredTables(const Catalogue& catalogue) {
    std::vector<TableDefinition> tables;
    TableDefinition& definitions = TableFor(tables, "VELDENDEFINITIES");
    definitions.Add("NAAM", "VARCHAR(30) NOT NULL");
    definitions.Add("TABLENAME", "VARCHAR(30) NOT NULL");
    definitions.Add("VELDTYPE", "VARCHAR(10) NOT NULL");
    definitions.Add("LENGTE", "INTEGER");
    definitions.Add("GEBRUIK_FACTUUROPD", "CHAR(1)");
    definitions.PrimaryKey = {"TABLENAME", "NAAM"};
    for (const CodeTableDecl& code : catalogue.CodeTables()) {
        TableDefinition& table = TableFor(tables, code.Table);
        table.Add("CODE", "VARCHAR(20) NOT NULL");
        table.Add("OMSCHRIJVING", "VARCHAR(100)");
        for (const PropertyDecl& column : code.Columns) table.Add(column.Column, SqlType(column.Type, column.Length));
        table.PrimaryKey = {"CODE"};
    }
    for (const Kind& kind : catalogue.Kinds()) {
        // Only record kinds get a table of their own; line kinds get theirs through the
        // collections of a record.
        if (!kind.IsRecord()) continue;
        const KindDecl& decl = kind.Decl;
        TableDefinition& table = TableFor(tables, decl.Table);
        // The key is added before AddProperties, so its NOT NULL form is the one kept.
        table.Add(kind.KeyProperty().Column, KeyType(kind) + " NOT NULL");
        table.PrimaryKey = {kind.KeyProperty().Column};
        if (kind.HasSecondKey()) {
            const PropertyDecl& second = kind.SecondKeyProperty();
            table.Add(second.Column, SqlType(second.Type, second.Length) + " NOT NULL");
            table.PrimaryKey.push_back(second.Column);
        }
        AddProperties(table, kind, catalogue);
        // Lines, and lines of lines, keyed by this record's key.
        for (const CollectionDecl& collection : decl.Collections) {
            const Kind& line = *catalogue.FindKind(collection.Kind);
            TableDefinition& lines = TableFor(tables, catalogue.LineTable(collection));
            lines.Add(collection.ParentColumn, KeyType(kind) + " NOT NULL");
            lines.Add(collection.PositionColumn, "INTEGER NOT NULL");
            // A line is identified by its parent key and its position.
            lines.PrimaryKey = {collection.ParentColumn, collection.PositionColumn};
            AddProperties(lines, line, catalogue);
            for (const CollectionDecl& nestedCollection : line.Decl.Collections) {
                const Kind& nestedLine = *catalogue.FindKind(nestedCollection.Kind);
                TableDefinition& nested = TableFor(tables, catalogue.LineTable(nestedCollection));
                // A nested line points to the top record's key and to its parent line's position,
                // which is why that column is an integer.
                nested.Add(nestedCollection.ParentColumn, KeyType(kind) + " NOT NULL");
                nested.Add(nestedCollection.ParentLineColumn, "INTEGER NOT NULL");
                nested.Add(nestedCollection.PositionColumn, "INTEGER NOT NULL");
                nested.PrimaryKey = {nestedCollection.ParentColumn, nestedCollection.ParentLineColumn,
                                     nestedCollection.PositionColumn};
                AddProperties(nested, nestedLine, catalogue);
            }
        }
    }
    // Key columns first.
    for (TableDefinition& table : tables) {
        // Moves primary-key columns to the front and keeps the relative order on both sides. For
        // example, [A, K, B] with key K becomes [K, A, B].
        std::stable_partition(table.Columns.begin(), table.Columns.end(), [&](const ColumnDefinition& column) {
            return std::find(table.PrimaryKey.begin(), table.PrimaryKey.end(), column.Name) != table.PrimaryKey.end();
        });
    }
    return tables;
}

// Same as the comma join above, with a chosen separator.
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

// A query that returns no rows still reports the table's column names. They are upper-cased so
// comparisons ignore case.
std::set<std::string> ExistingColumns(db::Connection& connection, const std::string& table) {
    db::Query query(connection);
    query.SetSQL("SELECT * FROM " + table + " WHERE 1 = 0");
    query.Open();
    std::set<std::string> columns;
    for (const std::string& name : query.FieldNames()) columns.insert(UpperCase(name));
    query.Close();
    return columns;
}

void AddMissingColumn(db::Connection& connection, const std::string& table, std::set<std::string>& existing,
                      const std::string& column, std::string type) {
    // Does nothing for a column the table already has, compared case-insensitively.
    if (existing.count(UpperCase(column)) != 0) return;
    // A column added to a table with rows cannot be NOT NULL without a default.
    if (auto at = type.find(" NOT NULL"); at != std::string::npos) type.erase(at);
    connection.Execute("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type);
    // Recording the new column keeps repeated calls with the same set from adding it twice.
    existing.insert(UpperCase(column));
}

}  // namespace

// CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so columns declared since then are
// added one by one afterwards.
void EnsureAdministrationSchema(db::Connection& connection, const Catalogue& catalogue) {
    for (const TableDefinition& table : DeclaredTables(catalogue)) {
        std::vector<std::string> columns;
        for (const ColumnDefinition& column : table.Columns) columns.push_back(column.Name + " " + column.Type);
        if (!table.PrimaryKey.empty()) columns.push_back("PRIMARY KEY (" + Join(table.PrimaryKey, ", ") + ")");
        connection.Execute("CREATE TABLE IF NOT EXISTS " + table.Name + " (" + Join(columns, ", ") + ")");
        std::set<std::string> existing = ExistingColumns(connection, table.Name);
        for (const ColumnDefinition& column : table.Columns) AddMissingColumn(connection, table.Name, existing, column.Name, column.Type);
        std::vector<std::string> indexed = table.Indexed;
        // A column can be marked for an index more than once, so duplicates are removed before
        // CREATE INDEX.
        std::sort(indexed.begin(), indexed.end());
        indexed.erase(std::unique(indexed.begin(), indexed.end()), indexed.end());
        for (const std::string& column : indexed) {
            connection.Execute("CREATE INDEX IF NOT EXISTS IX_" + table.Name + "_" + column + " ON " + table.Name + " (" +
                               column + ")");
        }
    }
    // Free fields whose column went missing (a restored table, say) get it back.
    std::vector<FreeFieldDefinition> fields = ReadFreeFieldDefinitions(connection);
    std::vector<std::string> tables;
    for (const FreeFieldDefinition& field : fields) tables.push_back(field.Table);
    std::sort(tables.begin(), tables.end());
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    const std::vector<std::string> allowed = catalogue.FreeFieldTables();
    for (const std::string& table : tables) {
        // Free-field definitions for tables the catalogue does not allow free fields in are
        // ignored.
        if (std::find(allowed.begin(), allowed.end(), table) == allowed.end()) continue;
        std::set<std::string> existing = ExistingColumns(connection, table);
        for (const FreeFieldDefinition& field : fields) {
            // Definitions with a Fault get no column in the table itself.
            if (field.Table == table && field.Fault.empty()) {
                AddMissingColumn(connection, table, existing, field.Column(), FreeFieldSqlType(field));
            }
        }
        // Tables that keep their own copy of this table's free fields.
        for (const bool invoiceOrders : {false, true}) {
            for (const std::string& copy : catalogue.FreeFieldCopies(table, invoiceOrders)) {
                std::set<std::string> copyColumns = ExistingColumns(connection, copy);
                for (const FreeFieldDefinition& field : fields) {
                    if (field.Table == table && field.InvoiceOrders == invoiceOrders) {
                        AddMissingColumn(connection, copy, copyColumns, field.Column(), FreeFieldSqlType(field));
                    }
                }
            }
        }
    }
}

// Inserts each demonstration row only when its CODE is absent, so running it again adds nothing
// and leaves existing codes as they are. A row holds the code, the description, then one value per
// extra column of the code table.
void FillDemonstrationCodes(db::Connection& connection, const Catalogue& catalogue) {
    db::Query query(connection);
    for (const CodeTableDecl& table : catalogue.CodeTables()) {
        std::string columns = "CODE, OMSCHRIJVING";
        std::string values = ":CODE, :OMSCHRIJVING";
        for (const PropertyDecl& column : table.Columns) {
            columns += ", " + column.Column;
            values += ", :" + column.Column;
        }
        for (const std::vector<std::string>& row : table.Demonstration) {
            query.SetSQL("SELECT CODE FROM " + table.Table + " WHERE CODE = :CODE");
            query.SetParameter("CODE", row[0]);
            query.Open();
            const bool present = !query.Eof();
            query.Close();
            if (present) continue;
            query.SetSQL("INSERT INTO " + table.Table + " (" + columns + ") VALUES (" + values + ")");
            query.SetParameter("CODE", row[0]);
            query.SetParameter("OMSCHRIJVING", row[1]);
            for (std::size_t i = 0; i < table.Columns.size(); ++i) {
                // An empty demonstration value is stored as NULL.
                query.SetParameter(table.Columns[i].Column, row[2 + i].empty() ? std::nullopt : std::optional(row[2 + i]));
            }
            query.Execute();
        }
    }
}

// Reads all free-field definitions, ordered by table and name.
std::vector<FreeFieldDefinition> ReadFreeFieldDefinitions(db::Connection& connection) {
    db::Query query(connection);
    query.SetSQL("SELECT NAAM, TABLENAME, VELDTYPE, LENGTE, GEBRUIK_FACTUUROPD FROM VELDENDEFINITIES ORDER BY TABLENAME, NAAM");
    query.Open();
    std::vector<FreeFieldDefinition> fields;
    for (; !query.Eof(); query.Next()) {
        FreeFieldDefinition field;
        field.Name = query.Field("NAAM");
        field.Table = query.Field("TABLENAME");
        // Names that cannot be a column are left out rather than trusted.
        if (!IsPlainName(field.Name, 28) || !IsPlainName(field.Table, 30)) continue;
        // An unrecognised field type is read as text.
        field.Type = ParseFreeFieldType(query.Field("VELDTYPE")).value_or(FreeFieldType::Text);
        const std::string length = query.Field("LENGTE");
        try {
            // An empty length reads as 0. A length that is not a whole number keeps the field in
            // the list with a Fault, so using it reports the error instead of the field seeming
            // absent.
            field.Length = length.empty() ? 0 : Variant(length).AsInteger();
        } catch (const Error&) {
            field.Fault = "Het vrije veld " + field.Name + " van tabel " + field.Table +
                          " is onjuist gedefinieerd in VELDENDEFINITIES: de lengte \"" + length +
                          "\" is geen geheel getal.";
        }
        // Only "J" marks the field for invoice orders; any other value counts as no.
        field.InvoiceOrders = query.Field("GEBRUIK_FACTUUROPD") == "J";
        fields.push_back(std::move(field));
    }
    return fields;
}

// Checks everything before changing anything: the table allows free fields, the name is a plain
// name of at most 28 characters, a text field has a length of 1 to 255, the name is not yet
// defined for the table (ignoring case), and the table has no column of that name. Then it records
// the definition, adds the column and adds it to each copy table, inside one transaction that is
// rolled back on any failure.
void AddFreeField(db::Connection& connection, const FreeFieldDefinition& field, const Catalogue& catalogue) {
    const std::vector<std::string> tables = catalogue.FreeFieldTables();
    if (std::find(tables.begin(), tables.end(), field.Table) == tables.end()) {
        throw Error("Tabel " + field.Table + " heeft geen vrije velden. Mogelijk: " + Join(tables, ", ") + ".");
    }
    if (!IsPlainName(field.Name, 28)) {
        throw Error("Ongeldige naam voor een vrij veld: \"" + field.Name +
                    "\". Gebruik een letter gevolgd door letters, cijfers of _ (ten hoogste 28 tekens).");
    }
    if (field.Type == FreeFieldType::Text && (field.Length < 1 || field.Length > 255)) {
        throw Error("Een tekstveld heeft een lengte van 1 tot en met 255 tekens.");
    }
    for (const FreeFieldDefinition& existing : ReadFreeFieldDefinitions(connection)) {
        if (existing.Table == field.Table && UpperCase(existing.Name) == UpperCase(field.Name)) {
            throw Error("Vrij veld " + field.Name + " bestaat al in tabel " + field.Table + ".");
        }
    }
    std::set<std::string> columns = ExistingColumns(connection, field.Table);
    if (columns.count(UpperCase(field.Column())) != 0) {
        throw Error("Tabel " + field.Table + " heeft al een kolom " + field.Column() + ".");
    }
    connection.Begin();
    try {
        db::Query query(connection);
        query.SetSQL(
            "INSERT INTO VELDENDEFINITIES (NAAM, TABLENAME, VELDTYPE, LENGTE, GEBRUIK_FACTUUROPD) "
            "VALUES (:NAAM, :TABEL, :TYPE, :LENGTE, :FACTUUROPD)");
        query.SetParameter("NAAM", field.Name);
        query.SetParameter("TABEL", field.Table);
        query.SetParameter("TYPE", FreeFieldTypeName(field.Type));
        // Only text fields store a length; other types store NULL.
        query.SetParameter("LENGTE", field.Type == FreeFieldType::Text ? std::optional(std::to_string(field.Length))
                                                                        : std::nullopt);
        query.SetParameter("FACTUUROPD", std::string(field.InvoiceOrders ? "J" : "N"));
        query.Execute();
        connection.Execute("ALTER TABLE " + field.Table + " ADD COLUMN " + field.Column() + " " + FreeFieldSqlType(field));
        for (const std::string& copy : catalogue.FreeFieldCopies(field.Table, field.InvoiceOrders)) {
            std::set<std::string> copyColumns = ExistingColumns(connection, copy);
            AddMissingColumn(connection, copy, copyColumns, field.Column(), FreeFieldSqlType(field));
        }
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

}  // namespace saldo::server
