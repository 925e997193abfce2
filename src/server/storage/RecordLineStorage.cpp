// The lines of a record in SQL: reading a parent's lines, and storing new,
// changed and removed lines inside the parent's transaction.
#include <algorithm>

#include "db/Database.h"
#include "server/storage/RecordObject.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/SqlText.h"
#include "server/storage/Values.h"

namespace saldo::server {

using namespace sql;

RecordLines::RecordLines(RecordObject& owner, const Kind& lineKind, const CollectionDecl& decl)
    : owner_(owner), lineKind_(lineKind), decl_(decl), table_(lineKind.Owner->LineTable(decl)) {}

void RecordLines::Load() {
    // Load reads at most once; lines added before it stay in front of the stored ones.
    if (loaded_) return;
    // Lines of a line are read once their parent line is stored.
    const bool nested = !decl_.ParentLineColumn.empty();
    // An owner that is not stored, or a nested collection whose parent line has position 0 (not
    // yet stored), has no rows to read; the collection is still marked loaded, starting empty.
    if (owner_.IsStored() && (!nested || owner_.Position() > 0)) {
        // The probe line exists only to reach the SQL texts for this line kind in this collection.
        RecordObject probe(lineKind_, &owner_, this);
        const ServerAdministration::KindSql& sql = probe.Sql();
        db::Query& query = owner_.Server().Sql();
        query.SetSQL(sql.SelectLines);
        query.SetParameter(ParentParameter, owner_.RootKey());
        if (nested) query.SetParameter(ParentLineParameter, std::to_string(owner_.Position()));
        query.Open();
        // All rows are read and the shared query closed before any line object is built, so the
        // query is free again while the lines load.
        std::vector<StoredRow> rows;
        for (; !query.Eof(); query.Next()) {
            StoredRow row;
            row.reserve(sql.Columns.size());
            for (const std::string& column : sql.Columns) {
                // A NULL column becomes nullopt, kept apart from an empty text.
                row.push_back(query.FieldIsNull(column) ? std::nullopt : std::optional(query.Field(column)));
            }
            rows.push_back(std::move(row));
        }
        query.Close();
        for (const StoredRow& row : rows) {
            auto line = std::make_unique<RecordObject>(lineKind_, &owner_, this);
            line->Load(row);
            lines_.push_back(std::move(line));
        }
    }
    loaded_ = true;
}

int RecordLines::Count() { return static_cast<int>(lines_.size()); }

BusinessObject& RecordLines::Item(int position) {
    // Positions count from 1 over the visible lines: with 3 lines, Item(0) and Item(4) throw.
    if (position < 1 || position > Count()) {
        throw Error("Regel " + std::to_string(position) + " bestaat niet; er zijn " + std::to_string(Count()) +
                    " regels.");
    }
    return *lines_[static_cast<std::size_t>(position - 1)];
}

BusinessObject& RecordLines::Add() {
    // A new line has position 0 and is not stored; it is numbered when its owner is stored.
    lines_.push_back(std::make_unique<RecordObject>(lineKind_, &owner_, this));
    return *lines_.back();
}

void RecordLines::Remove(RecordObject& line) {
    // Moving the line to `removed_` keeps it owned, so references to it stay valid; a second
    // Remove finds nothing and does nothing.
    auto found = std::find_if(lines_.begin(), lines_.end(), [&](const auto& candidate) { return candidate.get() == &line; });
    if (found == lines_.end()) return;  // removed before
    removed_.push_back(std::move(*found));
    lines_.erase(found);
}

std::optional<std::string> RecordObject::RootKey() const {
    // A line follows its collections up to the top record; a top record gives its stored key,
    // nullopt until it has been stored.
    if (collection_ != nullptr) return collection_->Owner().RootKey();
    return storedKey_;
}

// Per collection, removed lines are deleted first, then every visible line is stored, each of
// which stores its own nested lines in turn.
void RecordObject::StoreLines(const std::string& rootKey, std::optional<int> parentLine, AfterCommit& after) {
    db::Query& query = Server().Sql();
    for (auto& [name, lines] : collections_) {
        const CollectionDecl& collection = lines->Decl();
        const KindDecl& lineDecl = lines->LineKind().Decl;
        std::string where = collection.ParentColumn + " = :" + ParentParameter;
        if (parentLine) where += " AND " + collection.ParentLineColumn + " = :" + ParentLineParameter;
        for (auto& line : lines->Removed()) {
            // A removed line that was never stored has no row. For a stored one, its nested lines
            // are deleted first, matched by root key and the line's position as parent line, then
            // its own row.
            if (!line->stored_) continue;
            for (const CollectionDecl& nested : lineDecl.Collections) {
                query.SetSQL("DELETE FROM " + kind_.Owner->LineTable(nested) + " WHERE " + nested.ParentColumn + " = :" +
                             ParentParameter + " AND " + nested.ParentLineColumn + " = :" + ParentLineParameter);
                query.SetParameter(ParentParameter, rootKey);
                query.SetParameter(ParentLineParameter, std::to_string(line->position_));
                query.Execute();
            }
            query.SetSQL("DELETE FROM " + lines->Table() + " WHERE " + where + " AND " + collection.PositionColumn +
                         " = :" + PositionParameter);
            query.SetParameter(ParentParameter, rootKey);
            if (parentLine) query.SetParameter(ParentLineParameter, std::to_string(*parentLine));
            query.SetParameter(PositionParameter, std::to_string(line->position_));
            query.Execute();
            RecordObject* removed = line.get();
            // The line counts as stored until the transaction commits, so after a failed Update
            // the next one deletes it again.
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
                // Only all-digit keys shorter than 15 characters count, so std::stoll cannot
                // overflow; with keys "7", "12" and "X3", highestKey is 12 and the first empty key
                // gets 13.
                if (!text.empty() && text.size() < 15 && text.find_first_not_of("0123456789") == std::string::npos) {
                    highestKey = std::max(highestKey, std::stoll(text));
                }
            }
        }
        for (auto& line : lines->Visible()) {
            int position = line->position_;
            if (!line->stored_) {
                if (highestPosition < 0) {
                    query.SetSQL(line->Sql().HighestPosition);
                    query.SetParameter(ParentParameter, rootKey);
                    if (parentLine) query.SetParameter(ParentLineParameter, std::to_string(*parentLine));
                    query.Open();
                    const std::string highest = query.Field("HOOGSTE");
                    query.Close();
                    // No stored lines gives an empty HOOGSTE and a start at 0; with stored
                    // positions up to 4, two new lines get 5 and 6.
                    highestPosition = highest.empty() ? 0 : Variant(highest).AsInteger();
                }
                position = ++highestPosition;
            }
            std::optional<std::string> lineKey;
            // A key is assigned to every line whose key is empty, stored or new, in visible order.
            if (!lineDecl.LineKey.empty() && line->values_[lineKeyIndex].IsEmpty()) lineKey = std::to_string(++highestKey);
            line->StoreLine(rootKey, parentLine, position, lineKey, after);
        }
    }
}

void RecordObject::StoreLine(const std::string& rootKey, std::optional<int> parentLine, int position,
                             const std::optional<std::string>& lineKey, AfterCommit& after) {
    const KindDecl& decl = kind_.Decl;
    const CollectionDecl& collection = collection_->Decl();
    // Hooks and lines of this line see its number; a new line whose
    // transaction fails is numbered again by the next Update.
    position_ = position;
    if (decl.Hooks.BeforeStore) decl.Hooks.BeforeStore(*this);
    // Referenced records (a purchase line's supplier, an order line's
    // article) are linked by their stored key.
    std::map<std::string, std::optional<std::string>> links = links_;
    for (const SubObjectDecl& sub : decl.SubObjects) {
        if (sub.Column.empty()) continue;
        auto existing = subObjects_.find(sub.Name);
        if (existing == subObjects_.end()) continue;
        if (sub.Owned) {
            // An owned part is stored first and its key linked; a referenced part gives its key
            // only when stored, otherwise the link read from the row stays.
            links[sub.Column] = existing->second->Store(after);
        } else if (existing->second->stored_) {
            links[sub.Column] = existing->second->storedKey_;
        }
    }
    Columns columns;
    for (std::size_t i = 0; i < decl.Properties.size(); ++i) {
        if (decl.Properties[i].Column.empty()) continue;
        // The assigned line key goes into the column now and into the value only after commit.
        const bool assigned = lineKey && !decl.LineKey.empty() && i == kind_.LineKeyIndex;
        columns.emplace_back(decl.Properties[i].Column, assigned ? lineKey : StoredValue(i));
    }
    for (const SubObjectDecl& sub : decl.SubObjects) {
        if (!sub.Column.empty()) columns.emplace_back(sub.Column, links[sub.Column]);
    }
    // Only free fields set since reading are written; the others keep their stored value.
    for (const std::string& column : freeChanged_) columns.emplace_back(column, freeValues_[column]);
    db::Query& query = Server().Sql();
    // A stored line is updated in place by parent, parent line and position; a new line is
    // inserted with those three columns put in front.
    if (stored_) {
        std::string where = collection.ParentColumn + " = :" + ParentParameter;
        if (parentLine) where += " AND " + collection.ParentLineColumn + " = :" + ParentLineParameter;
        query.SetSQL("UPDATE " + Table() + " SET " + Assignments(columns) + " WHERE " + where + " AND " +
                     collection.PositionColumn + " = :" + PositionParameter);
        Bind(query, columns);
        if (parentLine) query.SetParameter(ParentLineParameter, std::to_string(*parentLine));
    } else {
        columns.emplace(columns.begin(), collection.PositionColumn, std::to_string(position));
        if (parentLine) columns.emplace(columns.begin(), collection.ParentLineColumn, std::to_string(*parentLine));
        columns.emplace(columns.begin(), collection.ParentColumn, rootKey);
        query.SetSQL(InsertSql(Table(), columns));
        Bind(query, columns);
    }
    // Both statements take the parent and position parameters, so they are bound after the columns
    // for either.
    query.SetParameter(ParentParameter, rootKey);
    query.SetParameter(PositionParameter, std::to_string(position));
    query.Execute();
    // The line's own state changes only after commit: the assigned key, stored, its links, and no
    // free fields left pending.
    after.push_back([this, lineKey, links] {
        if (lineKey) values_[kind_.LineKeyIndex] = Variant(*lineKey);
        stored_ = true;
        links_ = links;
        freeChanged_.clear();
    });
    // Nested lines go after this line's row, with this line's position as their parent line.
    StoreLines(rootKey, position, after);
    // AfterStore runs once this line and all its nested lines are written, still before the
    // commit.
    if (decl.Hooks.AfterStore) decl.Hooks.AfterStore(*this);
}

}  // namespace saldo::server
