// SQL texts that the record objects build from their declarations. Column
// names come from the catalogue or from checked free-field names, never from
// values; values are always bound as parameters.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/Database.h"

namespace saldo::server::sql {

// Parameters of keys in WHERE clauses; no column is called like these.
inline const char* const KeyParameter = "SLEUTEL__";
inline const char* const ParentParameter = "OUDER__";
inline const char* const PositionParameter = "POSITIE__";
inline const char* const SecondKeyParameter = "SLEUTEL2__";
inline const char* const ParentLineParameter = "OUDERREGEL__";

// Column -> value to write (nullopt is NULL); each is bound as ":" + column.
using Columns = std::vector<std::pair<std::string, std::optional<std::string>>>;

inline void Bind(db::Query& query, const Columns& columns) {
    for (const auto& [column, value] : columns) query.SetParameter(column, value);
}

inline std::string InsertSql(const std::string& table, const Columns& columns) {
    std::string names;
    std::string values;
    for (const auto& column : columns) {
        if (!names.empty()) {
            names += ", ";
            values += ", ";
        }
        names += column.first;
        values += ':';
        values += column.first;
    }
    std::string text = "INSERT INTO ";
    text.reserve(text.size() + table.size() + names.size() + values.size() + 12);
    text.append(table).append(" (").append(names).append(") VALUES (").append(values).append(")");
    return text;
}

// "A = :A, B = :B".
inline std::string Assignments(const Columns& columns) {
    std::string assignments;
    for (const auto& column : columns) {
        if (!assignments.empty()) assignments += ", ";
        assignments.append(column.first).append(" = :").append(column.first);
    }
    return assignments;
}

}  // namespace saldo::server::sql
