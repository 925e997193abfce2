// Organisations (relations) and their contact persons.
#include "server/Declare.h"

namespace saldo::server {

using namespace declare;

namespace {

// Declares the organisation kind, stored in table RELATIE and keyed on OrganizationNumber, whose
// column CDRELATIE also ties its contact persons to it.
KindDecl Organization() {
    KindDecl kind;
    kind.Name = "TOrganization";
    kind.Caption = "relatie";
    kind.Table = "RELATIE";
    kind.Key = "OrganizationNumber";
    kind.AutoNumber = true;
    kind.FreeFields = true;
    // Each property pairs a name with a column and a caption, and text properties also give a
    // maximum length; SearchName is the only property here wrapped in Required.
    kind.Properties = {
        Integer("OrganizationNumber", "CDRELATIE", "Organisatienummer"),
        Text("Name", "NAAM", 100, "Naam"),
        Required(Text("SearchName", "ZOEKNAAM", 40, "Zoeknaam")),
        Text("NameStreet", "NAAMSTRAAT", 100, "Naam/straat"),
        Text("Street", "STRAAT", 100, "Straat"),
        Text("PostalCode", "POSTCODE", 20, "Postcode"),
        Text("City", "PLAATS", 60, "Plaats"),
        Code("Country", "CDLAND", "LAND", "Land"),
        Code("Language", "CDTAAL", "TAAL", "Taal"),
        Text("Phone", "TELEFOON", 30, "Telefoon"),
        Text("Fax", "FAX", 30, "Fax"),
        Text("Mobile", "MOBIEL", 30, "Mobiel"),
        Text("Email", "EMAIL", 100, "E-mail"),
        Text("Homepage", "HOMEPAGE", 100, "Homepage"),
        Text("VatNumber", "BTWNUMMER", 30, "BTW-nummer"),
        Date("VatVerificationDate", "BTWVERIFICATIEDATUM", "BTW-verificatiedatum"),
        Text("ChamberOfCommerceNumber", "KVKNUMMER", 30, "KvK-nummer"),
        Text("ChamberOfCommerceCity", "KVKPLAATS", 60, "KvK-plaats"),
        Date("ChamberOfCommerceDate", "KVKDATUM", "KvK-datum"),
    };
    // Each entry links a list name to one of the Code properties above, so CountryList goes with
    // Country and LanguageList with Language.
    kind.CodeLists = {{"CountryList", "Country"}, {"LanguageList", "Language"}};
    // The Persons collection holds TPerson records tied by column CDRELATIE, the same column as
    // this kind's key property, so each person row carries its organisation's number.
    kind.Collections = {{"Persons", "TPerson", "CDRELATIE"}};
    return kind;
}

// Declares the contact person, which has no Key of its own and is reached only as a line of an
// organisation through the Persons collection.
KindDecl Person() {
    KindDecl kind;
    kind.Name = "TPerson";
    kind.Caption = "contactpersoon";
    kind.Table = "PERSOON";
    kind.Line = true;
    // The line key names the PersonNumber property, a text of at most 20 characters stored in
    // PERSOONNR.
    kind.LineKey = "PersonNumber";
    kind.FreeFields = true;
    kind.Properties = {
        Text("PersonNumber", "PERSOONNR", 20, "Persoonnummer"),
        Text("Name", "NAAM", 100, "Naam"),
        Text("FirstName", "VOORNAAM", 60, "Voornaam"),
        Text("Initials", "VOORLETTERS", 20, "Voorletters"),
        Code("Salutation", "CDAANHEF", "AANHEF", "Aanhef"),
        Code("Title", "CDTITEL", "TITEL", "Titel"),
        Code("TitleAfter", "CDTITELNA", "TITELNA", "Titel na"),
        Code("Function", "CDFUNCTIE", "FUNCTIE", "Functie"),
        // 1 unknown, 2 male, 3 female.
        WithDefault(Integer("Gender", "GESLACHT", "Geslacht"), "1"),
        Code("Language", "CDTAAL", "TAAL", "Taal"),
        Text("Phone", "TELEFOON", 30, "Telefoon"),
        Text("Mobile", "MOBIEL", 30, "Mobiel nummer"),
        Text("Fax", "FAX", 30, "Fax"),
        Text("Email", "EMAIL", 100, "E-mail"),
        Text("Homepage", "HOMEPAGE", 100, "Homepage"),
        Boolean("Preferred", "VOORKEUR", "Voorkeur"),
    };
    // Five code lists, one for each Code property of the person, Language included.
    kind.CodeLists = {{"SalutationList", "Salutation"}, {"TitleList", "Title"}, {"TitleAfterList", "TitleAfter"},
                      {"FunctionList", "Function"}, {"LanguageList", "Language"}};
    return kind;
}

}  // namespace

// The family lists Organization before Person, the kind that Persons refers to, and leaves its two
// further members empty.
KindFamily OrganizationFamily() { return {{Organization(), Person()}, {}, {}}; }

}  // namespace saldo::server
