// The technicians flag the entry binds: assigned projects exist while the technicians module is allowed,
// and the flag follows the module's decision when it changes.
#include "src/modules/workforce_targets/workforce_targets_module.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/modules/project_documents/logic/assigned_project_providers.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce_targets {
namespace {

// Takes the entry's real root overrides and replaces the access decision with one driven by a
// boolean state. Flipping that state must pass through the watched decision into the assigned
// projects flag. The flag is listened to throughout and read after each flip, with the manual loop
// run to let the coroutine finish.
TEST(WorkforceTargetsEntry, AssignedProjectsFollowTheTechniciansDecision) {
  kit::ManualEventLoop loop;
  kit::StateProvider<bool> technicians([](kit::Ref&) { return true; });
  const TalvarisPlatformPorts ports;
  std::vector<kit::Override> overrides = moduleEntry().rootOverrides(ModuleContext{.ports = ports});
  // Only the technicians key can be allowed, so a flag bound to another module would fail the
  // first check. Watching the boolean is what makes a flip produce a new decision.
  overrides.push_back(currentModuleAccessProvider.overrideWith([&](kit::Ref& ref, const ModuleKey& key) {
    const bool open = key == ModuleKey("technicians") && ref.watch(technicians);
    return kit::Future<ModuleAccessDecision>::ready(
        open ? ModuleAccessDecision::allowed()
             : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
  }));
  kit::ProviderContainer container(std::move(overrides));
  auto available = [&] {
    kit::Future<bool> flag =
        container.read(project_documents::assignedProjectRelationAvailableProvider.future());
    // The flag awaits the decision, so its future may need the loop to run before it is ready.
    loop.runUntilIdle();
    EXPECT_TRUE(flag.isReady());
    // An unfinished future counts as false and its value is not touched.
    return flag.isReady() && flag.value();
  };
  const auto listening =
      container.listen(project_documents::assignedProjectRelationAvailableProvider, [](const auto&) {});
  EXPECT_TRUE(available());
  container.read(technicians.notifier())->setState(false);
  EXPECT_FALSE(available()) << "the module closed";
  container.read(technicians.notifier())->setState(true);
  EXPECT_TRUE(available()) << "opened again";
}

}  // namespace
}  // namespace talvaris::workforce_targets
