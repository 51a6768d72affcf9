// DeviceController: loads by generation and fingerprint, writes under keyed locks and the mutation
// generation.
#include "src/modules/devices/logic/device_controller.h"

#include <algorithm>
#include <set>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/state/notifier_soon.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/time/date_time.h"
#include "src/core/kernel_argument_error.h"
#include "src/core/write_failure.h"
#include "src/modules/customers/logic/workspace_fingerprint.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/organizations/organization_call_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/platform/membership_role.h"

namespace talvaris::devices {

namespace {

// Keeps the active organization's device list in step with the workspace context, a member's view
// right and the controller's own writes. Rows land unfiltered in all_, and applyFilter publishes
// those matching query_, so a search needs no new read. Two clocks decide what may still take
// effect: loads_ lets a newer load overtake an older one, while mutations_ moves on only when the
// workspace changes. A write checks its capability, takes a lock, calls the store, reloads if
// something changed and confirms its context again, in that order.
constexpr CapabilityKey kDevicesView = devices::kViewCapability;
constexpr CapabilityKey kDevicesManage = devices::kManageCapability;
constexpr CapabilityKey kDevicesArchive = devices::kArchiveCapability;

}  // namespace

std::string DeviceLoadState::toString() const {
  return std::string("DeviceLoadState(DeviceLoadPhase.") + kit::loadPhaseName(phase) + ")";
}

std::vector<Device> DeviceController::build() {
  // Compares fingerprints, not whole contexts: an update with an equal fingerprint keeps the rows,
  // the search and the archive toggle.
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        Fingerprint before = previous ? customers::workspaceFingerprintOf(*previous) : std::nullopt;
        Fingerprint after = customers::workspaceFingerprintOf(next);
        if (before == after) return;
        // Both clocks move on before anything is cleared, so a load or write still waiting from
        // the old workspace finds itself stale and cannot put its rows into the new one.
        loads_.invalidate();
        mutations_.invalidate();
        query_.clear();
        companyLabel_.clear();
        showingArchived_ = false;
        if (!after) {
          clearToPhase(kit::LoadPhase::idle);
          return;
        }
        clearToPhase(kit::LoadPhase::loading);
        startLoadSoon(*after);
      });
  ref().listen(currentOrganizationMemberCapabilityKeysProvider,
               [this](const kit::AsyncValue<std::set<std::string>>* previous,
                      const kit::AsyncValue<std::set<std::string>>& next) {
                 if (!mounted()) return;
                 Fingerprint fingerprint = activeFingerprint();
                 if (!fingerprint || fingerprint->membershipRole != MembershipRole::member) return;
                 const std::optional<bool> held = capabilityKeyChange(previous, next, kDevicesView.text());
                 if (!held) return;
                 if (*held) {
                   startLoadSoon(*fingerprint);
                 } else {
                   // Losing the view right makes running loads stale before the rows go, or a late
                   // answer would show them again. mutations_ stays untouched, so a write already
                   // under way can still end normally.
                   loads_.invalidate();
                   clearToPhase(kit::LoadPhase::idle);
                 }
               });
  kit::spawnSoon(sharedSelf<DeviceController>(), [](DeviceController& self) { return self.loadDevices(); });
  return {};
}

// Queues the load as a microtask, so it starts after the listener has returned. The weak pointer
// keeps a queued task from extending the controller's life.
void DeviceController::startLoadSoon(ActiveOrganizationContextFingerprint fingerprint) {
  std::weak_ptr<DeviceController> weak = sharedSelf<DeviceController>();
  kit::EventLoop::current().postMicrotask([weak, fingerprint] {
    if (auto self = weak.lock(); self && self->mounted())
      kit::spawn(self->loadForFingerprint(fingerprint, true));
  });
}

DeviceController::Fingerprint DeviceController::activeFingerprint() const {
  if (!mounted()) return std::nullopt;
  return customers::activeWorkspaceFingerprint(ref());
}

bool DeviceController::canPerform(const ActiveOrganizationContextFingerprint& fingerprint,
                                  const std::string& capability) const {
  return currentPersonCanPerformIn(ref(), fingerprint, capability);
}

// A missing workspace and a missing capability end in the same denied failure. The callers are
// coroutines, so it reaches their caller through the returned future, not as a throw at the call.
ActiveOrganizationContextFingerprint DeviceController::requireCapability(
    const std::string& capability) const {
  Fingerprint fingerprint = activeFingerprint();
  if (!fingerprint || !canPerform(*fingerprint, capability))
    throw WriteFailure(WriteOutcome::denied, "devicesNoOrganization");
  return *fingerprint;
}

// Keeps query_ and showingArchived_, so a retry after a failure runs with the same search and
// toggle. loadState_ is set before setState because deviceLoadStateProvider reads it when the list
// changes.
void DeviceController::clearToPhase(kit::LoadPhase phase) {
  all_.clear();
  labels_ = DeviceReferenceLabels();
  loadState_ = {phase};
  setState({});
}

void DeviceController::applyFilter() {
  std::vector<Device> visible;
  for (const Device& device : all_) {
    if (!query_.empty()) {
      // A device without a customer is searched by companyLabel_ instead: with the label
      // "Urządzenie firmy", the query "firmy" keeps it. A customer id without a known name counts
      // as empty text.
      const std::string customer =
          !device.customerId ? companyLabel_ : labels_.customerNameFor(device.customerId).value_or("");
      auto has = [this](const std::string& text) {
        return kit::text::toLower(text).find(query_) != std::string::npos;
      };
      if (!has(device.serialNumber) && !has(device.manufacturer) && !has(device.model) && !has(customer))
        continue;
    }
    visible.push_back(device);
  }
  setState(std::move(visible));
}

kit::Future<void> DeviceController::loadDevices() {
  auto self = sharedSelf<DeviceController>();
  Fingerprint fingerprint = activeFingerprint();
  if (!fingerprint) {
    clearToPhase(kit::LoadPhase::idle);
    co_return;
  }
  co_await loadForFingerprint(*fingerprint, true);
}

kit::Future<void> DeviceController::setShowingArchived(bool value) {
  showingArchived_ = value;
  return loadDevices();
}

void DeviceController::search(const std::string& query, const std::string& companyLabel) {
  companyLabel_ = std::string(kit::text::trim(companyLabel));
  query_ = kit::text::toLower(kit::text::trim(query));
  applyFilter();
}

// Reads devices, then labels, and publishes both together. Each await is followed by a current()
// check, and a stale run leaves the list to whoever made it stale. A failed read becomes the
// failure phase and does not fail the returned future.
kit::Future<void> DeviceController::loadForFingerprint(ActiveOrganizationContextFingerprint fingerprint,
                                                       bool checkView) {
  auto self = sharedSelf<DeviceController>();
  const kit::Ref ref = this->ref();
  auto ticket = loads_.begin(fingerprint);
  // The old rows stay visible while loading. Setting a copy of them notifies the watchers, which
  // is how the new phase reaches deviceLoadStateProvider.
  if (loadState_.phase != kit::LoadPhase::loading) {
    loadState_ = {kit::LoadPhase::loading};
    setState(std::vector<Device>(state()));
  }
  auto current = [&] {
    return mounted() && loads_.isCurrent(ticket, customers::activeWorkspaceFingerprint(ref));
  };
  bool failed = false;
  try {
    if (checkView) {
      kit::Future<bool> asking = awaitCurrentPersonCanPerform(ref, fingerprint, kDevicesView);
      const bool allowed = co_await std::move(asking);
      if (!allowed) {
        if (current()) clearToPhase(kit::LoadPhase::idle);
        co_return;
      }
    }
    if (!current()) co_return;
    std::vector<Device> devices =
        co_await store_->getForOrganization(fingerprint.organizationId, showingArchived_);
    if (!current()) co_return;
    DeviceReferenceLabels labels;
    // A label failure costs the names, not the list: the devices still appear, with customer and
    // location names unknown.
    try {
      labels = co_await labelsSource_->getForOrganization(fingerprint.organizationId);
    } catch (...) {
      labels = DeviceReferenceLabels();
    }
    if (!current()) co_return;
    all_ = std::move(devices);
    labels_ = std::move(labels);
    loadState_ = {all_.empty() ? kit::LoadPhase::empty : kit::LoadPhase::ready};
    applyFilter();
  } catch (...) {
    failed = true;
  }
  if (failed && current()) clearToPhase(kit::LoadPhase::failure);
}

// Ties a read to the workspace it began in: the check handed to awaitOrganizationCall raises a
// conflict once the active fingerprint differs, as it also does for an unmounted controller.
template <class T>
kit::Future<T> DeviceController::awaitForFingerprint(kit::Future<T> future,
                                                     ActiveOrganizationContextFingerprint fingerprint) {
  auto requireCurrent = [self = sharedSelf<DeviceController>(), fingerprint] {
    if (self->activeFingerprint() != fingerprint)
      throw WriteFailure(WriteOutcome::conflict, "devicesContextChanged");
  };
  return awaitOrganizationCall(ref(), std::move(future), requireCurrent);
}

kit::Future<std::optional<Device>> DeviceController::getById(DeviceId id) {
  auto self = sharedSelf<DeviceController>();
  Fingerprint fingerprint = activeFingerprint();
  if (!fingerprint || !canPerform(*fingerprint, kDevicesView)) co_return std::nullopt;
  co_return co_await awaitForFingerprint(store_->getByIdForOrganization(id, fingerprint->organizationId),
                                         *fingerprint);
}

kit::Future<std::vector<std::string>> DeviceController::getManufacturers() {
  auto self = sharedSelf<DeviceController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability(kDevicesView);
  // Asks the store for active devices instead of using all_, which may hold the archive at this
  // moment. The set removes exact duplicates only: "Viessmann" and "viessmann" both stay.
  std::vector<Device> devices = co_await awaitForFingerprint(
      store_->getForOrganization(fingerprint.organizationId, false), fingerprint);
  std::set<std::string> names;
  for (const Device& device : devices) names.insert(device.manufacturer);
  co_return std::vector<std::string>(names.begin(), names.end());
}

// Needs both tests. Going from org-1 to org-2 and back gives an equal fingerprint again, but the
// generation has moved on; the fingerprint in turn catches a change the context listener has not
// handled yet.
bool DeviceController::isCurrent(const Mutation& mutation) const {
  return mutations_.isLatest(mutation.generation) && activeFingerprint() == mutation.fingerprint;
}

void DeviceController::requireCurrent(const Mutation& mutation) const {
  if (!isCurrent(mutation)) throw DeviceMutationSupersededException();
}

template <class T>
kit::Future<T> DeviceController::awaitForMutation(kit::Future<T> future, Mutation mutation) {
  auto requireCurrent = [self = sharedSelf<DeviceController>(), mutation] { self->requireCurrent(mutation); };
  return awaitOrganizationCall(ref(), std::move(future), requireCurrent);
}

// The first check keeps a superseded write from marking the dashboard or reloading. The mark comes
// before the read, so it stands even if the read fails. A newer load in the same workspace merely
// drops this one's rows, and the write still ends normally.
kit::Future<void> DeviceController::reloadAfterMutation(Mutation mutation) {
  auto self = sharedSelf<DeviceController>();
  requireCurrent(mutation);
  markDashboardModuleChanged(ref(), customers::devicesModuleKey, mutation.fingerprint.organizationId);
  const kit::Ref ref = this->ref();
  auto ticket = loads_.begin(mutation.fingerprint);
  if (loadState_.phase != kit::LoadPhase::loading) {
    loadState_ = {kit::LoadPhase::loading};
    setState(std::vector<Device>(state()));
  }
  auto current = [&] {
    return mounted() && loads_.isCurrent(ticket, customers::activeWorkspaceFingerprint(ref));
  };
  std::exception_ptr failure;
  bool overtaken = false;
  try {
    std::vector<Device> devices =
        co_await store_->getForOrganization(mutation.fingerprint.organizationId, showingArchived_);
    if (!current()) {
      overtaken = true;
    } else {
      DeviceReferenceLabels labels;
      try {
        labels = co_await labelsSource_->getForOrganization(mutation.fingerprint.organizationId);
      } catch (...) {
        labels = DeviceReferenceLabels();
      }
      if (!current()) {
        overtaken = true;
      } else {
        all_ = std::move(devices);
        labels_ = std::move(labels);
        loadState_ = {all_.empty() ? kit::LoadPhase::empty : kit::LoadPhase::ready};
        applyFilter();
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // A read failure counts only while this reload is current; otherwise the list belongs to a newer
  // load or context and the error is dropped. The last check ends the write as superseded if the
  // workspace changed.
  if (failure) {
    if (current()) {
      clearToPhase(kit::LoadPhase::failure);
      // The write stands: callers must not offer it again as failed.
      throw StoredWriteReloadFailed("devicesReloadFailed", failure);
    }
  }
  (void)overtaken;
  requireCurrent(mutation);
}

// Never waits for a held key. Callers keep the hold as a local, so the lock covers both write and
// reload and is freed on each exit, exceptions included.
DeviceMutationLocks::Hold DeviceController::holdMutation(const std::string& key) {
  std::optional<DeviceMutationLocks::Hold> held = locks_.tryHold(key);
  if (!held) throw DeviceMutationBusyException();
  return std::move(*held);
}

kit::Future<void> DeviceController::addDevice(NewDevice input) {
  auto self = sharedSelf<DeviceController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability(kDevicesManage);
  // A new device has no id to lock on, so the key names who adds and where; an absent access scope
  // leaves its part empty. A second add in the same context is refused until the first has
  // finished its reload.
  const DeviceMutationLocks::Hold held =
      holdMutation("add:" + fingerprint.identityId.value() + ":" + fingerprint.organizationId.value() + ":" +
                   std::string(membershipRoleWire(fingerprint.membershipRole)) + ":" +
                   (fingerprint.accessScope ? fingerprint.accessScope->cacheKey() : std::string()));
  // Takes the current generation without starting a new one, so writes to different devices run
  // side by side and do not supersede each other.
  Mutation mutation{fingerprint, mutations_.current()};
  kit::Future<void> write = store_->addForOrganization(fingerprint.organizationId, std::move(input));
  co_await awaitForMutation(std::move(write), mutation);
  co_await reloadAfterMutation(mutation);
  requireCurrent(mutation);
}

kit::Future<void> DeviceController::updateDevice(Device device) {
  auto self = sharedSelf<DeviceController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability(kDevicesManage);
  // Archive and restore build the same key, such as "org-1:d-1", so the three exclude each other
  // per device. The id is read here, before device is moved into the store call.
  const DeviceMutationLocks::Hold held =
      holdMutation(fingerprint.organizationId.value() + ":" + device.id.value());
  Mutation mutation{fingerprint, mutations_.current()};
  kit::Future<void> write = store_->updateForOrganization(fingerprint.organizationId, std::move(device));
  co_await awaitForMutation(std::move(write), mutation);
  co_await reloadAfterMutation(mutation);
  requireCurrent(mutation);
}

kit::Future<DeviceArchiveOutcome> DeviceController::archiveDevice(DeviceId id) {
  auto self = sharedSelf<DeviceController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability(kDevicesArchive);
  const DeviceMutationLocks::Hold held = holdMutation(fingerprint.organizationId.value() + ":" + id.value());
  Mutation mutation{fingerprint, mutations_.current()};
  kit::Future<DeviceArchiveOutcome> write = store_->archiveForOrganization(id, fingerprint.organizationId);
  const DeviceArchiveOutcome outcome = co_await awaitForMutation(std::move(write), mutation);
  // A blocked archive changed nothing, so the list and the dashboard revision stay as they are and
  // the blockers go back to the caller as a value.
  if (outcome.archived) co_await reloadAfterMutation(mutation);
  requireCurrent(mutation);
  co_return outcome;
}

kit::Future<void> DeviceController::restoreDevice(DeviceId id) {
  auto self = sharedSelf<DeviceController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability(kDevicesArchive);
  const DeviceMutationLocks::Hold held = holdMutation(fingerprint.organizationId.value() + ":" + id.value());
  Mutation mutation{fingerprint, mutations_.current()};
  kit::Future<void> write = store_->restoreForOrganization(id, fingerprint.organizationId);
  co_await awaitForMutation(std::move(write), mutation);
  co_await reloadAfterMutation(mutation);
  requireCurrent(mutation);
}

const kit::NotifierProvider<DeviceController> deviceControllerProvider =
    kit::NotifierProvider<DeviceController>([](kit::Ref& ref) {
      return std::make_shared<DeviceController>(ref.watch(organizationDeviceStoreProvider),
                                                ref.watch(organizationDeviceReferenceLabelsSourceProvider));
    }).named("deviceControllerProvider");

// The watch serves as a trigger only: a published list recomputes this value, while the phase
// itself is read from the notifier. A phase set without a following setState would not show here.
const kit::Provider<DeviceLoadState> deviceLoadStateProvider =
    kit::Provider<DeviceLoadState>([](kit::Ref& ref) {
      ref.watch(deviceControllerProvider);
      return ref.read(deviceControllerProvider.notifier())->loadState();
    }).named("deviceLoadStateProvider");

}  // namespace talvaris::devices
