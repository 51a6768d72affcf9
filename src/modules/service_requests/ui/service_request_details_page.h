// ServiceRequestDetailsPage: one service request of the active organization at
// /service-requests/:serviceRequestId, bound to the fingerprint it was built with: the request read once
// per load, customer and device shown by the form's reference data, and an edit in the form dialog for
// people allowed to manage requests. Results after a context change, a newer load or the page's end are
// dropped.
//
// The route's id is checked where the route is read: none (a blank id) shows the request as not found.
//
//   make<ServiceRequestDetailsPage>(ServiceRequestId::from(routeText), fingerprint);
#pragma once

#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::service_requests {

// "/service-requests/<id>", the id encoded as one path segment.
std::string serviceRequestDetailsLocation(const ServiceRequestId& id);

class ServiceRequestDetailsPage final : public kit::ui::ConsumerWidget {
 public:
  ServiceRequestDetailsPage(std::optional<ServiceRequestId> serviceRequestId,
                            ActiveOrganizationContextFingerprint fingerprint)
      : serviceRequestId(std::move(serviceRequestId)), fingerprint(std::move(fingerprint)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::optional<ServiceRequestId> serviceRequestId;
  const ActiveOrganizationContextFingerprint fingerprint;
};

}  // namespace talvaris::service_requests
