#include "support/OrderData.h"

#include <stdexcept>

namespace brugwerk::test {

namespace {

void Store(saldo::BusinessObject& object) {
    if (!object.Valid()) throw std::runtime_error(object.Kind() + ": " + object.ErrorText());
    object.Update();
}

}  // namespace

void AddCustomer(saldo::Administration& administration, const std::string& number, const std::string& name,
                 const std::vector<std::string>& contactPersons) {
    auto customer = saldo::CreateObject("TCustomer");
    customer->Attach(administration);
    customer->set("DebtorNumber", saldo::Variant(number));
    saldo::BusinessObject& organization = customer->Object("Organization");
    organization.set("Name", saldo::Variant(name));
    organization.set("SearchName", saldo::Variant(number));
    for (const std::string& person : contactPersons) {
        organization.Lines("Persons").Add().set("Name", saldo::Variant(person));
    }
    Store(*customer);
}

void AddSupplier(saldo::Administration& administration, const std::string& number, const std::string& name,
                 const std::string& currency, const std::string& deliveryCondition,
                 const std::string& paymentCondition) {
    auto supplier = saldo::CreateObject("TSupplier");
    supplier->Attach(administration);
    supplier->set("CreditorNumber", saldo::Variant(number));
    supplier->Object("Organization").set("Name", saldo::Variant(name));
    supplier->Object("Organization").set("SearchName", saldo::Variant(number));
    if (!currency.empty()) supplier->set("Currency", saldo::Variant(currency));
    if (!deliveryCondition.empty()) supplier->set("DeliveryCondition", saldo::Variant(deliveryCondition));
    if (!paymentCondition.empty()) supplier->set("PaymentCondition", saldo::Variant(paymentCondition));
    Store(*supplier);
}

void AddArticle(saldo::Administration& administration, const std::string& number, const std::string& description) {
    auto article = saldo::CreateObject("TProduct");
    article->Attach(administration);
    article->set("ArticleNumber", saldo::Variant(number));
    article->set("Description", saldo::Variant(description));
    Store(*article);
}

}  // namespace brugwerk::test
