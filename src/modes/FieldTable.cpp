/*
 * Checks and applies a mode's field table. The constructor rejects inconsistent rows, and
 * Registration copies names and action flags into TField records. Both Apply overloads pass each
 * row that has a conversion and a filled cell to Write. Write splits the row's target with
 * TargetObject into an object and a property name, converts the cell by the row's Conversion and
 * sets it; the three code conversions go through SetThroughList, which looks up the code list on
 * that target object. Errors from converters and the server pass through unchanged, except that
 * code-list failures can become ImportError.
 */
#include "modes/FieldTable.h"

#include "engine/ImportError.h"

#include <stdexcept>

namespace brugwerk {

namespace {

// Resolves (or turns back) a field's text through a code list and sets the
// result; `notFound` chooses between the "niet gevonden" message and the
// server's own.
void SetThroughList(saldo::BusinessObject& target, const std::string& property, const FieldRow& field,
                    const std::string& text, bool codeFor, bool notFound) {
    try {
        // The list is taken from the already resolved target, so for "Sub.Property" it is the
        // sub-object's list.
        saldo::CodeList& list = target.List(field.List);
        std::string value = codeFor ? list.CodeFor(saldo::Variant(text)) : list.Resolve(saldo::Variant(text));
        target.set(property, saldo::Variant(std::move(value)));
    } catch (const std::exception&) {
        // The catch also covers the list lookup and the set call. For Code and CodeFor, any of
        // these failures on a field Land with text XX gives "Land (XX) niet gevonden.";
        // CodeServerMessage rethrows the original exception.
        if (!notFound) throw;
        throw ImportError(Format("%s (%s) niet gevonden.", {field.Name, text}));
    }
}

}  // namespace

FieldTable::FieldTable(std::vector<FieldRow> rows) : rows_(std::move(rows)) {
    for (const FieldRow& row : rows_) {
        const bool code = row.Convert == Conversion::Code || row.Convert == Conversion::CodeServerMessage ||
                          row.Convert == Conversion::CodeFor;
        // A row must have a target exactly when its conversion is not None, and a list exactly
        // when its conversion is one of the three code conversions. A Text row with a list, or a
        // None row with a target, throws here when the table is built.
        if ((row.Convert != Conversion::None) == row.Target.empty() || code == row.List.empty()) {
            throw std::logic_error("Veldtabel: rij " + row.Name + " heeft een doel en (voor een code) een lijst");
        }
    }
}

const FieldRow& FieldTable::Row(std::string_view name) const {
    for (const FieldRow& row : rows_) {
        // The first match wins, so of two rows with the same name only the first is ever found.
        if (row.Name == name) return row;
    }
    throw std::logic_error("Veldtabel: geen rij " + std::string(name));
}

std::vector<TField> FieldTable::Registration() const {
    std::vector<TField> fields;
    fields.reserve(rows_.size());
    // Only the name and the two flag sets go into the record; conversion, target and list stay in
    // the table.
    for (const FieldRow& row : rows_) fields.push_back({row.Name, row.Mandatory, row.Offered});
    return fields;
}

saldo::BusinessObject& TargetObject(saldo::BusinessObject& object, const std::string& target, std::string& property) {
    // Only the first dot splits: "A.B.C" gives the sub-object A and the property name B.C.
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos) {
        property = target;
        return object;
    }
    property = target.substr(dot + 1);
    return object.Object(std::string_view(target).substr(0, dot));
}

void FieldTable::Write(saldo::BusinessObject& object, const FieldRow& field, const TImportDataHelper& data, int row) {
    std::string property;
    saldo::BusinessObject& target = TargetObject(object, field.Target, property);
    const std::string& name = field.Name;
    switch (field.Convert) {
    // Nothing is written, even when Write is called directly for such a row.
    case Conversion::None: return;
    case Conversion::Text: target.set(property, saldo::Variant(data.Value(name, row))); return;
    case Conversion::Date: target.set(property, saldo::Date{data.AsDate(name, row)}); return;
    case Conversion::Integer: target.set(property, saldo::Variant(data.AsInteger(name, row))); return;
    case Conversion::Double: target.set(property, saldo::Variant(data.AsFloat(name, row))); return;
    case Conversion::Currency: target.set(property, saldo::Currency{ToCurrency(data.AsFloat(name, row))}); return;
    case Conversion::WholeCurrency:
        // The cast comes before the multiplication so the product is formed in 64 bits; 12 becomes
        // 120000 ten-thousandths.
        target.set(property, saldo::Currency{static_cast<std::int64_t>(data.AsInteger(name, row)) * 10000});
        return;
    case Conversion::Boolean: target.set(property, saldo::Variant(data.AsBoolean(name, row))); return;
    case Conversion::BooleanInt: target.set(property, saldo::Variant(data.AsBooleanInt(name, row))); return;
    case Conversion::Code: SetThroughList(target, property, field, data.Value(name, row), false, true); return;
    case Conversion::CodeServerMessage: SetThroughList(target, property, field, data.Value(name, row), false, false); return;
    case Conversion::CodeFor: SetThroughList(target, property, field, data.Value(name, row), true, true); return;
    case Conversion::OrderType: target.set(property, saldo::Variant(data.AsOrderType(name, row))); return;
    case Conversion::ArticleKind: target.set(property, saldo::Variant(data.AsArticleKind(name, row))); return;
    case Conversion::ArticleStatus: target.set(property, saldo::Variant(data.AsArticleStatus(name, row))); return;
    case Conversion::RelationStatus: target.set(property, saldo::Variant(data.AsRelationStatus(name, row))); return;
    case Conversion::Gender: target.set(property, saldo::Variant(data.AsGender(name, row))); return;
    case Conversion::VatKind: target.set(property, saldo::Variant(data.AsVatKind(name, row))); return;
    case Conversion::VatTransactionKind: target.set(property, saldo::Variant(data.AsVatTransactionKind(name, row))); return;
    case Conversion::VatCalculation: target.set(property, saldo::Variant(data.AsVatCalculation(name, row))); return;
    }
}

void FieldTable::Apply(saldo::BusinessObject& object, const TImportDataHelper& data, int row) const {
    for (const FieldRow& field : rows_) {
        // An empty cell skips the row, so the object's property keeps whatever value it had
        // before.
        if (field.Convert == Conversion::None || data.IsEmpty(field.Name, row)) continue;
        Write(object, field, data, row);
    }
}

void FieldTable::Apply(saldo::BusinessObject& object, const TImportDataHelper& data, int row,
                       const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
        // An unknown name throws std::logic_error from Row, not ImportError.
        const FieldRow& field = Row(name);
        if (field.Convert == Conversion::None || data.IsEmpty(field.Name, row)) continue;
        Write(object, field, data, row);
    }
}

}  // namespace brugwerk
