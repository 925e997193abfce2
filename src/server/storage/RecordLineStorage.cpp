// Storing the lines of a record, inside the record's transaction.
#include <algorithm>

#include "db/Database.h"
#include "server/storage/RecordObject.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/SqlText.h"
#include "server/storage/Values.h"

namespace saldo::server {

using namespace sql;

void RecordObject::StoreLines(const std::string& parentKey, AfterCommit& after) {
    db::Query& query = Server().Sql();
    for (auto& [name, lines] : collections_) {
        const KindDecl& lineDecl = lines->LineKind().Decl;
        for (auto& line : lines->Removed()) {
            if (!line->stored_) continue;
            query.SetSQL("DELETE FROM " + lineDecl.Table + " WHERE " + lineDecl.ParentColumn + " = :" + ParentParameter +
                         " AND " + lineDecl.PositionColumn + " = :" + PositionParameter);
            query.SetParameter(ParentParameter, parentKey);
            query.SetParameter(PositionParameter, std::to_string(line->position_));
            query.Execute();
            RecordObject* removed = line.get();
            after.push_back([removed] { removed->stored_ = false; });
        }
        // New lines are numbered after the highest stored position, and get
        // the next free line key when they have none.
        int highestPosition = -1;
        long long highestKey = 0;
        const std::size_t lineKeyIndex = lines->LineKind().LineKeyIndex;
        if (!lineDecl.LineKey.empty()) {
            for (auto& line : lines->Visible()) {
                const std::string text = line->values_[lineKeyIndex].AsText();
                if (!text.empty() && text.size() < 15 && text.find_first_not_of("0123456789") == std::string::npos) {
                    highestKey = std::max(highestKey, std::stoll(text));
                }
            }
        }
        for (auto& line : lines->Visible()) {
            int position = line->position_;
            if (!line->stored_) {
                if (highestPosition < 0) {
                    query.SetSQL("SELECT MAX(" + lineDecl.PositionColumn + ") AS HOOGSTE FROM " + lineDecl.Table +
                                 " WHERE " + lineDecl.ParentColumn + " = :" + ParentParameter);
                    query.SetParameter(ParentParameter, parentKey);
                    query.Open();
                    const std::string highest = query.Field("HOOGSTE");
                    query.Close();
                    highestPosition = highest.empty() ? 0 : Variant(highest).AsInteger();
                }
                position = ++highestPosition;
            }
            std::optional<std::string> lineKey;
            if (!lineDecl.LineKey.empty() && line->values_[lineKeyIndex].IsEmpty()) lineKey = std::to_string(++highestKey);
            line->StoreLine(parentKey, position, lineKey, after);
        }
    }
}

void RecordObject::StoreLine(const std::string& parentKey, int position, const std::optional<std::string>& lineKey,
                             AfterCommit& after) {
    const KindDecl& decl = kind_.Decl;
    Columns columns;
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        const bool assigned = lineKey && !decl.LineKey.empty() && i == kind_.LineKeyIndex;
        columns.emplace_back(decl.Properties[i].Column, assigned ? lineKey : StoredValue(i));
    }
    for (const std::string& column : freeChanged_) columns.emplace_back(column, freeValues_[column]);
    db::Query& query = Server().Sql();
    if (stored_) {
        query.SetSQL("UPDATE " + decl.Table + " SET " + Assignments(columns) + " WHERE " + decl.ParentColumn + " = :" +
                     ParentParameter + " AND " + decl.PositionColumn + " = :" + PositionParameter);
        Bind(query, columns);
    } else {
        columns.emplace(columns.begin(), decl.PositionColumn, std::to_string(position));
        columns.emplace(columns.begin(), decl.ParentColumn, parentKey);
        query.SetSQL(InsertSql(decl.Table, columns));
        Bind(query, columns);
    }
    query.SetParameter(ParentParameter, parentKey);
    query.SetParameter(PositionParameter, std::to_string(position));
    query.Execute();
    after.push_back([this, position, lineKey] {
        if (lineKey) values_[kind_.LineKeyIndex] = Variant(*lineKey);
        position_ = position;
        stored_ = true;
        freeChanged_.clear();
    });
}

}  // namespace saldo::server
