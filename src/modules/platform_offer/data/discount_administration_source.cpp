// The discount administration's read and gateway.
#include "src/modules/platform_offer/data/discount_administration_source.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/commerce/commerce_discount_refusals.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::platform_offer {

// Reads the discount administration reply, checks its shape and maps failed writes to text keys.
// The loader provider yields a function that makes a new call each time it is invoked and passes
// the reply through discountMap; discountRows applies the same rule to the elements of a list.
// Writes go through the gateway provider, and discountWriteFailureKey picks the text for what they
// throw.
kit::Json discountMap(const kit::Json& value) {
  if (value.isNull()) return kit::Json::object();
  if (!value.isObject()) throw kit::FormatError("discount administration: an object was expected");
  return value;
}

std::vector<kit::Json> discountRows(const kit::Json& value) {
  std::vector<kit::Json> rows;
  if (value.isNull()) return rows;
  if (!value.isArray()) throw kit::FormatError("discount administration: a list was expected");
  // A null element becomes an empty object instead of being dropped, so rows keep the list's count
  // and order; one element of another shape fails the whole list.
  for (const kit::Json& element : value.elements()) rows.push_back(discountMap(element));
  return rows;
}

std::string_view discountWriteFailureKey(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const kit::backend::BackendError& error) {
    return discountRefusalTextKey(error.code());
  } catch (...) {
    // Without a backend code nothing tells whether the write took effect, so it is reported as
    // unconfirmed.
    return kDiscountWriteUnconfirmed;
  }
}

namespace {
kit::Future<kit::Json> loadDiscountAdministration(std::shared_ptr<kit::backend::Client> client) {
  kit::Future<kit::Json> reply = client->rpc("get_commerce_discount_administration", kit::Json::object());
  co_return discountMap(co_await std::move(reply));
}
}  // namespace

CommerceDiscountLoader commerceDiscountLoaderOver(std::shared_ptr<kit::backend::Client> client) {
  return [client] { return loadDiscountAdministration(client); };
}

const kit::Provider<CommerceDiscountLoader> commerceDiscountLoaderProvider([](kit::Ref& ref) {
  return commerceDiscountLoaderOver(ref.read(backendClientProvider));
});

const kit::Provider<std::shared_ptr<CommerceCommandGateway>> commerceDiscountGatewayProvider(
    [](kit::Ref& ref) -> std::shared_ptr<CommerceCommandGateway> {
      return std::make_shared<SupabaseCommerceCommandGateway>(ref.read(backendClientProvider));
    });

}  // namespace talvaris::platform_offer
