/*
 * Adds, changes or deletes one organisation per row, writing it through the field table and the
 * RELATIE free fields. Every operation uses a fresh attached organisation. Changing and deleting
 * first retrieve it by the integer number, while adding-or-changing tests existence by the
 * number's text and then hands over to one of the two. Commit shares the validity check and the
 * refusal message between adding and changing.
 */
#include "modes/TImportRelaties.h"

#include "engine/ImportError.h"
#include "engine/ImportManager.h"
#include "modes/FieldTable.h"

#include <vector>

namespace brugwerk {

namespace {

constexpr const char* NumberField = "Organisatienr.";

// The field table, in the order the mapping lists it; the properties are
// written in the same order.
const FieldTable& Fields() {
    static const FieldTable table = [] {
        const TActionFlags none;
        // Every column except the number is offered under actions 1, 2 and 4. The number is also
        // offered under 3 and is mandatory under 2 and 3; the search name is mandatory under 1.
        const TActionFlags changing = Actions({1, 2, 4});
        return FieldTable({
            {"BTW veriificatiedatum", none, changing, Conversion::Date, "VatVerificationDate"},
            {"BTW-nummer", none, changing, Conversion::Text, "VatNumber"},
            {"E-mail", none, changing, Conversion::Text, "Email"},
            {"Fax", none, changing, Conversion::Text, "Fax"},
            {"Homepage", none, changing, Conversion::Text, "Homepage"},
            {"KvK datum", none, changing, Conversion::Date, "ChamberOfCommerceDate"},
            {"KvK registratie nr.", none, changing, Conversion::Text, "ChamberOfCommerceNumber"},
            {"Kvk stad", none, changing, Conversion::Text, "ChamberOfCommerceCity"},
            {"Land", none, changing, Conversion::Code, "Country", "CountryList"},
            {"Mobiel", none, changing, Conversion::Text, "Mobile"},
            {"Naam", none, changing, Conversion::Text, "Name"},
            {"Naam/straat", none, changing, Conversion::Text, "NameStreet"},
            {NumberField, Actions({2, 3}), Actions({1, 2, 3, 4}), Conversion::Text, "OrganizationNumber"},
            {"Postcode", none, changing, Conversion::Text, "PostalCode"},
            {"Stad", none, changing, Conversion::Text, "City"},
            {"Straat", none, changing, Conversion::Text, "Street"},
            {"Taal", none, changing, Conversion::Code, "Language", "LanguageList"},
            {"Telefoon", none, changing, Conversion::Text, "Phone"},
            {"Zoeknaam", Actions({1}), changing, Conversion::Text, "SearchName"},
        });
    }();
    return table;
}

}  // namespace

TMode TImportRelaties::Registration(TImport* importObject) {
    TMode mode;
    mode.ImportObject = importObject;
    mode.Name = "Relaties";
    mode.Fields = Fields().Registration();
    mode.Allowed = Actions({1, 2, 3, 4});
    // Free fields come from the RELATIE table, the same name ApplyProperties writes.
    mode.FreeFieldTables = {"RELATIE"};
    return mode;
}

void RegisterRelaties() {
    static TImportRelaties importObject;
    TImportManager::RegisterMode(TImportRelaties::Registration(&importObject));
}

std::unique_ptr<saldo::BusinessObject> TImportRelaties::AttachedOrganization() {
    std::unique_ptr<saldo::BusinessObject> organization = saldo::CreateObject("TOrganization");
    organization->Attach(*Administration());
    return organization;
}

void TImportRelaties::RetrieveByNumber(saldo::BusinessObject& organization, int row) {
    try {
        organization.Retrieve(saldo::Variant(Data()->AsInteger(NumberField, row)));
    } catch (const std::exception&) {
        throw ImportError(TMessages::NotFound(NumberField, *Data(), row));
    }
}

void TImportRelaties::ApplyProperties(saldo::BusinessObject& organization, int row) {
    // The table fields are written first, then the free fields, both from the same row.
    Fields().Apply(organization, *Data(), row);
    WriteFreeFields(organization, *Data(), row, "RELATIE");
}

void TImportRelaties::Commit(saldo::BusinessObject& organization, TImportResult& result,
                             RowOutcome outcome) {
    // Update runs only on a valid object; the outcome passed in tells added from changed.
    if (organization.Valid()) {
        organization.Update();
        SetSucceeded(result, outcome);
    } else {
        SetRefused(result, Format("De relatie voldoet niet aan de norm: %s", {organization.ErrorText()}));
    }
}

void TImportRelaties::AddNew(int row, TImportResult& result) {
    std::unique_ptr<saldo::BusinessObject> organization = AttachedOrganization();
    ApplyProperties(*organization, row);
    Commit(*organization, result, RowOutcome::Added);
}

void TImportRelaties::ModifyExisting(int row, TImportResult& result) {
    std::unique_ptr<saldo::BusinessObject> organization = AttachedOrganization();
    // Retrieving first lets the row's values overwrite the loaded organisation; a missing one
    // stops the row before anything is applied.
    RetrieveByNumber(*organization, row);
    ApplyProperties(*organization, row);
    Commit(*organization, result, RowOutcome::Changed);
}

void TImportRelaties::AddOrModify(int row, TImportResult& result) {
    bool exists = false;
    {
        // The probe object lives only in this block, so it is released before the chosen operation
        // attaches its own.
        std::unique_ptr<saldo::BusinessObject> organization = AttachedOrganization();
        // Existence is tested with the number as text, whereas ModifyExisting retrieves it as an
        // integer; an existing number leads to changing and any other to adding.
        exists = organization->Exists(saldo::Variant(Data()->Value(NumberField, row)));
    }
    if (exists) {
        ModifyExisting(row, result);
    } else {
        AddNew(row, result);
    }
}

void TImportRelaties::DeleteExisting(int row, TImportResult& result) {
    std::unique_ptr<saldo::BusinessObject> organization = AttachedOrganization();
    // Retrieving first turns an unknown number into the not-found message before DeleteRecord is
    // reached.
    RetrieveByNumber(*organization, row);
    DeleteRecord(*organization, "Relatie", Data()->Value(NumberField, row));
    // Reached only when DeleteRecord returns without throwing.
    SetSucceeded(result, RowOutcome::Deleted);
}

}  // namespace brugwerk
