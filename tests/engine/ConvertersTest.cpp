/*
 * Checks the converters of TImportDataHelper that turn a cell's word into a stored number: which
 * texts map to which number, and which are refused with which message. The Converters table puts
 * every member behind one signature, so a single data-driven test can run each Case through a
 * one-cell RunData mapped to field Veld at row 0. Each converter ignores case, but only AsBoolean
 * and AsBooleanInt trim blanks first. Refusals throw ImportError and their text is compared whole.
 * Two more tests cover the quoted refusal of AsVatCalculation and the use of a field's default
 * value.
 */
#include "engine/ImportDataHelper.h"
#include "engine/ImportError.h"

#include "support/RunData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace brugwerk {
namespace {

using test::RunData;
using Converter = std::function<std::int32_t(const TImportDataHelper&, const std::string&, int)>;

// AsBoolean returns a bool, so it is wrapped to give 1 or 0. The other members already return a
// number and are stored as member pointers, which std::function calls with the helper as first
// argument.
const std::map<std::string, Converter>& Converters() {
    static const std::map<std::string, Converter> converters = {
        {"AsBoolean", [](const TImportDataHelper& d, const std::string& f, int r) { return d.AsBoolean(f, r) ? 1 : 0; }},
        {"AsBooleanInt", &TImportDataHelper::AsBooleanInt},
        {"AsOrderType", &TImportDataHelper::AsOrderType},
        {"AsArticleKind", &TImportDataHelper::AsArticleKind},
        {"AsArticleStatus", &TImportDataHelper::AsArticleStatus},
        {"AsRelationStatus", &TImportDataHelper::AsRelationStatus},
        {"AsGender", &TImportDataHelper::AsGender},
        {"AsVatKind", &TImportDataHelper::AsVatKind},
        {"AsVatTransactionKind", &TImportDataHelper::AsVatTransactionKind},
        {"AsVatCalculation", &TImportDataHelper::AsVatCalculation},
    };
    return converters;
}

// Refusal texts name the field as passed, here Veld, and the enumeration texts list the accepted
// letters. Because they are compared whole, any change in wording has to be made here too.
const std::string InvalidVeld = "Er staat een ongeldige waarde in veld: Veld";
const std::string InvalidOrderType =
    "Er is een ongeldig ordertype opgegeven. Geldige ordertypes zijn: V (verkooporder), F (factuuropdracht), "
    "D (dienstopdracht).";
const std::string InvalidArticleKind =
    "Er is een ongeldig artikelsoort opgegeven. Geldige artikelsoorten zijn: N (niet-voorraad), V (voorraad), "
    "T (tekstregel), S (samengesteld).";
const std::string InvalidArticleStatus =
    "Er is een ongeldig artikelstatus opgegeven. Geldige artikelstatussen zijn: A (actief), P (passief), "
    "U (uitlopend).";
const std::string InvalidRelationStatus =
    "Er is een ongeldig debiteur/crediteur status opgegeven. Geldige statussen zijn: A (actief), P (passief), "
    "O (onbekend).";
const std::string InvalidGender =
    "Er is een ongeldig geslacht opgegeven. Geldige waarden zijn: M (man), V (vrouw), O (onbekend).";
const std::string InvalidVatKind =
    "Er is een ongeldig BTW-soort opgegeven. Geldige soorten zijn: G (goederen), D (diensten), "
    "I (investeringen), N (geen btw).";
const std::string InvalidVatTransactionKind =
    "Er is een ongeldig BTW-transactiesoort opgegeven. Geldige soorten zijn: VF (verkoopfactuur), "
    "VC (verkoop-creditnota), IF (inkoopfactuur), IC (inkoop-creditnota).";

struct Case {
    std::string converter;
    std::vector<std::string> cells;   // every cell gives the same outcome
    // The stored number when each cell is accepted, or nullopt when each cell must be refused.
    std::optional<std::int32_t> expected;
    std::string message;              // when refused
};

// Most converters number their first choice 2. The value 1 goes to O for relation status and
// gender and to VF for transaction kinds. An empty cell is refused everywhere except
// AsRelationStatus, where it reads as A.
const std::vector<Case> cases = {
    {"AsBoolean", {"j", "ja", "yes", "y", "1", "true", "waar", " JA ", "Waar\t", "TRUE"}, 1, ""},
    {"AsBoolean", {"n", "nee", "no", "0", "false", "onwaar", "\tNee", " N "}, 0, ""},
    {"AsBoolean", {"", " ", "x", "jaa", "niet waar", "2", "-1", "j a", "wáár"}, std::nullopt, InvalidVeld},
    {"AsBooleanInt", {"ja", " Yes", "WAAR"}, 1, ""},
    {"AsBooleanInt", {"nee", "FALSE ", "0"}, 0, ""},
    {"AsBooleanInt", {"misschien", ""}, std::nullopt, InvalidVeld},

    {"AsOrderType", {"v", "V"}, 2, ""},
    {"AsOrderType", {"f", "F"}, 3, ""},
    {"AsOrderType", {"d", "D"}, 4, ""},
    {"AsOrderType", {"", " v", "v ", "x", "verkooporder"}, std::nullopt, InvalidOrderType},

    {"AsArticleKind", {"n", "N"}, 2, ""},
    {"AsArticleKind", {"v", "V"}, 3, ""},
    {"AsArticleKind", {"t", "T"}, 4, ""},
    {"AsArticleKind", {"s", "S"}, 5, ""},
    {"AsArticleKind", {"", " v", "voorraad", "x"}, std::nullopt, InvalidArticleKind},

    {"AsArticleStatus", {"a", "A"}, 2, ""},
    {"AsArticleStatus", {"p", "P"}, 3, ""},
    {"AsArticleStatus", {"u", "U"}, 4, ""},
    {"AsArticleStatus", {"", "actief", " a", "x"}, std::nullopt, InvalidArticleStatus},

    {"AsRelationStatus", {"", "a", "A"}, 2, ""},
    {"AsRelationStatus", {"p", "P"}, 3, ""},
    {"AsRelationStatus", {"o", "O"}, 1, ""},
    {"AsRelationStatus", {" ", " a", "actief", "x"}, std::nullopt, InvalidRelationStatus},

    {"AsGender", {"man", "m", "male", "MAN", "M", "Male"}, 2, ""},
    {"AsGender", {"vrouw", "v", "female", "Vrouw", "V", "FEMALE"}, 3, ""},
    {"AsGender", {"o", "onbekend", "O", "Onbekend"}, 1, ""},
    {"AsGender", {"", " m", "f", "x", "mannelijk"}, std::nullopt, InvalidGender},

    {"AsVatKind", {"goederen", "g", "Goederen", "G"}, 2, ""},
    {"AsVatKind", {"diensten", "d", "DIENSTEN"}, 3, ""},
    {"AsVatKind", {"investeringen", "i", "I"}, 4, ""},
    {"AsVatKind", {"geen btw", "n", "Geen BTW", "N"}, 5, ""},
    {"AsVatKind", {"", " g", "geen  btw", "geenbtw", "x"}, std::nullopt, InvalidVatKind},

    {"AsVatTransactionKind", {"verkoopfactuur", "vf", "VF", "Verkoopfactuur"}, 1, ""},
    {"AsVatTransactionKind", {"verkoop-creditnota", "vc", "VC"}, 2, ""},
    {"AsVatTransactionKind", {"inkoopfactuur", "if", "IF"}, 3, ""},
    {"AsVatTransactionKind", {"inkoop-creditnota", "ic", "Ic"}, 4, ""},
    {"AsVatTransactionKind", {"", " vf", "v", "verkoop creditnota"}, std::nullopt, InvalidVatTransactionKind},

    {"AsVatCalculation", {"j", "y", "ja", "yes", "waar", "true", "1", "JA", "True"}, 2, ""},
    {"AsVatCalculation", {"n", "nee", "no", "niet waar", "false", "0", "Niet Waar"}, 3, ""},
    {"AsVatCalculation", {"verlegd", "v", "o", "onderaannemer", "Verlegd", "O"}, 4, ""},
};

// Each cell gets a fresh RunData and helper, so no earlier cell can affect the result. at() throws
// for a converter name missing from the table.
TEST(Converters, AcceptedWordsAndRefusals) {
    for (const Case& c : cases) {
        for (const std::string& cell : c.cells) {
            SCOPED_TRACE(c.converter + " of '" + cell + "'");
            RunData run({{cell}});
            run.MapColumn("Veld", 0);
            TImportDataHelper data(run.Data());
            const Converter& convert = Converters().at(c.converter);
            if (c.expected) {
                EXPECT_EQ(convert(data, "Veld", 0), *c.expected);
            } else {
                // A refusal must arrive as ImportError; ADD_FAILURE marks a cell that was
                // accepted. Any other exception type escapes and fails the test.
                try {
                    convert(data, "Veld", 0);
                    ADD_FAILURE() << "accepted";
                } catch (const ImportError& error) {
                    EXPECT_EQ(error.what(), c.message);
                }
            }
        }
    }
}

// The refusal of "BTW berekenen" quotes the lower-cased, untrimmed text.
TEST(Converters, VatCalculationQuotesTheTextItRefuses) {
    // Unlike the shared refusal text, this one quotes the cell lower-cased but untrimmed. É lies
    // outside A-Z and keeps its case, so ÉÉN becomes ÉÉn.
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {" ja", "Er staat een ongeldige waarde ( ja) in veld: BTW berekenen"},
        {"Misschien ", "Er staat een ongeldige waarde (misschien ) in veld: BTW berekenen"},
        {"", "Er staat een ongeldige waarde () in veld: BTW berekenen"},
        {"ÉÉN", "Er staat een ongeldige waarde (ÉÉn) in veld: BTW berekenen"},
    };
    for (const auto& [cell, message] : refusals) {
        SCOPED_TRACE(cell);
        RunData run({{cell}});
        // The field is mapped as btw BEREKENEN but read as BTW berekenen, so field names match
        // without case.
        run.MapColumn("btw BEREKENEN", 0);
        TImportDataHelper data(run.Data());
        try {
            data.AsVatCalculation("BTW berekenen", 0);
            ADD_FAILURE() << "accepted";
        } catch (const ImportError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(Converters, ReadTheDefaultValueOfTheField) {
    RunData run({{"nee"}, {"x"}});
    // Actief has column 0 and also a default of Ja under other casing. The default wins, so row 1
    // holding x reads true. Soort has only the default G, which gives 2.
    run.MapColumn("Actief", 0).MapDefault("actief", "Ja").MapDefault("Soort", "G");
    TImportDataHelper data(run.Data());
    EXPECT_TRUE(data.AsBoolean("Actief", 1));
    EXPECT_EQ(data.AsVatKind("Soort", 0), 2);
}

}  // namespace
}  // namespace brugwerk
