// The workforce area of the local stand-in backend: the organization's workers over the demo persons (an
// employee with a linked account, a collaborator with a pending invitation, an archived subcontractor),
// and the workforce RPCs (the list pages, one worker, the commands with request-id replay and the expected
// revision, and the binding of an access invitation to a worker). Reads need "technicians.view", creating
// and editing "technicians.manage", archiving and restoring "technicians.archive"; only the owner binds an
// invitation (as only the owner invites). Owners hold every capability; a portal customer reaches none.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/time/date_time.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kWorkers = "organization_workers";
constexpr const char* kWorkerCommands = "worker_commands";
constexpr const char* kParties = "party_projections";
constexpr const char* kInvitationRows = "access_invitations";
constexpr std::size_t kWorkerPage = 50;

// Demo workers and the invitation of the second one.
constexpr const char* kDemoEmployeeWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kDemoCollaboratorWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000002";
constexpr const char* kDemoExternalWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000003";
constexpr const char* kDemoCollaboratorParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c04";
constexpr const char* kDemoExternalParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c05";
constexpr const char* kDemoCollaboratorInvitation = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b11";

std::optional<Json> partyRow(const FakeBackend& backend, const std::string& partyId) {
  if (!backend.hasTable(kParties)) return std::nullopt;
  for (const Json& row :
       selectRows(backend, kParties, [&](const Json& r) { return textOf(r, "id") == partyId; }))
    return row;
  return std::nullopt;
}

// The party object of the worker wire form: the projection's fields flattened as the party reader expects.
Json partyOf(const FakeBackend& backend, const std::string& partyId) {
  const std::optional<Json> row = partyRow(backend, partyId);
  if (!row) refuse("P0002", "worker party missing");
  return (*row)["projection"];
}

// The state a reader sees: a pending invitation past its expiry is expired.
std::optional<std::string> invitationStateOf(const FakeBackend& backend, const std::string& invitationId) {
  if (invitationId.empty() || !backend.hasTable(kInvitationRows)) return std::nullopt;
  for (const Json& row :
       selectRows(backend, kInvitationRows, [&](const Json& r) { return textOf(r, "id") == invitationId; })) {
    const std::string status = textOf(row, "status");
    if (status != "pending") return status;
    const std::optional<kit::DateTime> expires = kit::tryParseIso8601(textOf(row, "expires_at"));
    if (!expires || *expires <= kit::parseIso8601(nowIso())) return std::string("expired");
    return status;
  }
  return std::string("revoked");
}

Json workerJson(const FakeBackend& backend, const Json& row) {
  const std::string profile = textOf(row, "profile_id");
  const std::string invitation = textOf(row, "invitation_id");
  const std::optional<std::string> state = invitationStateOf(backend, invitation);
  kit::JsonObjectBuilder worker;
  worker.set("schemaVersion", 1);
  worker.set("workerId", row["id"]);
  worker.set("organizationId", row["organization_id"]);
  worker.set("revision", row["revision"]);
  worker.set("party", partyOf(backend, textOf(row, "party_id")));
  worker.set("jobFunctions", row["job_functions"]);
  worker.set("profileId", profile.empty() ? Json(nullptr) : Json(profile));
  worker.set("accountLinked", !profile.empty());
  worker.set("invitationId", state ? Json(invitation) : Json(nullptr));
  worker.set("invitationState", state ? Json(*state) : Json(nullptr));
  worker.set("collaborationType", row["collaboration_type"]);
  worker.set("localNotes", row["local_notes"]);
  worker.set("archivedAt", row["archived_at"]);
  worker.set("roleDetails", row["role_details"]);
  worker.set("createdAt", row["created_at"]);
  worker.set("updatedAt", row["updated_at"]);
  return worker.build();
}

// The worker row of the organization; 42501 when there is none (not found looks the same).
Json workerRow(const FakeBackend& backend, const std::string& organization, const std::string& workerId) {
  for (const Json& row : selectRows(backend, kWorkers, [&](const Json& r) {
         return kit::text::toLower(textOf(r, "id")) == kit::text::toLower(workerId) &&
                textOf(r, "organization_id") == organization;
       }))
    return row;
  refuse("42501", "worker not reachable");
}

std::string displayNameOf(const FakeBackend& backend, const Json& row) {
  const std::optional<Json> party = partyRow(backend, textOf(row, "party_id"));
  return party ? textOf((*party)["projection"]["fields"], "displayName") : std::string();
}

// --- Reads --------------------------------------------------------------------------------------------

Json listWorkers(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "technicians.view");
  const bool includeArchived =
      params["include_archived_input"].isBool() && params["include_archived_input"].asBool();
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  const Json& limitValue = params["limit_input"];
  if (!limitValue.isNull() && (limitValue.kind() != Json::Kind::integer || limitValue.asInt() < 1))
    refuse("22023", "invalid limit");
  const std::size_t limit =
      limitValue.isNull() ? kWorkerPage
                          : std::min<std::size_t>(static_cast<std::size_t>(limitValue.asInt()), kWorkerPage);
  std::vector<Json> rows = selectRows(backend, kWorkers, [&](const Json& row) {
    return textOf(row, "organization_id") == organization && (includeArchived || row["archived_at"].isNull());
  });
  std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
    const std::string na = kit::text::foldCase(displayNameOf(backend, a));
    const std::string nb = kit::text::foldCase(displayNameOf(backend, b));
    return na != nb ? na < nb : textOf(a, "id") < textOf(b, "id");
  });
  std::size_t start = 0;
  if (after) {
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Json& r) { return textOf(r, "id") == *after; });
    if (it == rows.end()) refuse("22023", "unknown cursor");
    start = static_cast<std::size_t>(it - rows.begin()) + 1;
  }
  const std::size_t end = std::min(rows.size(), start + limit);
  kit::JsonArrayBuilder page;
  for (std::size_t i = start; i < end; ++i) page.push(workerJson(backend, rows[i]));
  const bool more = end < rows.size() && end - start == kWorkerPage;
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"workers", std::move(page).build()},
              {"nextCursor", more ? rows[end - 1]["id"] : Json(nullptr)}};
}

Json getWorker(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "technicians.view");
  return workerJson(backend, workerRow(backend, organization, requiredTextParam(params, "worker_id_input")));
}

// --- Commands -----------------------------------------------------------------------------------------

std::optional<Json> workerReplayed(const FakeBackend& backend, const std::string& organization,
                                   const std::string& requestId, const std::string& kind) {
  if (!backend.hasTable(kWorkerCommands)) return std::nullopt;
  for (const Json& row :
       selectRows(backend, kWorkerCommands, [&](const Json& r) { return textOf(r, "id") == requestId; })) {
    if (textOf(row, "organization_id") != organization || textOf(row, "kind") != kind)
      refuse("22023", "request id already used");
    return row["reply"];
  }
  return std::nullopt;
}

void keepWorkerReply(FakeBackend& backend, const std::string& organization, const std::string& requestId,
                     const std::string& kind, const Json& reply) {
  appendRow(backend, kWorkerCommands,
            Json{{"id", requestId}, {"organization_id", organization}, {"kind", kind}, {"reply", reply}});
}

bool isWorkforceKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Json jobFunctionsParam(const Json& value) {
  if (!value.isArray() || value.size() > 32) refuse("22023", "invalid job functions");
  std::set<std::string> keys;
  kit::JsonArrayBuilder jobs;
  for (const Json& job : value.elements()) {
    if (!job.isObject() || !job["key"].isString() || !job["displayName"].isString())
      refuse("22023", "invalid job function");
    const std::string key = kit::text::toLower(kit::text::trim(job["key"].asString()));
    const std::string_view name = kit::text::trim(job["displayName"].asString());
    if (!isWorkforceKey(key) || name.empty() || kit::text::utf16Length(name) > 200 ||
        !keys.insert(key).second)
      refuse("22023", "invalid job function");
    jobs.push(Json{{"key", key}, {"displayName", std::string(name)}});
  }
  return std::move(jobs).build();
}

bool isDay(const std::string& text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && kit::json::parseIsoDate(text).has_value();
}

Json roleDetailsParam(const Json& value) {
  if (value.isNull()) return value;
  if (!value.isObject()) refuse("22023", "invalid role details");
  kit::JsonObjectBuilder details;
  const auto field = [&](const char* key, std::size_t most) {
    const Json& member = value[key];
    if (member.isNull()) {
      details.set(key, nullptr);
      return std::string();
    }
    if (!member.isString() || kit::text::utf16Length(member.asString()) > most)
      refuse("22023", "invalid role field");
    details.set(key, member);
    return std::string(member.asString());
  };
  field("contactEmail", 320);
  field("contactPhone", 100);
  field("employmentForm", 200);
  const std::string starts = field("startsOn", 10), ends = field("endsOn", 10);
  if ((!starts.empty() && !isDay(starts)) || (!ends.empty() && !isDay(ends))) refuse("22007", "invalid day");
  if (!starts.empty() && !ends.empty() && ends < starts) refuse("23514", "ends before it starts");
  return details.build();
}

// The organization's fields of the payload over the row (create and update).
Json applyWorkerPayload(Json row, const Json& payload) {
  static const std::set<std::string> kTypes{"employee", "collaborator", "external"};
  const std::string type = textOf(payload, "collaborationType");
  if (kTypes.count(type) == 0) refuse("22023", "invalid collaboration type");
  row = withColumn(std::move(row), "collaboration_type", type);
  row = withColumn(std::move(row), "job_functions", jobFunctionsParam(payload["jobFunctions"]));
  row = withColumn(std::move(row), "role_details", roleDetailsParam(payload["roleDetails"]));
  const Json& notes = payload["localNotes"];
  if (!notes.isNull() && (!notes.isString() || kit::text::utf16Length(notes.asString()) > 4000))
    refuse("22023", "invalid notes");
  return withColumn(std::move(row), "local_notes", notes);
}

// A new manual person card of the organization.
std::string createPerson(FakeBackend& backend, const std::string& organization, const Json& fields) {
  if (!fields.isObject() || !fields["displayName"].isString()) refuse("22023", "invalid person");
  const std::string_view name = kit::text::trim(fields["displayName"].asString());
  if (name.empty() || kit::text::utf16Length(name) > 200) refuse("22023", "invalid person name");
  const std::string id = kit::uuidV4();
  const Json projection = kit::JsonObjectBuilder()
                              .set("schemaVersion", 1)
                              .set("partyId", id)
                              .set("revision", 1)
                              .set("kind", "person")
                              .set("source", "manual")
                              .set("state", "provisional")
                              .set("contentSha256", std::string(64, 'c'))
                              .set("observedAt", nowIso())
                              .set("effectiveAt", nullptr)
                              .set("accountLinked", false)
                              .set("fieldAuthority", Json{{"displayName", "manual"}})
                              .set("fields", Json{{"displayName", std::string(name)},
                                                  {"identifiers", Json::array({})},
                                                  {"countryCode", "PL"},
                                                  {"registryStatus", nullptr},
                                                  {"registeredAddress", nullptr}})
                              .build();
  appendRow(backend, kParties,
            Json{{"id", id},
                 {"organization_id", organization},
                 {"profile_id", nullptr},
                 {"projection", projection}});
  return id;
}

// A new name of a worker's person: only a manual card of the organization without an account, at its
// revision.
void renamePerson(FakeBackend& backend, const std::string& organization, const std::string& partyId,
                  const Json& fields, const Json& expectedRevision) {
  const std::optional<Json> row = partyRow(backend, partyId);
  if (!row || textOf(*row, "organization_id") != organization) refuse("22023", "person not editable here");
  const Json& projection = (*row)["projection"];
  if (textOf(projection, "source") != "manual" || projection["accountLinked"] == Json(true))
    refuse("22023", "person not editable here");
  if (expectedRevision != projection["revision"]) refuse("40001", "person changed");
  if (!fields.isObject() || !fields["displayName"].isString()) refuse("22023", "invalid person");
  const std::string_view name = kit::text::trim(fields["displayName"].asString());
  if (name.empty() || kit::text::utf16Length(name) > 200) refuse("22023", "invalid person name");
  const Json renamed =
      kit::JsonObjectBuilder(projection)
          .set("revision", projection["revision"].asInt() + 1)
          .set("fields",
               kit::JsonObjectBuilder(projection["fields"]).set("displayName", std::string(name)).build())
          .build();
  updateRows(
      backend, kParties, [&](const Json& r) { return textOf(r, "id") == partyId; },
      [&](Json r) { return withColumn(std::move(r), "projection", renamed); });
}

Json applyWorkerCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  const bool archiving = command == "archive" || command == "restore";
  if (!archiving && command != "create" && command != "update") refuse("22023", "unknown command");
  requireCapability(backend, context, organization, archiving ? "technicians.archive" : "technicians.manage");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (std::optional<Json> reply = workerReplayed(backend, organization, requestId, "worker " + command))
    return *reply;
  const Json& expected = params["expected_revision_input"];
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "payload is not an object");
  const std::optional<std::string> workerId = optionalTextParam(params, "worker_id_input");

  Json row;
  if (command == "create") {
    if (workerId || expected.asInt() != 0) refuse("22023", "a new worker has no id or revision");
    std::string partyId;
    if (payload["partyId"].isString()) {
      partyId = std::string(payload["partyId"].asString());
      const std::optional<Json> party = partyRow(backend, partyId);
      const bool visible =
          party && (textOf(*party, "organization_id") == organization || !(*party)["profile_id"].isNull());
      if (!visible || textOf((*party)["projection"], "kind") != "person")
        refuse("22023", "person not visible");
      if ((*party)["projection"]["revision"] != payload["partyRevision"]) refuse("40001", "person changed");
    } else {
      partyId = createPerson(backend, organization, payload["personFields"]);
    }
    if (!selectRows(backend, kWorkers, [&](const Json& r) {
           return textOf(r, "organization_id") == organization && textOf(r, "party_id") == partyId;
         }).empty())
      refuse("23505", "the person already has a worker record");
    const std::optional<Json> party = partyRow(backend, partyId);
    const Json& linkedProfile = (*party)["profile_id"];
    const std::string now = nowIso();
    row = applyWorkerPayload(Json{{"id", kit::uuidV4()},
                                  {"organization_id", organization},
                                  {"party_id", partyId},
                                  {"profile_id", linkedProfile},
                                  {"invitation_id", nullptr},
                                  {"revision", 1},
                                  {"archived_at", nullptr},
                                  {"created_at", now},
                                  {"updated_at", now}},
                             payload);
    appendRow(backend, kWorkers, row);
  } else {
    if (!workerId) refuse("22023", "no worker named");
    const Json current = workerRow(backend, organization, *workerId);
    if (current["revision"].asInt() != expected.asInt()) refuse("40001", "worker changed");
    if (command == "update") {
      if (!current["archived_at"].isNull()) refuse("22023", "an archived worker is not edited");
      if (payload.contains("partyFields"))
        renamePerson(backend, organization, textOf(current, "party_id"), payload["partyFields"],
                     payload["expectedPartyRevision"]);
      row = applyWorkerPayload(current, payload);
    } else if (command == "archive") {
      if (!current["archived_at"].isNull()) refuse("22023", "already archived");
      row = withColumn(current, "archived_at", nowIso());
    } else {
      if (current["archived_at"].isNull()) refuse("22023", "not archived");
      row = withColumn(current, "archived_at", nullptr);
    }
    row = withColumn(std::move(row), "revision", current["revision"].asInt() + 1);
    row = withColumn(std::move(row), "updated_at", nowIso());
    const std::string id = textOf(current, "id");
    updateRows(
        backend, kWorkers, [&](const Json& r) { return textOf(r, "id") == id; }, [&](Json) { return row; });
  }
  const Json reply{{"worker", workerJson(backend, row)}};
  keepWorkerReply(backend, organization, requestId, "worker " + command, reply);
  return reply;
}

// Only the owner binds: the invitation decides who joins the organization.
Json bindWorkerInvitation(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization, {"owner"});
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (std::optional<Json> reply = workerReplayed(backend, organization, requestId, "worker bind"))
    return *reply;
  const Json current = workerRow(backend, organization, requiredTextParam(params, "worker_id_input"));
  if (!current["archived_at"].isNull()) refuse("22023", "an archived worker is not invited");
  if (params["expected_revision_input"] != current["revision"]) refuse("40001", "worker changed");
  const std::string invitationId = requiredTextParam(params, "invitation_id_input");
  const std::vector<Json> invitations = selectRows(backend, kInvitationRows, [&](const Json& r) {
    return textOf(r, "id") == invitationId && textOf(r, "service_company_id") == organization &&
           textOf(r, "invitation_type") == "service_company_owner";
  });
  if (invitations.empty()) refuse("22023", "no such invitation of the organization");
  Json row = withColumn(current, "invitation_id", invitationId);
  row = withColumn(std::move(row), "revision", current["revision"].asInt() + 1);
  row = withColumn(std::move(row), "updated_at", nowIso());
  const std::string id = textOf(current, "id");
  updateRows(
      backend, kWorkers, [&](const Json& r) { return textOf(r, "id") == id; }, [&](Json) { return row; });
  const Json reply{{"worker", workerJson(backend, row)}};
  keepWorkerReply(backend, organization, requestId, "worker bind", reply);
  return reply;
}

// --- Demo rows ----------------------------------------------------------------------------------------

std::string memberAccountParty(const FakeBackend& backend) {
  if (!backend.hasTable(kParties)) return {};
  for (const Json& row : selectRows(backend, kParties,
                                    [](const Json& r) { return textOf(r, "profile_id") == demo::kMemberId; }))
    return textOf(row, "id");
  return {};
}

void seedWorkforce(FakeBackend& backend) {
  const Json none = nullptr;
  std::vector<Json> rows;
  const auto add = [&](const char* id, const std::string& party, Json profile, const char* type, Json jobs,
                       Json notes, Json invitation, Json details, Json archivedAt, const char* created) {
    if (party.empty() || !partyRow(backend, party)) return;
    rows.push_back(Json{{"id", id},
                        {"organization_id", demo::kOrganizationId},
                        {"party_id", party},
                        {"profile_id", std::move(profile)},
                        {"collaboration_type", type},
                        {"job_functions", std::move(jobs)},
                        {"local_notes", std::move(notes)},
                        {"invitation_id", std::move(invitation)},
                        {"role_details", std::move(details)},
                        {"revision", 1},
                        {"archived_at", std::move(archivedAt)},
                        {"created_at", created},
                        {"updated_at", created}});
  };
  add(kDemoEmployeeWorker, memberAccountParty(backend), Json(demo::kMemberId), "employee",
      Json::array({Json{{"key", "technician"}, {"displayName", "Technik"}},
                   Json{{"key", "serviceman"}, {"displayName", "Serwisant"}}}),
      Json("Uprawnienia SEP do 1 kV, prawo jazdy kat. B."), none,
      Json{{"contactEmail", "member@demo.talvaris.test"},
           {"contactPhone", "+48 600 100 200"},
           {"employmentForm", "uop_open"},
           {"startsOn", "2024-03-01"},
           {"endsOn", nullptr}},
      none, "2026-09-01T08:00:00.000000Z");
  add(kDemoCollaboratorWorker, kDemoCollaboratorParty, none, "collaborator",
      Json::array({Json{{"key", "warehouse"}, {"displayName", "Magazynier"}}}), none,
      Json(kDemoCollaboratorInvitation),
      Json{{"contactEmail", "jan.kowalski@demo.talvaris.test"},
           {"contactPhone", nullptr},
           {"employmentForm", "zlecenie"},
           {"startsOn", "2026-10-01"},
           {"endsOn", "2027-03-31"}},
      none, "2026-10-01T08:00:00.000000Z");
  add(kDemoExternalWorker, kDemoExternalParty, none, "external",
      Json::array({Json{{"key", "custom_5f0c2d7e9a1b4c3d8e6f7a8b9c0d1e2f"}, {"displayName", "Elektryk"}}}),
      Json("Współpraca zakończona po sezonie."), none, nullptr, Json("2026-08-31T16:00:00.000000Z"),
      "2026-05-01T08:00:00.000000Z");
  backend.setTable(kWorkers, Json::array(std::move(rows)));
  backend.setTable(kWorkerCommands, Json::array({}));
  // The collaborator's pending invitation, in the invitations area's table.
  if (backend.hasTable(kInvitationRows)) {
    const kit::DateTime now = kit::parseIso8601(nowIso());
    const auto at = [&](std::int64_t days) {
      return kit::DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + days * 86400000000LL,
                                                       true)
          .toIso8601();
    };
    appendRow(backend, kInvitationRows,
              Json{{"id", kDemoCollaboratorInvitation},
                   {"invitation_type", "service_company_owner"},
                   {"recipient_email", "jan.kowalski@demo.talvaris.test"},
                   {"service_company_id", demo::kOrganizationId},
                   {"customer_id", nullptr},
                   {"proposed_membership_role", "member"},
                   {"proposed_relationship", "collaborator"},
                   {"proposed_capability_keys", Json::array({"technicians.self_service"})},
                   {"status", "pending"},
                   {"expires_at", at(12)},
                   {"created_at", at(-2)},
                   {"token_hash", nullptr},
                   {"code_hash", nullptr}});
  }
}

void installWorkforce(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onRpc("list_my_organization_workers", [b](const Json& params, const CallContext& context) {
    return listWorkers(*b, context, params);
  });
  backend.onRpc("get_my_organization_worker", [b](const Json& params, const CallContext& context) {
    return getWorker(*b, context, params);
  });
  backend.onRpc("apply_my_organization_worker_command", [b](const Json& params, const CallContext& context) {
    return applyWorkerCommand(*b, context, params);
  });
  backend.onRpc("bind_my_worker_invitation", [b](const Json& params, const CallContext& context) {
    return bindWorkerInvitation(*b, context, params);
  });
}

}  // namespace

LocalArea workforceArea() {
  return {.name = "workforce", .seed = seedWorkforce, .install = installWorkforce};
}

}  // namespace talvaris::localbackend
