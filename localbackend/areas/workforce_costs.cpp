// The workforce costs area of the local stand-in backend: an hourly labour cost rate per demo worker (the
// employee 45.00 PLN net at revision 3, the external worker 60.00 PLN gross, the collaborator without one),
// the cost statuses of the demo approved time (one applied, one without a rate at approval, one whose
// costing is unavailable) and the four RPCs: the rate and a time entry's status, a rate change with the
// expected revision, and a reconcile that books the labour cost into the costs area once per request id.
// Reads need "costs.view" and "technicians.view", writes "costs.manage" and "technicians.manage"; owners
// hold every capability. A portal customer reaches none of it.
#include <cstdio>
#include <optional>
#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/workforce_costs.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace costing_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// One row per worker, with the worker's id as the row id. A worker without a row has no rate, and
// costApprovedTime takes the presence of this table as the sign that this area is seeded.
constexpr const char* kRates = "workforce_cost_rates";
// Answered rate changes: the row id is the request id and "reply" holds the answer given, which
// setRate returns again on a repeat.
constexpr const char* kRateCommands = "workforce_cost_rate_commands";
// One row per costed time entry, with the entry's id as the row id. An approved entry may lack
// one; statusJson then reports it as "rate_missing".
constexpr const char* kTimeCosts = "workforce_time_costs";
constexpr const char* kReconcileCommands = "workforce_time_cost_commands";
// The next three tables are not created here: workers are only read, while the time entry and time
// history tables get one more demo row when they exist.
constexpr const char* kWorkers = "organization_workers";
constexpr const char* kTimeEntries = "workforce_time_entries";
constexpr const char* kTimeHistory = "workforce_time_history";
// Upper limit, in minor units, for both an hourly rate and a computed amount. Multiplied by 60 in
// costEntry it is still far inside the 64-bit range.
constexpr std::int64_t kMaxMinor = 999'999'999'999;

constexpr const char* kEmployee = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kCollaborator = "9a4b6c8d-1e2f-4a3b-8c5d-000000000002";
constexpr const char* kExternal = "9a4b6c8d-1e2f-4a3b-8c5d-000000000003";
// The employee's approved time (the second demo entry; the third, ...0003, has no stored status: it was
// approved before the employee had a rate) and the collaborator's own.
constexpr const char* kAppliedTime = "6e8a0c2d-4f5b-4000-8000-000000000002";
// Shared by the time entry that seedUnavailableTime appends and by the "unavailable" status row in
// seedWorkforceCosts; statusJson joins the two by this id.
constexpr const char* kUnavailableTime = "6e8a0c2d-4f5b-4000-8000-0000000000c1";

// Both capabilities are needed, not either one. The calls run this check before they look up a
// worker or an entry, so a refusal on capabilities does not depend on whether the id exists.
void requireReader(const FakeBackend& backend, const CallContext& context, const std::string& organization) {
  requireCapability(backend, context, organization, "costs.view");
  requireCapability(backend, context, organization, "technicians.view");
}

// The write calls also run this before they look for an answered request id, so a stored reply is
// returned only to a caller who may write.
void requireWriter(const FakeBackend& backend, const CallContext& context, const std::string& organization) {
  requireCapability(backend, context, organization, "costs.manage");
  requireCapability(backend, context, organization, "technicians.manage");
}

// The organization's row of `table` by id.
std::optional<Json> rowOf(const FakeBackend& backend, const char* table, const std::string& organization,
                          const std::string& id) {
  return localbackend::rowOf(backend, table, id, "organization_id", organization);
}

// The lookup is limited to the organization, so a worker of another organization gets the same
// refusal as an id that does not exist. The dereference below relies on refuse not returning.
Json requireWorker(const FakeBackend& backend, const std::string& organization, const std::string& workerId) {
  std::optional<Json> worker = rowOf(backend, kWorkers, organization, workerId);
  if (!worker) refuse("22023", "unknown worker");
  return *worker;
}

Json requireTimeEntry(const FakeBackend& backend, const std::string& organization,
                      const std::string& timeId) {
  std::optional<Json> entry = rowOf(backend, kTimeEntries, organization, timeId);
  if (!entry) refuse("22023", "unknown time entry");
  return *entry;
}

// Accepts only a JSON integer: a number sent as text is refused as well, with the parameter's name
// in the message.
std::int64_t integerParam(const Json& params, const char* name) {
  const Json& value = params[name];
  if (value.kind() != Json::Kind::integer) refuse("22023", std::string("invalid ") + name);
  return value.asInt();
}

// Turns a stored rate row, or its absence, into the reply's form. Revision 0 for "unconfigured" is
// the value a caller passes to setRate as the expected revision for a worker's first rate. The
// reason and update time of the row are not passed on.
Json rateJson(const std::optional<Json>& row) {
  if (!row) return Json{{"state", "unconfigured"}, {"revision", 0}, {"amountBasis", "unspecified"}};
  return Json{{"state", "configured"},
              {"revision", (*row)["revision"]},
              {"rateMinor", (*row)["rate_minor"]},
              {"currency", (*row)["currency"]},
              {"amountBasis", (*row)["amount_basis"]}};
}

Json rateReply(const std::string& organization, const std::string& workerId, Json rate) {
  return Json{{"schemaVersion", 1}, {"organizationId", organization}, {"workerId", workerId}, {"rate", rate}};
}

// The status of an entry: not approved, the stored one, or (approved without a stored one) no rate then.
Json statusJson(const FakeBackend& backend, const Json& entry) {
  // The entry's own status comes first, so a stored cost row does not show while the entry is not
  // approved.
  if (textOf(entry, "status") != "approved")
    return Json{{"available", true}, {"state", "not_approved"}, {"amountBasis", "unspecified"}};
  const std::optional<Json> row =
      rowOf(backend, kTimeCosts, textOf(entry, "organization_id"), textOf(entry, "id"));
  // The same state that costEntry stores when it runs without a rate, so callers need not tell a
  // missing row from a stored "rate_missing"; reconcile accepts both.
  if (!row) return Json{{"available", true}, {"state", "rate_missing"}, {"amountBasis", "unspecified"}};
  kit::JsonObjectBuilder status;
  // Only "unavailable" clears the flag. Outcomes such as "below_minor_unit" or "amount_overflow"
  // are known results and stay available.
  status.set("available", textOf(*row, "state") != "unavailable").set("state", (*row)["state"]);
  status.set("amountBasis", (*row)["amount_basis"].isNull() ? Json("unspecified") : (*row)["amount_basis"]);
  // Null columns are left out of the reply instead of being sent as null. An "amount_overflow"
  // row, for instance, gives currency, rateRevision and rateMinor but no amountMinor.
  for (const auto& [column, member] :
       {std::pair{"amount_minor", "amountMinor"}, std::pair{"currency", "currency"},
        std::pair{"rate_revision", "rateRevision"}, std::pair{"rate_minor", "rateMinor"}}) {
    if (!(*row)[column].isNull()) status.set(member, (*row)[column]);
  }
  return status.build();
}

Json statusReply(const std::string& organization, const std::string& timeId, Json status) {
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"timeEntryId", timeId},
              {"costStatus", status}};
}

// --- The four calls -------------------------------------------------------------------------------------

Json getRate(const FakeBackend& backend, const CallContext& context, const Json& params) {
  // The organization is read first because the capability check needs it; the worker id is read
  // only after that check.
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireReader(backend, context, organization);
  const std::string workerId = requiredTextParam(params, "worker_id_input");
  (void)requireWorker(backend, organization, workerId);
  return rateReply(organization, workerId, rateJson(rowOf(backend, kRates, organization, workerId)));
}

Json setRate(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireWriter(backend, context, organization);
  const std::string workerId = requiredTextParam(params, "worker_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Must stay ahead of the revision check: the first call already raised the revision, so its
  // repeat would otherwise be refused with 40001 instead of getting the same reply.
  if (std::optional<Json> done = rowOf(backend, kRateCommands, organization, requestId))
    return (*done)["reply"];
  const Json worker = requireWorker(backend, organization, workerId);
  // Only a change is refused for an archived worker; getRate still answers for one.
  if (!worker["archived_at"].isNull()) refuse("22023", "archived worker");
  const std::int64_t expected = integerParam(params, "expected_revision_input");
  const std::int64_t minor = integerParam(params, "rate_minor_input");
  const std::string currency = requiredTextParam(params, "currency_input");
  const std::string basis = requiredTextParam(params, "amount_basis_input");
  const std::string reason = requiredTextParam(params, "reason_input");
  const bool currencyValid = currency.size() == 3 && std::all_of(currency.begin(), currency.end(),
                                                                 [](char c) { return c >= 'A' && c <= 'Z'; });
  // A rate of 0 is refused, so a worker without a rate is expressed by a missing row, never by a
  // zero. The currency must be three capital letters A to Z, without a check against a list of
  // currencies.
  if (minor < 1 || minor > kMaxMinor || !currencyValid ||
      (basis != "net" && basis != "gross" && basis != "not_applicable") || reason.size() > 4000)
    refuse("22023", "invalid rate");
  const std::optional<Json> current = rowOf(backend, kRates, organization, workerId);
  // Without a row the current revision counts as 0. A first rate therefore needs expected revision
  // 0 and is stored as 1; the employee's seeded rate at 3 needs 3 and becomes 4.
  const std::int64_t revision = current ? (*current)["revision"].asInt() : 0;
  if (expected != revision) refuse("40001", "the rate changed");
  // The whole row is replaced, so every column has to be set here. Its id is the worker's id,
  // which keeps one rate per worker; earlier rates are not kept in this table.
  const Json row{{"id", workerId},           {"organization_id", organization},
                 {"revision", revision + 1}, {"rate_minor", minor},
                 {"currency", currency},     {"amount_basis", basis},
                 {"reason", reason},         {"updated_at", nowIso()}};
  if (current) {
    updateRows(
        backend, kRates, [&](const Json& r) { return textOf(r, "id") == workerId; },
        [&](Json) { return row; });
  } else {
    appendRow(backend, kRates, row);
  }
  const Json reply = rateReply(organization, workerId, rateJson(row));
  // Recorded only once the rate is stored. A refused call leaves no row behind, so the same
  // request id can be sent again with corrected values.
  appendRow(backend, kRateCommands,
            Json{{"id", requestId}, {"organization_id", organization}, {"reply", reply}});
  return reply;
}

Json getStatus(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireReader(backend, context, organization);
  const std::string timeId = requiredTextParam(params, "time_entry_id_input");
  // The status is worked out at the time of the call from the entry and its cost row, and reading
  // it stores nothing.
  return statusReply(organization, timeId,
                     statusJson(backend, requireTimeEntry(backend, organization, timeId)));
}

// The labour cost of the entry in the costs area, from the work target when it is a project; a corrected
// entry's earlier cost takes the new amount as its next revision, so an entry is booked once.
void bookCost(FakeBackend& backend, const Json& entry, std::int64_t amount, const Json& rate) {
  const std::string organization = textOf(entry, "organization_id");
  const std::string entryId = textOf(entry, "id");
  std::optional<Json> earlier;
  if (backend.hasTable("organization_costs")) {
    // Finds the cost booked earlier for this entry through its source reference, not through the
    // cost's id. Costs without a source object are passed over before their members are read.
    for (const Json& row : selectRows(backend, "organization_costs", [&](const Json& r) {
           const Json& source = r["entry"]["sourceRef"];
           return textOf(r, "organization_id") == organization && source.isObject() &&
                  textOf(source, "namespace") == "workforce_time" && textOf(source, "subjectId") == entryId;
         }))
      earlier = row;
  }
  // A first booking gets a new id and revision 1. Booking the same entry again keeps the id and
  // goes from revision 1 to 2, so the organization's costs do not count the work twice.
  const std::string costId = earlier ? textOf(*earlier, "id") : kit::uuidV4();
  const std::int64_t revision = earlier ? (*earlier)["entry"]["revision"].asInt() + 1 : 1;
  const std::string now = nowIso();
  kit::JsonObjectBuilder cost;
  cost.set("schemaVersion", 1)
      .set("costId", costId)
      .set("organizationId", organization)
      .set("description", "Czas pracy: " + textOf(entry, "approved_description"))
      .set("currency", rate["currency"])
      .set("revision", revision)
      .set("amountMinor", amount)
      .set("category", "labour")
      .set("amountBasis", rate["amount_basis"])
      .set("occurredOn", entry["work_date"])
      .set("archivedAt", nullptr);
  std::optional<Json> project;
  // The target counts only when it is a project found in the same organization. Otherwise the cost
  // is still booked, with a null target.
  if (textOf(entry, "target_namespace") == "projects" && backend.hasTable("projects"))
    project = rowOf(backend, "projects", organization, textOf(entry, "target_id"));
  if (project) {
    cost.set("targetRef", Json{{"namespace", "projects"}, {"subjectId", (*project)["id"]}});
    // The title is copied at booking time, so the label in this cost does not follow a later
    // renaming of the project.
    cost.set(
        "targetSnapshot",
        Json{{"namespace", "projects"}, {"subjectId", (*project)["id"]}, {"label", (*project)["title"]}});
  } else {
    cost.set("targetRef", nullptr).set("targetSnapshot", nullptr);
  }
  // "namespace" and "subjectId" are what the search above matches on the next booking; change them
  // together with it, or a corrected entry would be booked as a second cost. The two revisions
  // record which state of the entry and which rate gave the amount.
  cost.set("sourceRef", Json{{"namespace", "workforce_time"},
                             {"subjectId", entry["id"]},
                             {"sourceRevision", entry["revision"]},
                             {"costingRevision", rate["revision"]},
                             {"state", "applied"}});
  // A rebooked cost keeps its first creation time; only the update time moves.
  cost.set("createdAt", earlier ? (*earlier)["entry"]["createdAt"] : Json(now)).set("updatedAt", now);
  const Json built = cost.build();
  // The searchable columns sit beside the full cost in "entry". The same built cost goes into the
  // revision row below, so the current cost and its newest snapshot agree.
  const Json stored{{"id", costId}, {"organization_id", organization}, {"entry", built}};
  if (earlier) {
    updateRows(
        backend, "organization_costs", [&](const Json& r) { return textOf(r, "id") == costId; },
        [&](Json) { return stored; });
  } else {
    appendRow(backend, "organization_costs", stored);
  }
  // Appended on every booking, also when the cost row itself is replaced, so earlier amounts
  // remain readable here. The id joins cost id and revision, which keeps it distinct per revision.
  appendRow(backend, "organization_cost_revisions",
            Json{{"id", costId + ":" + std::to_string(revision)},
                 {"cost_id", costId},
                 {"organization_id", organization},
                 {"revision", revision},
                 {"command", earlier ? "update" : "create"},
                 {"recorded_at", now},
                 {"snapshot", built}});
}

// Costs an approved entry with the worker's rate: the status row (no rate, too small, too large or applied)
// and, when applied, its labour cost.
void costEntry(FakeBackend& backend, const Json& entry, const std::optional<Json>& rate) {
  const std::string organization = textOf(entry, "organization_id");
  const std::string timeId = textOf(entry, "id");
  // The row for an entry without a rate; it is replaced below as a whole when there is one.
  Json row{{"id", timeId},
           {"organization_id", organization},
           {"state", "rate_missing"},
           {"amount_minor", nullptr},
           {"currency", nullptr},
           {"amount_basis", nullptr},
           {"rate_revision", nullptr},
           {"rate_minor", nullptr}};
  std::int64_t amount = 0;
  if (rate) {
    // Half a minor unit and above rounds up.
    const std::int64_t minutes = entry["approved_minutes"].asInt();
    const std::int64_t perHour = (*rate)["rate_minor"].asInt();
    std::string outcome = "applied";
    // Checked by division before multiplying, so that minutes times rate cannot overflow. For 480
    // minutes the highest rate let through is 59,999,999,999,940 / 480 = 124,999,999,999. The
    // lower bound of 1 avoids a division by zero for an entry of 0 minutes.
    if (perHour > (kMaxMinor * 60) / std::max<std::int64_t>(minutes, 1)) {
      outcome = "amount_overflow";
    } else {
      // Adding 30 before the integer division by 60 does the rounding. 480 minutes at 4500 give
      // 2,160,030 / 60 = 36,000. One minute at 30 gives 60 / 60 = 1, while one minute at 29 gives
      // 59 / 60 = 0 and so "below_minor_unit".
      amount = (minutes * perHour + 30) / 60;
      if (amount < 1) outcome = "below_minor_unit";
      if (amount > kMaxMinor) outcome = "amount_overflow";
    }
    const bool applied = outcome == "applied";
    // The amount is stored only for "applied", but the rate's currency, basis and revision are
    // stored for each outcome, so the status shows which rate was tried.
    row = Json{{"id", timeId},
               {"organization_id", organization},
               {"state", outcome},
               {"amount_minor", applied ? Json(amount) : Json(nullptr)},
               {"currency", (*rate)["currency"]},
               {"amount_basis", (*rate)["amount_basis"]},
               {"rate_revision", (*rate)["revision"]},
               {"rate_minor", (*rate)["rate_minor"]}};
  }
  // Costing an entry again overwrites its row, so the table holds the latest outcome and not a
  // history.
  if (rowOf(backend, kTimeCosts, organization, timeId)) {
    updateRows(
        backend, kTimeCosts, [&](const Json& r) { return textOf(r, "id") == timeId; },
        [&](Json) { return row; });
  } else {
    appendRow(backend, kTimeCosts, row);
  }
  // Only an applied outcome reaches the costs area; the other states end with the status row.
  if (rate && textOf(row, "state") == "applied") bookCost(backend, entry, amount, *rate);
}

Json reconcile(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireWriter(backend, context, organization);
  const std::string timeId = requiredTextParam(params, "time_entry_id_input");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Has to precede the state check below: after a successful first call the entry is "applied",
  // and a repeat would be refused as having nothing to complete.
  if (std::optional<Json> done = rowOf(backend, kReconcileCommands, organization, requestId))
    return (*done)["reply"];
  const Json entry = requireTimeEntry(backend, organization, timeId);
  // The caller must have seen the current entry. Costing does not change the time entry, so its
  // revision is the same after a reconcile.
  if (integerParam(params, "expected_revision_input") != entry["revision"].asInt())
    refuse("40001", "the time entry changed");
  const Json before = statusJson(backend, entry);
  const std::string state = textOf(before, "state");
  // What remains is "rate_missing", "below_minor_unit" and "amount_overflow", the states that a
  // new or changed rate can resolve. An applied entry is refused even under a new request id, so
  // this call cannot book it again.
  if (state == "applied" || state == "unavailable" || state == "not_approved")
    refuse("40001", "nothing to complete");
  const std::optional<Json> rate = rowOf(backend, kRates, organization, textOf(entry, "worker_id"));
  // The caller also names the rate revision it saw, so the cost is not booked with a rate that was
  // changed in the meantime. A worker still without a rate gets the same refusal.
  if (!rate || integerParam(params, "rate_revision_input") != (*rate)["revision"].asInt())
    refuse("40001", "the rate changed");
  costEntry(backend, entry, rate);
  // Read back from the table after costing, so the reply matches what getStatus gives. It can
  // still be "below_minor_unit" or "amount_overflow"; that reply is recorded too, and another
  // attempt needs a new request id.
  const Json reply = statusReply(organization, timeId, statusJson(backend, entry));
  appendRow(backend, kReconcileCommands,
            Json{{"id", requestId}, {"organization_id", organization}, {"reply", reply}});
  return reply;
}

// --- Demo data ------------------------------------------------------------------------------------------

// The collaborator's approved day of work, next to the workforce area's demo time.
void seedUnavailableTime(FakeBackend& backend) {
  // The entry is added to a table that must already exist. Without it nothing is added, and the
  // "unavailable" cost row simply has no entry that a call could find.
  if (!backend.hasTable(kTimeEntries)) return;
  // Counted back from the seed day, so the entry stays three days old relative to the rest of the
  // demo data; all its timestamps use that same day.
  const std::string day = localSeedDay().addDays(-3).toIsoString();
  const std::string at = day + "T18:00:00.000000Z";
  // Written directly in its approved state at revision 2, without going through an approval. The
  // approved minutes and description repeat the reported ones, as for an approval without
  // corrections.
  const Json row{{"id", kUnavailableTime},
                 {"organization_id", demo::kOrganizationId},
                 {"worker_id", kCollaborator},
                 {"assignment_id", nullptr},
                 {"work_date", day},
                 {"reported_minutes", 300},
                 {"reported_description", "Przegląd regałów magazynowych."},
                 {"submitted_by", demo::kOwnerId},
                 {"submitted_at", at},
                 {"status", "approved"},
                 {"target_namespace", "projects"},
                 {"target_id", "b2d4f6a8-0c1e-4000-8000-000000000007"},
                 {"decision_reason", nullptr},
                 {"revision", 2},
                 {"created_at", at},
                 {"updated_at", at},
                 {"approved_minutes", 300},
                 {"approved_description", "Przegląd regałów magazynowych."},
                 {"approved_by", demo::kOwnerId},
                 {"approved_at", at},
                 {"approved_revision", 2}};
  appendRow(backend, kTimeEntries, row);
  if (backend.hasTable(kTimeHistory)) {
    // Only the approval is recorded, with the row above as its snapshot; the revision here has to
    // match the row's.
    appendRow(backend, kTimeHistory,
              Json{{"time_entry_id", kUnavailableTime},
                   {"revision", 2},
                   {"command", "approve"},
                   {"actor_id", demo::kOwnerId},
                   {"created_at", at},
                   {"snapshot", row}});
  }
}

void seedWorkforceCosts(FakeBackend& backend) {
  const std::string org = demo::kOrganizationId;
  // Builds a rate row with the same columns as setRate, so a later change replaces it like any
  // other row.
  const auto rate = [&](const char* worker, std::int64_t revision, std::int64_t minor, const char* basis) {
    return Json{{"id", worker},
                {"organization_id", org},
                {"revision", revision},
                {"rate_minor", minor},
                {"currency", "PLN"},
                {"amount_basis", basis},
                {"reason", "Stawka startowa"},
                {"updated_at", "2026-11-01T08:00:00.000000Z"}};
  };
  // The collaborator is left out on purpose of the data: a missing row is what makes getRate
  // answer "unconfigured".
  backend.setTable(kRates, Json::array({rate(kEmployee, 3, 4500, "net"), rate(kExternal, 1, 6000, "gross")}));
  // Both rows are stored as finished results; costEntry does not run for them, so seeding here
  // books nothing in the costs area. The applied amount fits its rate: 36,000 is 480 minutes at
  // 4500 per hour.
  backend.setTable(kTimeCosts, Json::array({Json{{"id", kAppliedTime},
                                                 {"organization_id", org},
                                                 {"state", "applied"},
                                                 {"amount_minor", 36000},
                                                 {"currency", "PLN"},
                                                 {"amount_basis", "net"},
                                                 {"rate_revision", 3},
                                                 {"rate_minor", 4500}},
                                            Json{{"id", kUnavailableTime},
                                                 {"organization_id", org},
                                                 {"state", "unavailable"},
                                                 {"amount_minor", nullptr},
                                                 {"currency", nullptr},
                                                 {"amount_basis", nullptr},
                                                 {"rate_revision", nullptr},
                                                 {"rate_minor", nullptr}}}));
  // Both command tables start empty, so no request id counts as answered yet.
  backend.setTable(kRateCommands, Json::array({}));
  backend.setTable(kReconcileCommands, Json::array({}));
  seedUnavailableTime(backend);
}

// Registers the calls by name. The two reading handlers take the backend as const, while the two
// writing ones can change its tables.
void installWorkforceCosts(FakeBackend& backend) {
  onAreaRpc(backend, "get_my_workforce_cost_rate", getRate);
  onAreaRpc(backend, "set_my_workforce_cost_rate", setRate);
  onAreaRpc(backend, "get_my_workforce_time_cost_status", getStatus);
  onAreaRpc(backend, "reconcile_my_workforce_time_cost", reconcile);
}

}  // namespace
}  // namespace costing_area

// The way in for code outside this area once an entry is approved. It takes no call context and
// checks no capability; that is left to the caller. An entry that is not approved, or a backend
// without the rates table, is passed over silently. A worker without a rate still gets a stored
// "rate_missing" row, which reconcile can complete later.
void costApprovedTime(kit::backend::testing::FakeBackend& backend, const kit::Json& entry) {
  if (!backend.hasTable(costing_area::kRates) || textOf(entry, "status") != "approved") return;
  costing_area::costEntry(backend, entry,
                          costing_area::rowOf(backend, costing_area::kRates, textOf(entry, "organization_id"),
                                              textOf(entry, "worker_id")));
}

// Ties the area together: seed fills the tables that the handlers registered by install read and
// write.
LocalArea workforceCostsArea() {
  return {.name = "workforce_costs",
          .seed = costing_area::seedWorkforceCosts,
          .install = costing_area::installWorkforceCosts};
}

}  // namespace talvaris::localbackend
