/*
 * Runs FreeFieldQuery(mode) on the given connection and collects each record's "NAAM" and
 * "TABLENAME" into a definition, in the order the rows come back.
 */
#include "frontends/window/FreeFieldDefinitions.h"

#include "db/Database.h"

namespace brugwerk::window {

std::vector<TFreeFieldDefinition> ReadFreeFieldDefinitions(db::Connection& connection, const TMode& mode) {
    db::Query query(connection);
    query.SetSQL(FreeFieldQuery(mode));
    query.Open();
    std::vector<TFreeFieldDefinition> fields;
    for (; !query.Eof(); query.Next()) fields.push_back({query.Field("NAAM"), query.Field("TABLENAME")});
    return fields;
}

}  // namespace brugwerk::window
