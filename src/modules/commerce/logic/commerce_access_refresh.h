// After a purchase is approved: the order's receipt as a provider, and the refresh that makes the active
// organization read its module resolution and commercial data again at once.
//
//   ref.watch(checkoutReceiptProvider(orderId));                // read again on a context change
//   ref.read(commerceAccessRefreshProvider)(organizationId);    // only for the active organization
#pragma once

#include <functional>
#include <string>

#include "kit/json/json.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/commerce/commerce_ids.h"
#include "src/core/ids.h"

namespace talvaris::commerce {

// `receipt`(order id) of the commerce source; read again after a change of session or organization context.
extern const kit::FutureProvider<kit::Json>::Family<SubscriptionOrderId> checkoutReceiptProvider;

// Invalidates the module resolution, the effective modules and the commerce data when the current context
// names that organization; does nothing for another organization or without an active one.
extern const kit::Provider<std::function<void(const OrganizationId& organizationId)>>
    commerceAccessRefreshProvider;

}  // namespace talvaris::commerce
