// The hole-pattern review: the readings offered per parameter (by value and unit), the first display, the
// validity limits, comma input, the apply and dismiss requests, the highlight, and the diagram.
#include "src/tools/drawing_to_dxf/view/hole_pattern_review.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/paint/recording_canvas.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"

namespace talvaris::drawing_to_dxf {
namespace hole_pattern_review_test {

using kit::Json;
using kit::ui::CanvasCommand;

// Documents are assembled as text and parsed here, so a number reaches the state with the spelling
// the test gave it; the width readings below tell 120 from 120.0.
Json parse(std::string_view text) {
  return kit::json::parseStrict(text, "test");
}

// One reading record as JSON text. The value goes in without quotes and must therefore be a JSON
// number literal. The evidence id is derived from the record's id, so "spec" gives "ev-spec",
// which the highlight test relies on. The defaults describe a reading that is offered; a test
// overrides one field to make it unsuitable.
std::string reading(const char* id, const char* value, const char* unit, const char* status = "proposed",
                    const char* kind = "nominal_declared", const char* origin = "document_annotation") {
  return std::string(R"({"id": ")") + id + R"(", "value": )" + value + R"(, "unit": ")" + unit +
         R"(", "origin": ")" + origin + R"(", "reviewStatus": ")" + status + R"(", "valueKind": ")" + kind +
         R"(", "evidence": ["ev-)" + id + "\"]}";
}

// A plate with four holes; `recognition` and `notes` fill its options, `width` its width record.
Json patternDocument(const std::string& recognition, const std::string& notes = "[]",
                     const std::string& width = reading("w", "120", "mm")) {
  // Both option arguments and the width record are spliced in as raw JSON, so each has to be a
  // complete value. The three dimensions all measure the same 120 mm, as 12 cm, 120 mm and 120.0
  // mm, to exercise how duplicates are told apart. Of the holes only h1 exists as a feature,
  // although the proposal names four.
  return parse(R"({"features": [
    {"id": "plate", "kind": "rectangle", "role": "outer",
     "parameters": {"width": )" +
               width + R"(, "height": )" + reading("h", "80", "mm") + R"(},
     "options": {"technicalNotes": )" +
               notes + R"(, "recognition": )" + recognition + R"(}},
    {"id": "h1", "kind": "circle", "role": "hole", "parameters": {"diameter": )" +
               reading("d", "8", "mm") + R"(}, "options": {}}],
   "dimensions": [{"featureId": "plate", "parameter": "width", "value": )" +
               reading("w-dim", "12", "cm") + R"(},
                  {"featureId": "plate", "parameter": "width", "value": )" +
               reading("w-dup", "120", "mm") + R"(},
                  {"featureId": "plate", "parameter": "width", "value": )" +
               reading("w-frac", "120.0", "mm") + R"(}]})");
}

// The recognition of a plate whose arrangement is proposed but not applied. Its pool holds one
// free reading, one rejected and one tied to pitchX, so a width lookup should let just the first
// through.
const std::string kProposal =
    R"({"holePatternProposal": {"status": "proposed", "requiresRectangleReview": true,
        "featureIds": ["h1", "h2", "h3", "h4"]}, "dimensionReadingPool": [
        {"value": )" +
    reading("free", "50", "mm") + R"(},
        {"value": )" +
    reading("rej", "51", "mm", "rejected") + R"(},
        {"parameter": "pitchX", "value": )" +
    reading("tied", "52", "mm") + R"(}]})";

// Reduces records to their ids in order, so a comparison catches a wrong order or a repeated entry
// as well as a missing one.
std::vector<std::string> ids(const std::vector<Json>& records) {
  std::vector<std::string> out;
  for (const Json& r : records) out.emplace_back(r["id"].asString());
  return out;
}

TEST(HolePatternState, ReadingsAreOfferedByValueAndUnit) {
  // The order is part of the expectation: the feature's own width record, then the dimensions,
  // then the pool. The comparison uses value and unit together, not millimetres, so 12 cm stays
  // beside 120 mm. w-dup repeats w exactly and the earlier record is the one kept.
  const HolePatternState state(patternDocument(kProposal));
  // 120 mm and 12 cm both; a second 120 mm once; 120.0 apart from 120; the unassigned pool reading; not
  // the rejected one nor the one the pool ties to another parameter.
  EXPECT_EQ(ids(state.choices("width")), (std::vector<std::string>{"w", "w-dim", "w-frac", "free"}));
  // Without an applied arrangement the diameter offers the notes' specifications only.
  EXPECT_TRUE(state.choices("diameter").empty());
  // The notes give one reading for the diameter and one for pitchX, which is the case where a
  // field fills itself.
  const HolePatternState noted(patternDocument(
      kProposal, "[{\"kind\": \"holeSpecification\", \"value\": " + reading("spec", "8", "mm") +
                     "}, {\"kind\": \"holePitch\", \"pitchX\": " + reading("px", "90", "mm") + "}]"));
  EXPECT_EQ(ids(noted.choices("diameter")), (std::vector<std::string>{"spec"}));
  // The pool entry tied to pitchX (52 mm) is not offered here either; before an arrangement is
  // applied this list comes from the notes.
  EXPECT_EQ(ids(noted.choices("pitchX")), (std::vector<std::string>{"px"}));
  // A single reading is taken and preselected; several leave the field empty.
  EXPECT_EQ(noted.text("diameter"), "8.0");
  // The selection is kept as the reading's id, apart from the text, so the request can later name
  // its source.
  EXPECT_EQ(noted.selected("diameter"), "spec");
  EXPECT_TRUE(noted.showsReading("diameter"));
  // The unassigned pool reading is offered to both sizes, so neither starts filled.
  EXPECT_EQ(noted.text("width"), "");
  // Height has two candidates, its own record h (80 mm) and the free pool reading (50 mm).
  EXPECT_EQ(noted.text("height"), "");
  // Never offered: another kind of value, another origin, an unknown unit, zero.
  for (const std::string& bad : {reading("x", "120", "mm", "proposed", "estimated"),
                                 reading("x", "120", "mm", "proposed", "nominal_declared", "user_input"),
                                 reading("x", "120", "ft"), reading("x", "0", "mm")}) {
    // Each unsuitable record takes the place of the plate's own width, with no pool and no notes
    // beside it.
    const HolePatternState other(patternDocument(R"({"holePatternProposal": {}})", "[]", bad));
    // Counts x alone instead of comparing the whole list, because the document's other width
    // dimensions are still offered.
    EXPECT_EQ(std::ranges::count(ids(other.choices("width")), "x"), 0) << bad;
  }
}

TEST(HolePatternState, ValidityLimits) {
  // The values are strings since they enter as field text, which lets one table cover number
  // parsing and the geometric limits. Their order must match kPatternParameters.
  struct Case {
    const char* name;
    std::array<const char*, 5> values;  // width, height, diameter, pitchX, pitchY
    bool valid;
  };
  // A spacing plus the diameter must stay below the plate's size in that direction: 89 + 10 = 99
  // fits into 100, while 90 + 10 = 100 does not. The diameter must also be below the spacing, or
  // neighbouring holes would touch: 10 against 10 fails though 10 + 10 is far below the height of
  // 80. The upper limit of 100,000 is itself allowed.
  const Case cases[] = {
      {"90 + 10 is not below 100", {"100", "80", "10", "90", "60"}, false},
      {"89 fits", {"100", "80", "10", "89", "60"}, true},
      {"diameter equal to pitchY", {"100", "80", "10", "50", "10"}, false},
      {"just below pitchY", {"100", "80", "9.99", "50", "10"}, true},
      {"100,000 allowed", {"100000", "80", "10", "100", "60"}, true},
      {"100,000.1 not", {"100000.1", "80", "10", "100", "60"}, false},
      {"a comma", {"100", "80", "12,5", "50", "40"}, true},
      {"letters", {"100", "80", "abc", "50", "40"}, false},
      {"empty", {"100", "80", "", "50", "40"}, false},
      {"zero", {"100", "80", "0", "50", "40"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HolePatternState state(patternDocument(kProposal));
    // Typing all five fields replaces whatever the document preselected, so the outcome depends on
    // the row alone.
    for (std::size_t i = 0; i < 5; ++i) state.type(kPatternParameters[i], c.values[i]);
    EXPECT_EQ(state.valid(), c.valid);
  }
  // Surrounding spaces and a decimal comma are accepted, and so is an exponent, but the whole text
  // has to be a number: a trailing unit gives none, not 12.5.
  EXPECT_EQ(HolePatternState::parseNumber(" 12,5 "), 12.5);
  EXPECT_EQ(HolePatternState::parseNumber("12.5"), 12.5);
  EXPECT_EQ(HolePatternState::parseNumber("1e2"), 100);
  EXPECT_FALSE(HolePatternState::parseNumber("12.5 mm"));
}

TEST(HolePatternState, ApplyDismissAndHighlight) {
  // The single hole specification preselects the diameter, which is why the test never fills that
  // field before the first request.
  HolePatternState state(patternDocument(
      kProposal, "[{\"kind\": \"holeSpecification\", \"value\": " + reading("spec", "8", "mm") + "}]"));
  EXPECT_EQ(state.active(), "width");              // the width arrow first
  // The proposal does ask for a rectangle review, so the result is false because of the outline's
  // kind and not for want of the flag.
  EXPECT_TRUE(state.rectangleWarning() == false);  // the outline is a rectangle
  // Index 1 is w-dim in the order checked above. The field shows the converted 120.0 mm, while the
  // request refers to the record, which is in centimetres.
  state.pick("width", state.choices("width")[1]);  // 12 cm
  EXPECT_EQ(state.text("width"), "120.0");
  state.setConfirmed(true);
  state.type("pitchX", "90");
  EXPECT_FALSE(state.confirmed());  // every edit asks for the tick again
  state.type("pitchY", "50");
  state.pick("height", state.choices("height")[0]);
  // Held by value because applyRequest() returns a temporary; payload below refers into this
  // object.
  const Json request = state.applyRequest()["request"];
  EXPECT_EQ(request["operation"], Json("bindGeometry"));
  const Json& payload = request["payload"];
  EXPECT_EQ(payload["kind"], Json("holePattern"));
  EXPECT_EQ(payload["featureId"], Json("plate"));
  // A picked reading is sent by id alone, without its number, so the engine can trace the value to
  // its source. A typed field has no id and sends its number in millimetres, as pitchX does.
  EXPECT_EQ(payload["values"]["width"], Json::object({{"sourceValueId", "w-dim"}}));
  EXPECT_EQ(payload["values"]["height"], Json::object({{"sourceValueId", "h"}}));
  EXPECT_EQ(payload["values"]["diameter"], Json::object({{"sourceValueId", "spec"}}));
  EXPECT_EQ(payload["values"]["pitchX"], Json::object({{"value", 90.0}, {"unit", "mm"}}));
  // The edits above cleared the tick and nothing set it again, yet the request still says true.
  // The envelope does not reflect confirmed(), so a caller must check valid() and confirmed()
  // before sending.
  EXPECT_EQ(payload["confirmPattern"], Json(true));
  // Typing over a preselected reading sends the typed value.
  state.type("diameter", "9");
  EXPECT_EQ(state.applyRequest()["request"]["payload"]["values"]["diameter"],
            Json::object({{"value", 9.0}, {"unit", "mm"}}));
  EXPECT_EQ(state.dismissRequest()["request"]["payload"]["kind"], Json("dismissHolePattern"));
  // The diameter points at the first proposed hole, with the reading's first evidence.
  EXPECT_EQ(
      state.highlight("diameter", state.choices("diameter")[0]),
      std::make_tuple(std::string("h1"), std::string("diameter"), std::optional<std::string>("ev-spec")));
  // Without a reading there is no evidence id, but the feature and parameter are still given. A
  // plate size points at the plate itself, not at a hole.
  EXPECT_EQ(state.highlight("width", std::nullopt),
            std::make_tuple(std::string("plate"), std::string("width"), std::optional<std::string>()));
}

TEST(HolePatternState, AnAppliedArrangementStartsFromItsValues) {
  const std::string applied = R"({"holePatternProposal": {"status": "applied", "featureIds": ["h1"]},
    "holePattern": {"pitchX": )" +
                              reading("apx", "90", "mm") + R"(, "pitchY": )" + reading("apy", "5", "cm") +
                              "}}";
  // Several width readings exist here too, yet the field starts filled: once applied, the current
  // record wins over the rule that several readings leave it empty. The spacings come from
  // holePattern, with 5 cm shown as 50.0, and the diameter from the record of h1.
  const HolePatternState state(patternDocument(applied));
  EXPECT_TRUE(state.applied());
  EXPECT_EQ(state.text("pitchX"), "90.0");
  EXPECT_EQ(state.text("pitchY"), "50.0");
  EXPECT_EQ(state.text("diameter"), "8.0");
  EXPECT_EQ(state.text("width"), "120.0");
  EXPECT_EQ(state.selected("pitchY"), "apy");
  // There are no notes in this document, so the one choice is the hole's own record, which is not
  // offered before an arrangement is applied.
  EXPECT_EQ(ids(state.choices("diameter")), (std::vector<std::string>{"d"}));
}

// Leaves labelStyle at its default; the repaint test builds its painter directly where the style
// matters.
HolePatternPainter painter(std::map<std::string, std::optional<double>> values,
                           std::string active = "width") {
  return HolePatternPainter({.values = std::move(values),
                             .active = std::move(active),
                             .color = kit::ui::Color::fromRgb(0, 0, 200)});
}

TEST(HolePatternPainter, TheDiagram) {
  kit::ui::RecordingCanvas canvas;
  // The holes fit in both directions, 60 + 10 below 100 and 40 + 10 below 80, so they are drawn.
  painter({{"width", 100}, {"height", 80}, {"diameter", 10}, {"pitchX", 60}, {"pitchY", 40}})
      .paint(canvas, {400, 300});
  const auto& commands = canvas.commands();
  // s = min(330 / 100, 235 / 80) = 2.9375; the plate from x 53.125.
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0].kind, CanvasCommand::Kind::rect);
  // At this scale the plate is 293.75 wide, and centring it in 400 leaves (400 - 293.75) / 2 =
  // 53.125 on each side.
  EXPECT_NEAR(commands[0].rect.left, 53.125, 1e-9);
  EXPECT_NEAR(commands[0].rect.bottom, 30 + 80 * 2.9375, 1e-9);
  // The width arrow first, red and 2.5 wide while active.
  EXPECT_EQ(commands[1].kind, CanvasCommand::Kind::line);
  // The checks go by position in the command list, so the plate outline must be painted first and
  // the width arrow directly after it.
  EXPECT_EQ(commands[1].paint.strokeWidth, 2.5);
  EXPECT_EQ(commands[1].paint.color, kit::ui::Color::fromRgb(211, 47, 47));
  const auto count = [&](CanvasCommand::Kind kind) {
    return std::ranges::count(commands, kind, &CanvasCommand::kind);
  };
  EXPECT_EQ(count(CanvasCommand::Kind::oval), 4);
  EXPECT_EQ(commands.back().text, "4 \u00d7 \u00d810.0 mm");

  // Holes that do not fit are left out; without a size nothing is drawn.
  kit::ui::RecordingCanvas tight;
  // 90 + 10 equals the width of 100, the same boundary that makes the state invalid.
  painter({{"width", 100}, {"height", 80}, {"diameter", 10}, {"pitchX", 90}, {"pitchY", 40}})
      .paint(tight, {400, 300});
  EXPECT_EQ(std::ranges::count(tight.commands(), CanvasCommand::Kind::oval, &CanvasCommand::kind), 0);
  kit::ui::RecordingCanvas none;
  // A height alone gives no scale, so not even the outline appears.
  painter({{"height", 80}}).paint(none, {400, 300});
  EXPECT_TRUE(none.commands().empty());
}

TEST(HolePatternPainter, RepaintsOnWhatChangesThePicture) {
  // Each painter expected to repaint differs from this one in a single input, so a comparison that
  // forgets an input fails in its own line.
  const auto base = painter({{"width", 100}});
  EXPECT_FALSE(painter({{"width", 100}}).shouldRepaint(base));
  EXPECT_TRUE(painter({{"width", 100.5}}).shouldRepaint(base));
  EXPECT_TRUE(painter({{"width", 100}}, "height").shouldRepaint(base));
  EXPECT_TRUE(
      HolePatternPainter({.values = {{"width", 100}}, .active = "width", .color = kit::ui::Color::black()})
          .shouldRepaint(base));
  kit::ui::TextStyle bigger;
  bigger.fontSize = 20;
  EXPECT_TRUE(HolePatternPainter({.values = {{"width", 100}},
                                  .active = "width",
                                  .color = kit::ui::Color::fromRgb(0, 0, 200),
                                  .labelStyle = bigger})
                  .shouldRepaint(base));
}

struct ReviewElement {
  // A tall surface, since the tests type and tap without scrolling to a control first.
  kit::ui::WidgetTester tester{{.surfaceSize = {640, 2400}}};
  std::vector<Json> sent;
  std::vector<std::string> log;
  // Builds the review inside an app and lets it settle. The callbacks capture this, so the object
  // has to stay in place for as long as the widgets can call back.
  void show(const Json& document, bool editable) {
    DrawingHolePatternReview::Inputs in{
        .document = document,
        .locale = "en",
        .onChanged = [this] { log.push_back("changed"); },
        .onHighlight =
            [this](const std::string& f, const std::string& p, const std::optional<std::string>& e) {
              log.push_back("highlight " + f + " " + p + " " + e.value_or("-"));
            }};
    // Leaving submit empty is what makes the review read-only; there is no separate flag.
    if (editable) {
      in.submit = [this](const Json& envelope) {
        sent.push_back(envelope);
        // An already completed future, so the submission ends without the test having to release
        // it.
        return kit::Future<void>::ready();
      };
    }
    auto review = kit::ui::make<DrawingHolePatternReview>(in);
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [review](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
              .body = kit::ui::make<kit::ui::SingleChildScrollView>(review)});
        }}));
    tester.pumpAndSettle();
  }
  bool enabled(const std::string& key) { return tester.isEnabled(kit::ui::find::byKey(kit::ui::Key(key))); }
  bool has(const std::string& key) { return tester.exists(kit::ui::find::byKey(kit::ui::Key(key))); }
};

TEST(DrawingHolePatternReview, ReadOnlyWithoutASubmission) {
  ReviewElement e;
  e.show(patternDocument(kProposal), false);
  for (const char* key :
       {"hole-pattern-width", "hole-pattern-confirm", "hole-pattern-dismiss", "hole-pattern-apply"})
    EXPECT_FALSE(e.enabled(key)) << key;
  EXPECT_TRUE(e.has("hole-pattern-limits"));  // nothing entered yet
  EXPECT_TRUE(e.tester.takeErrors().empty());
}

TEST(DrawingHolePatternReview, TypedConfirmedAndApplied) {
  ReviewElement e;
  e.show(patternDocument(kProposal), true);
  EXPECT_TRUE(e.has("hole-pattern-dismiss"));
  EXPECT_TRUE(e.has("hole-pattern-readings-width"));
  // These values are within the limits: 90 + 8 = 98 is below 120, 50 + 8 = 58 is below 80, and 8
  // is below both spacings. The limits hint must therefore disappear.
  for (const auto& [parameter, text] : std::vector<std::pair<std::string, std::string>>{
           {"width", "120"}, {"height", "80"}, {"diameter", "8"}, {"pitchX", "90"}, {"pitchY", "50"}}) {
    e.tester.enterText(kit::ui::find::byKey(kit::ui::Key("hole-pattern-" + parameter)), text);
  }
  e.tester.pumpAndSettle();
  EXPECT_FALSE(e.has("hole-pattern-limits"));
  // Valid values alone do not enable apply; the tick has to come after the last edit, because each
  // edit clears it.
  EXPECT_FALSE(e.enabled("hole-pattern-apply"));  // not confirmed yet
  e.tester.tap(kit::ui::find::byKey(kit::ui::Key("hole-pattern-confirm")));
  e.tester.pumpAndSettle();
  e.tester.tap(kit::ui::find::byKey(kit::ui::Key("hole-pattern-apply")));
  e.tester.pumpAndSettle();
  // Stops the test here when nothing was sent, as the next line reads the first entry.
  ASSERT_EQ(e.sent.size(), 1u);
  const Json& values = e.sent[0]["request"]["payload"]["values"];
  // The typed 120 equals an offered reading, but it goes out as a value: a source id is sent for a
  // picked or preselected reading, not for a matching number.
  EXPECT_EQ(values["width"], Json::object({{"value", 120.0}, {"unit", "mm"}}));
  EXPECT_EQ(values["height"], Json::object({{"value", 80.0}, {"unit", "mm"}}));
  // Five typed fields and one tick; pressing apply does not count as a change.
  EXPECT_EQ(std::ranges::count(e.log, "changed"), 6);
  // An applied arrangement has no dismiss.
  ReviewElement applied;
  applied.show(
      patternDocument(R"({"holePatternProposal": {"status": "applied"}, "holePattern": {"pitchX": )" +
                      reading("apx", "90", "mm") + R"(, "pitchY": )" + reading("apy", "50", "mm") + "}}"),
      true);
  EXPECT_FALSE(applied.has("hole-pattern-dismiss"));
  EXPECT_TRUE(e.tester.takeErrors().empty());
}

}  // namespace hole_pattern_review_test
}  // namespace talvaris::drawing_to_dxf
