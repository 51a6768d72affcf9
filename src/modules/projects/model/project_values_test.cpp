// Wire dates, ids and the enumerations of projects.
#include "src/modules/projects/model/project_values.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/testing/reply_checks.h"

namespace talvaris::projects {
namespace {

// Pins the wire forms a project record accepts: calendar dates, their padded output, the
// identifier test and the two enumerations. Refusals are compared by message text, so a reworded
// error fails here just as a changed rule does. The tests share no state and can run in any order.
TEST(ParseProjectDate, AcceptsOnlyDaysThatExistInTheExactForm) {
  struct Row {
    const char* name;
    kit::Json value;
    const char* outcome;  // the ISO day, "none" or the refusal
  };
  const Row rows[] = {
      {"leap day", "2024-02-29", "2024-02-29"},
      {"leap day of a common year", "2023-02-29", "Invalid project date"},
      {"month 13", "2024-13-01", "Invalid project date"},
      {"one-digit month", "2024-1-01", "Invalid project date"},
      {"with a time", "2024-01-01T00:00", "Invalid project date"},
      {"non-ASCII digits", "２０２４-01-01", "Invalid project date"},
      {"year zero", "0000-01-01", "Invalid project date"},
      {"a number", 20240101, "Invalid project date"},
      {"null", nullptr, "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string outcome;
    // The day, "none" and the refusal are folded into one text, so a single comparison covers the
    // three results. Only kit::FormatError is caught; another exception type escapes and fails the
    // test.
    try {
      const std::optional<kit::Date> date = parseProjectDate(row.value);
      outcome = date ? date->toIsoString() : "none";
    } catch (const kit::FormatError& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, row.outcome);
  }
}

TEST(ProjectDateValue, PadsTheYearToFourDigits) {
  // Year 25 is the case that needs padding: printed as a plain number it would give "25-03-07",
  // which the strict reader's four-digit form excludes.
  EXPECT_EQ(projectDateValue(kit::Date(25, 3, 7)), "0025-03-07");
  EXPECT_EQ(projectDateValue(kit::Date(2025, 3, 7)), "2025-03-07");
  EXPECT_EQ(projectDateValue(std::optional<kit::Date>()), std::nullopt);
}

TEST(IsProjectUuid, ChecksVersionAndVariantIgnoringCase) {
  EXPECT_TRUE(isProjectUuid("0f3e2d1c-4b5a-4c6d-9e8f-000000000001"));
  EXPECT_TRUE(isProjectUuid("0F3E2D1C-4B5A-4C6D-AE8F-00000000000A"));
  EXPECT_FALSE(isProjectUuid("0f3e2d1c-4b5a-0c6d-9e8f-000000000001"));  // version 0
  EXPECT_FALSE(isProjectUuid("0f3e2d1c-4b5a-4c6d-ce8f-000000000001"));  // variant c
  // The first hyphen is gone and the last group has 13 digits, so the length is still 36 and a
  // length check alone would let it through.
  EXPECT_FALSE(isProjectUuid("0f3e2d1c4b5a-4c6d-9e8f-0000000000001"));
  EXPECT_FALSE(isProjectUuid("g f3e2d1c-4b5a-4c6d-9e8f-00000000000"));
}

TEST(ProjectEnumerations, ReadTheirWireValuesOnly) {
  EXPECT_EQ(parseProjectStatus(kit::Json("on_hold")), ProjectStatus::onHold);
  EXPECT_EQ(wireValue(ProjectStatus::inProgress), "in_progress");
  EXPECT_EQ(kit::testing::failureOf([] { (void)parseProjectStatus(kit::Json(nullptr)); }),
            "Invalid project status");
  // A null pointer stands for an absent member and gives none, whereas a status has no such case
  // and refuses null.
  EXPECT_EQ(parseProjectPurpose(nullptr), std::nullopt);
  const kit::Json internal("internal_project");
  EXPECT_EQ(parseProjectPurpose(&internal), ProjectPurpose::internalProject);
  const kit::Json other("other");
  EXPECT_EQ(kit::testing::failureOf([&] { (void)parseProjectPurpose(&other); }), "Invalid project purpose");
}

}  // namespace
}  // namespace talvaris::projects
