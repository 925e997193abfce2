// The tables of an administration database, made from the catalogue: one
// table per kind, line kind and code table, and VELDENDEFINITIES. Opening an
// administration adds what a newer catalogue declares, so existing
// databases follow new kinds and properties.
#pragma once

#include <vector>

#include "server/Catalogue.h"
#include "server/storage/FreeFieldDefinition.h"

namespace db {
class Connection;
}

namespace saldo::server {

// Creates the missing tables, columns (free-field columns included) and
// indexes. Throws db::Error on a database failure.
void EnsureAdministrationSchema(db::Connection& connection, const Catalogue& catalogue = Catalogue::Instance());

// Adds the demonstration codes that are not there yet.
void FillDemonstrationCodes(db::Connection& connection, const Catalogue& catalogue = Catalogue::Instance());

std::vector<FreeFieldDefinition> ReadFreeFieldDefinitions(db::Connection& connection);

// Defines a free field: checks the name (a plain name), the table (one that
// carries free fields) and that the field is new; then records it in
// VELDENDEFINITIES and adds its column, in one transaction. Throws
// saldo::Error with a Dutch text when refused.
void AddFreeField(db::Connection& connection, const FreeFieldDefinition& field,
                  const Catalogue& catalogue = Catalogue::Instance());

}  // namespace saldo::server
