/*
 * Gathers the kinds, code tables and administration collections of all declared families into one
 * catalogue, checks that the declarations agree, and derives the lookup data that other code uses.
 * The constructor moves every declaration in and then calls Check. Check validates in passes: code
 * tables, each kind on its own, what kinds say of each other, administration collections, and
 * finally the dependents of each record. A broken declaration throws std::logic_error with a Dutch
 * text naming the kind, whereas an unknown kind asked for at run time throws saldo::Error from
 * RequireKind. Lookups are linear searches by name.
 */
#include "server/Catalogue.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "server/kinds/Families.h"

namespace saldo::server {

namespace {

[[noreturn]] void BadDeclaration(const std::string& kind, const std::string& what) {
    throw std::logic_error("Declaratie van " + kind + ": " + what);
}

std::size_t PropertyPosition(const Kind& kind, const std::string& name, const std::string& role) {
    auto found = kind.PropertyIndex.find(name);
    // A declaration naming a property that does not exist is a program error, hence logic_error
    // rather than saldo::Error.
    if (found == kind.PropertyIndex.end()) BadDeclaration(kind.Decl.Name, role + " " + name + " is geen eigenschap");
    return found->second;
}

}  // namespace

const PropertyDecl* Kind::FindProperty(std::string_view name) const {
    auto found = PropertyIndex.find(name);
    // Returns a pointer into Decl.Properties; PropertyIndex is only filled by Check, so before
    // that every name gives nullptr.
    return found == PropertyIndex.end() ? nullptr : &Decl.Properties[found->second];
}

Catalogue::Catalogue(std::vector<KindFamily> families) {
    for (KindFamily& family : families) {
        for (KindDecl& decl : family.Kinds) {
            Kind kind;
            kind.Decl = std::move(decl);
            // Owner refers to this object, so a copy of the catalogue would still have kinds
            // pointing at the original.
            kind.Owner = this;
            // kinds_ only grows here, before Check, so the pointers FindKind hands out stay valid
            // afterwards.
            kinds_.push_back(std::move(kind));
        }
        for (CodeTableDecl& table : family.CodeTables) codeTables_.push_back(std::move(table));
        for (AdministrationCollectionDecl& collection : family.AdministrationCollections) {
            administrationCollections_.push_back(std::move(collection));
        }
    }
    Check();
}

void Catalogue::Check() {
    // names and codeTables collect what has been seen so far; a failing insert means a duplicate.
    std::set<std::string> names;
    std::set<std::string> codeTables;
    for (const CodeTableDecl& table : codeTables_) {
        if (!codeTables.insert(table.Table).second) BadDeclaration(table.Table, "codetabel komt twee keer voor");
        for (const std::vector<std::string>& row : table.Demonstration) {
            // Each demonstration row carries two values besides the declared columns: with three
            // columns, a row needs five.
            if (row.size() != 2 + table.Columns.size()) {
                BadDeclaration(table.Table, "een voorbeeldrij heeft " + std::to_string(row.size()) + " waarden in plaats van " +
                                                std::to_string(2 + table.Columns.size()));
            }
        }
    }
    // Each kind on its own.
    for (Kind& kind : kinds_) {
        const KindDecl& decl = kind.Decl;
        if (!names.insert(decl.Name).second) BadDeclaration(decl.Name, "de soort komt twee keer voor");
        // A table belongs either to a kind or to a code table, never to both.
        if (codeTables.count(decl.Table) != 0) BadDeclaration(decl.Name, "tabel " + decl.Table + " is ook een codetabel");
        std::set<std::string> columns;
        for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
            const PropertyDecl& property = decl.Properties[i];
            // PropertyIndex is built here while property names are checked for duplicates; the key
            // positions below depend on it.
            if (!kind.PropertyIndex.emplace(property.Name, i).second) {
                BadDeclaration(decl.Name, "eigenschap " + property.Name + " komt twee keer voor");
            }
            // Properties without a column are not counted here; the same set later also catches a
            // sub-object reusing a property's column.
            if (!property.Column.empty() && !columns.insert(property.Column).second) {
                BadDeclaration(decl.Name, "kolom " + property.Column + " komt twee keer voor");
            }
            if (!property.CodeTable.empty() && codeTables.count(property.CodeTable) == 0) {
                BadDeclaration(decl.Name, "onbekende codetabel " + property.CodeTable);
            }
            if (!property.CodeTable.empty() && !property.RefersTo.empty()) {
                BadDeclaration(decl.Name, "eigenschap " + property.Name + " heeft zowel een codetabel als een verwijzing");
            }
        }
        // Line kinds must have a table and no key; stored record kinds need a key; kinds without a
        // table carry no key, free fields, table-only columns or lines.
        if (decl.Line && !decl.Key.empty()) BadDeclaration(decl.Name, "een regelsoort heeft geen sleutel");
        if (!decl.Line && !decl.Table.empty() && decl.Key.empty()) BadDeclaration(decl.Name, "een recordsoort heeft een sleutel");
        if (decl.Line && decl.Table.empty()) BadDeclaration(decl.Name, "een regelsoort heeft een tabel");
        if (decl.Table.empty() && (!decl.Key.empty() || decl.FreeFields || !decl.Collections.empty() || !decl.TableOnly.empty())) {
            BadDeclaration(decl.Name, "een soort zonder tabel heeft geen sleutel, vrije velden, tabelkolommen of regels");
        }
        if (!decl.Key.empty()) kind.KeyIndex = PropertyPosition(kind, decl.Key, "sleutel");
        if (!decl.SecondKey.empty()) {
            if (decl.Key.empty()) BadDeclaration(decl.Name, "een tweede sleuteldeel zonder eerste");
            kind.SecondKeyIndex = PropertyPosition(kind, decl.SecondKey, "tweede sleuteldeel");
            // Key and SecondKey naming the same property resolve to one index and are refused.
            if (kind.SecondKeyIndex == kind.KeyIndex) BadDeclaration(decl.Name, "beide sleuteldelen zijn dezelfde eigenschap");
            if (decl.AutoNumber) BadDeclaration(decl.Name, "een sleutel uit twee delen kan niet genummerd worden");
        }
        if (!decl.LineKey.empty()) kind.LineKeyIndex = PropertyPosition(kind, decl.LineKey, "regelsleutel");
        if (!decl.Key.empty() && kind.KeyProperty().Column.empty()) BadDeclaration(decl.Name, "de sleutel heeft geen kolom");
        // Numbering needs a key property of type Integer.
        if (decl.AutoNumber && (decl.Key.empty() || kind.KeyProperty().Type != ValueType::Integer)) {
            BadDeclaration(decl.Name, "alleen een gehele sleutel kan genummerd worden");
        }
        for (const CodeListDecl& list : decl.CodeLists) {
            // A code list must name a property of this kind that itself has a code table.
            const PropertyDecl& property = decl.Properties[PropertyPosition(kind, list.Property, "codelijst " + list.Name + ":")];
            if (property.CodeTable.empty()) {
                BadDeclaration(decl.Name, "codelijst " + list.Name + " hoort bij een eigenschap zonder codetabel");
            }
        }
        for (const SubObjectDecl& sub : decl.SubObjects) {
            // An owned sub-object must be stored in a column.
            if (sub.Owned && sub.Column.empty()) BadDeclaration(decl.Name, "eigen object " + sub.Name + " heeft een kolom");
            if (sub.Required && sub.Optional) BadDeclaration(decl.Name, "object " + sub.Name + " is verplicht en optioneel");
            if (!sub.Column.empty() && decl.Table.empty()) BadDeclaration(decl.Name, "object " + sub.Name + " heeft een kolom zonder tabel");
            if (!sub.Column.empty() && !columns.insert(sub.Column).second) {
                BadDeclaration(decl.Name, "kolom " + sub.Column + " komt twee keer voor");
            }
        }
        for (const CollectionDecl& collection : decl.Collections) {
            // Every collection must name both a parent column and a position column.
            if (collection.ParentColumn.empty() || collection.PositionColumn.empty()) {
                BadDeclaration(decl.Name, "regels " + collection.Name + " hebben een ouderkolom en een volgnummerkolom");
            }
        }
    }
    // What kinds say of each other.
    for (Kind& kind : kinds_) {
        const KindDecl& decl = kind.Decl;
        for (const PropertyDecl& property : decl.Properties) {
            if (property.RefersTo.empty()) continue;
            const Kind* target = FindKind(property.RefersTo);
            // A reference must name a known kind whose IsRecord is true.
            if (target == nullptr || !target->IsRecord()) BadDeclaration(decl.Name, "onbekende recordsoort " + property.RefersTo);
        }
        for (const SubObjectDecl& sub : decl.SubObjects) {
            const Kind* target = FindKind(sub.Kind);
            if (target == nullptr || target->Decl.Line) BadDeclaration(decl.Name, "onbekende soort " + sub.Kind);
            // target is non-null here because the check above throws; a sub-object with a column
            // must be a record kind.
            if (!sub.Column.empty() && !target->IsRecord()) BadDeclaration(decl.Name, sub.Kind + " wordt niet opgeslagen");
        }
        for (const CollectionDecl& collection : decl.Collections) {
            const Kind* line = FindKind(collection.Kind);
            if (line == nullptr || !line->Decl.Line) BadDeclaration(decl.Name, "onbekende regelsoort " + collection.Kind);
            // A collection carries a column for its parent's line number exactly when its owner is
            // itself a line.
            if (decl.Line != !collection.ParentLineColumn.empty()) {
                BadDeclaration(decl.Name, "regels " + collection.Name +
                                              (decl.Line ? " van een regel hebben een kolom voor het regelnummer van hun ouder"
                                                         : " van een record hebben geen kolom voor een ouderregel"));
            }
            // Lines of lines may not have lines again, so nesting stops at two levels.
            if (decl.Line && !line->Decl.Collections.empty()) {
                BadDeclaration(decl.Name, "regels van regels hebben zelf geen regels");
            }
        }
        for (const SelectionDecl& selection : decl.Selections) {
            auto collection = std::find_if(decl.Collections.begin(), decl.Collections.end(),
                                           [&](const CollectionDecl& c) { return c.Name == selection.Collection; });
            if (collection == decl.Collections.end()) BadDeclaration(decl.Name, "onbekende regels " + selection.Collection);
            // FindKind cannot give null here: every collection of this kind has already passed the
            // loop above.
            const PropertyDecl* flag = FindKind(collection->Kind)->FindProperty(selection.Property);
            if (flag == nullptr || flag->Type != ValueType::Boolean) {
                BadDeclaration(decl.Name, "keuze " + selection.Name + " vraagt een ja/nee-eigenschap van de regel");
            }
        }
    }
    for (const AdministrationCollectionDecl& collection : administrationCollections_) {
        const Kind* items = FindKind(collection.Kind);
        if (items == nullptr || !items->IsRecord()) BadDeclaration(collection.Name, "onbekende recordsoort " + collection.Kind);
        // A collection without a filter kind needs no further checks.
        if (collection.FilterKind.empty()) continue;
        const Kind* filter = FindKind(collection.FilterKind);
        // The filter kind must exist and must not be a stored kind.
        if (filter == nullptr || filter->Stored()) BadDeclaration(collection.Name, "onbekende filtersoort " + collection.FilterKind);
        for (const PropertyDecl& property : filter->Decl.Properties) {
            // Only filter properties with a comparison are matched, by column, against the
            // properties of the item kind.
            if (property.Comparison == FilterComparison::None) continue;
            auto same = [&](const PropertyDecl& column) { return column.Column == property.Column; };
            if (std::none_of(items->Decl.Properties.begin(), items->Decl.Properties.end(), same)) {
                BadDeclaration(collection.Name, "filter " + property.Name + " vergelijkt een onbekende kolom " + property.Column);
            }
        }
    }
    // Dependents: the tables whose columns name a record.
    for (Kind& kind : kinds_) kind.Dependents = kind.Decl.Dependents;
    auto addDependent = [&](const std::string& target, const std::string& table, const std::string& column) {
        // FindKind returns a const pointer into kinds_, which this non-const member owns; the
        // target exists because the passes above checked every reference and sub-object kind.
        Kind& referred = const_cast<Kind&>(*FindKind(target));
        DependentDecl dependent{table, column};
        auto same = [&](const DependentDecl& d) { return d.Table == table && d.Column == column; };
        if (std::none_of(referred.Dependents.begin(), referred.Dependents.end(), same)) {
            referred.Dependents.push_back(dependent);
        }
    };
    for (const Kind& kind : kinds_) {
        std::vector<std::string> tables;
        // A line kind lives in the table of each collection that holds it, so one line kind can
        // add several tables.
        if (kind.Decl.Line) {
            for (const Kind& parent : kinds_) {
                for (const CollectionDecl& collection : parent.Decl.Collections) {
                    if (collection.Kind == kind.Decl.Name) tables.push_back(LineTable(collection));
                }
            }
        } else if (kind.Stored()) {
            tables.push_back(kind.Decl.Table);
        }
        for (const std::string& table : tables) {
            for (const PropertyDecl& property : kind.Decl.Properties) {
                // Only references with a column are stored, so only those make a table depend on
                // the record.
                if (!property.RefersTo.empty() && !property.Column.empty()) addDependent(property.RefersTo, table, property.Column);
            }
            for (const SubObjectDecl& sub : kind.Decl.SubObjects) {
                if (!sub.Column.empty()) addDependent(sub.Kind, table, sub.Column);
            }
        }
    }
}

const Catalogue& Catalogue::Instance() {
    // Built once, on first use, and a local static is initialised thread-safely; a declaration
    // error throws from that first call.
    static const Catalogue catalogue(AllFamilies());
    return catalogue;
}

const Kind* Catalogue::FindKind(std::string_view name) const {
    auto found = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& kind) { return kind.Decl.Name == name; });
    return found == kinds_.end() ? nullptr : &*found;
}

const Kind& Catalogue::RequireKind(std::string_view name) const {
    const Kind* kind = FindKind(name);
    // Unlike declaration errors, an unknown kind name from the caller is a run-time saldo::Error.
    if (kind == nullptr) throw Error("Onbekende objectsoort \"" + std::string(name) + "\".");
    return *kind;
}

const CodeTableDecl* Catalogue::FindCodeTable(std::string_view table) const {
    auto found = std::find_if(codeTables_.begin(), codeTables_.end(),
                              [&](const CodeTableDecl& decl) { return decl.Table == table; });
    return found == codeTables_.end() ? nullptr : &*found;
}

const AdministrationCollectionDecl* Catalogue::FindAdministrationCollection(std::string_view name) const {
    auto found = std::find_if(administrationCollections_.begin(), administrationCollections_.end(),
                              [&](const AdministrationCollectionDecl& decl) { return decl.Name == name; });
    return found == administrationCollections_.end() ? nullptr : &*found;
}

std::string Catalogue::LineTable(const CollectionDecl& collection) const {
    // A collection's own table wins; otherwise the line kind's table is used, and the result is
    // empty when the kind is unknown.
    if (!collection.Table.empty()) return collection.Table;
    const Kind* line = FindKind(collection.Kind);
    return line == nullptr ? std::string() : line->Decl.Table;
}

std::vector<std::string> Catalogue::FreeFieldTables() const {
    std::vector<std::string> tables;
    auto add = [&](const std::string& table) {
        // Keeps each table once, in order of first appearance.
        if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
    };
    for (const Kind& kind : kinds_) {
        // Record kinds add their own table; line kinds are reached only through the collections
        // below, which give the tables the lines are stored in.
        if (kind.Decl.FreeFields && !kind.Decl.Line) add(kind.Decl.Table);
        for (const CollectionDecl& collection : kind.Decl.Collections) {
            const Kind* line = FindKind(collection.Kind);
            if (line != nullptr && line->Decl.FreeFields) add(LineTable(collection));
        }
    }
    return tables;
}

}  // namespace saldo::server
