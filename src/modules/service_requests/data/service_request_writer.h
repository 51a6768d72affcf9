// The organization's three service-request writes, one RPC each: create, update and cancel. The writer
// never throws for a backend refusal; every outcome is a ServiceRequestWriteResult. A create carries no
// request id: its RPC takes none, so a retry after an unconfirmed create may create a second request.
//
//   auto writer = ref.read(talvaris::service_requests::organizationServiceRequestWriterProvider);
//   ServiceRequestWriteResult result = co_await writer->cancel(command);
//   if (std::holds_alternative<ServiceRequestWriteBlocked>(result)) { ... }
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/core/write_outcome.h"
#include "src/modules/service_requests/model/service_request.h"

namespace kit::backend {
class Client;
}

namespace talvaris::service_requests {

struct CreateServiceRequestCommand {
  OrganizationId organizationId;
  std::optional<CustomerId> customerId{};
  std::optional<DeviceId> deviceId{};
  std::string title{};
  std::string description{};
  ServiceRequestPriority priority = ServiceRequestPriority::normal;
  std::optional<kit::DateTime> dueDate{};
};

struct UpdateServiceRequestCommand {
  OrganizationId organizationId;
  ServiceRequestId requestId;
  std::optional<CustomerId> customerId{};
  std::optional<DeviceId> deviceId{};
  std::string title{};
  std::string description{};
  ServiceRequestPriority priority = ServiceRequestPriority::normal;
  std::optional<kit::DateTime> dueDate{};
  kit::DateTime expectedUpdatedAt{};  // the updatedAt the caller read
};

struct CancelServiceRequestCommand {
  OrganizationId organizationId;
  ServiceRequestId requestId;
  kit::DateTime expectedUpdatedAt{};
};

enum class ServiceRequestWriteBlockerCode {
  activeMachineServiceWorkOrder,
  linkedMachineServiceWorkOrder,
  unknown
};

struct ServiceRequestWriteSuccess {
  friend bool operator==(const ServiceRequestWriteSuccess&, const ServiceRequestWriteSuccess&) = default;
};
struct ServiceRequestWriteBlocked {
  std::vector<ServiceRequestWriteBlockerCode> codes;  // in the reply's order
  friend bool operator==(const ServiceRequestWriteBlocked&, const ServiceRequestWriteBlocked&) = default;
};
struct ServiceRequestWriteFailure {
  WriteOutcome code;
  friend bool operator==(const ServiceRequestWriteFailure&, const ServiceRequestWriteFailure&) = default;
};
using ServiceRequestWriteResult =
    std::variant<ServiceRequestWriteSuccess, ServiceRequestWriteBlocked, ServiceRequestWriteFailure>;

class OrganizationServiceRequestWriter {
 public:
  virtual ~OrganizationServiceRequestWriter();
  virtual kit::Future<ServiceRequestWriteResult> create(CreateServiceRequestCommand command) const = 0;
  virtual kit::Future<ServiceRequestWriteResult> update(UpdateServiceRequestCommand command) const = 0;
  virtual kit::Future<ServiceRequestWriteResult> cancel(CancelServiceRequestCommand command) const = 0;
};

class SupabaseOrganizationServiceRequestWriter final : public OrganizationServiceRequestWriter {
 public:
  explicit SupabaseOrganizationServiceRequestWriter(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<ServiceRequestWriteResult> create(CreateServiceRequestCommand command) const override;
  kit::Future<ServiceRequestWriteResult> update(UpdateServiceRequestCommand command) const override;
  kit::Future<ServiceRequestWriteResult> cancel(CancelServiceRequestCommand command) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The one table of backend codes: 22023 invalid, 42501 and PGRST301 denied, 40001 conflict, anything
// else (or none) unavailable. The customer-side writer maps with it too.
WriteOutcome serviceRequestWriteFailureCodeFor(std::string_view backendCode);
// "active_machine_service_work_order", "linked_machine_service_work_order", else unknown.
ServiceRequestWriteBlockerCode serviceRequestWriteBlockerCodeFor(std::string_view text);
// The outcome row of an update ("updated") or a cancel ("cancelled"); anything off the contract is
// unavailable.
ServiceRequestWriteResult serviceRequestMutationOutcome(const kit::Json& reply, std::string_view flagKey);
// "YYYY-MM-DD" from the date's own calendar fields; "...Z" in UTC with milliseconds, and microseconds
// when there are any.
std::string serviceRequestDueDateText(const kit::DateTime& date);
std::string serviceRequestExpectedVersionText(const kit::DateTime& updatedAt);

// Unbound it fails with "OrganizationServiceRequestWriter requires a product composition override.".
extern const kit::Provider<std::shared_ptr<const OrganizationServiceRequestWriter>>
    organizationServiceRequestWriterProvider;

}  // namespace talvaris::service_requests
