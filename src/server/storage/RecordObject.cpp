/*
 * Gives each declared kind its run-time behaviour: values by property name, sub-objects, selected
 * lines, code lists, line collections, free fields and declared methods. Values are held by
 * property position in declaration order. An object reaches its administration through Attach or
 * through its chain of owners, so sub-objects and lines a record makes share the record's
 * connection. Parts are made on first use and cached by name, and linked sub-objects and lines
 * read their stored data at that moment. Database failures in those loads and in declared methods
 * reach the caller as saldo::Error starting with "Databasefout: ".
 */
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
    // Every new object starts from ResetToNew, so its values are the declared defaults and nothing
    // counts as stored.
    ResetToNew();
}

RecordObject::~RecordObject() = default;

void RecordObject::ResetToNew() {
    values_.clear();
    for (const PropertyDecl& property : kind_.Decl.Properties) {
        // A default is written as stored text and converted to the property's type; a property
        // without a default starts empty.
        values_.push_back(property.Default.empty() ? Variant() : FromStored(property.Default, property.Type));
    }
    stored_ = false;
    storedKey_.reset();
    storedSecondKey_.reset();
    position_ = 0;
    deleteMarked_ = false;
    // The cached sub-objects and line collections are discarded here, so their contents are made
    // again on next use.
    links_.clear();
    subObjects_.clear();
    collections_.clear();
    freeValues_.clear();
    freeChanged_.clear();
}

// Only an open ServerAdministration is accepted; on either failure the object keeps the binding it
// had.
void RecordObject::Attach(Administration& administration) {
    auto* server = dynamic_cast<ServerAdministration*>(&administration);
    if (server == nullptr) throw Error("Deze administratie hoort niet bij de ingebouwde Saldo-server.");
    if (!server->IsOpen()) throw Error("De administratie is niet geopend.");
    administration_ = server;
}

bool RecordObject::IsAttached() const {
    // Walks up through the owners, so a line or sub-object of an attached record counts as
    // attached without its own Attach.
    for (const RecordObject* object = this; object != nullptr; object = object->owner_) {
        if (object->administration_ != nullptr) return true;
    }
    return false;
}

// The nearest binding up the owner chain wins; an object with none anywhere in the chain throws.
ServerAdministration& RecordObject::Server() {
    if (administration_ != nullptr) return *administration_;
    if (owner_ != nullptr) return owner_->Server();
    throw Error(Kind() + " is niet aan een administratie gekoppeld (Attach ontbreekt).");
}

const std::string& RecordObject::Table() const {
    // A line's row lives in its collection's table, which can differ per collection of the same
    // line kind.
    return collection_ != nullptr ? collection_->Table() : kind_.Decl.Table;
}

const std::string& RecordObject::FreeFieldTable() const { return Table(); }

void RecordObject::Unknown(const std::string& what, std::string_view name) const {
    throw Error(Kind() + " kent geen " + what + " " + Quoted(name) + ".");
}

const PropertyDecl& RecordObject::RequireProperty(std::string_view name) const {
    const PropertyDecl* property = kind_.FindProperty(name);
    if (property == nullptr) Unknown("eigenschap", name);
    return *property;
}

std::size_t RecordObject::PropertyPosition(const PropertyDecl& property) const {
    // The position is the pointer's offset in the kind's Properties vector, so `property` must
    // come from this kind's declaration, as RequireProperty guarantees.
    return static_cast<std::size_t>(&property - kind_.Decl.Properties.data());
}

Variant RecordObject::get(std::string_view name) { return values_[PropertyPosition(RequireProperty(name))]; }

void RecordObject::set(std::string_view name, const Variant& value) {
    // The value is converted to the property's type first, and a failed conversion is reported
    // with the property's caption; the stored value stays unchanged on any failure.
    const PropertyDecl& property = RequireProperty(name);
    Variant converted;
    try {
        converted = ToPropertyType(value, property.Type);
    } catch (const Error& error) {
        throw Error("Ongeldige waarde voor " + property.Caption + ": " + error.what());
    }
    // A reference is only checked when the value is not empty and the object is attached, so an
    // unattached object can be filled now and checked later by ErrorText.
    if (!property.RefersTo.empty() && !converted.IsEmpty() && IsAttached()) CheckReference(property, converted);
    values_[PropertyPosition(property)] = std::move(converted);
}

void RecordObject::CheckReference(const PropertyDecl& property, const Variant& value) {
    RecordObject referred(kind_.Owner->RequireKind(property.RefersTo), this);
    if (!referred.Exists(value)) {
        throw Error(Capitalised(referred.kind_.Decl.Caption) + " " + value.AsText() + " bestaat niet.");
    }
}

const SubObjectDecl* RecordObject::FindSubObject(std::string_view name) const {
    for (const SubObjectDecl& decl : kind_.Decl.SubObjects) {
        if (decl.Name == name) return &decl;
    }
    return nullptr;
}

// Made once and cached by name. A linked sub-object is read by its link key only when this record
// is stored and the link is not NULL; if LoadByKey finds nothing, the sub-object stays new.
RecordObject& RecordObject::SubObject(const SubObjectDecl& decl) {
    auto found = subObjects_.find(decl.Name);
    if (found != subObjects_.end()) return *found->second;
    auto sub = std::make_unique<RecordObject>(kind_.Owner->RequireKind(decl.Kind), this);
    if (!decl.Column.empty()) {
        auto link = links_.find(decl.Column);
        if (stored_ && link != links_.end() && link->second) {
            Translated([&] { return sub->LoadByKey(*link->second, std::nullopt); });
        }
    }
    return *subObjects_.emplace(decl.Name, std::move(sub)).first->second;
}

RecordObject& RecordObject::SubObjectNamed(std::string_view name) {
    const SubObjectDecl* decl = FindSubObject(name);
    if (decl == nullptr) Unknown("object", name);
    return SubObject(*decl);
}

BusinessObject& RecordObject::Object(std::string_view name) {
    // A sub-object is made on first use, also an optional one (to be loaded
    // by the caller); a selected line exists or not.
    if (const SubObjectDecl* decl = FindSubObject(name)) return SubObject(*decl);
    if (BusinessObject* object = ObjectOrNull(name)) return *object;
    throw Error(Capitalised(kind_.Decl.Caption) + " heeft geen " + std::string(name) + ".");
}

BusinessObject* RecordObject::ObjectOrNull(std::string_view name) {
    if (const SubObjectDecl* decl = FindSubObject(name)) {
        // An optional sub-object that was not made yet gives null unless this record is stored and
        // has a link key, so no empty object is made for a missing link.
        if (decl->Optional && subObjects_.count(decl->Name) == 0) {
            auto link = links_.find(decl->Column);
            if (!stored_ || link == links_.end() || !link->second) return nullptr;
        }
        return &SubObject(*decl);
    }
    // A selection gives the first visible line whose flag property is set and true, and null when
    // no line has it set.
    for (const SelectionDecl& selection : kind_.Decl.Selections) {
        if (selection.Name != name) continue;
        RecordLines& lines = LineCollectionNamed(selection.Collection);
        const std::size_t flag = lines.LineKind().PropertyIndex.find(selection.Property)->second;
        for (auto& line : lines.Visible()) {
            const Variant& value = line->values_[flag];
            if (!value.IsEmpty() && value.AsBoolean()) return line.get();
        }
        return nullptr;
    }
    Unknown("object", name);
}

CodeList& RecordObject::List(std::string_view name) {
    auto found = codeLists_.find(name);
    if (found != codeLists_.end()) return *found->second;
    for (const CodeListDecl& decl : kind_.Decl.CodeLists) {
        if (decl.Name == name) {
            const PropertyDecl& property = RequireProperty(decl.Property);
            // Each code list is built once for its declared property and then reused under its
            // name.
            return *codeLists_.emplace(decl.Name, std::make_unique<RecordCodeList>(*this, property)).first->second;
        }
    }
    Unknown("codelijst", name);
}

RecordLines& RecordObject::CollectionFor(const CollectionDecl& decl) {
    auto found = collections_.find(decl.Name);
    if (found != collections_.end()) return *found->second;
    auto lines = std::make_unique<RecordLines>(*this, kind_.Owner->RequireKind(decl.Kind), decl);
    return *collections_.emplace(decl.Name, std::move(lines)).first->second;
}

RecordLines& RecordObject::LineCollectionNamed(std::string_view name) {
    for (const CollectionDecl& decl : kind_.Decl.Collections) {
        if (decl.Name == name) {
            RecordLines& lines = CollectionFor(decl);
            // Reading the stored lines here makes every named collection arrive loaded, with
            // database failures translated.
            Translated([&] {
                lines.Load();
                return 0;
            });
            return lines;
        }
    }
    Unknown("regelverzameling", name);
}

LineCollection& RecordObject::Lines(std::string_view name) { return LineCollectionNamed(name); }

saldo::FreeFields& RecordObject::FreeFields() {
    if (!kind_.Decl.FreeFields) throw Error(Kind() + " heeft geen vrije velden.");
    // The kind must declare free fields; the accessor is made once and shares this object's free
    // values.
    if (!freeFields_) freeFields_ = std::make_unique<RecordFreeFields>(*this);
    return *freeFields_;
}

void RecordObject::SetFreeValue(const std::string& column, std::optional<std::string> stored) {
    freeValues_[column] = std::move(stored);
    // Marks the column even when the value is unchanged, so the next store writes it.
    freeChanged_.insert(column);
}

std::optional<std::string> RecordObject::FreeValue(const std::string& column) const {
    auto found = freeValues_.find(column);
    // A column never read or set gives nullopt, the same as a stored NULL.
    return found == freeValues_.end() ? std::nullopt : found->second;
}

Variant RecordObject::Call(std::string_view method, const std::vector<Variant>& arguments) {
    auto found = kind_.Decl.Methods.find(method);
    if (found == kind_.Decl.Methods.end()) Unknown("methode", method);
    return Translated([&] { return found->second(*this, arguments); });
}

BusinessObject& RecordObject::CallObject(std::string_view method, const std::vector<Variant>& arguments) {
    auto found = kind_.Decl.ObjectMethods.find(method);
    if (found == kind_.Decl.ObjectMethods.end()) Unknown("methode", method);
    BusinessObject* object = Translated([&] { return &found->second(*this, arguments); });
    return *object;
}

// A kept object lives until this object is destroyed, so the reference a method returns stays
// valid that long.
RecordObject& RecordObject::Keep(std::unique_ptr<RecordObject> object) {
    kept_.push_back(std::move(object));
    return *kept_.back();
}

}  // namespace saldo::server
