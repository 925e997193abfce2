// The families of kinds the server declares, one file of this folder each.
#pragma once

#include <vector>

#include "server/Catalogue.h"

namespace saldo::server {

// Every family, in the order the schema makes their tables.
std::vector<KindFamily> AllFamilies();

}  // namespace saldo::server
