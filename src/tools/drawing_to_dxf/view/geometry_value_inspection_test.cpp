// The values layer: which entries are listed in which order (a derivation target that is no text skipped,
// one without "." shown whole), parameter and source labels, the tile texts (unknown numbers, uncertainty,
// parents once, tolerance of a shared value id), and the section with its taps.
#include "src/tools/drawing_to_dxf/view/geometry_value_inspection.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;

// Checks the values layer mostly against this one document, in which the special cases meet. The
// value id "w" stands under both f1's width and dimension d1, which exercises the lookups by id,
// and the parents of "r" mix paths, ids, a frame, a constraint, an unmatched name and a number.
// The tests on entries and tile texts read the list by position, so a record added here shifts the
// expected order and the indexes. The last test uses a shared base document instead and drives the
// real widget.
Json valuesDocument() {
  return kit::json::parseStrict(R"({
  "features": [
    {"id": "f1", "kind": "rectangle", "parameters": {
      "width": {"id": "w", "value": 100, "unit": "mm", "reviewStatus": "confirmed", "valueKind": "nominal_declared",
                "origin": "user_input", "parents": ["x"], "uncertainty": {"absolute": 0.2, "unit": "mm"}},
      "y3": {"id": "p", "value": null, "reviewStatus": "odd", "valueKind": "unknown", "origin": "elsewhere",
             "parents": [], "uncertainty": null}}},
    {"id": "f2", "kind": "circle", "parameters": {}}],
  "dimensions": [{"id": "d1", "featureId": "f1", "parameter": "angle",
                  "value": {"id": "w", "value": 100, "unit": "mm", "reviewStatus": "rejected", "parents": []},
                  "tolerance": {"minus": -0.1, "plus": 0.2, "unit": "mm"}}],
  "derivations": [
    {"target": "f2.diameter", "value": {"id": "r", "value": 8.5, "unit": "mm", "origin": "constraint_derivation",
                                        "parents": ["f1.width", "w", "frame:origin", "c1", "nothing", 5]}},
    {"target": 7, "value": {"id": "skip"}},
    {"target": "whole", "value": {"id": "q", "value": 1}},
    {"target": "a.b.c", "value": {"id": "s", "value": 2}}],
  "constraints": [{"id": "c1", "kind": "parallel"}],
  "thickness": {"id": "t", "value": 2, "unit": "mm", "reviewStatus": "confirmed"}})",
                                "values");
}

TEST(GeometryValueInspection, EntriesInTheirOrder) {
  std::vector<std::pair<std::string, std::string>> listed;
  for (const auto& entry : geometryValueEntries(valuesDocument()))
    listed.emplace_back(entry.featureId, entry.parameter);
  // f1 gives two entries and f2, without parameters, none; then come one dimension, three of the
  // four derivations and the thickness, seven in all. The target 7 is dropped without leaving a
  // gap, and "a.b.c" is split at its last dot.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"f1", "width"},
                                                                      {"f1", "y3"},
                                                                      {"f1", "angle"},
                                                                      {"f2", "diameter"},
                                                                      {"whole", ""},
                                                                      {"a.b", "c"},
                                                                      {"document", "metadataThickness"}}));
  // An object without any of the sections must give an empty list and not fail.
  EXPECT_TRUE(geometryValueEntries(Json::object()).empty());
}

TEST(GeometryValueInspection, LabelsOfParametersAndSources) {
  const auto t = [](const char* key) { return reconstructionText(key, "en"); };
  // The number behind the letter is kept apart from the translated part, so one text for "y"
  // serves every index.
  EXPECT_EQ(geometryParameterLabel("y3", "en"), t("y") + " 3");
  EXPECT_EQ(geometryParameterLabel("x12", "en"), t("x") + " 12");
  // The capital letter is not taken for a coordinate, so both keys end at the same general label.
  EXPECT_EQ(geometryParameterLabel("X12", "en"), geometryParameterLabel("unheard", "en"));
  EXPECT_EQ(geometryParameterLabel("angle", "en"), "Angle");  // a line's angle has its own label
  EXPECT_EQ(geometryParameterLabel("", "en"), t("previewDimension"));
  const Json doc = valuesDocument();
  EXPECT_EQ(geometrySourceLabel(doc, "frame:origin", "en"), t("frameConvention"));
  // "w" is also the value id of dimension d1, whose label would be the angle. The features are
  // searched first, so the rectangle's width wins.
  EXPECT_EQ(geometrySourceLabel(doc, "w", "en"),
            t("rectangle") + " \u00b7 " + geometryParameterLabel("width", "en"));
  // f2 stores no parameters, so this label comes from the prefix "f2." and the part after the last
  // dot.
  EXPECT_EQ(geometrySourceLabel(doc, "f2.radius", "en"),
            t("circle") + " \u00b7 " + geometryParameterLabel("radius", "en"));
  // Here the dimension is found by its own id, not by the id of its value.
  EXPECT_EQ(geometrySourceLabel(doc, "d1", "en"), geometryParameterLabel("angle", "en"));
  EXPECT_EQ(geometrySourceLabel(doc, "c1", "en"), reconstructionText("binding_parallel", "en"));
  // A reference that matches nothing still gets a readable text, the general relation.
  EXPECT_EQ(geometrySourceLabel(doc, "nothing", "en"), t("confirmedRelation"));
}

TEST(GeometryValueInspection, TileTexts) {
  const auto t = [](const char* key, const char* locale = "en") { return reconstructionText(key, locale); };
  const Json doc = valuesDocument();
  const auto entries = geometryValueEntries(doc);
  // Entry 0 is f1's width, the record with the fullest set of fields.
  const GeometryValueTile width = geometryValueTile(doc, entries[0], "en");
  EXPECT_EQ(width.icon, "check_circle_outline");
  // The stored 100 is an integer, so it prints without a fraction.
  EXPECT_EQ(width.title, geometryParameterLabel("width", "en") + ": 100 mm");
  // User input: the parents are not shown; the shared value id brings the dimension's tolerance.
  EXPECT_EQ(width.subtitle, t("previewConfirmed") + " \u00b7 " + t("previewNominal") + "\n" +
                                t("previewUserInput") + " \u00b7 f1\n" + t("previewUncertainty") +
                                ": \u00b10.2 mm\n" + t("bindingToleranceHelp") + ": -0.1 / +0.2 mm");
  // Entry 1 is y3, whose status "odd" and origin "elsewhere" are not listed and whose value and
  // uncertainty are null. It runs through the fallbacks: proposed for the status, unknown for the
  // rest.
  const GeometryValueTile unknown = geometryValueTile(doc, entries[1], "pl");
  EXPECT_EQ(unknown.icon, "help_outline");
  // The record has no unit, and the space in front of the unit stays, so the title ends in a
  // blank.
  EXPECT_EQ(unknown.title, t("y", "pl") + " 3: " + t("previewUnknown", "pl") + " ");
  EXPECT_EQ(unknown.subtitle, t("previewProposed", "pl") + " \u00b7 " + t("previewUnknown", "pl") + "\n" +
                                  t("previewUnknown", "pl") + " \u00b7 f1\n" + t("previewUncertainty", "pl") +
                                  ": " + t("previewUnknown", "pl"));
  // Entry 2 is the dimension's record. It shares the value id "w" with the confirmed width but
  // keeps its own status, rejected.
  EXPECT_EQ(geometryValueTile(doc, entries[2], "en").icon, "highlight_off");
  // Derived: each parent's label once, in first order, the number in the locale's form.
  const GeometryValueTile derived = geometryValueTile(doc, entries[3], "de");
  // The stored 8.5 takes the decimal comma in German.
  EXPECT_EQ(derived.title, geometryParameterLabel("diameter", "de") + ": 8,5 mm");
  // "f1.width" and "w" name the same parameter: its label once, first.
  const std::string parents = "\n" + t("derivedFrom", "de") + ": " + t("rectangle", "de") + " \u00b7 " +
                              geometryParameterLabel("width", "de");
  // The text starts with the line break and the heading, so finding it proves that the rectangle's
  // width is the first parent listed. An assert is used so that the whole subtitle is printed on
  // failure.
  ASSERT_NE(derived.subtitle.find(parents), std::string::npos) << derived.subtitle;
  // Equal first and last positions mean that the rectangle's name occurs once, although two
  // parents lead to it.
  EXPECT_EQ(derived.subtitle.find(t("rectangle", "de")), derived.subtitle.rfind(t("rectangle", "de")));
}

TEST(GeometryValueInspection, TheSectionListsAndSelects) {
  std::vector<std::string> selected;
  // The widget takes a GeometryDocument rather than plain JSON, so this test starts from a
  // document that fromJson can read.
  const auto document = geometry::GeometryDocument::fromJson(geometry::testing::baseDocument());
  kit::ui::WidgetTester tester({.surfaceSize = {640, 900}});
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [&](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        // The callback records the ids, so the test sees both which feature was selected and how
        // often.
        return make<material::Scaffold>(material::ScaffoldOptions{
            .body = make<GeometryValueInspection>(document, "en",
                                                  [&](const std::string& id) { selected.push_back(id); })});
      }}));
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.exists(find::byKey(kit::ui::Key("geometry-value:0"))));  // closed at first
  // The tiles are absent until the section is opened by a tap on its title. Settling afterwards
  // lets the opening finish before the tiles are looked for.
  tester.tap(find::text(reconstructionText("previewValues", "en")));
  tester.pumpAndSettle();
  // An assert, because the tap that follows needs the tile to be there.
  ASSERT_TRUE(tester.exists(find::byKey(kit::ui::Key("geometry-value:0"))));
  tester.tap(find::byKey(kit::ui::Key("geometry-value:0")));
  // One tap must report once, with the feature id of the first entry and not the tile's index or
  // the parameter.
  EXPECT_EQ(selected, (std::vector<std::string>{"plate"}));
  // The tile found above shows that the list is not empty, so subtracting 1 from the unsigned size
  // cannot wrap around. The last entry is the thickness, which belongs to the document and not to
  // a feature.
  const std::size_t last = geometryValueEntries(document.document()).size() - 1;
  EXPECT_EQ(geometryValueEntries(document.document())[last].featureId, "document");
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
