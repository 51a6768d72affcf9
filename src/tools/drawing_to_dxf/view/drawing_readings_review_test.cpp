// The readings review (its step values, what each step sends, the element active or not) and the source
// readings review (the unit choice, its payload, an escaped failure).
#include "src/tools/drawing_to_dxf/view/drawing_readings_review.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/testing/review_documents.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace readings_review_test {

using namespace talvaris::testing::screen_test_names;
using kit::testing::jsonWith;
using kit::testing::jsonWithout;

// Keeps the order of the list, and JSON arrays compare element by element, so a comparison with
// ids() also checks the order of the ids.
Json ids(std::initializer_list<const char*> list) {
  kit::JsonArrayBuilder out;
  for (const char* id : list) out.push(id);
  return std::move(out).build();
}

// Step 1 done: every feature reading, interpretation and the thickness confirmed; the end still open.
Json stepTwo() {
  // jsonWith returns the edited document, so each result has to be assigned back or the edit is
  // lost.
  Json d = testing::roundedEndReviewDocument();
  d = jsonWith(d, {"features", 0, "options", "interpretationConfirmed"}, true);
  // Feature index and parameter name of the four readings that step 1 lists; the paths follow the
  // feature order of roundedEndReviewDocument(), so a reordering there has to be repeated here.
  for (auto [f, p] : {std::pair{0, "width"}, {1, "radius"}, {2, "radius"}, {3, "width"}})
    d = jsonWith(d, {"features", f, "parameters", p, "reviewStatus"}, "confirmed");
  return jsonWith(d, {"thickness", "reviewStatus"}, "confirmed");
}

TEST(DrawingReadingsState, StepOneConfirmsWhatWasRead) {
  DrawingReadingsState s(testing::roundedEndReviewDocument());
  EXPECT_TRUE(s.needsReview());
  EXPECT_EQ(s.outer()["id"], Json("plate"));
  EXPECT_EQ(s.extentReadings().size(), 2u);
  const Json payload = s.confirmPayload();
  // The comparison covers the whole object, so an extra key fails too. The four feature readings
  // are confirmed, while the two readings along the extent, r-overall and r-straight, stay out of
  // valueIds because step 2 decides them.
  EXPECT_EQ(payload, Json::object({{"kind", "reviewReadings"},
                                   {"featureIds", ids({"plate"})},
                                   {"valueIds", ids({"p-width", "f1-r", "f2-r", "s-width"})},
                                   {"confirmThicknessSource", "t-1"},
                                   {"confirmQuantity", true},
                                   {"exportFormats", ids({"dxf_2d"})}}));
  // Without units the confirmation also settles them in mm; a set quantity and formats are not resent.
  Json bare = jsonWithout(testing::roundedEndReviewDocument(), {"units"});
  bare = jsonWith(bare, {"features", 0, "options", "partQuantity"}, 4);
  bare = jsonWith(bare, {"features", 0, "options", "exportFormats"}, ids({"dxf_2d", "pdf"}));
  const Json mm = DrawingReadingsState(bare).confirmPayload();
  EXPECT_EQ(mm["units"], Json("mm"));
  EXPECT_FALSE(mm.contains("confirmQuantity"));
  EXPECT_FALSE(mm.contains("exportFormats"));
  // stepTwo() does not touch the quantity, so a quantity that is only proposed does not keep step
  // 1 open by itself.
  EXPECT_FALSE(DrawingReadingsState(stepTwo()).needsReview());
}

TEST(DrawingReadingsState, StepTwoDecidesTheEnd) {
  // A semicircle: half the chord, applicable once the other reading is rejected.
  DrawingReadingsState semi(stepTwo());
  // Neither an overall reading nor an end shape is chosen yet.
  EXPECT_FALSE(semi.end().canApply);
  semi.pickOverall("r-overall");
  semi.chooseEnd("semicircle");
  DrawingReadingsState::End e = semi.end();
  // The chord is 50, so the radius is 50 / 2 = 25. An empty optional compares unequal to 25.0, so
  // this also checks that a radius is there.
  EXPECT_EQ(e.radius, 25.0);
  // Of the two readings along the extent, the one picked as overall is left out, which leaves
  // r-straight.
  EXPECT_EQ(e.others.size(), 1u);
  EXPECT_FALSE(e.canApply);
  semi.setRejectOther(true);
  EXPECT_TRUE(semi.end().canApply);
  // A semicircle goes out as reviewReadings with an endInterpretation and carries no radius. The
  // curved edge further down uses the arcEnd kind instead.
  EXPECT_EQ(semi.endPayload(),
            Json::object(
                {{"kind", "reviewReadings"},
                 {"featureIds", Json::array()},
                 {"valueIds", ids({"r-overall"})},
                 {"rejectValueIds", ids({"r-straight"})},
                 {"endInterpretation", Json::object({{"featureId", "plate"}, {"choice", "semicircle"}})}}));

  // The straight method: 100 - 80 = 20 over a chord of 50 gives 25.625; a straight 70 (sagitta 30 > 25)
  // cannot apply. It needs no rejection of the other reading and sends none.
  DrawingReadingsState straight(stepTwo());
  // The overall reading comes first, so that its proposal is known when the choice of an arc sets
  // the method.
  straight.pickOverall("r-overall");
  straight.chooseEnd("circular_arc");
  EXPECT_EQ(straight.method(), "estimate");  // the overall reading has a proposal, no radius typed
  // Set after chooseEnd, which has just put the method on the estimate.
  straight.chooseMethod("straight");
  straight.pickStraight("r-straight");
  e = straight.end();
  // The sagitta is the overall length less the straight length: 100 - 80 = 20.
  EXPECT_EQ(e.sagitta, 20.0);
  // With half the chord h = 25 and the sagitta s = 20, the radius is (h * h + s * s) / (2 * s) =
  // (625 + 400) / 40 = 25.625.
  EXPECT_DOUBLE_EQ(*e.radius, 25.625);
  EXPECT_TRUE(e.canApply);
  const Json sent = straight.endPayload();
  // rejectOther is still off here, and the full comparison shows that no rejectValueIds is sent:
  // the other reading is used as the straight length, so it is not in conflict with the overall
  // one.
  EXPECT_EQ(sent, Json::object({{"kind", "arcEnd"},
                                {"featureId", "plate"},
                                {"overallValueId", "r-overall"},
                                {"confirmValue", true},
                                {"straightValueId", "r-straight"}}));
  // Index 1 of the dimensions is r-straight; only its number changes, from 80 to 70.
  DrawingReadingsState tooShort(jsonWith(stepTwo(), {"dimensions", 1, "value", "value"}, 70));
  tooShort.pickOverall("r-overall");
  tooShort.chooseEnd("circular_arc");
  tooShort.chooseMethod("straight");
  tooShort.pickStraight("r-straight");
  // The sagitta is still reported when it does not fit. The same formula would give (625 + 900) /
  // 60, about 25.42, which is above half the chord, so a check of the radius alone would let this
  // through; the sagitta needs its own limit of 25.
  EXPECT_EQ(tooShort.end().sagitta, 30.0);
  EXPECT_FALSE(tooShort.end().canApply);

  // With the other reading not rejected, every other method and choice waits for it.
  for (const char* method : {"estimate", "radius"}) {
    DrawingReadingsState arc(stepTwo());
    arc.pickOverall("r-overall");
    arc.chooseEnd("circular_arc");
    arc.chooseMethod(method);
    // Only the radius method needs this text; 30 is above half the chord, so the open reading is
    // all that holds either method back.
    arc.typeRadius("30");
    EXPECT_FALSE(arc.end().canApply) << method;
    arc.setRejectOther(true);
    EXPECT_TRUE(arc.end().canApply) << method;
  }
  DrawingReadingsState corners(stepTwo());
  corners.pickOverall("r-overall");
  corners.chooseEnd("independent_radii");
  EXPECT_FALSE(corners.end().canApply);

  // A typed radius with a decimal comma; a radius below half the chord does not fit.
  DrawingReadingsState typed(stepTwo());
  // The radius is typed before the end is chosen, the reverse of the usual order, to show that
  // chooseEnd does not replace it with the estimate although r-overall has a proposal.
  typed.pickOverall("r-overall");
  typed.typeRadius("12,5");
  typed.chooseEnd("circular_arc");
  EXPECT_EQ(typed.method(), "radius");  // a typed radius keeps the method
  // Parsing and fitting are separate: "12,5" is read as 12.5, yet an arc over a chord of 50 needs
  // a radius of at least 25, so radiusValid is false.
  EXPECT_EQ(typed.parsedRadius(), 12.5);
  EXPECT_FALSE(typed.end().radiusValid);
  typed.typeRadius("30");
  typed.setRejectOther(true);
  ASSERT_TRUE(typed.end().canApply);
  const Json radius = typed.endPayload();
  // The radius is sent as a number with its unit, not as the typed text.
  EXPECT_EQ(radius["radius"], Json::object({{"value", 30.0}, {"unit", "mm"}}));
  EXPECT_EQ(radius["rejectValueIds"], ids({"r-straight"}));
  EXPECT_FALSE(radius.contains("acceptArcEstimate"));
}

TEST(DrawingReadingsState, AnEstimateOnlyWhereTheOverallReadingHasOne) {
  DrawingReadingsState s(stepTwo());
  s.pickOverall("r-overall");
  s.chooseEnd("circular_arc");
  EXPECT_EQ(s.method(), "estimate");
  EXPECT_TRUE(s.end().estimate.isObject());
  // The other reading has no proposal: the method falls back to the radius.
  s.pickOverall("r-straight");
  // end() is not const: it moves the method back to "radius" when there is no estimate. It
  // therefore has to run before the method is read on the next line.
  EXPECT_FALSE(s.end().estimate.isObject());
  EXPECT_EQ(s.method(), "radius");
  // A proposal without a finite value is no proposal.
  DrawingReadingsState empty(
      jsonWithout(stepTwo(), {"features", 0, "options", "arcRadiusReviewProposals", "r-overall", "value"}));
  empty.pickOverall("r-overall");
  empty.chooseEnd("circular_arc");
  // Read before this test calls end(), so the value is not owed to the fallback there.
  EXPECT_EQ(empty.method(), "radius");
  EXPECT_FALSE(empty.end().estimate.isObject());
  // The estimate accepted: no radius, the other reading rejected.
  s.pickOverall("r-overall");
  // The fallback above left the method on "radius"; this puts it back on the estimate before the
  // payload is built.
  s.useEstimate();
  s.setRejectOther(true);
  const Json accepted = s.endPayload();
  // The flag stands in for the number: an accepted estimate sends no radius, just as a typed
  // radius sends no acceptArcEstimate.
  EXPECT_EQ(accepted["acceptArcEstimate"], Json(true));
  EXPECT_FALSE(accepted.contains("radius"));
}

// Mounts one review in a test app and records what it reports: the submitted envelopes, the
// highlights and the number of changes. The callbacks hold a pointer to this object, so it must
// neither move nor go away while the review is mounted.
struct Review {
  ui::WidgetTester tester{{.surfaceSize = {640, 2400}}};
  std::vector<Json> sent;
  std::vector<std::string> highlights;
  int changes = 0;
  // Read at each submission, so a test can switch it on after show().
  bool failSubmit = false;
  // W is either review widget, both built from the same inputs. With editable false, submit stays
  // empty, which is how a review becomes inactive.
  template <class W>
  void show(const Json& document, bool editable, const char* locale = "en") {
    DrawingGroupedReviewInputs in{
        .document = document,
        .locale = locale,
        .onChanged = [this] { ++changes; },
        .onHighlight =
            [this](const std::string& f, const std::string& p, const std::optional<std::string>& e) {
              // Recorded as feature/parameter/evidence, with "-" when there is no evidence id, for
              // example "plate/width/ev-p-width".
              highlights.push_back(f + "/" + p + "/" + e.value_or("-"));
            }};
    if (editable) {
      in.submit = [this](const Json& envelope) {
        // Recorded before the failure branch, so sent also counts the submissions that fail.
        sent.push_back(envelope);
        // The failure arrives through the future and is not thrown from the call.
        if (failSubmit) return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("offline")));
        return kit::Future<void>::ready();
      };
    }
    auto review = make<W>(in);
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [review](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<ui::SingleChildScrollView>(review)});
        }}));
    tester.pumpAndSettle();
  }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  // Looks the widget up on every call, since a rebuild may replace it; do not keep the pointer
  // across a pump.
  const material::DropdownButton<std::string>* dropdown(const std::string& key) {
    return tester.widget<material::DropdownButton<std::string>>(find::byKey(Key(key)));
  }
  // Calls the dropdown's handler directly and does not open the menu, so the value is not checked
  // against the offered items. A failed ASSERT leaves only this helper; the calling test goes on.
  void choose(const std::string& key, const std::string& value) {
    ASSERT_TRUE(dropdown(key) && dropdown(key)->options.onChanged) << key;
    dropdown(key)->options.onChanged(value);
    tester.pumpAndSettle();
  }
  void press(const std::string& key) {
    tester.tap(find::byKey(Key(key)));
    tester.pumpAndSettle();
  }
};

// Expected labels come from the text table, so rewording a text does not break the tests.
std::string english(std::string_view key) {
  return reconstructionText(key, "en");
}

TEST(DrawingReadingsReview, StepOneListsTheReadingsAndConfirmsThem) {
  // later tells whether the line with the readings left for step 2 is expected.
  struct Case {
    Json document;
    std::string button;
    bool later;
  };
  // Keeps only the first dimension, so there is just one reading along the extent and no
  // review-binding-later line.
  const Json one = jsonWith(testing::roundedEndReviewDocument(), {"dimensions"},
                            Json::array({testing::roundedEndReviewDocument()["dimensions"][0]}));
  for (const Case& c : {Case{testing::roundedEndReviewDocument(), english("reviewConfirmReadings"), true},
                        Case{jsonWithout(one, {"units"}), english("reviewConfirmReadingsMm"), false}}) {
    Review r;
    r.show<DrawingReadingsReview>(c.document, true);
    EXPECT_EQ(r.tester.textOf(find::byKey(Key("review-confirm-readings"))), c.button);
    EXPECT_EQ(r.tester.exists(find::byKey(Key("review-binding-later"))), c.later);
    if (c.later) {
      EXPECT_EQ(r.tester.textOf(find::byKey(Key("review-binding-later"))),
                english("reviewBindingLater") + ": 100.0 mm / 80.0 mm");
    }
    EXPECT_EQ(r.tester.textOf(find::byKey(Key("review-thickness"))),
              english("metadataThickness") + ": 2.0 mm");
    EXPECT_EQ(r.tester.textOf(find::byKey(Key("review-quantity"))), english("metadataQuantity") + ": 4");
    EXPECT_TRUE(r.tester.exists(find::byKey(Key("review-quantity-check"))));
    r.press("review-confirm-readings");
    ASSERT_EQ(r.sent.size(), 1u);
    // Refers into sent, so it is valid only until another submission grows the vector.
    const Json& request = r.sent[0]["request"];
    EXPECT_EQ(request["operation"], Json("bindGeometry"));
    // The widget adds the document itself; confirmPayload() leaves it out.
    EXPECT_EQ(request["payload"]["document"], c.document);
    EXPECT_EQ(request["payload"]["kind"], Json("reviewReadings"));
    EXPECT_EQ(request["payload"].contains("units"), !c.document.contains("units"));
    EXPECT_TRUE(r.tester.takeErrors().empty());
  }
}

TEST(DrawingReadingsReview, WithoutASubmissionOnlyTheReadingButtonsAct) {
  Review one;
  one.show<DrawingReadingsReview>(testing::roundedEndReviewDocument(), false);
  EXPECT_FALSE(one.enabled("review-confirm-readings"));
  one.press("review-reading:p-width");
  EXPECT_EQ(one.highlights, (std::vector<std::string>{"plate/width/ev-p-width"}));
  Review two;
  // A second harness, because step 2 needs a document in which step 1 is already settled.
  two.show<DrawingReadingsReview>(stepTwo(), false);
  for (const char* key : {"reviewOverallReading", "review-end-choice", "review-bind-end"})
    EXPECT_FALSE(two.enabled(key)) << key;
  EXPECT_FALSE(two.dropdown("review-end-choice")->options.onChanged);
  EXPECT_TRUE(two.sent.empty());
}

TEST(DrawingReadingsReview, StepTwoSendsTheEndDecision) {
  Review r;
  r.show<DrawingReadingsReview>(stepTwo(), true, "pl");
  EXPECT_FALSE(r.enabled("review-bind-end"));
  r.choose("reviewOverallReading", "r-overall");
  r.choose("review-end-choice", "circular_arc");
  // The estimate is offered, described and chosen.
  ASSERT_TRUE(r.dropdown("review-arc-method"));
  EXPECT_EQ(r.dropdown("review-arc-method")->options.value, "estimate");
  // The estimate, a typed radius and the straight length.
  EXPECT_EQ(r.dropdown("review-arc-method")->options.items.size(), 3u);
  EXPECT_EQ(r.tester.textOf(find::byKey(Key("review-arc-estimate"))), "R \u2248 30,0 mm");
  EXPECT_EQ(r.tester.textOf(find::byKey(Key("review-arc-estimate-description"))),
            reconstructionText("arcReviewEstimateHelp", "pl") + " 30,0 mm \u00b1 2 mm");
  EXPECT_TRUE(r.tester.exists(find::byKey(Key("review-end-diagram"))));
  EXPECT_EQ(r.tester.textOf(find::byKey(Key("review-bind-end"))),
            reconstructionText("arcEstimateConfirmShape", "pl"));
  EXPECT_FALSE(r.enabled("review-bind-end"));  // the other reading is not rejected yet
  r.choose("review-arc-method", "radius");
  // Polish input with a decimal comma: 12.5 is below half the chord, 25, so the field shows an
  // error.
  r.tester.enterText(find::byKey(Key("review-arc-radius")), "12,5");
  r.tester.pumpAndSettle();
  EXPECT_EQ(r.tester.widget<material::TextField>(find::byKey(Key("review-arc-radius")))
                ->options.decoration.errorText,
            reconstructionText("arcPreviewInvalid", "pl"));
  r.tester.enterText(find::byKey(Key("review-arc-radius")), "30");
  r.tester.pumpAndSettle();
  // Toggles the rejection, so it is pressed exactly once; the typed 30 fits, and this was the last
  // thing the button waited for.
  r.press("review-reject-other");
  ASSERT_TRUE(r.enabled("review-bind-end"));
  r.press("review-bind-end");
  ASSERT_EQ(r.sent.size(), 1u);
  const Json& payload = r.sent[0]["request"]["payload"];
  EXPECT_EQ(payload["kind"], Json("arcEnd"));
  EXPECT_EQ(payload["radius"]["value"], Json(30.0));
  EXPECT_EQ(payload["rejectValueIds"], ids({"r-straight"}));
  // A lower bound: the three choices, the two typed texts and the rejection are the edits made
  // above.
  EXPECT_GE(r.changes, 5);
  // Picking the overall reading highlights its evidence; only the first entry is checked, as later
  // steps may add more.
  EXPECT_EQ(r.highlights.front(), "plate/width/ev-r-overall");
  EXPECT_TRUE(r.tester.takeErrors().empty());
}

TEST(DrawingSourceReadingsReview, TheUnitChoiceAndTheConfirmation) {
  // Without units: the unit list; "cm" in the button and the payload; without outer options dxf_2d.
  Json bare = jsonWithout(testing::sourceReviewDocument(), {"units"});
  bare = jsonWith(bare, {"features", 0, "role"}, "inner");
  bare = jsonWith(bare, {"features", 1, "role"}, "outer");
  // Replaces the options of the new outer feature as a whole, so it brings neither a quantity
  // proposal nor export formats; the checks below on review-quantity, exportFormats and
  // confirmQuantity rest on this.
  bare = jsonWith(bare, {"features", 1, "options"}, Json::object({{"sourceReviewRequired", true}}));
  Review r;
  r.show<DrawingSourceReadingsReview>(bare, true, "de");
  ASSERT_TRUE(r.dropdown("drawing-source-units"));
  EXPECT_EQ(r.dropdown("drawing-source-units")->options.value, "mm");
  r.choose("drawing-source-units", "cm");
  EXPECT_EQ(r.changes, 1);
  std::string expected = reconstructionText("reviewConfirmReadingsUnit", "de");
  // 6 is the length of "{unit}". If the text lost this placeholder, find would return npos and
  // replace would throw.
  expected.replace(expected.find("{unit}"), 6, "cm");
  EXPECT_EQ(r.tester.textOf(find::byKey(Key("drawing-confirm-source-readings"))), expected);
  EXPECT_FALSE(r.tester.exists(find::byKey(Key("review-quantity"))));
  r.press("drawing-confirm-source-readings");
  ASSERT_EQ(r.sent.size(), 1u);
  const Json& payload = r.sent[0]["request"]["payload"];
  EXPECT_EQ(payload["units"], Json("cm"));
  EXPECT_EQ(payload["exportFormats"], ids({"dxf_2d"}));
  // hole-1 is missing here although its readings are listed, as the press on hole-1-x at the end
  // shows.
  EXPECT_EQ(payload["featureIds"], ids({"plate", "hole-2"}));
  EXPECT_EQ(payload["confirmThicknessSource"], Json("t-1"));
  EXPECT_FALSE(payload.contains("confirmQuantity"));

  // With units: no list, no "units"; the quantity proposal is listed and confirmed.
  Review with;
  with.show<DrawingSourceReadingsReview>(jsonWith(testing::sourceReviewDocument(), {"units"}, "mm"), true);
  EXPECT_FALSE(with.tester.exists(find::byKey(Key("drawing-source-units"))));
  EXPECT_EQ(with.tester.textOf(find::byKey(Key("drawing-confirm-source-readings"))),
            english("reviewConfirmReadings"));
  with.press("drawing-confirm-source-readings");
  ASSERT_EQ(with.sent.size(), 1u);
  EXPECT_FALSE(with.sent[0]["request"]["payload"].contains("units"));
  EXPECT_EQ(with.sent[0]["request"]["payload"]["confirmQuantity"], Json(true));
  // A failure that escapes the submission reads serviceError; the unit stays.
  with.failSubmit = true;
  // The same harness submits a second time; the first submission succeeded and left the button
  // active.
  with.press("drawing-confirm-source-readings");
  // The user sees the general service text, not the "offline" message of the exception.
  EXPECT_EQ(with.tester.textOf(find::byKey(Key("drawing-source-readings-error"))), english("serviceError"));
  // The button is active again after the failure, so the confirmation can be retried.
  EXPECT_TRUE(with.enabled("drawing-confirm-source-readings"));
  // Without a submission the button and the list are inactive; readings still highlight.
  Review off;
  off.show<DrawingSourceReadingsReview>(bare, false);
  EXPECT_FALSE(off.enabled("drawing-confirm-source-readings"));
  // The list is still shown without a submission; a missing onChanged is what makes it inactive.
  EXPECT_FALSE(off.dropdown("drawing-source-units")->options.onChanged);
  off.press("review-reading:hole-1-x");
  EXPECT_EQ(off.highlights, (std::vector<std::string>{"hole-1/x/ev-hole-1-x"}));
}

}  // namespace readings_review_test
}  // namespace talvaris::drawing_to_dxf
