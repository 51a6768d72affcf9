// A project part's sheet specification (the part's own values over the stored or a blank document) and
// the part a delivered result becomes.
#include "src/modules/sheet_parts/logic/sheet_part.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/core/errors.h"
#include "src/modules/project_parts/testing/project_part_json.h"
#include "src/tools/platform/sdk/tool_capability.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::sheet_parts {
namespace {

using kit::Json;
using namespace project_parts::testing;

// The defaults differ on purpose from those of part 1: quantity 2 against 4, DC01 against S235,
// 1.5 against 2.5, and a width of 240 against the blank sheet's 100. An expected value therefore
// tells which source it came from.
Json sheetDocument(const char* name = "Osłona", Json material = "DC01", Json thickness = 1.5) {
  return Json{{"schemaVersion", 1},
              {"partId", "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"},
              {"revision", 3},
              {"name", name},
              {"outer", Json{{"kind", "rectangle"}, {"width", 240}, {"height", 120}}},
              {"cuts", Json::array()},
              {"material", std::move(material)},
              {"thickness", std::move(thickness)},
              {"quantity", 2}};
}

// Stores one document in either of the two places storedSpecification reads: under sourceData's
// value for schema 2, under "specification" for the legacy form. Both must open as the same sheet.
Json sheetOutput(const Json& document, int schema) {
  const Json files = Json::array({fileJson("dxf", "part.dxf", "application/dxf", 120)});
  if (schema == 2) {
    // The schemaVersion written here belongs to the sourceData wrapper. The one that
    // storedSpecification tests sits at the top level of the output.
    return snapshotJson(1, {files[0]}, "sheet_metal",
                        Json{{"kind", "sheet_specification"}, {"schemaVersion", 1}, {"value", document}});
  }
  return withMember(legacySnapshotJson(1), "specification", document);
}

// Part 1 ("Wspornik 1", 4 pieces, S235, 2.5 mm) with its material and thickness as given.
Json partWith(Json material, Json thickness) {
  // A null argument makes the part one without that value, which is how the cases reach the
  // branches where nothing is written over the document.
  return withMember(withMember(partJson(1), "material", std::move(material)), "thickness",
                    std::move(thickness));
}

// Turns an outcome into one comparable string: the first issue's code for a tool failure, the
// message for another exception, and an empty string when the action returns normally. The tool
// failure is caught first because handlers are tried in order, and the general one would give its
// message in place of the code.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ToolExecutionFailure& failure) {
    return failure.issues().front().failureCode;
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

TEST(ProjectPartSheetSpecification, ThePartsOwnValuesGoOverTheStoredOrABlankDocument) {
  struct Case {
    const char* name;
    Json part;
    double width;
    Json material;
    Json thickness;
  };
  // The cases cross the document's source (blank, schema 1, schema 2) with a part that has or
  // lacks its own material and thickness. In the last one the part has neither, so DC01 and 1.5
  // come through from the stored sheet, while name and quantity are still the part's.
  const Case cases[] = {
      {"a part made by hand: a blank 100 by 60", partJson(1), 100, "S235", 2.5},
      {"a part made by hand without material", partWith(nullptr, nullptr), 100, nullptr, nullptr},
      {"schema 1: the stored outline, the part's material",
       partWithOutput(partJson(1), sheetOutput(sheetDocument(), 1)), 240, "S235", 2.5},
      {"schema 2: the stored outline, the part's material",
       partWithOutput(partJson(1), sheetOutput(sheetDocument(), 2)), 240, "S235", 2.5},
      {"a part without material keeps the document's",
       partWithOutput(partWith(nullptr, nullptr), sheetOutput(sheetDocument(), 2)), 240, "DC01", 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json json = projectPartSheetSpecification(partFrom(c.part)).toJson();
    EXPECT_EQ(json["name"].asString(), "Wspornik 1");
    EXPECT_EQ(json["quantity"].asInt(), 4);
    EXPECT_EQ(json["outer"]["width"].asDouble(), c.width);
    EXPECT_EQ(json["material"], c.material);
    // An expected null means the merged document has no thickness at all, so it is checked as null
    // and not read as a number.
    if (c.thickness.isNull()) {
      EXPECT_TRUE(json["thickness"].isNull());
    } else {
      EXPECT_EQ(json["thickness"].asDouble(), c.thickness.asDouble());
    }
  }
}

TEST(ProjectPartSheetSpecification, APartTheDesignerCannotOpenOrABrokenDocumentIsRefused) {
  struct Case {
    const char* name;
    Json part;
    std::string failure;
  };
  // The two refusals come from different steps. The drawing is stopped by
  // canEditProjectPartInSheet before its output is read. The rotated cut passes that check, is
  // merged with the part's values and fails in SheetSpecification::fromJson, hence an issue code
  // and not a message.
  const Case cases[] = {
      {"a drawing result", partWithOutput(partJson(1), snapshotJson(1)),
       "This result is not a sheet specification"},
      {"a stored cut rotated by 45",
       partWithOutput(partJson(1), sheetOutput(withMember(sheetDocument(), "cuts",
                                                          Json::array({Json{{"id", "cut_1"},
                                                                            {"kind", "rectangle"},
                                                                            {"x", 10},
                                                                            {"y", 10},
                                                                            {"width", 5},
                                                                            {"height", 5},
                                                                            {"rotation", 45}}})),
                                               2)),
       "sheet.invalid_specification"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf([&] { (void)projectPartSheetSpecification(partFrom(c.part)); }), c.failure);
  }
}

// Builds a result with one fixed artifact. Durability, id and provenance vary, the three things
// sheetPartFromResult decides on.
ToolCapabilityResult resultOf(bool durable, const std::string& id, Json provenance) {
  return ToolCapabilityResult({.isDurable = durable,
                               .resultId = toolResultId(id),
                               .operationId = toolOperationId("a1111111-1111-4111-8111-111111111111"),
                               .artifacts = {ToolArtifactDescriptor({.artifactId = toolArtifactId("outline"),
                                                                     .safeFileName = "part.dxf",
                                                                     .mimeType = "application/dxf",
                                                                     .sha256 = std::string(64, 'a'),
                                                                     .byteLength = 120})},
                               .provenance = std::move(provenance)});
}

TEST(SheetPartFromResult, ADurableResultBecomesThePartOfItsSpecification) {
  const std::string id = "7d9e2c4a-1b3f-4c5d-8e6f-0a1b2c3d4e5f";
  const project_parts::ProjectPartCreation creation =
      sheetPartFromResult(resultOf(true, id, Json{{"specification", sheetDocument()}}), toolResultId(id));
  EXPECT_EQ(creation.name, "Osłona");
  EXPECT_EQ(creation.quantity, 2);
  EXPECT_EQ(creation.material, std::optional<std::string>("DC01"));
  EXPECT_EQ(creation.thickness, std::optional<double>(1.5));
  EXPECT_EQ(creation.outputReference, (Json{{"kind", "tool_result"}, {"resultId", id}}));
  // With material and thickness null in the specification, the optionals must stay empty and not
  // hold an empty string or zero.
  const project_parts::ProjectPartCreation bare = sheetPartFromResult(
      resultOf(true, id, Json{{"specification", sheetDocument("Osłona", nullptr, nullptr)}}),
      toolResultId(id));
  EXPECT_FALSE(bare.material.has_value());
  EXPECT_FALSE(bare.thickness.has_value());

  struct Case {
    const char* name;
    bool durable;
    std::string asked;
    Json provenance;
    std::string failure;
  };
  // Each case breaks one condition and keeps the other two valid, so the expected failure can come
  // from just one check. In the last case the asked id differs from the result's own in its first
  // digit, 8 against 7.
  const Case cases[] = {
      {"a free run from the adapter's cache", false, id, Json{{"specification", sheetDocument()}},
       "sheet.durable_required"},
      {"no specification", true, id, Json{{"toolKey", "sheet_metal"}}, "sheet.invalid_specification"},
      {"the reply of another result", true, "8d9e2c4a-1b3f-4c5d-8e6f-0a1b2c3d4e5f",
       Json{{"specification", sheetDocument()}}, "Invalid part result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is always built with the fixed id, while the case's id is passed as the one asked
    // for. That is how a mismatch arises.
    EXPECT_EQ(failureOf([&] {
                (void)sheetPartFromResult(resultOf(c.durable, id, c.provenance), toolResultId(c.asked));
              }),
              c.failure);
  }
}

TEST(SheetPartResultId, OnlyAToolUuidNamesAResult) {
  const struct {
    const char* name;
    std::string text;
    std::string failure;
  } cases[] = {
      {"a result id", "7d9e2c4a-1b3f-4c5d-8e6f-0a1b2c3d4e5f", ""},
      {"not a UUID", "wynik-1", "Invalid part result"},
      {"blank", "  ", "Invalid part result"},
      {"padded", " 7d9e2c4a-1b3f-4c5d-8e6f-0a1b2c3d4e5f", "Invalid part result"},
      {"upper case", "7D9E2C4A-1B3F-4C5D-8E6F-0A1B2C3D4E5F", "Invalid part result"},
      {"variant c", "7d9e2c4a-1b3f-4c5d-ce6f-0a1b2c3d4e5f", "Invalid part result"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For the valid id the inner check runs and proves that the text comes back unchanged. For the
    // others sheetPartResultId throws before the comparison, and failureOf returns the message.
    EXPECT_EQ(failureOf([&] { EXPECT_EQ(sheetPartResultId(c.text).value(), c.text); }), c.failure);
  }
}

}  // namespace
}  // namespace talvaris::sheet_parts
