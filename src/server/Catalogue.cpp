#include "server/Catalogue.h"

#include <algorithm>
#include <stdexcept>

namespace saldo::server {

namespace {

std::vector<KindDecl> AllKinds() {
    std::vector<KindDecl> kinds;
    for (auto family : {OrganizationKinds, CustomerKinds}) {
        for (KindDecl& kind : family()) kinds.push_back(std::move(kind));
    }
    return kinds;
}

[[noreturn]] void BadDeclaration(const std::string& kind, const std::string& what) {
    throw std::logic_error("Declaratie van " + kind + ": " + what);
}

}  // namespace

const PropertyDecl* Kind::FindProperty(std::string_view name) const {
    auto found = PropertyIndex.find(name);
    return found == PropertyIndex.end() ? nullptr : &Decl.Properties[found->second];
}

Catalogue::Catalogue(std::vector<KindDecl> kinds, std::vector<CodeTableDecl> codeTables)
    : codeTables_(std::move(codeTables)) {
    for (KindDecl& decl : kinds) {
        Kind kind;
        kind.Decl = std::move(decl);
        for (std::size_t i = 0; i < kind.Decl.Properties.size(); ++i) {
            const PropertyDecl& property = kind.Decl.Properties[i];
            if (!kind.PropertyIndex.emplace(property.Name, i).second) {
                BadDeclaration(kind.Decl.Name, "eigenschap " + property.Name + " komt twee keer voor");
            }
        }
        auto index = [&](const std::string& name) {
            auto found = kind.PropertyIndex.find(name);
            if (found == kind.PropertyIndex.end()) BadDeclaration(kind.Decl.Name, "onbekende eigenschap " + name);
            return found->second;
        };
        if (!kind.Decl.Key.empty()) kind.KeyIndex = index(kind.Decl.Key);
        if (!kind.Decl.LineKey.empty()) kind.LineKeyIndex = index(kind.Decl.LineKey);
        if (kind.Decl.Line != kind.Decl.Key.empty()) {
            BadDeclaration(kind.Decl.Name, "een regelsoort heeft geen sleutel, een recordsoort wel");
        }
        if (kind.Decl.AutoNumber && kind.KeyProperty().Type != ValueType::Integer) {
            BadDeclaration(kind.Decl.Name, "alleen een gehele sleutel kan genummerd worden");
        }
        for (const CodeListDecl& list : kind.Decl.CodeLists) {
            if (kind.Decl.Properties[index(list.Property)].CodeTable.empty()) {
                BadDeclaration(kind.Decl.Name, "codelijst " + list.Name + " hoort bij een eigenschap zonder codetabel");
            }
        }
        kind.Dependents = kind.Decl.Dependents;
        kinds_.push_back(std::move(kind));
    }
    for (const Kind& kind : kinds_) {
        for (const PropertyDecl& property : kind.Decl.Properties) {
            if (!property.CodeTable.empty() && FindCodeTable(property.CodeTable) == nullptr) {
                BadDeclaration(kind.Decl.Name, "onbekende codetabel " + property.CodeTable);
            }
        }
        for (const CollectionDecl& collection : kind.Decl.Collections) {
            const Kind* line = FindKind(collection.Kind);
            if (line == nullptr || !line->Decl.Line) BadDeclaration(kind.Decl.Name, "onbekende regelsoort " + collection.Kind);
        }
        for (const SubObjectDecl& sub : kind.Decl.SubObjects) {
            const Kind* target = FindKind(sub.Kind);
            if (target == nullptr || target->Decl.Line) BadDeclaration(kind.Decl.Name, "onbekende soort " + sub.Kind);
            // The owner's row refers to the sub-object's record.
            const_cast<Kind*>(target)->Dependents.push_back({kind.Decl.Table, sub.Column});
        }
    }
}

const Catalogue& Catalogue::Instance() {
    static const Catalogue catalogue(AllKinds(), server::CodeTables());
    return catalogue;
}

const Kind* Catalogue::FindKind(std::string_view name) const {
    auto found = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& kind) { return kind.Decl.Name == name; });
    return found == kinds_.end() ? nullptr : &*found;
}

const CodeTableDecl* Catalogue::FindCodeTable(std::string_view table) const {
    auto found = std::find_if(codeTables_.begin(), codeTables_.end(),
                              [&](const CodeTableDecl& decl) { return decl.Table == table; });
    return found == codeTables_.end() ? nullptr : &*found;
}

std::vector<std::string> Catalogue::FreeFieldTables() const {
    std::vector<std::string> tables;
    for (const Kind& kind : kinds_) {
        if (kind.Decl.FreeFields && std::find(tables.begin(), tables.end(), kind.Decl.Table) == tables.end()) {
            tables.push_back(kind.Decl.Table);
        }
    }
    return tables;
}

}  // namespace saldo::server
