/*
 * Sets up one embedded Saldo server per test and takes it down again. The constructor points
 * BRUGWERK_HOME and SALDO_CONFIG at a temporary folder, initialises the system database and the
 * administration, keeps both connection strings, and installs the embedded connector after
 * remembering the one it replaces. The destructor puts that connector back, and the members' own
 * destructors restore the environment and remove the folder. Each query helper opens a fresh
 * connection on the administration's database, so it sees what the code under test has committed.
 */
#include "support/SaldoFixture.h"

#include <stdexcept>

#include "db/Database.h"
#include "server/administration/EmbeddedConnector.h"
#include "server/administration/Setup.h"

namespace brugwerk::test {

// folder_ is declared before home_ and config_, so it already exists when they take its path, and
// both variables are set before Initialise runs.
SaldoFixture::SaldoFixture(std::string administration, std::string user, std::string password)
    : home_("BRUGWERK_HOME", folder_.Path().string()),
      config_("SALDO_CONFIG", folder_.File("saldo.conf")),
      administration_(std::move(administration)),
      user_(std::move(user)),
      password_(std::move(password)),
      previous_(saldo::InstalledConnector()) {
    saldo::server::AdministrationEntry entry;
    entry.Number = administration_;
    entry.DbName = administration_;
    entry.SearchName = administration_;
    entry.Description = "Testadministratie " + administration_;
    const saldo::server::InitResult result = saldo::server::Initialise(entry, user_, password_, ConfigFile());
    systemConnection_ = result.Config.SystemDatabase;
    administrationConnection_ = result.AdministrationDatabase;
    // previous_ was captured before this call, so the destructor can reinstall the connector that
    // was active before the fixture.
    saldo::server::InstallEmbeddedConnector();
}

SaldoFixture::~SaldoFixture() { saldo::InstallConnector(previous_); }

std::string SaldoFixture::SystemConnectionString() const { return systemConnection_; }

std::string SaldoFixture::AdministrationConnectionString() const { return administrationConnection_; }

std::string SaldoFixture::AdministrationConnectionPattern() const {
    std::string pattern = administrationConnection_;
    const std::string name = administration_ + ".db";
    // Only the database name is replaced and ".db" is kept, at its last occurrence: ".../DEMO.db"
    // becomes ".../%ADMINISTRATIE%.db". If the name is absent, rfind gives npos and replace throws
    // std::out_of_range.
    pattern.replace(pattern.rfind(name), administration_.size(), "%ADMINISTRATIE%");
    return pattern;
}

std::unique_ptr<saldo::Administration> SaldoFixture::Open() const {
    std::unique_ptr<saldo::Administration> administration = saldo::CreateAdministration();
    administration->Open(administration_, user_, password_);
    return administration;
}

void SaldoFixture::DefineFreeField(const std::string& table, const std::string& name, saldo::server::FreeFieldType type,
                                   int length, bool invoiceOrders) const {
    saldo::server::FreeFieldDefinition field;
    field.Table = table;
    field.Name = name;
    field.Type = type;
    field.Length = length;
    field.InvoiceOrders = invoiceOrders;
    saldo::server::DefineFreeField(administration_, field);
}

std::vector<std::vector<std::string>> SaldoFixture::Select(const std::string& sql) const {
    db::Connection connection(administrationConnection_);
    db::Query query(connection);
    query.SetSQL(sql);
    query.Open();
    const std::vector<std::string> columns = query.FieldNames();
    std::vector<std::vector<std::string>> rows;
    for (; !query.Eof(); query.Next()) {
        std::vector<std::string> row;
        // Fields are fetched by name in the order FieldNames gives, so each row lines up with the
        // query's columns.
        for (const std::string& column : columns) row.push_back(query.Field(column));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SaldoFixture::SelectOne(const std::string& sql) const {
    const auto rows = Select(sql);
    if (rows.empty() || rows.front().empty()) throw std::runtime_error("no record for: " + sql);
    return rows.front().front();
}

void SaldoFixture::Execute(const std::string& sql) const {
    db::Connection connection(administrationConnection_);
    connection.Execute(sql);
}

}  // namespace brugwerk::test
