// The due maintenance projection.
#include "src/modules/maintenance/logic/maintenance_due.h"

#include <algorithm>
#include <map>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/time/clock.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/maintenance/logic/organization_maintenance_plan_store.h"
#include "src/modules/maintenance/model/maintenance_capabilities.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/values/calendar_days.h"

namespace talvaris::maintenance {

// Lists the active plans due today or earlier, earliest first, each paired with its device, and
// keeps that list current for the active organization. A context change goes through
// onContextChanged, which queues a load; retry starts one directly. Load asks for the view
// capability, fetches devices and then plans, and hands both to this function. The request clock
// and the organization fingerprint are shared by all these paths: work that no longer matches both
// must not touch the state.
std::vector<MaintenanceDueProjectionItem> projectDueMaintenance(const std::vector<devices::Device>& devices,
                                                                const std::vector<MaintenancePlan>& plans,
                                                                const kit::DateTime& now) {
  const kit::Date today = localCalendarDay(now);
  // Plans of the same device share one copy through this map. If two devices had the same id,
  // emplace would keep the first.
  std::map<DeviceId, std::shared_ptr<const devices::Device>> byId;
  for (const devices::Device& device : devices)
    byId.emplace(device.id, std::make_shared<const devices::Device>(device));
  std::vector<MaintenanceDueProjectionItem> items;
  for (const MaintenancePlan& plan : plans) {
    // Whole days are compared, so with today at 2026-06-01 a plan due at any hour of that day is
    // listed, while one due on 2026-06-02 is skipped.
    if (!plan.isActive || localCalendarDay(plan.nextDueDate) > today) continue;
    auto device = byId.find(plan.deviceId);
    // A plan whose device is not in the list is kept with a null device, so readers of an item
    // must check for that.
    items.push_back(
        {std::make_shared<const MaintenancePlan>(plan), device == byId.end() ? nullptr : device->second});
  }
  // The sort compares full date-times, not days, and plans with equal values keep their input
  // order.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.plan->nextDueDate < b.plan->nextDueDate; });
  return items;
}

// Gives no fingerprint when there is no context, when none can be formed from it, or when the role
// is not a workspace actor. Callers look at the context itself to tell the first case from the
// others.
MaintenanceDueProjectionController::Fingerprint MaintenanceDueProjectionController::ownerFingerprint(
    const std::optional<PlatformContext>& context) {
  Fingerprint fingerprint = context ? ActiveOrganizationContextFingerprint::tryFrom(&*context) : std::nullopt;
  if (!fingerprint || !isOrganizationWorkspaceActor(fingerprint->membershipRole)) return std::nullopt;
  return fingerprint;
}

MaintenanceDueProjectionController::Fingerprint MaintenanceDueProjectionController::activeFingerprint()
    const {
  // Checked before ref() is used, because queued work and finished awaits can get here after the
  // controller was unmounted.
  if (!mounted()) return std::nullopt;
  return ownerFingerprint(ref().read(activeOrganizationPlatformContextProvider));
}

MaintenanceDueProjectionState MaintenanceDueProjectionController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        Fingerprint before = previous ? ownerFingerprint(*previous) : std::nullopt;
        // An update that leaves the fingerprint equal causes no reload. Two missing fingerprints
        // do go on, because the state may still have to move between idle and denied.
        if (before && before == ownerFingerprint(next)) return;
        onContextChanged(next);
      });
  // The first run is queued so that build can return its initial state before setState replaces
  // it. The weak pointer keeps the queued task from prolonging the controller's life.
  std::weak_ptr<MaintenanceDueProjectionController> weak = sharedSelf<MaintenanceDueProjectionController>();
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock(); self && self->mounted())
      self->onContextChanged(self->ref().read(activeOrganizationPlatformContextProvider));
  });
  return {};
}

void MaintenanceDueProjectionController::onContextChanged(const std::optional<PlatformContext>& context) {
  // Comes before every branch, so that a load still running for the previous context is outdated
  // even when no new load follows.
  clock_.invalidate();
  Fingerprint fingerprint = ownerFingerprint(context);
  if (!fingerprint) {
    setState(context ? MaintenanceDueProjectionState::denied() : MaintenanceDueProjectionState::idle());
    return;
  }
  // After the change has reached every provider, unless something newer started meanwhile.
  std::weak_ptr<MaintenanceDueProjectionController> weak = sharedSelf<MaintenanceDueProjectionController>();
  // Read after the invalidation above. If the context changes twice before the queue runs, the
  // first task finds its number outdated and only the second one loads.
  const kit::RequestClock<>::Ticket number = clock_.current();
  kit::EventLoop::current().postMicrotask([weak, number, fingerprint = *fingerprint] {
    if (auto self = weak.lock(); self && self->mounted() && self->clock_.isLatest(number))
      kit::spawn(self->load(fingerprint));
  });
}

// Works out the fingerprint afresh instead of reusing an earlier one. When loading is permitted,
// the returned future finishes with the load; otherwise the state is set at once and a finished
// future is returned.
kit::Future<void> MaintenanceDueProjectionController::retry() {
  Fingerprint fingerprint = activeFingerprint();
  if (fingerprint) return load(*fingerprint);
  clock_.invalidate();
  if (mounted()) {
    const bool hasContext = ref().read(activeOrganizationPlatformContextProvider).has_value();
    setState(hasContext ? MaintenanceDueProjectionState::denied() : MaintenanceDueProjectionState::idle());
  }
  return kit::Future<void>::ready();
}

// The fingerprint is compared as well as the number, which catches a context that has changed
// before the listener has invalidated the clock. A missing fingerprint never equals a given one.
bool MaintenanceDueProjectionController::isCurrent(
    kit::RequestClock<>::Ticket number, const ActiveOrganizationContextFingerprint& fingerprint) const {
  return mounted() && clock_.isLatest(number) && activeFingerprint() == fingerprint;
}

kit::Future<void> MaintenanceDueProjectionController::load(ActiveOrganizationContextFingerprint fingerprint) {
  // Held in the coroutine frame, so the controller and its clock still exist when a co_await
  // resumes.
  auto self = sharedSelf<MaintenanceDueProjectionController>();
  const kit::Ref ref = this->ref();
  // Taking a new number makes earlier loads outdated, so of two overlapping retries only the later
  // one can publish.
  const kit::RequestClock<>::Ticket number = clock_.begin();
  setState(MaintenanceDueProjectionState::loading());
  bool failed = false;
  try {
    // The capability is settled before any device or plan is requested, so a person without it
    // triggers neither fetch.
    kit::Future<bool> asking = awaitCurrentPersonCanPerform(ref, fingerprint, maintenance::kViewCapability);
    const bool allowed = co_await std::move(asking);
    // Repeated after each await: if the user moves from one organization to another meanwhile, the
    // late answer is dropped and the newer state stays.
    if (!isCurrent(number, fingerprint)) co_return;
    if (!allowed) {
      setState(MaintenanceDueProjectionState::denied());
      co_return;
    }
    std::vector<devices::Device> devices =
        co_await devices_->getForOrganization(fingerprint.organizationId, false);
    if (!isCurrent(number, fingerprint)) co_return;
    std::vector<MaintenancePlan> plans = co_await plans_->getForOrganization(fingerprint.organizationId);
    if (!isCurrent(number, fingerprint)) co_return;
    // The clock is read after both fetches, so a load that runs past midnight is judged by the new
    // day. An empty now_ falls back to the system clock.
    const kit::DateTime now = now_ ? now_() : kit::SystemClock().now().toLocal();
    std::vector<MaintenanceDueProjectionItem> items = projectDueMaintenance(devices, plans, now);
    setState(MaintenanceDueProjectionState::loaded(std::move(items)));
  } catch (...) {
    failed = true;
  }
  // A failure of an outdated load is dropped too, so it cannot replace the state of a newer one.
  if (failed && isCurrent(number, fingerprint)) setState(MaintenanceDueProjectionState::failure());
}

const kit::Provider<std::function<kit::DateTime()>> maintenanceDueNowProvider =
    kit::Provider<std::function<kit::DateTime()>>([](kit::Ref&) {
      // Supplies a function and not a fixed time, so every load asks for the current moment.
      return std::function<kit::DateTime()>([] { return kit::SystemClock().now().toLocal(); });
    }).named("maintenanceDueNowProvider");

// With automatic disposal the controller can go away while a load or queued task is pending, which
// the weak pointers and mounted checks above allow for.
const kit::NotifierProvider<MaintenanceDueProjectionController> maintenanceDueProjectionProvider =
    kit::NotifierProvider<MaintenanceDueProjectionController>([](kit::Ref& ref) {
      return std::make_shared<MaintenanceDueProjectionController>(
          ref.watch(devices::organizationDeviceStoreProvider),
          ref.watch(organizationMaintenancePlanStoreProvider), ref.watch(maintenanceDueNowProvider));
    })
        .named("maintenanceDueProjectionProvider")
        .autoDispose();

}  // namespace talvaris::maintenance
