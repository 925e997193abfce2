// "Factuuropdrachten": one source row per invoice order (sales order, invoice
// order or service order), its header and up to three lines in the numbered
// column groups "Regel 1 ...", "Regel 2 ..." and "Regel 3 ...". Orders are
// added, or deleted by "Opdrachtnummer"; changing orders is not offered.
#pragma once

#include "engine/Import.h"
#include "engine/ImportRecords.h"

namespace brugwerk {

class InvoiceOrderColumns;

class TImportFactuurOpdrachten : public TImport {
public:
    // Changing and add-or-change are not offered: a definition that asks for
    // them gets the base class's "Abstract Error" for every row.
    void AddNew(int row, TImportResult& result) override;
    void DeleteExisting(int row, TImportResult& result) override;

    // The columns of this mode: the header and three line groups.
    static const InvoiceOrderColumns& Columns();
    static TMode Registration(TImport* importObject);
};

void RegisterFactuurOpdrachten();

}  // namespace brugwerk
