// A page of 50 projects as the backend sends it: the bare JSON parse of the bytes, and the strict reading
// of the parsed page into projects (every field's checks, the dates, the customer and category references)
// with the page's identity rules. The reading must cost at most half of the parse. Each also reports the
// allocations and bytes one round asks for (`allocs`, `bytes`): the reading keeps the reply's texts, so
// it allocates little beside the projects themselves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/allocation_counters.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/modules/projects/model/organization_project.h"

namespace {

using kit::Json;

constexpr int kPageProjects = 50;
constexpr const char* kOrganization = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";

std::string uuidOf(const char* prefix, int n) {
  char text[48];
  std::snprintf(text, sizeof text, "%s-4000-8000-%012d", prefix, n);
  return text;
}

std::string pageReply() {
  kit::JsonArrayBuilder projects;
  for (int i = 0; i < kPageProjects; ++i) {
    const std::string n = std::to_string(i + 1);
    const bool internal = i % 4 == 3;
    projects.push(Json{{"schemaVersion", 1},
                       {"projectId", uuidOf("b2d4f6a8-0c1e", i + 1)},
                       {"organizationId", kOrganization},
                       {"number", "PRJ-" + std::string(5 - n.size(), '0') + n},
                       {"title", "Modernizacja kotłowni " + n},
                       {"revision", 3 + i % 5},
                       {"status", i % 2 == 0 ? "in_progress" : "planned"},
                       {"description", "Wymiana dwóch kotłów i automatyki pogodowej w budynku " + n},
                       {"purpose", internal ? "internal_project" : "customer_order"},
                       {"siteAddress", "ul. Piotrkowska " + n + ", 90-368 Łódź"},
                       {"siteAddressComponents", nullptr},
                       {"customerRef", internal ? Json(nullptr)
                                                : Json{{"customerId", uuidOf("c7a1e3f5-2b4d", i % 7)},
                                                       {"displayName", "Piekarnia Złoty Kłos"}}},
                       {"categoryRef", Json{{"id", uuidOf("e3a5c7e9-1b3d", i % 3 + 1)},
                                            {"organizationId", kOrganization},
                                            {"name", "Kotłownie"},
                                            {"revision", 1}}},
                       {"startsOn", "2026-11-02"},
                       {"dueOn", "2027-01-29"},
                       {"archivedAt", nullptr},
                       {"createdAt", "2026-11-01T08:00:00.123456+00:00"},
                       {"updatedAt", "2026-11-20T09:30:00.654321+00:00"}});
  }
  return kit::json::compact(Json{{"schemaVersion", 1},
                                 {"organizationId", kOrganization},
                                 {"projects", projects.build()},
                                 {"nextCursor", uuidOf("b2d4f6a8-0c1e", kPageProjects)}});
}

std::vector<talvaris::projects::OrganizationProject> readPage(const Json& reply) {
  // As the projects adapter reads a page: each project strictly, its organization, the page's ids.
  std::vector<talvaris::projects::OrganizationProject> projects;
  projects.reserve(reply["projects"].elements().size());
  for (const Json& value : reply["projects"].elements()) {
    projects.push_back(talvaris::projects::OrganizationProject::fromJson(
        talvaris::adapterObject(value, "Invalid projects response")));
    if (projects.back().organizationId != kOrganization) throw kit::FormatError("Invalid projects scope");
  }
  std::vector<std::string_view> ids;
  ids.reserve(projects.size());
  for (const auto& project : projects) ids.push_back(project.projectId.view());
  talvaris::checkPageIds(ids, reply["nextCursor"].asString(),
                         talvaris::PageRules{.distinctIds = true, .cursorIsLastId = true});
  return projects;
}

void BM_ProjectPageParseOnly(benchmark::State& state) {
  const std::string body = pageReply();
  const AllocationCounters counters;
  for (auto _ : state) {
    Json reply = kit::json::parseStrict(body, "projects");
    benchmark::DoNotOptimize(reply);
  }
  counters.report(state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(body.size()));
}

// The strict reading alone, of a page parsed once.
void BM_ProjectPageReadOnly(benchmark::State& state) {
  const Json reply = kit::json::parseStrict(pageReply(), "projects");
  const AllocationCounters counters;
  for (auto _ : state) {
    auto projects = readPage(reply);
    benchmark::DoNotOptimize(projects);
  }
  counters.report(state);
}

BENCHMARK(BM_ProjectPageParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectPageReadOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
