// The one implementation of every declared object kind: a record (or a line
// of one, or an object that is never stored) whose properties, sub-objects,
// code lists, line collections and free fields come from its catalogue
// declaration. Rules that are code live in the kind's hooks, which get this
// object and use its public interface.
//
// The work is split by phase:
//   RecordObject.cpp      - properties and parts by name, methods
//   RecordChecks.cpp      - Valid and ErrorText (checks of the declaration, the kind's Check hook)
//   RecordStorage.cpp     - Retrieve, Exists, Update and Delete of records in SQL
//   RecordLineStorage.cpp - reading and storing the lines of a record
//   RecordParts.cpp       - code lists, line collections, free fields
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "saldo/Saldo.h"
#include "server/Catalogue.h"
#include "server/administration/ServerAdministration.h"

namespace saldo::server {

class RecordObject;
class RecordLines;

// What an Update changes in the objects once its transaction has committed;
// a failed Update leaves the objects as they were.
using AfterCommit = std::vector<std::function<void()>>;

// The stored text of each column of a row, in the order of its columns.
using StoredRow = std::vector<std::optional<std::string>>;

class RecordCodeList final : public CodeList {
public:
    RecordCodeList(RecordObject& owner, const PropertyDecl& property);
    std::string Resolve(const Variant& value) override;
    std::string CodeFor(const Variant& value) override;

private:
    RecordObject& owner_;
    const PropertyDecl& property_;
};

class RecordFreeFields final : public FreeFields {
public:
    explicit RecordFreeFields(RecordObject& owner) : owner_(owner) {}
    void SetValue(const std::string& name, const Variant& value) override;
    Variant Value(const std::string& name) override;

private:
    RecordObject& owner_;
};

class RecordLines final : public LineCollection {
public:
    RecordLines(RecordObject& owner, const Kind& lineKind, const CollectionDecl& decl);
    int Count() override;
    BusinessObject& Item(int position) override;
    BusinessObject& Add() override;

    // Hides a line from the collection; a stored line is removed by the next
    // Update of the owner. The object stays alive for whoever holds it.
    void Remove(RecordObject& line);

    const Kind& LineKind() const { return lineKind_; }
    const CollectionDecl& Decl() const { return decl_; }
    const std::string& Table() const { return table_; }
    RecordObject& Owner() { return owner_; }
    std::vector<std::unique_ptr<RecordObject>>& Visible() { return lines_; }
    std::vector<std::unique_ptr<RecordObject>>& Removed() { return removed_; }
    // Reads the stored lines of the owner (once).
    void Load();

private:
    RecordObject& owner_;
    const Kind& lineKind_;
    const CollectionDecl& decl_;
    std::string table_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<RecordObject>> lines_;
    std::vector<std::unique_ptr<RecordObject>> removed_;
};

class RecordObject final : public BusinessObject {
public:
    // `owner` is the record a sub-object or line belongs to (not owned);
    // `collection` the collection of a line.
    explicit RecordObject(const server::Kind& kind, RecordObject* owner = nullptr, RecordLines* collection = nullptr);
    ~RecordObject() override;

    std::string Kind() const override { return kind_.Decl.Name; }
    void Attach(Administration& administration) override;
    void Retrieve(const Variant& key) override;
    void Retrieve(const Variant& key, const Variant& second) override;
    bool Exists(const Variant& key) override;
    Variant get(std::string_view name) override;
    void set(std::string_view name, const Variant& value) override;
    BusinessObject& Object(std::string_view name) override;
    BusinessObject* ObjectOrNull(std::string_view name) override;
    CodeList& List(std::string_view name) override;
    LineCollection& Lines(std::string_view name) override;
    saldo::FreeFields& FreeFields() override;
    Variant Call(std::string_view method, const std::vector<Variant>& arguments) override;
    BusinessObject& CallObject(std::string_view method, const std::vector<Variant>& arguments) override;
    bool Valid() override;
    std::string ErrorText() override;
    void Update() override;
    void Delete() override;

    // For hooks, methods and the other parts of the server.
    const server::Kind& Declaration() const { return kind_; }
    ServerAdministration& Server();
    bool IsAttached() const;
    RecordObject* Owner() const { return owner_; }
    RecordLines* Collection() const { return collection_; }
    bool IsStored() const { return stored_; }
    bool IsDeleteMarked() const { return deleteMarked_; }
    // Removed from the database by an Update (or a Delete at once).
    bool IsRemoved() const { return removed_; }
    const std::optional<std::string>& StoredKey() const { return storedKey_; }
    // The line collection by name, its stored lines read.
    RecordLines& LineCollectionNamed(std::string_view name);
    // The sub-object by name (see SubObjectDecl); made on first use.
    RecordObject& SubObjectNamed(std::string_view name);
    // An object a method hands out, kept alive with this object.
    RecordObject& Keep(std::unique_ptr<RecordObject> object);
    // Binds to an administration without the checks of Attach (the server's
    // own objects: filters, collection items).
    void AttachTo(ServerAdministration& administration) { administration_ = &administration; }
    // Makes Delete of a stored record remove it at once (items of an
    // administration collection).
    void SetDeleteAtOnce(bool atOnce) { deleteAtOnce_ = atOnce; }
    // The current values, by property position (filters compare them).
    const std::vector<Variant>& Values() const { return values_; }

    // The table whose "VV" columns are this object's free fields.
    const std::string& FreeFieldTable() const;
    // The table this object's row lives in (a line's collection table).
    const std::string& Table() const;

    // Sets the object from a row of its table: `row` holds the stored text
    // of each of Sql().Columns.
    void Load(const StoredRow& row);
    // The SQL texts of this object's kind (of its collection, for a line) for
    // this administration, built once.
    const ServerAdministration::KindSql& Sql();
    // Loads the record with the given key parts; false when there is none.
    bool LoadByKey(const std::string& keyText, const std::optional<std::string>& secondText);

    // Line bookkeeping.
    int Position() const { return position_; }

    // Free fields (the parts' storage).
    void SetFreeValue(const std::string& column, std::optional<std::string> stored);
    std::optional<std::string> FreeValue(const std::string& column) const;

    // Checks and storage; run inside the owner's transaction.
    void CollectErrors(std::vector<std::string>& errors, const std::string& prefix);
    std::string Store(AfterCommit& after);
    // `rootKey` is the key of the record the lines belong to; `parentLine`
    // the number of the line whose lines these are, if any.
    void StoreLines(const std::string& rootKey, std::optional<int> parentLine, AfterCommit& after);
    void StoreLine(const std::string& rootKey, std::optional<int> parentLine, int position,
                   const std::optional<std::string>& lineKey, AfterCommit& after);
    // The key of the record this object is (or whose line it is).
    std::optional<std::string> RootKey() const;
    void Remove(AfterCommit& after);
    // Runs `work` as one database transaction and applies its AfterCommit
    // actions once it committed; database failures become saldo::Error with
    // `failure` before the database's text.
    void InTransaction(const std::function<void(AfterCommit&)>& work, const std::string& failure);

private:
    const PropertyDecl& RequireProperty(std::string_view name) const;
    std::size_t PropertyPosition(const PropertyDecl& property) const;
    const SubObjectDecl* FindSubObject(std::string_view name) const;
    RecordObject& SubObject(const SubObjectDecl& decl);
    RecordLines& CollectionFor(const CollectionDecl& decl);
    [[noreturn]] void Unknown(const std::string& what, std::string_view name) const;
    void CheckReference(const PropertyDecl& property, const Variant& value);

    // Storage helpers (RecordStorage.cpp).
    std::optional<std::string> KeyText(const Variant& key, const PropertyDecl& property) const;
    std::optional<std::string> SecondKeyText(const Variant* second) const;
    bool KeyInUse(const std::string& keyText, const std::optional<std::string>& secondText);
    std::string NextNumber();
    std::optional<std::string> StoredValue(std::size_t property);
    void ResetToNew();

    const server::Kind& kind_;
    RecordObject* owner_;
    RecordLines* collection_;
    ServerAdministration* administration_ = nullptr;

    std::vector<Variant> values_;
    bool stored_ = false;
    std::optional<std::string> storedKey_;
    std::optional<std::string> storedSecondKey_;
    int position_ = 0;  // lines: their number within the owner, 0 when new
    bool deleteMarked_ = false;
    bool deleteAtOnce_ = false;
    bool removed_ = false;

    // Sub-object link column -> stored key, as read.
    std::map<std::string, std::optional<std::string>> links_;
    std::map<std::string, std::unique_ptr<RecordObject>, std::less<>> subObjects_;
    std::map<std::string, std::unique_ptr<RecordCodeList>, std::less<>> codeLists_;
    std::map<std::string, std::unique_ptr<RecordLines>, std::less<>> collections_;
    std::vector<std::unique_ptr<RecordObject>> kept_;
    std::unique_ptr<RecordFreeFields> freeFields_;
    // "VV" column -> stored text; `freeChanged_` lists those set since reading.
    std::map<std::string, std::optional<std::string>> freeValues_;
    std::set<std::string> freeChanged_;
};

}  // namespace saldo::server
