/*
 * Builds purchase orders from runs of rows that share a number, keeping the open order between
 * AddNew calls, and deletes orders by number. StartOrder fills the header from the row and falls
 * back to the creditor's currency and conditions. AddLine adds one line per row, and the closing
 * row validates and writes the order. The columns registered without a property, namely creditor,
 * currency, the two conditions and article, are written by hand in StartOrder and AddLine.
 */
#include "modes/TImportInkoopordersMeerdereRegels.h"

#include "engine/ImportError.h"
#include "engine/ImportManager.h"
#include "modes/FieldTable.h"
#include "modes/ModeSupport.h"
#include "modes/OrderColumns.h"

#include <algorithm>

namespace brugwerk {

namespace {

constexpr const char* NumberField = "Inkoopordernummer";
constexpr const char* CreditorField = "Crediteurnummer";
constexpr const char* DateField = "Orderdatum";
constexpr const char* ArticleField = "Regel artikelnummer";

const FieldTable& Fields() {
    static const FieldTable table = [] {
        const TActionFlags none;
        const TActionFlags adding = Actions({1});
        // Only the order number is mandatory, under action 3, where it is the one column offered;
        // every other column is offered under action 1 only.
        return FieldTable({
            {NumberField, Actions({3}), Actions({1, 3}), Conversion::Text, "OrderNumber"},
            {CreditorField, none, adding},
            {"Referentie", none, adding, Conversion::Text, "Reference"},
            {DateField, none, adding, Conversion::Date, "OrderDate"},
            {"Leveringsconditie", none, adding},
            {"Betalingsconditie", none, adding},
            {"Valuta", none, adding},
            {"Toelichting", none, adding, Conversion::Text, "Remarks"},
            {"Afleveradres naam", none, adding, Conversion::Text, "DeliveryName"},
            {"Afleveradres straat1", none, adding, Conversion::Text, "DeliveryStreet1"},
            {"Afleveradres straat2", none, adding, Conversion::Text, "DeliveryStreet2"},
            {"Afleveradres postcode", none, adding, Conversion::Text, "DeliveryPostalCode"},
            {"Afleveradres plaats", none, adding, Conversion::Text, "DeliveryCity"},
            {"Afleveradres land", none, adding, Conversion::Text, "DeliveryCountry"},
            {"Regel aantal besteld", none, adding, Conversion::Currency, "Quantity"},
            {ArticleField, none, adding},
            {"Regel artikelomschrijving", none, adding, Conversion::Text, "Description"},
            {"Regel bestelcode", none, adding, Conversion::Text, "OrderCode"},
            {"Regel magazijncode", none, adding, Conversion::Text, "WarehouseCode"},
            {"Regel prijs", none, adding, Conversion::Currency, "Price"},
            {"Regel korting", none, adding, Conversion::Currency, "Discount"},
        });
    }();
    return table;
}

// The line columns, in the order a line is filled.
const std::vector<std::string>& LineColumns() {
    static const std::vector<std::string> columns = {
        ArticleField,         "Regel aantal besteld", "Regel artikelomschrijving", "Regel bestelcode",
        "Regel magazijncode", "Regel prijs",          "Regel korting",
    };
    return columns;
}

// The header's text columns after the order date, in the order they are set.
const std::vector<std::string>& HeaderTexts() {
    static const std::vector<std::string> columns = {
        "Referentie",           "Toelichting",           "Afleveradres naam",   "Afleveradres straat1",
        "Afleveradres straat2", "Afleveradres postcode", "Afleveradres plaats", "Afleveradres land",
    };
    return columns;
}

// A column set from the row, or else from the supplier, and the supplier's
// code list that turns the stored value back into its code.
struct SupplierDefault {
    const char* Field;
    const char* Property;
    const char* List;
};

// A row value is set as text, and a refusal gives the not-found message under the column's own
// name.
constexpr SupplierDefault SupplierDefaults[] = {
    {"Valuta", "Currency", "CurrencyList"},
    {"Leveringsconditie", "DeliveryCondition", "DeliveryConditionList"},
    {"Betalingsconditie", "PaymentCondition", "PaymentConditionList"},
};

}  // namespace

TMode TImportInkoopordersMeerdereRegels::Registration(TImport* importObject) {
    TMode mode;
    mode.ImportObject = importObject;
    mode.Name = "Inkooporders";
    mode.Fields = Fields().Registration();
    mode.Allowed = Actions({1, 3});
    return mode;
}

void RegisterInkoopordersMeerdereRegels() {
    static TImportInkoopordersMeerdereRegels importObject;
    TImportManager::RegisterMode(TImportInkoopordersMeerdereRegels::Registration(&importObject));
}

// Clearing the open order and the number keeps a run from continuing an order left over from an
// earlier run.
void TImportInkoopordersMeerdereRegels::TakeRunData(TImportDataHelper& data) {
    TImport::TakeRunData(data);
    open_.reset();
    currentNumber_.clear();
}

void TImportInkoopordersMeerdereRegels::StartOrder(int row) {
    const TImportDataHelper& data = *Data();
    // Assigning here drops any order still open without writing it.
    open_ = saldo::CreateObject("TPurchaseOrder");
    open_->Attach(*Administration());
    saldo::BusinessObject& order = *open_;
    // The order number is written before any other header value.
    Fields().Apply(order, data, row, {NumberField});
    std::unique_ptr<saldo::BusinessObject> supplier;
    if (!data.IsEmpty(CreditorField, row)) {
        // The try also covers creating and attaching the supplier and setting the number, so any
        // failure there is reported as creditor not found.
        try {
            supplier = saldo::CreateObject("TSupplier");
            supplier->Attach(*Administration());
            supplier->Retrieve(saldo::Variant(data.Value(CreditorField, row)));
            // The order takes the creditor number as the supplier object returns it, not the row's
            // text.
            order.set("CreditorNumber", supplier->get("CreditorNumber"));
        } catch (const std::exception&) {
            throw ImportError(TMessages::NotFound("Crediteur", data, row, CreditorField));
        }
    }
    if (data.IsEmpty(DateField, row)) {
        // An empty order date becomes today, without a time of day.
        order.set("OrderDate", Today());
    } else {
        Fields().Apply(order, data, row, {DateField});
    }
    Fields().Apply(order, data, row, HeaderTexts());
    for (const SupplierDefault& column : SupplierDefaults) {
        if (!data.IsEmpty(column.Field, row)) {
            try {
                order.set(column.Property, saldo::Variant(data.Value(column.Field, row)));
            } catch (const std::exception&) {
                throw ImportError(TMessages::NotFound(column.Field, data, row));
            }
        } else if (supplier) {
            // Without a creditor there is nothing to take the default from;
            // the property stays unset.
            const saldo::Variant stored = supplier->get(column.Property);
            // The supplier's stored value is turned back into its code through the named list, the
            // same form a row value would give; an empty stored value is skipped.
            if (!stored.IsEmpty()) order.set(column.Property, saldo::Variant(supplier->List(column.List).CodeFor(stored)));
        }
    }
}

// True when any line column, the article included, is filled; this decides whether a starting row
// also carries a line.
bool TImportInkoopordersMeerdereRegels::HasLineData(int row) const {
    return std::any_of(LineColumns().begin(), LineColumns().end(),
                       [&](const std::string& field) { return !Data()->IsEmpty(field, row); });
}

void TImportInkoopordersMeerdereRegels::AddLine(int row) {
    const TImportDataHelper& data = *Data();
    // The line is added before its values are written, so a failed column has to remove it again;
    // the catch takes every exception and rethrows it, which fails the row.
    saldo::BusinessObject& line = open_->Lines("Lines").Add();
    try {
        if (!data.IsEmpty(ArticleField, row)) {
            try {
                // The article is set on its own before the field table writes the remaining line
                // columns, and a refusal is reported as article not found.
                line.set("ArticleNumber", saldo::Variant(data.Value(ArticleField, row)));
            } catch (const std::exception&) {
                throw ImportError(TMessages::NotFound("Artikel", data, row, ArticleField));
            }
        }
        Fields().Apply(line, data, row, LineColumns());
    } catch (...) {
        // The order goes on without the failed row's line.
        line.Delete();
        throw;
    }
}

void TImportInkoopordersMeerdereRegels::AddNew(int row, TImportResult& result) {
    // The row reports collected until a closing row sets the real outcome.
    SetCollected(result);
    const std::string number = Data()->Value(NumberField, row);
    // (An order is written only on a row whose next row starts another one,
    // so a row that continues always finds one open; should none be, the row
    // starts one rather than fail.)
    if (currentNumber_.empty() || (!number.empty() && number != currentNumber_) || !open_) {
        currentNumber_ = number;
        StartOrder(row);
        if (HasLineData(row)) AddLine(row);
    } else {
        AddLine(row);
    }
    // Reads the row after this one to decide whether the order closes here.
    const std::string next = Data()->Value(NumberField, row + 1);
    if ((next.empty() || next == currentNumber_) && !Data()->IsLastRow(row)) return;
    // Moving the order out releases it when this scope ends, whether it was written or refused, so
    // the next row starts afresh.
    const std::unique_ptr<saldo::BusinessObject> order = std::move(open_);
    if (order->Valid()) {
        order->Update();
        SetSucceeded(result, RowOutcome::Added);
    } else {
        SetRefused(result, Format("De inkooporder voldoet niet aan de norm: %s", {order->ErrorText()}));
    }
}

void TImportInkoopordersMeerdereRegels::DeleteExisting(int row, TImportResult& result) {
    // Removes through the administration's purchase-order collection by the row's number and
    // reports deleted; no order object is built.
    Administration()->Collection("PurchaseOrders").Remove(saldo::Variant(Data()->Value(NumberField, row)));
    SetSucceeded(result, RowOutcome::Deleted);
}

}  // namespace brugwerk
