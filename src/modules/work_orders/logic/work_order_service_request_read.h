// The organization's service requests for the work-order screens (`WorkOrderServiceRequestReadController`),
// and the small value the edit dialog takes for the request an order was planned from.
//
//   auto requests = ref.watch(talvaris::workOrderServiceRequestReadProvider);
//   if (requests.loadFailed()) showRetry();
//   std::optional<ServiceRequest> linked = compatibilityServiceRequestFromReadModel(requests.items()[0]);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/notifier_provider.h"
#include "src/models/domain/service_request/service_request.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {

class OrganizationServiceRequestReadStore;

// A request's link values, all non-blank.
struct ServiceRequest {
  std::string id;
  std::string customerId;  // trimmed
  std::string deviceId;    // trimmed
  std::string title;
  friend bool operator==(const ServiceRequest&, const ServiceRequest&) = default;
};

// None when the request's customer or device is missing or blank.
std::optional<ServiceRequest> compatibilityServiceRequestFromReadModel(const ServiceRequestReadModel& model);

enum class WorkOrderRequestsStatus { idle, loading, ready, refused, failed };

struct WorkOrderServiceRequestsState {
  std::shared_ptr<const std::vector<ServiceRequestReadModel>> rows =
      std::make_shared<const std::vector<ServiceRequestReadModel>>();
  WorkOrderRequestsStatus status = WorkOrderRequestsStatus::idle;

  const std::vector<ServiceRequestReadModel>& items() const { return *rows; }
  bool loadFailed() const {
    return status == WorkOrderRequestsStatus::failed || status == WorkOrderRequestsStatus::refused;
  }
};

class WorkOrderServiceRequestReadController final : public kit::Notifier<WorkOrderServiceRequestsState> {
 public:
  explicit WorkOrderServiceRequestReadController(
      std::shared_ptr<const OrganizationServiceRequestReadStore> store)
      : store_(std::move(store)) {}
  WorkOrderServiceRequestsState build() override;
  // Loads the current snapshot's requests; never fails, the state tells.
  kit::Future<void> reload();
  kit::Future<void> initialLoad() const { return initialLoad_; }

 private:
  kit::Future<void> loadForSnapshot(ActiveOrganizationContextSnapshot snapshot);
  bool isCurrentLoad(std::int64_t load, const ActiveOrganizationContextSnapshot& snapshot) const;
  void publish(std::shared_ptr<const std::vector<ServiceRequestReadModel>> rows,
               WorkOrderRequestsStatus status);

  std::shared_ptr<const OrganizationServiceRequestReadStore> store_;
  std::int64_t loadGeneration_ = 0;
  kit::Future<void> initialLoad_;
};

extern const kit::NotifierProvider<WorkOrderServiceRequestReadController> workOrderServiceRequestReadProvider;

// The compatibility value of the request with that id among `requests`; none for no id or none found.
std::optional<ServiceRequest> workOrderRequestFor(const std::vector<ServiceRequestReadModel>& requests,
                                                  const std::optional<std::string>& serviceRequestId);

}  // namespace talvaris
