// Test scaffolding of the devices module's tests: a scripted device store whose writes can be held, and
// fixed labels. Header-only, included by the tests alone.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "src/modules/devices/data/device_reference_data.h"
#include "src/modules/devices/data/organization_device_store.h"

namespace talvaris::devices::testing {

// Supplies devices, a store and labels that answer from memory. The store logs its calls in order,
// and its writes finish at once or, with holdWrites set, wait in held until the test completes
// them. Lists and lookups read the active and archived maps, which a test fills per organization
// id; of the writes, only an add changes them.
inline Device makeDevice(const std::string& id, const std::string& manufacturer,
                         std::optional<std::string> customer = {}) {
  Device d{.id = DeviceId::require(id)};
  d.manufacturer = manufacturer;
  d.model = "Model " + id;
  d.serialNumber = "SN-" + id;
  if (customer) d.customerId = CustomerId::require(*customer);
  return d;
}

// What the backend stores for a new device: the next id, created and updated at the epoch.
inline Device createdDevice(const NewDevice& fields, const std::string& id = "new-device") {
  return Device{.id = DeviceId::require(id),
                .customerId = fields.customerId,
                .locationId = fields.locationId,
                .manufacturer = fields.manufacturer,
                .model = fields.model,
                .serialNumber = fields.serialNumber,
                .inventoryNumber = fields.inventoryNumber,
                .installationDate = fields.installationDate,
                .warrantyUntil = fields.warrantyUntil,
                .status = fields.status,
                .notes = fields.notes};
}

// A store whose writes can be held until the test lets them go.
struct ScriptedDeviceStore final : OrganizationDeviceStore {
  // Mutable, like the other records, because the store's interface methods are const. Reading an
  // organization with no entry creates an empty list for it.
  mutable std::map<std::string, std::vector<Device>> active, archived;
  mutable std::vector<std::string> calls;
  mutable bool holdWrites = false;
  mutable std::deque<kit::Completer<void>> held;
  DeviceArchiveOutcome archiveOutcome = DeviceArchiveOutcome::archivedOutcome();
  mutable std::optional<std::exception_ptr> failList;
  mutable std::vector<NewDevice> added;
  mutable std::vector<Device> updates;
  mutable int conflictsLeft = 0;

  // Looks at holdWrites when the write is made: clearing the flag later does not release calls
  // already in held, which the test has to complete one by one.
  kit::Future<void> writeDone() const {
    if (!holdWrites) return kit::Future<void>::ready();
    held.emplace_back();
    return held.back().future();
  }
  // Not a coroutine: clang cannot emit inline coroutines of a header under the sanitizers.
  static kit::Future<DeviceArchiveOutcome> afterWrite(kit::Future<void> write, DeviceArchiveOutcome outcome) {
    // The callback captures a copy that completes the same future returned below, so the result
    // arrives even after this function has returned.
    kit::Completer<DeviceArchiveOutcome> done;
    write.onComplete([done, outcome](const kit::Future<void>& w) {
      if (w.hasError()) {
        done.completeError(w.error());
      } else {
        done.complete(outcome);
      }
    });
    return done.future();
  }
  kit::Future<std::vector<Device>> getForOrganization(OrganizationId org, bool arch) const override {
    calls.push_back(std::string("list:") + org.value() + (arch ? ":archived" : ":active"));
    // Checked after the call is logged, so a failed list still shows in calls. It fails every list
    // until the test clears it.
    if (failList) return kit::Future<std::vector<Device>>::failed(*failList);
    return kit::Future<std::vector<Device>>::ready((arch ? archived : active)[org.value()]);
  }
  // Searches the active devices only; an archived id gives none.
  kit::Future<std::optional<Device>> getByIdForOrganization(DeviceId id, OrganizationId org) const override {
    for (const Device& d : active[org.value()]) {
      if (d.id == id) return kit::Future<std::optional<Device>>::ready(d);
    }
    return kit::Future<std::optional<Device>>::ready(std::nullopt);
  }
  kit::Future<void> addForOrganization(OrganizationId org, NewDevice d) const override {
    calls.push_back("add:" + d.manufacturer);
    added.push_back(d);
    // Stored at once, even while the write is held, so a list read before the release already
    // shows the device. Each added device gets the id "new-device"; after two adds a lookup finds
    // the first.
    active[org.value()].push_back(createdDevice(d));
    return writeDone();
  }
  kit::Future<void> updateForOrganization(OrganizationId, Device d) const override {
    calls.push_back("update:" + d.id.value());
    updates.push_back(d);
    // With conflictsLeft at 2, the first two updates fail and the third goes through. A
    // conflicting update is still recorded in updates, and it fails at once even when writes are
    // held.
    if (conflictsLeft > 0) {
      --conflictsLeft;
      return kit::Future<void>::failed(std::make_exception_ptr(DeviceUpdateConflictException()));
    }
    return writeDone();
  }
  kit::Future<DeviceArchiveOutcome> archiveForOrganization(DeviceId id, OrganizationId) const override {
    calls.push_back("archive:" + id.value());
    // The outcome is copied now, so changing archiveOutcome while the write is held affects later
    // archives only. The device stays in its map.
    return afterWrite(writeDone(), archiveOutcome);
  }
  kit::Future<void> restoreForOrganization(DeviceId id, OrganizationId) const override {
    calls.push_back("restore:" + id.value());
    return writeDone();
  }
};

struct FixedLabels final : OrganizationDeviceReferenceLabelsSource {
  // Read on each call, so a test can let one load fail and the next succeed.
  bool fail = false;
  kit::Future<DeviceReferenceLabels> getForOrganization(OrganizationId) const override {
    if (fail)
      return kit::Future<DeviceReferenceLabels>::failed(std::make_exception_ptr(kit::StateError("labels")));
    return kit::Future<DeviceReferenceLabels>::ready(
        DeviceReferenceLabels({{"c-1", "Mleczarnia Łowicz"}}, {{"l-1", "Hala produkcyjna"}}));
  }
};

}  // namespace talvaris::devices::testing
