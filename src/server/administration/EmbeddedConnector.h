// The embedded Saldo server as the program's connector.
#pragma once

#include <memory>

#include "saldo/Saldo.h"

namespace saldo::server {

class EmbeddedConnector final : public Connector {
public:
    // True when the configuration file exists and names a system database.
    bool Installed() override;
    std::unique_ptr<Administration> CreateAdministration() override;
    // Throws saldo::Error for a kind the catalogue does not declare, and for
    // line kinds, which are made through their collection.
    std::unique_ptr<BusinessObject> CreateObject(std::string_view kind) override;
};

// Installs the embedded server as the connector of the program
// (saldo::InstallConnector).
void InstallEmbeddedConnector();

}  // namespace saldo::server
