// A fresh embedded Saldo server for one test: a temporary folder that is
// BRUGWERK_HOME (and holds the server's saldo.conf, named by SALDO_CONFIG),
// the system database, administration "DEMO" made by the same code as
// "saldobeheer init" (tables and demonstration codes), a user, and the
// embedded server installed as the program's connector. Everything is undone
// when the fixture goes out of scope (the previous connector comes back).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "saldo/Saldo.h"
#include "server/storage/FreeFieldDefinition.h"
#include "support/TempFolder.h"

namespace brugwerk::test {

class SaldoFixture {
public:
    // `administration` serves as administration number and database name.
    explicit SaldoFixture(std::string administration = "DEMO", std::string user = "demo",
                          std::string password = "demo");
    ~SaldoFixture();
    SaldoFixture(const SaldoFixture&) = delete;
    SaldoFixture& operator=(const SaldoFixture&) = delete;

    const TempFolder& Folder() const { return folder_; }
    const std::string& Administration() const { return administration_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    std::string ConfigFile() const { return folder_.File("saldo.conf"); }

    // Connection strings: the system database (ADMINISTRATIES), the
    // administration's database, and the latter with "%ADMINISTRATIE%" in
    // place of the database name, as the settings file holds it.
    std::string SystemConnectionString() const;
    std::string AdministrationConnectionString() const;
    std::string AdministrationConnectionPattern() const;

    // A new administration object of the server, opened with the fixture's
    // administration, user and password.
    std::unique_ptr<saldo::Administration> Open() const;

    // Defines a free field as "saldobeheer vrij-veld" does. Define free fields
    // before opening the administration that should see them.
    void DefineFreeField(const std::string& table, const std::string& name, saldo::server::FreeFieldType type,
                         int length = 0, bool invoiceOrders = false) const;

    // Runs a query on the administration's database: the records, each field
    // as text (NULL as empty text), without the column names.
    std::vector<std::vector<std::string>> Select(const std::string& sql) const;
    // The first field of the first record; throws when there is none.
    std::string SelectOne(const std::string& sql) const;
    // Runs a statement without result on the administration's database.
    void Execute(const std::string& sql) const;

private:
    TempFolder folder_;
    ScopedEnvironment home_;
    ScopedEnvironment config_;
    std::string administration_;
    std::string user_;
    std::string password_;
    std::string systemConnection_;
    std::string administrationConnection_;
    std::shared_ptr<saldo::Connector> previous_;
};

}  // namespace brugwerk::test
