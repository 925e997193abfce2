// Records in SQL: reading by key, testing keys, storing a record with its
// owned parts and lines in one transaction, and removing it.
#include <algorithm>

#include "db/Database.h"
#include "server/storage/RecordObject.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/SqlText.h"
#include "server/storage/Values.h"

namespace saldo::server {

using namespace sql;

namespace {

// Separates parts with ", " and puts no separator before the first; an empty list gives an empty
// string.
std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

// Reads the current record of the query, one value per column, in order.
StoredRow ReadRow(db::Query& query, const std::vector<std::string>& columns) {
    StoredRow row;
    row.reserve(columns.size());
    for (const std::string& column : columns) {
        // A NULL column becomes nullopt rather than text, so Load can tell a missing value from an
        // empty one.
        row.push_back(query.FieldIsNull(column) ? std::nullopt : std::optional(query.Field(column)));
    }
    return row;
}

void RollBack(db::Connection& connection) {
    try {
        connection.Rollback();
    } catch (const db::Error&) {
        // The failure that led here is the one to report; a transaction that
        // cannot be rolled back has been ended by the database already.
    }
}

}  // namespace

// Builds the SQL and column layout for this kind once and caches it in the server. The cache key
// is the collection declaration for line objects, because parent and position columns differ per
// collection. Otherwise it is the kind. Column order is: parent column, optional parent-line
// column and position (lines only), each property that has a column, sub-object link columns, then
// free-field columns.
const ServerAdministration::KindSql& RecordObject::Sql() {
    if (!kind_.Stored()) throw Error(Kind() + " wordt niet opgeslagen.");
    const void* cacheKey = collection_ != nullptr ? static_cast<const void*>(&collection_->Decl())
                                                  : static_cast<const void*>(&kind_);
    ServerAdministration::KindSql& sql = Server().SqlOf(cacheKey);
    if (sql.Ready) return sql;
    const KindDecl& decl = kind_.Decl;
    const std::string& table = Table();
    sql.Columns.clear();
    if (collection_ != nullptr) {
        sql.Columns.push_back(collection_->Decl().ParentColumn);
        if (!collection_->Decl().ParentLineColumn.empty()) sql.Columns.push_back(collection_->Decl().ParentLineColumn);
        // PositionAt is 1 without a parent-line column and 2 with one, for example [parent, line,
        // position].
        sql.PositionAt = sql.Columns.size();
        sql.Columns.push_back(collection_->Decl().PositionColumn);
    }
    sql.PropertyColumns.clear();
    for (const PropertyDecl& property : decl.Properties) {
        // PropertyColumns and LinkColumns map each declaration index to its index in Columns, or
        // -1 when it has no column; Load reads the row through these maps.
        sql.PropertyColumns.push_back(property.Column.empty() ? -1 : static_cast<int>(sql.Columns.size()));
        if (!property.Column.empty()) sql.Columns.push_back(property.Column);
    }
    sql.LinkColumns.clear();
    for (const SubObjectDecl& sub : decl.SubObjects) {
        sql.LinkColumns.push_back(sub.Column.empty() ? -1 : static_cast<int>(sql.Columns.size()));
        if (!sub.Column.empty()) sql.Columns.push_back(sub.Column);
    }
    // Free-field columns always come last, so Load can copy everything from FreeFieldsFrom to the
    // end into freeValues_.
    sql.FreeFieldsFrom = sql.Columns.size();
    if (decl.FreeFields) {
        for (const FreeFieldDefinition* field : Server().FreeFieldsOf(table)) sql.Columns.push_back(field->Column());
    }
    if (collection_ != nullptr) {
        const CollectionDecl& lines = collection_->Decl();
        std::string where = lines.ParentColumn + " = :" + ParentParameter;
        if (!lines.ParentLineColumn.empty()) where += " AND " + lines.ParentLineColumn + " = :" + ParentLineParameter;
        // Lines are read for one parent (and parent line), in position order.
        sql.SelectLines = "SELECT " + Join(sql.Columns) + " FROM " + table + " WHERE " + where + " ORDER BY " +
                          lines.PositionColumn;
        sql.HighestPosition = "SELECT MAX(" + lines.PositionColumn + ") AS HOOGSTE FROM " + table + " WHERE " + where;
    } else if (kind_.IsRecord()) {
        std::string where = kind_.KeyProperty().Column + " = :" + KeyParameter;
        if (kind_.HasSecondKey()) where += " AND " + kind_.SecondKeyProperty().Column + " = :" + SecondKeyParameter;
        sql.SelectByKey = "SELECT " + Join(sql.Columns) + " FROM " + table + " WHERE " + where;
        // Only existence matters here, so just the key column is selected. A kind that is neither
        // a line nor a record gets no select statements.
        sql.KeyInUse = "SELECT " + kind_.KeyProperty().Column + " FROM " + table + " WHERE " + where;
    }
    sql.Ready = true;
    return sql;
}

// Sets the object from one row laid out as Sql() describes. ResetToNew runs first so nothing from
// an earlier state survives. Properties without a column stay empty.
void RecordObject::Load(const StoredRow& row) {
    const ServerAdministration::KindSql& sql = Sql();
    ResetToNew();
    const KindDecl& decl = kind_.Decl;
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        const int column = sql.PropertyColumns[i];
        values_[i] = column < 0 ? Variant() : FromStored(row[static_cast<std::size_t>(column)], decl.Properties[i].Type);
    }
    for (std::size_t i = 0; i < decl.SubObjects.size(); ++i) {
        const int column = sql.LinkColumns[i];
        if (column >= 0) links_[decl.SubObjects[i].Column] = row[static_cast<std::size_t>(column)];
    }
    for (std::size_t i = sql.FreeFieldsFrom; i < sql.Columns.size(); ++i) freeValues_[sql.Columns[i]] = row[i];
    if (collection_ != nullptr) {
        // A NULL position counts as 0.
        position_ = Variant(row[sql.PositionAt].value_or("0")).AsInteger();
    } else {
        // The key is kept as the raw stored text, so later UPDATE and DELETE statements address
        // the row as it was read, even if the key property is changed in memory.
        storedKey_ = row[static_cast<std::size_t>(sql.PropertyColumns[kind_.KeyIndex])];
        if (kind_.HasSecondKey()) storedSecondKey_ = row[static_cast<std::size_t>(sql.PropertyColumns[kind_.SecondKeyIndex])];
    }
    stored_ = true;
}

// Converts a key to its stored text. It gives nullopt when the value cannot become the property's
// type, and callers treat that as "not found" instead of a conversion error.
std::optional<std::string> RecordObject::KeyText(const Variant& key, const PropertyDecl& property) const {
    try {
        return ToStored(ToPropertyType(key, property.Type), property.Type);
    } catch (const Error&) {
        return std::nullopt;  // a key that cannot be one belongs to no record
    }
}

// The stored text of the second key part: of `second` when given, else of
// the object's own value (for a new object: the declared default).
std::optional<std::string> RecordObject::SecondKeyText(const Variant* second) const {
    if (!kind_.HasSecondKey()) return std::nullopt;
    const PropertyDecl& property = kind_.SecondKeyProperty();
    if (second != nullptr) return KeyText(*second, property);
    const Variant& own = values_[kind_.SecondKeyIndex];
    if (!own.IsEmpty()) return ToStored(own, property.Type);
    return property.Default.empty() ? std::nullopt : std::optional<std::string>(property.Default);
}

// Uses the server's shared query and closes it before Load, so the object changes only when a row
// was found. If there is no row, it returns false and leaves the object untouched.
bool RecordObject::LoadByKey(const std::string& keyText, const std::optional<std::string>& secondText) {
    const ServerAdministration::KindSql& sql = Sql();
    db::Query& query = Server().Sql();
    query.SetSQL(sql.SelectByKey);
    query.SetParameter(KeyParameter, keyText);
    if (kind_.HasSecondKey()) {
        // Without an explicit second part, the object's own second-key value or its default is
        // used.
        query.SetParameter(SecondKeyParameter, secondText ? secondText : SecondKeyText(nullptr));
    }
    query.Open();
    if (query.Eof()) {
        query.Close();
        return false;
    }
    const StoredRow row = ReadRow(query, sql.Columns);
    query.Close();
    Load(row);
    return true;
}

// Uses the same WHERE clause as SelectByKey, but reads no values into the object.
bool RecordObject::KeyInUse(const std::string& keyText, const std::optional<std::string>& secondText) {
    db::Query& query = Server().Sql();
    query.SetSQL(Sql().KeyInUse);
    query.SetParameter(KeyParameter, keyText);
    // The second part is bound as given, so nullopt is bound as a NULL parameter.
    if (kind_.HasSecondKey()) query.SetParameter(SecondKeyParameter, secondText);
    query.Open();
    const bool found = !query.Eof();
    query.Close();
    return found;
}

// Gives the highest key in the whole table plus one, or "1" for an empty table. For example, a
// highest key of "41" gives "42". A second key part plays no role.
std::string RecordObject::NextNumber() {
    db::Query& query = Server().Sql();
    query.SetSQL("SELECT MAX(" + kind_.KeyProperty().Column + ") AS HOOGSTE FROM " + kind_.Decl.Table);
    query.Open();
    const std::string highest = query.Field("HOOGSTE");
    query.Close();
    return std::to_string(highest.empty() ? 1 : Variant(highest).AsInteger() + 1LL);
}

// Converts one property to stored text. For a code-table property whose code is found, the code
// table's spelling replaces the text; a code that is not found is stored as it was given.
std::optional<std::string> RecordObject::StoredValue(std::size_t index) {
    const PropertyDecl& property = kind_.Decl.Properties[index];
    std::optional<std::string> stored = ToStored(values_[index], property.Type);
    if (stored && !property.CodeTable.empty()) {
        // Codes are stored as the code table spells them.
        if (std::optional<std::string> code = Server().FindCode(property.CodeTable, *stored)) stored = code;
    }
    return stored;
}

void RecordObject::Retrieve(const Variant& key) {
    if (!kind_.IsRecord()) throw Error(Kind() + " wordt opgehaald met het record waar het bij hoort.");
    Server();
    const std::optional<std::string> keyText = KeyText(key, kind_.KeyProperty());
    bool found = false;
    try {
        // A key that cannot be converted short-circuits to found = false, so the caller sees
        // "bestaat niet" rather than a type error.
        found = keyText && LoadByKey(*keyText, std::nullopt);
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    if (!found) throw Error(Capitalised(kind_.Decl.Caption) + " " + key.AsText() + " bestaat niet.");
}

void RecordObject::Retrieve(const Variant& key, const Variant& second) {
    if (!kind_.IsRecord()) throw Error(Kind() + " wordt opgehaald met het record waar het bij hoort.");
    if (!kind_.HasSecondKey()) throw Error(Kind() + " heeft een sleutel uit één deel.");
    Server();
    const std::optional<std::string> keyText = KeyText(key, kind_.KeyProperty());
    const std::optional<std::string> secondText = SecondKeyText(&second);
    bool found = false;
    try {
        // Both key parts must convert, otherwise no query is made and the record counts as absent.
        found = keyText && secondText && LoadByKey(*keyText, secondText);
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    if (!found) throw Error(Capitalised(kind_.Decl.Caption) + " " + key.AsText() + " bestaat niet.");
}

bool RecordObject::Exists(const Variant& key) {
    if (!kind_.IsRecord()) throw Error(Kind() + " wordt opgehaald met het record waar het bij hoort.");
    Server();
    const std::optional<std::string> keyText = KeyText(key, kind_.KeyProperty());
    try {
        // The second key part comes from the object itself (its value, else the declared default),
        // not from the caller.
        return keyText && KeyInUse(*keyText, SecondKeyText(nullptr));
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
}

// Writes this record inside a running transaction: BeforeStore hook, owned sub-objects, then
// UPDATE or INSERT of the record's own row, then its lines, then the AfterStore hook. In-memory
// state (key values, stored_, links_, freeChanged_) is changed only by actions pushed onto
// `after`, which run after commit. The exceptions are storedKey_ and storedSecondKey_, which are
// set early and put back by InTransaction on failure.
std::string RecordObject::Store(AfterCommit& after) {
    const KindDecl& decl = kind_.Decl;
    if (decl.Hooks.BeforeStore) decl.Hooks.BeforeStore(*this);
    // Owned sub-objects first: their keys go into this record's columns.
    std::map<std::string, std::optional<std::string>> links = links_;
    for (const SubObjectDecl& sub : decl.SubObjects) {
        if (sub.Column.empty()) continue;
        auto existing = subObjects_.find(sub.Name);
        if (sub.Owned) {
            // On an already stored record, an owned sub-object that was never taken up keeps its
            // link. On a new record, each owned sub-object with a column is stored through
            // SubObject(sub).
            if (stored_ && existing == subObjects_.end()) continue;  // untouched
            links[sub.Column] = SubObject(sub).Store(after);
        } else if (existing != subObjects_.end() && existing->second->stored_) {
            links[sub.Column] = existing->second->storedKey_;
        }
    }
    const bool secondKey = kind_.HasSecondKey();
    Columns columns;
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        // Key parts are left out: an UPDATE never changes them, and an INSERT puts them in front
        // below.
        if (decl.Properties[i].Column.empty() || i == kind_.KeyIndex || (secondKey && i == kind_.SecondKeyIndex)) continue;
        columns.emplace_back(decl.Properties[i].Column, StoredValue(i));
    }
    for (const SubObjectDecl& sub : decl.SubObjects) {
        if (!sub.Column.empty()) columns.emplace_back(sub.Column, links[sub.Column]);
    }
    // Only free fields changed since the last successful store are written.
    for (const std::string& column : freeChanged_) columns.emplace_back(column, freeValues_[column]);

    db::Query& query = Server().Sql();
    const std::string& keyColumn = kind_.KeyProperty().Column;
    std::string keyText;
    std::optional<std::string> secondText;
    if (stored_) {
        keyText = *storedKey_;
        secondText = storedSecondKey_;
        // With nothing to set, no UPDATE is run, but the lines and the AfterStore hook still
        // follow.
        if (!columns.empty()) {
            std::string where = keyColumn + " = :" + KeyParameter;
            if (secondKey) where += " AND " + kind_.SecondKeyProperty().Column + " = :" + SecondKeyParameter;
            query.SetSQL("UPDATE " + decl.Table + " SET " + Assignments(columns) + " WHERE " + where);
            Bind(query, columns);
            query.SetParameter(KeyParameter, keyText);
            if (secondKey) query.SetParameter(SecondKeyParameter, secondText);
            // Any count other than one row means the row under the stored key is gone or no longer
            // matches. The error aborts the transaction.
            if (query.Execute() != 1) {
                throw Error(Capitalised(decl.Caption) + " " + keyText + " is intussen verwijderd of gewijzigd.");
            }
        }
    } else {
        std::optional<std::string> given = StoredValue(kind_.KeyIndex);
        // An empty key gets the next number, for example "42" when the highest key is "41".
        keyText = given ? *given : NextNumber();
        if (secondKey) {
            secondText = SecondKeyText(nullptr);
            columns.emplace(columns.begin(), kind_.SecondKeyProperty().Column, secondText);
        }
        // Both are inserted at the front with the second part first, so the key column ends up
        // first and the second part second.
        columns.emplace(columns.begin(), keyColumn, keyText);
        query.SetSQL(InsertSql(decl.Table, columns));
        Bind(query, columns);
        query.Execute();
        // Captures copies of the key texts; the object becomes stored only once the whole
        // transaction has committed.
        after.push_back([this, keyText, secondText, secondKey] {
            values_[kind_.KeyIndex] = FromStored(keyText, kind_.KeyProperty().Type);
            if (secondKey) values_[kind_.SecondKeyIndex] = FromStored(secondText, kind_.SecondKeyProperty().Type);
            storedKey_ = keyText;
            storedSecondKey_ = secondText;
            stored_ = true;
        });
    }
    // Runs for both UPDATE and INSERT: the new links become current and the changed-free-field
    // list is emptied only after commit.
    after.push_back([this, links] {
        links_ = links;
        freeChanged_.clear();
    });
    // Hooks and lines see the key as stored.
    storedKey_ = keyText;
    storedSecondKey_ = secondText;
    StoreLines(keyText, std::nullopt, after);
    if (decl.Hooks.AfterStore) decl.Hooks.AfterStore(*this);
    return keyText;
}

// Removes the stored record and its lines inside a running transaction. It requires storedKey_ to
// be set, which holds for a stored record. The object's state is changed only by the after-commit
// action.
void RecordObject::Remove(AfterCommit& after) {
    const KindDecl& decl = kind_.Decl;
    const std::string keyText = *storedKey_;
    db::Query& query = Server().Sql();
    if (decl.Hooks.BeforeRemove) decl.Hooks.BeforeRemove(*this);
    // Any row in a dependent table that still refers to this key blocks the removal before
    // anything is deleted.
    for (const DependentDecl& dependent : kind_.Dependents) {
        query.SetSQL("SELECT " + dependent.Column + " FROM " + dependent.Table + " WHERE " + dependent.Column + " = :" +
                     KeyParameter);
        query.SetParameter(KeyParameter, keyText);
        query.Open();
        const bool used = !query.Eof();
        query.Close();
        if (used) {
            throw Error("00383 EXE CDR Cannot delete row until all the dependent rows are deleted. " +
                        Capitalised(decl.Caption) + " " + keyText + " wordt nog gebruikt in tabel " + dependent.Table +
                        ".");
        }
    }
    // Lines of lines are deleted before the lines, all by parent key alone. This covers two levels
    // of nesting.
    for (const CollectionDecl& collection : decl.Collections) {
        const server::Kind& lineKind = kind_.Owner->RequireKind(collection.Kind);
        for (const CollectionDecl& nested : lineKind.Decl.Collections) {
            query.SetSQL("DELETE FROM " + kind_.Owner->LineTable(nested) + " WHERE " + nested.ParentColumn + " = :" +
                         KeyParameter);
            query.SetParameter(KeyParameter, keyText);
            query.Execute();
        }
        query.SetSQL("DELETE FROM " + kind_.Owner->LineTable(collection) + " WHERE " + collection.ParentColumn + " = :" +
                     KeyParameter);
        query.SetParameter(KeyParameter, keyText);
        query.Execute();
    }
    std::string where = kind_.KeyProperty().Column + " = :" + KeyParameter;
    if (kind_.HasSecondKey()) where += " AND " + kind_.SecondKeyProperty().Column + " = :" + SecondKeyParameter;
    query.SetSQL("DELETE FROM " + decl.Table + " WHERE " + where);
    query.SetParameter(KeyParameter, keyText);
    if (kind_.HasSecondKey()) query.SetParameter(SecondKeyParameter, storedSecondKey_);
    // Exactly one row must be deleted; zero means another change removed it first.
    if (query.Execute() != 1) throw Error(Capitalised(decl.Caption) + " " + keyText + " is intussen al verwijderd.");
    after.push_back([this] {
        stored_ = false;
        removed_ = true;
        storedKey_.reset();
        storedSecondKey_.reset();
        deleteMarked_ = false;
    });
}

// Runs `work` in one database transaction. Actions collected in `after` run in push order, and
// only after a successful commit, so a failure leaves the object's flags and values as they were.
// A database error is rolled back and rethrown with the `failure` text. Any other exception is
// rolled back and rethrown unchanged. In both cases the stored keys that Store set early are
// restored.
void RecordObject::InTransaction(const std::function<void(AfterCommit&)>& work, const std::string& failure) {
    db::Connection& connection = Server().Connection();
    AfterCommit after;
    // What Store sets early for hooks and lines is put back when it fails.
    const std::optional<std::string> key = storedKey_;
    const std::optional<std::string> secondKey = storedSecondKey_;
    try {
        connection.Begin();
    } catch (const db::Error& error) {
        // A Begin that fails needs no rollback, since no transaction was started.
        throw Error(std::string("Databasefout: ") + error.what());
    }
    try {
        work(after);
        connection.Commit();
    } catch (const db::Error& error) {
        RollBack(connection);
        storedKey_ = key;
        storedSecondKey_ = secondKey;
        throw Error(failure + error.what());
    } catch (...) {
        RollBack(connection);
        storedKey_ = key;
        storedSecondKey_ = secondKey;
        throw;
    }
    for (auto& action : after) action();
}

// Only record kinds are saved on their own; stored non-record kinds go with their record. A record
// marked for deletion is removed and skips validation; any other record must have an empty
// ErrorText before it is stored.
void RecordObject::Update() {
    if (!kind_.IsRecord()) {
        if (!kind_.Stored()) throw Error(Capitalised(kind_.Decl.Caption) + " wordt niet opgeslagen.");
        throw Error(Capitalised(kind_.Decl.Caption) + " wordt opgeslagen met het record waar het bij hoort.");
    }
    if (!deleteMarked_) {
        const std::string errors = ErrorText();
        if (!errors.empty()) throw Error(errors);
    }
    InTransaction(
        [this](AfterCommit& after) {
            if (deleteMarked_) {
                Remove(after);
            } else {
                Store(after);
            }
        },
        "De " + kind_.Decl.Caption + " kan niet opgeslagen worden: ");
}

// A line is taken out of its collection in memory, with no database work. A stored record is
// marked for deletion and, when deleteAtOnce_ is set, removed at once. Otherwise the removal waits
// for Update.
void RecordObject::Delete() {
    if (kind_.Decl.Line) {
        collection_->Remove(*this);
        return;
    }
    if (!stored_) throw Error("Er is geen opgehaalde " + kind_.Decl.Caption + " om te verwijderen.");
    deleteMarked_ = true;
    if (deleteAtOnce_) {
        InTransaction([this](AfterCommit& after) { Remove(after); },
                      "De " + kind_.Decl.Caption + " kan niet verwijderd worden: ");
    }
}

}  // namespace saldo::server
