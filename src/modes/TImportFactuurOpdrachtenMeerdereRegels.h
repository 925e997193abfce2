// "Factuuropdrachten meerdere regels": invoice orders whose lines are spread
// over consecutive source rows, one line per row. The first row of an order
// carries its header; a row whose "Opdrachtnummer" is empty or equal to the
// open order's continues it; the row before another number, or the last
// row, writes it. The columns mean what they mean in "Factuuropdrachten",
// the line columns without a group number ("Regel artikelnummer").
#pragma once

#include "engine/Import.h"
#include "engine/ImportRecords.h"
#include "saldo/Saldo.h"

#include <memory>
#include <string>

namespace brugwerk {

class InvoiceOrderColumns;

class TImportFactuurOpdrachtenMeerdereRegels : public TImport {
public:
    void AddNew(int row, TImportResult& result) override;
    // The base operation, then no order is open.
    void TakeRunData(TImportDataHelper& data) override;

    static const InvoiceOrderColumns& Columns();
    static TMode Registration(TImport* importObject);

private:
    // The order being collected, dropped unwritten when another starts or
    // the run ends, and the "Opdrachtnummer" of the row that opened it.
    std::unique_ptr<saldo::BusinessObject> open_;
    std::string openNumber_;
};

void RegisterFactuurOpdrachtenMeerdereRegels();

}  // namespace brugwerk
