// DeviceController: the devices workspace's list of the active organization (active or archived,
// filtered by a search text), single-device reads and the manufacturer list for the form, and the four
// writes under keyed locks: a held key is refused at once (busy), and a context change during a write
// makes it end superseded, its follow-up dropped.
//
//   auto devices = ref.read(talvaris::devices::deviceControllerProvider.notifier());
//   devices->search("kessel", "Urządzenie firmy");
//   DeviceArchiveOutcome outcome = co_await devices->archiveDevice(id);   // a blocked outcome is no error
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/keyed_token_lock.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/modules/devices/data/device_reference_data.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/devices/model/device.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/stored_write_reload_failed.h"

namespace talvaris::devices {

struct DeviceLoadState {
  kit::LoadPhase phase = kit::LoadPhase::idle;
  friend bool operator==(const DeviceLoadState&, const DeviceLoadState&) = default;
  // "DeviceLoadState(DeviceLoadPhase.ready)".
  std::string toString() const;
};

// The same resource already has a write running; nothing was done.
class DeviceMutationBusyException : public kit::StateError {
 public:
  DeviceMutationBusyException() : kit::StateError("DeviceMutationBusyException") {}
};
// The context changed while the write ran: it may or may not have happened; its follow-up was dropped.
class DeviceMutationSupersededException : public kit::StateError {
 public:
  DeviceMutationSupersededException() : kit::StateError("DeviceMutationSupersededException") {}
};

// The held lock keys, each with its holder's token; only that token releases it.
using DeviceMutationLocks = kit::KeyedTokenLock;

class DeviceController : public kit::Notifier<std::vector<Device>> {
 public:
  DeviceController(std::shared_ptr<const OrganizationDeviceStore> store,
                   std::shared_ptr<const OrganizationDeviceReferenceLabelsSource> labels)
      : store_(std::move(store)), labelsSource_(std::move(labels)) {}
  std::vector<Device> build() override;

  std::vector<Device> allDevices() const { return all_; }
  bool hasActiveSearch() const { return !query_.empty(); }
  bool showingArchived() const { return showingArchived_; }
  DeviceLoadState loadState() const { return loadState_; }

  kit::Future<void> loadDevices();
  kit::Future<void> setShowingArchived(bool value);
  void search(const std::string& query, const std::string& companyLabel);
  std::optional<std::string> customerNameFor(const std::optional<CustomerId>& customerId) const {
    return labels_.customerNameFor(customerId);
  }
  std::optional<std::string> locationNameFor(const std::optional<CustomerLocationId>& locationId) const {
    return labels_.locationNameFor(locationId);
  }

  // An active device of the organization; none without the context or "devices.view".
  kit::Future<std::optional<Device>> getById(DeviceId id);
  // The active devices' distinct manufacturers, sorted by code units.
  kit::Future<std::vector<std::string>> getManufacturers();

  // A write whose list reload then fails raises StoredWriteReloadFailed: the write is stored and the list
  // shows its failure.
  kit::Future<void> addDevice(NewDevice device);
  kit::Future<void> updateDevice(Device device);
  kit::Future<DeviceArchiveOutcome> archiveDevice(DeviceId id);
  kit::Future<void> restoreDevice(DeviceId id);

 private:
  using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;
  Fingerprint activeFingerprint() const;
  bool canPerform(const ActiveOrganizationContextFingerprint& fingerprint,
                  const std::string& capability) const;
  ActiveOrganizationContextFingerprint requireCapability(const std::string& capability) const;
  kit::Future<void> loadForFingerprint(ActiveOrganizationContextFingerprint fingerprint, bool checkView);
  void startLoadSoon(ActiveOrganizationContextFingerprint fingerprint);
  template <class T>
  kit::Future<T> awaitForFingerprint(kit::Future<T> future, ActiveOrganizationContextFingerprint fingerprint);
  struct Mutation {
    ActiveOrganizationContextFingerprint fingerprint;
    kit::RequestClock<>::Ticket generation;
  };
  bool isCurrent(const Mutation& mutation) const;
  void requireCurrent(const Mutation& mutation) const;
  template <class T>
  kit::Future<T> awaitForMutation(kit::Future<T> future, Mutation mutation);
  kit::Future<void> reloadAfterMutation(Mutation mutation);
  // The mutation lock of `key` while the returned hold lives; DeviceMutationBusyException when held.
  DeviceMutationLocks::Hold holdMutation(const std::string& key);
  void clearToPhase(kit::LoadPhase phase);
  void applyFilter();

  std::shared_ptr<const OrganizationDeviceStore> store_;
  std::shared_ptr<const OrganizationDeviceReferenceLabelsSource> labelsSource_;
  std::vector<Device> all_;
  DeviceReferenceLabels labels_;
  std::string query_;
  std::string companyLabel_;
  bool showingArchived_ = false;
  kit::RequestClock<Fingerprint> loads_;
  kit::RequestClock<> mutations_;
  DeviceMutationLocks locks_;
  DeviceLoadState loadState_;
};

extern const kit::NotifierProvider<DeviceController> deviceControllerProvider;
extern const kit::Provider<DeviceLoadState> deviceLoadStateProvider;

}  // namespace talvaris::devices
