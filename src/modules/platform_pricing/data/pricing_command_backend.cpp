// The pricing commands over the backend.
#include "src/modules/platform_pricing/data/pricing_command_backend.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/commerce/commerce_command_gateway.h"

namespace talvaris::platform_pricing {
namespace {

// Binds the four pricing operations to one backend client: each function in the returned struct
// forwards to a coroutine that starts its call and then awaits it. The coroutines take shared
// pointers and arguments by value, because by-value parameters live in the coroutine's frame and
// so outlast the lambda call that started it. Execution goes through a gateway built over the same
// client, while the other three use the client directly. The provider throws until an override
// supplies the struct.
kit::Future<kit::Json> readAuthentication(std::shared_ptr<kit::backend::Client> client, std::string command,
                                          kit::Json payload) {
  kit::Future<kit::Json> reply = client->rpc(
      "get_commerce_command_authentication",
      kit::Json::object({{"command_input", std::move(command)}, {"parameters_input", std::move(payload)}}));
  kit::Json answer = co_await std::move(reply);
  // A null, a list or a plain value is replaced here, so the caller can look up members without
  // testing the shape first. Only the shape is smoothed over: an exception from the call still
  // reaches the awaiting caller.
  co_return answer.isObject() ? answer : kit::Json::object();
}

kit::Future<kit::Json> executeCommand(std::shared_ptr<SupabaseCommerceCommandGateway> gateway,
                                      std::string command, kit::Json payload, std::string target,
                                      std::int64_t expectedRevision) {
  kit::Future<kit::Json> reply =
      gateway->execute(std::move(command), std::move(payload), std::move(target), expectedRevision);
  // Nothing is caught here, so an exception from the gateway reaches whoever awaits the future,
  // where commercePriceFailureKey can turn it into a text key.
  co_return co_await std::move(reply);
}

kit::Future<kit::Json> previewCurrency(std::shared_ptr<kit::backend::Client> client, kit::Json priceInput,
                                       std::string currency, kit::Json policy) {
  kit::Future<kit::Json> reply = client->rpc("preview_commerce_currency_price_v1",
                                             kit::Json::object({{"price_input", std::move(priceInput)},
                                                                {"currency_input", std::move(currency)},
                                                                {"policy_input", std::move(policy)}}));
  co_return co_await std::move(reply);
}

kit::Future<void> refreshCurrencies(std::shared_ptr<kit::backend::Client> client) {
  kit::backend::FunctionInvokeOptions options;
  options.body = kit::Json::object();
  // The reply is awaited although its content is dropped: the future then ends only after the
  // function has answered, and a failure still reaches the caller.
  kit::Future<kit::backend::FunctionResponse> reply =
      client->invoke("commerce-currencies", std::move(options));
  (void)co_await std::move(reply);
}

}  // namespace

PricingCommandBackend pricingCommandBackendOver(std::shared_ptr<kit::backend::Client> client) {
  // One gateway serves every execute call and is shared by copies of the returned struct. The
  // lambdas capture the pointers by value, which keeps client and gateway alive as long as a copy
  // of the functions exists.
  auto gateway = std::make_shared<SupabaseCommerceCommandGateway>(client);
  return {.authentication =
              [client](std::string command, kit::Json payload) {
                return readAuthentication(client, std::move(command), std::move(payload));
              },
          .execute =
              [gateway](std::string command, kit::Json payload, std::string target,
                        std::int64_t expectedRevision) {
                return executeCommand(gateway, std::move(command), std::move(payload), std::move(target),
                                      expectedRevision);
              },
          .previewCurrency =
              [client](kit::Json priceInput, std::string currency, kit::Json policy) {
                return previewCurrency(client, std::move(priceInput), std::move(currency), std::move(policy));
              },
          .refreshCurrencies = [client] { return refreshCurrencies(client); }};
}

const kit::Provider<PricingCommandBackend> pricingCommandBackendProvider(
    [](kit::Ref&) -> PricingCommandBackend {
      throw kit::StateError("PricingCommandBackend requires a product composition override.");
    });

}  // namespace talvaris::platform_pricing
