// Values of properties and free fields between the contract's variant, the
// text stored in the database and the SQL column types.
#pragma once

#include <optional>
#include <string>

#include "base/Text.h"
#include "base/Utf8.h"
#include "saldo/Saldo.h"
#include "server/Catalogue.h"

namespace saldo::server {

// The caller's value in the property's type; empty text becomes empty.
// Throws saldo::Error (the conversion's Dutch text) when it does not fit.
Variant ToPropertyType(const Variant& value, ValueType type);

// The text written to the column; nullopt (NULL) for an empty value.
std::optional<std::string> ToStored(const Variant& value, ValueType type);
// The value read from the column; NULL reads as empty.
Variant FromStored(const std::optional<std::string>& stored, ValueType type);

// The portable SQL type of a column of this type.
std::string SqlType(ValueType type, int length);

using base::CharacterCount;

// A name that may become part of an SQL identifier: a letter, then letters,
// digits or underscores, at most `maximum` of them (ASCII only).
bool IsPlainName(const std::string& name, std::size_t maximum = 30);

inline std::string UpperCase(std::string_view text) { return base::UpperCaseAZ(text); }

// "relatie" -> "Relatie".
std::string Capitalised(std::string text);

}  // namespace saldo::server
