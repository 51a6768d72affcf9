// The service history's backend side: the organization's read of one device's entries (none for a device
// the organization does not see or has archived) and the writer of a new entry, which answers every
// failure as a result: invalid data, a denial (42501, PGRST301, or a refusal about permissions or the
// session), or unavailable.
//
//   auto entries = co_await store->getForDeviceInOrganization(deviceId, organizationId);
//   CreateServiceHistoryEntryResult result = co_await creator->create(command);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/core/write_outcome.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/service_history/model/service_history_entry.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
namespace devices {
class OrganizationDeviceStore;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::service_history {

class ServiceHistoryRepository;

// The five event types in their order.
const std::vector<ServiceEventType>& allServiceEventTypes();

class OrganizationServiceHistoryStore {
 public:
  virtual ~OrganizationServiceHistoryStore();
  virtual kit::Future<std::vector<ServiceHistoryEntry>> getForDeviceInOrganization(
      DeviceId deviceId, OrganizationId organizationId) const = 0;
};

// Asks the device store first; reads the entries only of a device it returns.
class LegacyDeviceBoundOrganizationServiceHistoryStore final : public OrganizationServiceHistoryStore {
 public:
  LegacyDeviceBoundOrganizationServiceHistoryStore(
      std::shared_ptr<const devices::OrganizationDeviceStore> devices,
      std::shared_ptr<const ServiceHistoryRepository> history)
      : devices_(std::move(devices)), history_(std::move(history)) {}
  kit::Future<std::vector<ServiceHistoryEntry>> getForDeviceInOrganization(
      DeviceId deviceId, OrganizationId organizationId) const override;

 private:
  std::shared_ptr<const devices::OrganizationDeviceStore> devices_;
  std::shared_ptr<const ServiceHistoryRepository> history_;
};

extern const kit::Provider<std::shared_ptr<const OrganizationServiceHistoryStore>>
    organizationServiceHistoryStoreProvider;

struct CreateServiceHistoryEntryCommand {
  OrganizationId organizationId;
  DeviceId deviceId;
  ServiceEventType eventType = ServiceEventType::inspection;
  std::string title;
  std::string description;
  std::string performedBy;
  kit::DateTime eventAt;  // the event's day at local midnight
  std::optional<devices::DeviceStatus> deviceStatusAfter{};
};

struct CreateServiceHistoryEntrySuccess {
  ServiceHistoryEntryId entryId;
};
struct CreateServiceHistoryEntryFailure {
  WriteOutcome code;
  std::string message;  // a fixed Polish sentence for the code
};
using CreateServiceHistoryEntryResult =
    std::variant<CreateServiceHistoryEntrySuccess, CreateServiceHistoryEntryFailure>;

class OrganizationServiceHistoryEntryCreator {
 public:
  virtual ~OrganizationServiceHistoryEntryCreator();
  virtual kit::Future<CreateServiceHistoryEntryResult> create(
      CreateServiceHistoryEntryCommand command) const = 0;
};

class SupabaseOrganizationServiceHistoryEntryCreator final : public OrganizationServiceHistoryEntryCreator {
 public:
  explicit SupabaseOrganizationServiceHistoryEntryCreator(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<CreateServiceHistoryEntryResult> create(
      CreateServiceHistoryEntryCommand command) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The parameters the create call sends (trimmed texts, the event's local wall time without a zone
// designator, the status after or null); none when a required text is blank.
std::optional<kit::Json> serviceHistoryEntryParameters(const CreateServiceHistoryEntryCommand& command);
// The code for a refusal's backend code and message.
WriteOutcome serviceHistoryFailureCode(const std::string& code, const std::string& message);

extern const kit::Provider<std::shared_ptr<const OrganizationServiceHistoryEntryCreator>>
    organizationServiceHistoryEntryCreatorProvider;

// The status proposed after an event of today: broken after a failure, active after a repair or an
// installation, nothing for inspections, maintenance, other days or a status the device already has.
std::optional<devices::DeviceStatus> suggestDeviceStatusAfterServiceHistoryEntry(
    devices::DeviceStatus currentStatus, const kit::DateTime& eventDate, ServiceEventType eventType,
    const kit::DateTime& now);

}  // namespace talvaris::service_history
