#include "server/storage/RecordObject.h"

#include <algorithm>

#include "db/Database.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/Values.h"

namespace saldo::server {

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors) text += (text.empty() ? "" : " ") + error;
    return text;
}

// Database failures reach the caller as server errors with the database's text.
template <typename Function>
auto Translated(Function function) {
    try {
        return function();
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
}

}  // namespace

RecordObject::RecordObject(const server::Kind& kind, RecordObject* owner, RecordLines* collection)
    : kind_(kind), owner_(owner), collection_(collection) {
    ResetToNew();
}

RecordObject::~RecordObject() = default;

void RecordObject::ResetToNew() {
    values_.clear();
    for (const PropertyDecl& property : kind_.Decl.Properties) {
        values_.push_back(property.Default.empty() ? Variant() : FromStored(property.Default, property.Type));
    }
    stored_ = false;
    storedKey_.reset();
    position_ = 0;
    deleteMarked_ = false;
    links_.clear();
    subObjects_.clear();
    collections_.clear();
    freeValues_.clear();
    freeChanged_.clear();
}

void RecordObject::Attach(Administration& administration) {
    auto* server = dynamic_cast<ServerAdministration*>(&administration);
    if (server == nullptr) throw Error("Deze administratie hoort niet bij de ingebouwde Saldo-server.");
    if (!server->IsOpen()) throw Error("De administratie is niet geopend.");
    administration_ = server;
}

ServerAdministration& RecordObject::Server() {
    if (administration_ != nullptr) return *administration_;
    if (owner_ != nullptr) return owner_->Server();
    throw Error(Kind() + " is niet aan een administratie gekoppeld (Attach ontbreekt).");
}

void RecordObject::Unknown(const std::string& what, std::string_view name) const {
    throw Error(Kind() + " kent geen " + what + " " + Quoted(name) + ".");
}

const PropertyDecl& RecordObject::RequireProperty(std::string_view name) const {
    const PropertyDecl* property = kind_.FindProperty(name);
    if (property == nullptr) Unknown("eigenschap", name);
    return *property;
}

Variant RecordObject::get(std::string_view name) {
    const PropertyDecl& property = RequireProperty(name);
    return values_[static_cast<std::size_t>(&property - kind_.Decl.Properties.data())];
}

void RecordObject::set(std::string_view name, const Variant& value) {
    const PropertyDecl& property = RequireProperty(name);
    Variant converted;
    try {
        converted = ToPropertyType(value, property.Type);
    } catch (const Error& error) {
        throw Error("Ongeldige waarde voor " + property.Caption + ": " + error.what());
    }
    values_[static_cast<std::size_t>(&property - kind_.Decl.Properties.data())] = std::move(converted);
}

const SubObjectDecl* RecordObject::FindSubObject(std::string_view name) const {
    for (const SubObjectDecl& decl : kind_.Decl.SubObjects) {
        if (decl.Name == name) return &decl;
    }
    return nullptr;
}

RecordObject& RecordObject::SubObject(const SubObjectDecl& decl) {
    auto found = subObjects_.find(decl.Name);
    if (found != subObjects_.end()) return *found->second;
    auto sub = std::make_unique<RecordObject>(*Catalogue::Instance().FindKind(decl.Kind), this);
    auto link = links_.find(decl.Column);
    if (stored_ && link != links_.end() && link->second) {
        Translated([&] { return sub->LoadByKey(*link->second); });
    }
    return *subObjects_.emplace(decl.Name, std::move(sub)).first->second;
}

BusinessObject& RecordObject::Object(std::string_view name) {
    const SubObjectDecl* decl = FindSubObject(name);
    if (decl == nullptr) Unknown("object", name);
    return SubObject(*decl);
}

BusinessObject* RecordObject::ObjectOrNull(std::string_view name) { return &Object(name); }

CodeList& RecordObject::List(std::string_view name) {
    auto found = codeLists_.find(name);
    if (found != codeLists_.end()) return *found->second;
    for (const CodeListDecl& decl : kind_.Decl.CodeLists) {
        if (decl.Name == name) {
            const PropertyDecl& property = RequireProperty(decl.Property);
            return *codeLists_.emplace(decl.Name, std::make_unique<RecordCodeList>(*this, property)).first->second;
        }
    }
    Unknown("codelijst", name);
}

RecordLines& RecordObject::Collection(const CollectionDecl& decl) {
    auto found = collections_.find(decl.Name);
    if (found != collections_.end()) return *found->second;
    auto lines = std::make_unique<RecordLines>(*this, *Catalogue::Instance().FindKind(decl.Kind));
    return *collections_.emplace(decl.Name, std::move(lines)).first->second;
}

LineCollection& RecordObject::Lines(std::string_view name) {
    for (const CollectionDecl& decl : kind_.Decl.Collections) {
        if (decl.Name == name) {
            RecordLines& lines = Collection(decl);
            Translated([&] {
                lines.Load();
                return 0;
            });
            return lines;
        }
    }
    Unknown("regelverzameling", name);
}

saldo::FreeFields& RecordObject::FreeFields() {
    if (!kind_.Decl.FreeFields) throw Error(Kind() + " heeft geen vrije velden.");
    if (!freeFields_) freeFields_ = std::make_unique<RecordFreeFields>(*this);
    return *freeFields_;
}

void RecordObject::SetFreeValue(const std::string& column, std::optional<std::string> stored) {
    freeValues_[column] = std::move(stored);
    freeChanged_.insert(column);
}

std::optional<std::string> RecordObject::FreeValue(const std::string& column) const {
    auto found = freeValues_.find(column);
    return found == freeValues_.end() ? std::nullopt : found->second;
}

Variant RecordObject::Call(std::string_view method, const std::vector<Variant>& arguments) {
    auto found = kind_.Decl.Methods.find(method);
    if (found == kind_.Decl.Methods.end()) Unknown("methode", method);
    return Translated([&] { return found->second(*this, arguments); });
}

void RecordObject::CollectErrors(std::vector<std::string>& errors, const std::string& prefix) {
    ServerAdministration& server = Server();
    const KindDecl& decl = kind_.Decl;
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        const PropertyDecl& property = decl.Properties[i];
        const Variant& value = values_[i];
        const bool isKey = !decl.Line && i == kind_.KeyIndex;
        if (value.IsEmpty()) {
            if (property.Required && !(isKey && decl.AutoNumber)) errors.push_back(prefix + property.Caption + " is verplicht.");
            continue;
        }
        if (property.Type == ValueType::Text && property.Length > 0 &&
            CharacterCount(value.AsText()) > static_cast<std::size_t>(property.Length)) {
            errors.push_back(prefix + property.Caption + " is te lang (ten hoogste " + std::to_string(property.Length) +
                             " tekens).");
        }
        if (!property.CodeTable.empty() && !server.FindCode(property.CodeTable, value.AsText())) {
            const CodeTableDecl* table = Catalogue::Instance().FindCodeTable(property.CodeTable);
            errors.push_back(prefix + "Onbekende " + table->Caption + " " + Quoted(value.AsText()) + ".");
        }
    }
    if (!decl.Line) {
        const PropertyDecl& key = kind_.KeyProperty();
        const std::optional<std::string> keyText = ToStored(values_[kind_.KeyIndex], key.Type);
        if (stored_ && keyText != storedKey_) {
            errors.push_back(prefix + key.Caption + " van een bestaande " + decl.Caption + " kan niet gewijzigd worden.");
        } else if (!stored_ && keyText && KeyInUse(*keyText)) {
            errors.push_back(prefix + Capitalised(decl.Caption) + " met " + key.Caption + " " + *keyText + " bestaat al.");
        }
    }
    for (const SubObjectDecl& sub : decl.SubObjects) {
        // An owned part of a new record is checked (and made) always, one of a
        // stored record only when it was touched.
        if (!sub.Owned || (stored_ && subObjects_.count(sub.Name) == 0)) continue;
        RecordObject& object = SubObject(sub);
        object.CollectErrors(errors, prefix + Capitalised(object.kind_.Decl.Caption) + ": ");
    }
    for (auto& [name, lines] : collections_) {
        const server::Kind& lineKind = lines->LineKind();
        std::set<std::string> lineKeys;
        int number = 0;
        for (auto& line : lines->Visible()) {
            ++number;
            line->CollectErrors(errors, prefix + Capitalised(lineKind.Decl.Caption) + " " + std::to_string(number) + ": ");
            if (lineKind.Decl.LineKey.empty()) continue;
            const Variant& lineKey = line->values_[lineKind.LineKeyIndex];
            if (!lineKey.IsEmpty() && !lineKeys.insert(lineKey.AsText()).second) {
                errors.push_back(prefix + lineKind.Decl.Properties[lineKind.LineKeyIndex].Caption + " " +
                                 lineKey.AsText() + " komt meer dan eens voor.");
            }
        }
    }
}

bool RecordObject::Valid() { return ErrorText().empty(); }

std::string RecordObject::ErrorText() {
    std::vector<std::string> errors;
    Translated([&] {
        CollectErrors(errors, "");
        return 0;
    });
    return Joined(errors);
}

}  // namespace saldo::server
