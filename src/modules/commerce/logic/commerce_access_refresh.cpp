// The checkout receipt provider and the access refresh.
#include "src/modules/commerce/logic/commerce_access_refresh.h"

#include "src/identity/session_state_providers.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/logic/organization_commerce_data.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/current_organization_module_resolution.h"

namespace talvaris::commerce {
namespace {

// Supplies an order's receipt and the action that makes the active organization's access data
// stale. The receipt provider watches the session epoch and the organization context without using
// their values: the watches alone cause a new read when either changes. They stand before the
// co_await, so a change during the request is noticed too.
kit::Future<kit::Json> buildCheckoutReceipt(kit::Ref ref, SubscriptionOrderId orderId) {
  ref.watch(sessionAuthEpochProvider);
  ref.watch(activeOrganizationContextSnapshotProvider);
  const std::shared_ptr<OrganizationCommerceSource> source = ref.watch(organizationCommerceSourceProvider);
  co_return co_await source->receipt(std::move(orderId));
}

}  // namespace

// Each order id has its own entry, which is disposed of once nothing listens to it.
const kit::FutureProvider<kit::Json>::Family<SubscriptionOrderId> checkoutReceiptProvider =
    kit::FutureProvider<kit::Json>::family<SubscriptionOrderId>(buildCheckoutReceipt)
        .named("checkoutReceiptProvider")
        .autoDispose();

const kit::Provider<std::function<void(const OrganizationId&)>> commerceAccessRefreshProvider =
    kit::Provider<std::function<void(const OrganizationId&)>>(
        [](kit::Ref& ref) -> std::function<void(const OrganizationId&)> {
          // The callback may be kept and called later, so it holds its own ref and first checks
          // that the provider still exists.
          return [ref](const OrganizationId& organizationId) {
            if (!ref.mounted()) return;
            const ActiveOrganizationContextSnapshot snapshot =
                ref.read(activeOrganizationContextSnapshotProvider);
            // With org-1 active, a call for org-2 ends here, as does one without a fingerprint;
            // the context is read at call time, not when the callback was made.
            if (!snapshot.fingerprint || snapshot.fingerprint->organizationId != organizationId) return;
            ref.invalidate(currentOrganizationModuleResolutionProvider);
            ref.invalidate(currentOrganizationModuleEntitlementsProvider);
            ref.invalidate(organizationCommerceDataProvider);
          };
        })
        .named("commerceAccessRefreshProvider");

}  // namespace talvaris::commerce
