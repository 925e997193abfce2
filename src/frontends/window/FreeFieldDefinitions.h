// Reads the free-field definitions a mode can fill from the administration's
// "VELDENDEFINITIES", over the window's reading connection.
#pragma once

#include "engine/ImportRecords.h"
#include "frontends/window/MappingRules.h"

#include <vector>

namespace db {
class Connection;
}

namespace brugwerk::window {

// The records of FreeFieldQuery(mode), in the order the database returns
// them. Throws db::Error when the query fails.
std::vector<TFreeFieldDefinition> ReadFreeFieldDefinitions(db::Connection& connection, const TMode& mode);

}  // namespace brugwerk::window
