// The CAD review reader: the states, the verdict and approval consistency, the pinned references, and the
// kind of error each broken rule gives.
#include "src/modules/project_parts/model/project_part_cad.h"

#include <gtest/gtest.h>

#include "src/modules/project_parts/testing/project_part_json.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using namespace testing;

// Feeds hand-built review JSON to ProjectPartCadReview::fromJson and checks which inputs it reads,
// which it refuses and with what kind of error. In the table test, outcomeOf turns a thrown error
// into an Outcome and a text, so that a row can state both as plain data. Rows start from the
// shared helper reviewJson and change a member or two, with approved supplying the approval pair.
// The second test inspects the fields of a review that was read, which the table throws away.
enum class Outcome { reads, format, argument };

// Writes message only when one of the two error kinds is caught, so a caller needs a fresh string
// for each call. An exception of another type is not caught here and fails the running test.
Outcome outcomeOf(const Json& json, std::string* message) {
  try {
    (void)ProjectPartCadReview::fromJson(json);
    return Outcome::reads;
  } catch (const kit::FormatError& error) {
    *message = error.what();
    return Outcome::format;
  } catch (const kit::ArgumentError& error) {
    *message = error.what();
    return Outcome::argument;
  }
}

// Sets both halves of the approval pair together, because the reader refuses one without the
// other. The state stays as given, which lets the stale row carry an old approval too.
Json approved(Json review) {
  review = withMember(review, "approvedAt", "2026-12-01T09:30:00Z");
  return withMember(review, "approvedBy", versionUuidOf(77));
}

TEST(ProjectPartCadReview, StatesVerdictsAndTheApprovalPair) {
  const struct {
    const char* name;
    Json json;
    Outcome outcome;
    std::string message;
  } cases[] = {
      {"ready with a match", reviewJson("ready", "match"), Outcome::reads, ""},
      {"ready with a difference", reviewJson("ready", "different"), Outcome::format, "Invalid CAD approval"},
      {"approved with its time and approver", approved(reviewJson("approved")), Outcome::reads, ""},
      {"approved without a time", reviewJson("approved"), Outcome::format, "Invalid CAD approval"},
      {"approved with a difference", approved(reviewJson("approved", "different")), Outcome::format,
       "Invalid CAD approval"},
      {"a time without an approver", withMember(reviewJson("ready"), "approvedAt", "2026-12-01T09:30:00Z"),
       Outcome::format, "Invalid CAD approval"},
      {"an approver without a time", withMember(reviewJson("ready"), "approvedBy", versionUuidOf(7)),
       Outcome::format, "Invalid CAD approval"},
      {"stale with a difference and an old approval", approved(reviewJson("stale", "different")),
       Outcome::reads, ""},
      {"blocked and uncertain", reviewJson("blocked", "uncertain"), Outcome::reads, ""},
      {"unavailable alone", Json{{"state", "unavailable"}}, Outcome::reads, ""},
      {"an unknown state", reviewJson("pending"), Outcome::argument, ""},
      {"no state", withoutMember(reviewJson(), "state"), Outcome::argument, ""},
      {"an unknown verdict", reviewJson("blocked", "maybe"), Outcome::argument, ""},
      {"unknown layers", withMember(reviewJson(), "layers", "top"), Outcome::argument, ""},
      {"ready without a report", withoutMember(reviewJson(), "report"), Outcome::format,
       "Invalid document object"},
      {"a report version that is no id",
       withMember(reviewJson(), "report", withMember(cadRefJson(3, "r.pdf"), "versionId", "v3")),
       Outcome::format, "Invalid document identity"},
      {"a report version 0",
       withMember(reviewJson(), "report", withMember(cadRefJson(3, "r.pdf"), "version", 0)), Outcome::format,
       "Invalid document integer"},
      {"a reference without its name",
       withMember(reviewJson(), "dxf", withoutMember(cadRefJson(1, "a"), "safeFileName")), Outcome::argument,
       ""},
      {"an approval time that is no date", withMember(approved(reviewJson("approved")), "approvedAt", 5),
       Outcome::format, "Invalid document date"},
      {"an approver name that is no text", withMember(reviewJson(), "approvedByName", 3), Outcome::argument,
       ""},
      {"a list", Json::array({reviewJson()}), Outcome::format, "Invalid document object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    // The message is streamed so that a wrong outcome also shows which rule fired.
    EXPECT_EQ(outcomeOf(c.json, &message), c.outcome) << message;
    // An empty expected text skips this comparison. The ArgumentError rows use that: their kind is
    // checked, their wording is not.
    if (!c.message.empty()) EXPECT_EQ(message, c.message);
  }
}

TEST(ProjectPartCadReview, KeepsWhatTheSummaryShows) {
  Json json = withMember(approved(reviewJson("approved")), "approvedByName", "Anna Nowak");
  json = withMember(json, "layers", "geometry");
  const ProjectPartCadReview review = ProjectPartCadReview::fromJson(json);
  EXPECT_EQ(review.state, ProjectCadReviewState::approved);
  // An empty optional compares unequal to a plain value, so a missing verdict or missing layers
  // fails here without a separate presence check.
  EXPECT_EQ(review.verdict, ProjectCadVerdict::match);
  EXPECT_EQ(review.layers, ProjectCadLayers::geometry);
  // ASSERT ends the test when the report is missing; the next lines dereference it, which is
  // undefined for an empty optional.
  ASSERT_TRUE(review.report);
  EXPECT_EQ(review.report->versionId, versionUuidOf(3));
  EXPECT_EQ(review.report->version, 3);
  EXPECT_EQ(review.approvedByName, std::optional<std::string>("Anna Nowak"));
  EXPECT_TRUE(review.approvedAt);
  // With the state as the only member, the reader must leave the other fields empty instead of
  // refusing the review.
  const ProjectPartCadReview unavailable = ProjectPartCadReview::fromJson(Json{{"state", "unavailable"}});
  EXPECT_FALSE(unavailable.verdict);
  EXPECT_FALSE(unavailable.dxf);
}

}  // namespace
}  // namespace talvaris::project_parts
