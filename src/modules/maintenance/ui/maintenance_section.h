// The maintenance module's screens: the plans section of the device page with its form, deactivation and
// details dialogs (each inside the dialog context guard), and the maintenance page at /maintenance with the
// table of due plans.
//
//   make<MaintenancePage>();
//   registry sections: talvaris::maintenanceDeviceDetailsSection()
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/core/write_outcome.h"
#include "src/modules/maintenance/logic/maintenance_due.h"
#include "src/modules/maintenance/logic/maintenance_plan_fields.h"
#include "src/modules/maintenance/logic/maintenance_plan_read.h"
#include "src/modules/maintenance/logic/maintenance_plan_write.h"
#include "src/modules/maintenance/logic/organization_maintenance_plan_store.h"
#include "src/modules/maintenance/model/maintenance_plan.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/module_keys.h"

namespace talvaris {
namespace devices {
class DeviceDetailsSection;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::maintenance {

// "maintenance_plans", sort order 200.
std::shared_ptr<const devices::DeviceDetailsSection> maintenanceDeviceDetailsSection();

// Holds just the device and the context it was opened in; plans aren't passed in, so the state has
// to obtain them through the consumer's providers.
class MaintenancePlansSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  MaintenancePlansSection(DeviceId deviceId, ActiveOrganizationContextFingerprint openedFingerprint)
      : deviceId(std::move(deviceId)), openedFingerprint(std::move(openedFingerprint)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // The three key builders are static, so code that looks for a button can compute its key from a
  // plan id alone. Each has its own prefix, which keeps one plan's buttons apart: id p-1 gives
  // maintenance_plan_details_p-1 here and maintenance_plan_edit_p-1 below.
  static std::string detailsButtonKey(const MaintenancePlanId& planId) {
    return "maintenance_plan_details_" + planId.value();
  }
  static std::string deactivateButtonKey(const MaintenancePlanId& planId) {
    return "maintenance_plan_deactivate_" + planId.value();
  }
  static std::string editButtonKey(const MaintenancePlanId& planId) {
    return "maintenance_plan_edit_" + planId.value();
  }
  const DeviceId deviceId;
  // Fixed at construction like every field here; another device or organization context needs a
  // new widget.
  const ActiveOrganizationContextFingerprint openedFingerprint;
};

// A new plan when `plan` is none; closes with true after a successful save, false when cancelled.
class MaintenancePlanFormDialog final : public kit::ui::StatefulWidget {
 public:
  // Leaving out `now` stores an empty std::function, and calling an empty one throws, so the state
  // must test it before use.
  MaintenancePlanFormDialog(std::optional<MaintenancePlan> plan,
                            std::function<kit::Future<WriteOutcome>(MaintenancePlanEditableFields)> onSubmit,
                            std::function<kit::DateTime()> now = nullptr)
      : plan(std::move(plan)), onSubmit(std::move(onSubmit)), now(std::move(now)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<MaintenancePlan> plan;
  // The dialog knows no store: it hands over the edited fields, and the caller decides how they
  // are written and reports the result as a WriteOutcome.
  const std::function<kit::Future<WriteOutcome>(MaintenancePlanEditableFields)> onSubmit;
  const std::function<kit::DateTime()> now;  // none: the system clock
};

// Receives the title for its text but no plan id, so `onConfirm` must already carry whatever
// identifies the plan to deactivate.
class MaintenancePlanDeactivateDialog final : public kit::ui::StatefulWidget {
 public:
  MaintenancePlanDeactivateDialog(std::string planTitle, std::function<kit::Future<WriteOutcome>()> onConfirm)
      : planTitle(std::move(planTitle)), onConfirm(std::move(onConfirm)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string planTitle;
  const std::function<kit::Future<WriteOutcome>()> onConfirm;
};

// Stateless and without a callback: it renders the copy of the plan it was given, so a later
// change to the stored plan doesn't reach an open dialog.
class MaintenancePlanDetailsDialog final : public kit::ui::StatelessWidget {
 public:
  explicit MaintenancePlanDetailsDialog(MaintenancePlan plan) : plan(std::move(plan)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const MaintenancePlan plan;
};

// Takes no arguments; what it shows has to come through `context` and `ref`, which is why
// overriding providers is enough to fill it with test data.
class MaintenancePage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

class DueMaintenanceTable final : public kit::ui::StatefulWidget {
 public:
  explicit DueMaintenanceTable(std::vector<MaintenanceDueProjectionItem> items,
                               std::function<kit::DateTime()> now = nullptr)
      : items(std::move(items)), now(std::move(now)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // The table owns its copy of the rows, so the caller's vector may go away after construction.
  const std::vector<MaintenanceDueProjectionItem> items;
  // Empty unless a clock is passed, so it must be tested before it is called.
  const std::function<kit::DateTime()> now;
};

}  // namespace talvaris::maintenance
