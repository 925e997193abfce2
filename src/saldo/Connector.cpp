/*
 * Keeps the one connector of the program in a static shared pointer, empty until InstallConnector,
 * and routes the free creation functions through it. Those functions throw saldo::Error while it
 * is empty, whereas IsInstalled then just answers false.
 */
#include "saldo/Saldo.h"

namespace saldo {

namespace {
std::shared_ptr<Connector>& Installed() {
    static std::shared_ptr<Connector> connector;
    return connector;
}

Connector& Require() {
    std::shared_ptr<Connector>& connector = Installed();
    if (!connector) {
        throw Error("Saldo Business Connector is niet geïnstalleerd op deze computer.");
    }
    return *connector;
}
}  // namespace

void InstallConnector(std::shared_ptr<Connector> connector) { Installed() = std::move(connector); }

std::shared_ptr<Connector> InstalledConnector() { return Installed(); }

bool IsInstalled() {
    std::shared_ptr<Connector>& connector = Installed();
    // Both must hold: a connector is set, and the server reports itself present.
    return connector && connector->Installed();
}

std::unique_ptr<Administration> CreateAdministration() { return Require().CreateAdministration(); }

std::unique_ptr<BusinessObject> CreateObject(std::string_view kind) { return Require().CreateObject(kind); }

}  // namespace saldo
