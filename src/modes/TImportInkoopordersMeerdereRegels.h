// "Inkooporders": purchase orders with several lines, added from groups of
// consecutive rows with the same "Inkoopordernummer" (the first row carries
// the header and may carry a line, every further row one more line; the row
// that closes the group writes the order), or deleted by number, one order
// per row.
#pragma once

#include "engine/Import.h"
#include "engine/ImportRecords.h"
#include "saldo/Saldo.h"

#include <memory>
#include <string>

namespace brugwerk {

class TImportInkoopordersMeerdereRegels : public TImport {
public:
    void AddNew(int row, TImportResult& result) override;
    void DeleteExisting(int row, TImportResult& result) override;
    // The base operation, then no order is open and the number is empty.
    void TakeRunData(TImportDataHelper& data) override;

    static TMode Registration(TImport* importObject);

private:
    // Makes a new open order (dropping one still open) and fills its header.
    void StartOrder(int row);
    bool HasLineData(int row) const;
    void AddLine(int row);

    std::unique_ptr<saldo::BusinessObject> open_;
    // The "Inkoopordernummer" of the row that started the open order; it
    // stays after the order is written.
    std::string currentNumber_;
};

void RegisterInkoopordersMeerdereRegels();

}  // namespace brugwerk
