#include "modes/TImportRelaties.h"

#include "engine/ImportError.h"
#include "engine/ImportManager.h"

#include <vector>

namespace brugwerk {

namespace {

constexpr const char* NumberField = "Organisatienr.";

// The field table, in the order the mapping lists it.
const std::vector<TField>& Fields() {
    static const std::vector<TField> fields = [] {
        const TActionFlags none;
        const TActionFlags changing = Actions({1, 2, 4});
        return std::vector<TField>{
            {"BTW veriificatiedatum", none, changing},
            {"BTW-nummer", none, changing},
            {"E-mail", none, changing},
            {"Fax", none, changing},
            {"Homepage", none, changing},
            {"KvK datum", none, changing},
            {"KvK registratie nr.", none, changing},
            {"Kvk stad", none, changing},
            {"Land", none, changing},
            {"Mobiel", none, changing},
            {"Naam", none, changing},
            {"Naam/straat", none, changing},
            {NumberField, Actions({2, 3}), Actions({1, 2, 3, 4})},
            {"Postcode", none, changing},
            {"Stad", none, changing},
            {"Straat", none, changing},
            {"Taal", none, changing},
            {"Telefoon", none, changing},
            {"Zoeknaam", Actions({1}), changing},
        };
    }();
    return fields;
}

enum class Conversion { Text, Date, Code };

struct PropertyMapping {
    const char* field;
    Conversion conversion;
    const char* property;
    const char* list;   // code list, for Conversion::Code
};

// The columns in the order they are applied.
constexpr PropertyMapping Properties[] = {
    {"BTW veriificatiedatum", Conversion::Date, "VatVerificationDate", nullptr},
    {"BTW-nummer", Conversion::Text, "VatNumber", nullptr},
    {"E-mail", Conversion::Text, "Email", nullptr},
    {"Fax", Conversion::Text, "Fax", nullptr},
    {"Homepage", Conversion::Text, "Homepage", nullptr},
    {"KvK datum", Conversion::Date, "ChamberOfCommerceDate", nullptr},
    {"KvK registratie nr.", Conversion::Text, "ChamberOfCommerceNumber", nullptr},
    {"Kvk stad", Conversion::Text, "ChamberOfCommerceCity", nullptr},
    {"Land", Conversion::Code, "Country", "CountryList"},
    {"Mobiel", Conversion::Text, "Mobile", nullptr},
    {"Naam", Conversion::Text, "Name", nullptr},
    {"Naam/straat", Conversion::Text, "NameStreet", nullptr},
    {NumberField, Conversion::Text, "OrganizationNumber", nullptr},
    {"Postcode", Conversion::Text, "PostalCode", nullptr},
    {"Stad", Conversion::Text, "City", nullptr},
    {"Straat", Conversion::Text, "Street", nullptr},
    {"Taal", Conversion::Code, "Language", "LanguageList"},
    {"Telefoon", Conversion::Text, "Phone", nullptr},
    {"Zoeknaam", Conversion::Text, "SearchName", nullptr},
};

}  // namespace

TMode TImportRelaties::Registration(TImport* importObject) {
    TMode mode;
    mode.ImportObject = importObject;
    mode.Name = "Relaties";
    mode.Fields = Fields();
    mode.Allowed = Actions({1, 2, 3, 4});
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
    const TImportDataHelper& data = *Data();
    for (const PropertyMapping& mapping : Properties) {
        if (data.IsEmpty(mapping.field, row)) continue;
        switch (mapping.conversion) {
            case Conversion::Text:
                organization.set(mapping.property, saldo::Variant(data.Value(mapping.field, row)));
                break;
            case Conversion::Date:
                organization.set(mapping.property, saldo::Date{data.AsDate(mapping.field, row)});
                break;
            case Conversion::Code:
                SetFromCodeList(organization, mapping.property, mapping.list, data, mapping.field, row);
                break;
        }
    }
    WriteFreeFields(organization, data, row, "RELATIE");
}

void TImportRelaties::Commit(saldo::BusinessObject& organization, TImportResult& result,
                             RowOutcome outcome) {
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
    RetrieveByNumber(*organization, row);
    ApplyProperties(*organization, row);
    Commit(*organization, result, RowOutcome::Changed);
}

void TImportRelaties::AddOrModify(int row, TImportResult& result) {
    bool exists = false;
    {
        std::unique_ptr<saldo::BusinessObject> organization = AttachedOrganization();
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
    RetrieveByNumber(*organization, row);
    DeleteRecord(*organization, "Relatie", Data()->Value(NumberField, row));
    SetSucceeded(result, RowOutcome::Deleted);
}

}  // namespace brugwerk
