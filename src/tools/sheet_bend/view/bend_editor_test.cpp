// The bend planner's editor: its first screen, profile and basis switching that keeps texts, decimal
// commas, empty fields and their sentences, the measured-allowance fields, re-chosen chips, the disabled
// state of a running tool, the two preview layouts and the run's input.
#include "src/tools/sheet_bend/view/bend_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/sheet_bend/view/bend_previews.h"

namespace talvaris::sheet_bend {
namespace {

using namespace talvaris::testing::screen_test_names;

// Plays the host around a real BendEditor: it records the inputs the editor sends to run and
// counts its invalidations. A test calls show() once for the language and width, then drives the
// editor through type(), tap() and run(), which look widgets up by key and let the screen settle.
// To change what the host supplies, a test sets enabled or issues and calls pump() again; the
// editor's state survives this, so typed texts and the chosen profile stay.
class BendEditorTest : public ::testing::Test {
 protected:
  // The surface is tall because the editor is laid out without a scroll view, and taps have to
  // reach the export button at its end.
  explicit BendEditorTest() : tester({.surfaceSize = {1000, 2400}}) {}

  void show(const std::string& language = "en", double width = 900) {
    locale = language;
    editorWidth = width;
    pump();
  }
  // The widget's binding is const, so a change of host state needs a new binding and a new widget.
  void pump() {
    ToolInputBinding binding;
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.issues = issues;
    binding.enabled = enabled;
    binding.invalidateInput = [this] { ++invalidations; };
    // Local copies let the home builder keep the values of this pump, even if the fixture's fields
    // change before it is called again.
    const std::string language = locale;
    const double width = editorWidth;
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [binding, language, width](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Align>(
                  make<kit::ui::SizedBox>(width, -1, make<BendEditor>(binding, language)),
                  kit::ui::Alignment::topLeft())});
        }}));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  // A field's own text, or a text's.
  std::string text(const std::string& key) {
    // The typed lookup gives null when the key belongs to something other than a text field, and
    // then the widget's displayed text is read instead.
    if (const auto* field = tester.widget<material::TextField>(find::byKey(Key(key)))) {
      return field->options.controller->text();
    }
    return tester.textOf(find::byKey(Key(key)));
  }
  // A failed ASSERT leaves just this helper, not the calling test, so the key is streamed into the
  // message to tell which step went wrong.
  void type(const std::string& key, const std::string& value) {
    ASSERT_TRUE(tester.enterText(find::byKey(Key(key)), value)) << key;
    tester.pumpAndSettle();
  }
  void tap(const std::string& key) {
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  bool enabledAt(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  // Presses the export button and returns the run's input.
  Json run() {
    // Counted before the tap, so that a disabled button is noticed even when earlier runs are
    // already recorded.
    const std::size_t before = runs.size();
    tap("bend-export");
    EXPECT_EQ(runs.size(), before + 1);
    // EXPECT does not stop the function, and back() on an empty vector is undefined, hence the
    // null Json when nothing was ever recorded.
    return runs.empty() ? Json() : runs.back();
  }

  kit::ui::WidgetTester tester;
  std::string locale = "en";
  double editorWidth = 900;
  bool enabled = true;
  std::vector<ToolValidationIssue> issues;
  std::vector<Json> runs;
  int invalidations = 0;
};

TEST_F(BendEditorTest, FirstScreenShowsTheDefaultLWithItsPreview) {
  show();
  EXPECT_EQ(text("bend-width"), "120");
  EXPECT_EQ(text("bend-thickness"), "2");
  EXPECT_EQ(text("bend-k"), "0.4");
  EXPECT_EQ(text("bend-leg-0"), "40");
  EXPECT_EQ(text("bend-leg-1"), "30");
  EXPECT_FALSE(tester.exists(find::byKey(Key("bend-leg-2"))));
  EXPECT_EQ(text("bend-angle-0"), "90");
  EXPECT_EQ(text("bend-radius-0"), "2");
  EXPECT_FALSE(tester.exists(find::byKey(Key("bend-angle-1"))));
  EXPECT_TRUE(shows("Leg A (mm)"));
  EXPECT_TRUE(shows("Bend 1  +"));
  EXPECT_TRUE(shows("Estimate. Verify the blank with a sample made from the same sheet and tooling."));
  // This agrees with the usual allowance formula. Radius plus thickness takes 4 mm off each leg,
  // leaving 36 + 26 = 62, and the bend adds π/2 * (2 + 0.4 * 2) ≈ 4.4.
  EXPECT_EQ(text("blank-size"), "66.4 × 120 mm");
  // The axis lies halfway through the bend zone: 36 + 4.4 / 2 = 38.2.
  EXPECT_TRUE(shows("Bend 1 · Axis from edge A 38.2 mm"));
  EXPECT_TRUE(enabledAt("bend-export"));
  EXPECT_FALSE(tester.exists(find::byKey(Key("bend-problem"))));

  const Json input = run();
  EXPECT_EQ(input["profile"].asString(), "l");
  EXPECT_EQ(input["locale"].asString(), "en");
  EXPECT_EQ(input["k"].asDouble(), 0.4);
  EXPECT_EQ(input["outside"].size(), 2u);
  // On a K basis the allowance is sent as null, not as 0, so it cannot be taken for a measured
  // value.
  EXPECT_TRUE(input["bends"][0]["allowance"].isNull());
}

TEST_F(BendEditorTest, LanguagesGiveTheirNumbersAndTheRunLocale) {
  // French is the case where the two columns part: its figures take a comma, yet the run is sent
  // as "en".
  const struct {
    const char* language;
    const char* blank;
    const char* runLocale;
  } cases[] = {{"pl", "66,4 × 120 mm", "pl"},
               {"de", "66,4 × 120 mm", "de"},
               {"fr", "66,4 × 120 mm", "en"},
               {"en", "66.4 × 120 mm", "en"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    show(c.language);
    EXPECT_EQ(text("blank-size"), c.blank);
    EXPECT_EQ(run()["locale"].asString(), c.runLocale);
  }
  show("pl");
  EXPECT_TRUE(shows("Gięcie 1 · Oś od krawędzi A 38,2 mm"));
}

// The K factor's first text is written as the results beside it are ("0,4" beside "66,4").
TEST_F(BendEditorTest, TheKFactorStartsInTheLanguagesFigures) {
  // The K text is written once, in initState, so the language under test has to be the first one
  // shown in this fixture.
  show("pl");
  EXPECT_EQ(text("bend-k"), "0,4");
  EXPECT_EQ(text("blank-size"), "66,4 × 120 mm");
}

// Retyping a field through a value that does not solve keeps the last preview, faded, in its place: the
// fields below keep their place and their elements, and with them the focus and the typing.
TEST_F(BendEditorTest, RetypingThroughAnUnsolvableValueMovesNoField) {
  show();
  // Elements are compared by address. The same element before and after means the field was
  // updated in place, not rebuilt, and so could keep its focus.
  const auto fieldElement = [&](const char* key) {
    const std::vector<kit::ui::Element*> found = tester.findAll(find::byKey(Key(key)));
    return found.empty() ? nullptr : found.front();
  };
  kit::ui::Element* const leg = fieldElement("bend-leg-0");
  kit::ui::Element* const thickness = fieldElement("bend-thickness");
  ASSERT_NE(leg, nullptr);
  // An empty leg does not solve, so from here the preview shows the last good plan under its stale
  // key.
  type("bend-leg-0", "");
  EXPECT_TRUE(tester.exists(find::byKey(Key("bend-problem"))));
  EXPECT_TRUE(tester.exists(find::byKey(Key("blank-size-stale"))));
  EXPECT_EQ(fieldElement("bend-leg-0"), leg);
  EXPECT_EQ(fieldElement("bend-thickness"), thickness);
  // Typing "45" passes through "4". Nothing is asserted about the preview at that value, just that
  // the field is still the same one afterwards.
  type("bend-leg-0", "4");
  type("bend-leg-0", "45");
  EXPECT_EQ(fieldElement("bend-leg-0"), leg);
  EXPECT_EQ(text("bend-leg-0"), "45");
  EXPECT_TRUE(tester.exists(find::byKey(Key("blank-size"))));
  EXPECT_FALSE(tester.exists(find::byKey(Key("blank-size-stale"))));
}

TEST_F(BendEditorTest, SwitchingProfilesKeepsHiddenTextsAndResetsTheHighlight) {
  show();
  tap("profile-u");
  EXPECT_EQ(invalidations, 1);
  // The profile tap and the two typed values each invalidate once, which makes the 3 expected
  // below.
  type("bend-leg-2", "55");
  type("bend-angle-1", "100");
  tap("bend-highlight-1");
  EXPECT_EQ(invalidations, 3);  // the highlight is no input change
  // The preview's axis line names the highlighted bend, so its beginning shows where the highlight
  // is without reading any colours.
  EXPECT_TRUE(tester.textOf(find::textContaining("· Axis from edge A")).starts_with("Bend 2 · "));
  tap("profile-l");
  EXPECT_TRUE(tester.textOf(find::textContaining("· Axis from edge A")).starts_with("Bend 1 · "));
  EXPECT_FALSE(tester.exists(find::byKey(Key("bend-leg-2"))));
  // The hidden third leg still holds "55", but an L sends two legs.
  EXPECT_EQ(run()["outside"].size(), 2u);
  tap("profile-u");
  EXPECT_EQ(text("bend-leg-2"), "55");
  EXPECT_EQ(text("bend-angle-1"), "100");
  // Choosing the selected profile again still resets the highlighted bend.
  tap("bend-highlight-1");
  const int before = invalidations;
  tap("profile-u");
  EXPECT_EQ(invalidations, before + 1);
  EXPECT_TRUE(tester.textOf(find::textContaining("· Axis from edge A")).starts_with("Bend 1 · "));
  // The Z's second bend turns the other way.
  tap("profile-z");
  // With flip off the first bend is "+", so the opposite second one shows the minus sign, U+2212,
  // not a hyphen.
  EXPECT_TRUE(shows("Bend 2  \u2212"));
}

TEST_F(BendEditorTest, CommaAndPointReadAlikeAndEmptyFieldsShowTheirSentence) {
  show();
  type("bend-leg-0", "12,5");
  const Json comma = run();
  type("bend-leg-0", " 12.5 ");
  const Json point = run();
  EXPECT_EQ(comma["outside"][0].asDouble(), 12.5);
  // The whole inputs are compared, so neither the comma nor the blanks around the text may leave a
  // trace anywhere in the JSON.
  EXPECT_EQ(comma, point);

  // One bad value per field. "2,5,1" would read as 2.5 if the rest were ignored, and a leg of 3 mm
  // is shorter than the 4 mm that radius 2 plus thickness 2 takes up at 90°.
  const struct {
    const char* key;
    const char* value;
    const char* sentence;
  } cases[] = {
      {"bend-leg-1", "", "Enter positive dimensions and K from 0 to 1."},
      {"bend-width", "abc", "Enter positive dimensions and K from 0 to 1."},
      {"bend-thickness", "2,5,1", "Enter positive dimensions and K from 0 to 1."},
      {"bend-k", "", "Enter positive dimensions and K from 0 to 1."},
      {"bend-angle-0", "", "Inside angle must be 15–165° and R 0.1–1000 mm."},
      {"bend-radius-0", "x", "Inside angle must be 15–165° and R 0.1–1000 mm."},
      {"bend-leg-0", "3", "The leg is too short for the selected radius and angle."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The old text is put back at the end of each pass, so the next case starts from an input that
    // solves and its sentence can come from its own field alone.
    const std::string kept = text(c.key);
    type(c.key, c.value);
    EXPECT_EQ(text("bend-problem"), c.sentence);
    EXPECT_FALSE(tester.exists(find::byKey(Key("blank-size"))));
    EXPECT_FALSE(enabledAt("bend-export"));
    type(c.key, kept);
    EXPECT_FALSE(tester.exists(find::byKey(Key("bend-problem"))));
  }
  // The two runs are the comma and the point above; no failing case started another.
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(BendEditorTest, MeasuredAllowanceSwapsTheKFieldForAllowanceFields) {
  show();
  tap("profile-u");
  tap("bend-basis-measuredAllowance");
  EXPECT_FALSE(tester.exists(find::byKey(Key("bend-k"))));
  EXPECT_TRUE(tester.exists(find::byKey(Key("bend-allowance-0"))));
  EXPECT_TRUE(tester.exists(find::byKey(Key("bend-allowance-1"))));
  EXPECT_FALSE(shows("Estimate. Verify the blank with a sample made from the same sheet and tooling."));
  // Both allowances are still empty, so the switch of basis alone already yields a problem.
  EXPECT_EQ(text("bend-problem"), "Enter a BA between the inside and outside arc lengths.");
  // For radius 2 and thickness 2 at 90° the inside arc is about 3.14 mm and the outside arc about
  // 6.28 mm, so 4 and 4.5 both lie within the limits.
  type("bend-allowance-0", "4");
  type("bend-allowance-1", "4,5");
  const Json input = run();
  EXPECT_EQ(input["basis"].asString(), "measuredAllowance");
  // The K field still holds 0.4, but under this basis the text is not read and 0 is sent.
  EXPECT_EQ(input["k"].asDouble(), 0);
  EXPECT_EQ(input["bends"][1]["allowance"].asDouble(), 4.5);

  // Back to a K basis: the K text is kept and the allowances leave the input.
  tap("bend-basis-measuredK");
  EXPECT_EQ(text("bend-k"), "0.4");
  EXPECT_FALSE(shows("Estimate. Verify the blank with a sample made from the same sheet and tooling."));
  const Json shop = run();
  EXPECT_EQ(shop["k"].asDouble(), 0.4);
  EXPECT_TRUE(shop["bends"][0]["allowance"].isNull());
  // The selected basis chosen again changes nothing.
  const int before = invalidations;
  // This is the opposite of re-choosing a profile, which does count as an invalidation.
  tap("bend-basis-measuredK");
  EXPECT_EQ(invalidations, before);
}

TEST_F(BendEditorTest, FlipMirrorsTheDirectionsShownOnTheChips) {
  show();
  tap("profile-z");
  EXPECT_TRUE(shows("Bend 1  +"));
  EXPECT_TRUE(shows("Bend 2  \u2212"));
  tap("bend-flip");
  EXPECT_TRUE(shows("Bend 1  \u2212"));
  EXPECT_TRUE(shows("Bend 2  +"));
  EXPECT_TRUE(run()["flip"].asBool());
  // Without a solved plan the chips follow the flip switch alone.
  type("bend-width", "");
  EXPECT_TRUE(shows("Bend 1  \u2212"));
  EXPECT_TRUE(shows("Bend 2  +"));
}

TEST_F(BendEditorTest, WhileRunningOnlyTheBendChipsWork) {
  show();
  tap("profile-u");
  // Set after the profile tap, because the profile chips stop working once the editor is disabled.
  enabled = false;
  // The first code has its own sentence. The second has none and must show the general export
  // sentence.
  issues = {{"legTooShort", std::nullopt}, {"tool.run.failed", std::nullopt}};
  pump();
  for (const char* key : {"profile-l", "profile-u", "bend-basis-estimatedK", "bend-basis-measuredK",
                          "bend-flip", "bend-width", "bend-leg-2", "bend-angle-1", "bend-k", "bend-export"}) {
    EXPECT_FALSE(enabledAt(key)) << key;
  }
  // Highlighting changes the preview but not the input, so it stays available during a run.
  EXPECT_TRUE(enabledAt("bend-highlight-1"));
  tap("bend-highlight-1");
  EXPECT_TRUE(tester.textOf(find::textContaining("· Axis from edge A")).starts_with("Bend 2 · "));
  // The third leg exists in the U and not in the L, so finding it also shows that the profile
  // survived the new binding.
  EXPECT_EQ(text("bend-leg-2"), "40");
  EXPECT_TRUE(shows("The leg is too short for the selected radius and angle."));
  EXPECT_TRUE(shows("Could not create the files."));
  enabled = true;
  issues = {};
  pump();
  EXPECT_TRUE(enabledAt("bend-export"));
  EXPECT_TRUE(enabledAt("bend-leg-2"));
}

TEST_F(BendEditorTest, PanelsStandSideBySideFrom580Pixels) {
  // The two widths sit on either side of the limit: 580 still gives two panels of (580 - 12) / 2 =
  // 284 px, while 579 stacks them.
  for (const double width : {580.0, 579.0}) {
    SCOPED_TRACE(width);
    show("en", width);
    const kit::ui::Rect folded = tester.rectOf(find::text("Folded section"));
    const kit::ui::Rect flat = tester.rectOf(find::text("Flat blank"));
    if (width >= kBendPanelsSideBySide) {
      // The titles share a line to within half a pixel, which allows for rounding in the layout.
      EXPECT_NEAR(folded.top, flat.top, 0.5);
      EXPECT_GT(flat.left, folded.right);
    } else {
      // When stacked, the first panel's drawing lies between the two titles, so a gap of a few
      // pixels would not be enough.
      EXPECT_GT(flat.top, folded.bottom + 170);
    }
  }
}

TEST(BendFieldParsing, ReadsDecimalsAndRefusesTheRest) {
  const struct {
    const char* text;
    double value;
  } numbers[] = {{"12,5", 12.5}, {"12.5", 12.5}, {" 7 ", 7}, {"0,4", 0.4}, {"-3", -3}, {"1e2", 100}};
  // parseBendField does not judge the sign, so "-3" has to come through unchanged.
  for (const auto& c : numbers) EXPECT_EQ(parseBendField(c.text), c.value) << c.text;
  // NaN is unequal to itself, so these cases need isnan rather than EXPECT_EQ. In "12 5" the inner
  // blank survives the trim and ends the number early.
  for (const char* bad : {"", "  ", "abc", "12,5,1", "12 5", "5mm", "1.2.3"})
    EXPECT_TRUE(std::isnan(parseBendField(bad))) << bad;
  EXPECT_EQ(bendRunLocale("pl_PL"), "pl");
  EXPECT_EQ(bendRunLocale("fr"), "en");
}

}  // namespace
}  // namespace talvaris::sheet_bend
