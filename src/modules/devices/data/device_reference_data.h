// What device screens know of customers and locations: the form's choices (DeviceFormReferenceData,
// each part loaded, not granted or failed) and the list's labels (DeviceReferenceLabels). Legacy sources
// read the customer and location stores; the optional-integration sources first ask whether the
// customers and locations modules are usable and let the legacy source read only what is.
//
//   auto data = co_await ref.read(talvaris::devices::organizationDeviceFormReferenceDataSourceProvider)
//                   ->getForOrganization(organizationId);
//   for (auto& site : data.locationsForCustomer(customerId)) ...
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/platform/reference_data_state.h"

namespace talvaris {
namespace customers {
// Declares the values that device forms and device lists need about customers and locations, and
// two parallel families of sources that produce them asynchronously. Each family has an interface
// with getForOrganization, a legacy class over the two stores, and an optional-integration class
// that holds the legacy class together with an access check. Callers are meant to go through the
// providers at the end, which expose only the interfaces. The stores are merely forward-declared,
// since shared_ptr members need no complete type here.
class CustomerStore;
class CustomerLocationStore;
}  // namespace customers
}  // namespace talvaris

namespace talvaris::devices {

// Equality covers the name as well as the id, so the same customer under a new name compares as a
// different option.
struct DeviceFormCustomerOption {
  CustomerId id;
  std::string displayName;
  friend bool operator==(const DeviceFormCustomerOption&, const DeviceFormCustomerOption&) = default;
  std::string toString() const;
};

// Carries its customer's id, so one flat list can serve every customer and be narrowed by
// locationsForCustomer.
struct DeviceFormLocationOption {
  CustomerLocationId id;
  CustomerId customerId;
  std::string displayName;
  friend bool operator==(const DeviceFormLocationOption&, const DeviceFormLocationOption&) = default;
  std::string toString() const;
};

using DeviceFormReferenceDataState = ReferenceDataState;

// A part's list is kept only while its state is loaded.
class DeviceFormReferenceData {
 public:
  // The two states are independent: customers may be loaded while locations are not. With the
  // defaults, an empty list means "loaded, and there are none".
  struct Parts {
    std::vector<DeviceFormCustomerOption> customers{};
    std::vector<DeviceFormLocationOption> locations{};
    DeviceFormReferenceDataState customersState = DeviceFormReferenceDataState::loaded;
    DeviceFormReferenceDataState locationsState = DeviceFormReferenceDataState::loaded;
  };
  DeviceFormReferenceData() = default;
  // There are no setters, so the lists and their states enter together here and have to agree from
  // then on.
  explicit DeviceFormReferenceData(Parts parts);

  // The reference points into this object. Keep the data in a named variable while using it; a
  // reference taken from a temporary would dangle.
  const std::vector<DeviceFormCustomerOption>& customers() const { return parts_.customers; }
  const std::vector<DeviceFormLocationOption>& locations() const { return parts_.locations; }
  // Check this before reading meaning into an empty list: the list alone does not tell "no
  // customers" from "not loaded".
  DeviceFormReferenceDataState customersState() const { return parts_.customersState; }
  DeviceFormReferenceDataState locationsState() const { return parts_.locationsState; }
  // Empty unless the locations are loaded; in their stored order.
  std::vector<DeviceFormLocationOption> locationsForCustomer(const CustomerId& customerId) const;
  bool hasCustomer(const CustomerId& customerId) const;

 private:
  Parts parts_;
};

// Keys are plain id texts while the lookups take typed ids. Two separate maps keep a customer and
// a location apart even if their ids have the same text.
class DeviceReferenceLabels {
 public:
  DeviceReferenceLabels() = default;
  // Location names may be left out, which suits a read made without locations.
  explicit DeviceReferenceLabels(std::map<std::string, std::string> customerNames,
                                 std::map<std::string, std::string> locationNames = {})
      : customerNames_(std::move(customerNames)), locationNames_(std::move(locationNames)) {}
  // Takes an optional id, so a device's customerId can be passed as it is, without first checking
  // that the device has a customer.
  std::optional<std::string> customerNameFor(const std::optional<CustomerId>& customerId) const;
  std::optional<std::string> locationNameFor(const std::optional<CustomerLocationId>& locationId) const;

 private:
  std::map<std::string, std::string> customerNames_;
  std::map<std::string, std::string> locationNames_;
};

// Asks about the two modules separately, because one may be usable without the other. Both answers
// are futures, so an implementation may have to wait for them.
class DeviceOptionalIntegrationAccess {
 public:
  virtual ~DeviceOptionalIntegrationAccess();
  virtual kit::Future<bool> isCustomersAvailable() const = 0;
  virtual kit::Future<bool> isLocationsAvailable() const = 0;
};

class OrganizationDeviceFormReferenceDataSource {
 public:
  virtual ~OrganizationDeviceFormReferenceDataSource();
  // The id is passed by value: a coroutine may still need it after the caller's own variable is
  // gone, when a reference would dangle.
  virtual kit::Future<DeviceFormReferenceData> getForOrganization(OrganizationId organizationId) const = 0;
};

class OrganizationDeviceReferenceLabelsSource {
 public:
  virtual ~OrganizationDeviceReferenceLabelsSource();
  virtual kit::Future<DeviceReferenceLabels> getForOrganization(OrganizationId organizationId) const = 0;
};

// Holds shared, read-only access to both stores and asks no access question itself; that is left
// to the class that wraps it.
class LegacyCustomerBoundOrganizationDeviceFormReferenceDataSource final
    : public OrganizationDeviceFormReferenceDataSource {
 public:
  LegacyCustomerBoundOrganizationDeviceFormReferenceDataSource(
      std::shared_ptr<const customers::CustomerStore> customers,
      std::shared_ptr<const customers::CustomerLocationStore> locations)
      : customers_(std::move(customers)), locations_(std::move(locations)) {}
  // The interface call is the full read, locations included.
  kit::Future<DeviceFormReferenceData> getForOrganization(OrganizationId organizationId) const override {
    return read(std::move(organizationId), true);
  }
  // Public because the narrower read is meant for a caller that may use customers but not
  // locations: it passes includeLocations as false. There is no such flag for customers, so a
  // caller without them has to skip the call.
  kit::Future<DeviceFormReferenceData> read(OrganizationId organizationId, bool includeLocations) const;

 private:
  std::shared_ptr<const customers::CustomerStore> customers_;
  std::shared_ptr<const customers::CustomerLocationStore> locations_;
};

// The label counterpart of the legacy form source, with the same two stores and the same split
// between getForOrganization and read.
class LegacyCustomerBoundOrganizationDeviceReferenceLabelsSource final
    : public OrganizationDeviceReferenceLabelsSource {
 public:
  LegacyCustomerBoundOrganizationDeviceReferenceLabelsSource(
      std::shared_ptr<const customers::CustomerStore> customers,
      std::shared_ptr<const customers::CustomerLocationStore> locations)
      : customers_(std::move(customers)), locations_(std::move(locations)) {}
  kit::Future<DeviceReferenceLabels> getForOrganization(OrganizationId organizationId) const override {
    return read(std::move(organizationId), true);
  }
  // With includeLocations false, only customer names are wanted.
  kit::Future<DeviceReferenceLabels> read(OrganizationId organizationId, bool includeLocations) const;

 private:
  std::shared_ptr<const customers::CustomerStore> customers_;
  std::shared_ptr<const customers::CustomerLocationStore> locations_;
};

// Implements the same interface as the source it wraps, so a screen needs no knowledge of module
// access.
class OptionalIntegrationOrganizationDeviceFormReferenceDataSource final
    : public OrganizationDeviceFormReferenceDataSource {
 public:
  OptionalIntegrationOrganizationDeviceFormReferenceDataSource(
      std::shared_ptr<const LegacyCustomerBoundOrganizationDeviceFormReferenceDataSource> legacy,
      std::shared_ptr<const DeviceOptionalIntegrationAccess> access)
      : legacy_(std::move(legacy)), access_(std::move(access)) {}
  kit::Future<DeviceFormReferenceData> getForOrganization(OrganizationId organizationId) const override;

 private:
  // Held by its concrete type, since read with its includeLocations flag is not part of the
  // interface.
  std::shared_ptr<const LegacyCustomerBoundOrganizationDeviceFormReferenceDataSource> legacy_;
  std::shared_ptr<const DeviceOptionalIntegrationAccess> access_;
};

// Never fails: every failure gives the empty labels.
class OptionalIntegrationOrganizationDeviceReferenceLabelsSource final
    : public OrganizationDeviceReferenceLabelsSource {
 public:
  OptionalIntegrationOrganizationDeviceReferenceLabelsSource(
      std::shared_ptr<const LegacyCustomerBoundOrganizationDeviceReferenceLabelsSource> legacy,
      std::shared_ptr<const DeviceOptionalIntegrationAccess> access)
      : legacy_(std::move(legacy)), access_(std::move(access)) {}
  // As failures do not come out, a caller cannot tell from the result whether names are missing or
  // could not be read. The form data keeps that difference in its states.
  kit::Future<DeviceReferenceLabels> getForOrganization(OrganizationId organizationId) const override;

 private:
  std::shared_ptr<const LegacyCustomerBoundOrganizationDeviceReferenceLabelsSource> legacy_;
  std::shared_ptr<const DeviceOptionalIntegrationAccess> access_;
};

// The module access decisions of customers and locations.
extern const kit::Provider<std::shared_ptr<const DeviceOptionalIntegrationAccess>>
    deviceOptionalIntegrationAccessProvider;
// Typed by the interface, so an override can supply any other implementation.
extern const kit::Provider<std::shared_ptr<const OrganizationDeviceReferenceLabelsSource>>
    organizationDeviceReferenceLabelsSourceProvider;
extern const kit::Provider<std::shared_ptr<const OrganizationDeviceFormReferenceDataSource>>
    organizationDeviceFormReferenceDataSourceProvider;

}  // namespace talvaris::devices
