// The result candidates, their page and the reuse preview with its suggested fields.
#include "src/modules/project_parts/model/project_part_candidate.h"

#include <gtest/gtest.h>

#include "src/modules/project_parts/testing/project_part_json.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using namespace testing;

// Runs the candidate, page and preview readers on prepared input and compares the exact text of
// each refusal. candidateFailure calls the reader at once and gives back the error's text, or an
// empty string when nothing was thrown, so an accepted row simply expects "". It catches
// std::exception, which means the message is pinned but the error type is not. Each test walks a
// table of named rows; the last one also checks the values of a preview that was read.
std::string candidateFailure(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

TEST(ProjectPartCandidate, NeedsItsFiveTextsAndThePersonalOrigin) {
  // The refused rows each change or remove one member of this valid candidate, so a failing row
  // points at a single rule.
  const Json candidate = candidateJson(1);
  const struct {
    const char* name;
    Json json;
    std::string failure;
  } cases[] = {
      {"a candidate", candidate, ""},
      {"a sheet-metal one", candidateJson(2, "sheet_metal"), ""},
      {"another origin", withMember(candidate, "origin", "organization_result"),
       "Invalid project result candidate"},
      {"no origin", withoutMember(candidate, "origin"), "Invalid project result candidate"},
      {"a time that is no date", withMember(candidate, "createdAt", "now"),
       "Invalid project result candidate"},
      {"an id that is no UUID", withMember(candidate, "resultId", "r"), "Invalid project result candidate"},
      {"a version that is a number", withMember(candidate, "productVersion", 2),
       "Invalid project result candidate"},
      {"a tool key with a capital", withMember(candidate, "sourceKey", "Sheet"),
       "Invalid project result candidate"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure report; EXPECT does not stop the loop, so several rows can fail
    // in one run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(candidateFailure([&] { (void)ProjectPartCandidate::fromJson(c.json); }), c.failure);
  }
}

TEST(ProjectPartCandidatePage, HoldsFiftyDistinctResultsAndTheLastOnesIdAsCursor) {
  std::vector<ProjectPartCandidate> fifty;
  for (int i = 1; i <= 50; ++i) fifty.push_back(candidateOf(i));
  // Copied before the extra result is added, so fifty itself stays at the limit while fiftyOne is
  // one above it.
  std::vector<ProjectPartCandidate> fiftyOne = fifty;
  fiftyOne.push_back(candidateOf(51));
  const struct {
    const char* name;
    std::vector<ProjectPartCandidate> items;
    std::optional<std::string> cursor;
    std::string failure;
  } cases[] = {
      {"fifty with the last as cursor", fifty, resultUuidOf(50), ""},
      {"fifty-one", fiftyOne, std::nullopt, "Invalid project result page"},
      {"a cursor not the last", fifty, resultUuidOf(1), "Invalid project result page"},
      {"a cursor on an empty page", {}, resultUuidOf(1), "Invalid project result page"},
      {"a repeated result", {candidateOf(1), candidateOf(1)}, std::nullopt, "Invalid project result page"},
      {"an empty last page", {}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ToolResultId> cursor = c.cursor ? ToolResultId::from(*c.cursor) : std::nullopt;
    // The row is const and the page takes its items by value, so each call works on a copy and the
    // row stays intact.
    EXPECT_EQ(candidateFailure([&] { (void)ProjectPartCandidatePage::of(c.items, cursor); }), c.failure);
  }
}

TEST(ProjectPartReusePreview, ChecksTheFlagsTheSnapshotAndTheSuggestions) {
  const Json preview = previewJson(1);
  // The second argument is the sharing flag, the third the suggested fields; the rest of the
  // preview stays valid, so a refusal comes from the suggestions.
  const auto suggesting = [](Json fields) { return previewJson(1, true, std::move(fields)); };
  // Limits are tried close to the edge: 0.01 against 0.009 for the thickness, and 121 units of
  // material where 120 are allowed. In the last row the snapshot is well formed except that
  // retainedBytes no longer equals the sum of its file sizes, which shows that the snapshot
  // reader's own message comes through unchanged.
  const struct {
    const char* name;
    Json json;
    std::string failure;
  } cases[] = {
      {"a preview", preview, ""},
      {"all four suggestions",
       suggesting(Json{{"name", "Wspornik"}, {"quantity", 4}, {"material", "S235"}, {"thickness", 2.5}}), ""},
      {"a null suggestion counts as absent", suggesting(Json{{"material", nullptr}}), ""},
      {"a thickness of 0.01", suggesting(Json{{"thickness", 0.01}}), ""},
      {"a thickness of 0.009", suggesting(Json{{"thickness", 0.009}}), "Invalid project result suggestions"},
      {"a thickness over 100,000", suggesting(Json{{"thickness", 100000.5}}),
       "Invalid project result suggestions"},
      {"a fifth key", suggesting(Json{{"notes", "x"}}), "Invalid project result suggestions"},
      {"a blank name", suggesting(Json{{"name", " "}}), "Invalid project result suggestions"},
      {"a quantity of 0", suggesting(Json{{"quantity", 0}}), "Invalid project result suggestions"},
      {"a material of 121 units", suggesting(Json{{"material", std::string(121, 'm')}}),
       "Invalid project result suggestions"},
      {"suggestions that are a list", suggesting(Json::array({1})), "Invalid project result preview"},
      {"a run needed", withMember(preview, "executionRequired", true), "Invalid project result preview"},
      {"no sharing flag", withoutMember(preview, "shareRequired"), "Invalid project result preview"},
      {"a snapshot that is text", withMember(preview, "snapshot", "s"), "Invalid project result object"},
      {"a broken snapshot", withMember(preview, "snapshot", withMember(snapshotJson(1), "retainedBytes", 5)),
       "Invalid result size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(candidateFailure([&] { (void)ProjectPartReusePreview::fromJson(c.json); }), c.failure);
  }
  // The table only looks at failures, so the values are checked here. The flag is false this time,
  // unlike in the suggestion rows, and no suggestions are passed, so the optional must be empty.
  const ProjectPartReusePreview read = ProjectPartReusePreview::fromJson(previewJson(2, false));
  EXPECT_FALSE(read.shareRequired);
  EXPECT_FALSE(read.suggestedFields);
  EXPECT_EQ(read.snapshot["resultId"], Json(resultUuidOf(2)));
}

}  // namespace
}  // namespace talvaris::project_parts
