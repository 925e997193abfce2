/*
 * Presents the records of one kind as a numbered collection, read from the kind's table in
 * key-column order and narrowed by the conditions of an optional filter object. Refresh turns each
 * filter property into a SQL condition, reads all matching rows through the administration's
 * shared query and loads each row into a new RecordObject. The read list is cached until the
 * filter values change; Count always reads again and Remove forces the next access to read again.
 * Records added and not yet stored stay at the end across reads, and replaced records move to
 * previous_ so references already handed out stay valid.
 */
#include "server/storage/AdministrationCollection.h"

#include "db/Database.h"
#include "server/administration/ServerAdministration.h"
#include "server/storage/RecordObject.h"
#include "server/storage/Values.h"

namespace saldo::server {

AdministrationCollection::AdministrationCollection(ServerAdministration& administration,
                                                   const AdministrationCollectionDecl& decl)
    : administration_(administration), decl_(decl), kind_(administration.Kinds().RequireKind(decl.Kind)) {
    // A filter object exists only when the declaration names a filter kind; without one, Filter()
    // throws and Refresh adds no WHERE clause.
    if (!decl.FilterKind.empty()) {
        filter_ = std::make_unique<RecordObject>(administration.Kinds().RequireKind(decl.FilterKind));
        filter_->AttachTo(administration_);
    }
}

AdministrationCollection::~AdministrationCollection() = default;

BusinessObject& AdministrationCollection::Filter() {
    if (!filter_) throw Error("De verzameling " + decl_.Name + " heeft geen filter.");
    return *filter_;
}

void AdministrationCollection::Refresh(bool always) {
    // With no filter the snapshot is an empty vector, so successive snapshots compare equal and
    // only `always` or a cleared loaded_ trigger a new read.
    const std::vector<Variant> filterValues = filter_ ? filter_->Values() : std::vector<Variant>();
    if (!always && loaded_ && filterValues == loadedWith_) return;
    // The condition of each filter property that takes part.
    std::string where;
    std::vector<std::pair<std::string, std::optional<std::string>>> parameters;
    if (filter_) {
        const std::vector<PropertyDecl>& properties = filter_->Declaration().Decl.Properties;
        for (std::size_t i = 0; i < properties.size(); ++i) {
            const PropertyDecl& property = properties[i];
            const std::optional<std::string> value = ToStored(filterValues[i], property.Type);
            // Parameter names follow the property position, so the third filter property binds
            // FILTER2 and no two conditions clash.
            const std::string parameter = "FILTER" + std::to_string(i);
            std::string condition;
            switch (property.Comparison) {
            case FilterComparison::None: continue;
            // A Key property always takes part: with no value it matches rows whose column is NULL
            // instead of being skipped.
            case FilterComparison::Key:
                condition = value ? property.Column + " = :" + parameter : property.Column + " IS NULL";
                break;
            case FilterComparison::Equal:
                if (!value) continue;
                condition = property.Column + " = :" + parameter;
                break;
            // Rows with no value in the column also pass; with filter value 5, rows holding NULL,
            // 5 or more are kept.
            case FilterComparison::NullOrAtLeast:
                if (!value) continue;
                condition = "(" + property.Column + " IS NULL OR " + property.Column + " >= :" + parameter + ")";
                break;
            case FilterComparison::NullOrAtMost:
                if (!value) continue;
                condition = "(" + property.Column + " IS NULL OR " + property.Column + " <= :" + parameter + ")";
                break;
            }
            where += (where.empty() ? " WHERE " : " AND ") + condition;
            // An IS NULL condition has no placeholder, so a parameter is bound only when there is
            // a value.
            if (value) parameters.emplace_back(parameter, value);
        }
    }
    // The probe is needed only for the kind's SQL column list, which fixes both the SELECT list
    // and the order of values in each row handed to Load.
    RecordObject probe(kind_);
    probe.AttachTo(administration_);
    const ServerAdministration::KindSql& sql = probe.Sql();
    std::string columns;
    for (const std::string& column : sql.Columns) columns += (columns.empty() ? "" : ", ") + column;
    db::Query& query = administration_.Sql();
    std::vector<StoredRow> rows;
    try {
        query.SetSQL("SELECT " + columns + " FROM " + kind_.Decl.Table + where + " ORDER BY " +
                     kind_.KeyProperty().Column);
        for (const auto& [name, value] : parameters) query.SetParameter(name, value);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            StoredRow row;
            for (const std::string& column : sql.Columns) {
                // A NULL field becomes nullopt, keeping each row's positions aligned with
                // sql.Columns.
                row.push_back(query.FieldIsNull(column) ? std::nullopt : std::optional(query.Field(column)));
            }
            rows.push_back(std::move(row));
        }
        query.Close();
    } catch (const db::Error& error) {
        throw Error(std::string("Databasefout: ") + error.what());
    }
    std::vector<std::unique_ptr<RecordObject>> fresh;
    for (const StoredRow& row : rows) {
        auto item = std::make_unique<RecordObject>(kind_);
        item->AttachTo(administration_);
        item->SetDeleteAtOnce(decl_.DeleteAtOnce);
        item->Load(row);
        fresh.push_back(std::move(item));
    }
    // Added records not stored yet stay at the end.
    for (auto& item : items_) {
        if (item->IsStored() || item->IsRemoved()) {
            previous_.push_back(std::move(item));
        } else {
            fresh.push_back(std::move(item));
        }
    }
    items_ = std::move(fresh);
    loadedWith_ = filterValues;
    loaded_ = true;
}

int AdministrationCollection::Count() {
    // Counting reads the records afresh: others may have stored or removed
    // some since.
    Refresh(true);
    return static_cast<int>(items_.size());
}

// Positions count from 1, so position 1 returns items_[0]; 0 or anything above the count throws an
// Error that states the count.
BusinessObject& AdministrationCollection::Item(int position) {
    Refresh(false);
    if (position < 1 || position > static_cast<int>(items_.size())) {
        throw Error("Item " + std::to_string(position) + " bestaat niet; de verzameling " + decl_.Name + " heeft er " +
                    std::to_string(items_.size()) + ".");
    }
    return *items_[static_cast<std::size_t>(position - 1)];
}

BusinessObject& AdministrationCollection::Add() {
    // Reading first puts the new item after the freshly read rows instead of having it pushed
    // aside by a later read.
    Refresh(false);
    auto item = std::make_unique<RecordObject>(kind_);
    item->AttachTo(administration_);
    item->SetDeleteAtOnce(decl_.DeleteAtOnce);
    items_.push_back(std::move(item));
    return *items_.back();
}

// Works on a separate record retrieved by key rather than on items_; clearing loaded_ makes the
// next Item or Add read again even when the filter is unchanged.
void AdministrationCollection::Remove(const Variant& key) {
    RecordObject record(kind_);
    record.AttachTo(administration_);
    record.Retrieve(key);
    record.Delete();
    record.Update();
    loaded_ = false;
}

}  // namespace saldo::server
