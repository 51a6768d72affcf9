// The worker documents entry as the product lists it: the section on the worker page's documents slot,
// read-only for an archived worker, and the store it binds.
#include "src/modules/worker_documents/worker_documents_module.h"

#include <gtest/gtest.h>

#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/worker_documents/ui/worker_documents_section.h"
#include "src/modules/workforce/testing/workforce_json.h"

namespace talvaris::worker_documents {
namespace {

// Checks the module entry from the outside: the two sections it adds to the worker page, then the
// store it binds. The first test runs the documents builder with a real BuildContext inside a
// pumped widget and reads the options off the result. The second reads the store provider from two
// containers, with and without the entry's overrides, to show that the binding comes from the
// entry.
TEST(WorkerDocumentsEntry, PutsTheSectionOnTheWorkerPage) {
  const ModuleEntry entry = moduleEntry();
  const auto sections = entry.slots.of(workforce::workerDetailsSectionsSlot);
  // Fatal on a mismatch, because the lines below index sections 0 and 1.
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0]->key, "worker_contract");
  EXPECT_EQ(sections[0]->slot, workforce::WorkerDetailsSlot::documents);
  EXPECT_EQ(sections[0]->sortOrder, 90);
  EXPECT_EQ(sections[1]->key, "worker_documents");
  EXPECT_EQ(sections[1]->slot, workforce::WorkerDetailsSlot::documents);
  EXPECT_EQ(sections[1]->sortOrder, 100);
  EXPECT_FALSE(sections[1]->requiredModuleKey);

  const struct {
    const char* name;
    bool active;
  } workers[] = {{"an active worker", true}, {"an archived worker", false}};
  kit::ui::WidgetTester tester(kit::ui::WidgetTester::Options{});
  for (const auto& c : workers) {
    SCOPED_TRACE(c.name);
    workforce::OrganizationWorker worker = workforce::testing::workerOf(2);
    worker.active = c.active;
    // Declared outside the lambda and captured by reference, so the widget built during the pump
    // is still there to inspect afterwards.
    kit::ui::WidgetPtr built;
    const auto builder = sections[1]->builder;
    tester.pumpWidget(kit::ui::make<kit::ui::Builder>([&built, builder, worker](kit::ui::BuildContext& c) {
      // The section is built but not mounted: the pumped tree gets an empty box instead. Its state
      // is therefore not created here, and an empty scope and a callback that does nothing are
      // enough.
      built = builder(c, worker, {}, [] {});
      return kit::ui::WidgetPtr(kit::ui::SizedBox::shrink());
    }));
    // The cast gives null if the builder returned another widget type; the fatal check then stops
    // before the options are read.
    const auto* section = dynamic_cast<const WorkerDocumentsSection*>(built.get());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->options.workerId, worker.workerId);
    EXPECT_EQ(section->options.workerActive, c.active);
    EXPECT_EQ(section->options.defaultKind, WorkerDocumentKind::agreement);
  }
}

TEST(WorkerDocumentsEntry, BindsTheStoreOverTheBackendClient) {
  const ModuleEntry entry = moduleEntry();
  const TalvarisPlatformPorts ports;
  const ModuleContext context{ports};
  talvaris::testing::StoreTestWorld world;
  std::vector<kit::Override> overrides = entry.storeProviders(context);
  // The entry's override watches the client provider, so the container needs a client as well
  // before the store can be built.
  overrides.push_back(backendClientProvider.overrideWithValue(world.client));
  kit::ProviderContainer container(overrides);
  EXPECT_NE(container.read(workerDocumentStoreProvider), nullptr);
  kit::ProviderContainer bare;
  EXPECT_THROW((void)bare.read(workerDocumentStoreProvider), kit::StateError);
}

}  // namespace
}  // namespace talvaris::worker_documents
