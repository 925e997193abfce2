// The columns of an invoice order as the two invoice-order modes map them:
// the header columns, the line columns of one line group ("Regel 1 " + a
// suffix in the single-row mode, "Regel " + a suffix in the multi-row one)
// and the line free fields. One object per mode, built once; it also holds
// the mode's field table, so that the registration and the writing come from
// the same rows.
#pragma once

#include "engine/ImportDataHelper.h"
#include "engine/ImportRecords.h"
#include "modes/FieldTable.h"
#include "saldo/Saldo.h"

#include <memory>
#include <string>
#include <vector>

namespace brugwerk {

class InvoiceOrderColumns {
public:
    // The field table: the eighteen header fields "Afleveradres" to
    // "Referentie", one line group per prefix, then "Valuta",
    // "Vertegenwoordiger" and "Verzamelcode". Every field is offered under
    // action 1; "Opdrachtnummer" also under 3, where it is mandatory;
    // "Debiteurnummer" is mandatory under `customerMandatory`.
    InvoiceOrderColumns(TActionFlags customerMandatory, const std::vector<std::string>& groupPrefixes);
    InvoiceOrderColumns(const InvoiceOrderColumns&) = delete;
    InvoiceOrderColumns& operator=(const InvoiceOrderColumns&) = delete;

    const FieldTable& Table() const { return table_; }
    int GroupCount() const { return static_cast<int>(groups_.size()); }

    // Writes the header columns in the order of the field table, each only
    // when filled, except: "Debiteurnummer" always retrieves the customer
    // (the server's message when that fails; with `requireCustomer` an empty
    // one first fails with the mandatory-field message), "Opdrachtdatum" is
    // today when empty and "Opdrachttype" 3 (invoice order) when empty.
    void ApplyHeader(saldo::BusinessObject& order, const TImportDataHelper& data, int row,
                     bool requireCustomer) const;

    // At least one of the group's line columns is filled.
    bool GroupUsed(const TImportDataHelper& data, int row, int group) const;

    // Adds a line to the order and writes the group's filled columns, the
    // article first and the discount percentage last; a price without its
    // "prijs automatisch berekenen" switches automatic pricing off first, and
    // with `percentageSwitchesOffAutoDiscount` a discount percentage
    // switches automatic discount off first. Then the line free fields. When
    // a column fails, the line is taken out of the order again.
    void AddLine(saldo::BusinessObject& order, const TImportDataHelper& data, int row, int group,
                 bool percentageSwitchesOffAutoDiscount) const;

private:
    void WriteLine(saldo::BusinessObject& line, const TImportDataHelper& data, int row, int group,
                   bool percentageSwitchesOffAutoDiscount) const;

    struct Group {
        const FieldRow* Article = nullptr;
        const FieldRow* Price = nullptr;
        const FieldRow* AutoPrice = nullptr;
        const FieldRow* DiscountPercentage = nullptr;
        std::vector<const FieldRow*> Fields;     // field-table order
        std::vector<const FieldRow*> Written;    // the order they are written in
    };

    FieldTable table_;
    std::vector<const FieldRow*> header_;
    std::vector<Group> groups_;
};

// A new order (TOrder) attached to the administration.
std::unique_ptr<saldo::BusinessObject> NewInvoiceOrder(saldo::Administration& administration);

// Valid: Update, and the row adds one order. Not valid: the row fails with
// "De factuuropdracht voldoet niet aan de norm: %s" around the server's text.
void CommitInvoiceOrder(saldo::BusinessObject& order, TImportResult& result);

// Success with every counter 0: a row that only collects lines.
void SetCollected(TImportResult& result);

// Today's date without a time of day, from the engine's clock.
saldo::Date Today();

}  // namespace brugwerk
