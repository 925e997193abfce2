/*
 * Processes one import row at a time. TakeRunData must be called first to store the run's action
 * and a pointer, not owned, to its data, which must outlive the rows. ProcessRow validates the
 * mandatory fields and then dispatches on the action to one of four virtual operations, whose base
 * versions throw. Any exception from validation or the action is turned into the row's result
 * message, so one bad row does not stop the run.
 */
#include "engine/Import.h"

#include "engine/ImportError.h"

#include <new>

namespace brugwerk {

namespace {

constexpr const char* AbstractError = "Abstract Error";
constexpr const char* InvalidActionMessage = "Er is een ongeldige importactie gekozen.";
constexpr const char* MandatoryFieldMessage = "Verplicht veld: %s is niet gevuld.";
// For a failure that carries no text of its own (an error that is not a
// std::exception); the row still fails instead of ending the run.
constexpr const char* UnknownErrorMessage = "Er is een onbekende fout opgetreden.";
constexpr const char* NoRunDataMessage = "Er zijn geen importgegevens beschikbaar voor deze import.";
// The library's own text would be "std::bad_alloc".
constexpr const char* OutOfMemoryMessage = "Er is onvoldoende geheugen om deze regel te verwerken.";

}  // namespace

// The base versions fail the row with a fixed text; a subclass overrides the actions it supports.
void TImport::AddNew(int, TImportResult&) { throw ImportError(AbstractError); }
void TImport::ModifyExisting(int, TImportResult&) { throw ImportError(AbstractError); }
void TImport::AddOrModify(int, TImportResult&) { throw ImportError(AbstractError); }
void TImport::DeleteExisting(int, TImportResult&) { throw ImportError(AbstractError); }

void TImport::TakeRunData(TImportDataHelper& data) {
    action_ = data.Action();
    data_ = &data;
}

void TImport::ProcessRow(int row, TImportResult& result) {
    try {
        TValidResult valid;
        ValidateRow(row, valid);
        // Validation reports through valid; turning a failure into an exception lets the single
        // catch chain below fill in the result.
        if (!valid.IsValid) throw ImportError(valid.Message);
        switch (action_) {
            case ActionAddNew: AddNew(row, result); break;
            case ActionModifyExisting: ModifyExisting(row, result); break;
            case ActionAddOrModify: AddOrModify(row, result); break;
            case ActionDeleteExisting: DeleteExisting(row, result); break;
            default: throw ImportError(InvalidActionMessage);
        }
    } catch (const std::bad_alloc&) {
        result.Success = false;
        result.Message = OutOfMemoryMessage;
    } catch (const std::exception& error) {
        result.Success = false;
        result.Message = error.what();
    } catch (...) {
        result.Success = false;
        result.Message = UnknownErrorMessage;
    }
}

void TImport::ValidateRow(int row, TValidResult& valid) {
    // Reset first, because the caller may reuse the same object across rows.
    valid.IsValid = true;
    valid.Message.clear();
    try {
        if (data_ == nullptr) throw ImportError(NoRunDataMessage);
        for (const std::string& field : data_->MandatoryFields()) {
            // Empty text only: a cell of blanks counts as filled.
            if (data_->Value(field, row).empty()) {
                valid.IsValid = false;
                valid.Message = Format(MandatoryFieldMessage, {field});
                // Stops at the first empty mandatory field, so only that one is reported.
                return;
            }
        }
    } catch (const std::exception& error) {
        valid.IsValid = false;
        valid.Message = error.what();
    } catch (...) {
        valid.IsValid = false;
        valid.Message = UnknownErrorMessage;
    }
}

}  // namespace brugwerk
