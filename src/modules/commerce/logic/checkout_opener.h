// The checkout opener: opens a checkout address with the URL launcher in the current browsing context (on
// the desktop the system browser shows it). Tests bind their own.
//
//   co_await ref.read(talvaris::commerce::checkoutOpenerProvider)(address.toString());
#pragma once

#include <functional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"

namespace talvaris::commerce {

using CheckoutOpener = std::function<kit::Future<void>(std::string address)>;

extern const kit::Provider<CheckoutOpener> checkoutOpenerProvider;

}  // namespace talvaris::commerce
