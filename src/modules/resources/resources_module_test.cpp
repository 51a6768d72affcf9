// The resources entry's navigation binding: a linked worker opens the worker's card through the workforce
// opener, a project goes to its address, and nothing opens a worker while no opener is bound.
#include "src/modules/resources/resources_module.h"

#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::resources {
namespace {

TEST(ResourcesEntry, ALinkedWorkerOpensThroughTheWorkforceOpener) {
  const TalvarisPlatformPorts ports;
  const ModuleContext moduleContext{ports};
  const ResourceScope scope{.epoch = 3};
  struct Case {
    const char* name;
    bool openerBound;
    ResourceReference reference;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases{
      {"a worker",
       true,
       {"workers", "0b6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01", "Jan"},
       {"0b6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01"}},
      {"a project is not a worker", true, {"projects", "1c6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01", "P"}, {}},
      {"no opener bound", false, {"workers", "0b6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01", "Jan"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto opened = std::make_shared<std::vector<std::string>>();
    auto pushed = std::make_shared<std::vector<std::string>>();
    std::vector<kit::Override> overrides = moduleEntry().rootOverrides(moduleContext);
    overrides.push_back(appPushLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
        [pushed](const std::string& location) { pushed->push_back(location); })));
    std::optional<workforce::WorkforceWorkerCardOpener> opener;
    if (c.openerBound)
      opener = [opened, scope](kit::ui::BuildContext&, workforce::WorkerCardOpenRequest request) {
        EXPECT_EQ(request.scope, scope);
        opened->push_back(request.workerId);
        return kit::Future<void>::ready();
      };
    overrides.push_back(workforce::workforceWorkerCardOpenerProvider.overrideWithValue(opener));
    kit::ui::WidgetTester tester(kit::ui::WidgetTester::Options{.overrides = overrides});
    kit::ui::BuildContext* at = nullptr;
    tester.pumpWidget(kit::ui::make<kit::ui::Builder>([&at](kit::ui::BuildContext& context) {
      at = &context;
      return kit::ui::SizedBox::shrink();
    }));
    ASSERT_NE(at, nullptr);
    const std::optional<OpenResourceReference> open = tester.container().read(openResourceReferenceProvider);
    ASSERT_TRUE(open.has_value());
    (*open)(*at, c.reference, scope);
    tester.pump();
    EXPECT_EQ(*opened, c.opened);
    EXPECT_TRUE(pushed->empty());  // no organization in the scope: no project address either
  }
}

}  // namespace
}  // namespace talvaris::resources
