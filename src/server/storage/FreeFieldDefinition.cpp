/*
 * Converts free-field values between the Variants callers pass and the text stored in the
 * database, for each of the four free-field types: text, number, date and yes/no. FreeFieldStored
 * checks and normalises an incoming value, turns empty input into NULL and throws an Error that
 * names the field when the value does not fit. FreeFieldValue hands stored text back through
 * FromStored with the matching value type. FreeFieldTypeName and ParseFreeFieldType map types to
 * and from Dutch type words, and FreeFieldSqlType picks the column type, passing the field's
 * length only for text.
 */
#include "server/storage/FreeFieldDefinition.h"

#include "saldo/Calendar.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

// Gives the lower-case words used inside error messages, which differ from the upper-case names
// FreeFieldTypeName returns.
const char* TypeWord(FreeFieldType type) {
    switch (type) {
    case FreeFieldType::Text: return "tekst";
    case FreeFieldType::Number: return "getal";
    case FreeFieldType::Date: return "datum";
    case FreeFieldType::Boolean: return "ja/nee";
    }
    return "";
}

// Being [[noreturn]] lets callers use it in a branch without a return after it.
[[noreturn]] void DoesNotFit(const FreeFieldDefinition& field, const std::string& text, const std::string& why) {
    throw Error("De waarde \"" + text + "\" past niet in vrij veld " + field.Name + " (" + why + ").");
}

// An empty string fails, so a bare sign or a missing fraction after a separator is rejected.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "12.5", "-12,5", "3": one optional sign, digits, one optional separator.
std::optional<std::string> InvariantNumber(std::string text) {
    std::size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    // Only the first "." or "," becomes the separator; any further one stays in the fraction and
    // fails the digit test. For "-12,5" the sign is skipped, the comma turns into a point, whole
    // is "12", fraction is "5" and the result is "-12.5".
    std::size_t separator = text.find_first_of(".,", start);
    if (separator != std::string::npos) text[separator] = '.';
    std::string whole = text.substr(start, separator == std::string::npos ? std::string::npos : separator - start);
    std::string fraction = separator == std::string::npos ? std::string() : text.substr(separator + 1);
    if (!AllDigits(whole) || (separator != std::string::npos && !AllDigits(fraction))) return std::nullopt;
    // A leading "+" is dropped, so "+3" gives "3"; empty input has already returned at the digit
    // test.
    return text[0] == '+' ? text.substr(1) : text;
}

// Day-month-year with "-", "/" or "." between, as Dutch users write dates.
std::optional<Date> DayMonthYear(const std::string& text) {
    const std::size_t first = text.find_first_of("-/.");
    if (first == std::string::npos) return std::nullopt;
    const char separator = text[first];
    // The second separator must be the same character as the first, so mixed forms such as
    // day-month/year are rejected.
    const std::size_t second = text.find(separator, first + 1);
    if (second == std::string::npos) return std::nullopt;
    const std::string day = text.substr(0, first);
    const std::string month = text.substr(first + 1, second - first - 1);
    const std::string year = text.substr(second + 1);
    // Day and month take one or two digits and the year exactly four; whether that day exists is
    // left to DateFromCalendar.
    if (!AllDigits(day) || !AllDigits(month) || year.size() != 4 || !AllDigits(year) || day.size() > 2 ||
        month.size() > 2) {
        return std::nullopt;
    }
    CalendarDate date;
    date.Day = std::stoi(day);
    date.Month = std::stoi(month);
    date.Year = std::stoi(year);
    return DateFromCalendar(date);
}

}  // namespace

std::string FreeFieldTypeName(FreeFieldType type) {
    switch (type) {
    case FreeFieldType::Text: return "TEKST";
    case FreeFieldType::Number: return "GETAL";
    case FreeFieldType::Date: return "DATUM";
    case FreeFieldType::Boolean: return "JANEE";
    }
    return "TEKST";
}

std::optional<FreeFieldType> ParseFreeFieldType(const std::string& name) {
    // Matching ignores case and also takes the spelling "JA/NEE"; an unknown name gives nullopt.
    const std::string upper = UpperCase(name);
    if (upper == "TEKST") return FreeFieldType::Text;
    if (upper == "GETAL") return FreeFieldType::Number;
    if (upper == "DATUM") return FreeFieldType::Date;
    if (upper == "JANEE" || upper == "JA/NEE") return FreeFieldType::Boolean;
    return std::nullopt;
}

std::string FreeFieldSqlType(const FreeFieldDefinition& field) {
    switch (field.Type) {
    case FreeFieldType::Text: return SqlType(ValueType::Text, field.Length);
    case FreeFieldType::Number: return SqlType(ValueType::Double, 0);
    case FreeFieldType::Date: return SqlType(ValueType::Date, 0);
    case FreeFieldType::Boolean: return SqlType(ValueType::Boolean, 0);
    }
    return SqlType(ValueType::Text, field.Length);
}

std::optional<std::string> FreeFieldStored(const FreeFieldDefinition& field, const Variant& value) {
    // Both an empty Variant and an empty text are stored as NULL, whatever the field type.
    if (value.IsEmpty()) return std::nullopt;
    const Variant::Kind kind = value.kind();
    const std::string text = value.AsText();
    if (kind == Variant::Kind::Text && text.empty()) return std::nullopt;
    switch (field.Type) {
    case FreeFieldType::Text:
        // Length counts characters rather than bytes, and a Length of 0 or less sets no limit.
        if (field.Length > 0 && CharacterCount(text) > static_cast<std::size_t>(field.Length)) {
            DoesNotFit(field, text, "ten hoogste " + std::to_string(field.Length) + " tekens");
        }
        return text;
    case FreeFieldType::Number: {
        // Booleans are refused as numbers; other non-text kinds go through AsDouble.
        if (kind == Variant::Kind::Boolean) DoesNotFit(field, text, TypeWord(field.Type));
        if (kind != Variant::Kind::Text) return Variant(value.AsDouble()).AsText();
        std::optional<std::string> number = InvariantNumber(text);
        if (!number) DoesNotFit(field, text, TypeWord(field.Type));
        // Text is checked by InvariantNumber and then sent through a double, so "12,50" is stored
        // as the Variant text of 12.5.
        return Variant(Variant(*number).AsDouble()).AsText();
    }
    case FreeFieldType::Date: {
        // A Double is taken as a date too and converted by AsDate.
        if (kind == Variant::Kind::Date || kind == Variant::Kind::Double) return DateText(value.AsDate());
        if (kind != Variant::Kind::Text) DoesNotFit(field, text, TypeWord(field.Type));
        // ISO form is tried first, then day-month-year.
        std::optional<Date> date = ParseIsoDate(text);
        if (!date) date = DayMonthYear(text);
        if (!date) DoesNotFit(field, text, TypeWord(field.Type));
        return DateText(*date);
    }
    case FreeFieldType::Boolean:
        // Yes/no values are stored as "J" or "N"; an Error from AsBoolean becomes a "does not fit"
        // error for this field.
        try {
            return std::string(value.AsBoolean() ? "J" : "N");
        } catch (const Error&) {
            DoesNotFit(field, text, TypeWord(field.Type));
        }
    }
    return std::nullopt;
}

// Each free-field type maps to the ValueType that FromStored uses to read the stored text.
Variant FreeFieldValue(const FreeFieldDefinition& field, const std::optional<std::string>& stored) {
    switch (field.Type) {
    case FreeFieldType::Text: return FromStored(stored, ValueType::Text);
    case FreeFieldType::Number: return FromStored(stored, ValueType::Double);
    case FreeFieldType::Date: return FromStored(stored, ValueType::Date);
    case FreeFieldType::Boolean: return FromStored(stored, ValueType::Boolean);
    }
    return Variant();
}

}  // namespace saldo::server
