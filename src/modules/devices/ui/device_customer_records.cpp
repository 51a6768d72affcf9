// The customer's devices as records of the customer card.
#include "src/modules/devices/ui/device_customer_records.h"

#include "kit/router/location.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/customers/data/customer_module_records_rpc.h"
#include "src/modules/customers/ui/customer_module_slot.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::devices {

namespace {

// Describes the devices module to the customer card: a contribution with its key, order and
// required capability, and a spec that says how records are fetched, routed and labelled. The
// contribution builds the spec once and gives it to the section builder. For a record, the spec's
// callbacks lead to deviceRecordRoute for the link and deviceRecordStatusLabel for the status
// text. The order of these codes is the language column that deviceRecordStatusLabel indexes with,
// so it has to match DeviceStrings::column().
const char* kLanguages[] = {"pl", "en", "de"};

}  // namespace

std::shared_ptr<const customers::CustomerModuleAction> devicesCustomerContribution(
    std::shared_ptr<kit::backend::Client> client) {
  // Created here and not inside the section builder, so that repeated builds of the section share
  // one spec object.
  std::shared_ptr<const customers::CustomerModuleRecordsSpec> spec =
      devicesCustomerRecordsSpec(std::move(client));
  return std::make_shared<const customers::CustomerModuleAction>(customers::CustomerModuleActionOptions{
      .key = customers::CustomerModuleActionKey("customer_devices"),
      .requiredModuleKey = module_keys::devices(),
      .displayNameKey = "moduleDevicesName",
      .iconKey = "devices",
      .sortOrder = 150,
      .sectionBuilder = customers::customerModuleRecordsSectionBuilder(spec, "devices-records-"),
      .requiredReadCapability = std::string(devices::kViewCapability)});
}

std::string deviceRecordRoute(const customers::CustomerModuleRecord& record) {
  const std::optional<DeviceId> device = DeviceId::from(record.sourceRecordId);
  // DeviceId::from yields nothing for a blank id, and the link then leads to the list instead of
  // to a page without a device.
  return device ? deviceDetailsLocation(*device) : "/devices";
}

// Maps the stored status word to the getter of the same status; languageColumn must be 0, 1 or 2
// because it indexes kLanguages directly.
std::optional<std::string> deviceRecordStatusLabel(const std::optional<std::string>& status,
                                                   int languageColumn) {
  if (!status) return std::nullopt;
  const std::shared_ptr<const AppLocalizations> l10n = lookupAppLocalizations(kLanguages[languageColumn]);
  const DeviceStrings strings(*l10n);
  if (*status == "active") return std::string(strings.statusActive());
  if (*status == "inactive") return std::string(strings.statusInactive());
  if (*status == "service") return std::string(strings.statusService());
  if (*status == "broken") return std::string(strings.statusBroken());
  if (*status == "retired") return std::string(strings.statusRetired());
  // An unknown word gives no label instead of showing the raw value; a new status needs a branch
  // here and an entry in allowedStatuses below.
  return std::nullopt;
}

// The fetch callback holds its own shared pointer to the client, so the client lives at least as
// long as the spec.
std::shared_ptr<const customers::CustomerModuleRecordsSpec> devicesCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client) {
  return std::make_shared<const customers::CustomerModuleRecordsSpec>(
      customers::CustomerModuleRecordsSpecOptions{
          .sourceModule = module_keys::devices(),
          .requiredReadCapability = std::string(devices::kViewCapability),
          .titleKey = "moduleDevicesName",
          .fetch =
              [client](const customers::CustomerRef& customer, std::optional<std::string> afterId) {
                // afterId is the cursor of the previous page; without one the first page is asked
                // for.
                return customers::fetchCustomerModuleRecords(client, "get_devices_customer_records", customer,
                                                             std::move(afterId));
              },
          .routeFor = &deviceRecordRoute,
          .statusLabel =
              [](kit::ui::BuildContext& context, const std::optional<std::string>& status) {
                // Only the column number is taken from the context, so the label function itself
                // can run without a widget tree.
                return deviceRecordStatusLabel(status, DeviceStrings::of(context).column());
              },
          .allowedStatuses = {"active", "inactive", "service", "broken", "retired"},
          .hintKey = std::string("customerActiveDevicesOnly")});
}

}  // namespace talvaris::devices
