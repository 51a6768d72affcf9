// The finance module's entry.
#include "src/modules/finance/finance_module.h"

#include "kit/os/file_picker.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/panels.h"
#include "src/modules/costs/ui/cost_details_sections.h"
#include "src/modules/finance/data/supabase_finance_store.h"
#include "src/modules/finance/logic/finance_settings.h"
#include "src/modules/finance/model/finance_module_definition.h"
#include "src/modules/finance/texts/finance_strings.h"
#include "src/modules/finance/ui/finance_section.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::finance {
namespace {

// Assembles what the finance module adds to the app: its route, its store and settings overrides,
// its texts and the sections shown with projects, costs and work orders. The three section
// builders end in financeSectionFor, which gets the host's scope and a FinanceTarget made from the
// record on display. The route and the sections name the same module key. The save helper takes
// its arguments by value because it is a coroutine that may be suspended while the dialog is open,
// and it drops the picker's result, so its caller does not learn what was chosen.
kit::Future<void> saveThroughNativeDialog(std::shared_ptr<kit::FilePicker> picker, std::string fileName,
                                          std::string bytes) {
  kit::SaveFileOptions options{.suggestedName = std::move(fileName),
                               .filters = {kit::FileTypeFilter{"PDF", {"pdf"}}}};
  (void)co_await picker->saveFile(std::move(options), std::move(bytes));
}

// "/finance": the page, whose action opens the extensions page.
class FinanceRoute final : public kit::ui::ConsumerWidget {
 public:
  // The push function is copied into the page's action, so the action does not refer to ref after
  // build has returned.
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    std::function<void(const std::string&)> push = ref.read(appPushLocationProvider);
    return kit::ui::make<FinancePage>([push] {
      // Calling an empty std::function would throw, so without a push function the action does
      // nothing.
      if (push) push("/extensions");
    });
  }
};

// Unlike the project and work order sections, this one puts the documents inside an expansion tile
// with a translated title. The cost id in the semantics identifier keeps the tiles of different
// costs apart.
costs::CostDetailsSection costFinanceSection() {
  return costs::CostDetailsSection{
      .key = "cost_finance",
      .moduleKey = financeModuleKey(),
      .builder = [](kit::ui::BuildContext& context, const costs::CostEntry& cost,
                    const costs::CostsScope& scope) -> kit::ui::WidgetPtr {
        return kit::ui::make<kit::ui::material::ExpansionTile>(
            std::string(FinanceStrings::of(context).text("documents")),
            kit::ui::WidgetList{financeSectionFor(scope, FinanceTarget{cost.costId})},
            kit::ui::material::ExpansionTileOptions{.semanticsIdentifier =
                                                        "cost-finance-" + cost.costId.value()});
      }};
}

work_orders::WorkOrderDetailsSection workOrderFinanceSection() {
  return work_orders::WorkOrderDetailsSection{
      .key = "service_finance",
      .requiredModuleKey = financeModuleKey(),
      .builder = [](kit::ui::BuildContext&, const WorkOrderId& workOrderId,
                    const ScopeRecord& scope) -> kit::ui::WidgetPtr {
        // The host hands over a general ScopeRecord, so its epoch and snapshot are repacked into
        // the FinanceScope that the section expects; both must come from the same record.
        return financeSectionFor(FinanceScope{.epoch = scope.epoch, .snapshot = scope.snapshot},
                                 FinanceTarget{workOrderId});
      }};
}

}  // namespace

// Declared outside the unnamed namespace, so other source files can link to it, unlike the cost
// and work order sections.
projects::ProjectDetailsSection projectFinanceSection() {
  return projects::ProjectDetailsSection{
      .key = "project_finance",
      .moduleKey = financeModuleKey(),
      .sortOrder = 250,
      .builder = [](kit::ui::BuildContext&, const projects::OrganizationProject& project,
                    const projects::ProjectScope& scope) -> kit::ui::WidgetPtr {
        // The project's id is wrapped in ProjectId explicitly, which selects the project kind of
        // target.
        return financeSectionFor(scope, FinanceTarget{ProjectId(project.projectId)});
      }};
}

// The override lists are built by functions that receive the context, so the backend, picker and
// settings are read when those functions run and not when the entry is made.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "finance",
      .module = financeExtension(),
      .routes = {{.route = {.path = "/finance", .gate = financeModuleKey()},
                  .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                    return kit::ui::make<FinanceRoute>();
                  }}},
      .storeProviders =
          [](const ModuleContext& context) {
            // The store is cast to its interface, so the rest of the module depends on
            // FinanceStore and not on this adapter.
            return std::vector<kit::Override>{
                financeStoreProvider.overrideWithValue(std::static_pointer_cast<FinanceStore>(
                    std::make_shared<SupabaseFinanceStore>(context.ports.backend))),
                // The product saves an invoice's PDF through the native save dialog.
                financeFileSaverProvider.overrideWithValue(FinanceFileSaver(
                    [picker = context.ports.filePicker](std::string name, std::string bytes) {
                      // Uses the picker captured by value; the saver may run after the context
                      // reference of the enclosing function is gone.
                      return saveThroughNativeDialog(picker, std::move(name), std::move(bytes));
                    }))};
          },
      .rootOverrides =
          [](const ModuleContext& context) {
            // Passes on the production and test addresses from the settings; swapping the two
            // would send test work to the production service.
            return std::vector<kit::Override>{financeAccountingServiceAddressesProvider.overrideWithValue(
                FinanceAccountingServiceAddresses{.production = context.ports.settings.accountingServiceUrl,
                                                  .test = context.ports.settings.accountingServiceTestUrl})};
          }};
  // The slot says which page shows the section, and its element type must fit: the project, cost
  // and work order slots take different section types. The section is shared as const, so it
  // cannot be changed through the slot.
  entry.slots.add(projects::projectDetailsSectionsSlot,
                  std::make_shared<const projects::ProjectDetailsSection>(projectFinanceSection()));
  entry.slots.add(costs::costDetailsSectionsSlot,
                  std::make_shared<const costs::CostDetailsSection>(costFinanceSection()));
  entry.slots.add(work_orders::workOrderDetailsSectionsSlot,
                  std::make_shared<const work_orders::WorkOrderDetailsSection>(workOrderFinanceSection()));
  // Must be set for the section titles looked up through FinanceStrings to have their rows
  // registered with the module.
  entry.texts = {{.file = "src/modules/finance/texts/finance_texts.inc", .rows = financeTextTable()}};
  return entry;
}

}  // namespace talvaris::finance
