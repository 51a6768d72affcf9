// The workforce targets area of the local stand-in backend: search_my_workforce_targets over the demo
// organization's active projects and its machine-service work orders (those of its customers), by a folded
// substring of the title, ordered by id, 50 a page after a cursor. Searching needs "technicians.manage" or
// "technicians.self_service"; a target is accessible to a reader who may view its kind ("projects.view";
// any staff member for work orders). A portal customer reaches none of it.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/text/case_mapping.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace targets_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Both the page size when limit_input is absent and the ceiling a caller's limit is clamped to.
constexpr std::int64_t kTargetPage = 50;

bool holds(const std::vector<std::string>& keys, const char* key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// One row reduced to what the search needs, so that both kinds share the same sort, filter and
// paging.
struct Candidate {
  std::string id;
  std::string title;
};

// Yields nothing when the projects table does not exist, so the search then answers an empty page
// instead of failing. The rows come back unsorted; searchTargets orders them.
std::vector<Candidate> projectsOf(const FakeBackend& backend, const std::string& organization) {
  std::vector<Candidate> found;
  if (!backend.hasTable("projects")) return found;
  for (const Json& row : selectRows(backend, "projects", [&](const Json& r) {
         return textOf(r, "organization_id") == organization && r["archived_at"].isNull();
       }))
    found.push_back({textOf(row, "id"), textOf(row, "title")});
  return found;
}

// A work order is tied to the organization through its customer, so this first collects the ids of
// the organization's customers and then keeps the orders pointing at one of them. Without either
// table there is nothing to join and the result is empty. Unlike projectsOf, it applies no
// archived filter.
std::vector<Candidate> workOrdersOf(const FakeBackend& backend, const std::string& organization) {
  std::vector<Candidate> found;
  if (!backend.hasTable("work_orders") || !backend.hasTable("customers")) return found;
  std::vector<std::string> customers;
  for (const Json& row : selectRows(backend, "customers", [&](const Json& r) {
         return textOf(r, "service_company_id") == organization;
       }))
    customers.push_back(textOf(row, "id"));
  for (const Json& row : selectRows(backend, "work_orders", [&](const Json& r) {
         return std::find(customers.begin(), customers.end(), textOf(r, "customer_id")) != customers.end();
       }))
    found.push_back({textOf(row, "id"), textOf(row, "title")});
  return found;
}

// The membership and capability checks come before the kind is looked at, so a caller without the
// right gets 42501 even for a kind that does not exist.
Json searchTargets(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf member = requireMember(backend, context, organization);
  const std::string caller = requireCaller(context);
  const std::vector<std::string> keys = memberCapabilityKeys(backend, caller, organization);
  const bool owner = member.role == "owner";
  // The owner passes without holding either key; for other members one of the two is enough.
  if (!owner && !holds(keys, "technicians.manage") && !holds(keys, "technicians.self_service"))
    refuse("42501", "no workforce right");
  const std::string ns = requiredTextParam(params, "namespace_input");
  // From here on ns is one of two values, which is why the later choices test only for "projects"
  // and treat the rest as work orders.
  if (ns != "projects" && ns != "machine_service_work_orders") refuse("22023", "unknown target kind");
  // Query and titles are folded alike, so case does not matter. A missing query becomes empty and
  // matches every title.
  const std::string query = kit::text::foldCase(optionalTextParam(params, "query_input").value_or(""));
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  // Only an integer changes the limit: 500 becomes 50, and 0 becomes 1. A limit of 0 would stop at
  // the first match with last still empty, giving a cursor that never advances.
  std::int64_t limit = kTargetPage;
  if (params["limit_input"].kind() == Json::Kind::integer)
    limit = std::clamp<std::int64_t>(params["limit_input"].asInt(), 1, kTargetPage);
  std::vector<Candidate> candidates =
      ns == "projects" ? projectsOf(backend, organization) : workOrdersOf(backend, organization);
  // The cursor is compared with ids, so the rows must stand in id order or a later page would skip
  // or repeat some.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
  // Decided once for the whole page. It only marks the targets: a reader without projects.view
  // still gets the projects listed, with accessible false.
  const bool accessible = ns == "projects" ? owner || holds(keys, "projects.view") : true;
  kit::JsonArrayBuilder targets;
  std::int64_t taken = 0;
  std::string last;
  bool more = false;
  for (const Candidate& candidate : candidates) {
    // Strictly greater, so the cursor's own row is not repeated, and the cursor still works if
    // that row is gone.
    if (after && candidate.id <= *after) continue;
    if (!query.empty() && kit::text::foldCase(candidate.title).find(query) == std::string::npos) continue;
    // Tested only once a further match has turned up, so more is never set for an exactly full
    // page: 50 matches give a null cursor, 51 give the id of the 50th.
    if (taken == limit) {
      more = true;
      break;
    }
    targets.push(Json{{"namespace", ns},
                      {"subjectId", candidate.id},
                      {"label", candidate.title},
                      {"accessible", accessible}});
    last = candidate.id;
    ++taken;
  }
  return Json{{"available", true},
              {"targets", std::move(targets).build()},
              {"nextCursor", more ? Json(last) : Json(nullptr)}};
}

// The handler keeps a pointer to the backend, which must therefore stay at the same address for as
// long as calls can reach it.
void installWorkforceTargets(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("search_my_workforce_targets", [b](const Json& params, const CallContext& context) {
    return searchTargets(*b, context, params);
  });
}

}  // namespace
}  // namespace targets_area

// The seed is empty because this area has no rows of its own; it reads projects, customers and
// work orders from the tables of the same backend.
LocalArea workforceTargetsArea() {
  return {.name = "workforce_targets",
          .seed = [](kit::backend::testing::FakeBackend&) {},
          .install = targets_area::installWorkforceTargets};
}

}  // namespace talvaris::localbackend
