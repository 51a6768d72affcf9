// The organization price catalogue read.
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"

namespace talvaris::platform_offer {

namespace {
// A free coroutine: the frame keeps the client, whatever becomes of the loader.
kit::Future<kit::Json> loadToolCommerceAdministration(std::shared_ptr<kit::backend::Client> client) {
  kit::Future<kit::Json> reply = client->rpc("get_tool_commerce_administration", kit::Json::object());
  kit::Json value = co_await std::move(reply);
  // A null reply becomes an empty object, so a caller gets an object whenever the read succeeds.
  if (value.isNull()) co_return kit::Json::object();
  if (!value.isObject()) throw kit::FormatError("get_tool_commerce_administration: an object was expected");
  co_return value;
}
}  // namespace

ToolCommerceAdministrationLoader toolCommerceAdministrationLoaderOver(
    std::shared_ptr<kit::backend::Client> client) {
  // The loader shares ownership of the client and can be called repeatedly; each call starts a
  // request of its own.
  return [client] { return loadToolCommerceAdministration(client); };
}

const kit::Provider<ToolCommerceAdministrationLoader> toolCommerceAdministrationLoaderProvider(
    [](kit::Ref&) -> ToolCommerceAdministrationLoader {
      // The throw comes while the provider's value is being built, so a forgotten override shows
      // up at the first read and not later as a failed request.
      throw kit::StateError("ToolCommerceAdministrationLoader requires a product composition override.");
    });

}  // namespace talvaris::platform_offer
