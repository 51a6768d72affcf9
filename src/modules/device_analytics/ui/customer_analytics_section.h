// The customer card's device analytics section and its contribution to the card: one page of the customer's
// devices with their recorded repairs, repair cost and last repair, paged by a cursor kept in the section's
// state. Keyed by the customer, the context snapshot and the auth epoch, so a new scope starts on the first
// page.
//
//   auto section = talvaris::customerAnalyticsSection(organizationId, customerId, snapshot, authEpoch);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "src/core/ids.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace kit::ui {
class Widget;
}  // namespace kit::ui

namespace talvaris {
namespace customers {
class CustomerModuleAction;
}  // namespace customers
}  // namespace talvaris

namespace talvaris::device_analytics {

std::shared_ptr<const kit::ui::Widget> customerAnalyticsSection(OrganizationId organizationId,
                                                                CustomerId customerId,
                                                                ActiveOrganizationContextSnapshot snapshot,
                                                                std::int64_t authEpoch);

// "customer_device_analytics": the customer card's section of the customer's devices, owners only.
std::shared_ptr<const customers::CustomerModuleAction> deviceAnalyticsCustomerContribution();

}  // namespace talvaris::device_analytics
