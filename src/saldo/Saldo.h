// The business-object contract of the Saldo server. It is name-based, like
// late-bound automation: a record object's properties are read and written by
// name as a small variant value, and its sub-objects, code lists, line
// collections and free fields are reached by name. Modes read like the
// description of their behaviour:
//
//     auto org = saldo::CreateObject("TOrganization");
//     org->Attach(administration);
//     org->set("Name", saldo::Variant("Jansen BV"));
//     if (org->Valid()) org->Update();
//
// Every failing call throws saldo::Error carrying the server's (Dutch) text.
// An unknown property, object, list or collection name is an error that names
// the object kind and the name, so a misspelling fails at once.
//
// Ownership: CreateObject and CreateAdministration hand out owning pointers.
// Sub-objects, code lists, collections, lines and free fields returned by
// reference belong to the object they were reached through and live as long
// as it does.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace saldo {

// A failing call of the server. what() is the text for the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Open refused the user name or the password: the one failure of Open that
// the log-on settings mend. Every other failure of Open is a plain Error
// that says its own cause.
class LogOnError : public Error {
public:
    using Error::Error;
};

// An amount as a 64-bit count of ten-thousandths (four decimals).
struct Currency {
    std::int64_t TenThousandths = 0;
    bool operator==(const Currency&) const = default;
};

// A date: days since 30 December 1899, the time of day as fraction.
struct Date {
    double Days = 0;
    bool operator==(const Date&) const = default;
};

// A property value: empty, boolean, 32-bit integer, currency, double, date
// or text (UTF-8).
class Variant {
public:
    enum class Kind { Empty, Boolean, Integer, Currency, Double, Date, Text };

    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(std::int32_t value) : value_(value) {}
    Variant(Currency value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(Date value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(std::string_view value) : value_(std::string(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const { return kind() == Kind::Empty; }

    // Conversions. Text converts to numbers only when it is a number in the
    // invariant notation ("12.5"); a value that cannot be converted throws
    // saldo::Error. Empty converts to "", 0, false.
    //  - AsText: booleans "True"/"False", currency and doubles in the
    //    invariant notation without exponent where possible ("12.5"), dates
    //    "jjjj-mm-dd" (with " uu:mm:ss" when they have a time of day).
    //  - AsBoolean: numbers are true when not 0; text takes true/false,
    //    waar/onwaar, ja/nee, j/n and 1/0 without regard to case.
    //  - AsInteger: only whole values within 32 bits.
    //  - AsCurrency: rounds to four decimals, half to even; text is read
    //    exactly, not through a double.
    //  - AsDate: numbers are days; text is "jjjj-mm-dd", optionally followed
    //    by " uu:mm" or " uu:mm:ss"; a boolean is refused.
    std::string AsText() const;
    bool AsBoolean() const;
    std::int32_t AsInteger() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    Date AsDate() const;

    bool operator==(const Variant&) const = default;

private:
    std::variant<std::monostate, bool, std::int32_t, Currency, double, Date, std::string> value_;
};

class Administration;
class BusinessObject;

// A code list belonging to one property, e.g. "CountryList" of an
// organisation. Resolve turns what a user typed (a code) into the value the
// property takes; CodeFor turns a property value back into its code. Both
// throw for an unknown code.
class CodeList {
public:
    virtual ~CodeList() = default;
    virtual std::string Resolve(const Variant& value) = 0;
    virtual std::string CodeFor(const Variant& value) = 0;
};

// The free fields of one record ("VV" columns of its table).
class FreeFields {
public:
    virtual ~FreeFields() = default;
    // Throws when the field does not exist or the value does not fit its type.
    virtual void SetValue(const std::string& name, const Variant& value) = 0;
    virtual Variant Value(const std::string& name) = 0;
};

// A collection of lines of a record (invoice lines, purchase data, ...).
class LineCollection {
public:
    virtual ~LineCollection() = default;
    virtual int Count() = 0;
    // 1-based position; throws outside 1..Count().
    virtual BusinessObject& Item(int position) = 0;
    // A new line at the end of the collection.
    virtual BusinessObject& Add() = 0;
};

// A record object of the server, or a line or sub-object of one.
class BusinessObject {
public:
    virtual ~BusinessObject() = default;

    // The object kind, e.g. "TOrganization".
    virtual std::string Kind() const = 0;

    // Binds the object to an opened administration. Required before any
    // other call on a record object.
    virtual void Attach(Administration& administration) = 0;

    // Loads the record with the given key (some kinds take a second key
    // part); throws when no record has it.
    virtual void Retrieve(const Variant& key) = 0;
    virtual void Retrieve(const Variant& key, const Variant& second) = 0;
    virtual bool Exists(const Variant& key) = 0;

    // Properties by name.
    virtual Variant get(std::string_view name) = 0;
    virtual void set(std::string_view name, const Variant& value) = 0;

    // Named parts of the object.
    virtual BusinessObject& Object(std::string_view name) = 0;
    // As Object, but nullptr where the object has none (an optional part).
    virtual BusinessObject* ObjectOrNull(std::string_view name) = 0;
    virtual CodeList& List(std::string_view name) = 0;
    virtual LineCollection& Lines(std::string_view name) = 0;
    virtual saldo::FreeFields& FreeFields() = 0;

    // Operations that only some kinds offer (e.g. "GenerateVatLines").
    virtual Variant Call(std::string_view method, const std::vector<Variant>& arguments) = 0;
    // Operations that give an object (e.g. an open-items list's
    // "ForInvoice"); the object belongs to this one.
    virtual BusinessObject& CallObject(std::string_view method, const std::vector<Variant>& arguments) = 0;

    // Checks the object; when false, ErrorText says why, in Dutch.
    virtual bool Valid() = 0;
    virtual std::string ErrorText() = 0;

    // Stores the object (and its lines) in one transaction, or, after
    // Delete, removes it. Throws when the server refuses.
    virtual void Update() = 0;
    // Marks a record (or a line) for removal; takes effect with Update.
    virtual void Delete() = 0;
};

// A collection of records reached from the administration (special prices,
// purchase orders). Count and Item see the records that pass the filter.
class RecordCollection : public LineCollection {
public:
    // The filter object: setting its properties restricts the collection
    // (it is read again on the next Count or Item). Throws when the
    // collection has no filter.
    virtual BusinessObject& Filter() = 0;
    // Removes the record with this key at once, in a transaction of its
    // own; throws when there is none or others depend on it.
    virtual void Remove(const Variant& key) = 0;
};

// One administration, opened for a run.
class Administration {
public:
    virtual ~Administration() = default;
    virtual std::string Version() = 0;
    // Throws with a Dutch text for an unknown administration, user or password.
    virtual void Open(const std::string& administration, const std::string& user,
                      const std::string& password) = 0;
    virtual std::int32_t FiscalYear() = 0;
    virtual void SetFiscalYear(std::int32_t year) = 0;
    // Named parts of the administration.
    virtual BusinessObject& Object(std::string_view name) = 0;
    // Named collections of records (e.g. "SpecPrices"); they belong to the
    // administration and live as long as it stays open.
    virtual RecordCollection& Collection(std::string_view name) = 0;
};

// The installed server: what creates administrations and record objects.
class Connector {
public:
    virtual ~Connector() = default;
    // Whether the server is installed and configured on this machine.
    virtual bool Installed() = 0;
    virtual std::unique_ptr<Administration> CreateAdministration() = 0;
    // Throws for an unknown kind.
    virtual std::unique_ptr<BusinessObject> CreateObject(std::string_view kind) = 0;
};

// The connector the program uses; set once at start (by the embedded server
// or, in tests, by a test). Not owned by callers of the functions below.
void InstallConnector(std::shared_ptr<Connector> connector);
std::shared_ptr<Connector> InstalledConnector();

// True when a connector is installed and reports itself installed.
bool IsInstalled();

// Through the installed connector; throw saldo::Error when none is installed.
std::unique_ptr<Administration> CreateAdministration();
std::unique_ptr<BusinessObject> CreateObject(std::string_view kind);

}  // namespace saldo
