// Where a module joins the product: one entry below, in the product's extension order.
#include "src/composition/talvaris_product_modules.h"

#include "kit/ui/widget.h"
#include "src/composition/adapters/organization_store_bindings.h"
#include "src/features/account/personal_account_home_page.h"
#include "src/features/account/personal_account_sections.h"
#include "src/features/inventory/inventory_page.h"
#include "src/features/service_company/settings/organization_settings_page.h"
#include "src/modules/customers/customers_module.h"
#include "src/modules/devices/devices_overrides.h"
#include "src/modules/devices/devices_page.h"
#include "src/modules/inventory/inventory_module.h"
#include "src/platform/talvaris_extension.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris {

std::vector<TalvarisProductModule> talvarisProductModules() {
  std::vector<TalvarisProductModule> modules;
  // A module adds one entry, e.g.:
  //   modules.push_back({.name = "devices",
  //                      .extensions = {devicesExtension()},
  //                      .pages = {{"/devices", [](const WorkspaceRouteArguments& a) {
  //                                   return kit::ui::make<DevicesPage>(a.value("ownership"));
  //                                 }},
  //                                {"/devices/:deviceId", [](const WorkspaceRouteArguments& a) {
  //                                   return kit::ui::make<DeviceDetailsPage>(a.value("deviceId"),
  //                                   *a.fingerprint);
  //                                 }}},
  //                      .overrides = [](const TalvarisCompositionRoot& root) {
  //                        return std::vector<kit::Override>{deviceStoreProvider.overrideWith(...)};
  //                      }});
  modules.push_back({.name = "devices",
                     .extensions = {customersExtension(), locationsExtension(), devicesExtension()},
                     .pages = {{"/devices",
                                [](const WorkspaceRouteArguments& a) {
                                  return kit::ui::make<DevicesPage>(a.value("ownership"));
                                }}},
                     .overrides = [](const TalvarisCompositionRoot&) { return devicesProviderOverrides(); }});
  modules.push_back(
      {.name = "inventory",
       .extensions = {inventoryExtension()},
       .pages = {{"/inventory",
                  [](const WorkspaceRouteArguments&) { return kit::ui::make<InventoryPage>(); }}},
       .overrides = [](const TalvarisCompositionRoot&) { return inventoryProviderOverrides(); }});
  // The organization's settings: not a module of its own, a page of every workspace.
  modules.push_back(
      {.name = "organization_settings",
       .pages = {{"/settings",
                  [](const WorkspaceRouteArguments& a) {
                    return kit::ui::make<OrganizationSettingsPage>(
                        OrganizationSettingsPageOptions{.section = a.optionalValue("section")});
                  }}},
       .overrides = [](const TalvarisCompositionRoot&) { return organizationStoreBindings(); }});
  // The personal account: not a workspace module, the signed-in home's personal surface.
  modules.push_back({.name = "personal_account", .overrides = [](const TalvarisCompositionRoot&) {
                       return std::vector<kit::Override>{
                           personalAccountSurfaceProvider.overrideWithValue(PersonalAccountSurfaceBuilder(
                               [] { return kit::ui::make<PersonalAccountHomePage>(); })),
                           signedInThemeModeFromAccountSettings()};
                     }});
  return modules;
}

std::shared_ptr<const WorkspacePageRegistry> workspacePagesOf(
    const std::vector<TalvarisProductModule>& modules) {
  auto registry = std::make_shared<WorkspacePageRegistry>();
  for (const TalvarisProductModule& module : modules) {
    for (const TalvarisWorkspacePage& page : module.pages) registry->bind(page.path, page.build);
  }
  return registry;
}

}  // namespace talvaris

namespace talvaris {

std::vector<ExtensionSectionBuilder> extensionSectionsOf(const std::vector<TalvarisProductModule>& modules) {
  std::vector<ExtensionSectionBuilder> sections;
  for (const TalvarisProductModule& module : modules)
    sections.insert(sections.end(), module.extensionSections.begin(), module.extensionSections.end());
  return sections;
}

}  // namespace talvaris
