// The catalogue of object kinds the server knows. Every kind is a
// declaration: its table and key, its properties (column, type, required or
// not, code table), its code lists, sub-objects, line collections and whether
// its table carries free fields. One generic implementation (RecordObject)
// serves every kind; adding a kind means adding a declaration.
//
// Storage conventions (portable SQL): text VARCHAR(n); integer INTEGER;
// double DOUBLE PRECISION; currency NUMERIC(19,4); date TIMESTAMP written as
// "jjjj-mm-dd" (with " uu:mm:ss" when it has a time of day); boolean CHAR(1)
// "J"/"N".
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "saldo/Saldo.h"

namespace saldo::server {

enum class ValueType { Text, Integer, Double, Currency, Date, Boolean };

struct PropertyDecl {
    std::string Name;          // as the contract names it, e.g. "SearchName"
    std::string Column;        // e.g. "ZOEKNAAM"
    ValueType Type = ValueType::Text;
    int Length = 0;            // text: the most characters it takes
    bool Required = false;
    std::string CodeTable;     // the code table its values come from, or empty
    std::string Caption;       // Dutch, for messages: "Zoeknaam"
    std::string Default;       // stored text of a new record when never set
};

// A code list belongs to one property and uses that property's code table.
struct CodeListDecl {
    std::string Name;          // "CountryList"
    std::string Property;      // "Country"
};

// A record object reached from another one. An owned sub-object is stored
// together with its owner, in the owner's transaction; a referenced one is
// only retrieved through it, and the owner stores its key.
struct SubObjectDecl {
    std::string Name;          // "Organization"
    std::string Kind;          // "TOrganization"
    std::string Column;        // column of the owner's table holding its key
    bool Owned = true;
};

struct CollectionDecl {
    std::string Name;          // "Persons"
    std::string Kind;          // a line kind, e.g. "TPerson"
};

// Another table whose rows refer to a record of this kind; the record cannot
// be deleted while such rows exist. References through sub-objects are found
// by the catalogue itself.
struct DependentDecl {
    std::string Table;
    std::string Column;
};

struct KindDecl {
    std::string Name;          // "TOrganization"
    std::string Caption;       // Dutch, for messages: "relatie"
    std::string Table;         // "RELATIE"
    std::string Key;           // key property; empty for line kinds
    bool AutoNumber = false;   // integer key: the next free number when not set
    // Line kinds live in a collection of a parent record.
    bool Line = false;
    std::string ParentColumn;  // column with the parent's key
    std::string PositionColumn;  // the line's number within its parent
    std::string LineKey;       // property unique within the parent; numbered when empty
    bool FreeFields = false;   // free fields are "VV" columns of Table
    std::vector<PropertyDecl> Properties;
    // Columns of Table that the object does not offer (written by direct SQL).
    std::vector<PropertyDecl> TableOnly;
    std::vector<CodeListDecl> CodeLists;
    std::vector<SubObjectDecl> SubObjects;
    std::vector<CollectionDecl> Collections;
    std::vector<DependentDecl> Dependents;
    // Operations offered through Call, for the few rules that are code.
    std::map<std::string, std::function<Variant(BusinessObject&, const std::vector<Variant>&)>, std::less<>> Methods;
};

struct CodeTableDecl {
    std::string Table;         // "LAND"
    std::string Caption;       // Dutch, for messages: "landcode"
    // Codes (with description) that a new demonstration administration gets.
    std::vector<std::pair<std::string, std::string>> Demonstration;
};

// A declared kind with its look-ups prepared.
struct Kind {
    KindDecl Decl;
    std::map<std::string, std::size_t, std::less<>> PropertyIndex;
    std::size_t KeyIndex = 0;      // valid when Decl.Key is set
    std::size_t LineKeyIndex = 0;  // valid when Decl.LineKey is set
    std::vector<DependentDecl> Dependents;  // declared and derived

    const PropertyDecl* FindProperty(std::string_view name) const;
    const PropertyDecl& KeyProperty() const { return Decl.Properties[KeyIndex]; }
};

class Catalogue {
public:
    // The one catalogue of the program, built from the declarations.
    static const Catalogue& Instance();

    const Kind* FindKind(std::string_view name) const;
    const CodeTableDecl* FindCodeTable(std::string_view table) const;
    const std::vector<Kind>& Kinds() const { return kinds_; }
    const std::vector<CodeTableDecl>& CodeTables() const { return codeTables_; }
    // Tables that carry free fields ("RELATIE", "REL_DEB", "PERSOON", ...).
    std::vector<std::string> FreeFieldTables() const;

    Catalogue(std::vector<KindDecl> kinds, std::vector<CodeTableDecl> codeTables);

private:
    std::vector<Kind> kinds_;
    std::vector<CodeTableDecl> codeTables_;
};

// The declarations, one function per family of kinds.
std::vector<KindDecl> OrganizationKinds();
std::vector<KindDecl> CustomerKinds();
std::vector<CodeTableDecl> CodeTables();

}  // namespace saldo::server
