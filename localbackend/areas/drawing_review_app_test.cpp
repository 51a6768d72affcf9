// The whole application over the stand-in: the demo owner opens the drawing tool from the tools page and
// its saved demo bracket (two holes, a rounded end) from the saved projects; the reconstruction review
// shows it at its dimensions stage; each review demo opens with its own review on screen. The member,
// another account, finds no saved project.
#include <gtest/gtest.h>

#include "kit/ui/lazy_list.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "localbackend/areas/area_app_test_world.h"
#include "localbackend/areas/drawing_engine.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_placement_editor.h"
#include "src/tools/drawing_to_dxf/view/drawing_question_editor.h"
#include "src/tools/drawing_to_dxf/view/drawing_readings_review.h"
#include "src/tools/drawing_to_dxf/view/hole_pattern_review.h"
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
  // A saved project opened from the list, scrolled to first.
  void open(const char* draftId) {
    const kit::ui::Finder draft = find::byKey(std::string("draft:") + draftId);
    const kit::ui::Finder list =
        find::descendant(find::byKey("drafts-panel"), find::byType<kit::ui::LazyList>());
    ASSERT_TRUE(tester->scrollUntilVisible(draft, 100, &list));
    ASSERT_TRUE(tap(draft));
  }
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

// The panel shows a review only while the draft has open questions: each demo must carry some.
TEST(DrawingReviewApp, EachReviewDemoOpensWithItsReview) {
  struct Case {
    const char* draft;
    kit::ui::Finder review;
    std::vector<std::string> questionChips;
  };
  const std::vector<Case> cases = {
      {kDrawingDemoPattern, find::byType<drawing_to_dxf::DrawingHolePatternReview>(), {}},
      {kDrawingDemoRoundedEnd, find::byType<drawing_to_dxf::DrawingReadingsReview>(), {}},
      {kDrawingDemoSourceReview, find::byType<drawing_to_dxf::DrawingSourceReadingsReview>(), {}},
      {kDrawingDemoQuestions,
       find::byType<drawing_to_dxf::DrawingQuestionEditor>(),
       {"q-width-conflict", "q-angle", "q-end", "q-reading-target", "q-hole-2-diameter", "q-place-1",
        "q-place-2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draft);
    DrawingAppWorld world;
    world.signIn("owner@demo.talvaris.test", "demo-owner-1");
    world.open(c.draft);
    EXPECT_TRUE(world.tester->exists(c.review));
    EXPECT_FALSE(world.shown("drawing-review-readiness")) << "a review, not the readiness line";
    for (const std::string& id : c.questionChips)
      EXPECT_TRUE(world.shown("drawing-question-choice:" + id)) << id;
  }
  // A placement question of the demo opens the placement editor.
  DrawingAppWorld world;
  world.signIn("owner@demo.talvaris.test", "demo-owner-1");
  world.open(kDrawingDemoQuestions);
  const kit::ui::Finder chip = find::byKey("drawing-question-choice:q-place-1");
  const kit::ui::Finder page = find::ancestor(chip, find::byType<kit::ui::SingleChildScrollView>());
  ASSERT_TRUE(world.tester->scrollUntilVisible(chip, 100, &page));
  ASSERT_TRUE(world.tap(chip));
  EXPECT_TRUE(world.tester->exists(find::byType<drawing_to_dxf::DrawingPlacementEditor>()));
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
