// An administration of the embedded server. Open logs on at the system
// database and opens the administration's own database; from then on the
// record objects attached to it read and write through its connection. It
// caches per opened administration what does not change during a run: the
// codes of the code tables, the free-field definitions and the SQL texts of
// the record objects.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "saldo/Saldo.h"
#include "server/administration/Config.h"
#include "server/storage/FreeFieldDefinition.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace saldo::server {

struct Kind;
class Catalogue;

class ServerAdministration final : public Administration {
public:
    ServerAdministration();
    ~ServerAdministration() override;

    // The catalogue whose kinds the administration's database holds (the
    // program's own unless a test gives another before Open).
    void UseCatalogue(const Catalogue& catalogue) { catalogue_ = &catalogue; }
    const Catalogue& Kinds() const { return *catalogue_; }

    std::string Version() override;
    // Throws saldo::LogOnError for an unknown user or a wrong password, and
    // saldo::Error for the other causes: server not installed or its
    // configuration unreadable, unknown administration, or a database that
    // does not exist or cannot be opened. Opens existing databases only.
    void Open(const std::string& administration, const std::string& user, const std::string& password) override;
    std::int32_t FiscalYear() override;
    void SetFiscalYear(std::int32_t year) override;
    BusinessObject& Object(std::string_view name) override;
    // Collections of records declared for the administration ("SpecPrices",
    // "PurchaseOrders"); throws saldo::Error for an unknown name.
    RecordCollection& Collection(std::string_view name) override;

    // For the record objects. Throw when the administration is not open.
    bool IsOpen() const { return connection_ != nullptr; }
    db::Connection& Connection();
    // The administration's query, reused for every statement so that each
    // SQL text is prepared once. Callers read a result set completely before
    // running the next statement.
    db::Query& Sql();
    const std::string& Name() const { return name_; }

    // The code as stored in `table`, matched without regard to case; nullopt
    // for an unknown code.
    std::optional<std::string> FindCode(const std::string& table, const std::string& code);

    // The usable free fields of a table (those without a Fault: the columns
    // that records read and write); FindFreeField matches the name without
    // regard to case and finds faulty definitions too.
    std::vector<const FreeFieldDefinition*> FreeFieldsOf(const std::string& table) const;
    const FreeFieldDefinition* FindFreeField(const std::string& table, const std::string& name) const;

    // SQL texts of a kind that depend only on its declaration and on the free
    // fields of this administration, so that a run builds them once instead
    // of once per record. Filled by the record objects on first use; dropped
    // by the next Open.
    struct KindSql {
        bool Ready = false;
        std::vector<std::string> Columns;  // what a record or line is read with
        // Position in Columns of each property, and of each sub-object's
        // link; -1 where it has no column.
        std::vector<int> PropertyColumns;
        std::vector<int> LinkColumns;
        std::size_t FreeFieldsFrom = 0;    // the free fields' columns start here
        std::size_t PositionAt = 0;        // a line's number within its parent (lines)
        std::string SelectByKey;           // Columns of the record with a key (records)
        std::string KeyInUse;              // the key column of the record with a key (records)
        std::string SelectLines;           // Columns of a parent's lines, in order (lines)
        std::string HighestPosition;       // the highest line number of a parent (lines)
    };
    // Keyed by the kind of a record, or by the collection of a line.
    KindSql& SqlOf(const void* kindOrCollection) { return kindSql_[kindOrCollection]; }

private:
    const Catalogue* catalogue_;
    std::string name_;
    std::int32_t fiscalYear_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Query> query_;
    // Code table -> upper-case code -> code as stored.
    std::map<std::string, std::map<std::string, std::string>> codes_;
    std::vector<FreeFieldDefinition> freeFields_;
    std::map<const void*, KindSql> kindSql_;
    std::map<std::string, std::unique_ptr<RecordCollection>, std::less<>> collections_;
};

}  // namespace saldo::server
