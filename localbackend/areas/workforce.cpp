// The workforce area of the local stand-in backend: the organization's workers over the demo persons (an
// employee with a linked account, a collaborator with a pending invitation, an archived subcontractor),
// and the workforce RPCs (the list pages, one worker, the commands with request-id replay and the expected
// revision, and the binding of an access invitation to a worker). Reads need "technicians.view", creating
// and editing "technicians.manage", archiving and restoring "technicians.archive"; only the owner binds an
// invitation (as only the owner invites). Owners hold every capability; a portal customer reaches none.
// Its operations (assignments, working time with approval and history, role cards) are read with
// "technicians.view", or with "technicians.self_service" for the reader's own worker only; assignments are
// given with "technicians.manage" (archived with "technicians.archive"), time is approved, corrected and
// rejected with "technicians.manage", and a self-service worker reports, edits and withdraws their own.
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
#include "localbackend/areas/workforce_costs.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Rows are found by id and organization together, so a worker of another organization looks like a
// missing one.
constexpr const char* kWorkers = "organization_workers";
// Kept replies of all commands in this area: worker, invitation, assignment and time commands
// share the table. The label stored with a reply starts with "worker ", "assignment " or "time ",
// which keeps an "update" of one kind apart from an "update" of another.
constexpr const char* kWorkerCommands = "worker_commands";
// This table and the invitation rows are shared with other areas. Reads here check that they exist
// first, or go through a function that does.
constexpr const char* kParties = "party_projections";
constexpr const char* kInvitationRows = "access_invitations";
// Both the default page and the upper bound of a requested limit. The next cursor is worked out
// from the same number, so the two have to change together.
constexpr std::size_t kWorkerPage = 50;

// Demo workers and the invitation of the second one.
constexpr const char* kDemoEmployeeWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kDemoCollaboratorWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000002";
constexpr const char* kDemoExternalWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000003";
constexpr const char* kDemoCollaboratorParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c04";
constexpr const char* kDemoExternalParty = "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c05";
// Stands on the worker row and on the invitation row that the seed adds. If the two differed,
// invitationStateOf would find no row and report "revoked".
constexpr const char* kDemoCollaboratorInvitation = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b11";

// Empty both when the table is absent and when the id is unknown. Callers choose what that means:
// partyOf refuses, displayNameOf gives an empty name, and the seed skips the worker.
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
  // A worker can't be shown without its person, so a missing party row fails the whole reply,
  // including a list page on which the worker stands.
  if (!row) refuse("P0002", "worker party missing");
  return (*row)["projection"];
}

// The state a reader sees: a pending invitation past its expiry is expired.
std::optional<std::string> invitationStateOf(const FakeBackend& backend, const std::string& invitationId) {
  // Empty means that there is no invitation to speak of, which workerJson turns into null for both
  // the id and the state.
  if (invitationId.empty() || !backend.hasTable(kInvitationRows)) return std::nullopt;
  for (const Json& row :
       selectRows(backend, kInvitationRows, [&](const Json& r) { return textOf(r, "id") == invitationId; })) {
    const std::string status = textOf(row, "status");
    // Time changes only a pending invitation; one with another status keeps it, however old it is.
    if (status != "pending") return status;
    const std::optional<kit::DateTime> expires = kit::tryParseIso8601(textOf(row, "expires_at"));
    // An expiry that can't be read counts as passed, and so does one equal to the present moment.
    // The stored status stays "pending": expiry is worked out at each read.
    if (!expires || *expires <= kit::parseIso8601(nowIso())) return std::string("expired");
    return status;
  }
  // The worker names an invitation whose row is gone, which is told to the reader as a withdrawn
  // one, not as none.
  return std::string("revoked");
}

// The one wire form of a worker, used by the list, the single read, the command replies and the
// role card. Person and invitation state are looked up at the time of the call, so they follow
// later changes without a change to the worker row.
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
  // Derived from the profile and not stored, so the flag and profileId can't disagree.
  worker.set("accountLinked", !profile.empty());
  // Id and state are given together or not at all. When the invitation table is absent the state
  // is empty, and the id is held back too.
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
  // Ids are compared without regard to case. The row returned carries the stored spelling, so
  // later comparisons use its own id and not the text the caller sent.
  for (const Json& row : selectRows(backend, kWorkers, [&](const Json& r) {
         return kit::text::toLower(textOf(r, "id")) == kit::text::toLower(workerId) &&
                textOf(r, "organization_id") == organization;
       }))
    return row;
  refuse("42501", "worker not reachable");
}

// Empty when the person's row is missing, where partyOf would refuse. Sorting and name columns can
// go on with an empty name.
std::string displayNameOf(const FakeBackend& backend, const Json& row) {
  const std::optional<Json> party = partyRow(backend, textOf(row, "party_id"));
  return party ? textOf((*party)["projection"]["fields"], "displayName") : std::string();
}

// --- Reads --------------------------------------------------------------------------------------------

Json listWorkers(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  // Rights are checked before this is called: it is registered with onOrganizationRpc and
  // "technicians.view", and takes the organization from the caller it is given.
  const std::string& organization = caller.organizationId;
  // Only a real true includes archived workers; null or a value of another type counts as false.
  const bool includeArchived =
      params["include_archived_input"].isBool() && params["include_archived_input"].asBool();
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  // Null means the full page of 50. A number below 1 or a value that isn't an integer is refused,
  // and a larger number is cut down: 20 stays 20, 500 becomes 50.
  const Json& limitValue = params["limit_input"];
  if (!limitValue.isNull() && (limitValue.kind() != Json::Kind::integer || limitValue.asInt() < 1))
    refuse("22023", "invalid limit");
  const std::size_t limit =
      limitValue.isNull() ? kWorkerPage
                          : std::min<std::size_t>(static_cast<std::size_t>(limitValue.asInt()), kWorkerPage);
  std::vector<Json> rows = selectRows(backend, kWorkers, [&](const Json& row) {
    return textOf(row, "organization_id") == organization && (includeArchived || row["archived_at"].isNull());
  });
  // The id decides between equal names, so the order is complete and stays the same from call to
  // call. The cursor depends on that, as it names a row and the next page begins from its place.
  // Folding the case puts "adam" beside "Adam".
  std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
    const std::string na = kit::text::foldCase(displayNameOf(backend, a));
    const std::string nb = kit::text::foldCase(displayNameOf(backend, b));
    return na != nb ? na < nb : textOf(a, "id") < textOf(b, "id");
  });
  const std::size_t start = pageStartAfter(rows, after);
  // Bounded by the number of rows, so the last page may be shorter than the limit.
  const std::size_t end = std::min(rows.size(), start + limit);
  kit::JsonArrayBuilder page;
  for (std::size_t i = start; i < end; ++i) page.push(workerJson(backend, rows[i]));
  // A cursor is given only after a full page of 50 with rows left over. With 120 workers and no
  // limit sent, the pages hold 50, 50 and 20, and the third has no cursor; with exactly 100 the
  // second page reaches the end and has none either.
  const bool more = end < rows.size() && end - start == kWorkerPage;
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"workers", std::move(page).build()},
              {"nextCursor", more ? rows[end - 1]["id"] : Json(nullptr)}};
}

Json getWorker(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  // The lookup doesn't filter by archived_at, so an archived worker can still be read by id,
  // although the list leaves it out by default.
  return workerJson(backend, workerRow(backend, organization, requiredTextParam(params, "worker_id_input")));
}

// --- Commands -----------------------------------------------------------------------------------------

bool isWorkforceKey(std::string_view key) {
  // Lower case Latin letters, digits and underscores, compared by range so that the locale plays
  // no part. "custom_5f0c" passes, while "tech-1" and an empty key don't. Capitals fail too, so
  // callers lower the case first.
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Json jobFunctionsParam(const Json& value) {
  // An empty list is accepted: a worker may have no job function. More than 32 are refused before
  // any entry is looked at.
  if (!value.isArray() || value.size() > 32) refuse("22023", "invalid job functions");
  std::set<std::string> keys;
  kit::JsonArrayBuilder jobs;
  for (const Json& job : value.elements()) {
    if (!job.isObject() || !job["key"].isString() || !job["displayName"].isString())
      refuse("22023", "invalid job function");
    // Normalized before the checks, so " Technician " is stored as "technician", and the two
    // spellings in one list count as duplicates.
    const std::string key = kit::text::toLower(kit::text::trim(job["key"].asString()));
    const std::string_view name = kit::text::trim(job["displayName"].asString());
    // The insertion comes last and does two things: it records the key, and it reports false for
    // one already seen. The conditions before it keep an invalid key out of the set.
    if (!isWorkforceKey(key) || name.empty() || kit::text::utf16Length(name) > 200 ||
        !keys.insert(key).second)
      refuse("22023", "invalid job function");
    // Builds a new object from the two checked texts, so further members sent by the caller aren't
    // stored.
    jobs.push(Json{{"key", key}, {"displayName", std::string(name)}});
  }
  return std::move(jobs).build();
}

// The length is tested first, so the characters at positions 4 and 7 exist when they are read. The
// fixed form matters beyond validation: dates written this way sort as text in calendar order,
// which the range filters, the sorting of pages and the check of start against end use.
bool isDay(const std::string& text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && kit::json::parseIsoDate(text).has_value();
}

Json roleDetailsParam(const Json& value) {
  // Null is a valid value and is stored as it is; it means that the worker has no role details.
  if (value.isNull()) return value;
  if (!value.isObject()) refuse("22023", "invalid role details");
  // Only the five fields named below are copied, so unknown members of the payload are dropped.
  kit::JsonObjectBuilder details;
  // Checks one field, copies it into details and returns its text. A null is copied as null and
  // returned as an empty text, which lets the day checks below skip it. The length is counted in
  // UTF-16 units.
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
  // A malformed day and a reversed pair have different codes: "2026-13-01" gives 22007, while a
  // start of 2026-10-01 with an end of 2026-09-30 gives 23514. The format is settled first,
  // because the comparison below works on text.
  if ((!starts.empty() && !isDay(starts)) || (!ends.empty() && !isDay(ends))) refuse("22007", "invalid day");
  // Equal days pass, so a role may last a single day. With one of the two missing there is nothing
  // to compare.
  if (!starts.empty() && !ends.empty() && ends < starts) refuse("23514", "ends before it starts");
  return details.build();
}

// The organization's fields of the payload over the row (create and update).
Json applyWorkerPayload(Json row, const Json& payload) {
  // Works on its own copy of the row and returns it, so the caller decides when it is stored.
  // Type, job functions, role details and notes are all written from the payload; an update
  // therefore has to send the values it wants to keep, and a null for notes or role details clears
  // them.
  static const std::set<std::string> kTypes{"employee", "collaborator", "external"};
  const std::string type = textOf(payload, "collaborationType");
  // There is no default: a payload without one of the three types is refused, on an update as
  // well.
  if (kTypes.count(type) == 0) refuse("22023", "invalid collaboration type");
  row = withColumn(std::move(row), "collaboration_type", type);
  row = withColumn(std::move(row), "job_functions", jobFunctionsParam(payload["jobFunctions"]));
  row = withColumn(std::move(row), "role_details", roleDetailsParam(payload["roleDetails"]));
  // Kept as sent, without trimming, up to 4000 UTF-16 units.
  const Json& notes = payload["localNotes"];
  if (!notes.isNull() && (!notes.isString() || kit::text::utf16Length(notes.asString()) > 4000))
    refuse("22023", "invalid notes");
  return withColumn(std::move(row), "local_notes", notes);
}

// A new manual person card of the organization.
std::string createPerson(FakeBackend& backend, const std::string& organization, const Json& fields) {
  // The object check comes before the name is read. The caller goes on with the returned id and
  // reads the row again, so the card has to be stored before this returns.
  if (!fields.isObject() || !fields["displayName"].isString()) refuse("22023", "invalid person");
  const std::string_view name = kit::text::trim(fields["displayName"].asString());
  if (name.empty() || kit::text::utf16Length(name) > 200) refuse("22023", "invalid person name");
  // The same id goes into the row, where partyRow searches, and into the projection, which is what
  // a reader receives.
  const std::string id = kit::uuidV4();
  // Revision 1, source "manual" and no linked account are what renamePerson looks for, so a person
  // created here can be renamed later by a caller who names revision 1.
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
  // The profile is null, so a worker created for this person starts without a linked account.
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
  // A missing person and one of another organization get the same answer, so the caller can't tell
  // them apart.
  if (!row || textOf(*row, "organization_id") != organization) refuse("22023", "person not editable here");
  const Json& projection = (*row)["projection"];
  // A card from another source, or one linked to an account, isn't the organization's to rename.
  if (textOf(projection, "source") != "manual" || projection["accountLinked"] == Json(true))
    refuse("22023", "person not editable here");
  // The person has a revision separate from the worker's, so a rename has to match both: the
  // worker's in applyWorkerCommand and this one here. A value of another type is unequal too and
  // is refused.
  if (expectedRevision != projection["revision"]) refuse("40001", "person changed");
  if (!fields.isObject() || !fields["displayName"].isString()) refuse("22023", "invalid person");
  const std::string_view name = kit::text::trim(fields["displayName"].asString());
  if (name.empty() || kit::text::utf16Length(name) > 200) refuse("22023", "invalid person name");
  // Both builders start from the existing objects, so the remaining fields of the projection, such
  // as identifiers and address, are carried over. Only the name changes, and the revision goes up
  // by one, from 1 to 2 on the first rename.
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

// Handles create, update, archive and restore in one order: rights, replay, revision, change,
// reply kept under the request id. A refusal leaves before the reply is kept, so the same request
// id isn't answered with a result it never had.
Json applyWorkerCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const auto [organization, command, archiving, requestId] =
      requireCommandCall(backend, context, params, "technicians.manage", "technicians.archive");
  // Asked before the revision is compared. A client that repeats a command because the reply was
  // lost still sends the old revision, and would get 40001 for a change that was in fact made.
  if (std::optional<Json> reply =
          replayedCommand(backend, kWorkerCommands, organization, requestId, "worker " + command))
    return *reply;
  const Json& expected = params["expected_revision_input"];
  // The type is settled here because the comparisons below read the value as an integer.
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  const Json& payload = params["payload_input"];
  if (!payload.isObject()) refuse("22023", "payload is not an object");
  const std::optional<std::string> workerId = optionalTextParam(params, "worker_id_input");

  Json row;
  if (command == "create") {
    // A create names no worker and expects revision 0, so an update sent under the wrong command
    // can't add a second record.
    if (workerId || expected.asInt() != 0) refuse("22023", "a new worker has no id or revision");
    std::string partyId;
    // Two ways to a person: a party id picks an existing one, and without it a manual card is made
    // from personFields.
    if (payload["partyId"].isString()) {
      partyId = std::string(payload["partyId"].asString());
      // The person must be reachable for this organization and this caller, and must be a person:
      // a party of another kind can't become a worker.
      const std::optional<Json> party =
          partyReachableFrom(backend, organization, requireCaller(context), partyId, true);
      if (!party || textOf((*party)["projection"], "kind") != "person") refuse("22023", "person not visible");
      // The caller states which revision of the person it saw, so a worker isn't created over
      // details that have changed meanwhile.
      if ((*party)["projection"]["revision"] != payload["partyRevision"]) refuse("40001", "person changed");
    } else {
      partyId = createPerson(backend, organization, payload["personFields"]);
    }
    // One worker record per person in an organization. The filter doesn't look at archived_at, so
    // an archived record blocks a second one too. The binding inOrganization gives the lambda an
    // ordinary name for organization, a structured binding, which lambdas could not capture before
    // C++20.
    if (!selectRows(backend, kWorkers, [&, &inOrganization = organization](const Json& r) {
           return textOf(r, "organization_id") == inOrganization && textOf(r, "party_id") == partyId;
         }).empty())
      refuse("23505", "the person already has a worker record");
    // Read again from the table, because a person just created is known only by its id. The
    // person's profile is copied to the worker, so someone who already has an account is linked
    // from the start.
    const std::optional<Json> party = partyRow(backend, partyId);
    const Json& linkedProfile = (*party)["profile_id"];
    // Taken once, so a new worker has equal creation and update times.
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
    // Stored only now, after the payload has passed its checks and filled in the remaining
    // columns.
    appendRow(backend, kWorkers, row);
  } else {
    if (!workerId) refuse("22023", "no worker named");
    const Json current = workerRow(backend, organization, *workerId);
    // The caller must have seen the latest state. If two editors both read revision 3, the first
    // to save makes it 4, and the second is refused with 40001 instead of overwriting the change.
    if (current["revision"].asInt() != expected.asInt()) refuse("40001", "worker changed");
    if (command == "update") {
      // An archived worker has to be restored before it can be edited.
      if (!current["archived_at"].isNull()) refuse("22023", "an archived worker is not edited");
      // The person is touched only when the payload has partyFields; other updates leave the name
      // and the person's revision as they are.
      if (payload.contains("partyFields"))
        renamePerson(backend, organization, textOf(current, "party_id"), payload["partyFields"],
                     payload["expectedPartyRevision"]);
      row = applyWorkerPayload(current, payload);
    } else {
      // Changes the archive state only; job functions, notes and role details aren't read from the
      // payload here.
      row = archivedOrRestored(current, command, nowIso());
    }
    // Shared by update, archive and restore, so each of them makes the revision held by other
    // clients stale. Reading it from current is possible because row is a separate copy.
    row = withColumn(std::move(row), "revision", current["revision"].asInt() + 1);
    row = withColumn(std::move(row), "updated_at", nowIso());
    // The stored id, whose spelling may differ in case from the one in the request.
    const std::string id = textOf(current, "id");
    updateRows(
        backend, kWorkers, [&](const Json& r) { return textOf(r, "id") == id; }, [&](Json) { return row; });
  }
  // Made from the row just written, so the caller gets the new revision for its next command.
  const Json reply{{"worker", workerJson(backend, row)}};
  // What is kept is the finished reply. A replay returns the worker as it was after this command,
  // even if it has changed since.
  keepCommandReply(backend, kWorkerCommands, organization, requestId, "worker " + command, reply);
  return reply;
}

// Only the owner binds: the invitation decides who joins the organization.
Json bindWorkerInvitation(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  // The role is required here and not a capability, so a member who may edit workers still can't
  // bind an invitation.
  requireMember(backend, context, organization, {"owner"});
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Bind has a label of its own in the shared table of replies, beside "worker create" and the
  // other worker commands.
  if (std::optional<Json> reply =
          replayedCommand(backend, kWorkerCommands, organization, requestId, "worker bind"))
    return *reply;
  const Json current = workerRow(backend, organization, requiredTextParam(params, "worker_id_input"));
  if (!current["archived_at"].isNull()) refuse("22023", "an archived worker is not invited");
  // Compared as JSON values, so a missing or non-numeric revision is unequal and refused in the
  // same way as an old one.
  if (params["expected_revision_input"] != current["revision"]) refuse("40001", "worker changed");
  const std::string invitationId = requiredTextParam(params, "invitation_id_input");
  // The id alone isn't enough: the invitation must have been made by this organization and be of
  // the type that invites to it, so an invitation of another organization can't be attached.
  const std::vector<Json> invitations = selectRows(backend, kInvitationRows, [&](const Json& r) {
    return textOf(r, "id") == invitationId && textOf(r, "service_company_id") == organization &&
           textOf(r, "invitation_type") == "service_company_owner";
  });
  if (invitations.empty()) refuse("22023", "no such invitation of the organization");
  // Takes the place of an invitation bound before; a worker row holds one at a time. The revision
  // rises as with other changes to the worker.
  Json row = withColumn(current, "invitation_id", invitationId);
  row = withColumn(std::move(row), "revision", current["revision"].asInt() + 1);
  row = withColumn(std::move(row), "updated_at", nowIso());
  const std::string id = textOf(current, "id");
  updateRows(
      backend, kWorkers, [&](const Json& r) { return textOf(r, "id") == id; }, [&](Json) { return row; });
  const Json reply{{"worker", workerJson(backend, row)}};
  keepCommandReply(backend, kWorkerCommands, organization, requestId, "worker bind", reply);
  return reply;
}

// --- Operations: assignments, working time, history, role cards ---------------------------------------

constexpr const char* kAssignments = "workforce_assignments";
constexpr const char* kTimeEntries = "workforce_time_entries";
// One row for each revision of a time entry, with the whole entry as it stood then. The entry
// table holds the latest state only.
constexpr const char* kTimeHistory = "workforce_time_history";
constexpr const char* kProjectRowsTable = "projects";

// What the caller may do with workforce operations in the organization: staff only; the reader holds
// "technicians.view" or "technicians.self_service"; a self-service reader without view sees only their
// own worker.
struct OperationsReader {
  // Filled once for each call by opsOperationsReader and then asked by reads and commands, so the
  // rules for managers and for workers on their own records stay in one place.
  std::string caller;
  std::string role;
  std::set<std::string> keys;
  std::string ownWorker;  // the caller's active worker record, when there is one
  // An owner passes for any key, whether or not it is in the set. The set alone therefore doesn't
  // say what the caller may do, and checks should go through this method.
  bool can(const char* key) const { return role == "owner" || keys.count(key) != 0; }
  bool view() const { return can("technicians.view"); }
  bool manage() const { return can("technicians.manage"); }
  bool selfServiceOn(const std::string& workerId) const {
    // The right by itself isn't enough: the caller needs an active worker record, and it must be
    // the one asked about. The test for an empty ownWorker keeps a caller without a record from
    // matching an empty id.
    return can("technicians.self_service") && !ownWorker.empty() &&
           kit::text::toLower(ownWorker) == kit::text::toLower(workerId);
  }
  // The rule for reads: the view right opens all workers, self-service just the caller's own.
  bool sees(const std::string& workerId) const { return view() || selfServiceOn(workerId); }
};

OperationsReader opsOperationsReader(const FakeBackend& backend, const CallContext& context,
                                     const std::string& organization) {
  const MembershipOf membership = requireMember(backend, context, organization);
  OperationsReader reader{.caller = requireCaller(context), .role = membership.role};
  for (const std::string& key : memberCapabilityKeys(backend, reader.caller, organization))
    reader.keys.insert(key);
  // A member with neither right is refused here, so the functions that follow can assume at least
  // one of them. Membership itself was already required above.
  if (!reader.view() && !reader.can("technicians.self_service")) refuse("42501", "no workforce right");
  // An archived record doesn't count, so a worker who has been archived loses self-service
  // although the account and the right may remain.
  for (const Json& row : selectRows(backend, kWorkers, [&](const Json& r) {
         return textOf(r, "organization_id") == organization && textOf(r, "profile_id") == reader.caller &&
                r["archived_at"].isNull();
       }))
    reader.ownWorker = textOf(row, "id");
  return reader;
}

Json opsWorkerNameOf(const FakeBackend& backend, const std::string& organization,
                     const std::string& workerId) {
  // The name is looked up for each reply and not stored with the operation, so a rename shows in
  // old assignments and time entries as well. A missing worker or an empty name becomes null.
  for (const Json& row : selectRows(backend, kWorkers, [&](const Json& r) {
         return textOf(r, "id") == workerId && textOf(r, "organization_id") == organization;
       })) {
    const std::string name = displayNameOf(backend, row);
    return name.empty() ? Json(nullptr) : Json(name);
  }
  return nullptr;
}

// The target as a reader sees it: a project's title, opened by those who may view projects.
Json opsTargetOf(const FakeBackend& backend, const OperationsReader& reader, const std::string& organization,
                 const Json& row) {
  // An operation without a target gives null, not an object with empty fields.
  if (row["target_namespace"].isNull()) return nullptr;
  const std::string ns = textOf(row, "target_namespace");
  const std::string subject = textOf(row, "target_id");
  Json label = nullptr;
  bool accessible = false;
  // A title is looked up for projects only. A target in another namespace, or a project that is
  // gone, still gives its namespace and id, with a null label and accessible false.
  if (ns == "projects" && backend.hasTable(kProjectRowsTable)) {
    for (const Json& project : selectRows(backend, kProjectRowsTable, [&](const Json& r) {
           return textOf(r, "id") == subject && textOf(r, "organization_id") == organization;
         })) {
      // The title is given to anyone who may read the operation. Whether the project can be opened
      // is a separate answer: a self-service worker may read the name and still have accessible
      // false.
      label = project["title"];
      accessible = reader.can("projects.view") || reader.can("projects.view_assigned");
    }
  }
  kit::JsonObjectBuilder target;
  target.set("namespace", ns);
  target.set("subjectId", subject);
  target.set("label", label);
  target.set("accessible", accessible);
  return target.build();
}

// The reader is needed for the target alone, as its accessible flag depends on the reader's
// project rights.
Json opsAssignmentJson(const FakeBackend& backend, const OperationsReader& reader, const Json& row) {
  const std::string organization = textOf(row, "organization_id");
  return Json{{"assignmentId", row["id"]},
              {"organizationId", organization},
              {"workerId", row["worker_id"]},
              {"workerName", opsWorkerNameOf(backend, organization, textOf(row, "worker_id"))},
              {"workDate", row["work_date"]},
              {"brief", row["brief"]},
              {"status", row["status"]},
              {"revision", row["revision"]},
              {"targetRef", opsTargetOf(backend, reader, organization, row)},
              {"archivedAt", row["archived_at"]},
              {"createdAt", row["created_at"]},
              {"updatedAt", row["updated_at"]}};
}

// Takes a live row or a snapshot from the history, which have the same columns. Reported and
// approved values stand side by side, and the approved ones are null until a decision fills them.
Json opsTimeEntryJson(const FakeBackend& backend, const OperationsReader& reader, const Json& row) {
  const std::string organization = textOf(row, "organization_id");
  return Json{{"timeEntryId", row["id"]},
              {"organizationId", organization},
              {"workerId", row["worker_id"]},
              {"workerName", opsWorkerNameOf(backend, organization, textOf(row, "worker_id"))},
              {"assignmentId", row["assignment_id"]},
              {"workDate", row["work_date"]},
              {"reportedMinutes", row["reported_minutes"]},
              {"reportedDescription", row["reported_description"]},
              {"submittedBy", row["submitted_by"]},
              {"submittedAt", row["submitted_at"]},
              {"status", row["status"]},
              {"targetRef", opsTargetOf(backend, reader, organization, row)},
              {"approvedMinutes", row["approved_minutes"]},
              {"approvedDescription", row["approved_description"]},
              {"approvedBy", row["approved_by"]},
              {"approvedAt", row["approved_at"]},
              {"approvedRevision", row["approved_revision"]},
              {"decisionReason", row["decision_reason"]},
              {"revision", row["revision"]},
              {"createdAt", row["created_at"]},
              {"updatedAt", row["updated_at"]}};
}

Json opsRoleCardJson(const FakeBackend& backend, const OperationsReader& reader,
                     const std::string& organization, const Json& worker) {
  // Says whose card it is, not what the reader lacks: an owner or manager looking at their own
  // card gets true here together with canManage.
  const bool own = reader.selfServiceOn(textOf(worker, "id"));
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"worker", workerJson(backend, worker)},
              {"canManage", reader.manage()},
              {"canArchive", reader.can("technicians.archive")},
              {"selfService", own}};
}

Json getWorkforceSelf(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const OperationsReader reader = opsOperationsReader(backend, context, organization);
  // Having no worker record is a normal answer for staff, not an error: the worker is null and the
  // three flags are false, for a manager too, since there is no card to act on.
  if (reader.ownWorker.empty())
    return Json{{"schemaVersion", 1},  {"organizationId", organization},
                {"worker", nullptr},   {"canManage", false},
                {"canArchive", false}, {"selfService", false}};
  return opsRoleCardJson(backend, reader, organization, workerRow(backend, organization, reader.ownWorker));
}

Json getWorkforceRoleCard(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const OperationsReader reader = opsOperationsReader(backend, context, organization);
  const std::string workerId = requiredTextParam(params, "worker_id_input");
  // Checked before the row is looked up, so a self-service reader gets the same code for another
  // worker's card as for an id that doesn't exist.
  if (!reader.sees(workerId)) refuse("42501", "not this worker's card");
  return opsRoleCardJson(backend, reader, organization, workerRow(backend, organization, workerId));
}

std::optional<std::string> opsDayParam(const Json& params, const char* name) {
  std::optional<std::string> day = optionalTextParam(params, name);
  // A day that wasn't sent stays empty and sets no bound; one that was sent must be valid.
  if (day && !isDay(*day)) refuse("22007", "invalid day");
  return day;
}

// One page of a table's rows of the organization by the list filter, newest day first.
Json opsOperationsPage(const FakeBackend& backend, const CallContext& context, const Json& params,
                       const char* table, const char* itemsKey, bool assignments) {
  // Serves assignments and time entries. The flag assignments chooses the filters and the item
  // form, and itemsKey the name of the list in the reply.
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const OperationsReader reader = opsOperationsReader(backend, context, organization);
  std::optional<std::string> worker = optionalTextParam(params, "worker_id_input");
  // A reader without the view right is held to their own worker. Naming another worker is refused
  // and doesn't give an empty page, while naming none means their own.
  if (!reader.view()) {
    if (worker && !reader.selfServiceOn(*worker)) refuse("42501", "not this worker's operations");
    if (reader.ownWorker.empty()) refuse("42501", "no own worker record");
    // Set even when the caller named the right worker, because the filter below compares ids
    // exactly and needs the stored spelling.
    worker = reader.ownWorker;
  }
  const std::optional<std::string> ns = optionalTextParam(params, "target_namespace_input");
  const std::optional<std::string> target = optionalTextParam(params, "target_id_input");
  const std::optional<std::string> from = opsDayParam(params, "from_input");
  const std::optional<std::string> until = opsDayParam(params, "until_input");
  // The status filter belongs to time entries and the archive switch to assignments; for the other
  // kind each is left out without an error.
  const std::optional<std::string> status =
      assignments ? std::nullopt : optionalTextParam(params, "status_input");
  const bool archived =
      assignments && params["include_archived_input"].isBool() && params["include_archived_input"].asBool();
  // A filter that wasn't sent lets rows pass, and the ones sent must all hold. Both ends of the
  // day range are included: from 2026-11-20 until 2026-11-20 gives that one day.
  std::vector<Json> rows = selectRows(backend, table, [&](const Json& r) {
    const std::string day = textOf(r, "work_date");
    return textOf(r, "organization_id") == organization && (!worker || textOf(r, "worker_id") == *worker) &&
           (!ns || textOf(r, "target_namespace") == *ns) && (!target || textOf(r, "target_id") == *target) &&
           (!from || day >= *from) && (!until || day <= *until) &&
           (!status || textOf(r, "status") == *status) &&
           (!assignments || archived || r["archived_at"].isNull());
  });
  // Days are compared as text, which is calendar order for this form, with the later day first.
  // Within a day the id decides, so the order is fixed and a cursor finds its place again.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    const std::string da = textOf(a, "work_date"), db = textOf(b, "work_date");
    return da != db ? da > db : textOf(a, "id") < textOf(b, "id");
  });
  const std::size_t start = pageStartAfter(rows, optionalTextParam(params, "after_id_input"));
  const std::size_t end = std::min(rows.size(), start + kWorkerPage);
  kit::JsonArrayBuilder page;
  for (std::size_t i = start; i < end; ++i)
    page.push(assignments ? opsAssignmentJson(backend, reader, rows[i])
                          : opsTimeEntryJson(backend, reader, rows[i]));
  // The page size can't be chosen here, so a page with fewer than 50 rows is the last one.
  const bool more = end < rows.size() && end - start == kWorkerPage;
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {itemsKey, std::move(page).build()},
              {"nextCursor", more ? rows[end - 1]["id"] : Json(nullptr)}};
}

Json opsOperationRow(const FakeBackend& backend, const char* table, const std::string& organization,
                     const std::string& id) {
  // As with workers, case is ignored, and a record of another organization gets the same refusal
  // as one that doesn't exist. Callers go on with the id from the returned row.
  for (const Json& row : selectRows(backend, table, [&](const Json& r) {
         return kit::text::toLower(textOf(r, "id")) == kit::text::toLower(id) &&
                textOf(r, "organization_id") == organization;
       }))
    return row;
  refuse("42501", "record not reachable");
}

Json opsGetTimeHistory(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const OperationsReader reader = opsOperationsReader(backend, context, organization);
  const std::string entryId = requiredTextParam(params, "time_entry_id_input");
  // The entry comes first because the right depends on whose time it is. Both refusals have the
  // same code, so a self-service reader can't tell another worker's entry from a missing one.
  const Json entry = opsOperationRow(backend, kTimeEntries, organization, entryId);
  if (!reader.sees(textOf(entry, "worker_id"))) refuse("42501", "not this worker's time");
  std::vector<Json> rows = selectRows(backend, kTimeHistory, [&](const Json& r) {
    return textOf(r, "time_entry_id") == textOf(entry, "id");
  });
  // Oldest first: the create with revision 1 leads and the latest change ends the list.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return a["revision"].asInt() < b["revision"].asInt();
  });
  // Minutes, status and approval come from each snapshot. The worker's name and the project's
  // title are looked up now, so they are the present ones throughout the history.
  kit::JsonArrayBuilder history;
  for (const Json& row : rows)
    history.push(Json{{"revision", row["revision"]},
                      {"command", row["command"]},
                      {"actorId", row["actor_id"]},
                      {"createdAt", row["created_at"]},
                      {"snapshot", opsTimeEntryJson(backend, reader, row["snapshot"])}});
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"timeEntryId", entry["id"]},
              {"history", std::move(history).build()}};
}

// Returns the trimmed text, which is what gets stored. The value must be a string even where an
// empty one would do.
std::string opsTrimmedText(const Json& payload, const char* key, std::size_t most, bool required) {
  const Json& value = payload[key];
  if (!value.isString()) refuse("22023", "invalid text");
  std::string text(kit::text::trim(value.asString()));
  // Counted in code points, while the worker's notes and names are counted in UTF-16 units. An
  // emoji outside the basic plane is 1 here and 2 there.
  if ((required && text.empty()) || kit::text::codePointLength(text) > most) refuse("22023", "invalid text");
  return text;
}

std::int64_t opsMinutesParam(const Json& payload) {
  const Json& minutes = payload["minutes"];
  // The type is tested first, so asInt runs on integers only. The upper bound is a whole day, 24
  // times 60 minutes: 1 and 1440 pass, 0 and 1441 don't.
  if (minutes.kind() != Json::Kind::integer || minutes.asInt() < 1 || minutes.asInt() > 1440)
    refuse("23514", "minutes out of range");
  return minutes.asInt();
}

std::string opsWorkDateParam(const Json& payload) {
  const Json& day = payload["workDate"];
  // Required here, where the day filters of the lists may be left out.
  if (!day.isString() || !isDay(std::string(day.asString()))) refuse("22007", "invalid day");
  return std::string(day.asString());
}

// The target of a payload: null, or a project or work order of the organization.
Json opsApplyTarget(const FakeBackend& backend, const std::string& organization, Json row,
                    const Json& targetRef) {
  // The two columns are set or cleared together. A namespace without an id would give readers a
  // target that points at nothing.
  if (targetRef.isNull()) {
    row = withColumn(std::move(row), "target_namespace", nullptr);
    return withColumn(std::move(row), "target_id", nullptr);
  }
  if (!targetRef.isObject() || !targetRef["namespace"].isString() || !targetRef["subjectId"].isString())
    refuse("22023", "invalid target");
  const std::string ns(targetRef["namespace"].asString());
  const std::string subject(targetRef["subjectId"].asString());
  // Refuses a target outside the organization before either column is written.
  requireWorkTargetOfOrganization(backend, organization, ns, subject);
  row = withColumn(std::move(row), "target_namespace", ns);
  return withColumn(std::move(row), "target_id", subject);
}

void opsRequireActiveWorker(const FakeBackend& backend, const std::string& organization,
                            const std::string& workerId) {
  // Two refusals come out of this: workerRow gives 42501 when the organization has no such worker,
  // and an archived one gives 22023.
  if (!workerRow(backend, organization, workerId)["archived_at"].isNull())
    refuse("22023", "an archived worker takes no operations");
}

Json applyAssignmentCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  const bool archiving = command == "archive" || command == "restore";
  // Unknown commands stop here, so the later else branches can take whatever is left as archive or
  // restore.
  if (!archiving && command != "create" && command != "update") refuse("22023", "unknown command");
  const OperationsReader reader = opsOperationsReader(backend, context, organization);
  // Reaching this point takes only view or self-service, so the right to change assignments is
  // checked separately. A self-service worker can read assignments but is refused here for each of
  // the four commands.
  if (!reader.can(archiving ? "technicians.archive" : "technicians.manage")) refuse("42501", "no right");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // Before the revision check, for the same reason as with workers: a repeated command carries the
  // old revision.
  if (std::optional<Json> reply =
          replayedCommand(backend, kWorkerCommands, organization, requestId, "assignment " + command))
    return *reply;
  const Json& expected = params["expected_revision_input"];
  const Json& payload = params["payload_input"];
  if (expected.kind() != Json::Kind::integer || !payload.isObject()) refuse("22023", "invalid command");
  const std::optional<std::string> id = optionalTextParam(params, "assignment_id_input");
  // One moment for the whole command, so created_at, archived_at and updated_at agree when they
  // are set together.
  const std::string now = nowIso();
  Json row;
  if (command == "create") {
    if (id || expected.asInt() != 0) refuse("22023", "a new assignment has no id or revision");
    const std::string worker = opsTrimmedText(payload, "workerId", 36, true);
    opsRequireActiveWorker(backend, organization, worker);
    // Day, brief, target and updated_at are still missing; the steps shared with update fill them
    // in before the row is stored. Status starts as "assigned" and isn't taken from the payload.
    row = Json{{"id", kit::uuidV4()}, {"organization_id", organization},
               {"worker_id", worker}, {"status", "assigned"},
               {"revision", 1},       {"archived_at", nullptr},
               {"created_at", now}};
  } else {
    if (!id) refuse("22023", "no assignment named");
    row = opsOperationRow(backend, kAssignments, organization, *id);
    if (row["revision"].asInt() != expected.asInt()) refuse("40001", "assignment changed");
    // Read into a variable before the row is moved. Arguments of one call may be evaluated in any
    // order, so reading the revision beside std::move(row) could meet a row that has already been
    // emptied.
    const std::int64_t nextRevision = row["revision"].asInt() + 1;
    row = withColumn(std::move(row), "revision", nextRevision);
  }
  if (command == "create" || command == "update") {
    if (command == "update") {
      // Archive and restore don't come through here, so an archived assignment can still be
      // restored, just not edited.
      if (!row["archived_at"].isNull()) refuse("22023", "an archived assignment is not edited");
      // An update must state the status each time, even when it stays the same. The three values
      // can follow each other in any order: a cancelled assignment may become "assigned" again.
      const std::string status = opsTrimmedText(payload, "status", 20, true);
      if (status != "assigned" && status != "completed" && status != "cancelled")
        refuse("22023", "invalid status");
      row = withColumn(std::move(row), "status", status);
    }
    row = withColumn(std::move(row), "work_date", opsWorkDateParam(payload));
    row = withColumn(std::move(row), "brief", opsTrimmedText(payload, "brief", 4000, true));
    // The target is written from the payload on an update too, so a null removes the one that was
    // there.
    row = opsApplyTarget(backend, organization, std::move(row), payload["targetRef"]);
  } else {
    row = archivedOrRestored(std::move(row), command, now);
  }
  row = withColumn(std::move(row), "updated_at", now);
  if (command == "create") {
    appendRow(backend, kAssignments, row);
  } else {
    // Copied out first, so the search for the old row doesn't depend on the row that replaces it.
    const std::string rowId = textOf(row, "id");
    updateRows(
        backend, kAssignments, [&](const Json& r) { return textOf(r, "id") == rowId; },
        [&](Json) { return row; });
  }
  const Json reply{{"schemaVersion", 1},
                   {"organizationId", organization},
                   {"assignment", opsAssignmentJson(backend, reader, row)}};
  // Kept after the row is stored, so a reply found by a replay stands for a change that was made.
  keepCommandReply(backend, kWorkerCommands, organization, requestId, "assignment " + command, reply);
  return reply;
}

// Expects the finished row: the revision and updated_at must already be the new ones, since both
// are copied into the history beside the snapshot.
void opsKeepTimeRevision(FakeBackend& backend, const Json& row, const std::string& command,
                         const std::string& actor) {
  appendRow(backend, kTimeHistory,
            Json{{"time_entry_id", row["id"]},
                 {"revision", row["revision"]},
                 {"command", command},
                 {"actor_id", actor},
                 {"created_at", row["updated_at"]},
                 {"snapshot", row}});
}

// Sets the five approval columns to null together. A new entry gets the columns this way, and a
// rejected one can't keep part of an approval.
Json opsWithoutApproval(Json row) {
  for (const char* column :
       {"approved_minutes", "approved_description", "approved_by", "approved_at", "approved_revision"})
    row = withColumn(std::move(row), column, nullptr);
  return row;
}

// Managers give every command; a self-service worker reports, edits and withdraws their own pending time.
Json applyTimeCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  static const std::set<std::string> kCommands{"create",  "update", "approve",
                                               "correct", "reject", "withdraw"};
  // Unknown commands stop here, which lets the last else branch below stand for withdraw alone.
  if (kCommands.count(command) == 0) refuse("22023", "unknown command");
  const OperationsReader reader = opsOperationsReader(backend, context, organization);
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // A replay returns here, so a repeated approval adds neither a second history row nor a second
  // cost.
  if (std::optional<Json> reply =
          replayedCommand(backend, kWorkerCommands, organization, requestId, "time " + command))
    return *reply;
  const Json& expected = params["expected_revision_input"];
  const Json& payload = params["payload_input"];
  if (expected.kind() != Json::Kind::integer || !payload.isObject()) refuse("22023", "invalid command");
  const std::optional<std::string> id = optionalTextParam(params, "time_entry_id_input");
  // The commands that a worker may give without the manage right. Approve, correct and reject
  // aren't among them, so nobody decides on their own time through self-service.
  const bool selfCommand = command == "create" || command == "update" || command == "withdraw";
  const std::string now = nowIso();
  Json row;
  if (command == "create") {
    if (id || expected.asInt() != 0) refuse("22023", "a new entry has no id or revision");
    const std::string worker = opsTrimmedText(payload, "workerId", 36, true);
    // The right depends on the worker named in the payload, so it can be checked only after that
    // has been read.
    if (!reader.manage() && !reader.selfServiceOn(worker)) refuse("42501", "no right");
    opsRequireActiveWorker(backend, organization, worker);
    // Time may be reported without an assignment, and the column is then null.
    Json assignment = nullptr;
    if (payload["assignmentId"].isString()) {
      const Json source = opsOperationRow(backend, kAssignments, organization,
                                          std::string(payload["assignmentId"].asString()));
      // The assignment must belong to the same worker, not be archived and not be cancelled. A
      // completed one is accepted, so time can be reported after the work is finished.
      if (textOf(source, "worker_id") != worker || !source["archived_at"].isNull() ||
          textOf(source, "status") == "cancelled")
        refuse("22023", "assignment not open for this worker");
      assignment = source["id"];
    }
    // The submitter is the caller, who needn't be the worker. When a manager reports time for
    // someone, the ownPending check below fails for that worker, who can read the entry but not
    // edit or withdraw it.
    row = opsWithoutApproval(Json{{"id", kit::uuidV4()},
                                  {"organization_id", organization},
                                  {"worker_id", worker},
                                  {"assignment_id", assignment},
                                  {"status", "pending"},
                                  {"submitted_by", reader.caller},
                                  {"submitted_at", now},
                                  {"decision_reason", nullptr},
                                  {"revision", 1},
                                  {"created_at", now}});
    row = withColumn(std::move(row), "work_date", opsWorkDateParam(payload));
    // Taken from the payload and not copied from the assignment, so the two may name different
    // targets.
    row = opsApplyTarget(backend, organization, std::move(row), payload["targetRef"]);
  } else {
    if (!id) refuse("22023", "no entry named");
    row = opsOperationRow(backend, kTimeEntries, organization, *id);
    // Two conditions: the entry is for the caller's own worker, and the caller submitted it. The
    // pending state is checked separately, a few lines below.
    const bool ownPending =
        reader.selfServiceOn(textOf(row, "worker_id")) && textOf(row, "submitted_by") == reader.caller;
    if (!reader.manage() && !(selfCommand && ownPending)) refuse("42501", "no right");
    if (row["revision"].asInt() != expected.asInt()) refuse("40001", "entry changed");
    const std::string status = textOf(row, "status");
    // Correct needs an approved entry and the other commands a pending one. An approved entry can
    // be corrected again and again, as it stays approved, while a rejected or withdrawn one
    // accepts no further command.
    if (command == "correct" ? status != "approved" : status != "pending")
      refuse("22023", "not in this state");
    // Read before the move, as in the assignment command.
    const std::int64_t nextRevision = row["revision"].asInt() + 1;
    row = withColumn(std::move(row), "revision", nextRevision);
  }
  if (command == "create" || command == "update") {
    // Create and update write what was reported. The approval below has columns of its own, so the
    // report stays readable beside the decision.
    row = withColumn(std::move(row), "reported_minutes", opsMinutesParam(payload));
    row = withColumn(std::move(row), "reported_description",
                     opsTrimmedText(payload, "description", 4000, true));
    // An update may move the day, but the assignment and the target stay as they were given at
    // creation.
    if (command == "update") row = withColumn(std::move(row), "work_date", opsWorkDateParam(payload));
  } else if (command == "approve" || command == "correct") {
    // Correct sets the status it already has. What differs between the two commands is the state
    // they start from and the reason.
    row = withColumn(std::move(row), "status", "approved");
    // The approved minutes come from the payload and may differ from the report: for 600 reported
    // and 540 approved, both numbers stay in the row.
    row = withColumn(std::move(row), "approved_minutes", opsMinutesParam(payload));
    row = withColumn(std::move(row), "approved_description",
                     opsTrimmedText(payload, "description", 4000, true));
    row = withColumn(std::move(row), "approved_by", reader.caller);
    row = withColumn(std::move(row), "approved_at", now);
    // The revision that this very decision creates. An entry reported at 1 and approved at 2 has
    // approved_revision 2, and a correction then makes both 3.
    const Json approvedRevision = row["revision"];
    row = withColumn(std::move(row), "approved_revision", approvedRevision);
    // A correction must give a reason. An approval stores null, so no older reason remains beside
    // it.
    row = withColumn(
        std::move(row), "decision_reason",
        command == "correct" ? Json(opsTrimmedText(payload, "reason", 4000, true)) : Json(nullptr));
  } else if (command == "reject") {
    // Rejecting needs a reason as well. The reported minutes and description stay in the row, so
    // it can still be seen what was turned down.
    row = withColumn(opsWithoutApproval(std::move(row)), "status", "rejected");
    row = withColumn(std::move(row), "decision_reason", opsTrimmedText(payload, "reason", 4000, true));
  } else {
    // Only the status changes; the entry isn't deleted and remains in the list and the history.
    row = withColumn(std::move(row), "status", "withdrawn");
  }
  // Must stand before the history row is written, since that takes its time from updated_at.
  row = withColumn(std::move(row), "updated_at", now);
  if (command == "create") {
    appendRow(backend, kTimeEntries, row);
  } else {
    const std::string rowId = textOf(row, "id");
    updateRows(
        backend, kTimeEntries, [&](const Json& r) { return textOf(r, "id") == rowId; },
        [&](Json) { return row; });
  }
  // Comes after all columns are set, so the snapshot equals the stored row. Each command that
  // succeeds adds exactly one.
  opsKeepTimeRevision(backend, row, command, reader.caller);
  // Only these two commands settle approved minutes, and the row passed on already carries them
  // with their new revision.
  if (command == "approve" || command == "correct") costApprovedTime(backend, row);
  const Json reply{{"schemaVersion", 1},
                   {"organizationId", organization},
                   {"timeEntry", opsTimeEntryJson(backend, reader, row)}};
  keepCommandReply(backend, kWorkerCommands, organization, requestId, "time " + command, reply);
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

// Declared here because seedWorkforce calls it before its definition further down.
void seedWorkforceOperations(FakeBackend& backend);

void seedWorkforce(FakeBackend& backend) {
  const Json none = nullptr;
  std::vector<Json> rows;
  // Adds one worker at revision 1 with equal creation and update times.
  const auto add = [&](const char* id, const std::string& party, Json profile, const char* type, Json jobs,
                       Json notes, Json invitation, Json details, Json archivedAt, const char* created) {
    // A worker whose person isn't in the party table is left out, because workerJson would refuse
    // it and with it each list page that it stands on.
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
  // The opposite case to the employee: no profile, so accountLinked is false, and an invitation
  // that is still open.
  add(kDemoCollaboratorWorker, kDemoCollaboratorParty, none, "collaborator",
      Json::array({Json{{"key", "warehouse"}, {"displayName", "Magazynier"}}}), none,
      Json(kDemoCollaboratorInvitation),
      Json{{"contactEmail", "jan.kowalski@demo.talvaris.test"},
           {"contactPhone", nullptr},
           {"employmentForm", "zlecenie"},
           {"startsOn", "2026-10-01"},
           {"endsOn", "2027-03-31"}},
      none, "2026-10-01T08:00:00.000000Z");
  // Archived and without role details, so the demo data also covers a null roleDetails and the
  // archive filter of the list.
  add(kDemoExternalWorker, kDemoExternalParty, none, "external",
      Json::array({Json{{"key", "custom_5f0c2d7e9a1b4c3d8e6f7a8b9c0d1e2f"}, {"displayName", "Elektryk"}}}),
      Json("Współpraca zakończona po sezonie."), none, nullptr, Json("2026-08-31T16:00:00.000000Z"),
      "2026-05-01T08:00:00.000000Z");
  // Replaces the whole table, while the invitation below is appended to one that another area may
  // already have filled.
  backend.setTable(kWorkers, Json::array(std::move(rows)));
  backend.setTable(kWorkerCommands, Json::array({}));
  seedWorkforceOperations(backend);
  // The collaborator's pending invitation, in the invitations area's table.
  if (backend.hasTable(kInvitationRows)) {
    // Dated from the present moment, so the invitation is still pending whenever the demo is
    // started. A fixed date would one day turn it into an expired one.
    const kit::DateTime now = kit::parseIso8601(nowIso());
    // A day is 24 times 3600 times 1,000,000, or 86,400,000,000 microseconds. at(12) is twelve
    // days ahead and at(-2) two days back.
    const auto at = [&](std::int64_t days) {
      return kit::DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + days * 86400000000LL,
                                                       true)
          .toIso8601();
    };
    // The id is the one on the collaborator's worker row, and the organization and type are the
    // ones bindWorkerInvitation asks for.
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

// Demo assignments and time entries of the employee and the collaborator on the first and seventh demo
// projects: time pending, approved, corrected and rejected, each with the revisions that led there.
void seedWorkforceOperations(FakeBackend& backend) {
  const std::string org = demo::kOrganizationId;
  const std::string boilerRoom = "b2d4f6a8-0c1e-4000-8000-000000000001";
  const std::string warehouse = "b2d4f6a8-0c1e-4000-8000-000000000007";
  // Work days: today, yesterday and the day before, so that a worker's day section opens on demo work.
  const kit::Date today = localSeedDay();
  // Written in the same text form that isDay requires, so the seeded days sort and filter like
  // reported ones.
  const std::string day0 = today.toIsoString();
  const std::string day1 = today.addDays(-1).toIsoString();
  const std::string day2 = today.addDays(-2).toIsoString();
  // The number n gives the assignment its id. The time entries below build the same id from the
  // same number, so an entry for assignment 2 finds it without a lookup.
  const auto assignment = [&](int n, const char* worker, const std::string& day, const char* brief,
                              const char* status, const std::string& project) {
    return Json{{"id", demoUuid("2b5d7f9a-3c4e", n)},
                {"organization_id", org},
                {"worker_id", worker},
                {"work_date", day},
                {"brief", brief},
                {"status", status},
                {"target_namespace", "projects"},
                {"target_id", project},
                {"revision", 1},
                {"archived_at", nullptr},
                {"created_at", "2026-11-20T07:00:00.000000Z"},
                {"updated_at", "2026-11-20T07:00:00.000000Z"}};
  };
  backend.setTable(
      kAssignments,
      Json::array({assignment(1, kDemoEmployeeWorker, day0, "Wymiana palnika i próba szczelności kotła K2.",
                              "assigned", boilerRoom),
                   assignment(2, kDemoEmployeeWorker, day1, "Montaż zaworów mieszających w kotłowni.",
                              "completed", boilerRoom),
                   assignment(3, kDemoCollaboratorWorker, day0, "Przyjęcie regałów i oznakowanie półek.",
                              "assigned", warehouse),
                   assignment(4, kDemoCollaboratorWorker, day2, "Inwentaryzacja części zamiennych.",
                              "cancelled", warehouse)}));
  std::vector<Json> entries;
  std::vector<Json> history;
  // Plays one entry through its commands, collecting a history row at each step, and then stores
  // the last state. Without a final command it stays pending. The approved minutes and description
  // are read for "correct" only; a plain approval takes over the reported ones.
  const auto entry = [&](int n, const char* worker, const std::string& day, std::int64_t minutes,
                         const char* description, const std::string& project, int assignmentNo,
                         const char* finalCommand, std::int64_t approvedMinutes,
                         const char* approvedDescription, const char* reason) {
    const std::string submitted = std::string(day) + "T16:00:00.000000Z";
    // Assignment number 0 means none. The employee submits with the member's account, while the
    // collaborator has no account, so the owner is the submitter of that time.
    Json row = opsWithoutApproval(
        Json{{"id", demoUuid("6e8a0c2d-4f5b", n)},
             {"organization_id", org},
             {"worker_id", worker},
             {"assignment_id", assignmentNo ? Json(demoUuid("2b5d7f9a-3c4e", assignmentNo)) : Json(nullptr)},
             {"work_date", day},
             {"reported_minutes", minutes},
             {"reported_description", description},
             {"submitted_by", worker == std::string(kDemoEmployeeWorker) ? demo::kMemberId : demo::kOwnerId},
             {"submitted_at", submitted},
             {"status", "pending"},
             {"target_namespace", "projects"},
             {"target_id", project},
             {"decision_reason", nullptr},
             {"revision", 1},
             {"created_at", submitted},
             {"updated_at", submitted}});
    // Takes row by reference, so it records the state at the moment of the call and must come
    // after the changes of a step. Revision 1 is credited to the submitter, later ones to the
    // owner who decided.
    const auto keep = [&](const char* command) {
      history.push_back(
          Json{{"time_entry_id", row["id"]},
               {"revision", row["revision"]},
               {"command", command},
               {"actor_id", row["revision"].asInt() == 1 ? row["submitted_by"] : Json(demo::kOwnerId)},
               {"created_at", row["updated_at"]},
               {"snapshot", row}});
    };
    keep("create");
    // Raises the revision and the time together and comes first in each step, since the approval
    // columns copy both.
    const auto next = [&](const char* stamp) {
      const std::int64_t nextRevision = row["revision"].asInt() + 1;
      row = withColumn(std::move(row), "revision", nextRevision);
      row = withColumn(std::move(row), "updated_at", std::string(day) + stamp);
    };
    // The pointer may be null, and a std::string can't be built from a null pointer, so that case
    // becomes an empty text that matches no command.
    const std::string command = finalCommand ? finalCommand : "";
    // A correction goes through the approval first, as applyTimeCommand would demand. Entry 3 is
    // created at revision 1, approved at 2 with 600 minutes and corrected at 3 with 540.
    if (command == "approve" || command == "correct") {
      next("T18:10:00.000000Z");
      row = withColumn(std::move(row), "status", "approved");
      row = withColumn(std::move(row), "approved_minutes", minutes);
      row = withColumn(std::move(row), "approved_description", description);
      row = withColumn(std::move(row), "approved_by", demo::kOwnerId);
      // Copied before the row is moved into withColumn, for the same reason as the revision
      // numbers.
      const std::string approvedAt = textOf(row, "updated_at");
      row = withColumn(std::move(row), "approved_at", approvedAt);
      const Json approvedRevision = row["revision"];
      row = withColumn(std::move(row), "approved_revision", approvedRevision);
      keep("approve");
    }
    if (command == "correct") {
      next("T19:25:30.250000Z");
      // Only the approved side changes: reported_minutes stays at 600 while this becomes 540.
      row = withColumn(std::move(row), "approved_minutes", approvedMinutes);
      row = withColumn(std::move(row), "approved_description", approvedDescription);
      const std::string approvedAt = textOf(row, "updated_at");
      row = withColumn(std::move(row), "approved_at", approvedAt);
      const Json approvedRevision = row["revision"];
      row = withColumn(std::move(row), "approved_revision", approvedRevision);
      row = withColumn(std::move(row), "decision_reason", reason);
      keep("correct");
    }
    if (command == "reject") {
      next("T18:40:00.000000Z");
      row = withColumn(std::move(row), "status", "rejected");
      row = withColumn(std::move(row), "decision_reason", reason);
      keep("reject");
    }
    // The last state only; the earlier ones are in the history, which ends with an equal snapshot.
    entries.push_back(row);
  };
  entry(1, kDemoEmployeeWorker, day0, 450, "Wymiana palnika, próba szczelności.", boilerRoom, 1, nullptr, 0,
        nullptr, nullptr);
  entry(2, kDemoEmployeeWorker, day1, 480, "Montaż zaworów mieszających.", boilerRoom, 2, "approve", 0,
        nullptr, nullptr);
  // The one entry without an assignment, and the one with three history rows.
  entry(3, kDemoEmployeeWorker, day2, 600, "Demontaż starego kotła.", boilerRoom, 0, "correct", 540,
        "Demontaż starego kotła (bez dojazdu).", "Dojazd rozliczany osobno.");
  // The time belongs to assignment 4, which is cancelled, and was turned down with a reason.
  entry(4, kDemoCollaboratorWorker, day2, 240, "Inwentaryzacja części.", warehouse, 4, "reject", 0, nullptr,
        "Zadanie odwołane, czas nie przysługuje.");
  // 1440 minutes is the most that opsMinutesParam accepts, so the demo data holds an entry at the
  // upper bound.
  entry(5, kDemoCollaboratorWorker, day0, 1440, "Przyjęcie dostawy regałów (dwie zmiany).", warehouse, 3,
        nullptr, 0, nullptr, nullptr);
  backend.setTable(kTimeEntries, Json::array(std::move(entries)));
  backend.setTable(kTimeHistory, Json::array(std::move(history)));
}

void installWorkforce(FakeBackend& backend) {
  // The two lambdas below keep a copy of this pointer and run long after this function has
  // returned, so the backend has to outlive its handlers.
  FakeBackend* b = &backend;
  // These two are registered with the right they need and receive a caller that has been settled.
  // The functions given to onAreaRpc receive the call context and check the rights themselves, so
  // a new one must not leave that out.
  onOrganizationRpc(backend, "list_my_organization_workers", "technicians.view", listWorkers);
  onOrganizationRpc(backend, "get_my_organization_worker", "technicians.view", getWorker);
  onAreaRpc(backend, "apply_my_organization_worker_command", applyWorkerCommand);
  onAreaRpc(backend, "bind_my_worker_invitation", bindWorkerInvitation);
  onAreaRpc(backend, "get_my_workforce_self", getWorkforceSelf);
  onAreaRpc(backend, "get_my_workforce_role_card", getWorkforceRoleCard);
  // The two lists share one function and differ in the table, the key of the reply and the flag,
  // which is why they are wrapped in lambdas instead of being passed directly.
  backend.onRpc("list_my_workforce_assignments", [b](const Json& params, const CallContext& context) {
    return opsOperationsPage(*b, context, params, kAssignments, "assignments", true);
  });
  backend.onRpc("list_my_workforce_time_entries", [b](const Json& params, const CallContext& context) {
    return opsOperationsPage(*b, context, params, kTimeEntries, "timeEntries", false);
  });
  onAreaRpc(backend, "get_my_workforce_time_history", opsGetTimeHistory);
  onAreaRpc(backend, "apply_my_workforce_assignment_command", applyAssignmentCommand);
  onAreaRpc(backend, "apply_my_workforce_time_command", applyTimeCommand);
}

}  // namespace

// The seed fills the tables and the install step registers the RPCs that read them. Both are
// internal to this namespace and reach the backend through this value.
LocalArea workforceArea() {
  return {.name = "workforce", .seed = seedWorkforce, .install = installWorkforce};
}

}  // namespace talvaris::localbackend
