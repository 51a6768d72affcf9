// Test-only: search replies of work targets, and a scripted search that records its calls.
//
//   kit::Json reply = talvaris::workforce_targets::testing::targetsReply({projectTarget(1)}, nullptr);
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/projects/testing/project_fakes.h"
#include "src/modules/workforce_targets/data/workforce_target_search.h"

namespace talvaris::workforce_targets::testing {

// Builds work-target JSON by number, wraps it in a page reply and answers searches from a script.
// The number n fixes a target's subject id, so a test can give targetIdOf of the last listed
// target as the cursor, the value the reply parser asks for. The fake records a call before it
// looks for an answer, so the call can be checked whatever the answer is.
inline std::string targetIdOf(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "b2d4f6a8-0c1e-4000-8000-%012d", n);
  return text;
}

// A null label leaves the key out; otherwise n is appended, so "Magazyn" with n = 2 reads "Magazyn
// 2".
inline kit::Json targetJson(int n, const std::string& ns = "projects", bool accessible = true,
                            const char* label = "Modernizacja kotłowni") {
  kit::JsonObjectBuilder json;
  json.set("namespace", ns).set("subjectId", targetIdOf(n)).set("accessible", accessible);
  if (label) json.set("label", std::string(label) + " " + std::to_string(n));
  return json.build();
}

inline kit::Json targetsReply(std::vector<kit::Json> targets, kit::Json cursor = nullptr,
                              bool available = true) {
  return kit::Json{
      {"available", available}, {"targets", kit::Json::array(std::move(targets))}, {"nextCursor", cursor}};
}

struct SearchCall {
  OrganizationId organizationId;
  std::string ns, query;
  std::optional<std::string> afterId;
};

class FakeWorkforceTargetSearch final : public WorkforceTargetSearch {
 public:
  kit::Future<WorkforceTargetOptions> search(OrganizationId organizationId, std::string ns, std::string query,
                                             std::optional<std::string> afterId) override {
    calls.push_back({organizationId, ns, query, afterId});
    // When pages is set it answers from the call just recorded, and results is left untouched.
    if (pages) return kit::Future<WorkforceTargetOptions>::ready(pages(calls.back()));
    return results.next();
  }
  std::vector<SearchCall> calls;
  std::function<WorkforceTargetOptions(const SearchCall&)> pages;
  projects::testing::Scripted<WorkforceTargetOptions> results;
};

}  // namespace talvaris::workforce_targets::testing
