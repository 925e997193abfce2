// The catalogue of object kinds the server knows. Every kind is a
// declaration: its table and key, its properties (column, type, required or
// not, code table, the record kind it refers to), its code lists,
// sub-objects, line collections, free fields and the few rules that are code
// (hooks). One generic implementation (RecordObject) serves every kind;
// adding a kind means adding a declaration in src/server/kinds/.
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

class RecordObject;
class Catalogue;

enum class ValueType { Text, Integer, Double, Currency, Date, Boolean };

// How a property of a filter kind restricts the records of an
// administration collection (see AdministrationCollectionDecl).
enum class FilterComparison {
    None,          // not a filter condition
    Key,           // set: column = value; not set: column IS NULL
    Equal,         // set: column = value; not set: no condition
    NullOrAtLeast, // set: column IS NULL OR column >= value
    NullOrAtMost,  // set: column IS NULL OR column <= value
};

struct PropertyDecl {
    std::string Name{};          // as the contract names it, e.g. "SearchName"
    // The column of the kind's table (of the filtered table, for a filter
    // kind); empty for a property that lives in the object only.
    std::string Column{};
    ValueType Type = ValueType::Text;
    int Length = 0;            // text: the most characters it takes
    bool Required = false;
    std::string CodeTable{};     // the code table its values come from, or empty
    // The record kind whose key the value is, or empty. Setting an unknown
    // key throws at once (when the object is attached), Valid refuses it, and
    // the referred record cannot be deleted while this column names it.
    std::string RefersTo{};
    std::string Caption{};       // Dutch, for messages: "Zoeknaam"
    std::string Default{};       // stored text of a new record when never set
    FilterComparison Comparison = FilterComparison::None;
};

// A code list belongs to one property and uses that property's code table.
struct CodeListDecl {
    std::string Name{};          // "CountryList"
    std::string Property{};      // "Country"
};

// A record object reached from another one by name.
//  - Owned: stored together with its owner, in the owner's transaction; the
//    owner's Column holds its key. Made (empty) on first use.
//  - Referenced (not Owned) with a Column: the caller loads it (Retrieve);
//    the owner's Column stores its key. Required: Valid refuses the owner
//    without it. Optional: ObjectOrNull gives nullptr while none is linked.
//  - Without Column: an object of its own that the owner only hands out
//    (a journal's new transaction, say); it is stored by its own Update.
struct SubObjectDecl {
    std::string Name{};          // "Organization"
    std::string Kind{};          // "TOrganization"
    std::string Column{};        // column of the owner's table holding its key
    bool Owned = true;
    bool Required = false;
    bool Optional = false;
};

// A line collection of a record. The lines live in Table (the line kind's
// own table when empty), keyed by the parent's key in ParentColumn and their
// number within the parent in PositionColumn, so one line kind can serve
// several parent kinds. Lines of a line (a ledger line's VAT lines) keep the
// record's key in ParentColumn and their parent line's number in
// ParentLineColumn; deeper nesting is not offered.
struct CollectionDecl {
    std::string Name{};          // "Persons"
    std::string Kind{};          // a line kind, e.g. "TPerson"
    std::string ParentColumn{};  // "CDRELATIE"
    std::string PositionColumn = "VOLGNR";
    std::string Table{};         // empty: the line kind's table
    std::string ParentLineColumn{};  // lines of a line only
};

// A line of a collection chosen by a rule: the first line whose boolean
// property is true ("the preferred supplier", or none).
struct SelectionDecl {
    std::string Name{};          // "PreferredSupplier"
    std::string Collection{};    // "Suppliers"
    std::string Property{};      // "Preferred"
};

// Another table whose rows refer to a record of this kind; the record cannot
// be deleted while such rows exist. References through sub-objects,
// RefersTo properties and linked lines are found by the catalogue itself.
struct DependentDecl {
    std::string Table{};
    std::string Column{};
};

// The rules of a kind that are code, not declarations. Each runs inside the
// Update's database transaction (Check also from Valid), gets the object and
// may use its public interface; a hook throws saldo::Error to refuse.
struct KindHooks {
    // Adds Dutch messages (each starting with `prefix`) to `errors`.
    std::function<void(RecordObject&, std::vector<std::string>& errors, const std::string& prefix)> Check;
    // Before the record's row is written (numbers, derived values).
    std::function<void(RecordObject&)> BeforeStore;
    // After the record and its lines are written.
    std::function<void(RecordObject&)> AfterStore;
    // Before a stored record is removed (its lines are removed with it).
    std::function<void(RecordObject&)> BeforeRemove;
};

using MethodFunction = std::function<Variant(RecordObject&, const std::vector<Variant>&)>;
using ObjectMethodFunction = std::function<BusinessObject&(RecordObject&, const std::vector<Variant>&)>;

struct KindDecl {
    std::string Name{};          // "TOrganization"
    std::string Caption{};       // Dutch, for messages: "relatie"
    // The table; empty for a kind that is never stored (a filter, a journal
    // that hands out transactions).
    std::string Table{};
    std::string Key{};           // key property; empty for line kinds and kinds without table
    // Second key part (products: the article number and a second part);
    // Retrieve and Exists with one part use its Default.
    std::string SecondKey{};
    bool AutoNumber = false;   // integer key: the next free number when not set
    // Line kinds live in a collection of a parent record.
    bool Line = false;
    std::string LineKey{};       // property unique within the parent; numbered when empty
    bool FreeFields = false;   // free fields are "VV" columns of Table
    std::vector<PropertyDecl> Properties{};
    // Columns of Table that the object does not offer (written by direct SQL).
    std::vector<PropertyDecl> TableOnly{};
    std::vector<CodeListDecl> CodeLists{};
    std::vector<SubObjectDecl> SubObjects{};
    std::vector<CollectionDecl> Collections{};
    std::vector<SelectionDecl> Selections{};
    std::vector<DependentDecl> Dependents{};
    KindHooks Hooks{};
    // Operations offered through Call and CallObject.
    std::map<std::string, MethodFunction, std::less<>> Methods{};
    std::map<std::string, ObjectMethodFunction, std::less<>> ObjectMethods{};
};

struct CodeTableDecl {
    std::string Table{};         // "LAND"
    std::string Caption{};       // Dutch, for messages: "landcode"
    // Columns besides CODE and OMSCHRIJVING (a VAT code's percentage, say).
    std::vector<PropertyDecl> Columns{};
    // Rows a new demonstration administration gets: code, description, then
    // one stored text per column of Columns.
    std::vector<std::vector<std::string>> Demonstration{};
};

// A collection of records reached from the administration
// (Administration::Collection), restricted by the properties of a filter
// kind whose Comparison is set.
struct AdministrationCollectionDecl {
    std::string Name{};          // "SpecPrices"
    std::string Kind{};          // record kind of the items
    std::string FilterKind{};    // kind without table; empty: no filter
    // Delete on an item removes it at once (no Update needed).
    bool DeleteAtOnce = false;
};

// The declarations of one family of kinds (one file of src/server/kinds/).
struct KindFamily {
    std::vector<KindDecl> Kinds{};
    std::vector<CodeTableDecl> CodeTables{};
    std::vector<AdministrationCollectionDecl> AdministrationCollections{};
};

// A declared kind with its look-ups prepared.
struct Kind {
    KindDecl Decl;
    const Catalogue* Owner = nullptr;
    std::map<std::string, std::size_t, std::less<>> PropertyIndex;
    std::size_t KeyIndex = 0;        // valid when Decl.Key is set
    std::size_t SecondKeyIndex = 0;  // valid when Decl.SecondKey is set
    std::size_t LineKeyIndex = 0;    // valid when Decl.LineKey is set
    std::vector<DependentDecl> Dependents;  // declared and derived

    const PropertyDecl* FindProperty(std::string_view name) const;
    const PropertyDecl& KeyProperty() const { return Decl.Properties[KeyIndex]; }
    bool HasSecondKey() const { return !Decl.SecondKey.empty(); }
    const PropertyDecl& SecondKeyProperty() const { return Decl.Properties[SecondKeyIndex]; }
    bool Stored() const { return !Decl.Table.empty(); }
    // A record kind: stored, not a line, with a key.
    bool IsRecord() const { return Stored() && !Decl.Line; }
};

class Catalogue {
public:
    // The one catalogue of the program, built from the families of
    // src/server/kinds/.
    static const Catalogue& Instance();

    // Checks the declarations and prepares them; throws std::logic_error
    // naming the kind and what is wrong with its declaration.
    explicit Catalogue(std::vector<KindFamily> families);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    const Kind* FindKind(std::string_view name) const;
    // As FindKind, but throws saldo::Error for an unknown kind.
    const Kind& RequireKind(std::string_view name) const;
    const CodeTableDecl* FindCodeTable(std::string_view table) const;
    const AdministrationCollectionDecl* FindAdministrationCollection(std::string_view name) const;
    const std::vector<Kind>& Kinds() const { return kinds_; }
    const std::vector<CodeTableDecl>& CodeTables() const { return codeTables_; }
    // Tables that carry free fields ("RELATIE", "REL_DEB", "PERSOON", ...).
    std::vector<std::string> FreeFieldTables() const;
    // The table of a collection's lines.
    std::string LineTable(const CollectionDecl& collection) const;

private:
    void Check();

    std::vector<Kind> kinds_;
    std::vector<CodeTableDecl> codeTables_;
    std::vector<AdministrationCollectionDecl> administrationCollections_;
};

// The families, one function per file of src/server/kinds/.
KindFamily OrganizationFamily();
KindFamily CustomerFamily();
KindFamily ProductFamily();
// Code tables shared by several families (countries, currencies, ledger
// accounts, ...).
KindFamily SharedCodeTables();

}  // namespace saldo::server
