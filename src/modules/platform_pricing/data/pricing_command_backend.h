// The backend side of the pricing commands: the RPC `get_commerce_command_authentication` (does the command
// need a second factor?) and the commerce command gateway, over the run's client; beside them the currency
// policy's two calls, the conversion preview (`preview_commerce_currency_price_v1`, no second factor) and
// the market data refresh (the edge function `commerce-currencies`).
//
//   kit::Json answer = co_await ref.read(pricingCommandBackendProvider).authentication(name, payload);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris::platform_pricing {

struct PricingCommandBackend {
  // The answer as an object (an empty reply, or one of another shape, reads as an empty object: the
  // second factor is then asked).
  std::function<kit::Future<kit::Json>(std::string command, kit::Json payload)> authentication;
  std::function<kit::Future<kit::Json>(std::string command, kit::Json payload, std::string target,
                                       std::int64_t expectedRevision)>
      execute;
  // The reply as it came (the caller reads it strictly).
  std::function<kit::Future<kit::Json>(kit::Json priceInput, std::string currency, kit::Json policy)>
      previewCurrency;
  // Ends when the backend stored fresh market data; its reply is not read.
  std::function<kit::Future<void>()> refreshCurrencies;
};

PricingCommandBackend pricingCommandBackendOver(std::shared_ptr<kit::backend::Client> client);

// Fails until the module's entry binds it.
extern const kit::Provider<PricingCommandBackend> pricingCommandBackendProvider;

}  // namespace talvaris::platform_pricing
