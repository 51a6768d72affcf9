// ServiceRequestsPage: the organization's service requests at /service-requests, in segments (all,
// customers' requests, own machines, internal) with a search, and create, edit, cancel and details for the
// people allowed to. Every action first checks that the context the page was built for is still active;
// writes go through the mutation coordinator, the form and the cancel confirmation through their guard.
//
//   make<ServiceRequestsPage>("owned");   // the route's `scope`, "all" when absent
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/service_requests/model/service_request.h"

namespace talvaris::service_requests {

class ServiceRequestsPage final : public kit::ui::ConsumerWidget {
 public:
  explicit ServiceRequestsPage(std::string scope = "all") : scope(std::move(scope)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::string scope;
};

struct ServiceRequestTableCallbacks {
  std::function<void(const ServiceRequestReadModel&)> openDetails{};
  std::function<void(const ServiceRequestReadModel&)> edit{};    // none: no edit buttons
  std::function<void(const ServiceRequestReadModel&)> cancel{};  // none: no cancel buttons
  std::function<std::optional<std::string>(const CustomerId&)> customerLabel{};
  std::function<std::optional<std::string>(const DeviceId&)> deviceLabel{};
};

// The requests in a card: title, customer, device, priority, status and the row's actions.
class ServiceRequestTable final : public kit::ui::StatelessWidget {
 public:
  ServiceRequestTable(std::vector<ServiceRequestReadModel> requests, ServiceRequestTableCallbacks callbacks)
      : requests(std::move(requests)), callbacks(std::move(callbacks)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::vector<ServiceRequestReadModel> requests;
  const ServiceRequestTableCallbacks callbacks;
};

// The segment a request belongs to besides "all": "customers", "owned" or "internal".
std::string serviceRequestAudienceOf(const ServiceRequestReadModel& request);

}  // namespace talvaris::service_requests
