// A collection of records reached from the administration (special prices,
// purchase orders): the records of one kind that pass the filter object's
// conditions, in key order, plus the records added to it and not stored yet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "saldo/Saldo.h"
#include "server/Catalogue.h"

namespace saldo::server {

class RecordObject;
class ServerAdministration;

class AdministrationCollection final : public RecordCollection {
public:
    AdministrationCollection(ServerAdministration& administration, const AdministrationCollectionDecl& decl);
    ~AdministrationCollection() override;

    int Count() override;
    BusinessObject& Item(int position) override;
    BusinessObject& Add() override;
    BusinessObject& Filter() override;
    void Remove(const Variant& key) override;

private:
    // Reads the records again, `always` or when the filter changed since the
    // last read.
    void Refresh(bool always);

    ServerAdministration& administration_;
    const AdministrationCollectionDecl& decl_;
    const Kind& kind_;
    std::unique_ptr<RecordObject> filter_;
    bool loaded_ = false;
    std::vector<Variant> loadedWith_;
    std::vector<std::unique_ptr<RecordObject>> items_;
    // Items that a refresh replaced; kept alive for whoever still holds them.
    std::vector<std::unique_ptr<RecordObject>> previous_;
};

}  // namespace saldo::server
