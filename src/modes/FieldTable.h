// One table per mode: each row names a field as the user sees it, the
// actions under which it is mandatory and offered, how its text is
// converted and which server property (and code list) it is written to. The
// mode's registration record and the writing of its properties both come
// from the one table, so no field name is written twice.
//
//     const FieldTable& Fields() {
//         static const FieldTable table{{
//             {"Naam", none, changing, Conversion::Text, "Name"},
//             {"Land", none, changing, Conversion::Code, "Country", "CountryList"},
//         }};
//         return table;
//     }
//     mode.Fields = Fields().Registration();
//     Fields().Apply(organization, *Data(), row);
//
// A target "Organization.Name" is the property Name of the object's
// sub-object Organization. Where a mode needs more than a row can say, it
// writes code after the table (Apply leaves rows of Conversion::None alone).
#pragma once

#include "engine/ImportDataHelper.h"
#include "engine/ImportRecords.h"
#include "saldo/Saldo.h"

#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

// How a field's text becomes the value a property takes (the converters of
// TImportDataHelper).
enum class Conversion {
    None,              // offered, but written by the mode's own code (or not at all)
    Text,              // Value, as read
    Date,              // AsDate
    Integer,           // AsInteger
    Double,            // AsFloat, unscaled
    Currency,          // AsFloat as ten-thousandths (ToCurrency)
    WholeCurrency,     // AsInteger as ten-thousandths
    Boolean,           // AsBoolean
    BooleanInt,        // AsBooleanInt
    Code,              // Resolve on the list; any failure: "%s (%s) niet gevonden."
    CodeServerMessage, // Resolve on the list; a failure keeps the server's message
    CodeFor,           // CodeFor on the list; any failure: "%s (%s) niet gevonden."
    OrderType,         // AsOrderType
    ArticleKind,       // AsArticleKind
    ArticleStatus,     // AsArticleStatus
    RelationStatus,    // AsRelationStatus
    Gender,            // AsGender
    VatKind,           // AsVatKind
    VatTransactionKind,// AsVatTransactionKind
    VatCalculation,    // AsVatCalculation
};

struct FieldRow {
    std::string Name;          // the field as the user sees it
    TActionFlags Mandatory;
    TActionFlags Offered;
    Conversion Convert = Conversion::None;
    std::string Target{};      // server property, "Sub.Property" for a sub-object's
    std::string List{};        // code list (on the target's object) for the code conversions
};

class FieldTable {
public:
    explicit FieldTable(std::vector<FieldRow> rows);

    const std::vector<FieldRow>& Rows() const { return rows_; }
    // The row of a field; throws std::logic_error for a name not in the table.
    const FieldRow& Row(std::string_view name) const;

    // The mode's fields, in table order, for its registration record.
    std::vector<TField> Registration() const;

    // Writes every row that has a conversion, in table order, each only when
    // its field is not empty (IsEmpty) for the data row.
    void Apply(saldo::BusinessObject& object, const TImportDataHelper& data, int row) const;
    // Writes the named rows, in the order given, each only when filled.
    void Apply(saldo::BusinessObject& object, const TImportDataHelper& data, int row,
               const std::vector<std::string>& names) const;
    // Writes one row, whether or not its field is filled.
    static void Write(saldo::BusinessObject& object, const FieldRow& field, const TImportDataHelper& data, int row);

private:
    std::vector<FieldRow> rows_;
};

// The object a target names: `object` itself, or for "Sub.Property" its
// sub-object Sub; `property` is set to the property's own name.
saldo::BusinessObject& TargetObject(saldo::BusinessObject& object, const std::string& target, std::string& property);

}  // namespace brugwerk
