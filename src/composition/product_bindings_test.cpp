// The product root's bindings, row by row: each port, slot list, function and flag the product binds is
// overridden once in the root scope and reads the product's binding (the backend adapter, the contributed
// sections, the function or the flag), never its module's failing or empty default. An unbound port
// throws "must be bound by product composition" on the first screen that reads it, which only the
// end-to-end walk would otherwise notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_file_picker.h"
#include "src/composition/adapters/supabase_entity_numbering_store.h"
#include "src/composition/adapters/supabase_organization_file_budget_store.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_providers.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"
#include "src/modules/costs/data/supabase_costs_store.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/ui/cost_details_sections.h"
#include "src/modules/customer_cases/data/supabase_customer_case_store.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"
#include "src/modules/customer_portal/data/portal_service_request_ports.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/customers/logic/location_usage_guard.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/modules/devices/logic/device_location_guard.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/finance/data/supabase_finance_store.h"
#include "src/modules/finance/logic/finance_providers.h"
#include "src/modules/finance/logic/finance_settings.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/modules/parties/data/customer_party_candidate_source.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/data/supabase_customer_party_candidate_source.h"
#include "src/modules/parties/data/supabase_party_directory.h"
#include "src/modules/personal_account/data/data_lifecycle_store.h"
#include "src/modules/project_documents/data/supabase_assigned_project_store.h"
#include "src/modules/project_documents/data/supabase_project_document_store.h"
#include "src/modules/project_documents/logic/assigned_project_providers.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_finance/data/supabase_project_finance_stores.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"
#include "src/modules/project_parts/data/supabase_project_part_result_source.h"
#include "src/modules/project_parts/data/supabase_project_part_store.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/project_parts/ui/project_part_creator.h"
#include "src/modules/projects/data/supabase_project_store.h"
#include "src/modules/projects/data/supabase_project_work_store.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/modules/rentals/data/supabase_rentals_store.h"
#include "src/modules/rentals/model/rentals_store.h"
#include "src/modules/resources/data/supabase_resource_store.h"
#include "src/modules/resources/logic/resources_providers.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"
#include "src/modules/workforce/data/supabase_workforce_repository.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/ui/worker_details_sections.h"
#include "src/modules/workforce_costs/data/supabase_workforce_cost_store.h"
#include "src/modules/workforce_costs/logic/workforce_cost_providers.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/numbering/entity_numbering_store.h"
#include "src/organizations/file_budget/organization_file_budget_store.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/platform_system_role_source.h"
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"

namespace talvaris {
namespace {

// How a row reaches the root scope: an override of its provider, the one family override, or the
// product's slot contributions that the provider's own body reads.
enum class Via { override, family, slots };

// One line of the table that the first test walks. The target is only an address, compared with
// the addresses held by the product's overrides and never dereferenced, while reads is run against
// a container built from those overrides. The two are separate checks: a binding can be overridden
// once and still give the wrong thing.
struct Row {
  int number;
  std::string name;
  Via via;
  // The address of the provider's definition or, for a family, of the family's identity. The row
  // does not own it, so the provider must outlive the row.
  const void* target;
  // Reads the row from the product's container: "" when it reads the product's binding, else what was
  // found instead.
  std::function<std::string(kit::ProviderContainer&)> reads;
};

// Turns an exception from a read into the row's failure text. A port that throws because nothing
// is bound is then reported under its own row, and the loop goes on to the rows after it instead
// of ending the test there. Only exceptions derived from std::exception are turned into text.
std::string failureOf(const std::function<std::string()>& read) {
  try {
    return read();
  } catch (const std::exception& e) {
    return e.what();
  }
}

// A backend adapter, built once per root: the second read gives the same object.
template <class Adapter, class Port>
Row adapter(int number, std::string name, const kit::Provider<std::shared_ptr<Port>>& provider) {
  // The lambda keeps a reference to the provider, not a copy, so this must be given a provider
  // that lives as long as the row, never a temporary.
  return {number, std::move(name), Via::override, provider.def().get(),
          [&provider](kit::ProviderContainer& container) {
            // The checks run from the weakest to the strongest and the first that fails names the
            // problem: a throw, an empty pointer, the wrong class, then a second object.
            return failureOf([&]() -> std::string {
              const std::shared_ptr<Port> store = container.read(provider);
              if (!store) return "no store";
              // The cast looks at the dynamic type, so a fake or a failing default behind the same
              // port is told apart from the real adapter. Casting to a const Adapter works for
              // ports handed out as const and as non-const alike. One adapter class may serve two
              // ports, as in rows 6 and 7 or 27 and 44.
              if (!std::dynamic_pointer_cast<const Adapter>(store))
                return "another store than the backend adapter";
              // Compares addresses, not contents. An adapter rebuilt on each read would lose
              // whatever state it holds between two reads.
              if (container.read(provider) != store) return "a new adapter on the second read";
              return "";
            });
          }};
}

// A value the module leaves empty: a function, an optional, a pointer.
template <class P>
Row present(int number, std::string name, const P& provider) {
  // The weakest of the row kinds: it shows that something is bound, not what it is or whether it
  // works. Use it where the bound value has no class to cast to and no key to compare.
  return {number, std::move(name), Via::override, provider.def().get(),
          [&provider](kit::ProviderContainer& container) {
            return failureOf([&]() -> std::string {
              // The cast is spelled out because the conversion to bool of std::function,
              // std::optional and smart pointers is explicit and does not happen by itself here.
              return static_cast<bool>(container.read(provider)) ? "" : "unbound (the module's default)";
            });
          }};
}

// A list of keyed sections or contributions.
template <class P, class KeyOf>
Row keyed(int number, std::string name, Via via, const P& provider, std::vector<std::string> expected,
          KeyOf keyOf) {
  // Takes the way the row is bound as an argument, since keyed lists come both as overrides (row
  // 2) and as slots (row 35). The expected keys are moved into the lambda, so the row owns them
  // and the caller's list may go.
  return {number, std::move(name), via, provider.def().get(),
          [&provider, expected = std::move(expected), keyOf](kit::ProviderContainer& container) {
            // Compares the keys as a sorted list, so the order of the sections does not matter but
            // their number does: a section contributed twice gives its key twice and fails against
            // a list that names it once.
            return failureOf([&]() -> std::string {
              std::vector<std::string> keys;
              for (const auto& item : container.read(provider)) keys.push_back(keyOf(item));
              std::sort(keys.begin(), keys.end());
              // The captured list is const inside the lambda, so it is sorted in a copy.
              std::vector<std::string> sorted = expected;
              std::sort(sorted.begin(), sorted.end());
              if (keys == sorted) return "";
              std::string found;
              for (const std::string& key : keys) found += key + " ";
              // The leading word keeps the text from being empty when no key at all was found,
              // because an empty text means success.
              return "keys " + found;
            });
          }};
}

// A file saver: the native save dialog with the file's suggested name.
template <class P, class Save>
Row saver(int number, std::string name, const P& provider, Save save) {
  // The saver is called for real, and save adapts the call, as the saver types take different
  // arguments. Each such call has to pass plik.pdf as the file name, which is what the check at
  // the end looks for.
  return {number, std::move(name), Via::override, provider.def().get(),
          [&provider, save](kit::ProviderContainer& container) {
            return failureOf([&]() -> std::string {
              // The cast is unchecked, so the container must have been given a FakeFilePicker as
              // its file picker; any other picker here is undefined behaviour.
              auto picker = std::static_pointer_cast<kit::testing::FakeFilePicker>(
                  container.read(appFilePickerProvider));
              // The saver rows share one picker and its requests add up, so the count is taken
              // anew for each row: row 11 starts at 0 and must end at 1, row 39 then starts at 1
              // and must end at 2.
              const std::size_t before = picker->saveRequests().size();
              // Held in a local so that the value tested for being empty is the one called. Row 40
              // dereferences its optional and relies on this test.
              const auto bound = container.read(provider);
              if (!bound) return "no saver";
              // The loop is not run between this call and the count below, so the saver has to ask
              // for the dialog within the call itself.
              save(bound);
              // Cancelled: nothing is written.
              if (picker->saveRequests().size() == before + 1) picker->answerSave(std::nullopt);
              // Checked after the answer as well as before it, since an answer given to a dialog
              // that was never opened would be meaningless. Exactly one more request is allowed,
              // so a saver that asks twice fails too.
              if (picker->saveRequests().size() != before + 1) return "no save dialog";
              // The last request is this row's own, which the count just above has made sure of.
              if (picker->saveRequests().back().suggestedName != "plik.pdf") return "another suggested name";
              return "";
            });
          }};
}

// Content for the saver rows. Their dialogs are cancelled, so it never reaches a file and only the
// suggested name is compared.
const std::string kPdf = "%PDF-1.4";

// Builds the table in the order of its numbers. A new row takes the next number at the end, or the
// rows after it are renumbered, and the total in the test below changes with it. Row 1 keeps a
// reference to the root, which must therefore outlive the rows. The expectations hold for a
// container with nobody signed in and no organization chosen, which is why some rows want a false
// or an empty answer.
std::vector<Row> productRows(const TalvarisCompositionRoot& root) {
  using namespace customer_cases;
  return {
      {1, "the composition root's platform", Via::override, talvarisPlatformCompositionProvider.def().get(),
       [&root](kit::ProviderContainer& c) {
         // Compared with what this very root holds, so a composition taken from anywhere else
         // fails even if it looks alike.
         return c.read(talvarisPlatformCompositionProvider) == root.platform() ? "" : "another composition";
       }},
      keyed(2, "navigation groups", Via::override, talvarisNavigationGroupsProvider,
            {"machine_service", "my_resources"}, [](const TalvarisNavigationGroup& g) { return g.key; }),
      {3, "module access", Via::family, currentModuleAccessProvider.identity(),
       [](kit::ProviderContainer&) { return std::string(); }},
      {4, "session identity", Via::override, currentSessionIdentityProvider.def().get(),
       [](kit::ProviderContainer& c) {
         // With nobody signed in the right answer is no identity, and the read must give it
         // without throwing. That the binding exists at all is shown by the count of overrides,
         // not here.
         return failureOf([&]() -> std::string {
           return c.read(currentSessionIdentityProvider) ? "an identity while signed out" : "";
         });
       }},
      adapter<project_finance::SupabaseProjectMaterialStore>(5, "project materials",
                                                             project_finance::projectMaterialStoreProvider),
      adapter<project_parts::SupabaseProjectPartStore>(6, "project parts",
                                                       project_parts::projectPartStoreProvider),
      adapter<project_parts::SupabaseProjectPartStore>(7, "CAD comparison",
                                                       project_parts::projectPartCadComparatorProvider),
      adapter<project_parts::SupabaseProjectPartResultSource>(8, "part results",
                                                              project_parts::projectPartResultSourceProvider),
      present(9, "sheet editor support", project_parts::projectPartToolEditorSupportProvider),
      present(10, "part creator", project_parts::projectPartCreatorProvider),
      saver(11, "part file saver", project_parts::projectPartFileSaverProvider,
            [](const project_parts::ProjectPartFileSaver& save) {
              (void)save(project_parts::ProjectPartFile{
                  .bytes = kPdf, .mimeType = "application/pdf", .safeFileName = "plik.pdf"});
            }),
      adapter<workforce::SupabaseWorkforceRepository>(12, "workforce",
                                                      workforce::workforceRepositoryProvider),
      {13, "technicians flag", Via::override,
       project_documents::assignedProjectRelationAvailableProvider.def().get(),
       [](kit::ProviderContainer&) { return std::string(); }},
      adapter<project_documents::SupabaseAssignedProjectStore>(
          14, "assigned projects", project_documents::assignedProjectStoreProvider),
      adapter<projects::SupabaseProjectDeadlineStore>(15, "project deadlines",
                                                      projects::projectDeadlineStoreProvider),
      adapter<projects::SupabaseProjectWorkStore>(16, "project work", projects::projectWorkStoreProvider),
      adapter<SupabaseEntityNumberingStore>(17, "numbering", entityNumberingStoreProvider),
      adapter<projects::SupabaseProjectCategoryStore>(18, "project categories",
                                                      projects::projectCategoryStoreProvider),
      adapter<projects::SupabaseProjectCustomerShareStore>(19, "project shares",
                                                           projects::projectCustomerShareStoreProvider),
      adapter<resources::SupabaseResourceDocumentStore>(20, "resource documents",
                                                        resources::resourceDocumentStoreProvider),
      present(21, "resource reference opener", resources::openResourceReferenceProvider),
      present(22, "resource card opener", resources::openResourceCardProvider),
      present(23, "resource service card", resources::resourceServiceCardProvider),
      adapter<rentals::SupabaseRentalsStore>(24, "rentals", rentals::rentalsStoreProvider),
      adapter<resources::SupabaseResourceStore>(25, "resources", resources::resourceStoreProvider),
      adapter<project_finance::SupabaseProjectFinanceStore>(26, "project finance",
                                                            project_finance::projectFinanceStoreProvider),
      adapter<costs::SupabaseCostsStore>(27, "cost summaries", costs::costsSummaryStoreProvider),
      adapter<projects::SupabaseProjectStore>(28, "projects", projects::projectStoreProvider),
      adapter<projects::SupabaseProjectSpecialtyStore>(29, "project specialties",
                                                       projects::projectSpecialtyStoreProvider),
      adapter<project_documents::SupabaseProjectDocumentStore>(
          30, "project documents", project_documents::projectDocumentStoreProvider),
      {31, "case-conversion flag", Via::override, customerCaseConversionAvailableProvider.def().get(),
       [](kit::ProviderContainer& c) {
         // The flag depends on an organization, and this container has none, so only the closed
         // answer is right. A throw is reported as a failure as well.
         return failureOf([&]() -> std::string {
           return c.read(customerCaseConversionAvailableProvider) ? "true with no organization" : "";
         });
       }},
      adapter<SupabaseCustomerCaseStore>(32, "customer cases", customerCaseStoreProvider),
      adapter<finance::SupabaseFinanceStore>(33, "finance", finance::financeStoreProvider),
      keyed(34, "cost sections", Via::slots, costs::costDetailsSectionsProvider, {"cost_finance"},
            [](const costs::CostDetailsSection& s) { return s.key; }),
      keyed(35, "work-order sections", Via::slots, work_orders::workOrderDetailsSectionsProvider,
            {"service_finance", "service_workforce"},
            [](const work_orders::WorkOrderDetailsSection& s) { return s.key; }),
      adapter<SupabaseOrganizationFileBudgetStore>(36, "file budget", organizationFileBudgetStoreProvider),
      {37, "the operator's file-limit action", Via::override,
       organization_settings::organizationFileBudgetConfigureProvider.def().get(),
       [](kit::ProviderContainer& c) {
         // Only the refusal is checked here. The case where the action is offered needs an
         // operator's identity and is covered by the test of the watching rows below.
         return failureOf([&]() -> std::string {
           return c.read(organization_settings::organizationFileBudgetConfigureProvider)
                      ? "offered with no platform identity"
                      : "";
         });
       }},
      adapter<SupabaseCaseDocumentStore>(38, "case documents", caseDocumentStoreProvider),
      saver(39, "case file saver", caseFileSaverProvider,
            [](const CaseFileSaver& save) { (void)save("plik.pdf", kPdf); }),
      saver(40, "manual-provider PDF saver", calendar::manualPdfSaverProvider,
            [](const std::optional<calendar::ManualPdfSaver>& save) { (void)(*save)("plik.pdf", kPdf); }),
      saver(41, "invoice PDF saver", finance::financeFileSaverProvider,
            [](const finance::FinanceFileSaver& save) { (void)save("plik.pdf", kPdf); }),
      present(42, "costs-changed notice", costs::costsChangedProvider),
      present(43, "time-changed notice", workforce::workforceOperationsChangedProvider),
      adapter<costs::SupabaseCostsStore>(44, "costs", costs::costsStoreProvider),
      adapter<workforce::SupabaseWorkforceOperationsStore>(45, "workforce operations",
                                                           workforce::workforceOperationsStoreProvider),
      adapter<worker_documents::SupabaseWorkerDocumentStore>(46, "worker documents",
                                                             worker_documents::workerDocumentStoreProvider),
      adapter<workforce_costs::SupabaseWorkforceCostStore>(47, "workforce costs",
                                                           workforce_costs::workforceCostStoreProvider),
      keyed(48, "worker sections", Via::slots, workforce::workerDetailsSectionsProvider,
            {"worker_resource_references", "worker_contract", "worker_documents", "worker_account_identity",
             "worker_costs"},
            [](const workforce::WorkerDetailsSection& s) { return s.key; }),
      present(49, "work-target picker", workforce::workforceWorkTargetPickerProvider),
      present(50, "work-target opener", workforce::workforceWorkTargetOpenerProvider),
      present(51, "worker card opener", workforce::workforceWorkerCardOpenerProvider),
      present(52, "part-usage refresh", work_orders::workOrderPartUsageProjectionRefreshProvider),
      // With no organization the work orders are refused, so the week has no schedule of theirs (the
      // work orders' own tests follow the decision).
      keyed(53, "calendar week contributions", Via::override, calendar::calendarWeekContributionsProvider, {},
            [](const calendar::CalendarWeekContribution& w) { return w.key; }),
      {54, "calendar sources", Via::override, calendar::calendarSourceContributionsProvider.def().get(),
       [](kit::ProviderContainer& c) {
         // Unlike the keyed rows, this one compares the keys in the order they come. The same four
         // sources with projects ahead of workforce would fail here, whereas a keyed row would let
         // them pass.
         return failureOf([&]() -> std::string {
           std::vector<std::string> keys;
           // The key belongs to the source that the contribution points to, not to the
           // contribution itself, so this row has its own loop.
           for (const auto& s : c.read(calendar::calendarSourceContributionsProvider))
             keys.push_back(s.source->key());
           std::string found;
           for (const std::string& key : keys) found += key + " ";
           // The rentals' source joins while the rentals module is open (the calendar sources' own tests).
           return keys == std::vector<std::string>{"workforce", "projects", "maintenance", "service_requests"}
                      ? ""
                      : "sources " + found;
         });
       }},
      adapter<calendar::SupabaseGoogleCalendarConnection>(55, "Google Calendar",
                                                          calendar::googleCalendarConnectionProvider),
      {56, "calendar entry actions", Via::override, calendar::calendarEntryActionBuildersProvider.def().get(),
       [](kit::ProviderContainer& c) {
         // The builders are counted, not told apart: replacing one of the two by another would
         // still pass, while a third one or a missing one fails.
         return failureOf([&]() -> std::string {
           return c.read(calendar::calendarEntryActionBuildersProvider).size() == 2 ? ""
                                                                                    : "not the two actions";
         });
       }},
      keyed(57, "project sections", Via::slots, projects::projectDetailsSectionsProvider,
            {"project_resource_references", "project_documents", "project_specialties", "project_workforce",
             "project_parts", "project_costs", "project_finance", "project_customer_share"},
            [](const projects::ProjectDetailsSection& s) { return s.key; }),
      adapter<parties::SupabasePartyDirectory>(58, "party directory", parties::partyDirectoryProvider),
      adapter<customers::SupabaseCustomerCardStore>(59, "customer card",
                                                    customers::customerCardStoreProvider),
      adapter<parties::SupabaseCustomerPartyCandidateSource>(60, "customer party candidates",
                                                             parties::customerPartyCandidateSourceProvider),
      {61, "tools catalogue", Via::override, talvarisToolsCatalogProvider.def().get(),
       [](kit::ProviderContainer& c) {
         // Asks for at least one tool and leaves the number open, so adding a tool to the
         // catalogue does not touch this row.
         return failureOf([&]() -> std::string {
           return c.read(talvarisToolsCatalogProvider).items->empty() ? "no tools" : "";
         });
       }},
      adapter<SupabasePlatformSystemRoleSource>(62, "system roles", platformSystemRoleSourceProvider),
      {63, "customer card actions", Via::override,
       customers::customerModuleActionRegistryProvider.def().get(),
       [](kit::ProviderContainer& c) {
         // The read gives a registry even when nothing was registered in it, so the row looks
         // inside for at least one action. The two rows after it do the same with sections.
         return failureOf([&]() -> std::string {
           return c.read(customers::customerModuleActionRegistryProvider)->actions().empty() ? "no actions"
                                                                                             : "";
         });
       }},
      {64, "device sections", Via::override, devices::deviceDetailsSectionRegistryProvider.def().get(),
       [](kit::ProviderContainer& c) {
         return failureOf([&]() -> std::string {
           return c.read(devices::deviceDetailsSectionRegistryProvider)->sections().empty() ? "no sections"
                                                                                            : "";
         });
       }},
      {65, "portal sections", Via::override,
       customer_portal::customerPortalSectionRegistryProvider.def().get(),
       [](kit::ProviderContainer& c) {
         return failureOf([&]() -> std::string {
           return c.read(customer_portal::customerPortalSectionRegistryProvider)->sections().empty()
                      ? "no sections"
                      : "";
         });
       }},
      present(66, "service-request form data",
              service_requests::organizationServiceRequestFormReferenceDataSourceProvider),
      adapter<service_requests::SupabaseOrganizationServiceRequestReadStore>(
          67, "organization request reads", service_requests::organizationServiceRequestReadStoreProvider),
      adapter<service_requests::SupabaseOrganizationServiceRequestWriter>(
          68, "organization request writes", service_requests::organizationServiceRequestWriterProvider),
      adapter<customer_portal::SupabaseCustomerServiceRequestReadStore>(
          69, "customer request reads", customer_portal::customerServiceRequestReadStoreProvider),
      adapter<customer_portal::SupabaseCustomerServiceRequestWriter>(
          70, "customer request writes", customer_portal::customerServiceRequestWriterProvider),
      adapter<customer_portal::SupabaseCustomerServiceRequestDeviceReferenceSource>(
          71, "customer request devices",
          customer_portal::customerServiceRequestDeviceReferenceSourceProvider),
      adapter<customers::CompositeLocationUsageGuard>(72, "location usage guard",
                                                      customers::locationUsageGuardProvider),
  };
}

// Counts the overrides that point at a row's target. A family is matched by its own identity, as
// the override stands for the family and not for one provider in it; the other two kinds are
// matched by the provider's definition. For a slot list the expected count is 0, so the search has
// to run for it just the same.
int overridesOf(const std::vector<kit::Override>& overrides, Via via, const void* target) {
  return static_cast<int>(std::count_if(overrides.begin(), overrides.end(), [&](const kit::Override& o) {
    return via == Via::family ? o.family() == target : o.target().get() == target;
  }));
}

// Builds the product's root over a fake backend and checks each row twice: how often the product
// overrides its target, and what a read through a container gives. The rows run in one container,
// as they would share one in the product, and a failed row does not stop the rest.
TEST(ProductBindings, EachRowIsOverriddenOnceAndReadsTheProductsBinding) {
  // Declared first, so it is destroyed last, after the container and whatever the container still
  // holds.
  kit::ManualEventLoop loop;
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  // The fake picker is needed by the saver rows, which cast the container's picker back to this
  // class.
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{
      .filePicker = std::make_shared<kit::testing::FakeFilePicker>(), .backend = client});
  // Kept in a variable because it serves twice: the container is built from it and the rows are
  // counted in it.
  const std::vector<kit::Override> overrides = talvarisProductProviderOverrides(*root);
  kit::ProviderContainer container(overrides);
  const std::vector<Row> rows = productRows(*root);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // Puts the row's number and name into each failure message inside the loop, without which the
    // 72 rows would fail with the same text.
    SCOPED_TRACE(std::to_string(row.number) + " " + row.name);
    // The index starts at 0 and the numbers at 1, so rows[0] must be 1 and rows[71] must be 72. A
    // row left out of the middle or numbered twice shows up here.
    EXPECT_EQ(row.number, static_cast<int>(i) + 1) << "the rows in their order";
    // A slot list is the provider's own body over the product's contributions, never an override.
    EXPECT_EQ(overridesOf(overrides, row.via, row.target), row.via == Via::slots ? 0 : 1);
    // Comparing with the empty text, rather than testing a flag, makes the failure print what the
    // row found instead.
    EXPECT_EQ(row.reads(container), "");
  }
  // The numbering above cannot notice that the last row is gone, because the rows before it still
  // count correctly; the total does.
  EXPECT_EQ(rows.size(), 72u);
  // Lets the work queued by the rows, such as the cancelled saves, finish while the container and
  // the fakes are still alive.
  loop.runUntilIdle();
}

// The rows that watch another provider are made again when it changes: the operator's file-limit action
// follows the platform identity, the location guard the device source it is built on, the manual
// provider's PDF saver the save dialog.
class AnsweredLocations final : public devices::DeviceLocationReferenceSource {
 public:
  // The answer does not matter, since the test never asks the guard about a location. Only the
  // identity of the objects built over this source counts.
  kit::Future<bool> hasActiveDeviceAtLocation(CustomerId, CustomerLocationId) const override {
    return kit::Future<bool>::ready(false);
  }
};

// Changes one watched state at a time and checks that the binding built on it follows. The
// product's list of overrides is kept and three are added for what the bindings watch, so the
// bindings under test remain the product's own.
TEST(ProductBindings, TheWatchingRowsAreMadeAgainWhenWhatTheyWatchChanges) {
  kit::ManualEventLoop loop;
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.backend = kit::backend::Client::create(fake->config(), fake)});
  // The states that the test turns by hand. They start as nobody signed in, source number 0 and
  // the first picker, and they are declared ahead of the container because the overrides refer to
  // them for as long as it lives.
  kit::StateProvider<std::optional<PlatformIdentity>> identity(
      [](kit::Ref&) { return std::optional<PlatformIdentity>(); });
  // The number has no meaning of its own; changing it is what makes the location source be built
  // again.
  kit::StateProvider<int> sources([](kit::Ref&) { return 0; });
  auto first = std::make_shared<kit::testing::FakeFilePicker>();
  auto second = std::make_shared<kit::testing::FakeFilePicker>();
  kit::StateProvider<bool> secondPicker([](kit::Ref&) { return false; });
  std::vector<kit::Override> overrides = talvarisProductProviderOverrides(*root);
  // The watch ties the picker to the state: once secondPicker turns true, this function runs again
  // and gives the other dialog. A plain read would leave the first one in place.
  overrides.push_back(appFilePickerProvider.overrideWith([&](kit::Ref& ref) {
    return std::shared_ptr<kit::FilePicker>(ref.watch(secondPicker) ? second : first);
  }));
  // The identity comes as a future that is already complete, so no sign-in and no backend call is
  // needed.
  overrides.push_back(currentPlatformIdentityProvider.overrideWith([&identity](kit::Ref& ref) {
    return kit::Future<std::optional<PlatformIdentity>>::ready(ref.watch(identity));
  }));
  // The watched value is thrown away, as the watch alone creates the dependency. Each run makes a
  // new source, so whatever is built on it has a reason to be built again.
  overrides.push_back(devices::deviceLocationReferenceSourceProvider.overrideWith([&sources](kit::Ref& ref) {
    (void)ref.watch(sources);
    return std::shared_ptr<const devices::DeviceLocationReferenceSource>(
        std::make_shared<AnsweredLocations>());
  }));
  kit::ProviderContainer container(std::move(overrides));
  // The two subscriptions have empty callbacks and are held in variables to the end of the test,
  // so both bindings have a listener while the states under them change.
  const auto action = container.listen(organization_settings::organizationFileBudgetConfigureProvider, [] {});
  const auto guarding = container.listen(customers::locationUsageGuardProvider, [] {});
  // Lets the first builds settle, so that the checks below see the effect of the changes and not
  // of the start.
  loop.runUntilIdle();

  // Runs the loop before it reads, because the identity arrives through a future and a change
  // reaches the action only after the queued work is done. Reading straight after setState could
  // still give the earlier answer.
  auto offered = [&] {
    loop.runUntilIdle();
    return static_cast<bool>(container.read(organization_settings::organizationFileBudgetConfigureProvider));
  };
  EXPECT_FALSE(offered()) << "signed out";
  // An identity that holds the platform_owner role. The steps go from no identity, to an identity
  // with the role, to the same identity without it.
  PlatformIdentity operatorIdentity{.id = ProfileId::require("p-operator"),
                                    .firstName = "Ola",
                                    .lastName = "Nowak",
                                    .email = "ola@example.com",
                                    .systemRoleKeys = {"platform_owner"}};
  container.read(identity.notifier())->setState(operatorIdentity);
  EXPECT_TRUE(offered()) << "the operator signed in";
  // The person stays signed in and only the role goes, so this shows that the action depends on
  // the role and not merely on there being an identity. The change counts once setState hands it
  // over below.
  operatorIdentity.systemRoleKeys.clear();
  container.read(identity.notifier())->setState(operatorIdentity);
  EXPECT_FALSE(offered()) << "the role taken away";

  // Holding this pointer keeps the first guard alive, so its address cannot be given to the next
  // one and the comparison after the change is a sound one.
  const auto guard = container.read(customers::locationUsageGuardProvider);
  // Without this step a guard made anew on each read would pass the check that follows for the
  // wrong reason.
  EXPECT_EQ(container.read(customers::locationUsageGuardProvider), guard) << "kept while nothing changes";
  // Goes from 0 to 1, a real change of value, which rebuilds the source and through it the guard.
  container.read(sources.notifier())->setState(1);
  loop.runUntilIdle();
  EXPECT_NE(container.read(customers::locationUsageGuardProvider), guard) << "made over the new source";

  // The manual provider's PDF goes to the save dialog bound now.
  const auto pdf = container.listen(calendar::manualPdfSaverProvider, [] {});
  // The first pass sets the value the state already has and shows the starting point; the second
  // switches to the other dialog. Each picker takes part in one pass only, so the expected count
  // is 1 both times.
  for (const auto& [useSecond, picker] : {std::pair{false, first}, std::pair{true, second}}) {
    container.read(secondPicker.notifier())->setState(useSecond);
    // The picker's change has to work through before the saver is read. The saver is read again in
    // each pass and not kept, since what matters is the binding of that moment.
    loop.runUntilIdle();
    (void)(*container.read(calendar::manualPdfSaverProvider))("plik.pdf", kPdf);
    // Stops the test on a mismatch, because the next line answers the dialog and needs one to be
    // open.
    ASSERT_EQ(picker->saveRequests().size(), 1u) << (useSecond ? "the second dialog" : "the first dialog");
    // A cancelled dialog writes no file. The loop then runs once more so that this save is over
    // before the next pass begins.
    picker->answerSave(std::nullopt);
    loop.runUntilIdle();
  }
}

// Borrows the adapter check of the table for a store that is not in it, so it covers the class and
// the single instance but not the number of overrides. No event loop is needed, as the store is
// only built and never asked for anything.
TEST(ModuleStoresInTheProduct, TheDataRequestsStoreIsBoundToItsBackendAdapter) {
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // The number 0 marks a row outside the table, whose numbers start at 1; nothing in this test
  // looks at it.
  const Row row = adapter<personal_account::SupabaseDataLifecycleStore>(
      0, "data lifecycle", personal_account::dataLifecycleStoreProvider);
  EXPECT_EQ(row.reads(container), "");
}

}  // namespace
}  // namespace talvaris
