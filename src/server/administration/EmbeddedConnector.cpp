#include "server/administration/EmbeddedConnector.h"

#include "server/Catalogue.h"
#include "server/administration/Config.h"
#include "server/storage/RecordObject.h"
#include "server/administration/ServerAdministration.h"

namespace saldo::server {

bool EmbeddedConnector::Installed() {
    try {
        std::optional<ServerConfig> config = ReadConfig();
        return config && !config->SystemDatabase.empty();
    } catch (const Error&) {
        // The file is there but cannot be read: opening an administration
        // says why, which "not installed" would hide.
        return true;
    }
}

std::unique_ptr<Administration> EmbeddedConnector::CreateAdministration() {
    return std::make_unique<ServerAdministration>();
}

std::unique_ptr<BusinessObject> EmbeddedConnector::CreateObject(std::string_view kind) {
    const Kind* declared = Catalogue::Instance().FindKind(kind);
    if (declared == nullptr) throw Error("Onbekende objectsoort \"" + std::string(kind) + "\".");
    if (declared->Decl.Line) {
        throw Error(std::string(kind) + " is een regel en wordt gemaakt met Add op de regels van zijn record.");
    }
    // Kinds without a table (filters, a journal) are made as well: they hold
    // their properties in memory and offer their methods.
    return std::make_unique<RecordObject>(*declared);
}

void InstallEmbeddedConnector() { InstallConnector(std::make_shared<EmbeddedConnector>()); }

}  // namespace saldo::server
