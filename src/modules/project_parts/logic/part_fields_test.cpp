// The part fields' rules, first texts and payload, and which parts the sheet-metal tool may open again.
#include "src/modules/project_parts/logic/part_fields.h"

#include <gtest/gtest.h>

#include "src/modules/project_parts/logic/part_sheet_support.h"
#include "src/modules/project_parts/testing/project_part_json.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using namespace testing;

// The numeric rows sit on both sides of each limit: 1000000 passes and 1000001 is refused, "0,01"
// passes and "0,009" is refused. Moving a limit means changing these pairs.
TEST(PartFields, EachFieldsRule) {
  const struct {
    const char* field;
    const char* text;
    bool refused;
  } cases[] = {
      {"name", "Wspornik", false},      {"name", "   ", true},          {"name", "", true},
      {"quantity", "1", false},         {"quantity", "1000000", false}, {"quantity", "0", true},
      {"quantity", "1000001", true},    {"quantity", "1.5", true},      {"quantity", "", true},
      {"quantity", " 12 ", false},      {"quantity", "-3", true},       {"quantity", "1e3", true},
      {"thickness", "", false},         {"thickness", "2,5", false},    {"thickness", "2.5", false},
      {"thickness", "0,01", false},     {"thickness", "0,009", true},   {"thickness", "100000", false},
      {"thickness", "100000,01", true}, {"thickness", "grubo", true},   {"thickness", "-1", true},
      {"material", "", false},          {"notes", "", false},
  };
  for (const auto& c : cases) {
    // Names the field and quotes the text, so that a blank input stays visible in a failure
    // message.
    SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
    EXPECT_EQ(partFieldError(c.field, c.text), c.refused);
  }
  // Each 'n' is one UTF-16 unit, so the string's length equals the counted length: 161 is one over
  // the limit, and 160 below just fits.
  EXPECT_TRUE(partFieldError("name", std::string(161, 'n')));
  EXPECT_FALSE(partFieldError("name", std::string(160, 'n')));
  EXPECT_TRUE(partFieldError("material", std::string(121, 'm')));
}

TEST(PartFields, PayloadTrimsTextsAndSendsNumbers) {
  // Each text exercises one conversion: outer spaces are cut, a blank material becomes null, and
  // the comma in "2,5" is read as a decimal mark.
  const PartFieldsInput input{
      .name = "  Wspornik L ", .quantity = "12", .material = "   ", .thickness = "2,5", .notes = " gięty "};
  // Compares the whole object, so an unexpected extra member fails too. The quantity must be the
  // number 12, not the text "12".
  EXPECT_EQ(partFieldsPayload(input, std::nullopt), (Json{{"name", "Wspornik L"},
                                                          {"quantity", 12},
                                                          {"material", nullptr},
                                                          {"thickness", 2.5},
                                                          {"notes", "gięty"}}));
  // Only the thickness differs from the valid input, so the null below can come from nothing else.
  PartFieldsInput empty = input;
  empty.thickness = "";
  EXPECT_EQ(partFieldsPayload(empty, std::nullopt)["thickness"], Json(nullptr));
  const Json reference = toolResultReference(ToolResultId::require(resultUuidOf(3)));
  const Json withReference = partFieldsPayload(input, reference);
  // An ASSERT and not an EXPECT, because the next line reads the first member and must not run on
  // an empty object.
  ASSERT_FALSE(withReference.members().empty());
  EXPECT_EQ(withReference.members()[0].key, "outputReference");
  EXPECT_EQ(withReference["outputReference"], reference);
  // One refused field is enough to make the whole payload throw: 0,009 lies under the lower bound
  // of 0.01, while the other fields stay valid.
  PartFieldsInput refused = input;
  refused.thickness = "0,009";
  EXPECT_THROW((void)partFieldsPayload(refused, std::nullopt), kit::FormatError);
}

TEST(PartFields, FirstTextsComeFromThePartThenTheInitialValues) {
  // Holds a string, an integer and a fraction, so each branch of initialText is reached. It has no
  // "material", which must come out as "" further down.
  const Json initial{{"name", "Z karty"}, {"quantity", 7}, {"notes", "BREVANTO · r1"}, {"thickness", 1.25}};
  const std::optional<ProjectPart> none;
  // With neither a part nor initial values, only the quantity has a default; the name stays "".
  EXPECT_EQ(partFieldText("quantity", none, std::nullopt, "pl"), "1");
  EXPECT_EQ(partFieldText("name", none, std::nullopt, "pl"), "");
  EXPECT_EQ(partFieldText("name", none, initial, "pl"), "Z karty");
  EXPECT_EQ(partFieldText("quantity", none, initial, "pl"), "7");
  // The same 1.25 is read in two languages: only the decimal mark may change, to a comma for "pl"
  // and not for "en".
  EXPECT_EQ(partFieldText("thickness", none, initial, "pl"), "1,25");
  EXPECT_EQ(partFieldText("thickness", none, initial, "en"), "1.25");
  EXPECT_EQ(partFieldText("material", none, initial, "en"), "");
  // The part's own values win field by field; a field it leaves empty takes the initial value.
  const std::optional<ProjectPart> part = partOf(1);
  // The initial values offer "Z karty" here, 7 for the quantity and 1.25 for the thickness, so
  // these three results show that the part wins.
  EXPECT_EQ(partFieldText("name", part, initial, "pl"), "Wspornik 1");
  EXPECT_EQ(partFieldText("quantity", part, initial, "pl"), "4");
  EXPECT_EQ(partFieldText("thickness", part, initial, "de"), "2,5");
  EXPECT_EQ(partFieldText("notes", part, initial, "pl"), "BREVANTO · r1");
}

// The sheet results are built alike except for their source data, so the differing answers come
// from that data: a sheet specification is editable, a drawing trace or none is not. A legacy
// sheet result is accepted as well.
TEST(CanEditProjectPartInSheet, OnlyPartsWithoutOutputOrWithASheetSpecification) {
  // Differs from otherData only in its kind; schema version and value are the same.
  const Json sheetData{{"kind", "sheet_specification"}, {"schemaVersion", 1}, {"value", Json::object()}};
  const Json otherData{{"kind", "drawing_trace"}, {"schemaVersion", 1}, {"value", Json::object()}};
  // The sheet results that use snapshotJson share this one STEP file, so the file cannot explain a
  // different answer.
  const Json files = Json::array({fileJson("step", "sheet-metal.step", "model/step", 120)});
  const struct {
    const char* name;
    Json part;
    bool editable;
  } cases[] = {
      {"made by hand", partJson(1), true},
      {"a legacy sheet result", partWithOutput(partJson(1), legacySnapshotJson(1)), true},
      {"a sheet result with its specification",
       partWithOutput(partJson(1), snapshotJson(1, {files[0]}, "sheet_metal", sheetData)), true},
      {"a sheet result with other source data",
       partWithOutput(partJson(1), snapshotJson(1, {files[0]}, "sheet_metal", otherData)), false},
      {"a sheet result without source data",
       partWithOutput(partJson(1), snapshotJson(1, {files[0]}, "sheet_metal")), false},
      {"a drawing result", partWithOutput(partJson(1), snapshotJson(1)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows hold JSON and pass through ProjectPart::fromJson, so the rule is tested on a parsed
    // part.
    EXPECT_EQ(canEditProjectPartInSheet(ProjectPart::fromJson(c.part)), c.editable);
  }
}

}  // namespace
}  // namespace talvaris::project_parts
