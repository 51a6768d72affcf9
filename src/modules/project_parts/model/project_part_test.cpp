// The part reader: each rule at its limit and one past it, the order of the messages, the immutable
// canonical copy, the copy `output` hands out, and the checked history version.
#include "src/modules/project_parts/model/project_part.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/modules/project_parts/testing/project_part_json.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using namespace testing;

// Runs a reader passed as a callable and gives its exception text, or "" if it returns normally.
// Taking a callable lets the part and the history version tables share one helper although their
// readers are different types.
std::string readFailure(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

std::string partFailure(const Json& json) {
  // The lambda may hold json by reference because readFailure calls it before this function
  // returns.
  return readFailure([&] { (void)ProjectPart::fromJson(json); });
}

// The letter x is one byte in UTF-8 and one unit in UTF-16, so the string's length is also its
// unit count.
std::string utf16Units(std::size_t count) {
  return std::string(count, 'x');
}
// Characters of two UTF-16 units each (U+1F529).
std::string astral(int count) {
  std::string text;
  // Appends four UTF-8 bytes that form one character and count as two UTF-16 units. For astral(80)
  // that is 320 bytes, 80 characters and 160 units: a limit counted in bytes would refuse it, and
  // one counted in characters would also accept astral(81) with its 162 units.
  for (int i = 0; i < count; ++i) text += "\xF0\x9F\x94\xA9";
  return text;
}

// Several rows pin down how a value is measured. A space, 159 letters and a space make 161 units
// and are refused, so the length is taken before any trimming. Quantity must be a JSON integer, so
// 4.0 fails, while thickness takes both 2.5 and the integer 3. An empty name together with a bad
// createdAt yields the part message, so the fields are checked before the timestamps.
TEST(ProjectPart, ReadsEachRuleAtItsLimitAndRefusesPastIt) {
  // Has neither output nor outputReference. The two must come together: adding just one of them to
  // this part gives "Invalid project part".
  const Json part = partJson(1);
  // Carries a result and its matching reference, so the rows that spoil the reference get past the
  // pairing rule and reach "Invalid project output reference". A broken snapshot inside it
  // surfaces with the snapshot reader's own text, such as "Invalid result size" for 121 retained
  // bytes.
  const Json withOutput = partWithOutput(part, snapshotJson(1));
  const struct {
    const char* name;
    Json json;
    // An exact message, with "" standing for acceptance; comparing the text is what makes the
    // order of the checks visible.
    std::string failure;
  } cases[] = {
      {"a part made by hand", part, ""},
      {"a part with a tool result", withOutput, ""},
      {"a name of 160 units", withMember(part, "name", utf16Units(160)), ""},
      {"a name of 161 units", withMember(part, "name", utf16Units(161)), "Invalid project part"},
      {"80 characters outside the basic plane (160 units)", withMember(part, "name", astral(80)), ""},
      {"81 characters outside the basic plane", withMember(part, "name", astral(81)), "Invalid project part"},
      {"160 units counted with the spaces around", withMember(part, "name", " " + utf16Units(159) + " "),
       "Invalid project part"},
      {"a name of spaces only", withMember(part, "name", "   "), "Invalid project part"},
      {"a quantity of 1,000,000", withMember(part, "quantity", 1000000), ""},
      {"a quantity of 1,000,001", withMember(part, "quantity", 1000001), "Invalid project part"},
      {"a quantity of 0", withMember(part, "quantity", 0), "Invalid project part"},
      {"a quantity written as 4.0", withMember(part, "quantity", 4.0), "Invalid project part"},
      {"a thickness of 0", withMember(part, "thickness", 0), "Invalid project part"},
      {"a negative thickness", withMember(part, "thickness", -1.5), "Invalid project part"},
      {"an infinite thickness", withMember(part, "thickness", std::numeric_limits<double>::infinity()),
       "Invalid project part"},
      {"a whole thickness", withMember(part, "thickness", 3), ""},
      {"no thickness", withoutMember(part, "thickness"), ""},
      {"a material that is no text", withMember(part, "material", 5), "Invalid project part"},
      {"schema 2", withMember(part, "schemaVersion", 2), "Invalid project part"},
      {"revision 0", withMember(part, "revision", 0), "Invalid project part"},
      {"a part id that is no UUID", withMember(part, "partId", "part-1"), "Invalid project part"},
      {"an organization id that is no UUID", withMember(part, "organizationId", "org"),
       "Invalid project part"},
      {"a reference without output",
       withMember(part, "outputReference", toolResultReference(ToolResultId::require(resultUuidOf(1)))),
       "Invalid project part"},
      {"an output without reference", withMember(part, "output", snapshotJson(1)), "Invalid project part"},
      {"a reference with a third entry",
       withMember(withOutput, "outputReference",
                  Json{{"kind", "tool_result"}, {"resultId", resultUuidOf(1)}, {"extra", 1}}),
       "Invalid project output reference"},
      {"a reference of another kind",
       withMember(withOutput, "outputReference", Json{{"kind", "upload"}, {"resultId", resultUuidOf(1)}}),
       "Invalid project output reference"},
      {"a reference to another result",
       withMember(withOutput, "outputReference", toolResultReference(ToolResultId::require(resultUuidOf(2)))),
       "Invalid project output reference"},
      {"a broken snapshot", partWithOutput(part, withMember(snapshotJson(1), "retainedBytes", 121)),
       "Invalid result size"},
      {"a creation time that is no date", withMember(part, "createdAt", "yesterday"),
       "Invalid project part timestamp"},
      {"an archive time that is no date", withMember(part, "archivedAt", 7),
       "Invalid project part timestamp"},
      {"a bad name before a bad time", withMember(withMember(part, "createdAt", "x"), "name", ""),
       "Invalid project part"},
      {"an approval right that is no flag", withMember(part, "canApproveCad", "yes"),
       "Invalid CAD permission"},
      {"a malformed review", withMember(part, "cadReview", reviewJson("ready", "different")),
       "Invalid CAD approval"},
      {"an array", Json::array({part}), "Invalid project part"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(partFailure(c.json), c.failure);
  }
}

TEST(ProjectPart, KeepsUnknownKeysAndReadsItsFields) {
  // Each withMember call returns a new value, so the edits are stacked by assigning back to json.
  // "labels" is the key the reader doesn't know and must still keep in json().
  Json json = withMember(partWithOutput(partJson(1), snapshotJson(1)), "labels", Json::array({"a"}));
  json = withMember(json, "canApproveCad", true);
  json = withMember(json, "cadReview", reviewJson());
  const ProjectPart part = ProjectPart::fromJson(json);
  EXPECT_EQ(part.json()["labels"], Json::array({"a"}));
  EXPECT_EQ(part.partId(), partUuidOf(1));
  EXPECT_EQ(part.name(), "Wspornik 1");
  EXPECT_EQ(part.quantity(), 4);
  EXPECT_EQ(part.material(), std::optional<std::string>("S235"));
  EXPECT_EQ(part.thickness(), std::optional<double>(2.5));
  EXPECT_FALSE(part.notes());
  EXPECT_FALSE(part.isArchived());
  EXPECT_TRUE(part.canApproveCad());
  // Guards the dereference below; an empty review would make the arrow access undefined.
  ASSERT_TRUE(part.cadReview());
  EXPECT_EQ(part.cadReview()->state, ProjectCadReviewState::ready);
}

// Changes the value returned by output() and then asks the part again, to show that the edit stays
// with the caller.
TEST(ProjectPart, OutputIsACopyTheCallerMayChange) {
  const ProjectPart part = ProjectPart::fromJson(partWithOutput(partJson(1), snapshotJson(1)));
  std::optional<Json> output = part.output();
  // Stops the test before the optional is dereferenced if the part has no output.
  ASSERT_TRUE(output);
  *output = kit::JsonObjectBuilder(*output).set("files", Json::array()).set("resultId", "changed").build();
  // A fresh call still gives the original result id and one file, although the local value now
  // says "changed" and lists none.
  EXPECT_EQ((*part.output())["resultId"], Json(resultUuidOf(1)));
  EXPECT_EQ((*part.output())["files"].size(), 1u);
  // A part without a tool result yields an empty optional, not a null or empty JSON object.
  EXPECT_FALSE(ProjectPart::fromJson(partJson(2)).output());
}

TEST(ProjectPart, TheCallersValueAndThePartShareNoState) {
  // The builder is kept after build() so that it can be changed once the part exists; a value
  // still sharing storage with the builder would then show "Changed" as the part's name.
  kit::JsonObjectBuilder source(partJson(1));
  const ProjectPart part = ProjectPart::fromJson(source.build());
  source.set("name", "Changed");
  EXPECT_EQ(part.name(), "Wspornik 1");
  // Every nested value is immutable: a changed copy is a new value and the part's stays.
  Json nested = part.json();
  // Assigns a rebuilt value to the local variable; the part goes on reading quantity 4.
  nested = kit::JsonObjectBuilder(nested).set("quantity", 9).build();
  EXPECT_EQ(part.quantity(), 4);
}

// Name and quantity sit inside the version's "snapshot" object, while revision and createdAt sit
// beside it, and faults at either level give the same message. A malformed review is the exception
// and keeps its own text, "Invalid CAD approval". The pair "stale" and "different" is accepted
// here, while "ready" and "different" is refused in the part table.
TEST(ProjectPartVersion, ChecksEveryFieldItShows) {
  const struct {
    const char* name;
    Json json;
    std::string failure;
  } cases[] = {
      {"a version", historyVersionJson(3), ""},
      {"with a review", historyVersionJson(3, "Wspornik", reviewJson("stale", "different")), ""},
      {"revision 0", withMember(historyVersionJson(3), "revision", 0), "Invalid part history version"},
      {"no time", withoutMember(historyVersionJson(3), "createdAt"), "Invalid part history version"},
      {"a time that is no date", withMember(historyVersionJson(3), "createdAt", "soon"),
       "Invalid part history version"},
      {"no snapshot", withoutMember(historyVersionJson(3), "snapshot"), "Invalid part history version"},
      {"a blank name", historyVersionJson(3, "  "), "Invalid part history version"},
      {"a quantity that is text",
       withMember(historyVersionJson(3), "snapshot", Json{{"name", "a"}, {"quantity", "4"}}),
       "Invalid part history version"},
      {"a malformed review", historyVersionJson(3, "a", reviewJson("approved")), "Invalid CAD approval"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes through readFailure directly, because partFailure is tied to ProjectPart.
    EXPECT_EQ(readFailure([&] { (void)ProjectPartVersion::fromJson(c.json); }), c.failure);
  }
  // Reads an accepted version once more for its values, since the table above shows acceptance but
  // discards the result.
  const ProjectPartVersion version = ProjectPartVersion::fromJson(historyVersionJson(3));
  EXPECT_EQ(version.revision, 3);
  EXPECT_EQ(version.createdAt, "2026-11-30T10:03:00Z");
  EXPECT_EQ(version.quantity, 4);
}

TEST(ProjectPartCreation, PayloadCarriesTheToolsValuesAndReference) {
  // The material is left empty on purpose: the payload must still contain the key, with null as
  // its value, instead of omitting it.
  const ProjectPartCreation creation{
      .name = "Osłona",
      .quantity = 2,
      .material = std::nullopt,
      .thickness = 1.5,
      .outputReference = toolResultReference(ToolResultId::require(resultUuidOf(4)))};
  // Compares whole objects, so a missing or additional key fails as well as a wrong value. The
  // parentheses around the expected Json keep the macro from splitting it at the commas inside the
  // braces.
  EXPECT_EQ(creation.payload(),
            (Json{{"name", "Osłona"},
                  {"quantity", 2},
                  {"material", nullptr},
                  {"thickness", 1.5},
                  {"outputReference", Json{{"kind", "tool_result"}, {"resultId", resultUuidOf(4)}}}}));
}

}  // namespace
}  // namespace talvaris::project_parts
