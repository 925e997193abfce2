// Code lists and free fields of a record object.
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
        throw Error("Onbekende " + owner_.Declaration().Owner->FindCodeTable(property_.CodeTable)->Caption + " \"" + text + "\".");
    }
    return *code;
}

// The property holds the code itself, so the way back is the same look-up.
std::string RecordCodeList::CodeFor(const Variant& value) { return Resolve(value); }

void RecordFreeFields::SetValue(const std::string& name, const Variant& value) {
    const std::string& table = owner_.FreeFieldTable();
    const FreeFieldDefinition* field = owner_.Server().FindFreeField(table, name);
    if (field == nullptr) throw Error("Vrij veld \"" + name + "\" bestaat niet in tabel " + table + ".");
    if (!field->Fault.empty()) throw Error(field->Fault);
    owner_.SetFreeValue(field->Column(), FreeFieldStored(*field, value));
}

Variant RecordFreeFields::Value(const std::string& name) {
    const std::string& table = owner_.FreeFieldTable();
    const FreeFieldDefinition* field = owner_.Server().FindFreeField(table, name);
    if (field == nullptr) throw Error("Vrij veld \"" + name + "\" bestaat niet in tabel " + table + ".");
    if (!field->Fault.empty()) throw Error(field->Fault);
    return FreeFieldValue(*field, owner_.FreeValue(field->Column()));
}

}  // namespace saldo::server
