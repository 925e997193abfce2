/*
 * Builds the columns of an invoice order and writes them to a TOrder. Rows assembles one field
 * table: 18 header rows, then one row per line suffix for every group prefix, then three more
 * header rows. The constructor sorts the table's rows into header_, which holds the rows whose
 * names start with no group prefix, and one Group per prefix, all kept as pointers into table_.
 * ApplyHeader fills the order's header and AddLine adds and fills one line of a group.
 * NewInvoiceOrder attaches a new TOrder to the administration, and CommitInvoiceOrder sends it
 * only when the server calls it valid.
 */
#include "modes/OrderColumns.h"

#include "engine/Clock.h"
#include "engine/ImportError.h"
#include "modes/ModeSupport.h"
#include "saldo/Calendar.h"

#include <algorithm>
#include <stdexcept>

namespace brugwerk {

namespace {

constexpr const char* CustomerField = "Debiteurnummer";
constexpr const char* DateField = "Opdrachtdatum";
constexpr const char* TypeField = "Opdrachttype";

// One line column: its suffix after the group's prefix and how it is written.
struct LineColumn {
    std::string Suffix;
    Conversion Convert;
    std::string Target;
    std::string List;
    std::string Label;
};

// The line suffixes in field-table order.
const std::vector<LineColumn>& LineColumns() {
    // This order fixes the order of a group's rows in the table and so in the registration. Every
    // suffix here must also appear in LineWriteOrder, or its column is never written.
    static const std::vector<LineColumn> columns = {
        {"aantal backorder", Conversion::Currency, "QuantityBackorder", "", ""},
        {"aantal besteld", Conversion::Currency, "QuantityOrdered", "", ""},
        {"aantal geleverd", Conversion::Currency, "QuantityDelivered", "", ""},
        {"aantal leveren", Conversion::Currency, "QuantityToDeliver", "", ""},
        {"artikelnummer", Conversion::None, "", "", ""},
        {"bedrag", Conversion::Currency, "Amount", "", ""},
        {"bedrag automatisch berekenen", Conversion::Boolean, "AutoAmount", "", ""},
        {"BTW-code", Conversion::Code, "VatCode", "VatCodeList", "BTW-code"},
        {"eenheid", Conversion::Text, "Unit", "", ""},
        {"grootboekrekening", Conversion::Code, "LedgerAccount", "LedgerAccountList", "Grootboekrekening"},
        {"korting automatisch berekenen", Conversion::Boolean, "AutoDiscount", "", ""},
        {"kortingspercentage", Conversion::Double, "DiscountPercentage", "", ""},
        {"kortingsrekening", Conversion::Code, "DiscountAccount", "LedgerAccountList", "Kortingsrekening"},
        {"leveringsdatum", Conversion::Date, "DeliveryDate", "", ""},
        {"magazijn", Conversion::CodeFor, "Warehouse", "WarehouseList", "Magazijn"},
        {"omschrijving", Conversion::Text, "Description", "", ""},
        {"omschrijving weergeven op magazijnbon", Conversion::Boolean, "ShowDescriptionOnPickingSlip", "", ""},
        {"prijs", Conversion::Currency, "Price", "", ""},
        {"prijs automatisch berekenen", Conversion::Boolean, "AutoPrice", "", ""},
    };
    return columns;
}

// The order in which a line's columns are written.
const std::vector<std::string>& LineWriteOrder() {
    // The article number comes first, so the product is on the line before any other column is
    // written. The discount percentage comes last, so the AutoDiscount false set just before it is
    // not overwritten by the auto-discount column. A suffix here that is not in LineColumns makes
    // the constructor throw std::logic_error.
    static const std::vector<std::string> order = {
        "artikelnummer", "aantal backorder", "aantal besteld", "aantal geleverd", "aantal leveren", "bedrag",
        "bedrag automatisch berekenen", "BTW-code", "eenheid", "grootboekrekening", "korting automatisch berekenen",
        "kortingsrekening", "leveringsdatum", "magazijn", "omschrijving", "omschrijving weergeven op magazijnbon",
        "prijs", "prijs automatisch berekenen", "kortingspercentage",
    };
    return order;
}

std::vector<FieldRow> Rows(TActionFlags customerMandatory, const std::vector<std::string>& groupPrefixes) {
    const TActionFlags none;
    const TActionFlags adding = Actions({1});
    std::vector<FieldRow> rows = {
        {"Afleveradres", none, adding, Conversion::Text, "DeliveryAddress"},
        {"Behandeld door", none, adding, Conversion::CodeFor, "HandledBy", "HandledByList", "Medewerker verkoop"},
        {"Betalingsconditie", none, adding, Conversion::Code, "PaymentCondition", "PaymentConditionList"},
        {"BTW-berekenen", none, adding, Conversion::VatCalculation, "VatCalculation"},
        {"BTW-scenario", none, adding, Conversion::CodeFor, "VatScenario", "VatScenarioList"},
        {"Debiteur contactpersoon", none, adding, Conversion::CodeFor, "CustomerContact", "CustomerContactList"},
        {CustomerField, customerMandatory, adding, Conversion::None, ""},
        {"Dossier", none, adding, Conversion::CodeFor, "Dossier", "DossierList"},
        {"Factuuradres", none, adding, Conversion::Text, "InvoiceAddress"},
        {"Geblokkeerd", none, adding, Conversion::Boolean, "Blocked"},
        {"Goedgekeurd door", none, adding, Conversion::Text, "ApprovedBy"},
        {"Korting", none, adding, Conversion::Double, "Discount"},
        {"Kostenplaats", none, adding, Conversion::CodeFor, "CostCentre", "CostCentreList"},
        {"Leveringsconditie", none, adding, Conversion::CodeFor, "DeliveryCondition", "DeliveryConditionList"},
        {DateField, none, adding, Conversion::Date, "OrderDate"},
        {"Opdrachtnummer", Actions({3}), Actions({1, 3}), Conversion::Text, "OrderNumber"},
        {TypeField, none, adding, Conversion::OrderType, "OrderType"},
        {"Referentie", none, adding, Conversion::Text, "Reference"},
    };
    // With two prefixes the table gets 2 × 19 = 38 line rows, each named prefix plus suffix, after
    // the 18 header rows.
    for (const std::string& prefix : groupPrefixes) {
        for (const LineColumn& column : LineColumns()) {
            rows.push_back({prefix + column.Suffix, none, adding, column.Convert, column.Target, column.List, column.Label});
        }
    }
    // These three header rows come after all line rows, so in the registration they follow the
    // groups.
    rows.push_back({"Valuta", none, adding, Conversion::CodeFor, "Currency", "CurrencyList"});
    rows.push_back({"Vertegenwoordiger", none, adding, Conversion::CodeFor, "Representative", "RepresentativeList"});
    rows.push_back({"Verzamelcode", none, adding, Conversion::CodeFor, "CollectiveCode", "CollectiveCodeList"});
    return rows;
}

}  // namespace

InvoiceOrderColumns::InvoiceOrderColumns(TActionFlags customerMandatory, const std::vector<std::string>& groupPrefixes)
    : table_(Rows(customerMandatory, groupPrefixes)) {
    auto startsWith = [](const std::string& name, const std::string& prefix) { return name.rfind(prefix, 0) == 0; };
    for (const FieldRow& row : table_.Rows()) {
        // A row counts as a line row when its name starts with any group prefix, so no header name
        // may begin with one, or it would be left out of header_.
        const bool line = std::any_of(groupPrefixes.begin(), groupPrefixes.end(),
                                      [&](const std::string& prefix) { return startsWith(row.Name, prefix); });
        if (!line) header_.push_back(&row);
    }
    for (const std::string& prefix : groupPrefixes) {
        Group group;
        // Row throws std::logic_error for a missing name, which checks at construction that
        // LineColumns and LineWriteOrder agree.
        for (const LineColumn& column : LineColumns()) group.Fields.push_back(&table_.Row(prefix + column.Suffix));
        for (const std::string& suffix : LineWriteOrder()) group.Written.push_back(&table_.Row(prefix + suffix));
        // These four pointers let WriteLine recognise its special columns by identity rather than
        // by name.
        group.Article = &table_.Row(prefix + "artikelnummer");
        group.Price = &table_.Row(prefix + "prijs");
        group.AutoPrice = &table_.Row(prefix + "prijs automatisch berekenen");
        group.DiscountPercentage = &table_.Row(prefix + "kortingspercentage");
        groups_.push_back(std::move(group));
    }
}

void InvoiceOrderColumns::ApplyHeader(saldo::BusinessObject& order, const TImportDataHelper& data, int row,
                                      bool requireCustomer) const {
    for (const FieldRow* field : header_) {
        if (field->Name == CustomerField) {
            // When requireCustomer is false, an empty customer is still retrieved, with the empty
            // text as its key.
            if (requireCustomer && data.IsEmpty(CustomerField, row)) {
                throw ImportError(Format("Verplicht veld: %s is niet gevuld.", {CustomerField}));
            }
            order.Object("Customer").Retrieve(saldo::Variant(data.Value(CustomerField, row)));
        } else if (!data.IsEmpty(field->Name, row)) {
            FieldTable::Write(order, *field, data, row);
        } else if (field->Name == DateField) {
            order.set("OrderDate", Today());
        } else if (field->Name == TypeField) {
            order.set("OrderType", saldo::Variant(std::int32_t{3}));
        }
    }
}

bool InvoiceOrderColumns::GroupUsed(const TImportDataHelper& data, int row, int group) const {
    // at throws std::out_of_range for a group number outside the prefixes given to the
    // constructor.
    const std::vector<const FieldRow*>& fields = groups_.at(static_cast<std::size_t>(group)).Fields;
    // Only the group's own 19 columns count, not free fields, so a row with just the price filled
    // makes the group used.
    return std::any_of(fields.begin(), fields.end(),
                       [&](const FieldRow* field) { return !data.IsEmpty(field->Name, row); });
}

void InvoiceOrderColumns::AddLine(saldo::BusinessObject& order, const TImportDataHelper& data, int row, int group,
                                  bool percentageSwitchesOffAutoDiscount) const {
    // The line is added to the order before it is filled, which is why a failure has to delete it
    // again.
    saldo::BusinessObject& line = order.Lines("Lines").Add();
    try {
        WriteLine(line, data, row, group, percentageSwitchesOffAutoDiscount);
    } catch (...) {
        // A row that fails leaves no half-written line in the order.
        line.Delete();
        throw;
    }
}

void InvoiceOrderColumns::WriteLine(saldo::BusinessObject& line, const TImportDataHelper& data, int row, int group,
                                    bool percentageSwitchesOffAutoDiscount) const {
    const Group& columns = groups_.at(static_cast<std::size_t>(group));
    for (const FieldRow* field : columns.Written) {
        if (data.IsEmpty(field->Name, row)) continue;
        if (field == columns.Article) {
            const std::string article = data.Value(field->Name, row);
            try {
                line.Object("Product").Retrieve(saldo::Variant(article), saldo::Variant(std::int32_t{0}));
            } catch (const std::exception&) {
                // An unknown article is reported under the label Artikel, e.g. "Artikel (A1) niet
                // gevonden.", whatever the column is called.
                throw ImportError(Format("%s (%s) niet gevonden.", {"Artikel", article}));
            }
            continue;
        }
        // A filled price with an empty auto-price column switches AutoPrice off. When that column
        // is filled, its own value is written later, because it follows the price in
        // LineWriteOrder.
        if (field == columns.Price && data.IsEmpty(columns.AutoPrice->Name, row)) {
            line.set("AutoPrice", saldo::Variant(false));
        }
        // The caller's flag decides whether a filled percentage turns AutoDiscount off.
        if (field == columns.DiscountPercentage && percentageSwitchesOffAutoDiscount) {
            line.set("AutoDiscount", saldo::Variant(false));
        }
        FieldTable::Write(line, *field, data, row);
    }
    // Every free field of the mapping, mapped or not, whatever its table.
    for (const TVrijVeld& free : data.FreeFields()) {
        // Unlike WriteFreeFields, there is no table, IsMapped or IsEmpty check here.
        try {
            line.FreeFields().SetValue(free.FieldName, saldo::Variant(data.Value(free.FieldName, row)));
        } catch (const std::exception&) {
            throw ImportError(Format("Er is een ongeldige waarde opgegeven voor het vrije veld %s", {free.FieldName}));
        }
    }
}

std::unique_ptr<saldo::BusinessObject> NewInvoiceOrder(saldo::Administration& administration) {
    std::unique_ptr<saldo::BusinessObject> order = saldo::CreateObject("TOrder");
    // The order is attached to the administration before the caller sets anything on it.
    order->Attach(administration);
    return order;
}

void CommitInvoiceOrder(saldo::BusinessObject& order, TImportResult& result) {
    // An invalid order is not sent. The row is counted as failed, with the server's ErrorText
    // after the fixed sentence, and no exception is thrown.
    if (order.Valid()) {
        order.Update();
        SetSucceeded(result, RowOutcome::Added);
    } else {
        SetRefused(result, Format("De factuuropdracht voldoet niet aan de norm: %s", {order.ErrorText()}));
    }
}

void SetCollected(TImportResult& result) {
    // Unlike SetSucceeded, Message is left as it was and no counter is raised, so the row counts
    // neither as added nor as failed.
    result.Success = true;
    result.NewCount = 0;
    result.ChangedCount = 0;
    result.DeletedCount = 0;
    result.FailedCount = 0;
}

saldo::Date Today() {
    // The time parts are zeroed so the value is midnight of the current day; if DateFromCalendar
    // gives no value, a default-constructed Date is returned.
    saldo::CalendarDate today = Now();
    today.Hour = 0;
    today.Minute = 0;
    today.Second = 0;
    return saldo::DateFromCalendar(today).value_or(saldo::Date{});
}

}  // namespace brugwerk
