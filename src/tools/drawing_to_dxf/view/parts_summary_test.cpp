// The parts summary: when the source layout is usable, the candidate cards (or the unavailability text),
// the hole counts by label, the quantity lines, the evidence bounds, and the card as shown.
#include "src/tools/drawing_to_dxf/view/parts_summary.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/text_table.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::edited;
using namespace talvaris::testing::screen_test_names;

// Checks the parsing functions on single values and the widget on the texts and keys it renders.
// The layout test and the card test both start from layoutDocument and change it through edited,
// so each case differs from a usable document in one or two places. For the card, showParts pumps
// the summary in a widget tester and copies what it finds into PartsShown, which outlives the
// tester and is what the last test compares.
Json hole(const char* kind) {
  return Json::object({{"kind", kind}});
}

// Usable and unusable entries are mixed on purpose of the later counts: candidate 2 has a numeric
// id and a shape without a label, proposal 2 is no object, and proposal 3 has a fractional count,
// a blank text and a width of 0. The numbers expected in TheCardAsShown rest on this, so a change
// here has to be followed there.
Json layoutDocument() {
  return kit::json::parseStrict(R"({"features": [{"id": "plate", "options": {"recognition": {"sourceLayout": {
    "schemaVersion": 1, "sourceId": "src-1", "inventoryStatus": "assessed", "selectedCandidateId": "c1",
    "candidates": [
      {"candidateId": "c1", "shapeKind": "rectangle", "holes": [{"kind": "circle"}, {"kind": "circle"},
                                                               {"kind": "slot"}, {"kind": "weird"}],
       "boundsPx": [0, 0, 100, 50]},
      {"candidateId": 7, "shapeKind": "chamfer", "holes": []}],
    "quantityProposals": [
      {"count": 2.0, "text": "2 szt.", "sourceId": "src-1", "evidence": ["src-1#10,20,30,40"]},
      "not a map",
      {"count": 2.5, "text": "   ", "sourceId": "src-1", "evidence": ["src-1#10,20,0,40"]}]}}}}]})",
                                "layout");
}

TEST(DrawingPartsSummary, TheLayoutIsUsableOnlyWithVersion1) {
  const Json document = layoutDocument();
  EXPECT_TRUE(drawingSourceLayout(document));
  const std::string path = "features.0.options.recognition.sourceLayout";
  EXPECT_FALSE(drawingSourceLayout(edited(document, path + ".schemaVersion", Json(2))));
  // Equal to 1 as a number, but refused for its type.
  EXPECT_FALSE(drawingSourceLayout(edited(document, path + ".schemaVersion", Json(1.0))));
  EXPECT_FALSE(drawingSourceLayout(edited(document, path + ".schemaVersion", Json("1"))));
  EXPECT_FALSE(drawingSourceLayout(edited(document, "features.0.options.recognition", std::nullopt)));
  EXPECT_FALSE(drawingSourceLayout(edited(document, "features", Json::array())));
  // The list has an entry, but a number in place of a feature object.
  EXPECT_FALSE(drawingSourceLayout(Json::object({{"features", Json::array({Json(3)})}})));
}

TEST(DrawingPartsSummary, HolesQuantitiesAndEvidence) {
  // Four holes give three chips, because the two circles share a label and "weird" takes the
  // unknown text.
  const PartsHoles holes =
      partsHolesSummary(Json::array({hole("circle"), hole("circle"), hole("slot"), hole("weird")}), "en");
  EXPECT_TRUE(holes.known);
  EXPECT_EQ(holes.count, 4u);
  const std::string unknown = reconstructionText("previewUnknown", "en");
  EXPECT_EQ(holes.chips,
            (std::vector<std::string>{"2 \u00d7 Circle", "1 \u00d7 Slot", "1 \u00d7 " + unknown}));
  EXPECT_EQ(partsHolesSummary(Json::array(), "en").count, 0u);
  EXPECT_TRUE(partsHolesSummary(Json::array(), "en").chips.empty());
  // The first hole is readable, yet the number after it makes the whole list unknown.
  EXPECT_FALSE(partsHolesSummary(Json::array({hole("circle"), Json(1)}), "en").known);
  EXPECT_FALSE(partsHolesSummary(Json::object(), "en").known);
  kit::JsonArrayBuilder many;
  // 201 is one above the limit, so the list is refused, not cut to 200.
  for (int i = 0; i < 201; ++i) many.push(hole("circle"));
  EXPECT_FALSE(partsHolesSummary(many.build(), "en").known);
  EXPECT_EQ(partsKindLabel(Json("chamfer"), "en"), unknown);
  EXPECT_EQ(partsKindLabel(Json("rectangle"), "de"), "Rechteck");

  struct Count {
    Json count;
    const char* locale;
    std::string shown;
  };
  // The double 2.0 keeps its decimal while the integer 3 has none, and Polish writes the decimal
  // with a comma. 10000 and 10001 stand on either side of the upper limit.
  const Count counts[] = {
      {2.0, "en", "2.0"},     {2.0, "pl", "2,0"},     {3, "en", "3"},
      {10000, "en", "10000"}, {0, "en", unknown},     {-1, "en", unknown},
      {2.5, "en", unknown},   {10001, "en", unknown}, {"3", "en", unknown},
  };
  for (const Count& c : counts) {
    // The English unknown text in shown is a marker: where it stands, the expectation takes the
    // unknown text of the row's own locale instead.
    EXPECT_EQ(partsQuantityLine(Json::object({{"count", c.count}}), c.locale),
              fillPlaceholder(reconstructionText("partsQuantity", c.locale), "count",
                              c.shown == unknown ? reconstructionText("previewUnknown", c.locale) : c.shown))
        << kit::json::compact(c.count);
  }

  // The source argument is the id the proposal claims; the id asked for stays "src-1", so passing
  // "src-2" makes the two disagree.
  const auto evidence = [](std::vector<Json> entries, const char* source = "src-1") {
    return partsQuantityEvidence(
        Json::object({{"sourceId", source}, {"evidence", Json::array(std::move(entries))}}), "src-1");
  };
  using Bounds = std::optional<std::array<double, 4>>;
  EXPECT_EQ(evidence({"src-1#10,20,30,40"}), (Bounds{{10, 20, 30, 40}}));
  EXPECT_EQ(evidence({"src-1#10,20,0,40"}), std::nullopt);
  EXPECT_EQ(evidence({"src-1#10,20,30"}), std::nullopt);
  EXPECT_EQ(evidence({"src-2#10,20,30,40"}), std::nullopt);
  EXPECT_EQ(evidence({"src-1#10,20,30,40"}, "src-2"), std::nullopt);
  // The search passes over an entry that is no text and one with a letter among its fields, then
  // takes the third.
  EXPECT_EQ(evidence({Json(1), "src-1#a,20,30,40", "src-1#1.5,2,3,4"}), (Bounds{{1.5, 2, 3, 4}}));
  std::vector<Json> nine(8, Json("src-1#10,20,0,40"));
  nine.emplace_back("src-1#10,20,30,40");  // a valid ninth entry is never reached
  EXPECT_EQ(evidence(nine), std::nullopt);
  // 17 bytes plus 500 spaces make 517, over the limit of 512.
  EXPECT_EQ(evidence({"src-1#10,20,30,40" + std::string(500, ' ')}), std::nullopt);
  // The entry does begin with "#", so it would fit the prefix of an empty id; the check for that
  // id has to come first.
  EXPECT_EQ(
      partsQuantityEvidence(Json::object({{"sourceId", ""}, {"evidence", Json::array({"#1,2,3,4"})}}), ""),
      std::nullopt);
}

// Plain values read while the tester is alive. The reviews field counts hits among the four keys
// probed in showParts, not every button on the card.
struct PartsShown {
  std::vector<std::string> texts;
  bool selectedOnSecond = false;
  int reviews = 0;
  bool chooser = false;
  bool unavailable = false;
};

PartsShown showParts(const Json& document, std::function<void()> choose = {}) {
  kit::ui::WidgetTester tester({.surfaceSize = {640, 1400}});
  // An empty choose is handed on as it is, so the default argument gives a summary without the
  // region button.
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [document, choose](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return make<material::Scaffold>(
            material::ScaffoldOptions{.body = make<DrawingPartsSummary>(document, "en", choose)});
      }}));
  tester.pumpAndSettle();
  PartsShown shown{tester.texts()};
  shown.selectedOnSecond = tester.exists(find::byKey(kit::ui::Key("parts-selected:2")));
  // Proposal 2 is skipped by the view and has no key to probe. Number 3 is probed although it
  // should be absent, because its evidence has a width of 0.
  for (const char* key :
       {"parts-review:1", "parts-review:2", "parts-quantity-review:1", "parts-quantity-review:3"}) {
    shown.reviews += tester.exists(find::byKey(kit::ui::Key(key))) ? 1 : 0;
  }
  shown.chooser = tester.exists(find::byKey(kit::ui::Key("parts-choose-region")));
  shown.unavailable = tester.exists(find::byKey(kit::ui::Key("parts-inventory-unavailable")));
  return shown;
}

// Compares whole texts, so a text that merely contains the wanted one doesn't count.
bool shows(const PartsShown& shown, const std::string& text) {
  return std::ranges::find(shown.texts, text) != shown.texts.end();
}

TEST(DrawingPartsSummary, TheCardAsShown) {
  const auto t = [](const char* key) { return reconstructionText(key, "en"); };
  const PartsShown shown = showParts(layoutDocument(), [] {});
  EXPECT_EQ(shown.texts.front(), t("partsTitle"));
  EXPECT_TRUE(shows(shown, fillPlaceholder(t("partsCandidate"), "number", "2")));
  EXPECT_TRUE(shows(shown, "2 \u00d7 Circle"));
  EXPECT_TRUE(shows(shown, fillPlaceholder(t("partsHoles"), "count", "0")));
  EXPECT_TRUE(shows(shown, "2 szt."));
  EXPECT_FALSE(shown.selectedOnSecond);  // a numeric id gets no chip
  // The first card: its shape, the "being analysed" chip, then the hole count and the hole chips.
  const auto at = [&](const std::string& text) { return std::ranges::find(shown.texts, text); };
  ASSERT_NE(at(t("partsSelected")), shown.texts.end());
  // A missing text gives end(), which lies after every real position. A missing hole count would
  // therefore pass this comparison but fail the next, where the chip already found above comes
  // before end().
  EXPECT_LT(at(t("partsSelected")), at(fillPlaceholder(t("partsHoles"), "count", "4")));
  EXPECT_LT(at(fillPlaceholder(t("partsHoles"), "count", "4")), at("2 \u00d7 Circle"));
  EXPECT_EQ(shown.reviews, 3);  // both candidates, the first quantity only
  EXPECT_TRUE(shown.chooser);
  EXPECT_FALSE(shown.unavailable);

  const std::string path = "features.0.options.recognition.sourceLayout";
  const PartsShown unassessed =
      showParts(edited(layoutDocument(), path + ".inventoryStatus", Json("not_assessed")));
  EXPECT_TRUE(unassessed.unavailable);
  EXPECT_FALSE(shows(unassessed, fillPlaceholder(t("partsCandidate"), "number", "1")));
  EXPECT_TRUE(shows(unassessed, "2 szt."));  // quantities still shown
  // No callback was passed this time, so the button is left out whatever the inventory status.
  EXPECT_FALSE(unassessed.chooser);

  const PartsShown empty = showParts(edited(edited(layoutDocument(), path + ".candidates", Json::array()),
                                            path + ".quantityProposals", std::nullopt));
  // The empty candidate list counts as listed, so the unavailable text stays away too and only the
  // two opening texts remain.
  EXPECT_EQ(empty.texts, (std::vector<std::string>{t("partsTitle"), t("partsUnresolved")}));
  // With an unusable layout not even the title is shown.
  EXPECT_TRUE(showParts(edited(layoutDocument(), path + ".schemaVersion", Json(2))).texts.empty());
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
