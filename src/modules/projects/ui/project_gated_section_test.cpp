// A contributed section behind its module's access decision: a loading widget while the decision is read,
// a retry when it failed that reads it again, nothing for a module not allowed, the section once allowed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/modules/projects/testing/project_json.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/testing/module_access_test_sources.h"

namespace talvaris::projects {
namespace {

namespace find = kit::ui::find;
using namespace kit::ui::widget_names;

// Drives a gated section through a real widget tree: GatedSection gives moduleGatedSection a
// loading text, a retry button builder and a section builder, and GatedWorld supplies the access
// answers that choose between them. A test sets the world's fields, calls show(), and then looks
// for the texts and the button's key. The first test covers four starting states, the second the
// step from a failure to the section.
class GatedSection final : public kit::ui::ConsumerWidget {
 public:
  WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    return moduleGatedSection(
        ref, ModuleKey("resources"), make<kit::ui::Text>("Loading"),
        [](std::function<void()> retry) {
          return sectionRetryButton("section-retry", "Retry", std::move(retry));
        },
        [] { return make<kit::ui::Text>("Section"); });
  }
};

struct GatedWorld : talvaris::testing::ModuleAccessTestSources {
  GatedWorld()
      : ModuleAccessTestSources(talvaris::testing::actingContext("owner", projects::testing::kOrg)) {}
  // The tester is built here and not in the constructor, so that a test can set the denied, failed
  // or held modules before the first build reads the decision.
  void show() {
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.overrides = accessOverrides()});
    tester->pumpWidget(make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [](kit::ui::BuildContext&) -> WidgetPtr { return make<GatedSection>(); }}));
    tester->pumpAndSettle();
  }
  bool shows(const char* text) { return tester->exists(find::text(text)); }
  // As a member of the derived struct it is destroyed before the ModuleAccessTestSources base, so
  // the widget tree goes while its sources still exist.
  std::unique_ptr<kit::ui::WidgetTester> tester;
};

TEST(ModuleGatedSection, ShowsWhatTheDecisionAllows) {
  struct Row {
    const char* name;
    std::function<void(GatedWorld&)> arrange;
    bool loading;
    bool retry;
    bool section;
  };
  // Exactly one flag is true in three rows; "not allowed" expects all three false, so a denial
  // must not show up as a failure with a retry.
  const Row rows[] = {
      {"allowed", [](GatedWorld&) {}, false, false, true},
      {"not allowed", [](GatedWorld& w) { w.deniedModules = {"resources"}; }, false, false, false},
      {"loading", [](GatedWorld& w) { w.heldAccess->emplace(); }, true, false, false},
      {"failed", [](GatedWorld& w) { w.failedModules = {"resources"}; }, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GatedWorld world;
    row.arrange(world);
    world.show();
    EXPECT_EQ(world.shows("Loading"), row.loading);
    EXPECT_EQ(world.tester->exists(find::byKey(Key("section-retry"))), row.retry);
    EXPECT_EQ(world.shows("Section"), row.section);
    // The "loading" row filled heldAccess; it is emptied before the world is destroyed at the end
    // of the pass.
    world.heldAccess->reset();
  }
}

TEST(ModuleGatedSection, TheRetryOfAFailedDecisionReadsItAgain) {
  GatedWorld world;
  world.failedModules = {"resources"};
  world.show();
  ASSERT_TRUE(world.shows("Retry"));
  // Cleared only after the retry is on screen, so the section can appear only through a second
  // read.
  world.failedModules.clear();
  world.tester->tap(find::byKey(Key("section-retry")));
  world.tester->pumpAndSettle();
  EXPECT_TRUE(world.shows("Section"));
  EXPECT_FALSE(world.tester->exists(find::byKey(Key("section-retry"))));
}

}  // namespace
}  // namespace talvaris::projects
