// The desktop product's price authoring over the backend: the authoring read, any of its save RPCs, and
// the text key of a failed save.
//
//   kit::Json authoring = co_await readBrevantoPriceAuthoring(client);
//   brevantoSaveFailureKey(error);   // "conflict" for PT409
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/async_provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris::platform_offer {

// The authoring reply over the run's backend, read again when the session changes or when invalidated;
// disposed when nothing watches it.
extern const kit::FutureProvider<kit::Json> brevantoPriceAuthoringProvider;

// RPC get_my_brevanto_price_authoring without parameters; kit::FormatError for a reply that is not a map.
kit::Future<kit::Json> readBrevantoPriceAuthoring(std::shared_ptr<kit::backend::Client> client);
// The RPC `name` with `parameters` on the client; the backend's error as it came.
kit::Future<kit::Json> callBrevantoRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json parameters);
// "conflict" for a backend error with the code PT409, "refused" for another backend error, "saveFailed"
// for any other failure.
std::string brevantoSaveFailureKey(const std::exception_ptr& error);

}  // namespace talvaris::platform_offer
