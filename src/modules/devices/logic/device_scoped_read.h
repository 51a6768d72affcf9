// What the device page's sections share: the scope of one device under the fingerprint the page was
// opened with, the base of every controller of one device's scope (it follows the active fingerprint), a
// read controller of one device's items (the service history, the maintenance plans) that publishes idle,
// loading, ready, empty, failure or denied, and the hold of an in-flight lock that is released on every
// way out of a write. The write controllers' base is in device_scoped_write.h.
//
//   auto scope = DeviceScope<ServiceHistoryScopeTag>(device.id, fingerprint);
//   ref.watch(service_history::deviceServiceHistoryReadProvider(scope)).phase;
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "src/core/ids.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/in_flight_operation_coordinator.h"

namespace talvaris::devices {

// One device in the context a page was opened with. `Tag::name` names the scope in its text form.
template <class Tag>
class DeviceScope {
 public:
  DeviceScope(DeviceId deviceId, ActiveOrganizationContextFingerprint fingerprint)
      : deviceId_(std::move(deviceId)), fingerprint_(std::move(fingerprint)) {}
  const DeviceId& deviceId() const { return deviceId_; }
  const ActiveOrganizationContextFingerprint& fingerprint() const { return fingerprint_; }
  // "<Name>(deviceId: d-1, organizationId: org-1)".
  std::string toString() const;
  friend bool operator==(const DeviceScope&, const DeviceScope&) = default;

 private:
  DeviceId deviceId_;
  ActiveOrganizationContextFingerprint fingerprint_;
};

// The device id and the fingerprint's identity, organization and role.
std::size_t hashDeviceScope(const DeviceId& deviceId,
                            const ActiveOrganizationContextFingerprint& fingerprint);

template <class Tag>
struct DeviceScopeHash {
  std::size_t operator()(const DeviceScope<Tag>& scope) const {
    return hashDeviceScope(scope.deviceId(), scope.fingerprint());
  }
};

template <class Tag>
std::string DeviceScope<Tag>::toString() const {
  return std::string(Tag::name) + "(deviceId: " + deviceId_.value() +
         ", organizationId: " + fingerprint_.organizationId.value() + ")";
}

// Items are shared: two states are equal when they hold the same objects in the same order.
template <class Item>
using DeviceItemsState = kit::ListLoad<std::shared_ptr<const Item>>;

// Ready with the items, each shared.
template <class Item>
DeviceItemsState<Item> deviceItemsReady(std::vector<Item> items) {
  std::vector<std::shared_ptr<const Item>> shared;
  shared.reserve(items.size());
  for (Item& item : items) shared.push_back(std::make_shared<const Item>(std::move(item)));
  return DeviceItemsState<Item>::ready(std::move(shared));
}

// A notifier of one device's scope. It runs onActiveFingerprintChanged with the active fingerprint once
// after build and again whenever the fingerprint changes. `State` has a `phase` with `idle` and `denied`.
// Its members are defined in device_scoped_controller_impl.h, for the files that instantiate it.
template <class State>
class DeviceScopedNotifier : public kit::Notifier<State> {
 public:
  State build() override;

 protected:
  using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;
  DeviceScopedNotifier(DeviceId deviceId, ActiveOrganizationContextFingerprint fingerprint)
      : deviceId_(std::move(deviceId)), fingerprint_(std::move(fingerprint)) {}

  const DeviceId& deviceId() const { return deviceId_; }
  const ActiveOrganizationContextFingerprint& scopeFingerprint() const { return fingerprint_; }
  // The fingerprint of the active context, read without watching; none once unmounted.
  Fingerprint activeFingerprint() const;
  // The fingerprint is the scope's and its role acts in the organization's workspace.
  bool isScopeCurrentFor(const Fingerprint& fingerprint) const;
  // Denied with a context, idle without one.
  void applyDeniedOrIdle(const Fingerprint& fingerprint);
  virtual void onActiveFingerprintChanged(const Fingerprint& fingerprint) = 0;

 private:
  DeviceId deviceId_;
  ActiveOrganizationContextFingerprint fingerprint_;
};

// The read of one device's items for its scope. It loads on creation and whenever the active fingerprint
// changes back to the scope's; a load publishes only while it is the latest, the notifier is mounted, the
// capability still holds and the active fingerprint still equals the scope's. Instantiated by the modules
// of its items (service history, maintenance plans).
template <class Item>
class DeviceItemsReadController : public DeviceScopedNotifier<DeviceItemsState<Item>> {
 public:
  using Loader = std::function<kit::Future<std::vector<Item>>(DeviceId, OrganizationId)>;
  DeviceItemsReadController(DeviceId deviceId, ActiveOrganizationContextFingerprint fingerprint,
                            std::string capability, Loader loader)
      : DeviceScopedNotifier<DeviceItemsState<Item>>(std::move(deviceId), std::move(fingerprint)),
        capability_(std::move(capability)),
        loader_(std::move(loader)) {}

  // Loads again when the scope is current, else publishes denied (idle without a context).
  void retry();

 private:
  using typename DeviceScopedNotifier<DeviceItemsState<Item>>::Fingerprint;
  bool canRead(const Fingerprint& fingerprint) const;
  void onActiveFingerprintChanged(const Fingerprint& fingerprint) override;
  kit::Future<void> load();
  bool isCurrentLoad(kit::RequestClock<>::Ticket number) const;

  std::string capability_;
  Loader loader_;
  kit::RequestClock<> clock_;
};

// Holds an acquired in-flight key and releases it, with its token, when destroyed.
class InFlightOperationHold {
 public:
  static std::optional<InFlightOperationHold> tryAcquire(
      std::shared_ptr<InFlightOperationCoordinator> coordinator, InFlightOperationKey key);
  InFlightOperationHold(InFlightOperationHold&& other) noexcept;
  InFlightOperationHold& operator=(InFlightOperationHold&&) = delete;
  ~InFlightOperationHold();

 private:
  InFlightOperationHold(std::shared_ptr<InFlightOperationCoordinator> coordinator, InFlightOperationKey key,
                        std::int64_t token)
      : coordinator_(std::move(coordinator)), key_(std::move(key)), token_(token) {}
  std::shared_ptr<InFlightOperationCoordinator> coordinator_;
  InFlightOperationKey key_;
  std::int64_t token_;
};

// The keys granted now (the empty set while none are known).
std::set<std::string> currentCapabilityKeysOrEmpty(const kit::Ref& ref);

}  // namespace talvaris::devices
