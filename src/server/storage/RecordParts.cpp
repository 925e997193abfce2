#include <algorithm>

#include "db/Database.h"
#include "server/storage/RecordObject.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/SqlText.h"
#include "server/storage/Values.h"

namespace saldo::server {

RecordCodeList::RecordCodeList(RecordObject& owner, const PropertyDecl& property)
    : owner_(owner), property_(property) {}

std::string RecordCodeList::Resolve(const Variant& value) {
    const std::string text = value.AsText();
    std::optional<std::string> code;
    try {
        code = owner_.Server().FindCode(property_.CodeTable, text);
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    if (!code) {
        throw Error("Onbekende " + Catalogue::Instance().FindCodeTable(property_.CodeTable)->Caption + " \"" + text + "\".");
    }
    return *code;
}

// The property holds the code itself, so the way back is the same look-up.
std::string RecordCodeList::CodeFor(const Variant& value) { return Resolve(value); }

void RecordFreeFields::SetValue(const std::string& name, const Variant& value) {
    const std::string& table = owner_.Declaration().Decl.Table;
    const FreeFieldDefinition* field = owner_.Server().FindFreeField(table, name);
    if (field == nullptr) throw Error("Vrij veld \"" + name + "\" bestaat niet in tabel " + table + ".");
    if (!field->Fault.empty()) throw Error(field->Fault);
    owner_.SetFreeValue(field->Column(), FreeFieldStored(*field, value));
}

Variant RecordFreeFields::Value(const std::string& name) {
    const std::string& table = owner_.Declaration().Decl.Table;
    const FreeFieldDefinition* field = owner_.Server().FindFreeField(table, name);
    if (field == nullptr) throw Error("Vrij veld \"" + name + "\" bestaat niet in tabel " + table + ".");
    if (!field->Fault.empty()) throw Error(field->Fault);
    return FreeFieldValue(*field, owner_.FreeValue(field->Column()));
}

void RecordLines::Load() {
    if (loaded_) return;
    if (owner_.IsStored()) {
        RecordObject probe(lineKind_, &owner_, this);
        const std::vector<std::string>& columns = probe.Sql().Columns;
        std::string list;
        for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + column;
        const KindDecl& decl = lineKind_.Decl;
        db::Query& query = owner_.Server().Sql();
        query.SetSQL("SELECT " + list + " FROM " + decl.Table + " WHERE " + decl.ParentColumn + " = :" + sql::ParentParameter + " ORDER BY " +
                     decl.PositionColumn);
        query.SetParameter(sql::ParentParameter, owner_.StoredKey());
        query.Open();
        std::vector<StoredRow> rows;
        for (; !query.Eof(); query.Next()) {
            StoredRow row;
            row.reserve(columns.size());
            for (const std::string& column : columns) {
                row.push_back(query.FieldIsNull(column) ? std::nullopt : std::optional(query.Field(column)));
            }
            rows.push_back(std::move(row));
        }
        query.Close();
        for (const StoredRow& row : rows) {
            auto line = std::make_unique<RecordObject>(lineKind_, &owner_, this);
            line->Load(columns, row);
            lines_.push_back(std::move(line));
        }
    }
    loaded_ = true;
}

int RecordLines::Count() { return static_cast<int>(lines_.size()); }

BusinessObject& RecordLines::Item(int position) {
    if (position < 1 || position > Count()) {
        throw Error("Regel " + std::to_string(position) + " bestaat niet; er zijn " + std::to_string(Count()) +
                    " regels.");
    }
    return *lines_[static_cast<std::size_t>(position - 1)];
}

BusinessObject& RecordLines::Add() {
    lines_.push_back(std::make_unique<RecordObject>(lineKind_, &owner_, this));
    return *lines_.back();
}

void RecordLines::Remove(RecordObject& line) {
    auto found = std::find_if(lines_.begin(), lines_.end(), [&](const auto& candidate) { return candidate.get() == &line; });
    if (found == lines_.end()) return;  // removed before
    removed_.push_back(std::move(*found));
    lines_.erase(found);
}

}  // namespace saldo::server
