// OrganizationDeviceStore: the one port for an organization's device reads and writes, and its backend
// adapter over six RPCs. Arguments are checked before any call and replies strictly: a reply of another
// shape is refused whole. A caller sees four kinds of failure: an invalid argument (KernelArgumentError,
// before any call), DeviceUpdateConflictException (update only), an authorization denial, and one
// ReadFailure "deviceOperationFailed" (the call failed or its reply has another shape).
//
//   auto store = ref.read(talvaris::devices::organizationDeviceStoreProvider);
//   talvaris::devices::DeviceArchiveOutcome outcome = co_await store->archiveForOrganization(deviceId,
//   organizationId);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/devices/texts/device_strings.h"

namespace kit::backend {
class Client;
}

namespace talvaris::devices {

// What an archive did: archived, or the open work that blocks it (in the backend's order, duplicates kept).
struct DeviceArchiveOutcome {
  bool archived = true;
  std::vector<DeviceArchiveBlockerCode> blockers{};

  static DeviceArchiveOutcome archivedOutcome() { return {}; }
  static DeviceArchiveOutcome blocked(std::vector<DeviceArchiveBlockerCode> codes) {
    return {false, std::move(codes)};
  }
  friend bool operator==(const DeviceArchiveOutcome&, const DeviceArchiveOutcome&) = default;
};

// The device changed since it was read; the update was not applied.
class DeviceUpdateConflictException : public kit::StateError {
 public:
  DeviceUpdateConflictException() : kit::StateError("DeviceUpdateConflictException") {}
};

class OrganizationDeviceStore {
 public:
  virtual ~OrganizationDeviceStore();
  virtual kit::Future<std::vector<Device>> getForOrganization(OrganizationId organizationId,
                                                              bool archived = false) const = 0;
  // Active devices only.
  virtual kit::Future<std::optional<Device>> getByIdForOrganization(DeviceId deviceId,
                                                                    OrganizationId organizationId) const = 0;
  // The new id is not returned.
  virtual kit::Future<void> addForOrganization(OrganizationId organizationId, NewDevice device) const = 0;
  // Sends the device's updatedAt as the expected version.
  virtual kit::Future<void> updateForOrganization(OrganizationId organizationId, Device device) const = 0;
  virtual kit::Future<DeviceArchiveOutcome> archiveForOrganization(DeviceId deviceId,
                                                                   OrganizationId organizationId) const = 0;
  virtual kit::Future<void> restoreForOrganization(DeviceId deviceId,
                                                   OrganizationId organizationId) const = 0;
};

class SupabaseOrganizationDeviceStore final : public OrganizationDeviceStore {
 public:
  explicit SupabaseOrganizationDeviceStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<std::vector<Device>> getForOrganization(OrganizationId organizationId,
                                                      bool archived) const override;
  kit::Future<std::optional<Device>> getByIdForOrganization(DeviceId deviceId,
                                                            OrganizationId organizationId) const override;
  kit::Future<void> addForOrganization(OrganizationId organizationId, NewDevice device) const override;
  kit::Future<void> updateForOrganization(OrganizationId organizationId, Device device) const override;
  kit::Future<DeviceArchiveOutcome> archiveForOrganization(DeviceId deviceId,
                                                           OrganizationId organizationId) const override;
  kit::Future<void> restoreForOrganization(DeviceId deviceId, OrganizationId organizationId) const override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The reply readers and the write payload, for the adapter and its tests. Each throws ReadFailure
// "deviceOperationFailed" for a reply of another shape.
std::vector<Device> deviceListFromReply(const kit::Json& reply);
DeviceArchiveOutcome deviceArchiveOutcomeFromReply(const kit::Json& reply);
// Throws KernelArgumentError for blank manufacturer, model or serial number, or a location without a
// customer. An update adds the device id and its updatedAt as the expected version.
kit::Json newDevicePayload(const OrganizationId& organizationId, const NewDevice& device);
kit::Json deviceUpdatePayload(const OrganizationId& organizationId, const Device& device);

// The adapter over the application's backend client.
extern const kit::Provider<std::shared_ptr<const OrganizationDeviceStore>> organizationDeviceStoreProvider;

}  // namespace talvaris::devices
