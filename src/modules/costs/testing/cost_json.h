// Test-only: the ids and JSON of valid costs, pages, histories and summaries of one test organization.
//
//   kit::Json reply = talvaris::costs::testing::costJson(1);   // a standalone PLN material cost of kOrg
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/modules/costs/model/cost_entry.h"
#include "src/modules/costs/model/costs_summary.h"
#include "src/modules/projects/testing/project_json.h"

namespace talvaris::costs::testing {

using projects::testing::kOrg;
using projects::testing::kOtherOrg;

// A cost id that differs by its last digits ("...000000000007").
inline std::string costUuidOf(int n) {
  // The fixed part has 24 characters and the padded number 12, so the id takes 36 plus the
  // terminator and fits in 40. A number below 12 digits is filled with zeros: 7 ends in
  // "000000000007".
  char text[40];
  std::snprintf(text, sizeof text, "7d1c2b3a-5e4f-4a6b-8c7d-%012d", n);
  return text;
}
inline const std::string kProject = projects::testing::projectUuidOf(1);

// The default subject is kProject, so two calls without arguments give equal targets that a test
// can compare.
inline CostTargetRef projectTarget(const std::string& projectId = kProject) {
  return CostTargetRef{.namespaceName = "projects", .subjectId = projectId};
}

// A valid cost of `org` (revision 2, 123.45 PLN net, material, 2026-11-04); with `target` booked against it.
inline kit::Json costJson(int n, const std::string& org = kOrg,
                          const std::optional<CostTargetRef>& target = std::nullopt) {
  kit::JsonObjectBuilder json;
  // amountMinor is a JSON number here, 12345 for 123.45 PLN, unlike the decimal text that a
  // summary total carries.
  json.set("schemaVersion", 1)
      .set("costId", costUuidOf(n))
      .set("organizationId", org)
      .set("description", "Rury miedziane " + std::to_string(n))
      .set("currency", "PLN")
      .set("revision", 2)
      .set("amountMinor", 12345)
      .set("category", "material")
      .set("amountBasis", "net")
      .set("occurredOn", "2026-11-04")
      .set("archivedAt", nullptr);
  // The reference and its snapshot go together: both are filled from the target, or both are null.
  // The snapshot repeats the namespace and subject and adds the label to show.
  if (target) {
    json.set("targetRef", target->toJson());
    json.set("targetSnapshot", kit::Json{{"namespace", target->namespaceName},
                                         {"subjectId", target->subjectId},
                                         {"label", "Modernizacja kotłowni"}});
  } else {
    json.set("targetRef", nullptr).set("targetSnapshot", nullptr);
  }
  // A null sourceRef makes this a cost entered by hand rather than one owned by another module;
  // workTimeSource() gives the other form.
  json.set("sourceRef", nullptr)
      .set("createdAt", "2026-11-04T08:00:00Z")
      .set("updatedAt", "2026-11-05T09:30:00Z");
  return json.build();
}

// Goes through the real reader, so a fixture that breaks a rule of CostEntry fails here and not
// later in the test.
inline CostEntry costOf(int n, const std::string& org = kOrg,
                        const std::optional<CostTargetRef>& target = std::nullopt) {
  return CostEntry::fromJson(costJson(n, org, target));
}

// A source reference of a cost derived from approved work time.
inline kit::Json workTimeSource() {
  // The subject borrows costUuidOf(900) merely as a well-formed id, with a number far from the
  // small ones used for costs.
  return kit::Json{{"namespace", "workforce_time"},
                   {"subjectId", costUuidOf(900)},
                   {"sourceRevision", 1},
                   {"costingRevision", 1},
                   {"state", "applied"}};
}

// Amount and count are taken as text and not checked, so a test can pass numbers beyond 64 bits or
// deliberately malformed ones.
inline kit::Json summaryTotalJson(const char* currency, const char* basis, const char* category,
                                  const char* amount, const char* count = "1") {
  return kit::Json{{"currency", currency},
                   {"amountBasis", basis},
                   {"category", category},
                   {"amountMinor", amount},
                   {"entryCount", count}};
}

// A missing target is written as an explicit null, because the reader refuses a summary without
// the targetRef member.
inline kit::Json summaryJson(std::vector<kit::Json> totals, const std::string& org = kOrg,
                             const std::optional<CostTargetRef>& target = std::nullopt) {
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", org},
                   {"recordedCostsOnly", true},
                   {"targetRef", target ? target->toJson() : kit::Json(nullptr)},
                   {"totals", kit::Json::array(std::move(totals))}};
}

// The parsed counterpart of summaryJson, for tests that need the value; a broken total throws from
// here.
inline CostsSummary summaryOf(std::vector<kit::Json> totals, const std::string& org = kOrg,
                              const std::optional<CostTargetRef>& target = std::nullopt) {
  return CostsSummary::fromJson(summaryJson(std::move(totals), org, target));
}

// Without a cursor nextCursor stays empty. A given text passes through CostId::from, so it should
// be a cost id such as costUuidOf(2).
inline CostsPageResult costPageOf(std::vector<CostEntry> items,
                                  std::optional<std::string> cursor = std::nullopt) {
  return CostsPageResult{.items = std::move(items),
                         .nextCursor = cursor ? CostId::from(*cursor) : std::nullopt};
}

}  // namespace talvaris::costs::testing
