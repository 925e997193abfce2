#include <algorithm>

#include "db/Database.h"
#include "server/storage/RecordObject.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/SqlText.h"
#include "server/storage/Values.h"

namespace saldo::server {

using namespace sql;

namespace {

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

std::vector<std::string> RecordObject::ColumnsToRead() {
    std::vector<std::string> columns;
    const KindDecl& decl = kind_.Decl;
    if (decl.Line) {
        columns.push_back(decl.ParentColumn);
        columns.push_back(decl.PositionColumn);
    }
    for (const PropertyDecl& property : decl.Properties) columns.push_back(property.Column);
    for (const SubObjectDecl& sub : decl.SubObjects) columns.push_back(sub.Column);
    if (decl.FreeFields) {
        for (const FreeFieldDefinition* field : Server().FreeFieldsOf(decl.Table)) columns.push_back(field->Column());
    }
    return columns;
}

void RecordObject::Load(const std::vector<std::string>& columns, const StoredRow& row) {
    ResetToNew();
    const KindDecl& decl = kind_.Decl;
    // The layout of ColumnsToRead: parent and position of a line, the
    // properties, the sub-objects' links, the free fields.
    const std::size_t properties = decl.Line ? 2 : 0;
    const std::size_t links = properties + decl.Properties.size();
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        values_[i] = FromStored(row[properties + i], decl.Properties[i].Type);
    }
    for (std::size_t i = 0; i < decl.SubObjects.size(); ++i) links_[decl.SubObjects[i].Column] = row[links + i];
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].rfind("VV", 0) == 0) freeValues_[columns[i]] = row[i];
    }
    if (decl.Line) {
        position_ = Variant(row[1].value_or("0")).AsInteger();
    } else {
        storedKey_ = row[properties + kind_.KeyIndex];
    }
    stored_ = true;
}

std::optional<std::string> RecordObject::KeyText(const Variant& key) const {
    const PropertyDecl& property = kind_.KeyProperty();
    try {
        return ToStored(ToPropertyType(key, property.Type), property.Type);
    } catch (const Error&) {
        return std::nullopt;  // a key that cannot be one belongs to no record
    }
}

const ServerAdministration::KindSql& RecordObject::Sql() {
    ServerAdministration::KindSql& sql = Server().SqlOf(kind_);
    if (!sql.Ready) {
        sql.Columns = ColumnsToRead();
        if (!kind_.Decl.Line) {
            const std::string& table = kind_.Decl.Table;
            const std::string& key = kind_.KeyProperty().Column;
            sql.SelectByKey = "SELECT " + Join(sql.Columns) + " FROM " + table + " WHERE " + key + " = :" + KeyParameter;
            sql.KeyInUse = "SELECT " + key + " FROM " + table + " WHERE " + key + " = :" + KeyParameter;
        }
        sql.Ready = true;
    }
    return sql;
}

bool RecordObject::LoadByKey(const std::string& keyText) {
    const ServerAdministration::KindSql& sql = Sql();
    db::Query& query = Server().Sql();
    query.SetSQL(sql.SelectByKey);
    query.SetParameter(KeyParameter, keyText);
    query.Open();
    if (query.Eof()) return false;
    const StoredRow row = ReadRow(query, sql.Columns);
    query.Close();
    Load(sql.Columns, row);
    return true;
}

bool RecordObject::KeyInUse(const std::string& keyText) {
    db::Query& query = Server().Sql();
    query.SetSQL(Sql().KeyInUse);
    query.SetParameter(KeyParameter, keyText);
    query.Open();
    const bool found = !query.Eof();
    query.Close();
    return found;
}

std::string RecordObject::NextNumber() {
    db::Query& query = Server().Sql();
    query.SetSQL("SELECT MAX(" + kind_.KeyProperty().Column + ") AS HOOGSTE FROM " + kind_.Decl.Table);
    query.Open();
    const std::string highest = query.Field("HOOGSTE");
    query.Close();
    return std::to_string(highest.empty() ? 1 : Variant(highest).AsInteger() + 1LL);
}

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
    if (kind_.Decl.Line) throw Error(Kind() + " wordt opgehaald met het record waar het bij hoort.");
    Server();
    const std::optional<std::string> keyText = KeyText(key);
    bool found = false;
    try {
        found = keyText && LoadByKey(*keyText);
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    if (!found) throw Error(Capitalised(kind_.Decl.Caption) + " " + key.AsText() + " bestaat niet.");
}

void RecordObject::Retrieve(const Variant&, const Variant&) {
    throw Error(Kind() + " heeft een sleutel uit één deel.");
}

bool RecordObject::Exists(const Variant& key) {
    if (kind_.Decl.Line) throw Error(Kind() + " wordt opgehaald met het record waar het bij hoort.");
    Server();
    const std::optional<std::string> keyText = KeyText(key);
    try {
        return keyText && KeyInUse(*keyText);
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
}

std::string RecordObject::Store(AfterCommit& after) {
    const KindDecl& decl = kind_.Decl;
    // Owned sub-objects first: their keys go into this record's columns.
    std::map<std::string, std::optional<std::string>> links = links_;
    for (const SubObjectDecl& sub : decl.SubObjects) {
        auto existing = subObjects_.find(sub.Name);
        if (sub.Owned) {
            if (stored_ && existing == subObjects_.end()) continue;  // untouched
            links[sub.Column] = SubObject(sub).Store(after);
        } else if (existing != subObjects_.end() && existing->second->stored_) {
            links[sub.Column] = existing->second->storedKey_;
        }
    }
    Columns columns;
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        if (i != kind_.KeyIndex) columns.emplace_back(decl.Properties[i].Column, StoredValue(i));
    }
    for (const SubObjectDecl& sub : decl.SubObjects) columns.emplace_back(sub.Column, links[sub.Column]);
    for (const std::string& column : freeChanged_) columns.emplace_back(column, freeValues_[column]);

    db::Query& query = Server().Sql();
    const std::string& keyColumn = kind_.KeyProperty().Column;
    std::string keyText;
    if (stored_) {
        keyText = *storedKey_;
        if (!columns.empty()) {
            query.SetSQL("UPDATE " + decl.Table + " SET " + Assignments(columns) + " WHERE " + keyColumn + " = :" +
                         KeyParameter);
            Bind(query, columns);
            query.SetParameter(KeyParameter, keyText);
            if (query.Execute() != 1) {
                throw Error(Capitalised(decl.Caption) + " " + keyText + " is intussen verwijderd of gewijzigd.");
            }
        }
    } else {
        std::optional<std::string> given = StoredValue(kind_.KeyIndex);
        keyText = given ? *given : NextNumber();
        columns.emplace(columns.begin(), keyColumn, keyText);
        query.SetSQL(InsertSql(decl.Table, columns));
        Bind(query, columns);
        query.Execute();
        after.push_back([this, keyText] {
            values_[kind_.KeyIndex] = FromStored(keyText, kind_.KeyProperty().Type);
            storedKey_ = keyText;
            stored_ = true;
        });
    }
    after.push_back([this, links] {
        links_ = links;
        freeChanged_.clear();
    });
    StoreLines(keyText, after);
    return keyText;
}

void RecordObject::Remove(AfterCommit& after) {
    const KindDecl& decl = kind_.Decl;
    const std::string keyText = *storedKey_;
    db::Query& query = Server().Sql();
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
    for (const CollectionDecl& collection : decl.Collections) {
        const KindDecl& lineDecl = Catalogue::Instance().FindKind(collection.Kind)->Decl;
        query.SetSQL("DELETE FROM " + lineDecl.Table + " WHERE " + lineDecl.ParentColumn + " = :" + KeyParameter);
        query.SetParameter(KeyParameter, keyText);
        query.Execute();
    }
    query.SetSQL("DELETE FROM " + decl.Table + " WHERE " + kind_.KeyProperty().Column + " = :" + KeyParameter);
    query.SetParameter(KeyParameter, keyText);
    if (query.Execute() != 1) throw Error(Capitalised(decl.Caption) + " " + keyText + " is intussen al verwijderd.");
    after.push_back([this] {
        stored_ = false;
        storedKey_.reset();
        deleteMarked_ = false;
    });
}

void RecordObject::Update() {
    if (kind_.Decl.Line) {
        throw Error(Capitalised(kind_.Decl.Caption) + " wordt opgeslagen met het record waar het bij hoort.");
    }
    ServerAdministration& server = Server();
    if (!deleteMarked_) {
        const std::string errors = ErrorText();
        if (!errors.empty()) throw Error(errors);
    }
    db::Connection& connection = server.Connection();
    AfterCommit after;
    try {
        connection.Begin();
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    try {
        if (deleteMarked_) {
            Remove(after);
        } else {
            Store(after);
        }
        connection.Commit();
    } catch (const db::Error& error) {
        RollBack(connection);
        throw Error("De " + kind_.Decl.Caption + " kan niet opgeslagen worden: " + error.what());
    } catch (...) {
        RollBack(connection);
        throw;
    }
    for (auto& action : after) action();
}

void RecordObject::Delete() {
    if (kind_.Decl.Line) {
        collection_->Remove(*this);
        return;
    }
    if (!stored_) throw Error("Er is geen opgehaalde " + kind_.Decl.Caption + " om te verwijderen.");
    deleteMarked_ = true;
}

}  // namespace saldo::server
