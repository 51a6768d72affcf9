// The service history of one device on its page: the read (published as DeviceItemsState) and the
// create of one entry, each per device scope. A create runs once at a time per context and device (the
// in-flight key "service_history.create"); its outcome is published, never thrown, and dropped after a
// context change.
//
//   auto scope = DeviceServiceHistoryCreateScope(deviceId, fingerprint);
//   co_await ref.read(deviceServiceHistoryCreateProvider(scope).notifier())->submit(input);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/write_phase.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/logic/device_scoped_write.h"
#include "src/modules/service_history/data/service_history_store.h"
#include "src/modules/service_history/model/service_history_entry.h"

namespace talvaris::service_history {

struct ServiceHistoryReadScopeTag {
  static constexpr std::string_view name = "DeviceServiceHistoryReadScope";
};
struct ServiceHistoryCreateScopeTag {
  static constexpr std::string_view name = "DeviceServiceHistoryCreateScope";
};
using DeviceServiceHistoryReadScope = devices::DeviceScope<ServiceHistoryReadScopeTag>;
using DeviceServiceHistoryCreateScope = devices::DeviceScope<ServiceHistoryCreateScopeTag>;
using DeviceServiceHistoryViewState = devices::DeviceItemsState<ServiceHistoryEntry>;
using DeviceServiceHistoryReadController = devices::DeviceItemsReadController<ServiceHistoryEntry>;

// Reads with "devices.view" through organizationServiceHistoryStoreProvider.
extern const kit::NotifierProvider<DeviceServiceHistoryReadController>::Family<
    DeviceServiceHistoryReadScope, devices::DeviceScopeHash<ServiceHistoryReadScopeTag>>
    deviceServiceHistoryReadProvider;

struct DeviceServiceHistoryCreateState {
  kit::WritePhase phase = kit::WritePhase::idle;
  std::optional<ServiceHistoryEntryId> entryId{};
  std::optional<WriteOutcome> failureCode{};
  friend bool operator==(const DeviceServiceHistoryCreateState&,
                         const DeviceServiceHistoryCreateState&) = default;
  // "DeviceServiceHistoryCreateState(kit::WritePhase.failure, entryId: null, failureCode:
  // ...)".
  std::string toString() const;
};

struct ServiceHistoryEntryInput {
  std::string title;
  std::string description;
  std::string performedBy;
  ServiceEventType eventType = ServiceEventType::inspection;
  kit::DateTime eventAt;
  std::optional<devices::DeviceStatus> deviceStatusAfter{};
};

inline constexpr CapabilityKey kServiceHistoryCreateCapability = devices::kServiceHistoryCreateCapability;

// Opens and creates with kServiceHistoryCreateCapability; an answer that comes after the capability went
// is not published (denied is).
class DeviceServiceHistoryCreateController final
    : public devices::DeviceScopedWriteController<DeviceServiceHistoryCreateState> {
 public:
  DeviceServiceHistoryCreateController(const DeviceServiceHistoryCreateScope& scope,
                                       std::shared_ptr<const OrganizationServiceHistoryEntryCreator> creator)
      : DeviceScopedWriteController(scope.deviceId(), scope.fingerprint(), {kServiceHistoryCreateCapability}),
        creator_(std::move(creator)) {}

  // Does nothing while a submit of this controller runs or another holds the in-flight key.
  kit::Future<void> submit(ServiceHistoryEntryInput input);

 private:
  std::shared_ptr<const OrganizationServiceHistoryEntryCreator> creator_;
};

extern const kit::NotifierProvider<DeviceServiceHistoryCreateController>::Family<
    DeviceServiceHistoryCreateScope, devices::DeviceScopeHash<ServiceHistoryCreateScopeTag>>
    deviceServiceHistoryCreateProvider;

}  // namespace talvaris::service_history
