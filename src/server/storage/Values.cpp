/*
 * Converts property and free-field values between the contract's Variant, the text kept in
 * database columns and SQL column type names, and provides two small name helpers. ToStored and
 * FromStored mirror each other per type: Booleans are written as "J" or "N", dates go through
 * DateText, and the remaining types go through ToPropertyType first. An empty value writes NULL,
 * and NULL (or empty text in a non-text column) reads back as an empty Variant.
 */
#include "server/storage/Values.h"

#include "saldo/Calendar.h"

namespace saldo::server {

Variant ToPropertyType(const Variant& value, ValueType type) {
    if (value.IsEmpty()) return Variant();
    switch (type) {
    case ValueType::Text: {
        std::string text = value.AsText();
        // Text that converts to an empty string becomes an empty Variant, so blank text and no
        // value are one state.
        return text.empty() ? Variant() : Variant(std::move(text));
    }
    case ValueType::Integer: return Variant(value.AsInteger());
    case ValueType::Double: return Variant(value.AsDouble());
    case ValueType::Currency: return Variant(value.AsCurrency());
    case ValueType::Date: return Variant(value.AsDate());
    case ValueType::Boolean: return Variant(value.AsBoolean());
    }
    // Reached only for a ValueType outside the listed cases.
    return Variant();
}

std::optional<std::string> ToStored(const Variant& value, ValueType type) {
    if (value.IsEmpty()) return std::nullopt;
    // FromStored reads this back by comparing with "J", so any other stored text reads as false.
    if (type == ValueType::Boolean) return std::string(value.AsBoolean() ? "J" : "N");
    if (type == ValueType::Date) return DateText(value.AsDate());
    // Converting first means a Text variant "12" for an Integer column is turned into an integer,
    // or refused, before it is written as text.
    return ToPropertyType(value, type).AsText();
}

Variant FromStored(const std::optional<std::string>& stored, ValueType type) {
    // Empty text in a non-text column reads as empty instead of being parsed; for Text,
    // ToPropertyType turns it into empty as well.
    if (!stored || (stored->empty() && type != ValueType::Text)) return Variant();
    const Variant text(*stored);
    switch (type) {
    case ValueType::Text: return ToPropertyType(text, type);
    case ValueType::Integer: return Variant(text.AsInteger());
    case ValueType::Double: return Variant(text.AsDouble());
    case ValueType::Currency: return Variant(text.AsCurrency());
    case ValueType::Date: return Variant(text.AsDate());
    case ValueType::Boolean: return Variant(*stored == "J");
    }
    return Variant();
}

std::string SqlType(ValueType type, int length) {
    switch (type) {
    // A length of zero or below gives VARCHAR(255).
    case ValueType::Text: return "VARCHAR(" + std::to_string(length > 0 ? length : 255) + ")";
    case ValueType::Integer: return "INTEGER";
    case ValueType::Double: return "DOUBLE PRECISION";
    case ValueType::Currency: return "NUMERIC(19,4)";
    case ValueType::Date: return "TIMESTAMP";
    case ValueType::Boolean: return "CHAR(1)";
    }
    return "VARCHAR(255)";
}

bool IsPlainName(const std::string& name, std::size_t maximum) {
    if (name.empty() || name.size() > maximum) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Only the first character must be a letter, so "1a" and "_a" are refused while "a_1" passes.
    if (!letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

std::string Capitalised(std::string text) {
    // Only an ASCII lowercase first letter changes; "1abc" and "Abc" come back unchanged.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace saldo::server
