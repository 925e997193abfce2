/*
 * Collects consecutive rows into one open invoice order and writes it on the row that closes it.
 * The open order and its number live in the import object between AddNew calls. Rows must
 * therefore arrive in order, and TakeRunData must clear that state before each run.
 */
#include "modes/TImportFactuurOpdrachtenMeerdereRegels.h"

#include "engine/ImportManager.h"
#include "modes/OrderColumns.h"

namespace brugwerk {

namespace {

constexpr const char* NumberField = "Opdrachtnummer";

}  // namespace

const InvoiceOrderColumns& TImportFactuurOpdrachtenMeerdereRegels::Columns() {
    // No action makes the customer mandatory in the table; the empty-customer check comes from
    // requireCustomer instead, and the single unnumbered group carries each row's line.
    static const InvoiceOrderColumns columns(TActionFlags{}, {"Regel "});
    return columns;
}

TMode TImportFactuurOpdrachtenMeerdereRegels::Registration(TImport* importObject) {
    TMode mode;
    mode.ImportObject = importObject;
    mode.Name = "Factuuropdrachten meerdere regels";
    mode.Fields = Columns().Table().Registration();
    mode.Allowed = Actions({1});
    mode.FreeFieldTables = {"ARTIKEL"};
    return mode;
}

void RegisterFactuurOpdrachtenMeerdereRegels() {
    static TImportFactuurOpdrachtenMeerdereRegels importObject;
    TImportManager::RegisterMode(TImportFactuurOpdrachtenMeerdereRegels::Registration(&importObject));
}

void TImportFactuurOpdrachtenMeerdereRegels::TakeRunData(TImportDataHelper& data) {
    TImport::TakeRunData(data);
    open_.reset();
    openNumber_.clear();
}

void TImportFactuurOpdrachtenMeerdereRegels::AddNew(int row, TImportResult& result) {
    // Every row first reports collected; only the closing row's CommitInvoiceOrder replaces that
    // outcome.
    SetCollected(result);
    const std::string number = Data()->Value(NumberField, row);
    // Example: with numbers 7, empty, 7, 9, rows one to three share one order, and row four opens
    // another.
    if (!open_ || (!number.empty() && number != openNumber_)) {
        openNumber_ = number;
        open_ = NewInvoiceOrder(*Administration());
        Columns().ApplyHeader(*open_, *Data(), row, true);
        if (Columns().GroupUsed(*Data(), row, 0)) Columns().AddLine(*open_, *Data(), row, 0, true);
    } else {
        // A continuing row adds a line even when its group is empty.
        Columns().AddLine(*open_, *Data(), row, 0, true);
    }
    const std::string next = Data()->Value(NumberField, row + 1);
    if ((next.empty() || next == openNumber_) && !Data()->IsLastRow(row)) return;
    // This row closes the order; it is released whatever the server says.
    const std::unique_ptr<saldo::BusinessObject> order = std::move(open_);
    CommitInvoiceOrder(*order, result);
}

}  // namespace brugwerk
