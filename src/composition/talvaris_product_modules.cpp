// Where a module joins the product: one entry below, in the product's extension order.
#include "src/composition/talvaris_product_modules.h"

#include "src/modules/calendar/calendar_module.h"
#include "src/modules/calendar_sources/calendar_sources_module.h"
#include "src/modules/commerce/commerce_module.h"
#include "src/modules/costs/costs_module.h"
#include "src/modules/customer_cases/customer_cases_module.h"
#include "src/modules/customer_portal/customer_portal_module.h"
#include "src/modules/customers/customers_module.h"
#include "src/modules/dashboard/dashboard_module.h"
#include "src/modules/design_intakes/design_intakes_module.h"
#include "src/modules/device_analytics/device_analytics_module.h"
#include "src/modules/devices/devices_module.h"
#include "src/modules/finance/finance_module.h"
#include "src/modules/inventory/inventory_module.h"
#include "src/modules/invitations/invitations_module.h"
#include "src/modules/maintenance/maintenance_module.h"
#include "src/modules/module_catalog/module_catalog_module.h"
#include "src/modules/module_presets/module_presets_module.h"
#include "src/modules/organization_extensions/organization_extensions_module.h"
#include "src/modules/organization_people/organization_people_module.h"
#include "src/modules/organization_settings/organization_settings_module.h"
#include "src/modules/parties/parties_module.h"
#include "src/modules/personal_account/personal_account_module.h"
#include "src/modules/personal_commerce/personal_commerce_module.h"
#include "src/modules/platform_admin/platform_admin_module.h"
#include "src/modules/platform_offer/platform_offer_module.h"
#include "src/modules/platform_pricing/platform_pricing_module.h"
#include "src/modules/project_documents/project_documents_module.h"
#include "src/modules/project_finance/project_finance_module.h"
#include "src/modules/project_parts/project_parts_module.h"
#include "src/modules/projects/projects_module.h"
#include "src/modules/rentals/rentals_module.h"
#include "src/modules/resources/resources_module.h"
#include "src/modules/service_history/service_history_module.h"
#include "src/modules/service_requests/service_requests_module.h"
#include "src/modules/sheet_parts/sheet_parts_module.h"
#include "src/modules/work_orders/work_orders_module.h"
#include "src/modules/worker_documents/worker_documents_module.h"
#include "src/modules/workforce/workforce_module.h"
#include "src/modules/workforce_costs/workforce_costs_module.h"
#include "src/modules/workforce_targets/workforce_targets_module.h"

namespace talvaris {

std::vector<ModuleEntry> talvarisProductModules() {
  std::vector<ModuleEntry> modules;
  // A module adds one line: modules.push_back(<name>::moduleEntry()).
  // The organization's start page with the tiles of the extensions below.
  modules.push_back(dashboard::moduleEntry());
  // The party registry: its directory over the backend and its texts (its screens serve other modules).
  modules.push_back(parties::moduleEntry());
  modules.push_back(customers::moduleEntry());
  modules.push_back(devices::moduleEntry());
  modules.push_back(device_analytics::moduleEntry());
  modules.push_back(service_history::moduleEntry());
  modules.push_back(maintenance::moduleEntry());
  modules.push_back(inventory::moduleEntry());
  // The organization extensions page: the cards of the outside integrations (the calendar's Google
  // Calendar, Autenti and Outlook cards), and the calendar header's shortcut to it.
  modules.push_back(organization_extensions::moduleEntry());
  modules.push_back(service_requests::moduleEntry());
  modules.push_back(calendar::moduleEntry());
  modules.push_back(work_orders::moduleEntry());
  modules.push_back(customer_cases::moduleEntry());
  modules.push_back(projects::moduleEntry());
  modules.push_back(costs::moduleEntry());
  modules.push_back(workforce::moduleEntry());
  // The workforce's labour cost rates and approved-time costs on the worker page.
  modules.push_back(workforce_costs::moduleEntry());
  // The work-target picker and opener of the workforce's editor and rows.
  modules.push_back(workforce_targets::moduleEntry());
  modules.push_back(project_finance::moduleEntry());
  modules.push_back(finance::moduleEntry());
  modules.push_back(project_documents::moduleEntry());
  modules.push_back(project_parts::moduleEntry());
  // The sheet-metal designer as the parts section's designing tool.
  modules.push_back(sheet_parts::moduleEntry());
  modules.push_back(worker_documents::moduleEntry());
  // The resources (no page of their own yet) and the rentals of them.
  modules.push_back(resources::moduleEntry());
  modules.push_back(rentals::moduleEntry());
  // The calendar's contributed entries: workforce, project deadlines, rentals and the due dates.
  modules.push_back(calendar_sources::moduleEntry());
  // The customer portal: no workspace page; the signed-in home shows it for a customer membership.
  modules.push_back(customer_portal::moduleEntry());
  // The platform operator's home tabs: the organization register, the global catalogue, the personal
  // accounts.
  modules.push_back(platform_admin::moduleEntry());
  // The operator's offer tab: the preset catalogue, the module catalogue management and their editors.
  modules.push_back(platform_offer::moduleEntry());
  // The offer tab's pricing section: organization offers, their commands and the price editors' frame.
  modules.push_back(platform_pricing::moduleEntry());
  // System-design intakes: the inbox's intake view; the owner's offer request card on the settings page.
  modules.push_back(design_intakes::moduleEntry());
  // The organization's settings: the settings page and its text tables.
  modules.push_back(organization_settings::moduleEntry());
  // Invitations: the entry gate of the activation address and the invitation screens' sources.
  modules.push_back(invitations::moduleEntry());
  // The personal account: not a workspace module, the signed-in home's personal surface.
  modules.push_back(personal_account::moduleEntry());
  // The personal account's commerce of tools: the compact panel on the tools catalogue.
  modules.push_back(personal_commerce::moduleEntry());
  // The organization's people: the people section's invite button and the owner access editor's step-up.
  modules.push_back(organization_people::moduleEntry());
  // Commerce: the owner's commerce page at /commerce and /build-system, the return and public offer pages.
  modules.push_back(commerce::moduleEntry());
  // The organization's module catalogue: browse the offer, read its terms, ask for a module.
  modules.push_back(module_catalog::moduleEntry());
  // The compiled module presets, each once the product has every module it names.
  modules.push_back(module_presets::moduleEntry(modules));
  return modules;
}

std::shared_ptr<const WorkspacePageRegistry> workspacePagesOf(const std::vector<ModuleEntry>& modules) {
  return workspaceRoutesOf(modules);
}

}  // namespace talvaris
