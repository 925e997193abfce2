// The records orders refer to, made through the server as a user's import
// would make them: debtors with an organisation and contact persons,
// creditors with their currency and conditions, and articles.
#pragma once

#include "saldo/Saldo.h"

#include <string>
#include <vector>

namespace brugwerk::test {

void AddCustomer(saldo::Administration& administration, const std::string& number, const std::string& name,
                 const std::vector<std::string>& contactPersons = {});

// Empty texts leave the creditor's currency or condition unset.
void AddSupplier(saldo::Administration& administration, const std::string& number, const std::string& name,
                 const std::string& currency = "", const std::string& deliveryCondition = "",
                 const std::string& paymentCondition = "");

void AddArticle(saldo::Administration& administration, const std::string& number, const std::string& description);

}  // namespace brugwerk::test
