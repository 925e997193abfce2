// The converters of the data access object: each reads the mapped text and
// turns it into the value the server takes, or refuses it with the Dutch
// message the user reads.
#include "engine/ImportDataHelper.h"

#include "engine/DateReading.h"
#include "engine/ImportError.h"
#include "engine/NumberReading.h"
#include "base/Text.h"

#include <initializer_list>
#include <optional>

namespace brugwerk {

namespace {

// One accepted spelling and the code it maps to.
struct Word {
    std::string_view Text;
    std::int32_t Code;
};

// Compares exactly and case-sensitively, in list order. The first match wins, and nothing is
// returned when no spelling matches.
std::optional<std::int32_t> Lookup(std::string_view text, std::initializer_list<Word> words) {
    for (const Word& word : words) {
        if (word.Text == text) return word.Code;
    }
    return std::nullopt;
}

// The message names the field, not the refused value.
[[noreturn]] void InvalidValue(const std::string& field) {
    throw ImportError("Er staat een ongeldige waarde in veld: " + field);
}

// Lower-cased but untrimmed: a blank before a letter is refused.
std::int32_t Enumeration(const std::string& value, std::initializer_list<Word> words, const char* message) {
    // The lowered value is compared exactly. The fixed message lists the valid letters rather than
    // naming the field.
    if (auto code = Lookup(base::LowerCaseAZ(value), words)) return *code;
    throw ImportError(message);
}

}  // namespace

bool TImportDataHelper::AsBoolean(const std::string& field, int row) const {
    const std::string lowered = base::LowerCaseAZ(Value(field, row));
    // Unlike the enumerations, the lowered text passes through base::TrimControls before the
    // lookup.
    auto code = Lookup(base::TrimControls(lowered), {
        {"j", 1}, {"ja", 1}, {"yes", 1}, {"y", 1}, {"1", 1}, {"true", 1}, {"waar", 1},
        {"n", 0}, {"nee", 0}, {"no", 0}, {"0", 0}, {"false", 0}, {"onwaar", 0}});
    if (!code) InvalidValue(field);
    // Codes 1 and 0 only serve to tell yes from no.
    return *code == 1;
}

std::int32_t TImportDataHelper::AsBooleanInt(const std::string& field, int row) const {
    return AsBoolean(field, row) ? 1 : 0;
}

double TImportDataHelper::AsDate(const std::string& field, int row) const {
    // Now() comes from the installed clock, so tests can pin the current year that two-digit years
    // and dates without a year rely on.
    auto date = ReadDate(Value(field, row), settings_, Now());
    if (!date) InvalidValue(field);
    return *date;
}

std::int32_t TImportDataHelper::AsInteger(const std::string& field, int row) const {
    auto number = ReadInteger(Value(field, row));
    if (!number) InvalidValue(field);
    return *number;
}

double TImportDataHelper::AsFloat(const std::string& field, int row) const {
    // The decimal separator comes from the run's reading settings.
    auto number = ReadFloat(Value(field, row), settings_.DecimalSeparator);
    if (!number) InvalidValue(field);
    return *number;
}

std::int32_t TImportDataHelper::AsOrderType(const std::string& field, int row) const {
    return Enumeration(Value(field, row), {{"v", 2}, {"f", 3}, {"d", 4}},
        "Er is een ongeldig ordertype opgegeven. Geldige ordertypes zijn: V (verkooporder), "
        "F (factuuropdracht), D (dienstopdracht).");
}

std::int32_t TImportDataHelper::AsArticleKind(const std::string& field, int row) const {
    return Enumeration(Value(field, row), {{"n", 2}, {"v", 3}, {"t", 4}, {"s", 5}},
        "Er is een ongeldig artikelsoort opgegeven. Geldige artikelsoorten zijn: N (niet-voorraad), "
        "V (voorraad), T (tekstregel), S (samengesteld).");
}

std::int32_t TImportDataHelper::AsArticleStatus(const std::string& field, int row) const {
    return Enumeration(Value(field, row), {{"a", 2}, {"p", 3}, {"u", 4}},
        "Er is een ongeldig artikelstatus opgegeven. Geldige artikelstatussen zijn: A (actief), "
        "P (passief), U (uitlopend).");
}

std::int32_t TImportDataHelper::AsRelationStatus(const std::string& field, int row) const {
    // An empty cell is accepted and reads as active, the same code as "a".
    return Enumeration(Value(field, row), {{"", 2}, {"a", 2}, {"p", 3}, {"o", 1}},
        "Er is een ongeldig debiteur/crediteur status opgegeven. Geldige statussen zijn: A (actief), "
        "P (passief), O (onbekend).");
}

std::int32_t TImportDataHelper::AsGender(const std::string& field, int row) const {
    // Both Dutch and English words are accepted; here "v" maps to code 3, the same as "vrouw".
    return Enumeration(Value(field, row),
        {{"man", 2}, {"m", 2}, {"male", 2}, {"vrouw", 3}, {"v", 3}, {"female", 3}, {"o", 1}, {"onbekend", 1}},
        "Er is een ongeldig geslacht opgegeven. Geldige waarden zijn: M (man), V (vrouw), O (onbekend).");
}

std::int32_t TImportDataHelper::AsVatKind(const std::string& field, int row) const {
    return Enumeration(Value(field, row),
        {{"goederen", 2}, {"g", 2}, {"diensten", 3}, {"d", 3}, {"investeringen", 4}, {"i", 4},
         {"geen btw", 5}, {"n", 5}},
        "Er is een ongeldig BTW-soort opgegeven. Geldige soorten zijn: G (goederen), D (diensten), "
        "I (investeringen), N (geen btw).");
}

std::int32_t TImportDataHelper::AsVatTransactionKind(const std::string& field, int row) const {
    return Enumeration(Value(field, row),
        {{"verkoopfactuur", 1}, {"vf", 1}, {"verkoop-creditnota", 2}, {"vc", 2},
         {"inkoopfactuur", 3}, {"if", 3}, {"inkoop-creditnota", 4}, {"ic", 4}},
        "Er is een ongeldig BTW-transactiesoort opgegeven. Geldige soorten zijn: VF (verkoopfactuur), "
        "VC (verkoop-creditnota), IF (inkoopfactuur), IC (inkoop-creditnota).");
}

std::int32_t TImportDataHelper::AsVatCalculation(const std::string& field, int row) const {
    const std::string lowered = base::LowerCaseAZ(Value(field, row));
    // Lowered but not trimmed, so "niet waar" must be written with exactly one blank.
    auto code = Lookup(lowered, {
        {"j", 2}, {"y", 2}, {"ja", 2}, {"yes", 2}, {"waar", 2}, {"true", 2}, {"1", 2},
        {"n", 3}, {"nee", 3}, {"no", 3}, {"niet waar", 3}, {"false", 3}, {"0", 3},
        {"verlegd", 4}, {"v", 4}, {"o", 4}, {"onderaannemer", 4}});
    // Unlike the other converters, this message quotes the lowered value.
    if (!code) throw ImportError("Er staat een ongeldige waarde (" + lowered + ") in veld: " + field);
    return *code;
}

}  // namespace brugwerk
