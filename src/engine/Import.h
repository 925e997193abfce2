// TImport, the base class of the import modes. It holds what a mode needs
// during a run and owns the per-row control flow: validate the row, dispatch
// to the operation of the chosen action, and turn any failure into a failed
// row instead of an aborted run.
#pragma once

#include "engine/ImportDataHelper.h"
#include "engine/ImportRecords.h"

#include <cstdint>

namespace saldo {
class Administration;
}
namespace db {
class Query;
}

namespace brugwerk {

class TImport {
public:
    virtual ~TImport() = default;

    // The action operations, in declaration order. The base versions throw
    // ImportError("Abstract Error"): a mode overrides those it allows.
    virtual void AddNew(int row, TImportResult& result);
    virtual void ModifyExisting(int row, TImportResult& result);
    virtual void AddOrModify(int row, TImportResult& result);
    virtual void DeleteExisting(int row, TImportResult& result);

    // Sets Action and Data from the data access object. A mode that extends
    // it calls the base first and then resets its own per-run fields.
    virtual void TakeRunData(TImportDataHelper& data);

    // Validates and dispatches one row (1 AddNew, 2 ModifyExisting,
    // 4 AddOrModify, 3 DeleteExisting). Never throws: a failure sets
    // result.Success false and result.Message, touching nothing else.
    virtual void ProcessRow(int row, TImportResult& result);

    // The base check: the first mandatory field whose Value is empty text
    // fails with "Verplicht veld: %s is niet gevuld.".
    virtual void ValidateRow(int row, TValidResult& valid);

    std::uint8_t Action() const { return action_; }
    saldo::Administration* Administration() const { return administration_; }
    TImportDataHelper* Data() const { return data_; }
    db::Query* Query() const { return query_; }

    // Set by the run; not owned.
    void SetAdministration(saldo::Administration* administration) { administration_ = administration; }
    void SetQuery(db::Query* query) { query_ = query; }

private:
    std::uint8_t action_ = 0;
    saldo::Administration* administration_ = nullptr;
    TImportDataHelper* data_ = nullptr;
    db::Query* query_ = nullptr;
};

}  // namespace brugwerk
