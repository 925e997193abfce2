// The one implementation of every declared object kind: a record (or a line
// of one) whose properties, sub-objects, code lists, line collections and
// free fields come from its catalogue declaration.
//
// The work is split by phase:
//   RecordObject.cpp  - properties and parts by name, checks (Valid)
//   RecordStorage.cpp - Retrieve, Exists, Update and Delete in SQL
//   RecordLineStorage.cpp - storing the lines of a record
//   RecordParts.cpp   - code lists, line collections, free fields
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
    RecordLines(RecordObject& owner, const Kind& lineKind) : owner_(owner), lineKind_(lineKind) {}
    int Count() override;
    BusinessObject& Item(int position) override;
    BusinessObject& Add() override;

    // Hides a line from the collection; a stored line is removed by the next
    // Update of the owner. The object stays alive for whoever holds it.
    void Remove(RecordObject& line);

    const Kind& LineKind() const { return lineKind_; }
    std::vector<std::unique_ptr<RecordObject>>& Visible() { return lines_; }
    std::vector<std::unique_ptr<RecordObject>>& Removed() { return removed_; }
    // Reads the stored lines of the owner (once).
    void Load();

private:
    RecordObject& owner_;
    const Kind& lineKind_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<RecordObject>> lines_;
    std::vector<std::unique_ptr<RecordObject>> removed_;
};

class RecordObject final : public BusinessObject {
public:
    // `owner` is the record a sub-object or line belongs to (not owned).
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
    bool Valid() override;
    std::string ErrorText() override;
    void Update() override;
    void Delete() override;

    // Used by the parts and by other records.
    const server::Kind& Declaration() const { return kind_; }
    ServerAdministration& Server();
    bool IsStored() const { return stored_; }
    const std::optional<std::string>& StoredKey() const { return storedKey_; }

    // Sets the record from a row of its table: `row` holds the stored text
    // of each of `columns`, which are ColumnsToRead() (as Sql().Columns).
    void Load(const std::vector<std::string>& columns, const StoredRow& row);
    // The columns to read for a record of this kind.
    std::vector<std::string> ColumnsToRead();
    // The kind's SQL texts for this administration; the key statements only
    // for kinds that are not lines.
    const ServerAdministration::KindSql& Sql();
    // Line bookkeeping.
    int Position() const { return position_; }
    void SetPosition(int position) { position_ = position; }
    void MarkStored() { stored_ = true; }

    // Free fields (the parts' storage).
    void SetFreeValue(const std::string& column, std::optional<std::string> stored);
    std::optional<std::string> FreeValue(const std::string& column) const;

    // Checks, storage (RecordStorage.cpp); run inside the owner's transaction.
    void CollectErrors(std::vector<std::string>& errors, const std::string& prefix);
    std::string Store(AfterCommit& after);
    void StoreLines(const std::string& parentKey, AfterCommit& after);
    void StoreLine(const std::string& parentKey, int position, const std::optional<std::string>& lineKey,
                   AfterCommit& after);

private:
    const PropertyDecl& RequireProperty(std::string_view name) const;
    const SubObjectDecl* FindSubObject(std::string_view name) const;
    // The sub-object; created (and loaded when linked) on first use.
    RecordObject& SubObject(const SubObjectDecl& decl);
    RecordLines& Collection(const CollectionDecl& decl);
    [[noreturn]] void Unknown(const std::string& what, std::string_view name) const;

    // Storage helpers (RecordStorage.cpp).
    std::optional<std::string> KeyText(const Variant& key) const;
    bool LoadByKey(const std::string& keyText);
    bool KeyInUse(const std::string& keyText);
    std::string NextNumber();
    void Remove(AfterCommit& after);
    std::optional<std::string> StoredValue(std::size_t property);
    void ResetToNew();

    const server::Kind& kind_;
    RecordObject* owner_;
    RecordLines* collection_;
    ServerAdministration* administration_ = nullptr;

    std::vector<Variant> values_;
    bool stored_ = false;
    std::optional<std::string> storedKey_;
    int position_ = 0;  // lines: their number within the owner, 0 when new
    bool deleteMarked_ = false;

    // Sub-object link column -> stored key, as read.
    std::map<std::string, std::optional<std::string>> links_;
    std::map<std::string, std::unique_ptr<RecordObject>, std::less<>> subObjects_;
    std::map<std::string, std::unique_ptr<RecordCodeList>, std::less<>> codeLists_;
    std::map<std::string, std::unique_ptr<RecordLines>, std::less<>> collections_;
    std::unique_ptr<RecordFreeFields> freeFields_;
    // "VV" column -> stored text; `freeChanged_` lists those set since reading.
    std::map<std::string, std::optional<std::string>> freeValues_;
    std::set<std::string> freeChanged_;
};

}  // namespace saldo::server
