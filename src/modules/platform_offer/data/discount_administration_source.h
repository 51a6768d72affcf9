// The discount administration's backend: the read `get_commerce_discount_administration` without parameters
// (its reply read by discountMap: none is an empty object, another shape fails), the readers of the reply
// and its rows, and the commerce command gateway its writes go through, both over the application's client.
//
//   kit::Json reply = co_await ref.read(commerceDiscountLoaderProvider)();
//   co_await ref.read(commerceDiscountGatewayProvider)->execute("discount.archive", params, id, revision);
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class CommerceCommandGateway;
}

namespace talvaris::platform_offer {

// The reply readers. No value: an empty object; an object: itself; anything else kit::FormatError.
kit::Json discountMap(const kit::Json& value);
// No value: no rows; an array: discountMap of each element; anything else kit::FormatError.
std::vector<kit::Json> discountRows(const kit::Json& value);

// The DiscountStrings key a failed write is told with: by the backend's code, else "writeUnconfirmed".
std::string_view discountWriteFailureKey(std::exception_ptr failure);

using CommerceDiscountLoader = std::function<kit::Future<kit::Json>()>;

CommerceDiscountLoader commerceDiscountLoaderOver(std::shared_ptr<kit::backend::Client> client);

extern const kit::Provider<CommerceDiscountLoader> commerceDiscountLoaderProvider;
extern const kit::Provider<std::shared_ptr<CommerceCommandGateway>> commerceDiscountGatewayProvider;

}  // namespace talvaris::platform_offer
