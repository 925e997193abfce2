// Code lists and free fields of a record object.
#include <algorithm>

#include "db/Database.h"
#include "server/storage/RecordObject.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/SqlText.h"
#include "server/storage/Values.h"

namespace saldo::server {

RecordCodeList::RecordCodeList(RecordObject& owner, const PropertyDecl& property, const CodeListDecl& decl)
    : owner_(owner), property_(property), decl_(decl) {}

// Turns the value's text into a code. A Lookup callback declared for the code list takes
// precedence over the server's code table named by the property. Database errors are rethrown as
// Error with the "Databasefout: " prefix. A text that finds no code is an error, never an empty
// result.
std::string RecordCodeList::Resolve(const Variant& value) {
    const std::string text = value.AsText();
    std::optional<std::string> code;
    try {
        code = decl_.Lookup ? decl_.Lookup(owner_, text) : owner_.Server().FindCode(property_.CodeTable, text);
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    // The message depends on where the look-up came from: after a Lookup callback it names the
    // property's caption, after a code-table search it names that code table's caption.
    if (!code && decl_.Lookup) throw Error(property_.Caption + " \"" + text + "\" bestaat niet.");
    if (!code) {
        throw Error("Onbekende " + owner_.Declaration().Owner->FindCodeTable(property_.CodeTable)->Caption + " \"" + text + "\".");
    }
    return *code;
}

// The property holds the code itself, so the way back is the same look-up.
std::string RecordCodeList::CodeFor(const Variant& value) { return Resolve(value); }

namespace {

// Returns the definition only when the record can use it. A known definition carrying a Fault is
// refused with that text. A field the server knows for the table but the record does not is
// reported as not meant for invoice orders. Anything else is reported as absent from the table.
const FreeFieldDefinition& RequireFreeField(RecordObject& owner, const std::string& name) {
    const FreeFieldDefinition* field = owner.FindFreeFieldDefinition(name);
    if (field != nullptr) {
        // A definition the administration cannot use says why.
        if (!field->Fault.empty()) throw Error(field->Fault);
        return *field;
    }
    const std::string& table = owner.FreeFieldTable();
    if (owner.Server().FindFreeField(table, name) != nullptr) {
        throw Error("Vrij veld \"" + name + "\" van tabel " + table + " is niet voor factuuropdrachten bestemd.");
    }
    throw Error("Vrij veld \"" + name + "\" bestaat niet in tabel " + table + ".");
}

}  // namespace

// Checks the name, converts the value with FreeFieldStored to its stored form, and writes it under
// the field's column.
void RecordFreeFields::SetValue(const std::string& name, const Variant& value) {
    const FreeFieldDefinition& field = RequireFreeField(owner_, name);
    owner_.SetFreeValue(field.Column(), FreeFieldStored(field, value));
}

Variant RecordFreeFields::Value(const std::string& name) {
    const FreeFieldDefinition& field = RequireFreeField(owner_, name);
    // Reads the stored text of the field's column and converts it back with FreeFieldValue.
    return FreeFieldValue(field, owner_.FreeValue(field.Column()));
}

}  // namespace saldo::server
