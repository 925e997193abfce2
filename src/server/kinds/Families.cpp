/*
 * Gathers the families in schema order: shared code tables, organisations, customers, products.
 */
#include "server/kinds/Families.h"

namespace saldo::server {

std::vector<KindFamily> AllFamilies() {
    return {
        SharedCodeTables(),
        OrganizationFamily(),
        CustomerFamily(),
        ProductFamily(),
    };
}

}  // namespace saldo::server
