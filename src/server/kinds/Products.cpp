// Articles (products) with their purchase data per supplier, their stock per
// warehouse and their descriptions per language. An article is retrieved by
// its number and a second key part (0 for the article itself); its lines are
// kept under the article number.
#include "server/Declare.h"

namespace saldo::server {

using namespace declare;

namespace {

KindDecl Product() {
    KindDecl kind;
    kind.Name = "TProduct";
    kind.Caption = "artikel";
    kind.Table = "ARTIKEL";
    kind.Key = "ArticleNumber";
    kind.SecondKey = "Variant";
    kind.FreeFields = true;
    kind.Properties = {
        Required(Text("ArticleNumber", "CDARTIKEL", 30, "Artikelnummer")),
        WithDefault(Integer("Variant", "VARIANT", "Variant"), "0"),
        Text("SearchName", "ZOEKNAAM", 40, "Zoeknaam"),
        Text("Description", "OMSCHRIJVING", 100, "Omschrijving"),
        Code("Unit", "CDEENHEID", "EENHEID", "Eenheid"),
        Code("ProductGroup", "CDARTIKELGROEP", "ARTIKELGROEP", "Artikelgroep"),
        Code("RevenueAccount", "CDOMZETREKENING", "GROOTBOEK", "Omzetrekening"),
        Code("DiscountAccount", "CDKORTINGREKENING", "GROOTBOEK", "Kortingrekening"),
        Code("DiscountGroup", "CDKORTINGSGROEP", "KORTINGSGROEP", "Kortingsgroep"),
        Code("VatCode", "CDBTW", "BTWCODE", "BTW-code"),
        Text("EanCode", "EANCODE", 20, "EAN-code"),
        // 2 normal, 3 composed (V), 4 text (T), 5 service (S).
        WithDefault(Integer("Kind", "SOORT", "Soort"), "2"),
        // 2 active, 3 pending, 4 expiring.
        WithDefault(Integer("Status", "STATUS", "Status"), "2"),
        Integer("Decimals", "DECIMALEN", "Aantal decimalen"),
        Integer("IntrastatCode", "INTRASTATCODE", "Intrastatcode"),
        Integer("ProjectMutationKind", "PROJECTMUTATIESOORT", "Project mutatiesoort"),
        WithDefault(Integer("PublishOnWeb", "PUBLICEREN_WEB", "Publiceren op web"), "0"),
        Amount("PricePer", "PRIJSPER", "Prijs per"),
        Amount("SalesPriceIncl", "PRIJSINCL", "Verkoopprijs inclusief BTW"),
        Amount("SalesPriceExcl", "PRIJSEXCL", "Verkoopprijs exclusief BTW"),
        Amount("SettlementPrice", "VERREKENPRIJS", "Verrekenprijs"),
        Amount("ProjectSurchargePercentage", "PROJECT_OPSLAGPERC", "Project opslagpercentage"),
        Amount("Weight", "GEWICHT", "Gewicht"),
        Amount("AdditionalUnit", "AANVULLENDE_EENHEID", "Aanvullende eenheid"),
    };
    // The margin is written by direct SQL; the object does not offer it.
    kind.TableOnly = {Double("", "MARGE_PERC", "Marge")};
    kind.CodeLists = {{"UnitList", "Unit"}, {"ProductGroupList", "ProductGroup"}, {"VatCodeList", "VatCode"}};
    kind.Collections = {{"Suppliers", "TProductSupplier", "CDARTIKEL"},
                        {"Stocks", "TStock", "CDARTIKEL"},
                        {"Descriptions", "TProductDescription", "CDARTIKEL"}};
    kind.Selections = {{"PreferredSupplier", "Suppliers", "Preferred"}};
    return kind;
}

// A purchase-data line: what a supplier asks for the article.
KindDecl ProductSupplier() {
    KindDecl kind;
    kind.Name = "TProductSupplier";
    kind.Caption = "inkoopgegeven";
    kind.Table = "INKOOPGEGEVENS";
    kind.Line = true;
    kind.Properties = {
        Boolean("Preferred", "VOORKEUR", "Voorkeur"),
        Text("OrderCode", "BESTCODE", 30, "Bestelcode"),
        Code("Currency", "CDVALUTA", "VALUTA", "Valuta"),
        Amount("PurchasePrice", "INKOOPPRIJS", "Inkoopprijs"),
        Double("DiscountPercentage", "KORTINGSPERC", "Kortingspercentage"),
        Double("MinimumOrderQuantity", "MIN_BESTELHOEVEELHEID", "Minimale bestelhoeveelheid"),
        Amount("SurchargePercentage", "OPSLAGPERC", "Opslagpercentage"),
    };
    kind.CodeLists = {{"CurrencyList", "Currency"}};
    kind.SubObjects = {Referenced("Supplier", "TSupplier", "CDCREDITEUR", Link::Required)};
    return kind;
}

// Stock of the article in one warehouse.
KindDecl Stock() {
    KindDecl kind;
    kind.Name = "TStock";
    kind.Caption = "voorraadregel";
    kind.Table = "VOORRAAD";
    kind.Line = true;
    kind.LineKey = "";
    kind.Properties = {
        Required(Code("Warehouse", "CDMAGAZIJN", "MAGAZIJN", "Magazijn")),
        Text("Location", "LOCATIE", 30, "Magazijnlocatie"),
        Amount("MinimumStock", "MINVOORRAAD", "Minimale voorraad"),
        Amount("MaximumStock", "MAXVOORRAAD", "Maximale voorraad"),
    };
    kind.CodeLists = {{"WarehouseList", "Warehouse"}};
    return kind;
}

// The article's description and unit in one language.
KindDecl ProductDescription() {
    KindDecl kind;
    kind.Name = "TProductDescription";
    kind.Caption = "artikelomschrijving";
    kind.Table = "ARTIKELOMSCHRIJVING";
    kind.Line = true;
    kind.Properties = {
        Required(Code("Language", "CDTAAL", "TAAL", "Taal")),
        Text("Description", "OMSCHRIJVING", 100, "Omschrijving"),
        Text("Unit", "EENHEID", 20, "Eenheid"),
    };
    kind.CodeLists = {{"LanguageList", "Language"}};
    return kind;
}

}  // namespace

KindFamily ProductFamily() { return {{Product(), ProductSupplier(), Stock(), ProductDescription()}, {}, {}}; }

}  // namespace saldo::server
