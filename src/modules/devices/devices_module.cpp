// The devices module's entry.
#include "src/modules/devices/devices_module.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/devices/ui/device_customer_records.h"

#include "src/modules/customers/logic/location_usage_guard.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/devices/logic/device_location_guard.h"
#include "src/modules/devices/logic/devices_dashboard_tile.h"
#include "src/modules/devices/texts/device_strings.h"
#include "src/modules/devices/texts/devices_keyed_texts.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::devices {

ModuleEntry moduleEntry() {
  const ModuleKey gate = module_keys::devices();
  ModuleEntry entry{
      .name = "devices",
      .module = customers::devicesExtension(),
      .dashboardTiles = {devicesDashboardContribution()},
      .routes = {{.route = {.path = "/devices", .gate = gate, .query = {{"ownership", std::string("all")}}},
                  .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
                    return kit::ui::make<DevicesPage>(a.value("ownership"));
                  }},
                 {.route = {.path = "/devices/:deviceId",
                            .gate = gate,
                            .detail = WorkspaceDetailCheck::devices,
                            .backLocation = "/devices"},
                  .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
                    return deviceDetailsPageOrList(a.value("deviceId"), *a.fingerprint);
                  }}},
      // The location usage guard: a composite holding the devices guard over the shared DeviceRepository;
      // the device page's sections from its slot, checked against the product's modules. The device store,
      // reference sources and controller keep their own defaults over the backend client.
      .rootOverrides = [](const ModuleContext&) {
        return std::vector<kit::Override>{productLocationUsageGuardOverride(),
                                          deviceDetailsSectionsOverride()};
      }};
  entry.texts = {{.file = "src/modules/devices/texts/device_texts.inc", .rows = deviceTextTable()},
                 {.file = "src/modules/devices/texts/devices_keyed_texts.inc",
                  .rows = devicesKeyedTextTable(),
                  .sentenceKeys = DevicesTexts("en").table().sentenceKeys}};
  // The customer's devices on the customer card.
  entry.slots.add(customers::customerCardActionsSlot,
                  customers::customerCardContribution(&devicesCustomerContribution));
  return entry;
}

}  // namespace talvaris::devices
