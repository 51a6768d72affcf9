// The finance and materials area of the local stand-in backend: each demo project's price and budget with
// their revisions, the overview computed from the terms, the project's recorded costs and its approved
// working time (where the workforce area keeps time and the caller holds "technicians.view"), and the
// project's materials with their deliveries, consumption, corrections and revisions. Commands carry the
// expected revision and are replayed under their request id. Finance reads need "projects.finance_view",
// term changes "projects.finance_manage"; material reads "projects.view", material changes
// "projects.manage", archiving and restoring a material "projects.archive"; owners hold every
// capability. An archived project takes no writes.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/money/big_integer.h"
#include "kit/text/trim.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/project_rows.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::BigInteger;
using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kTerms = "project_finance_terms";
constexpr const char* kTermVersions = "project_finance_term_versions";
constexpr const char* kFinanceCommands = "project_finance_commands";
constexpr const char* kMaterials = "project_materials";
constexpr const char* kMaterialEvents = "project_material_events";
constexpr const char* kMaterialRevisions = "project_material_revisions";
constexpr const char* kMaterialCommands = "project_material_commands";
constexpr const char* kWorkforceTimeEntries = "workforce_time_entries";
constexpr std::size_t kFinancePage = 50;
constexpr std::int64_t kAmountLimit = 999'999'999'999;

std::string financeDemoProjectId(int n) {
  return demoUuid("b2d4f6a8-0c1e", n);
}
std::string demoMaterialId(int n) {
  return demoUuid("c8e0a2b4-6d8f", n);
}

void financeWritableProject(const FakeBackend& backend, const std::string& organization,
                            const std::string& projectId) {
  if (!organizationProject(backend, organization, projectId)["archived_at"].isNull())
    refuse("22023", "an archived project takes no changes");
}

std::int64_t intParam(const Json& params, const char* name) {
  const Json& value = params[name];
  if (value.kind() != Json::Kind::integer) refuse("22023", std::string("invalid ") + name);
  return value.asInt();
}

// --- Finance ----------------------------------------------------------------------------------------------

Json emptyTerms(const std::string& organization, const std::string& projectId) {
  return Json{{"schemaVersion", 1},  {"organizationId", organization}, {"projectId", projectId},
              {"revision", 0},       {"agreedAmountMinor", nullptr},   {"costBudgetMinor", nullptr},
              {"currency", nullptr}, {"amountBasis", "unspecified"},   {"updatedAt", nullptr}};
}

Json currentTerms(const FakeBackend& backend, const std::string& organization, const std::string& projectId) {
  if (backend.hasTable(kTerms))
    for (const Json& row : selectRows(backend, kTerms, [&](const Json& r) {
           return textOf(r, "organization_id") == organization && textOf(r, "project_id") == projectId;
         }))
      return row["terms"];
  return emptyTerms(organization, projectId);
}

std::optional<BigInteger> termAmount(const Json& terms, const char* key) {
  if (!terms[key].isString()) return std::nullopt;
  return BigInteger::parse(terms[key].asString());
}

Json integerTextOrNull(const std::optional<BigInteger>& value) {
  return value ? Json(value->toString()) : Json(nullptr);
}

// The project's approved working time, when the workforce area keeps time and the caller may see it
// ("technicians.view"): the approved minutes of its approved entries, split into those a cost was applied
// to (an active cost whose source is the entry) and the rest.
struct TimeCoverage {
  std::string state = "not_configured";
  BigInteger approved, covered, unpriced, approvedEntries, unpricedEntries;
};

TimeCoverage timeCoverageOf(const FakeBackend& backend, const CallContext& context,
                            const std::string& organization, const std::string& projectId) {
  TimeCoverage time;
  if (!backend.hasTable(kWorkforceTimeEntries)) return time;
  try {
    (void)requireCapability(backend, context, organization, "technicians.view");
  } catch (...) {
    time.state = "access_denied";
    return time;
  }
  time.state = "available";
  std::set<std::string> applied;
  if (backend.hasTable("organization_costs"))
    for (const Json& row : selectRows(backend, "organization_costs", [&](const Json& r) {
           const Json& source = r["entry"]["sourceRef"];
           return textOf(r, "organization_id") == organization && r["entry"]["archivedAt"].isNull() &&
                  source.isObject() && textOf(source, "namespace") == "workforce_time" &&
                  textOf(source, "state") == "applied";
         }))
      applied.insert(textOf(row["entry"]["sourceRef"], "subjectId"));
  for (const Json& row : selectRows(backend, kWorkforceTimeEntries, [&](const Json& r) {
         return textOf(r, "organization_id") == organization && textOf(r, "status") == "approved" &&
                textOf(r, "target_namespace") == "projects" && textOf(r, "target_id") == projectId &&
                r["approved_minutes"].kind() == Json::Kind::integer;
       })) {
    const BigInteger minutes(row["approved_minutes"].asInt());
    time.approved += minutes;
    time.approvedEntries += BigInteger(1);
    if (applied.count(textOf(row, "id")) != 0) {
      time.covered += minutes;
    } else {
      time.unpriced += minutes;
      time.unpricedEntries += BigInteger(1);
    }
  }
  return time;
}

Json timeCoverageJson(const TimeCoverage& time, const std::string& organization,
                      const std::string& projectId) {
  kit::JsonObjectBuilder out;
  out.set("schemaVersion", 1)
      .set("state", time.state)
      .set("organizationId", organization)
      .set("projectId", projectId);
  if (time.state == "available")
    out.set("approvedMinutes", time.approved.toString())
        .set("coveredMinutes", time.covered.toString())
        .set("unpricedMinutes", time.unpriced.toString())
        .set("approvedEntryCount", time.approvedEntries.toString())
        .set("unpricedEntryCount", time.unpricedEntries.toString());
  out.set("recordedTimeOnly", true);
  return out.build();
}

Json financeOverview(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf member = requireCapability(backend, context, organization, "projects.finance_view");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const Json terms = currentTerms(backend, organization, projectId);
  const std::optional<BigInteger> agreed = termAmount(terms, "agreedAmountMinor");
  const std::optional<BigInteger> budget = termAmount(terms, "costBudgetMinor");
  const std::string currency = terms["currency"].isString() ? textOf(terms, "currency") : "";
  const std::string basis = textOf(terms, "amountBasis");

  std::vector<std::string> reasons;
  if (!agreed && !budget)
    reasons.push_back("terms_unconfigured");
  else if (!agreed)
    reasons.push_back("price_missing");

  // The project's recorded active costs, when the caller may read costs.
  std::string costsState = "available";
  bool mayReadCosts = true;
  try {
    (void)requireCapability(backend, context, organization, "costs.view");
  } catch (...) {
    mayReadCosts = false;
  }
  std::map<std::tuple<std::string, std::string, std::string>, std::pair<BigInteger, BigInteger>> groups;
  if (!mayReadCosts) {
    costsState = "access_denied";
    reasons.push_back("costs_access_denied");
  } else if (backend.hasTable("organization_costs")) {
    for (const Json& row : selectRows(backend, "organization_costs", [&](const Json& r) {
           const Json& entry = r["entry"];
           const Json& ref = entry["targetRef"];
           return textOf(r, "organization_id") == organization && entry["archivedAt"].isNull() &&
                  ref.isObject() && textOf(ref, "namespace") == "projects" &&
                  textOf(ref, "subjectId") == projectId;
         })) {
      const Json& entry = row["entry"];
      const std::string costBasis =
          entry["amountBasis"].isString() ? textOf(entry, "amountBasis") : "unspecified";
      auto& [amount, count] = groups[{textOf(entry, "currency"), costBasis, textOf(entry, "category")}];
      amount += BigInteger(entry["amountMinor"].asInt());
      count += BigInteger(1);
    }
  }
  kit::JsonArrayBuilder totals;
  std::optional<BigInteger> known;
  bool otherCurrency = false, unspecifiedBasis = false, otherBasis = false;
  if (costsState == "available" && !currency.empty()) known = BigInteger(0);
  for (const auto& [group, sums] : groups) {
    const auto& [costCurrency, costBasis, category] = group;
    totals.push(Json{{"currency", costCurrency},
                     {"category", category},
                     {"amountBasis", costBasis},
                     {"amountMinor", sums.first.toString()},
                     {"entryCount", sums.second.toString()}});
    if (currency.empty()) continue;
    if (costCurrency != currency)
      otherCurrency = true;
    else if (costBasis == "unspecified")
      unspecifiedBasis = true;
    else if (costBasis != basis)
      otherBasis = true;
    else
      *known += sums.first;
  }
  if (otherCurrency) reasons.push_back("currency_mismatch");
  if (unspecifiedBasis) reasons.push_back("amount_basis_unspecified");
  if (otherBasis) reasons.push_back("amount_basis_mismatch");
  const TimeCoverage time = timeCoverageOf(backend, context, organization, projectId);
  if (time.state == "not_configured") reasons.push_back("time_not_connected");
  if (time.state == "access_denied") reasons.push_back("time_access_denied");
  if (time.state == "available" && !time.unpriced.isZero()) reasons.push_back("time_unpriced");

  bool incomplete = costsState != "available";
  for (const std::string& reason : reasons)
    incomplete = incomplete || (reason != "time_not_connected" && reason != "price_missing");
  const bool complete = !incomplete && agreed && known;
  std::optional<BigInteger> profit, remaining;
  if (complete) profit = *agreed - *known;
  if (!incomplete && budget && known) remaining = *budget - *known;
  kit::JsonArrayBuilder reasonList;
  for (const std::string& reason : reasons) reasonList.push(Json(reason));
  (void)member;
  return Json{
      {"schemaVersion", 1},
      {"organizationId", organization},
      {"projectId", projectId},
      {"terms", terms},
      {"costs",
       Json{{"state", costsState}, {"totals", std::move(totals).build()}, {"recordedCostsOnly", true}}},
      {"timeCoverage", timeCoverageJson(time, organization, projectId)},
      {"calculation", Json{{"recordedCostsOnly", true},
                           {"complete", complete},
                           {"reasons", std::move(reasonList).build()},
                           {"knownCostsMinor", integerTextOrNull(known)},
                           {"profitMinor", integerTextOrNull(profit)},
                           {"budgetRemainingMinor", integerTextOrNull(remaining)}}}};
}

std::optional<BigInteger> payloadAmount(const Json& payload, const char* key) {
  const Json& value = payload[key];
  if (value.isNull()) return std::nullopt;
  if (value.kind() != Json::Kind::integer || value.asInt() < 0 || value.asInt() > kAmountLimit)
    refuse("23514", std::string("invalid ") + key);
  return BigInteger(value.asInt());
}

void storeTerms(FakeBackend& backend, const std::string& organization, const std::string& projectId,
                const Json& terms) {
  if (backend.hasTable(kTerms))
    backend.setTable(
        kTerms, Json::array(selectRows(backend, kTerms, [&](const Json& r) {
          return !(textOf(r, "organization_id") == organization && textOf(r, "project_id") == projectId);
        })));
  appendRow(backend, kTerms,
            Json{{"organization_id", organization}, {"project_id", projectId}, {"terms", terms}});
  appendRow(backend, kTermVersions,
            Json{{"organization_id", organization},
                 {"project_id", projectId},
                 {"revision", terms["revision"].asInt()},
                 {"terms", terms}});
}

Json applyFinanceTerms(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  (void)requireCapability(backend, context, organization, "projects.finance_manage");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (auto reply = replayedCommand(backend, kFinanceCommands, organization, requestId, "terms:" + projectId))
    return *reply;
  financeWritableProject(backend, organization, projectId);
  const std::int64_t expected = intParam(params, "expected_revision_input");
  const Json current = currentTerms(backend, organization, projectId);
  if (current["revision"].asInt() != expected) refuse("40001", "the terms changed");
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "invalid payload");
  const std::optional<BigInteger> agreed = payloadAmount(payload, "agreedAmountMinor");
  const std::optional<BigInteger> budget = payloadAmount(payload, "costBudgetMinor");
  const bool amounts = agreed || budget;
  const Json& currency = payload["currency"];
  const std::string basis = payload["amountBasis"].isString() ? textOf(payload, "amountBasis") : "";
  const bool currencyShaped = currency.isString() && currency.asString().size() == 3 &&
                              std::all_of(currency.asString().begin(), currency.asString().end(),
                                          [](char c) { return c >= 'A' && c <= 'Z'; });
  if (amounts && (!currencyShaped || (basis != "net" && basis != "gross" && basis != "not_applicable")))
    refuse("23514", "amounts need a currency and a basis");
  if (!amounts && (!currency.isNull() || basis != "unspecified"))
    refuse("23514", "no amounts: no currency, basis unspecified");
  const Json terms{{"schemaVersion", 1},
                   {"organizationId", organization},
                   {"projectId", projectId},
                   {"revision", expected + 1},
                   {"agreedAmountMinor", integerTextOrNull(agreed)},
                   {"costBudgetMinor", integerTextOrNull(budget)},
                   {"currency", amounts ? currency : Json(nullptr)},
                   {"amountBasis", basis},
                   {"updatedAt", nowIso()}};
  storeTerms(backend, organization, projectId, terms);
  keepCommandReply(backend, kFinanceCommands, organization, requestId, "terms:" + projectId, terms);
  return terms;
}

Json financeHistory(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const Json& before = params["before_revision_input"];
  if (!before.isNull() && before.kind() != Json::Kind::integer) refuse("22023", "invalid before revision");
  std::vector<Json> rows;
  if (backend.hasTable(kTermVersions))
    rows = selectRows(backend, kTermVersions, [&](const Json& r) {
      return textOf(r, "organization_id") == organization && textOf(r, "project_id") == projectId &&
             (before.isNull() || r["revision"].asInt() < before.asInt());
    });
  newestRevisionFirst(rows);
  kit::JsonArrayBuilder versions;
  const std::size_t count = std::min(rows.size(), kFinancePage);
  for (std::size_t i = 0; i < count; ++i) versions.push(rows[i]["terms"]);
  const Json next =
      rows.size() > kFinancePage ? Json(rows[kFinancePage - 1]["revision"].asInt()) : Json(nullptr);
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projectId", projectId},
              {"versions", std::move(versions).build()},
              {"nextRevision", next}};
}

// --- Materials --------------------------------------------------------------------------------------------

// Quantities as counts of millionths, canonical text both ways.
std::optional<BigInteger> quantityOf(const Json& value, bool allowZero) {
  if (!value.isString()) return std::nullopt;
  const std::string text(kit::text::trim(value.asString()));
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(whole) || whole.size() > 12 ||
      (point != std::string::npos && (!digits(fraction) || fraction.size() > 6)))
    return std::nullopt;
  BigInteger count = BigInteger::parse(whole + fraction + std::string(6 - fraction.size(), '0'));
  if (count.isZero() && !allowZero) return std::nullopt;
  return count;
}

std::string quantityText(const BigInteger& millionths) {
  std::string digits = millionths.toString();
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - 6);
  std::string fraction = digits.substr(digits.size() - 6);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? text : text + "." + fraction;
}

bool wholeQuantity(const BigInteger& millionths) {
  const std::string digits = millionths.toString();
  return digits.size() < 6 ? millionths.isZero() : digits.compare(digits.size() - 6, 6, "000000") == 0;
}

BigInteger floorZero(const BigInteger& value) {
  return value.isNegative() ? BigInteger(0) : value;
}

// The material with its totals recomputed from the required quantity and the events.
Json withTotals(Json material, const BigInteger& required, const BigInteger& delivered,
                const BigInteger& consumed) {
  material = withColumn(material, "requiredQuantity", Json(quantityText(required)));
  material = withColumn(material, "deliveredQuantity", Json(quantityText(delivered)));
  material = withColumn(material, "consumedQuantity", Json(quantityText(consumed)));
  material = withColumn(material, "availableQuantity", Json(quantityText(delivered - consumed)));
  material = withColumn(material, "shortageQuantity", Json(quantityText(floorZero(required - delivered))));
  return withColumn(material, "overrunQuantity", Json(quantityText(floorZero(consumed - required))));
}

std::optional<Json> materialRow(const FakeBackend& backend, const std::string& organization,
                                const std::string& projectId, const std::string& materialId) {
  if (!backend.hasTable(kMaterials)) return std::nullopt;
  for (const Json& row : selectRows(backend, kMaterials, [&](const Json& r) {
         return textOf(r, "id") == materialId && textOf(r, "organization_id") == organization &&
                textOf(r, "project_id") == projectId;
       }))
    return row["material"];
  return std::nullopt;
}

std::vector<Json> eventsOf(const FakeBackend& backend, const std::string& materialId) {
  if (!backend.hasTable(kMaterialEvents)) return {};
  std::vector<Json> events;
  for (const Json& row : selectRows(backend, kMaterialEvents,
                                    [&](const Json& r) { return textOf(r, "material_id") == materialId; }))
    events.push_back(row["event"]);
  return events;
}

void storeMaterial(FakeBackend& backend, const Json& material, const std::string& command,
                   const Json& event) {
  const std::string id = textOf(material, "materialId");
  if (backend.hasTable(kMaterials))
    backend.setTable(
        kMaterials,
        Json::array(selectRows(backend, kMaterials, [&](const Json& r) { return textOf(r, "id") != id; })));
  appendRow(backend, kMaterials,
            Json{{"id", id},
                 {"organization_id", textOf(material, "organizationId")},
                 {"project_id", textOf(material, "projectId")},
                 {"material", material}});
  appendRow(backend, kMaterialRevisions,
            Json{{"material_id", id},
                 {"revision", material["revision"].asInt()},
                 {"entry", Json{{"revision", material["revision"].asInt()},
                                {"command", command},
                                {"snapshot", material},
                                {"event", event},
                                {"createdAt", textOf(material, "updatedAt")}}}});
}

void storeEvent(FakeBackend& backend, const Json& event) {
  const std::string id = textOf(event, "eventId");
  if (backend.hasTable(kMaterialEvents))
    backend.setTable(kMaterialEvents, Json::array(selectRows(backend, kMaterialEvents, [&](const Json& r) {
                       return textOf(r, "id") != id;
                     })));
  appendRow(backend, kMaterialEvents,
            Json{{"id", id}, {"material_id", textOf(event, "materialId")}, {"event", event}});
}

// Delivered and consumed sums of the material's events.
std::pair<BigInteger, BigInteger> eventSums(const std::vector<Json>& events) {
  BigInteger delivered(0), consumed(0);
  for (const Json& event : events) {
    const BigInteger q = *quantityOf(event["quantity"], true);
    (textOf(event, "kind") == "delivery" ? delivered : consumed) += q;
  }
  return {delivered, consumed};
}

template <class Less>
Json pageOf(std::vector<Json> items, const std::optional<std::string>& after, const char* idKey, Less less,
            Json scope) {
  std::sort(items.begin(), items.end(), less);
  const std::size_t start = pageStartAfter(items, after, idKey);
  kit::JsonArrayBuilder page;
  const std::size_t end = std::min(items.size(), start + kFinancePage);
  for (std::size_t i = start; i < end; ++i) page.push(items[i]);
  kit::JsonObjectBuilder reply(scope);
  reply.set("items", std::move(page).build());
  reply.set("nextCursor", end < items.size() ? Json(textOf(items[end - 1], idKey)) : Json(nullptr));
  return reply.build();
}

Json materialScope(const std::string& organization, const std::string& projectId) {
  return Json{{"schemaVersion", 1}, {"organizationId", organization}, {"projectId", projectId}};
}

Json listMaterials(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const bool purchaseOnly = params["purchase_only_input"].isBool() && params["purchase_only_input"].asBool();
  const bool includeArchived =
      params["include_archived_input"].isBool() && params["include_archived_input"].asBool() && !purchaseOnly;
  std::vector<Json> items;
  if (backend.hasTable(kMaterials))
    for (const Json& row : selectRows(backend, kMaterials, [&](const Json& r) {
           return textOf(r, "organization_id") == organization && textOf(r, "project_id") == projectId;
         })) {
      const Json& m = row["material"];
      if (!includeArchived && !m["archivedAt"].isNull()) continue;
      if (purchaseOnly && (textOf(m, "sourceKind") != "purchase" || textOf(m, "shortageQuantity") == "0"))
        continue;
      items.push_back(m);
    }
  return pageOf(
      std::move(items), optionalTextParam(params, "after_id_input"), "materialId",
      [](const Json& a, const Json& b) { return textOf(a, "materialId") < textOf(b, "materialId"); },
      materialScope(organization, projectId));
}

Json requiredMaterial(const FakeBackend& backend, const std::string& organization,
                      const std::string& projectId, const std::string& materialId) {
  const std::optional<Json> material = materialRow(backend, organization, projectId, materialId);
  if (!material) refuse("42501", "material not reachable");
  return *material;
}

Json getMaterial(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  return requiredMaterial(backend, organization, projectId, requiredTextParam(params, "material_id_input"));
}

Json listMaterialEvents(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const std::string materialId = requiredTextParam(params, "material_id_input");
  (void)requiredMaterial(backend, organization, projectId, materialId);
  kit::JsonObjectBuilder scope(materialScope(organization, projectId));
  scope.set("materialId", materialId);
  // The newest day first, then by id.
  return pageOf(
      eventsOf(backend, materialId), optionalTextParam(params, "after_id_input"), "eventId",
      [](const Json& a, const Json& b) {
        if (textOf(a, "happenedOn") != textOf(b, "happenedOn"))
          return textOf(a, "happenedOn") > textOf(b, "happenedOn");
        return textOf(a, "eventId") < textOf(b, "eventId");
      },
      scope.build());
}

Json materialHistory(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const std::string materialId = requiredTextParam(params, "material_id_input");
  (void)requiredMaterial(backend, organization, projectId, materialId);
  const Json& before = params["before_revision_input"];
  if (!before.isNull() && before.kind() != Json::Kind::integer) refuse("22023", "invalid before revision");
  std::vector<Json> rows = selectRows(backend, kMaterialRevisions, [&](const Json& r) {
    return textOf(r, "material_id") == materialId &&
           (before.isNull() || r["revision"].asInt() < before.asInt());
  });
  newestRevisionFirst(rows);
  kit::JsonArrayBuilder versions;
  const std::size_t count = std::min(rows.size(), kFinancePage);
  for (std::size_t i = 0; i < count; ++i) versions.push(rows[i]["entry"]);
  kit::JsonObjectBuilder reply(materialScope(organization, projectId));
  reply.set("materialId", materialId);
  reply.set("versions", std::move(versions).build());
  reply.set("nextRevision",
            rows.size() > kFinancePage ? Json(rows[kFinancePage - 1]["revision"].asInt()) : Json(nullptr));
  return reply.build();
}

Json optionalText(const Json& payload, const char* key, std::size_t limit) {
  const Json& value = payload[key];
  if (value.isNull()) return Json(nullptr);
  if (!value.isString() || value.asString().size() > limit * 4)
    refuse("22023", std::string("invalid ") + key);
  const std::string trimmed(kit::text::trim(value.asString()));
  return trimmed.empty() ? Json(nullptr) : Json(trimmed);
}

Json applyMaterialCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  const bool archiving = command == "archive" || command == "restore";
  (void)requireCapability(backend, context, organization, archiving ? "projects.archive" : "projects.manage");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (auto reply =
          replayedCommand(backend, kMaterialCommands, organization, requestId, "material:" + command))
    return *reply;
  financeWritableProject(backend, organization, projectId);
  const std::int64_t expected = intParam(params, "expected_revision_input");
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "invalid payload");
  const std::string now = nowIso();
  Json material;
  if (command == "create") {
    if (expected != 0 || !params["material_id_input"].isNull()) refuse("22023", "a new material has no id");
    material = Json{{"schemaVersion", 1},
                    {"materialId", kit::uuidV4()},
                    {"organizationId", organization},
                    {"projectId", projectId},
                    {"revision", 0},
                    {"createdAt", now},
                    {"archivedAt", nullptr}};
  } else {
    material =
        requiredMaterial(backend, organization, projectId, requiredTextParam(params, "material_id_input"));
    if (material["revision"].asInt() != expected) refuse("40001", "the material changed");
  }
  const std::vector<Json> events = eventsOf(backend, textOf(material, "materialId"));
  const auto [delivered, consumed] = eventSums(events);
  BigInteger required = material["requiredQuantity"].isString()
                            ? *quantityOf(material["requiredQuantity"], false)
                            : BigInteger(0);
  if (command == "create" || command == "update") {
    const Json& name = payload["name"];
    if (!name.isString() || kit::text::trim(name.asString()).empty() || name.asString().size() > 960)
      refuse("22023", "invalid name");
    const std::string unit = textOf(payload, "unitKey");
    const std::string source = textOf(payload, "sourceKind");
    if (unit != "piece" && unit != "m" && unit != "m2" && unit != "kg") refuse("22023", "invalid unit");
    if (source != "purchase" && source != "own_stock" && source != "customer")
      refuse("22023", "invalid source");
    if (command == "update" && unit != textOf(material, "unitKey") && !events.empty())
      refuse("P5182", "the unit is locked by recorded events");
    const std::optional<BigInteger> typed = quantityOf(payload["requiredQuantity"], false);
    if (!typed || (unit == "piece" && !wholeQuantity(*typed))) refuse("22023", "invalid required quantity");
    if (unit == "piece" && (!wholeQuantity(delivered) || !wholeQuantity(consumed)))
      refuse("22023", "pieces must stay whole");
    required = *typed;
    material = withColumn(material, "name", Json(std::string(kit::text::trim(name.asString()))));
    material = withColumn(material, "unitKey", Json(unit));
    material = withColumn(material, "sourceKind", Json(source));
    material = withColumn(material, "specification", optionalText(payload, "specification", 8000));
    material = withColumn(material, "notes", optionalText(payload, "notes", 4000));
    material = withColumn(material, "needOn", optionalText(payload, "needOn", 10));
  } else if (command == "archive") {
    if (!material["archivedAt"].isNull()) refuse("22023", "already archived");
    material = withColumn(material, "archivedAt", Json(now));
  } else if (command == "restore") {
    if (material["archivedAt"].isNull()) refuse("22023", "not archived");
    material = withColumn(material, "archivedAt", Json(nullptr));
  } else {
    refuse("22023", "unknown command");
  }
  material = withTotals(material, required, delivered, consumed);
  material = withColumn(material, "revision", Json(material["revision"].asInt() + 1));
  material = withColumn(material, "updatedAt", Json(now));
  storeMaterial(backend, material, command, Json(nullptr));
  keepCommandReply(backend, kMaterialCommands, organization, requestId, "material:" + command, material);
  return material;
}

Json applyMaterialEventCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  (void)requireCapability(backend, context, organization, "projects.manage");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (auto reply = replayedCommand(backend, kMaterialCommands, organization, requestId, "event:" + command))
    return *reply;
  financeWritableProject(backend, organization, projectId);
  Json material =
      requiredMaterial(backend, organization, projectId, requiredTextParam(params, "material_id_input"));
  if (material["revision"].asInt() != intParam(params, "expected_revision_input"))
    refuse("40001", "the material changed");
  if (!material["archivedAt"].isNull()) refuse("22023", "an archived material takes no events");
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "invalid payload");
  const bool piece = textOf(material, "unitKey") == "piece";
  const std::optional<BigInteger> quantity = quantityOf(payload["quantity"], command == "correct");
  if (!quantity || (piece && !wholeQuantity(*quantity))) refuse("22023", "invalid quantity");
  const std::string materialId = textOf(material, "materialId");
  std::vector<Json> events = eventsOf(backend, materialId);
  auto [delivered, consumed] = eventSums(events);
  const std::string now = nowIso();
  Json event;
  if (command == "delivery" || command == "consumption") {
    if (!params["event_id_input"].isNull()) refuse("22023", "a new event has no id");
    const std::string day = textOf(payload, "happenedOn");
    if (day.size() != 10) refuse("22007", "invalid event date");
    if (command == "consumption" && consumed + *quantity > delivered)
      refuse("P5181", "consumption above availability");
    (command == "delivery" ? delivered : consumed) += *quantity;
    event = Json{{"schemaVersion", 1},
                 {"kind", command},
                 {"eventId", kit::uuidV4()},
                 {"materialId", materialId},
                 {"organizationId", organization},
                 {"projectId", projectId},
                 {"revision", 1},
                 {"quantity", quantityText(*quantity)},
                 {"correctionReason", nullptr},
                 {"notes", optionalText(payload, "notes", 4000)},
                 {"happenedOn", day},
                 {"createdAt", now},
                 {"updatedAt", now}};
  } else if (command == "correct") {
    const std::string eventId = requiredTextParam(params, "event_id_input");
    const auto at = std::find_if(events.begin(), events.end(),
                                 [&](const Json& e) { return textOf(e, "eventId") == eventId; });
    if (at == events.end()) refuse("42501", "event not reachable");
    const Json reason = optionalText(payload, "reason", 2000);
    if (reason.isNull()) refuse("22023", "a correction needs a reason");
    const BigInteger old = *quantityOf((*at)["quantity"], true);
    BigInteger& sum = textOf(*at, "kind") == "delivery" ? delivered : consumed;
    sum = sum - old + *quantity;
    if (consumed > delivered) refuse("P5181", "the correction leaves consumption uncovered");
    event = withColumn(*at, "quantity", Json(quantityText(*quantity)));
    event = withColumn(event, "revision", Json((*at)["revision"].asInt() + 1));
    event = withColumn(event, "correctionReason", reason);
    event = withColumn(event, "updatedAt", Json(now));
  } else {
    refuse("22023", "unknown command");
  }
  material = withTotals(material, *quantityOf(material["requiredQuantity"], false), delivered, consumed);
  material = withColumn(material, "revision", Json(material["revision"].asInt() + 1));
  material = withColumn(material, "updatedAt", Json(now));
  storeEvent(backend, event);
  storeMaterial(backend, material, command, event);
  kit::JsonObjectBuilder reply(materialScope(organization, projectId));
  reply.set("material", material);
  reply.set("event", event);
  const Json answer = reply.build();
  keepCommandReply(backend, kMaterialCommands, organization, requestId, "event:" + command, answer);
  return answer;
}

// --- Demo data --------------------------------------------------------------------------------------------

struct DemoMaterial {
  int n;
  const char* name;
  const char* specification;
  const char* unit;
  const char* source;
  const char* required;
  const char* delivered;
  const char* consumed;
  const char* needOn;
};

void seedProjectFinance(FakeBackend& backend) {
  const std::string org = demo::kOrganizationId;
  const std::string project = financeDemoProjectId(1);
  // The first demo project: two saved revisions of its terms.
  const Json first{
      {"schemaVersion", 1}, {"organizationId", org},          {"projectId", project},
      {"revision", 1},      {"agreedAmountMinor", "4500000"}, {"costBudgetMinor", nullptr},
      {"currency", "PLN"},  {"amountBasis", "net"},           {"updatedAt", "2026-10-01T09:00:00.000000Z"}};
  const Json second =
      withColumn(withColumn(withColumn(first, "revision", Json(2)), "costBudgetMinor", Json("3000000")),
                 "updatedAt", Json("2026-10-15T14:30:00.000000Z"));
  backend.setTable(kTerms,
                   Json::array({Json{{"organization_id", org}, {"project_id", project}, {"terms", second}}}));
  backend.setTable(
      kTermVersions,
      Json::array(
          {Json{{"organization_id", org}, {"project_id", project}, {"revision", 1}, {"terms", first}},
           Json{{"organization_id", org}, {"project_id", project}, {"revision", 2}, {"terms", second}}}));
  backend.setTable(kFinanceCommands, Json::array());
  backend.setTable(kMaterialCommands, Json::array());

  const DemoMaterial materials[] = {
      {1, "Rura miedziana 22 mm", "Twarda, odcinki 5 m", "m", "purchase", "120", "80", "64.5", "2026-12-10"},
      {2, "Kocioł kondensacyjny 24 kW", nullptr, "piece", "customer", "1", "1", "1", nullptr},
      {3, "Zawór kulowy 3/4\"", "Mosiądz niklowany", "piece", "purchase", "14", "6", "6", "2026-12-05"},
      {4, "Otulina kauczukowa", nullptr, "m", "own_stock", "40", "45", "42.25", nullptr},
      {5, "Pasta do lutowania", nullptr, "kg", "purchase", "0.75", "0.25", "0.125", nullptr},
  };
  std::vector<Json> materialRows, eventRows, revisionRows;
  int eventNumber = 0;
  for (const DemoMaterial& m : materials) {
    const std::string id = demoMaterialId(m.n);
    Json material{{"schemaVersion", 1},
                  {"materialId", id},
                  {"organizationId", org},
                  {"projectId", project},
                  {"revision", 1},
                  {"name", m.name},
                  {"specification", m.specification ? Json(m.specification) : Json(nullptr)},
                  {"notes", nullptr},
                  {"unitKey", m.unit},
                  {"sourceKind", m.source},
                  {"needOn", m.needOn ? Json(m.needOn) : Json(nullptr)},
                  {"createdAt", "2026-10-02T08:00:00.000000Z"},
                  {"updatedAt", "2026-10-02T08:00:00.000000Z"},
                  {"archivedAt", nullptr}};
    const BigInteger required = *quantityOf(Json(m.required), false);
    material = withTotals(material, required, BigInteger(0), BigInteger(0));
    revisionRows.push_back(Json{{"material_id", id},
                                {"revision", 1},
                                {"entry", Json{{"revision", 1},
                                               {"command", "create"},
                                               {"snapshot", material},
                                               {"event", nullptr},
                                               {"createdAt", "2026-10-02T08:00:00.000000Z"}}}});
    BigInteger delivered(0), consumed(0);
    for (const auto& [kind, text, day] : {std::tuple{"delivery", m.delivered, "2026-10-20"},
                                          std::tuple{"consumption", m.consumed, "2026-11-03"}}) {
      const BigInteger q = *quantityOf(Json(text), true);
      if (q.isZero()) continue;
      (std::string(kind) == "delivery" ? delivered : consumed) += q;
      const Json event{{"schemaVersion", 1},
                       {"kind", kind},
                       {"eventId", demoUuid("e2a4c6e8-0b2d", ++eventNumber)},
                       {"materialId", id},
                       {"organizationId", org},
                       {"projectId", project},
                       {"revision", 1},
                       {"quantity", quantityText(q)},
                       {"correctionReason", nullptr},
                       {"notes", nullptr},
                       {"happenedOn", day},
                       {"createdAt", std::string(day) + "T10:00:00.000000Z"},
                       {"updatedAt", std::string(day) + "T10:00:00.000000Z"}};
      eventRows.push_back(Json{{"id", textOf(event, "eventId")}, {"material_id", id}, {"event", event}});
      material = withTotals(material, required, delivered, consumed);
      material = withColumn(material, "revision", Json(material["revision"].asInt() + 1));
      material = withColumn(material, "updatedAt", Json(std::string(day) + "T10:00:00.000000Z"));
      revisionRows.push_back(Json{{"material_id", id},
                                  {"revision", material["revision"].asInt()},
                                  {"entry", Json{{"revision", material["revision"].asInt()},
                                                 {"command", kind},
                                                 {"snapshot", material},
                                                 {"event", event},
                                                 {"createdAt", std::string(day) + "T10:00:00.000000Z"}}}});
    }
    materialRows.push_back(
        Json{{"id", id}, {"organization_id", org}, {"project_id", project}, {"material", material}});
  }
  backend.setTable(kMaterials, Json::array(std::move(materialRows)));
  backend.setTable(kMaterialEvents, Json::array(std::move(eventRows)));
  backend.setTable(kMaterialRevisions, Json::array(std::move(revisionRows)));
}

void installProjectFinance(FakeBackend& backend) {
  onAreaRpc(backend, "get_my_project_finance_overview", financeOverview);
  onAreaRpc(backend, "apply_my_project_finance_terms", applyFinanceTerms);
  onOrganizationRpc(backend, "get_my_project_finance_history", "projects.finance_view", financeHistory);
  onOrganizationRpc(backend, "list_my_project_materials", "projects.view", listMaterials);
  onOrganizationRpc(backend, "get_my_project_material", "projects.view", getMaterial);
  onAreaRpc(backend, "apply_my_project_material_command", applyMaterialCommand);
  onOrganizationRpc(backend, "list_my_project_material_events", "projects.view", listMaterialEvents);
  onAreaRpc(backend, "apply_my_project_material_event_command", applyMaterialEventCommand);
  onOrganizationRpc(backend, "get_my_project_material_history", "projects.view", materialHistory);
}

}  // namespace

LocalArea projectFinanceArea() {
  return {.name = "project_finance", .seed = seedProjectFinance, .install = installProjectFinance};
}

}  // namespace talvaris::localbackend
