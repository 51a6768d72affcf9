// The maintenance plans' writer: the port (one call per operation, every failure a result) and its adapter
// over the plan RPCs, which trims the texts and refuses a blank title or an interval under one day before
// sending anything.
//
//   DeactivateMaintenancePlanCommand command{.organizationId = organization, .planId = plan};
//   auto writer = ref.read(organizationMaintenancePlanWriterProvider);
//   MaintenancePlanWriteResult done = co_await writer->deactivate(std::move(command));
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/core/write_outcome.h"
#include "src/modules/maintenance/model/maintenance_plan.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend

namespace talvaris::maintenance {

struct CreateMaintenancePlanCommand {
  OrganizationId organizationId;
  DeviceId deviceId;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> instructions;
  std::int64_t intervalDays = 0;
  kit::DateTime nextDueDate;
};
struct UpdateMaintenancePlanCommand {
  OrganizationId organizationId;
  MaintenancePlanId planId;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> instructions;
  std::int64_t intervalDays = 0;
  kit::DateTime nextDueDate;
};
struct DeactivateMaintenancePlanCommand {
  OrganizationId organizationId;
  MaintenancePlanId planId;
};

struct MaintenancePlanWriteSuccess {
  MaintenancePlanId planId;
};
struct MaintenancePlanWriteFailure {
  WriteOutcome code;  // invalid, denied or unavailable
};
using MaintenancePlanWriteResult = std::variant<MaintenancePlanWriteSuccess, MaintenancePlanWriteFailure>;

class OrganizationMaintenancePlanWriter {
 public:
  virtual ~OrganizationMaintenancePlanWriter();
  virtual kit::Future<MaintenancePlanWriteResult> create(CreateMaintenancePlanCommand command) const = 0;
  virtual kit::Future<MaintenancePlanWriteResult> update(UpdateMaintenancePlanCommand command) const = 0;
  virtual kit::Future<MaintenancePlanWriteResult> deactivate(
      DeactivateMaintenancePlanCommand command) const = 0;
};

class SupabaseOrganizationMaintenancePlanWriter final : public OrganizationMaintenancePlanWriter {
 public:
  explicit SupabaseOrganizationMaintenancePlanWriter(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<MaintenancePlanWriteResult> create(CreateMaintenancePlanCommand command) const override;
  kit::Future<MaintenancePlanWriteResult> update(UpdateMaintenancePlanCommand command) const override;
  kit::Future<MaintenancePlanWriteResult> deactivate(DeactivateMaintenancePlanCommand command) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// "YYYY-MM-DD" of the date-time's own calendar fields (local fields for a local value).
std::string maintenancePlanDateText(const kit::DateTime& dateTime);
// The backend's code as an outcome: "22023" invalid, "42501" and "PGRST301" denied, else unavailable.
WriteOutcome maintenancePlanFailureCode(const std::string& code);

extern const kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanWriter>>
    organizationMaintenancePlanWriterProvider;

}  // namespace talvaris::maintenance
