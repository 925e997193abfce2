/*
 * Adds one invoice order per row, from its header and up to three numbered line groups, or deletes
 * one by its number. The shared InvoiceOrderColumns object is built once on first use. It supplies
 * both the registered field table and the writing of header and lines, so registration and import
 * read the same rows, and CommitInvoiceOrder then validates and writes.
 */
#include "modes/TImportFactuurOpdrachten.h"

#include "engine/ImportError.h"
#include "engine/ImportManager.h"
#include "modes/ModeSupport.h"
#include "modes/OrderColumns.h"

#include <memory>

namespace brugwerk {

namespace {

constexpr const char* NumberField = "Opdrachtnummer";

}  // namespace

const InvoiceOrderColumns& TImportFactuurOpdrachten::Columns() {
    // The customer number is mandatory under action 1 only; the three prefixes give the three line
    // groups, in the order they are imported.
    static const InvoiceOrderColumns columns(Actions({1}), {"Regel 1 ", "Regel 2 ", "Regel 3 "});
    return columns;
}

TMode TImportFactuurOpdrachten::Registration(TImport* importObject) {
    TMode mode;
    mode.ImportObject = importObject;
    mode.Name = "Factuuropdrachten";
    mode.Fields = Columns().Table().Registration();
    mode.Allowed = Actions({1, 3});
    mode.FreeFieldTables = {"ARTIKEL"};
    return mode;
}

void RegisterFactuurOpdrachten() {
    static TImportFactuurOpdrachten importObject;
    TImportManager::RegisterMode(TImportFactuurOpdrachten::Registration(&importObject));
}

void TImportFactuurOpdrachten::AddNew(int row, TImportResult& result) {
    std::unique_ptr<saldo::BusinessObject> order = NewInvoiceOrder(*Administration());
    // With false, an empty customer number is not reported as a missing mandatory field before the
    // customer retrieval is tried.
    Columns().ApplyHeader(*order, *Data(), row, false);
    // The groups that carry a value become lines, in group order; a group
    // left empty between two filled ones is skipped, not imported empty.
    for (int group = 0; group < Columns().GroupCount(); ++group) {
        if (Columns().GroupUsed(*Data(), row, group)) Columns().AddLine(*order, *Data(), row, group, false);
    }
    CommitInvoiceOrder(*order, result);
}

void TImportFactuurOpdrachten::DeleteExisting(int row, TImportResult& result) {
    std::unique_ptr<saldo::BusinessObject> order = NewInvoiceOrder(*Administration());
    try {
        // The number is passed as text, and any retrieval failure becomes the not-found message
        // for that column.
        order->Retrieve(saldo::Variant(Data()->Value(NumberField, row)));
    } catch (const std::exception&) {
        throw ImportError(TMessages::NotFound("Factuuropdracht", *Data(), row, NumberField));
    }
    // Deleting goes through the same validity check as adding: only a valid order is updated,
    // otherwise the row is refused with the server's text.
    order->Delete();
    if (order->Valid()) {
        order->Update();
        SetSucceeded(result, RowOutcome::Deleted);
    } else {
        SetRefused(result, Format("De factuuropdracht voldoet niet aan de norm: %s", {order->ErrorText()}));
    }
}

}  // namespace brugwerk
