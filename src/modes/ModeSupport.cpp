/*
 * Helpers shared by the modes. The two result setters overwrite every counter, so a TImportResult
 * carries nothing over from an earlier row; the other functions turn server exceptions into
 * ImportError texts the user reads.
 */
#include "modes/ModeSupport.h"

#include "engine/ImportError.h"

namespace brugwerk {

void SetSucceeded(TImportResult& result, RowOutcome outcome) {
    result.Success = true;
    result.Message.clear();
    // Exactly one counter becomes 1; for example, Changed gives New 0, Changed 1, Deleted 0.
    result.NewCount = outcome == RowOutcome::Added ? 1 : 0;
    result.ChangedCount = outcome == RowOutcome::Changed ? 1 : 0;
    result.DeletedCount = outcome == RowOutcome::Deleted ? 1 : 0;
    result.FailedCount = 0;
}

void SetRefused(TImportResult& result, const std::string& message) {
    result.Success = false;
    result.Message = message;
    result.NewCount = 0;
    result.ChangedCount = 0;
    result.DeletedCount = 0;
    result.FailedCount = 1;
}

std::string DependencyMessage(const std::string& label, const std::string& key) {
    return Format(
        "%s (%s) kan niet verwijderd worden, omdat er nog afhankelijkheden aanwezig zijn in Saldo. "
        "Verwijder deze eerst en probeer het dan opnieuw.",
        {label, key});
}

void DeleteRecord(saldo::BusinessObject& object, const std::string& label, const std::string& key) {
    object.Delete();
    try {
        // Only an exception from Update is inspected; one thrown by Delete passes on unchanged.
        object.Update();
    } catch (const std::exception& error) {
        // This is a substring test on the exception text, so the server's message only needs to
        // contain DependentRowsText somewhere.
        if (std::string_view(error.what()).find(DependentRowsText) != std::string_view::npos) {
            throw ImportError(DependencyMessage(label, key));
        }
        throw;
    }
}

void SetFromCodeList(saldo::BusinessObject& object, std::string_view property, std::string_view list,
                     const TImportDataHelper& data, const std::string& field, int row) {
    const std::string code = data.Value(field, row);
    try {
        std::string value = object.List(list).Resolve(saldo::Variant(code));
        object.set(property, saldo::Variant(std::move(value)));
    } catch (const std::exception&) {
        // Failures of the list lookup, of Resolve and of set are all reported as the code not
        // being found.
        throw ImportError(Format("%s (%s) niet gevonden.", {field, code}));
    }
}

void WriteFreeFields(saldo::BusinessObject& object, const TImportDataHelper& data, int row,
                     std::string_view table) {
    for (const TVrijVeld& field : data.FreeFields()) {
        // Fields of another table, or fields not in the mapping, are skipped; a mapped field is
        // written even when its cell is empty.
        if (field.TableName != table || !data.IsMapped(field.FieldName)) continue;
        try {
            object.FreeFields().SetValue(field.FieldName, saldo::Variant(data.Value(field.FieldName, row)));
        } catch (const std::exception&) {
            throw ImportError(
                Format("Er is een ongeldige waarde opgegeven voor het vrije veld %s", {field.FieldName}));
        }
    }
}

}  // namespace brugwerk
