// The base of the device page's write controllers (the service history's create, the maintenance plans'
// writes): the scope's checks, one submission at a time per controller and per in-flight key, the drop of
// an answer that comes after a context change, and the denial reports. A module keeps its command, its
// state type and how an answer becomes a state.
//
//   class PlanWrites final : public DeviceScopedWriteController<maintenance::MaintenancePlanWriteState> { ...
//   }; return run({.capability = "maintenance.manage", .operation = "maintenance.create", ...});
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "src/modules/devices/logic/device_scoped_read.h"

namespace talvaris::devices {

// What a write answered, as its module publishes it.
template <class State>
struct DeviceScopedWriteOutcome {
  State state;
  // The backend refused for want of rights: reported as an authorization denial before it is published.
  bool denied = false;
};

// One write of a device scope.
template <class State>
struct DeviceScopedWrite {
  std::string capability;  // needed to start
  std::string operation;   // the in-flight key's operation, e.g. "maintenance.create"
  // When set, the answer is published only while the capability still holds; else denied is.
  bool outcomeNeedsCapability = false;
  State saving;       // published while the call runs
  State unavailable;  // published when the call throws
  std::function<kit::Future<DeviceScopedWriteOutcome<State>>()> send;
};

// Publishes idle while the scope is current and any of the opening capabilities is granted, denied
// with another context and idle without one; again on every change of the active fingerprint, which
// also drops the answer of a running write. Its members are defined in device_scoped_controller_impl.h
// and instantiated by the module that owns `State`.
template <class State>
class DeviceScopedWriteController : public DeviceScopedNotifier<State> {
 protected:
  using typename DeviceScopedNotifier<State>::Fingerprint;
  DeviceScopedWriteController(DeviceId deviceId, ActiveOrganizationContextFingerprint fingerprint,
                              std::vector<std::string> openingCapabilities)
      : DeviceScopedNotifier<State>(std::move(deviceId), std::move(fingerprint)),
        openingCapabilities_(std::move(openingCapabilities)) {}

  // Idle (or denied, or idle without a context) before a new submission; nothing while one runs.
  void reset();
  // Does nothing while a write of this controller runs or another holder has the key of the scope's
  // fingerprint, device and operation; denied (idle without a context) without the capability.
  // Publishes saving, then what the write answered (unavailable when it threw) while it is the latest
  // write and the scope is current. A write that is dropped while nothing was published after its saving
  // state publishes denied, or idle without a context.
  kit::Future<void> run(DeviceScopedWrite<State> write);

 private:
  bool canPerform(const Fingerprint& fingerprint, const std::string& capability) const;
  bool canOpen(const Fingerprint& fingerprint) const;
  void onActiveFingerprintChanged(const Fingerprint& fingerprint) override;
  bool isCurrentSubmit(kit::RequestClock<>::Ticket number, const DeviceScopedWrite<State>& write) const;

  std::vector<std::string> openingCapabilities_;
  kit::RequestClock<> clock_;
  bool submitting_ = false;
};

}  // namespace talvaris::devices
