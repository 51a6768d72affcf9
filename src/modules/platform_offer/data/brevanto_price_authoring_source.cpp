// The price authoring read, the save call and the failure keys.
#include "src/modules/platform_offer/data/brevanto_price_authoring_source.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"

namespace talvaris::platform_offer {

// Reads the price authoring reply, forwards save calls and turns a failed save into a text key.
// The provider hands the shared client to the read, which accepts only an object. The save path
// passes the exception it caught to brevantoSaveFailureKey.
const kit::FutureProvider<kit::Json> brevantoPriceAuthoringProvider =
    kit::FutureProvider<kit::Json>([](kit::Ref& ref) -> kit::Future<kit::Json> {
      // The watched value is not used; watching it is what runs the read again for a new session
      // epoch.
      ref.watch(sessionAuthEpochProvider);
      return readBrevantoPriceAuthoring(ref.watch(backendClientProvider));
    })
        .named("brevantoPriceAuthoringProvider")
        .autoDispose();

kit::Future<kit::Json> readBrevantoPriceAuthoring(std::shared_ptr<kit::backend::Client> client) {
  kit::Json reply = co_await client->rpc("get_my_brevanto_price_authoring");
  if (!reply.isObject()) throw kit::FormatError("get_my_brevanto_price_authoring: the reply is not a map");
  co_return reply;
}

kit::Future<kit::Json> callBrevantoRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json parameters) {
  kit::Json reply = co_await client->rpc(std::move(name), std::move(parameters));
  co_return reply;
}

std::string brevantoSaveFailureKey(const std::exception_ptr& error) {
  try {
    // Rethrowing recovers the type behind the pointer, which therefore must not be null.
    std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& e) {
    return e.code() == "PT409" ? "conflict" : "refused";
  } catch (...) {
  }
  return "saveFailed";
}

}  // namespace talvaris::platform_offer
