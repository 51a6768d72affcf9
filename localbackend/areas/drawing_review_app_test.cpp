// The whole application over the stand-in: the demo owner opens the drawing tool from the tools page and
// its saved demo bracket (two holes, a rounded end) from the saved projects; the reconstruction review
// shows it at its dimensions stage. The member, another account, finds no saved project.
#include <gtest/gtest.h>

#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "localbackend/areas/area_app_test_world.h"
#include "localbackend/areas/drawing_engine.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"

namespace talvaris::localbackend {
namespace {

namespace find = kit::ui::find;
using drawing_to_dxf::reconstructionText;

struct DrawingAppWorld : AppOverStandIn {
  void signIn(const char* email, const char* password) {
    launch({1280, 1800});
    ASSERT_TRUE(tester->enterText(find::byKey("login-email"), email));
    ASSERT_TRUE(tester->enterText(find::byKey("login-password"), password));
    tester->pumpAndSettle();
    ASSERT_TRUE(tap(find::byKey("login-submit")));
    ASSERT_TRUE(tap(find::byKey("personal-menu-tools")));
    ASSERT_TRUE(tap(find::byKey("tool-card-drawing_to_dxf")));
    ASSERT_TRUE(tester->exists(find::byKey("drawing-review-screen"))) << "the reconstruction review";
    ASSERT_TRUE(tap(find::byKey("drafts-list")));
  }
  bool shown(const std::string& key) { return tester->exists(find::byKey(kit::ui::Key(key))); }
};

TEST(DrawingReviewApp, TheDemoOwnerOpensTheSavedBracketInTheReview) {
  DrawingAppWorld world;
  world.signIn("owner@demo.talvaris.test", "demo-owner-1");
  ASSERT_TRUE(world.shown(std::string("draft:") + kDrawingDemoDraft));
  ASSERT_TRUE(world.tap(find::byKey(std::string("draft:") + kDrawingDemoBracket)));

  std::string line = reconstructionText("workflowStage", "pl");
  line.replace(line.find("{current}"), 9, "2");
  line.replace(line.find("{title}"), 7,
               drawing_to_dxf::reviewStageTitle(reconstructionText("stepDimensions", "pl")));
  EXPECT_EQ(world.tester->textOf(find::byKey("drawing-stage-line")), line);
  EXPECT_TRUE(world.shown("drawing-review")) << "the guided review";
  for (const char* feature : {"drawing-feature-chip:hole-1", "drawing-feature-chip:hole-2"})
    EXPECT_TRUE(world.shown(feature)) << feature;
  EXPECT_TRUE(world.shown("drawing-new-shape")) << "the new-shape form";
  EXPECT_FALSE(world.shown("drawing-service-refusal"));
}

TEST(DrawingReviewApp, AnotherAccountFindsNoSavedProject) {
  DrawingAppWorld world;
  world.signIn("member@demo.talvaris.test", "demo-member-1");
  EXPECT_TRUE(world.shown("drafts-empty"));
  EXPECT_FALSE(world.shown(std::string("draft:") + kDrawingDemoBracket));
  EXPECT_FALSE(world.shown(std::string("draft:") + kDrawingDemoDraft));
}

}  // namespace
}  // namespace talvaris::localbackend
