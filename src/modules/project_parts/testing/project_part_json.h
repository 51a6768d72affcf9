// Test-only: valid JSON of the project parts of the projects' test organization: parts, tool-result
// snapshots of both versions, CAD reviews, result candidates and previews.
//
//   kit::Json part = talvaris::project_parts::testing::partJson(1);   // "Wspornik 1" · 4 of project 1
//   kit::Json withFile = withMember(partJson(1), "output", snapshotJson(...));
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/modules/project_documents/testing/project_document_json.h"
#include "src/modules/project_parts/model/project_part.h"
#include "src/modules/project_parts/model/project_part_candidate.h"

namespace talvaris::project_parts::testing {

using project_documents::testing::versionUuidOf;
using project_documents::testing::withMember;
using project_documents::testing::withoutMember;
using projects::testing::kOrg;
using projects::testing::kOtherOrg;
using projects::testing::projectUuidOf;

// Builds the JSON of parts, results, files and reviews from small integers, so a test that uses
// the same number twice gets the same ids. The id and hash helpers feed the file and snapshot
// builders, and these feed the previews and the parts that carry an output. partOf, partFrom and
// candidateOf pass the finished JSON through the models' own fromJson instead of filling the
// models by hand. Values without a parameter are varied by replacing members of the returned JSON,
// as partWithOutput does.
inline std::string partUuidOf(int n) {
  // The prefix has 24 characters and the number twelve digits, so 36 characters and the closing
  // null fit in 40 bytes. Part 1 ends in 000000000001; a negative n would put a minus sign into
  // the id.
  char text[40];
  std::snprintf(text, sizeof text, "7a1b2c3d-1b2c-4d3e-8f40-%012d", n);
  return text;
}
// The prefix differs from partUuidOf's, so part 1 and result 1 have different ids. snapshotJson
// also takes its document ids from here at 100 + n, so result 101 has the same id as the document
// of result 1.
inline std::string resultUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "9c8b7a6d-1b2c-4d3e-9f40-%012d", n);
  return text;
}
// Callers pass a label rather than file content, so equal labels give equal hashes.
inline std::string hashOf(const std::string& text) {
  return kit::sha256Hex(text);
}

// One manifest entry of `bytes` bytes.
inline kit::Json fileJson(const std::string& artifactId, const std::string& name, const std::string& mime,
                          std::int64_t bytes) {
  // The hash comes from the artifact id, so two entries with the same id but different sizes still
  // carry the same sha256.
  return kit::Json{{"artifactId", artifactId},
                   {"safeFileName", name},
                   {"mimeType", mime},
                   {"sha256", hashOf(artifactId)},
                   {"byteLength", bytes}};
}

// Files of 120 and 300 bytes give 420, and an empty list gives 0.
inline std::int64_t sizeOf(const std::vector<kit::Json>& files) {
  std::int64_t total = 0;
  for (const kit::Json& file : files) total += file["byteLength"].asInt();
  return total;
}

// A version-2 snapshot of result n (the drawing tool unless another key is given) with these files.
inline kit::Json snapshotJson(
    int n, std::vector<kit::Json> files = {fileJson("dxf", "part.dxf", "application/dxf", 120)},
    const std::string& sourceKey = "drawing_to_dxf", kit::Json sourceData = nullptr) {
  // Summed before the files are moved into the object below, so that retainedBytes agrees with the
  // listed files.
  const std::int64_t total = sizeOf(files);
  // Snapshot 1 names result 1 and document 101. Both model hashes are the same for every n, so
  // they cannot tell two snapshots apart.
  return kit::Json{{"schemaVersion", 2},
                   {"sourceKey", sourceKey},
                   {"resultId", resultUuidOf(n)},
                   {"productVersion", "2.4.1"},
                   {"retainedBytes", total},
                   {"files", kit::Json::array(std::move(files))},
                   {"model", kit::Json{{"schemaId", "talvaris.geometry_document"},
                                       {"schemaVersion", 1},
                                       {"documentId", resultUuidOf(100 + n)},
                                       {"revision", 3},
                                       {"documentHash", hashOf("document")},
                                       {"geometryHash", hashOf("geometry")}}},
                   {"sourceData", std::move(sourceData)}};
}

// A legacy (version 1) sheet-metal snapshot.
inline kit::Json legacySnapshotJson(int n) {
  // This version keeps both hashes at the top level beside a specification, where snapshotJson
  // nests them in model. retainedBytes is written by hand and equals the one file's 300 bytes, so
  // the two change together.
  return kit::Json{{"schemaVersion", 1},
                   {"sourceKey", "sheet_metal"},
                   {"resultId", resultUuidOf(n)},
                   {"productVersion", "1.9.0"},
                   {"retainedBytes", 300},
                   {"files", kit::Json::array({fileJson("step", "sheet-metal.step", "model/step", 300)})},
                   {"specification", kit::Json{{"name", "Osłona"}, {"thickness", 2}}},
                   {"documentHash", hashOf("document")},
                   {"geometryHash", hashOf("geometry")}};
}

// n is both the number behind the version id and the version shown, so reference 2 reads as
// version 2.
inline kit::Json cadRefJson(int n, const std::string& name) {
  return kit::Json{{"versionId", versionUuidOf(n)}, {"safeFileName", name}, {"version", n}};
}

// A review in `state` with `verdict` of DXF 1, STEP 2 and report 3.
inline kit::Json reviewJson(const std::string& state = "ready", const std::string& verdict = "match") {
  // The approval members stay null for every state, so a test of an approved review that needs an
  // approver has to set them itself.
  return kit::Json{{"state", state},
                   {"verdict", verdict},
                   {"layers", "all"},
                   {"dxf", cadRefJson(1, "rzut.dxf")},
                   {"step", cadRefJson(2, "model.step")},
                   {"report", cadRefJson(3, "dxf-step-preflight.pdf")},
                   {"approvedAt", nullptr},
                   {"approvedBy", nullptr},
                   {"approvedByName", nullptr}};
}

// Part n of project 1 of kOrg: "Wspornik n", quantity 4, revision 2, made by hand.
inline kit::Json partJson(int n, const std::string& org = kOrg, int project = 1) {
  // The part id follows n alone: partJson(1) and partJson(1, kOtherOrg) have the same partId in
  // different organizations. output and outputReference start as null together.
  return kit::Json{{"schemaVersion", 1},
                   {"partId", partUuidOf(n)},
                   {"organizationId", org},
                   {"projectId", projectUuidOf(project)},
                   {"revision", 2},
                   {"name", "Wspornik " + std::to_string(n)},
                   {"quantity", 4},
                   {"material", "S235"},
                   {"thickness", 2.5},
                   {"notes", nullptr},
                   {"outputReference", nullptr},
                   {"output", nullptr},
                   {"createdAt", "2026-11-30T10:00:00Z"},
                   {"updatedAt", "2026-11-30T10:05:00Z"},
                   {"archivedAt", nullptr},
                   {"cadReview", nullptr},
                   {"canApproveCad", false}};
}

// The part with a tool result's snapshot as its output.
inline kit::Json partWithOutput(kit::Json part, kit::Json snapshot) {
  // The result id is read before the snapshot is moved into the part, and it makes the reference
  // and the output name the same result.
  kit::Json reference{{"kind", "tool_result"}, {"resultId", snapshot["resultId"]}};
  return withMember(withMember(part, "output", std::move(snapshot)), "outputReference", std::move(reference));
}

inline ProjectPart partOf(int n) {
  return ProjectPart::fromJson(partJson(n));
}
// For parts changed as JSON first, for example with withMember around partJson(1).
inline ProjectPart partFrom(const kit::Json& json) {
  return ProjectPart::fromJson(json);
}

inline kit::Json candidateJson(int n, const std::string& sourceKey = "drawing_to_dxf") {
  // The day ends in n % 10, so candidates 1 to 9 date from the 21st to the 29th in order, while 10
  // falls on the 20th and 11 shares its time with 1.
  return kit::Json{{"resultId", resultUuidOf(n)},
                   {"sourceKey", sourceKey},
                   {"productVersion", "2.4.1"},
                   {"origin", "personal_result"},
                   {"createdAt", "2026-11-2" + std::to_string(n % 10) + "T08:00:00Z"}};
}
inline ProjectPartCandidate candidateOf(int n, const std::string& sourceKey = "drawing_to_dxf") {
  return ProjectPartCandidate::fromJson(candidateJson(n, sourceKey));
}

inline kit::Json previewJson(int n, bool shareRequired = true, kit::Json suggested = nullptr) {
  // The snapshot is the default one for n, so a preview of another tool needs this member
  // replaced. Without suggestions, suggestedFields is present as null.
  return kit::Json{{"snapshot", snapshotJson(n)},
                   {"suggestedFields", std::move(suggested)},
                   {"shareRequired", shareRequired},
                   {"executionRequired", false}};
}

inline kit::Json historyVersionJson(int revision, const std::string& name = "Wspornik 1",
                                    kit::Json review = nullptr) {
  // The last digit of the revision becomes the minute: revision 3 dates from 10:03, and revisions
  // 2 and 12 share one time. The snapshot here holds part fields, not a tool result.
  return kit::Json{
      {"revision", revision},
      {"createdAt", "2026-11-30T10:0" + std::to_string(revision % 10) + ":00Z"},
      {"snapshot", kit::Json{{"name", name}, {"quantity", 4}, {"cadReview", std::move(review)}}}};
}

}  // namespace talvaris::project_parts::testing
