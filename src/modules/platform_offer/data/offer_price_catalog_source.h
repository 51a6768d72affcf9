// The organization price catalogue the preset catalogue reads in pricing mode: one call of
// `get_tool_commerce_administration` without parameters, its reply as an object (none: an empty one).
//
//   kit::Future<kit::Json> prices = ref.read(toolCommerceAdministrationLoaderProvider)();
#pragma once

#include <functional>
#include <memory>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris::platform_offer {

using ToolCommerceAdministrationLoader = std::function<kit::Future<kit::Json>()>;

// A loader over `client`; a reply that is neither an object nor null fails with kit::FormatError.
ToolCommerceAdministrationLoader toolCommerceAdministrationLoaderOver(
    std::shared_ptr<kit::backend::Client> client);

// Fails until the module's entry binds it.
extern const kit::Provider<ToolCommerceAdministrationLoader> toolCommerceAdministrationLoaderProvider;

}  // namespace talvaris::platform_offer
