// The costs area of the local stand-in backend: demo costs of the demo organization (standalone ones and
// costs booked against demo projects, in PLN and EUR, one archived, one from approved work time and one
// old entry without an amount basis), their revisions, and the four cost RPCs: the summary with exact
// decimal-text totals per currency, basis and category, the pages after a cursor, a cost's history below
// a revision, and the command with request-id replay and the expected revision.
// Reads need "costs.view", creating and correcting "costs.manage", archiving and restoring
// "costs.archive"; owners hold every capability. A portal customer reaches none of it, and a cost derived
// from work time is never changed here.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/money/big_integer.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// One row per cost in the first table, one per revision of a cost in the second. The third keeps
// each command's reply under its request id.
constexpr const char* kCosts = "organization_costs";
constexpr const char* kCostRevisions = "organization_cost_revisions";
constexpr const char* kCostCommands = "organization_cost_commands";
// Both the default page size and the ceiling, see costLimitOf.
constexpr std::int64_t kCostPage = 50;
// The largest amount of a single cost in minor units, 9,999,999,999.99 in a currency with two
// decimals.
constexpr std::int64_t kCostMaxMinor = 999'999'999'999;

// The same n gives the same id on each run. The number is padded to twelve digits to keep the UUID
// shape, so 7 ends in "000000000007". The buffer has room for the 36 characters and the
// terminator.
std::string demoCostId(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "d4c6e8a0-2b4d-4000-8000-%012d", n);
  return text;
}

// The stored cost's wire form (the row keeps it whole under "entry").
const Json& entryOf(const Json& row) {
  return row["entry"];
}

// Matches on id and organization together, so another organization's cost looks the same to
// callers as one that doesn't exist, and both end in the same refusal.
std::optional<Json> costRow(const FakeBackend& backend, const std::string& organization,
                            const std::string& costId) {
  for (const Json& row : selectRows(backend, kCosts, [&](const Json& r) {
         return textOf(r, "id") == costId && textOf(r, "organization_id") == organization;
       }))
    return row;
  return std::nullopt;
}

// The target parameters: both null (none) or both text.
std::optional<std::pair<std::string, std::string>> targetParam(const Json& params) {
  const std::optional<std::string> ns = optionalTextParam(params, "target_namespace_input");
  const std::optional<std::string> id = optionalTextParam(params, "target_id_input");
  // One half of the pair without the other is refused instead of being read as "no filter", which
  // would silently widen the result to all targets.
  if (ns.has_value() != id.has_value()) refuse("22023", "a target needs a namespace and an id");
  if (!ns) return std::nullopt;
  return std::make_pair(*ns, *id);
}

// Without a target every entry matches, standalone ones too. With one, an entry whose "targetRef"
// is null never matches.
bool hasTarget(const Json& entry, const std::optional<std::pair<std::string, std::string>>& target) {
  const Json& ref = entry["targetRef"];
  if (!target) return true;
  return ref.isObject() && textOf(ref, "namespace") == target->first &&
         textOf(ref, "subjectId") == target->second;
}

// Echoes the filter in the summary's reply, null when none was given.
Json targetJson(const std::optional<std::pair<std::string, std::string>>& target) {
  if (!target) return Json(nullptr);
  return Json{{"namespace", target->first}, {"subjectId", target->second}};
}

// A missing limit gives 50 and 200 is cut to 50, while 0, a negative number or a non-integer is
// refused. Callers can therefore count on a value from 1 to 50, which the cursors below depend on.
std::int64_t costLimitOf(const Json& params) {
  const Json& limit = params["limit_input"];
  if (limit.isNull()) return kCostPage;
  if (limit.kind() != Json::Kind::integer || limit.asInt() < 1) refuse("22023", "invalid limit");
  return std::min(limit.asInt(), kCostPage);
}

// --- Reads --------------------------------------------------------------------------------------------

Json costSummary(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const auto target = targetParam(params);
  // The key keeps currencies, bases and categories apart, so PLN is never added to EUR or net to
  // gross. The map's ordering also fixes the order of the totals: by currency, then basis, then
  // category.
  std::map<std::tuple<std::string, std::string, std::string>, std::pair<kit::BigInteger, kit::BigInteger>>
      groups;
  for (const Json& row : selectRows(backend, kCosts, [&](const Json& r) {
         return textOf(r, "organization_id") == organization && entryOf(r)["archivedAt"].isNull() &&
                hasTarget(entryOf(r), target);
       })) {
    const Json& entry = entryOf(row);
    // An entry without a basis is counted under the text "unspecified". In the untouched demo data
    // that is one PLN material group of 23450 with a count of 1.
    const std::string basis = entry["amountBasis"].isString() ? textOf(entry, "amountBasis") : "unspecified";
    auto& [amount, count] = groups[{textOf(entry, "currency"), basis, textOf(entry, "category")}];
    // A sum has no upper bound although a single cost does: somewhat over nine million costs at
    // the maximum would overflow 64 bits. That is why the sums are big integers and leave as
    // decimal text.
    amount += kit::BigInteger(entry["amountMinor"].asInt());
    count += kit::BigInteger(1);
  }
  kit::JsonArrayBuilder totals;
  for (const auto& [group, sums] : groups) {
    totals.push(Json{{"currency", std::get<0>(group)},
                     {"amountBasis", std::get<1>(group)},
                     {"category", std::get<2>(group)},
                     {"amountMinor", sums.first.toString()},
                     {"entryCount", sums.second.toString()}});
  }
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"recordedCostsOnly", true},
              {"targetRef", targetJson(target)},
              {"totals", std::move(totals).build()}};
}

// The newest costs first (by the day, then the time recorded), after the cursor.
Json listCosts(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const auto target = targetParam(params);
  // Anything but a true boolean, a missing parameter included, leaves archived costs out.
  const bool includeArchived =
      params["include_archived_input"].isBool() && params["include_archived_input"].asBool();
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  const std::int64_t limit = costLimitOf(params);
  std::vector<Json> rows = selectRows(backend, kCosts, [&](const Json& r) {
    if (textOf(r, "organization_id") != organization) return false;
    if (!includeArchived && !entryOf(r)["archivedAt"].isNull()) return false;
    return hasTarget(entryOf(r), target);
  });
  // Days and times are compared as text, which gives time order because their fields run from year
  // downwards at fixed width. The id settles full ties, so the order is the same on each call and
  // a cursor keeps its place.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    const std::string da = textOf(entryOf(a), "occurredOn"), db = textOf(entryOf(b), "occurredOn");
    if (da != db) return da > db;
    const std::string ca = textOf(entryOf(a), "createdAt"), cb = textOf(entryOf(b), "createdAt");
    return ca != cb ? ca > cb : textOf(a, "id") < textOf(b, "id");
  });
  // The cursor is the id of the previous page's last cost and is looked up in these filtered,
  // sorted rows. It has to run after the sort, and a caller should repeat the same filters from
  // page to page.
  const std::size_t start = pageStartAfter(rows, after);
  const std::size_t end = std::min(rows.size(), start + static_cast<std::size_t>(limit));
  kit::JsonArrayBuilder page;
  for (std::size_t i = start; i < end; ++i) page.push(entryOf(rows[i]));
  // A cursor is given only when rows remain. With 120 costs and a limit of 50, the first two pages
  // end with the ids of the 50th and 100th cost and the third, of 20, with null. With exactly 100
  // the second page already returns null, so no empty page follows.
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"costs", std::move(page).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)}};
}

Json costHistory(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string costId = requiredTextParam(params, "cost_id_input");
  // Checked before the revisions are read, so an unreachable cost is refused and not answered with
  // an empty history.
  if (!costRow(backend, organization, costId)) refuse("42501", "cost not reachable");
  const Json& before = params["before_revision_input"];
  // Null means start from the newest revision.
  if (!before.isNull() && before.kind() != Json::Kind::integer) refuse("22023", "invalid revision");
  const std::int64_t limit = costLimitOf(params);
  std::vector<Json> rows = selectRows(backend, kCostRevisions, [&](const Json& r) {
    return textOf(r, "cost_id") == costId && textOf(r, "organization_id") == organization &&
           (before.isNull() || r["revision"].asInt() < before.asInt());
  });
  // Must come before the cut below, which keeps the front of the list.
  newestRevisionFirst(rows);
  const std::size_t end = std::min(rows.size(), static_cast<std::size_t>(limit));
  kit::JsonArrayBuilder revisions;
  for (std::size_t i = 0; i < end; ++i)
    revisions.push(Json{{"revision", rows[i]["revision"]},
                        {"command", rows[i]["command"]},
                        {"recordedAt", rows[i]["recorded_at"]},
                        {"snapshot", rows[i]["snapshot"]}});
  // "nextRevision" is the oldest revision on this page, and the filter above takes strictly
  // smaller ones, so nothing repeats. With revisions 1 to 5 and a limit of 2, the pages are 5 and
  // 4 (next 4), 3 and 2 (next 2), then 1 (null).
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"costId", costId},
              {"revisions", std::move(revisions).build()},
              {"nextRevision", end < rows.size() ? rows[end - 1]["revision"] : Json(nullptr)}};
}

// --- The command --------------------------------------------------------------------------------------

bool isRealDay(const std::string& text) {
  int y = 0, m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3)
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap years only when divisible by 400: 2000 is one, 2100 is not. So
  // 2028-02-29 passes and 2026-02-29 fails.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month is tested first because it indexes the table; the short-circuit keeps a month of 0
  // or 13 from reading outside it.
  return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// The label of a project of the organization a cost is booked against (22023 for any other target).
std::string targetLabelOf(const FakeBackend& backend, const std::string& organization, const Json& target) {
  // The table check lets this area run without projects: a booked cost is then refused like any
  // unknown target.
  if (!target.isObject() || textOf(target, "namespace") != "projects" || !backend.hasTable("projects"))
    refuse("22023", "unknown cost target");
  const std::string subject = textOf(target, "subjectId");
  for (const Json& project : selectRows(backend, "projects", [&](const Json& r) {
         return textOf(r, "id") == subject && textOf(r, "organization_id") == organization;
       }))
    return textOf(project, "title");
  // Reached when no row matched. The function has no return here, so it relies on refuse never
  // coming back.
  refuse("22023", "project not in organization");
}

// The entry after the payload of a create or an update; `current` is the cost before an update.
Json costAfterPayload(const FakeBackend& backend, const std::string& organization, Json entry,
                      const Json& payload, const std::optional<Json>& current) {
  // The checks run in a fixed order, so when several fields are wrong the first one decides the
  // error code. Nothing is stored here; the caller writes only after this returns.
  if (!payload.isObject()) refuse("22023", "payload is not an object");
  const std::string category = textOf(payload, "category");
  if (category != "material" && category != "labour") refuse("22023", "invalid category");
  const Json& description = payload["description"];
  // The length is counted in UTF-16 units, as JavaScript counts it, so a character outside the
  // basic plane, such as most emoji, takes two of the 4000.
  if (!description.isString() || kit::text::isBlank(description.asString()) ||
      kit::text::utf16Length(description.asString()) > 4000)
    refuse("22023", "invalid description");
  const std::string occurredOn = textOf(payload, "occurredOn");
  if (!isRealDay(occurredOn)) refuse("22008", "invalid date");
  const Json& amount = payload["amountMinor"];
  // The kind is tested before the value is read, so 12.5 or "12" is refused as out of range too.
  // Zero and negative amounts are not costs.
  if (amount.kind() != Json::Kind::integer || amount.asInt() < 1 || amount.asInt() > kCostMaxMinor)
    refuse("23514", "amount out of range");
  const std::string basis = textOf(payload, "amountBasis");
  const bool keptUnspecified =
      basis == "unspecified" && current && (*current)["amountBasis"] == Json("unspecified");
  if (basis != "net" && basis != "gross" && basis != "not_applicable" && !keptUnspecified)
    refuse("22023", "invalid amount basis");
  const std::string currency = textOf(payload, "currency");
  // Only the shape is checked, three capital ASCII letters: "pln" is refused, but any code of that
  // form passes.
  if (currency.size() != 3 ||
      !std::all_of(currency.begin(), currency.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    refuse("22023", "invalid currency");
  // Building on the given entry carries over what the payload does not set: the id, "archivedAt",
  // "sourceRef", "createdAt" and, on an update, the target and its snapshot.
  kit::JsonObjectBuilder out(entry);
  out.set("description", std::string(description.asString()));
  out.set("currency", currency);
  out.set("amountMinor", amount.asInt());
  out.set("category", category);
  out.set("amountBasis", basis);
  out.set("occurredOn", occurredOn);
  if (!current) {
    // A missing key and an explicit null differ: null makes a standalone cost, a missing key is
    // refused, so a client can't drop the target by accident.
    const Json* target = payload.find("targetRef");
    if (target == nullptr) refuse("22023", "a new cost names its target or null");
    if (target->isNull()) {
      out.set("targetRef", nullptr).set("targetSnapshot", nullptr);
    } else {
      const std::string label = targetLabelOf(backend, organization, *target);
      // Rebuilt from the checked namespace and id, so extra keys in the payload are not stored.
      // The snapshot also keeps the project's title as it was at creation, and corrections leave
      // it alone.
      out.set("targetRef", Json{{"namespace", "projects"}, {"subjectId", textOf(*target, "subjectId")}});
      out.set("targetSnapshot",
              Json{{"namespace", "projects"}, {"subjectId", textOf(*target, "subjectId")}, {"label", label}});
    }
  } else if (payload.find("targetRef") != nullptr) {
    // The key alone is enough to refuse a correction, even when it names the same target or null.
    refuse("22023", "a correction keeps its target");
  }
  return out.build();
}

// Stores the whole entry, not a difference, so each revision can be read alone. The row id joins
// cost and revision, so the entry must already carry its new revision number.
void keepRevision(FakeBackend& backend, const std::string& organization, const Json& entry,
                  const std::string& command, const std::string& when) {
  appendRow(backend, kCostRevisions,
            Json{{"id", textOf(entry, "costId") + ":" + std::to_string(entry["revision"].asInt())},
                 {"cost_id", entry["costId"]},
                 {"organization_id", organization},
                 {"revision", entry["revision"]},
                 {"command", command},
                 {"recorded_at", when},
                 {"snapshot", entry}});
}

// All checks come before the first write, so a refused command leaves the costs and revisions as
// they were. The entry, its revision and the reply are then stored in that order.
Json applyCostCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const auto [organization, command, archiving, requestId] =
      requireCommandCall(backend, context, params, "costs.manage", "costs.archive");
  // Has to precede the revision check. A client that resends an update from revision 3 after it
  // succeeded would otherwise get "cost changed", as the cost is now at 4, and a resent create
  // would add a second cost.
  if (std::optional<Json> reply =
          replayedCommand(backend, kCostCommands, organization, requestId, command, "command"))
    return *reply;
  const Json& expected = params["expected_revision_input"];
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  const std::optional<std::string> costId = optionalTextParam(params, "cost_id_input");
  // Read once, so the entry's times and the revision's "recorded_at" agree exactly.
  const std::string now = nowIso();

  Json entry;
  if (command == "create") {
    // A create states revision 0, meaning that nothing exists yet; its first stored revision is 1.
    if (costId || expected.asInt() != 0) refuse("22023", "a new cost has no id or revision");
    const std::string id = kit::uuidV4();
    entry = costAfterPayload(backend, organization,
                             Json{{"schemaVersion", 1},
                                  {"costId", id},
                                  {"organizationId", organization},
                                  {"revision", 1},
                                  {"archivedAt", nullptr},
                                  {"sourceRef", nullptr},
                                  {"createdAt", now},
                                  {"updatedAt", now}},
                             params["payload_input"], std::nullopt);
    // The id and organization are repeated beside the entry because the lookups match on those
    // columns.
    appendRow(backend, kCosts, Json{{"id", id}, {"organization_id", organization}, {"entry", entry}});
  } else {
    if (!costId) refuse("22023", "no cost named");
    const std::optional<Json> row = costRow(backend, organization, *costId);
    if (!row) refuse("42501", "cost not reachable");
    const Json current = entryOf(*row);
    // Stands ahead of the branches, so it blocks update, archive and restore alike.
    if (!current["sourceRef"].isNull()) refuse("22023", "a cost from work time is corrected in time records");
    // Guards against lost changes. If two people read revision 4 and one saves 5, the other's
    // command still expects 4 and is refused with 40001, so they must reload first.
    if (current["revision"].asInt() != expected.asInt()) refuse("40001", "cost changed");
    const bool archived = !current["archivedAt"].isNull();
    if (command == "update") {
      if (archived) refuse("22023", "an archived cost is not corrected");
      // The current entry goes in twice: as the base to overwrite, and as the sign that this is a
      // correction, which keeps its target.
      entry = costAfterPayload(backend, organization, current, params["payload_input"], current);
    } else if (command == "archive") {
      if (archived) refuse("22023", "already archived");
      // Only the mark changes and the row stays, so a later restore brings the cost back with all
      // its data.
      entry = kit::JsonObjectBuilder(current).set("archivedAt", now).build();
    } else {
      // Every command other than create, update and archive lands here, so a new one needs its own
      // branch above.
      if (!archived) refuse("22023", "not archived");
      entry = kit::JsonObjectBuilder(current).set("archivedAt", nullptr).build();
    }
    // Shared by the three branches, so archiving and restoring count as revisions too and make
    // older expected revisions stale.
    entry = kit::JsonObjectBuilder(entry)
                .set("revision", current["revision"].asInt() + 1)
                .set("updatedAt", now)
                .build();
    // The id alone is enough here, as costRow has already tied this cost to the organization.
    updateRows(
        backend, kCosts, [&](const Json& r) { return textOf(r, "id") == *costId; },
        [&](Json r) { return withColumn(std::move(r), "entry", entry); });
  }
  keepRevision(backend, organization, entry, command, now);
  // The stored reply is the same entry that is returned below, so a replay shows the cost as this
  // command left it, even if it has changed since.
  keepCommandReply(backend, kCostCommands, organization, requestId, command, entry, "command");
  return entry;
}

// --- Demo rows ----------------------------------------------------------------------------------------

struct DemoCost {
  const char* description;
  const char* category;
  const char* basis;  // null: an old entry without one
  const char* currency;
  // In minor units: 8645000 PLN stands for 86,450.00.
  std::int64_t amountMinor;
  // Written as YYYY-MM-DD, since seedCosts also builds the creation time from it.
  const char* occurredOn;
  int project;  // 0: standalone, else the demo organization's n-th newest project
  // An archived cost is seeded with two revisions, a create and an archive.
  bool archived;
  // Gives the cost a "sourceRef", which makes applyCostCommand refuse to change it.
  bool fromWorkTime;
};

// A cost's place in this list becomes the number in its id, so add new ones at the end: an
// insertion higher up shifts the ids after it.
const std::vector<DemoCost>& demoCosts() {
  static const std::vector<DemoCost> costs{
      {"Kocioł kondensacyjny 2×120 kW", "material", "net", "PLN", 8645000, "2026-11-05", 1, false, false},
      {"Montaż automatyki pogodowej", "labour", "net", "PLN", 1240000, "2026-11-12", 1, false, false},
      {"Praca serwisu, tydzień 46", "labour", "gross", "PLN", 512000, "2026-11-13", 1, false, true},
      {"Agregat chłodniczy", "material", "net", "EUR", 1899000, "2026-11-20", 2, false, false},
      {"Paliwo do aut serwisowych, listopad", "material", "gross", "PLN", 184523, "2026-11-30", 0, false,
       false},
      {"Szkolenie BHP", "labour", "not_applicable", "PLN", 90000, "2026-10-20", 0, true, false},
      {"Drobne materiały eksploatacyjne", "material", nullptr, "PLN", 23450, "2026-10-15", 0, false, false},
  };
  return costs;
}

void seedCosts(FakeBackend& backend) {
  // The demo organization's projects, newest first, as the projects area seeded them.
  std::vector<Json> projects;
  // The projects have to be seeded before this runs. Otherwise the list stays empty and all demo
  // costs become standalone.
  if (backend.hasTable("projects")) {
    projects = selectRows(backend, "projects", [](const Json& r) {
      return textOf(r, "organization_id") == demo::kOrganizationId;
    });
    std::stable_sort(projects.begin(), projects.end(), [](const Json& a, const Json& b) {
      return textOf(a, "created_at") > textOf(b, "created_at");
    });
  }
  kit::JsonArrayBuilder costs;
  kit::JsonArrayBuilder revisions;
  int n = 0;
  for (const DemoCost& c : demoCosts()) {
    ++n;
    // A project number beyond the seeded projects falls back to a standalone cost. With a single
    // project, the costs of project 1 stay booked and the one of project 2 gets a null target.
    const bool booked = c.project > 0 && static_cast<std::size_t>(c.project) <= projects.size();
    const std::string created = std::string(c.occurredOn) + "T15:00:00.000000Z";
    kit::JsonObjectBuilder entry;
    entry.set("schemaVersion", 1)
        .set("costId", demoCostId(n))
        .set("organizationId", demo::kOrganizationId)
        .set("description", c.description)
        .set("currency", c.currency)
        .set("revision", c.archived ? 2 : 1)
        .set("amountMinor", c.amountMinor)
        .set("category", c.category)
        .set("amountBasis", c.basis ? Json(c.basis) : Json(nullptr))
        .set("occurredOn", c.occurredOn)
        .set("archivedAt", c.archived ? Json("2026-11-02T09:00:00.000000Z") : Json(nullptr));
    if (booked) {
      // The demo numbers start at 1, the vector at 0.
      const Json& project = projects[static_cast<std::size_t>(c.project) - 1];
      entry.set("targetRef", Json{{"namespace", "projects"}, {"subjectId", project["id"]}});
      entry.set("targetSnapshot",
                Json{{"namespace", "projects"}, {"subjectId", project["id"]}, {"label", project["title"]}});
    } else {
      entry.set("targetRef", nullptr).set("targetSnapshot", nullptr);
    }
    // The offset of 100 keeps source ids apart from cost ids: the third cost's source ends in 103,
    // while the costs themselves end in 1 to 7.
    entry.set("sourceRef", c.fromWorkTime ? Json{{"namespace", "workforce_time"},
                                                 {"subjectId", demoCostId(100 + n)},
                                                 {"sourceRevision", 1},
                                                 {"costingRevision", 1},
                                                 {"state", "applied"}}
                                          : Json(nullptr));
    entry.set("createdAt", created).set("updatedAt", created);
    const Json built = entry.build();
    costs.push(Json{{"id", demoCostId(n)}, {"organization_id", demo::kOrganizationId}, {"entry", built}});
    // Builds rows of the same form as keepRevision, so costHistory reads seeded and later
    // revisions alike.
    const auto revision = [&](const Json& snapshot, const char* command, const std::string& when) {
      revisions.push(Json{{"id", demoCostId(n) + ":" + std::to_string(snapshot["revision"].asInt())},
                          {"cost_id", demoCostId(n)},
                          {"organization_id", demo::kOrganizationId},
                          {"revision", snapshot["revision"]},
                          {"command", command},
                          {"recorded_at", when},
                          {"snapshot", snapshot}});
    };
    if (c.archived) {
      // The entry was built in its archived state at revision 2, so its first revision is derived
      // by setting the number back to 1 and clearing the archive mark.
      revision(kit::JsonObjectBuilder(built).set("revision", 1).set("archivedAt", nullptr).build(), "create",
               created);
      revision(built, "archive", "2026-11-02T09:00:00.000000Z");
    } else {
      revision(built, "create", created);
    }
  }
  backend.setTable(kCosts, std::move(costs).build());
  backend.setTable(kCostRevisions, std::move(revisions).build());
  // Starts empty, so no request id counts as a replay on fresh demo data.
  backend.setTable(kCostCommands, Json::array({}));
}

// The three reads name their one capability at registration. The command can't, because the
// capability depends on which command is sent, so applyCostCommand passes both to
// requireCommandCall.
void installCosts(FakeBackend& backend) {
  onOrganizationRpc(backend, "get_my_organization_cost_summary", "costs.view", costSummary);
  onOrganizationRpc(backend, "list_my_organization_costs", "costs.view", listCosts);
  onOrganizationRpc(backend, "get_my_organization_cost_history", "costs.view", costHistory);
  onAreaRpc(backend, "apply_my_organization_cost_command", applyCostCommand);
}

}  // namespace

// The rest of this code sits in an unnamed namespace, so other code reaches the costs only through
// these two functions and the calls they register.
LocalArea costsArea() {
  return {.name = "costs", .seed = seedCosts, .install = installCosts};
}

}  // namespace talvaris::localbackend
