// The calendar area: the two edge functions of the calendar integrations. "google-calendar" keeps each
// person's Google connection per organization (staff only) and records exported dates (an entry of the
// organization the exporter may read in the calendar); "manual-providers"
// keeps each organization's Autenti and Outlook connections for its owner alone, every action after
// "status" against the stored revision. Typed credentials are checked and dropped: only the account's
// label is kept. The signed PDF is a small well-formed demo document.
#include <cstdio>
#include <string>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/project_rows.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using kit::http::Request;
using kit::http::Response;

// Answers the two functions from three tables: Google connections per person, manual connections
// per organization, and the exports both of them record. Each handler goes through the same
// stages: caller, body, membership, stored connection, then the action. Both export actions check
// the entry with the same helpers and end in recordExport. They differ in who shares a connection
// and in how it changes: the Google one is just switched off, while a manual one has a revision
// that the caller must send back.
constexpr const char* kGoogleConnections = "google_calendar_connections";
constexpr const char* kManualConnections = "manual_provider_connections";
constexpr const char* kCalendarExports = "calendar_exports";

// The code sits inside an "error" object here and at the top level in manualRefusal. Each function
// keeps to its own shape, so the two helpers are not interchangeable.
Response googleRefusal(int status, const std::string& code) {
  return FakeBackend::jsonResponse(status, Json{{"error", Json{{"code", code}}}});
}

Response manualRefusal(int status, const std::string& code) {
  return FakeBackend::jsonResponse(status, Json{{"code", code}});
}

// A missing member, one that isn't text and an empty text all read as "", so the handlers refuse
// the three alike with one comparison.
std::string textMember(const Json& body, const char* name) {
  const Json* value = body.isObject() ? body.find(name) : nullptr;
  return value != nullptr && value->isString() ? std::string(value->asString()) : std::string();
}

// The sources that can be exported. A new one also needs a branch in entryOfOrganization and in
// mayExport, which both answer false for a source they don't know.
bool exportingSource(const std::string& key) {
  return key == "projects" || key == "workforce" || key == "machine_service_work_orders" ||
         key == "maintenance" || key == "service_requests";
}

// From 1 to 200 characters of a fixed ASCII set. The colon has to be in it because project entries
// look like "task:" and an id.
bool entryIdShape(const std::string& id) {
  if (id.empty() || id.size() > 200) return false;
  for (char c : id) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '_' || c == '.' || c == ':' || c == '/' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// Looks at the form alone: ten characters, dashes at positions 4 and 7, digits elsewhere.
// "2026-11-02" passes and "2026-11-2" is too short.
bool dayShape(const std::string& date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (date[i] < '0' || date[i] > '9') return false;
  }
  return true;
}

// Whether the entry a source names is a record of the organization: a project's deadline ("project:",
// "stage:" or "task:" and the id), an assignment, a work order, a maintenance plan of one of its devices or a
// service request.
bool entryOfOrganization(const FakeBackend& backend, const std::string& organization,
                         const std::string& source, const std::string& entry) {
  // A row of `table` with the id whose `column` names the organization (and of `kind`, when given).
  const auto ofOrganization = [&](const char* table, const char* column, const std::string& id,
                                  const std::string& kind = {}) {
    // The table of another area may not be there when that area isn't installed; an entry of it
    // then simply doesn't exist.
    return backend.hasTable(table) && !selectRows(backend, table, [&](const Json& row) {
                                         return textOf(row, "id") == id &&
                                                textOf(row, column) == organization &&
                                                (kind.empty() || textOf(row, "kind") == kind);
                                       }).empty();
  };
  // Turns the helper's refusal into false, so that the handler answers with its own code.
  // Exceptions other than BackendError go on.
  const auto workTarget = [&](const char* kind, const std::string& id) {
    try {
      requireWorkTargetOfOrganization(backend, organization, kind, id);
      return true;
    } catch (const kit::backend::BackendError&) {
      return false;
    }
  };
  if (source == "projects") {
    // "task:42" splits at its first colon into kind "task" and id "42". Without a colon both stay
    // empty and the entry matches nothing.
    const std::size_t colon = entry.find(':');
    const std::string kind = entry.substr(0, colon == std::string::npos ? 0 : colon);
    const std::string id = colon == std::string::npos ? std::string() : entry.substr(colon + 1);
    if (kind == "project") return workTarget("projects", id);
    // The kind must also be the row's own, so a task's id behind "stage:" is not found.
    return (kind == "stage" || kind == "task") &&
           ofOrganization(kProjectWorkItems, "organization_id", id, kind);
  }
  if (source == "machine_service_work_orders") return workTarget("machine_service_work_orders", entry);
  if (source == "workforce") return ofOrganization("workforce_assignments", "organization_id", entry);
  if (source == "service_requests") return ofOrganization("service_requests", "organization_id", entry);
  // A plan is tied to the organization through its device: the plan's device_id leads to a device
  // whose service_company_id must be the organization.
  if (source == "maintenance" && backend.hasTable("maintenance_plans")) {
    for (const Json& plan : selectRows(backend, "maintenance_plans",
                                       [&](const Json& row) { return textOf(row, "id") == entry; }))
      return ofOrganization("devices", "service_company_id", textOf(plan, "device_id"));
  }
  return false;
}

// Whether the caller may read what they export, as the calendar shows it to them: the calendar and the
// source's rights; an assignment with "technicians.view", or their own with "technicians.self_service".
bool mayExport(const FakeBackend& backend, const CallContext& context, const std::string& organization,
               const std::string& source, const std::string& entry) {
  // Answers only for the caller's rights. Whether the entry belongs to the organization is settled
  // by entryOfOrganization beforehand, and context.userId must be set, which googleCalendar checks
  // first.
  if (source == "projects") return mayReadInCalendar(backend, context, organization, {"projects.view"});
  if (source == "maintenance")
    return mayReadInCalendar(backend, context, organization, {"maintenance.view", "devices.view"});
  if (source == "service_requests")
    return mayReadInCalendar(backend, context, organization, {"service_requests.view"});
  if (source == "machine_service_work_orders")
    return mayReadInCalendar(backend, context, organization, {"machine_service_work_orders.view"});
  if (source != "workforce") return false;
  // The wider right is tried first and covers every assignment; self-service goes on to compare
  // the worker with the caller.
  if (mayReadInCalendar(backend, context, organization, {"technicians.view"})) return true;
  if (!mayReadInCalendar(backend, context, organization, {"technicians.self_service"})) return false;
  // Follows the assignment to its worker and the worker to a profile: it is the caller's own when
  // that worker row is in this organization, has the caller's profile and is not archived. An
  // assignment without such a worker is refused.
  for (const Json& assignment : selectRows(backend, "workforce_assignments",
                                           [&](const Json& row) { return textOf(row, "id") == entry; })) {
    const std::string worker = textOf(assignment, "worker_id");
    return !selectRows(backend, "organization_workers", [&](const Json& row) {
              return textOf(row, "id") == worker && textOf(row, "organization_id") == organization &&
                     textOf(row, "profile_id") == *context.userId && row["archived_at"].isNull();
            }).empty();
  }
  return false;
}

void recordExport(FakeBackend& backend, const std::string& organization, const std::string& target,
                  const std::string& source, const std::string& entry, const std::string& date) {
  // The id is made of everything that tells two exports apart, so sending the same date again adds
  // no row and the caller still gets a success. Another date of the same entry is a row of its
  // own. Google targets contain the person and the Outlook one doesn't, so two people can each
  // export a date to Google, but an organization records it once for Outlook.
  const std::string id = target + ":" + organization + ":" + source + ":" + entry + ":" + date;
  if (!selectRows(backend, kCalendarExports, [&](const Json& row) {
         return textOf(row, "id") == id;
       }).empty())
    return;
  appendRow(backend, kCalendarExports,
            Json{{"id", id},
                 {"organization_id", organization},
                 {"target", target},
                 {"source_key", source},
                 {"source_id", entry},
                 {"date", date},
                 {"created_at", nowIso()}});
}

// --- google-calendar ---

Response googleCalendar(FakeBackend& backend, const Request& request, const CallContext& context) {
  // Everything below relies on this check: userId is dereferenced for the membership, for the
  // connection's filter and in mayExport.
  if (!context.userId) return googleRefusal(401, "GOOGLE_CALENDAR_ACCESS_DENIED");
  const std::optional<Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject()) return googleRefusal(400, "GOOGLE_CALENDAR_INVALID");
  const std::string organization = textMember(*body, "organizationId");
  if (!membershipOf(backend, *context.userId, organization).staff()) {
    return googleRefusal(403, "GOOGLE_CALENDAR_ACCESS_DENIED");
  }
  const std::string person = *context.userId;
  // Limits reads and changes to the caller's own connection in this one organization; a
  // colleague's row is never touched.
  auto mine = [&](const Json& row) {
    return textOf(row, "organization_id") == organization && textOf(row, "profile_id") == person;
  };
  const std::vector<Json> rows = selectRows(backend, kGoogleConnections, mine);
  // No row and a row without a true "connected" both count as not connected.
  const bool connected = !rows.empty() && rows[0]["connected"].isBool() && rows[0]["connected"].asBool();
  const std::string action = textMember(*body, "action");
  if (action == "status")
    return FakeBackend::jsonResponse(200, Json{{"available", true}, {"connected", connected}});
  // Only hands out the address to continue at, with the locale and the organization in it. The
  // stored connection stays as it is.
  if (action == "start") {
    const std::string locale = textMember(*body, "locale");
    if (locale != "pl" && locale != "en" && locale != "de")
      return googleRefusal(400, "GOOGLE_CALENDAR_INVALID");
    return FakeBackend::jsonResponse(
        200, Json{{"authorizationUrl",
                   "https://accounts.google.com/o/oauth2/v2/auth?client_id=talvaris-local&hl=" + locale +
                       "&state=" + organization}});
  }
  if (action == "disconnect") {
    // Keeps the row and clears its flag. With no row there is nothing to update and the answer is
    // the same, so disconnecting twice does no harm.
    updateRows(backend, kGoogleConnections, mine,
               [](Json row) { return withColumn(std::move(row), "connected", false); });
    return FakeBackend::jsonResponse(200, Json{{"connected", false}});
  }
  if (action == "export") {
    // Comes before the entry is looked at: without a connection the caller hears that they must
    // reconnect, whatever they sent.
    if (!connected) return googleRefusal(409, "GOOGLE_CALENDAR_RECONNECT_REQUIRED");
    const std::string source = textMember(*body, "sourceKey");
    const std::string entry = textMember(*body, "sourceId");
    const std::string date = textMember(*body, "date");
    const std::string locale = textMember(*body, "locale");
    // The form is checked before the lookup, and an entry of another organization gets the same
    // 400 as a malformed one. The reply therefore doesn't tell whether such a record exists.
    if (!exportingSource(source) || !entryIdShape(entry) || !dayShape(date) ||
        (locale != "pl" && locale != "en" && locale != "de") ||
        !entryOfOrganization(backend, organization, source, entry)) {
      return googleRefusal(400, "GOOGLE_CALENDAR_INVALID");
    }
    // Being staff is enough to connect, but an export also needs the right to read this entry; 403
    // is kept for an entry that does exist here.
    if (!mayExport(backend, context, organization, source, entry))
      return googleRefusal(403, "GOOGLE_CALENDAR_ACCESS_DENIED");
    recordExport(backend, organization, "google:" + person, source, entry, date);
    return FakeBackend::jsonResponse(200, Json{{"exported", true}});
  }
  return googleRefusal(400, "GOOGLE_CALENDAR_INVALID");
}

// --- manual-providers ---

const std::vector<const char*>& credentialKeys(const std::string& kind) {
  // The members that must be filled in to connect. "environment" is missing from the list because
  // it has fixed values and is checked on its own.
  static const std::vector<const char*> autenti = {"clientId", "secret", "signer",     "subject", "name",
                                                   "audience", "kid",    "privateJwk", "document"};
  static const std::vector<const char*> outlook = {"tenant", "clientId", "secret", "mailbox"};
  // Any kind but "autenti" gets the Outlook keys, so the caller must have checked the kind
  // already.
  return kind == "autenti" ? autenti : outlook;
}

// Handles both kinds with one row per organization and kind. The order of the checks shapes the
// answers: after "status", an outdated revision gives 409 even for an unknown action, and so does
// a missing connection once connect and disconnect are past.
Response manualProviders(FakeBackend& backend, const Request& request, const CallContext& context) {
  if (!context.userId) return manualRefusal(401, "MANUAL_DENIED");
  const std::optional<Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject()) return manualRefusal(400, "MANUAL_INVALID");
  const std::string organization = textMember(*body, "organizationId");
  // Owners only: the card's owner rule decides what is shown, this decides what is done.
  if (membershipOf(backend, *context.userId, organization).role != "owner")
    return manualRefusal(403, "MANUAL_DENIED");
  const std::string kind = textMember(*body, "kind");
  if (kind != "autenti" && kind != "outlook") return manualRefusal(400, "MANUAL_INVALID");
  auto ours = [&](const Json& row) {
    return textOf(row, "organization_id") == organization && textOf(row, "kind") == kind;
  };
  const std::vector<Json> rows = selectRows(backend, kManualConnections, ours);
  const Json row = rows.empty() ? Json{{"connected", false}, {"label", nullptr}, {"revision", 0}} : rows[0];
  const bool connected = row["connected"].isBool() && row["connected"].asBool();
  const std::int64_t revision = kit::json::intIfWithin(row["revision"]).value_or(0);
  const std::string action = textMember(*body, "action");
  // Answered before the revision is compared, since this is where a caller learns it.
  if (action == "status") {
    return FakeBackend::jsonResponse(
        200, Json{{"connected", connected}, {"label", row["label"]}, {"revision", revision}});
  }
  const Json* sent = body->find("revision");
  // A missing revision, one that is not a whole number and an older one are all a conflict. If two
  // windows both read revision 1 and one connects, the stored number becomes 2 and the other is
  // refused.
  if (sent == nullptr || kit::json::intIfWithin(*sent) != revision)
    return manualRefusal(409, "MANUAL_CONFLICT");
  // Writes the whole connection one revision further: 1 becomes 2 on connect and on disconnect
  // alike. It uses the rows and revision read at the start of the call, so it may run once per
  // call. The id has the same form as the seeded one.
  auto store = [&](bool nowConnected, Json label) {
    Json next{
        {"id", organization + ":" + kind}, {"organization_id", organization}, {"kind", kind},
        {"connected", nowConnected},       {"label", std::move(label)},       {"revision", revision + 1},
        {"updated_at", nowIso()}};
    // The first change adds the row, even a disconnect, which then stores revision 1. Later ones
    // replace the row as a whole, so an old label does not survive a disconnect.
    if (rows.empty()) {
      appendRow(backend, kManualConnections, std::move(next));
    } else {
      updateRows(backend, kManualConnections, ours, [&next](Json) { return next; });
    }
  };
  if (action == "connect") {
    const Json* input = body->find("input");
    if (input == nullptr || !input->isObject()) return manualRefusal(400, "MANUAL_INVALID");
    // Trimmed for the check, so blanks alone don't count as filled in.
    for (const char* key : credentialKeys(kind)) {
      if (kit::text::trim(textMember(*input, key)).empty()) return manualRefusal(400, "MANUAL_INVALID");
    }
    if (kind == "autenti") {
      const std::string environment = textMember(*input, "environment");
      if (environment != "test" && environment != "production") return manualRefusal(400, "MANUAL_INVALID");
      if (textMember(*input, "privateJwk").size() > 2700) return manualRefusal(400, "MANUAL_INVALID");
    }
    // The label is the signer for Autenti and the mailbox for Outlook, stored as typed. The empty
    // reply doesn't carry the new revision; the caller has to ask for "status" before its next
    // action.
    store(true, Json(textMember(*input, kind == "autenti" ? "signer" : "mailbox")));
    return FakeBackend::jsonResponse(200, Json::object());
  }
  if (action == "disconnect") {
    store(false, Json(nullptr));
    return FakeBackend::jsonResponse(200, Json::object());
  }
  // What follows uses the connection and leaves its revision alone, so several of these actions
  // can go out with the same number.
  if (!connected) return manualRefusal(409, "MANUAL_CONFLICT");
  if (kind == "autenti" && (action == "documentStatus" || action == "signedPdf")) {
    const std::string document = textMember(*body, "document");
    // rfind from position 0 tests for the prefix. It takes 17 of the 60 characters, which leaves
    // up to 43 for the id.
    if (document.rfind("DOCUMENT_PROCESS:", 0) != 0 || document.size() > 60)
      return manualRefusal(400, "MANUAL_INVALID");
    if (action == "documentStatus") return FakeBackend::jsonResponse(200, Json{{"status", "COMPLETED"}});
    // The same demo page for whichever document is named, so the bytes don't depend on the
    // request.
    return FakeBackend::jsonResponse(200, Json{{"base64", kit::base64Encode(calendarDemoSignedPdf())}});
  }
  // Uses the same entry checks as the Google export, under the member names "source" and "entry".
  // No right per source is asked, because only the organization's owner gets this far.
  if (kind == "outlook" && action == "exportDate") {
    const std::string source = textMember(*body, "source");
    const std::string entry = textMember(*body, "entry");
    const std::string date = textMember(*body, "date");
    const std::string locale = textMember(*body, "locale");
    if (!exportingSource(source) || !entryIdShape(entry) || !dayShape(date) ||
        (locale != "pl" && locale != "en" && locale != "de") ||
        !entryOfOrganization(backend, organization, source, entry)) {
      return manualRefusal(400, "MANUAL_INVALID");
    }
    recordExport(backend, organization, "outlook", source, entry, date);
    return FakeBackend::jsonResponse(200, Json::object());
  }
  return manualRefusal(400, "MANUAL_INVALID");
}

void seedCalendar(FakeBackend& backend) {
  // The demo owner's Google account is connected in the demo organization; the manual providers wait for
  // the owner to type credentials, except the demo Outlook mailbox.
  backend.setTable(kGoogleConnections,
                   Json::array({Json{{"id", std::string("g-") + demo::kOrganizationId + "-" + demo::kOwnerId},
                                     {"organization_id", demo::kOrganizationId},
                                     {"profile_id", demo::kOwnerId},
                                     {"connected", true}}}));
  // Starts at revision 1, so that is the number a first connect or disconnect of the demo mailbox
  // has to send. Autenti has no row and starts from 0.
  backend.setTable(kManualConnections,
                   Json::array({Json{{"id", std::string(demo::kOrganizationId) + ":outlook"},
                                     {"organization_id", demo::kOrganizationId},
                                     {"kind", "outlook"},
                                     {"connected", true},
                                     {"label", "kalendarz@demo.talvaris.test"},
                                     {"revision", 1},
                                     {"updated_at", "2026-11-02T08:00:00Z"}}}));
  // Created empty because recordExport reads and appends to it without asking whether it exists.
  backend.setTable(kCalendarExports, Json::array());
}

void installCalendar(FakeBackend& backend) {
  // The handlers copy this pointer and use it on later calls, so the backend must still be alive
  // whenever one of them runs.
  FakeBackend* b = &backend;
  backend.onFunction("google-calendar", [b](const Request& request, const CallContext& context) {
    return googleCalendar(*b, request, context);
  });
  backend.onFunction("manual-providers", [b](const Request& request, const CallContext& context) {
    return manualProviders(*b, request, context);
  });
}

}  // namespace

// The signed document of the e-signature demo: one page with one line of text.
std::string calendarDemoSignedPdf() {
  // Kept outside the unnamed namespace, so other code can compare the decoded "signedPdf" reply
  // with these same bytes.
  return demoPdfPage({"Talvaris - dokument podpisany (demo)"});
}

LocalArea calendarArea() {
  return {.name = "calendar", .seed = seedCalendar, .install = installCalendar};
}

}  // namespace talvaris::localbackend
