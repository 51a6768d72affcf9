// The guided review card: one and two questions, a current id it does not list, the placement tool
// waiting, grouped reviews and the counter at 0; every control only selects a question.
#include "src/tools/drawing_to_dxf/view/drawing_review_panel.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace review_panel_test {

using namespace talvaris::testing::screen_test_names;

// Shows the card in a widget tester and checks it from outside through widget keys: which texts
// appear, which parts are absent and which controls respond. The fixture makes default inputs,
// puts the panel in an app and records each id sent to onSelect in one list; a test changes a few
// inputs and shows the panel again. Most expected texts come from the same text table as the card,
// so rewording does not break them, while the literal ones check how placeholders are filled.
std::string en(std::string_view key) {
  return reconstructionText(key, "en");
}

// GoogleTest makes a new fixture for each test, so `selected` starts empty; within one test it
// grows over repeated show() calls.
struct PanelFixture : ::testing::Test {
  ui::WidgetTester tester{{.surfaceSize = {640, 1600}}};
  std::vector<std::string> selected;

  // The callback captures the fixture and only records the id. It does not move the current id, so
  // the card stays on the same question after a tap.
  DrawingReviewPanel::Inputs inputs(std::vector<DrawingReviewQuestion> questions,
                                    std::optional<std::string> current) {
    return {.locale = "en",
            .questions = std::make_shared<const std::vector<DrawingReviewQuestion>>(std::move(questions)),
            .currentId = std::move(current),
            .onSelect = [this](const std::string& id) { selected.push_back(id); },
            .questionBody = ui::keyed<ui::Text>(Key("body"), "editor"),
            .remaining = 0};
  }
  // Takes the inputs by value, so a test can pass the same variable, change it and show it again.
  // The panel is made once and captured by the home builder.
  void show(DrawingReviewPanel::Inputs in) {
    auto panel = make<DrawingReviewPanel>(std::move(in));
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [panel](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<ui::SingleChildScrollView>(panel)});
        }}));
    tester.pumpAndSettle();
  }
  bool has(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
  std::string textOf(const std::string& key) { return tester.textOf(find::byKey(Key(key))); }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  // A missing chip also gives false, so a false result alone does not prove that the chip is
  // there.
  bool chipSelected(const std::string& id) {
    const auto* chip = tester.widget<material::ChoiceChip>(find::byKey(Key("drawing-question-choice:" + id)));
    return chip != nullptr && chip->options.selected;
  }
};

const std::vector<DrawingReviewQuestion> kThree{
    {"q1", "Part outline · Width"}, {"q2", "Hole 1 · Diameter"}, {"q3", "Hole 2 · Hole placement"}};

// With one question the index is 0 and the count 1: 0 > 0 and 0 < 0 both fail, so both buttons are
// present but disabled, and a count below 2 leaves the chips out.
TEST_F(PanelFixture, OneQuestionHasButtonsButNoChipsTwoHaveChips) {
  show(inputs({{"q1", "Part outline · Width"}}, "q1"));
  EXPECT_EQ(textOf("drawing-current-question"), "Part outline · Width");
  EXPECT_EQ(textOf("drawing-review-step-number"), "Question 1 of 1 remaining");
  EXPECT_EQ(textOf("drawing-review-stage"), "Stage 2 of 4 · Dimensions and questions");
  EXPECT_TRUE(has("body"));
  EXPECT_FALSE(enabled("drawing-review-previous"));
  EXPECT_FALSE(enabled("drawing-review-next"));
  EXPECT_FALSE(has("drawing-question-choice:q1"));

  show(inputs(kThree, "q2"));
  EXPECT_EQ(textOf("drawing-review-step-number"), "Question 2 of 3 remaining");
  EXPECT_EQ(textOf("drawing-question-choice:q3"), "3. Hole 2 · Hole placement");
  EXPECT_TRUE(chipSelected("q2"));
  EXPECT_FALSE(chipSelected("q1"));
  // The card stays on q2 throughout, so Previous sends q1, Next sends q3 and the chip sends q3
  // again.
  tester.tap(find::byKey(Key("drawing-review-previous")));
  tester.tap(find::byKey(Key("drawing-review-next")));
  tester.tap(find::byKey(Key("drawing-question-choice:q3")));
  EXPECT_EQ(selected, (std::vector<std::string>{"q1", "q3", "q3"}));
  EXPECT_TRUE(tester.takeErrors().empty());
}

// The unlisted id gives index -1. Previous fails -1 > 0, while Next passes -1 < 2 and sends the
// question at position 0, q1.
TEST_F(PanelFixture, AnUnlistedCurrentIdSelectsNothingAndNextTakesTheFirst) {
  show(inputs(kThree, "thickness"));
  EXPECT_EQ(textOf("drawing-current-question"), en("reviewChooseQuestion"));
  EXPECT_FALSE(has("drawing-review-step-number"));
  EXPECT_FALSE(chipSelected("q1") || chipSelected("q2") || chipSelected("q3"));
  EXPECT_FALSE(enabled("drawing-review-previous"));
  tester.tap(find::byKey(Key("drawing-review-next")));
  EXPECT_EQ(selected, (std::vector<std::string>{"q1"}));
}

// Checks that the status title wins over the label of q2 and that `enabled` reaches the buttons
// and the chips alike.
TEST_F(PanelFixture, ThePlacementToolWaitingDisablesEveryControl) {
  DrawingReviewPanel::Inputs in = inputs(kThree, "q2");
  in.enabled = false;
  in.statusTitle = en("placementPick");
  in.questionBody = ui::keyed<ui::Text>(Key("body"), en("placementPickAwaiting"));
  show(in);
  EXPECT_EQ(textOf("drawing-current-question"), en("placementPick"));
  EXPECT_FALSE(enabled("drawing-review-previous"));
  EXPECT_FALSE(enabled("drawing-review-next"));
  EXPECT_FALSE(enabled("drawing-question-choice:q1"));
  // Without questions the heading still shows the tool's title.
  DrawingReviewPanel::Inputs none = inputs({}, std::nullopt);
  // With no questions the status title alone must lead to the question card and not to the done
  // line.
  none.enabled = false;
  none.statusTitle = en("placementPick");
  show(none);
  EXPECT_EQ(textOf("drawing-current-question"), en("placementPick"));
  EXPECT_FALSE(has("drawing-review-done"));
}

// Each row changes the inputs that choose the heading and the counter; the absent step line,
// buttons and chips are the same for all rows.
TEST_F(PanelFixture, GroupedReviews) {
  struct Case {
    const char* name;
    std::vector<DrawingReviewQuestion> questions;
    std::optional<std::string> status;
    std::optional<std::string> help;
    // Heading and counter are text keys, looked up with en() when compared.
    const char* heading;  // "" for none
    bool body;
    const char* counter;
  };
  const Case cases[] = {
      {"with questions", kThree, std::nullopt, en("patternHelp"), "reviewFlowTitle", true, "patternHelp"},
      {"with a status", kThree, en("placementTitle"), std::nullopt, "placementTitle", true,
       "reviewFourActionsHelp"},
      {"without questions", {}, std::nullopt, std::nullopt, "", false, "reviewFourActionsHelp"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share the same checks.
    SCOPED_TRACE(c.name);
    DrawingReviewPanel::Inputs in = inputs(c.questions, "q1");
    in.groupedReview = true;
    in.statusTitle = c.status;
    in.groupedHelp = c.help;
    // Set to 3 in the first two rows, yet the counter must still show the help text.
    in.remaining = static_cast<int>(c.questions.size());
    // Matters in the row without questions, where it turns the readiness line into "reviewReady".
    in.canExportPrecise = true;
    show(in);
    EXPECT_EQ(textOf("drawing-review-remaining"), en(c.counter));
    EXPECT_FALSE(has("drawing-review-step-number"));
    EXPECT_FALSE(has("drawing-review-previous"));
    EXPECT_FALSE(has("drawing-review-next"));
    EXPECT_FALSE(has("drawing-question-choice:q1"));
    // The fixture hands in a body for every row. The last row expects none, because the card
    // places the body only below a heading.
    EXPECT_EQ(has("body"), c.body);
    if (*c.heading != 0) {
      EXPECT_EQ(textOf("drawing-current-question"), en(c.heading));
    } else {
      EXPECT_FALSE(has("drawing-current-question"));
      EXPECT_EQ(textOf("drawing-review-readiness"), en("reviewReady"));
    }
  }
}

TEST_F(PanelFixture, NoQuestionsReadTheCounterAtZeroAndTheReadiness) {
  DrawingReviewPanel::Inputs in = inputs({}, std::nullopt);
  // The notice is set although no card is expected, so the check below also covers a notice that
  // has no card to go into.
  in.unsavedNotice = en("sketchUnsaved");
  show(in);
  EXPECT_EQ(textOf("drawing-review-remaining"), "Remaining uncertainties for this element: 0");
  EXPECT_EQ(textOf("drawing-review-done"), en("reviewStillNeedsCheck"));
  EXPECT_FALSE(has("drawing-question-card"));
  // Either readiness flag changes the done line; this one is tested while canExportPrecise stays
  // false.
  in.dimensionsReady = true;
  show(in);
  EXPECT_EQ(textOf("drawing-review-done"), en("workflowDimensionsReady"));
  // The notice is shown in the question card.
  DrawingReviewPanel::Inputs asked = inputs(kThree, "q1");
  asked.unsavedNotice = en("sketchUnsaved");
  asked.outlineNote = en("outlineTogether");
  show(asked);
  EXPECT_EQ(textOf("drawing-unsaved-notice"), en("sketchUnsaved"));
  EXPECT_EQ(textOf("drawing-review-outline-note"), en("outlineTogether"));
}

}  // namespace review_panel_test
}  // namespace talvaris::drawing_to_dxf
