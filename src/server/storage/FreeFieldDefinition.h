// Free fields: user-defined columns "VV" + name on a table, described in the
// administration's VELDENDEFINITIES (NAAM, TABLENAME, VELDTYPE, LENGTE,
// GEBRUIK_FACTUUROPD). VELDTYPE is "TEKST" (with LENGTE characters),
// "GETAL", "DATUM" or "JANEE".
#pragma once

#include <optional>
#include <string>

#include "saldo/Saldo.h"

namespace saldo::server {

enum class FreeFieldType { Text, Number, Date, Boolean };

struct FreeFieldDefinition {
    std::string Name;
    std::string Table;
    FreeFieldType Type = FreeFieldType::Text;
    int Length = 0;
    bool InvoiceOrders = false;  // GEBRUIK_FACTUUROPD = 'J'
    // Why the stored definition cannot be used (a LENGTE that is no whole
    // number); empty when it can. Such a field has no column in the record's
    // SQL, and reading or setting it fails with this text, so that one bad
    // row of VELDENDEFINITIES does not make the administration unopenable.
    std::string Fault;

    std::string Column() const { return "VV" + Name; }
};

// "TEKST", "GETAL", "DATUM", "JANEE".
std::string FreeFieldTypeName(FreeFieldType type);
// Reads a type name without regard to case; also the Dutch words "tekst",
// "getal", "datum", "janee"/"ja/nee". nullopt for anything else.
std::optional<FreeFieldType> ParseFreeFieldType(const std::string& name);

// The SQL type of the field's column.
std::string FreeFieldSqlType(const FreeFieldDefinition& field);

// The text to store for a value given to SetValue (usually the source
// text); nullopt (NULL) for an empty value. Throws saldo::Error when the value
// does not fit the field: a number is "12.5" or "12,5"; a date is
// "jjjj-mm-dd", "dd-mm-jjjj", "dd/mm/jjjj" or "dd.mm.jjjj" or a date value;
// a yes/no value is J/N, ja/nee, true/false or 1/0; text is at most Length
// characters.
std::optional<std::string> FreeFieldStored(const FreeFieldDefinition& field, const Variant& value);
// The typed value of a stored text.
Variant FreeFieldValue(const FreeFieldDefinition& field, const std::optional<std::string>& stored);

}  // namespace saldo::server
