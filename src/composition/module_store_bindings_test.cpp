// Every module store port the product reads is bound by the composition root, to the module's backend
// adapter: an unbound port throws "must be bound by product composition" on the first screen that reads
// it, which only the end-to-end walk would otherwise notice.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/modules/customer_cases/data/supabase_customer_case_store.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/finance/data/supabase_finance_store.h"
#include "src/modules/finance/logic/finance_providers.h"
#include "src/modules/personal_account/data/data_lifecycle_store.h"
#include "src/modules/project_documents/data/supabase_assigned_project_store.h"
#include "src/modules/project_documents/data/supabase_project_document_store.h"
#include "src/modules/project_documents/logic/assigned_project_providers.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_finance/data/supabase_project_finance_stores.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"
#include "src/modules/project_parts/data/supabase_project_part_store.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/projects/data/supabase_project_store.h"
#include "src/modules/projects/data/supabase_project_work_store.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce_costs/data/supabase_workforce_cost_store.h"
#include "src/modules/workforce_costs/logic/workforce_cost_providers.h"
#include "src/platform/platform_composition.h"

namespace talvaris {
namespace {

// Checks a table of store ports against the container the product is wired with. Each row pairs a
// name for failure output with a function that reads one port and describes what it found, an
// empty string meaning the expected adapter. The port template builds the rows, hiding the
// differing port types behind one function signature so that they fit in one vector. The test then
// runs the rows against a single container made from the composition root.
struct StorePort {
  std::string name;
  // Reads the port from the product's container: "" when it is bound to the module's adapter, else what
  // was found instead.
  std::function<std::string(kit::ProviderContainer&)> boundTo;
};

// Adapter is written out by the caller and Port is deduced from the provider. In the finance row,
// SupabaseFinanceStore is given and the port type follows from financeStoreProvider.
template <class Adapter, class Port>
StorePort port(std::string name, const kit::Provider<std::shared_ptr<Port>>& provider) {
  // The lambda holds the provider by reference and runs later, so the provider must outlive the
  // returned StorePort; a temporary must not be passed.
  return {std::move(name), [&provider](kit::ProviderContainer& container) -> std::string {
            try {
              // Read inside the try because an unbound port throws here, at the read, and not when
              // the container is built.
              const std::shared_ptr<Port> store = container.read(provider);
              // Tested before the cast, since casting a null pointer also gives null and an empty
              // port would be reported as a different store.
              if (!store) return "no store";
              // The runtime type decides, so a class derived from Adapter is accepted too, while a
              // fake or in-memory store that merely implements Port is reported.
              if (!std::dynamic_pointer_cast<Adapter>(store)) return "another store than the backend adapter";
              return "";
            } catch (const std::exception& e) {
              // Handing the message back as text keeps one unbound port from ending the test: the
              // remaining rows still run, and the message shows up as the actual value in that
              // row's failure.
              return e.what();
            }
          }};
}

TEST(ModuleStoresInTheProduct, EachPortIsBoundToItsBackendAdapter) {
  // A port is checked only if it has a row here, so a new store port needs a new row. Building the
  // rows reads nothing yet, which is why they can come before the container.
  const std::vector<StorePort> ports = {
      port<customer_cases::SupabaseCustomerCaseStore>("customer cases",
                                                      customer_cases::customerCaseStoreProvider),
      port<customer_cases::SupabaseCaseDocumentStore>("customer case documents",
                                                      customer_cases::caseDocumentStoreProvider),
      port<customers::SupabaseCustomerCardStore>("customer card", customers::customerCardStoreProvider),
      port<finance::SupabaseFinanceStore>("finance", finance::financeStoreProvider),
      port<personal_account::SupabaseDataLifecycleStore>("data lifecycle",
                                                         personal_account::dataLifecycleStoreProvider),
      port<project_documents::SupabaseAssignedProjectStore>("assigned projects",
                                                            project_documents::assignedProjectStoreProvider),
      port<project_documents::SupabaseProjectDocumentStore>("project documents",
                                                            project_documents::projectDocumentStoreProvider),
      port<project_finance::SupabaseProjectFinanceStore>("project finance",
                                                         project_finance::projectFinanceStoreProvider),
      port<project_finance::SupabaseProjectMaterialStore>("project materials",
                                                          project_finance::projectMaterialStoreProvider),
      port<project_parts::SupabaseProjectPartStore>("project parts", project_parts::projectPartStoreProvider),
      port<projects::SupabaseProjectStore>("projects", projects::projectStoreProvider),
      port<projects::SupabaseProjectCategoryStore>("project categories",
                                                   projects::projectCategoryStoreProvider),
      port<projects::SupabaseProjectCustomerShareStore>("project shares",
                                                        projects::projectCustomerShareStoreProvider),
      port<projects::SupabaseProjectWorkStore>("project work", projects::projectWorkStoreProvider),
      port<projects::SupabaseProjectSpecialtyStore>("project specialties",
                                                    projects::projectSpecialtyStoreProvider),
      port<projects::SupabaseProjectDeadlineStore>("project deadlines",
                                                   projects::projectDeadlineStoreProvider),
      port<worker_documents::SupabaseWorkerDocumentStore>("worker documents",
                                                          worker_documents::workerDocumentStoreProvider),
      port<workforce::SupabaseWorkforceOperationsStore>("workforce operations",
                                                        workforce::workforceOperationsStoreProvider),
      port<workforce_costs::SupabaseWorkforceCostStore>("workforce costs",
                                                        workforce_costs::workforceCostStoreProvider),
  };
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  // The root is created with just the backend client, so the bindings under test come from the
  // root itself and not from stores supplied by the test.
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  // Declared after the root and therefore destroyed before it.
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // EXPECT rather than ASSERT, so one run lists every port that is wrongly bound, each with its
  // name.
  for (const StorePort& p : ports) EXPECT_EQ(p.boundTo(container), "") << p.name;
}

}  // namespace
}  // namespace talvaris
