// The portal's service-request screens: the portal section "My requests" (key service_requests, sort
// order 100; creating a request is offered only while the service-requests module's decision is allowed and
// not read-only), PortalServiceRequestsSection ("My requests": the customer's own
// requests, "New request" when allowed, a row opens its details), PortalServiceRequestDetailsPage, and the
// create dialog (PortalServiceRequestFormDialog, shown by showPortalServiceRequestFormDialog) with its
// discard confirmation. Dates show the local day.
//
//   make<PortalServiceRequestsSection>(/*canCreate=*/true)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/time/date_time.h"
#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/modules/service_requests/model/service_request.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris {
namespace service_requests {
struct ServiceRequestDeviceOption;
}  // namespace service_requests
}  // namespace talvaris

namespace talvaris::customer_portal {

class CustomerPortalSection;

const std::shared_ptr<const CustomerPortalSection>& talvarisCustomerPortalServiceRequestsSection();

class PortalServiceRequestsSection final : public kit::ui::ConsumerWidget {
 public:
  explicit PortalServiceRequestsSection(bool canCreate) : canCreate(canCreate) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const bool canCreate;
};

class PortalServiceRequestDetailsPage final : public kit::ui::ConsumerWidget {
 public:
  PortalServiceRequestDetailsPage(ServiceRequestId requestId,
                                  ActiveOrganizationContextFingerprint fingerprint)
      : requestId(std::move(requestId)), fingerprint(std::move(fingerprint)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ServiceRequestId requestId;
  const ActiveOrganizationContextFingerprint fingerprint;
};

struct PortalServiceRequestSubmission {
  std::string title{};
  std::string description{};
  service_requests::ServiceRequestPriority priority = service_requests::ServiceRequestPriority::normal;
  std::optional<DeviceId> deviceId{};
};
// Completes when the request was handled; an error keeps the dialog open with its save error.
using PortalServiceRequestSubmit = std::function<kit::Future<void>(PortalServiceRequestSubmission)>;

class PortalServiceRequestFormDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PortalServiceRequestFormDialog(PortalServiceRequestSubmit onSubmit)
      : onSubmit(std::move(onSubmit)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PortalServiceRequestSubmit onSubmit;
};

inline constexpr const char* kPortalServiceRequestFormRoute = "portal-sr-form";
inline constexpr const char* kPortalServiceRequestDiscardRoute = "portal-sr-discard";

// Route "portal-sr-form", not closed by a tap outside; completes when the dialog closed.
kit::Future<void> showPortalServiceRequestFormDialog(kit::ui::BuildContext& context,
                                                     PortalServiceRequestSubmit onSubmit);

// The coordinator's create as the dialog's submit: success completes, failure or blocked fails
// ("create_failed"), busy fails ("create_busy"), superseded completes (the dialog closes).
PortalServiceRequestSubmit portalServiceRequestCreateSubmit(kit::ui::WidgetRef& ref);

// "-" without a device or when no option has its id, else the option's name.
std::string portalServiceRequestDeviceLabel(
    const std::optional<DeviceId>& deviceId,
    const std::vector<service_requests::ServiceRequestDeviceOption>& options);
// dd.MM.yyyy of the local day.
std::string portalServiceRequestDate(const kit::DateTime& value);

}  // namespace talvaris::customer_portal
