// The case-conversion rule the product binds: a case becomes a project only while the projects module is
// open for writing and the person holds "projects.manage"; while the decision loads, after it failed, or
// for a read-only module the answer is false, and it moves with the decision.
#include "src/modules/customer_cases/customer_cases_bindings.h"

#include <gtest/gtest.h>

#include <optional>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/state/provider_container.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::customer_cases {
namespace {

// Runs the conversion flag of the real bindings against a faked module decision and a faked
// permission. Each row of the table gets a fresh event loop and container; a state provider
// chooses which decision the fake gives. The flag is read once in the row's starting state and
// again after the module has been opened for writing, which shows that it is recomputed and not
// fixed at the first answer.
enum class Projects { loading, failed, allowed, readOnly, denied };

TEST(CustomerCaseBindings, ACaseConvertsOnlyWhileTheProjectsModuleIsOpenForWritingAndThePersonMayManage) {
  struct Case {
    const char* name;
    Projects projects;
    bool mayManage;
    bool converts;
  };
  const std::vector<Case> cases = {
      {"open, may manage", Projects::allowed, true, true},
      {"open, may not manage", Projects::allowed, false, false},
      {"the decision still loading", Projects::loading, true, false},
      {"the decision failed", Projects::failed, true, false},
      {"read-only, even with the right", Projects::readOnly, true, false},
      {"refused", Projects::denied, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    // Never completed, so the loading case stays loading until the fake is asked again in another
    // state.
    kit::Completer<ModuleAccessDecision> held;
    kit::StateProvider<Projects> projects([&c](kit::Ref&) { return c.projects; });
    // The real bindings come first and only their inputs are replaced below; the flag's own
    // provider must not be overridden, or the test would check a fake.
    std::vector<kit::Override> overrides = customerCaseBindings();
    overrides.push_back(activeOrganizationPlatformContextProvider.overrideWithValue(std::nullopt));
    overrides.push_back(currentModuleAccessProvider.overrideWith(
        [&](kit::Ref& ref, const ModuleKey& key) -> kit::Future<ModuleAccessDecision> {
          // Other modules are allowed, so a rule that asked about the wrong module would answer
          // true in the refused case and fail the test.
          if (key != module_keys::projects())
            return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
          // Watched and not just read, so setState further down makes this override run again.
          switch (ref.watch(projects)) {
            case Projects::loading:
              return held.future();
            case Projects::failed:
              return kit::Future<ModuleAccessDecision>::failed(
                  std::make_exception_ptr(kit::StateError("resolution failed")));
            case Projects::allowed:
              return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
            case Projects::readOnly:
              // Still an allowed decision, so only the rule's read-only check can turn this case
              // to false.
              return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed(true));
            case Projects::denied:
              break;
          }
          return kit::Future<ModuleAccessDecision>::ready(
              ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
        }));
    overrides.push_back(
        currentPersonCanPerformProvider.overrideWith([&c](kit::Ref&, const std::string& capability) {
          // Grants this one capability and no other, so a rule that asked for a different one
          // would get false in the first case.
          return c.mayManage && capability == "projects.manage";
        }));
    kit::ProviderContainer container(std::move(overrides));
    // Held to the end of the round, so the flag has a listener during both checks.
    const auto listening = container.listen(customerCaseConversionAvailableProvider, [](const bool&) {});
    loop.runUntilIdle();
    EXPECT_EQ(container.read(customerCaseConversionAvailableProvider), c.converts);
    // The flag follows the decision: opened for writing, it converts whenever the person may manage.
    container.read(projects.notifier())->setState(Projects::allowed);
    loop.runUntilIdle();
    // Worked through: "the decision failed" goes from false to true, while "open, may not manage"
    // stays false because the permission did not change.
    EXPECT_EQ(container.read(customerCaseConversionAvailableProvider), c.mayManage);
  }
}

}  // namespace
}  // namespace talvaris::customer_cases
