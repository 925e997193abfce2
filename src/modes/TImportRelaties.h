// "Relaties": every source row becomes one organisation of the
// administration, added, changed or deleted. The key is "Organisatienr.":
// a whole number when an organisation is retrieved, text when it is set or
// tested for existence.
#pragma once

#include "engine/Import.h"
#include "engine/ImportRecords.h"
#include "modes/ModeSupport.h"
#include "saldo/Saldo.h"

#include <memory>

namespace brugwerk {

class TImportRelaties : public TImport {
public:
    void AddNew(int row, TImportResult& result) override;
    void ModifyExisting(int row, TImportResult& result) override;
    void AddOrModify(int row, TImportResult& result) override;
    void DeleteExisting(int row, TImportResult& result) override;

    // The mode's registration record, with `importObject` as its import object.
    static TMode Registration(TImport* importObject);

private:
    std::unique_ptr<saldo::BusinessObject> AttachedOrganization();
    // Loads the organisation of the row's "Organisatienr."; a number that is
    // not a whole number or not found gives the not-found message.
    void RetrieveByNumber(saldo::BusinessObject& organization, int row);
    void ApplyProperties(saldo::BusinessObject& organization, int row);
    void Commit(saldo::BusinessObject& organization, TImportResult& result, RowOutcome outcome);
};

// Creates the mode's import object (kept for the life of the program) and
// registers the mode.
void RegisterRelaties();

}  // namespace brugwerk
