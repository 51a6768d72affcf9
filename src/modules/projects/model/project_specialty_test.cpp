// The activity reader: names counted in code points as sent, the identity, revision and date rules.
#include "src/modules/projects/model/project_specialty.h"

#include <gtest/gtest.h>

#include "kit/json/testing/reply_checks.h"
#include "src/modules/projects/testing/project_work_json.h"

namespace talvaris::projects {
namespace {

using kit::Json;

// Checks the activity reader through its failure texts, with an empty text for an accepted entry.
// Limits are tried with characters of several bytes, so a reader that counted bytes or UTF-16
// units would fail, and one row breaks two rules at once to fix the order of checks. The helpers
// turn a read into its message and build long names.
std::string specialtyFailure(const Json& value) {
  return kit::testing::failureOf([&] { (void)ProjectSpecialty::fromJson(value); });
}

// Works with a string as the unit because "ż" and an emoji take several bytes in UTF-8, which the
// fill constructor of std::string cannot repeat.
std::string repeated(const std::string& unit, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

TEST(ProjectSpecialtyReader, CountsCodePointsAsSentAndChecksInOrder) {
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  const Json valid = testing::specialtyJson(1);
  // One hundred "ż" take 200 bytes and one hundred such emoji take 400 bytes or 200 UTF-16 units,
  // yet both names are exactly at the limit of 100 code points. Blanks count too: 98 letters and
  // two blanks make 100, 99 and two make 101. The row with a bad id and a bad name expects the
  // name's message, since the name is checked first.
  const Row rows[] = {
      {"name of 100 code points", kit::testing::jsonWith(valid, {"name"}, repeated("ż", 100)), ""},
      {"name of 101 with blanks", kit::testing::jsonWith(valid, {"name"}, " " + repeated("ż", 99) + " "),
       "Invalid specialty"},
      {"name of 100 with blanks", kit::testing::jsonWith(valid, {"name"}, " " + repeated("ż", 98) + " "), ""},
      {"name of emoji counts once each", kit::testing::jsonWith(valid, {"name"}, repeated("😀", 100)), ""},
      {"blank name", kit::testing::jsonWith(valid, {"name"}, "   "), "Invalid specialty"},
      {"empty brief", kit::testing::jsonWith(valid, {"brief"}, ""), ""},
      {"brief of 4001", kit::testing::jsonWith(valid, {"brief"}, std::string(4001, 'b')),
       "Invalid specialty"},
      {"brief missing", kit::testing::jsonWithout(valid, {"brief"}), "Invalid specialty"},
      {"bad id and bad name",
       kit::testing::jsonWith(kit::testing::jsonWith(valid, {"name"}, " "), {"specialtyId"}, "s"),
       "Invalid specialty"},
      {"malformed project", kit::testing::jsonWith(valid, {"projectId"}, "p-1"),
       "Invalid specialty identity"},
      {"revision 0", kit::testing::jsonWith(valid, {"revision"}, 0), "Invalid specialty revision"},
      {"archivedAt 5", kit::testing::jsonWith(valid, {"archivedAt"}, 5), "Invalid specialty date"},
      {"archivedAt a time", kit::testing::jsonWith(valid, {"archivedAt"}, "2025-05-01T10:00:00Z"), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(specialtyFailure(row.value), row.failure);
  }
  // The message for "soon" comes from the date-time reader, so the test only asks that there is
  // one.
  EXPECT_NE(specialtyFailure(kit::testing::jsonWith(valid, {"archivedAt"}, "soon")), "");
  const ProjectSpecialty read =
      ProjectSpecialty::fromJson(kit::testing::jsonWith(valid, {"name"}, " Spawanie "));
  EXPECT_EQ(read.name, " Spawanie ");
  EXPECT_FALSE(read.isArchived());
}

}  // namespace
}  // namespace talvaris::projects
