// The customer cases area of the local stand-in backend: demo cases of the demo customers with messages
// and a verified document, the case RPCs (list, detail, targets, commands with request-id replay and the
// expected revision) and the "customer-case-documents" function, which keeps uploaded files in storage.
// Every call checks the caller's membership of the organization; a portal customer reaches only the
// cases of their own customer.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/backend/url_encoding.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/text/safe_file_name.h"
#include "kit/text/trim.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kCaseRows = "customer_cases";
constexpr const char* kCaseMessages = "customer_case_messages";
constexpr const char* kCaseDocuments = "customer_case_documents";
// One row for each applied command, with the request id as its id; applyCommand looks here to
// recognize a repeated request.
constexpr const char* kCaseCommands = "customer_case_commands";
constexpr const char* kCaseBucket = kCaseDocumentBucket;
constexpr const char* kCaseFunction = "customer-case-documents";
// The seed of this area puts no rows in this table. An upload needs a budget row for its
// organization and is refused without one.
constexpr const char* kCaseFileBudgets = "organization_file_budgets";
// This is 8 MiB; a file of exactly this size still passes, as the check refuses only larger ones.
constexpr std::size_t kCaseMaxFileBytes = 8388608;
// One page size for cases, messages, targets and documents, since they all go through casePageOf.
constexpr std::size_t kCasePage = 50;
// A fixed time keeps the demo data the same on each start. The second demo message is dated a day
// later, so the two read as question and answer.
constexpr const char* kCaseDemoStamp = "2026-11-20T09:30:00.000000+00:00";

// Index 0 is the customer the portal user belongs to; the other indexes give customers the portal
// user can't reach.
std::string caseDemoCustomerId(int index) {
  return index == 0 ? std::string(demo::kPortalCustomerId) : demoUuid("c7a1e3f5-2b4d", index);
}
// Numbers start at 1, so the first demo case is demoCaseId(1), the one that has the messages and
// the document.
std::string demoCaseId(int n) {
  return demoUuid("f1c3e5a7-9b2d", n);
}

// The shared project a complaint of the portal customer may refer to.
Json caseDemoTarget() {
  // caseTargets offers this project and createCase accepts a complaint only with its id. Both call
  // this function, so what is offered and what is accepted can't drift apart.
  return Json{{"type", "projects"},
              {"id", demoUuid("b2d4f6a8-0c1e", 1)},
              {"revision", 1},
              {"title", "Modernizacja kotłowni"},
              {"number", "PRJ-00012"}};
}

// Gives empty text when there is no such customer, and leaves the choice of a replacement to
// caseJson.
std::string caseCustomerNameOf(const FakeBackend& backend, const std::string& customerId) {
  // The customers table isn't set up by this area, so a backend without it must still be able to
  // show cases.
  if (!backend.hasTable("customers")) return {};
  for (const Json& row :
       selectRows(backend, "customers", [&](const Json& r) { return textOf(r, "id") == customerId; }))
    return textOf(row, "name");
  return {};
}

// The one place where a stored row becomes the client's case, used by the list, the detail and the
// command replies. A new column reaches clients only when it is added here.
Json caseJson(const FakeBackend& backend, const Json& row) {
  kit::JsonObjectBuilder item;
  item.set("caseId", row["id"]);
  item.set("organizationId", row["organization_id"]);
  item.set("customerId", row["customer_id"]);
  item.set("schemaVersion", 1);
  item.set("revision", row["revision"]);
  item.set("kind", row["kind"]);
  item.set("state", row["state"]);
  item.set("source", row["source"]);
  item.set("subject", row["subject"]);
  item.set("description", row["description"]);
  item.set("number", row["number"]);
  const std::string name = caseCustomerNameOf(backend, textOf(row, "customer_id"));
  // A case whose customer can't be found still gets a name, so the field is never empty.
  item.set("customerName", name.empty() ? std::string("Klient") : name);
  item.set("target", row["target"]);
  item.set("projectId", row["project_id"]);
  // Both keys are left out when there is no quantity, instead of being sent as null. The demo
  // orders carry "12" and "szt."; an inquiry carries neither key.
  if (!row["quantity"].isNull()) {
    item.set("quantity", row["quantity"]);
    item.set("unit", row["unit"]);
  }
  item.set("createdAt", row["created_at"]);
  item.set("updatedAt", row["updated_at"]);
  return item.build();
}

// The caller's membership of the organization (staff or portal customer); 42501 for anyone else.
MembershipOf requireCaseCaller(const FakeBackend& backend, const CallContext& context,
                               const std::string& organizationId) {
  // This lets portal customers in as well. It doesn't narrow them to their own customer: each
  // caller of this function has to do that itself, through reachableCase or by comparing
  // caller.customerId.
  return requireMember(backend, context, organizationId, {"owner", "member", "customer"});
}

// The case row when the caller may reach it; 42501 otherwise (not found looks the same).
Json reachableCase(const FakeBackend& backend, const MembershipOf& caller, const std::string& organizationId,
                   const std::string& caseId) {
  // The organization must match too, or a member of one organization could open a case of another
  // by its id.
  for (const Json& row : selectRows(backend, kCaseRows, [&](const Json& r) {
         return textOf(r, "id") == caseId && textOf(r, "organization_id") == organizationId;
       })) {
    // Leaving the loop leads to the same refusal as an unknown id, so a portal customer can't tell
    // that the case exists.
    if (caller.role == "customer" && textOf(row, "customer_id") != caller.customerId) break;
    return row;
  }
  // No return follows, so refuse has to leave by throwing.
  refuse("42501", "case not reachable");
}

// Items after the cursor, at most a page; the next cursor when more follow.
template <class Id>
Json casePageOf(const std::vector<Json>& items, const std::optional<std::string>& after, Id idOf,
                const char* key, Json extra) {
  // Without a cursor the page starts at the first item.
  std::size_t start = 0;
  // The cursor is the id of the last item the client already has, not a position, so items added
  // in front of it don't shift the next page.
  if (after) {
    auto it = std::find_if(items.begin(), items.end(), [&](const Json& i) { return idOf(i) == *after; });
    // An id that isn't in the list is refused; starting over would make a client loop over the
    // first page.
    if (it == items.end()) refuse("22023", "unknown cursor");
    start = static_cast<std::size_t>(it - items.begin()) + 1;
  }
  kit::JsonArrayBuilder page;
  // With 120 items the pages cover positions 0 to 49, 50 to 99 and 100 to 119. A cursor on the
  // last item gives start equal to the size, and so an empty page.
  std::size_t end = std::min(items.size(), start + kCasePage);
  for (std::size_t i = start; i < end; ++i) page.push(items[i]);
  // The caller's own fields go in first and the page is added to them, which lets each reply carry
  // its own surroundings.
  kit::JsonObjectBuilder reply(std::move(extra));
  reply.set(key, std::move(page).build());
  // A cursor is given only when something follows. With exactly 50 items end equals the size, so
  // the reply says null and the client doesn't ask for an empty page.
  reply.set("nextCursor", end < items.size() ? Json(idOf(items[end - 1])) : Json(nullptr));
  return reply.build();
}

// Staff may list all cases of the organization or those of one customer; for a portal customer the
// filter is forced to their own.
Json listCases(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf caller = requireCaseCaller(backend, context, organization);
  std::optional<std::string> customer = optionalTextParam(params, "customer_id_input");
  if (caller.role == "customer") {
    // Naming another customer is refused openly, rather than answered with the caller's own cases.
    if (customer && *customer != caller.customerId) refuse("42501", "another customer's cases");
    // Set even when the request named no customer; without it the filter below would let through
    // the whole organization.
    customer = caller.customerId;
  }
  std::vector<Json> rows = selectRows(backend, kCaseRows, [&](const Json& r) {
    return textOf(r, "organization_id") == organization &&
           (!customer || textOf(r, "customer_id") == *customer);
  });
  // Newest first. Comparing the stamps as text works while they share one format and offset. The
  // sort is stable, so cases with equal stamps keep their table order and a cursor means the same
  // place in the next call.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "created_at") > textOf(b, "created_at");
  });
  std::vector<Json> cases;
  // The whole list is converted before paging, because the cursor is looked up by the caseId of
  // the finished items.
  for (const Json& row : rows) cases.push_back(caseJson(backend, row));
  return casePageOf(
      cases, optionalTextParam(params, "after_id_input"),
      [](const Json& c) { return std::string(c["caseId"].asString()); }, "cases",
      Json{{"schemaVersion", 1}, {"organizationId", organization}});
}

Json caseDetail(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf caller = requireCaseCaller(backend, context, organization);
  // The messages are read only after this check, so they need no customer check of their own.
  const Json row = reachableCase(backend, caller, organization, requiredTextParam(params, "case_id_input"));
  std::vector<Json> messages;
  // Messages stay in table order. Replies are appended, so the oldest comes first.
  for (const Json& m :
       selectRows(backend, kCaseMessages, [&](const Json& r) { return r["case_id"] == row["id"]; })) {
    messages.push_back(Json{{"messageId", m["id"]},
                            {"body", m["body"]},
                            {"authorKind", m["author_kind"]},
                            {"createdAt", m["created_at"]}});
  }
  // An accepted case is not among these states: it can still take replies until it is closed.
  const bool terminal = textOf(row, "state") == "closed" || textOf(row, "state") == "rejected" ||
                        textOf(row, "state") == "cancelled";
  // canManage depends on the caller and canWrite on the case, so staff looking at a closed case
  // get true and false.
  Json page = casePageOf(
      messages, optionalTextParam(params, "after_message_id_input"),
      [](const Json& m) { return std::string(m["messageId"].asString()); }, "messages",
      Json{{"case", caseJson(backend, row)}, {"canManage", caller.staff()}, {"canWrite", !terminal}});
  // The shared paging writes nextCursor, but this reply calls it nextMessageCursor. The value is
  // read from page, which the builder doesn't change, so removing the old key afterwards loses
  // nothing.
  kit::JsonObjectBuilder reply(page);
  reply.set("nextMessageCursor", page["nextCursor"]);
  reply.remove("nextCursor");
  return reply.build();
}

Json caseTargets(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf caller = requireCaseCaller(backend, context, organization);
  std::optional<std::string> customer = optionalTextParam(params, "customer_id_input");
  // A portal customer's own id replaces whatever the request named, so unlike listCases this
  // doesn't refuse another id.
  if (caller.role == "customer") customer = caller.customerId;
  // Staff ask about one of the organization's own customers.
  else if (customer)
    requireCustomerOfOrganization(backend, organization, *customer);
  std::vector<Json> targets;
  // An empty optional never equals the portal customer's id, so staff who name no customer get an
  // empty list, as does any other organization.
  if (organization == demo::kOrganizationId && customer == std::string(demo::kPortalCustomerId))
    targets.push_back(caseDemoTarget());
  return casePageOf(
      targets, optionalTextParam(params, "after_id_input"),
      [](const Json& t) { return std::string(t["id"].asString()); }, "targets", Json::object());
}

// Decides the moves of the "state" command. An accepted case can only be closed, finished cases
// don't move, and the rest may go to any of the four states below except their own. So submitted
// to accepted to closed works, but submitted straight to closed doesn't. Cancelling is not a move
// here; it has its own command.
bool caseAllowedMove(const std::string& from, const std::string& to) {
  if (from == "accepted") return to == "closed";
  if (from == "closed" || from == "rejected" || from == "cancelled") return false;
  return to != from &&
         (to == "under_review" || to == "change_requested" || to == "accepted" || to == "rejected");
}

// Checks the payload, stores the case at revision 1 in state "submitted" and returns the stored
// row. All refusals come before the write, so a refused create leaves nothing behind.
Json createCase(FakeBackend& backend, const MembershipOf& caller, const std::string& organization,
                const Json& payload) {
  // A kind that is missing or not text becomes empty and fails the check on the next line.
  const std::string kind(payload["kind"].isString() ? payload["kind"].asString() : "");
  if (kind != "inquiry" && kind != "order" && kind != "complaint") refuse("22023", "kind");
  // Trimmed before the test for emptiness, so a subject of spaces alone is refused; the trimmed
  // text is also what gets stored.
  const std::string subject(payload["subject"].isString() ? kit::text::trim(payload["subject"].asString())
                                                          : "");
  const std::string description(
      payload["description"].isString() ? kit::text::trim(payload["description"].asString()) : "");
  if (subject.empty() || description.empty()) refuse("22023", "subject and description are required");
  // A portal customer's id comes from the membership, not from the payload. Staff have no customer
  // of their own and must name one.
  std::string customer = caller.role == "customer" ? caller.customerId : textOf(payload, "customerId");
  // A portal client may send its own id or none at all; a different one is refused rather than
  // quietly replaced.
  if (caller.role == "customer" && payload["customerId"].isString() &&
      textOf(payload, "customerId") != customer)
    refuse("42501", "another customer");
  if (customer.empty()) refuse("22023", "customerId");
  // Staff name the customer: one of this organization's, never another's.
  requireCustomerOfOrganization(backend, organization, customer);
  // Inquiries and orders keep a null target, whatever targetId the payload holds.
  Json target = nullptr;
  if (kind == "complaint") {
    // The one project a complaint can refer to belongs to the portal customer, so both the project
    // and the customer have to match.
    if (textOf(payload, "targetId") != std::string(caseDemoTarget()["id"].asString()) ||
        customer != demo::kPortalCustomerId)
      refuse("22023", "target");
    target = caseDemoTarget();
  }
  // Numbers run separately for each organization. Cases are never deleted in this area, so the
  // count plus one is free: after the five demo cases the next is SPR-00006.
  const std::size_t count = selectRows(backend, kCaseRows, [&](const Json& r) {
                              return textOf(r, "organization_id") == organization;
                            }).size();
  char number[32];
  // The width is a minimum, so numbers above 99999 simply grow longer, and even the largest 64-bit
  // count fits the 32 bytes.
  std::snprintf(number, sizeof number, "SPR-%05zu", count + 1);
  // Read once, so a new case has equal creation and update times.
  const std::string now = nowIso();
  const std::string id = kit::uuidV4();
  // Quantity and unit are kept for orders alone, and only when they are text; otherwise null is
  // stored and caseJson leaves the keys out.
  appendRow(
      backend, kCaseRows,
      Json{{"id", id},
           {"organization_id", organization},
           {"customer_id", customer},
           {"number", number},
           {"kind", kind},
           {"state", "submitted"},
           {"source", caller.role == "customer" ? "portal" : "organization"},
           {"subject", subject},
           {"description", description},
           {"quantity", kind == "order" && payload["quantity"].isString() ? payload["quantity"] : Json()},
           {"unit", kind == "order" && payload["unit"].isString() ? payload["unit"] : Json()},
           {"target", target},
           {"project_id", nullptr},
           {"revision", 1},
           {"created_at", now},
           {"updated_at", now}});
  // Just appended under a new id, so the selection has a row and front() is valid.
  return selectRows(backend, kCaseRows, [&](const Json& r) { return textOf(r, "id") == id; }).front();
}

// Order matters here: membership, then replay, then the revision, then the rules of the command,
// then the writes. A refusal throws before the first write, so a refused command changes neither
// the case nor the messages.
Json applyCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf caller = requireCaseCaller(backend, context, organization);
  const std::string requestId = requiredTextParam(params, "request_id_input");
  const std::string command = requiredTextParam(params, "command_input");
  const Json payload = params["payload_input"].isObject() ? params["payload_input"] : Json::object();
  // A request id seen before answers with the case it produced, without applying the command again.
  for (const Json& done :
       selectRows(backend, kCaseCommands, [&](const Json& r) { return textOf(r, "id") == requestId; })) {
    if (textOf(done, "organization_id") != organization)
      refuse("22023", "request id of another organization");
    // The reply shows the case as it is now, which may be later than the state the first reply
    // showed. Reachability is checked again, so a request id doesn't open another customer's case.
    return caseJson(backend, reachableCase(backend, caller, organization, textOf(done, "case_id")));
  }
  // A missing value or one that isn't a fitting integer is refused; treating it as 0 would let it
  // pass for a create.
  const std::optional<std::int64_t> expected = kit::json::intIfWithin(params["expected_revision_input"]);
  if (!expected) refuse("22023", "expected_revision_input");
  Json row;
  if (command == "create") {
    // There is no case yet, so a create has to send null for the case and 0 for the revision.
    if (!params["case_id_input"].isNull() || *expected != 0) refuse("22023", "create takes no case");
    row = createCase(backend, caller, organization, payload);
  } else {
    row = reachableCase(backend, caller, organization, requiredTextParam(params, "case_id_input"));
    // Refuses a command based on an older view of the case. If two people read revision 3, the
    // first command makes it 4 and the second gets 40001.
    if (*expected != row["revision"].asInt()) refuse("40001", "case changed");
    const std::string state = textOf(row, "state");
    const bool terminal = state == "closed" || state == "rejected" || state == "cancelled";
    // The changes gather in a copy. The old row is still needed below for its id and its revision.
    Json changed = row;
    if (command == "reply") {
      const std::string body(payload["body"].isString() ? kit::text::trim(payload["body"].asString()) : "");
      // Staff and the customer may both reply, but not to a finished case and not with blank text.
      if (terminal || body.empty()) refuse("22023", "reply");
      // The message is written before the case row is updated. Nothing after this point refuses
      // the command, so the two belong together.
      appendRow(backend, kCaseMessages,
                Json{{"id", kit::uuidV4()},
                     {"case_id", row["id"]},
                     {"organization_id", organization},
                     {"body", body},
                     {"author_kind", caller.staff() ? "organization" : "customer"},
                     {"created_at", nowIso()}});
    } else if (command == "state") {
      // A portal customer is refused here whatever the target state, but can still withdraw a case
      // with "cancel".
      if (!caller.staff()) refuse("42501", "only the organization moves a case");
      const std::string to = textOf(payload, "state");
      if (!caseAllowedMove(state, to)) refuse("22023", "state change not allowed");
      changed = withColumn(changed, "state", to);
    } else if (command == "cancel") {
      // Open to staff and the customer alike. An accepted case can't be cancelled, only closed.
      if (terminal || state == "accepted") refuse("22023", "cancel not allowed");
      changed = withColumn(changed, "state", "cancelled");
    } else if (command == "convert") {
      // Works once: it needs an accepted order without a project, and the id set below makes the
      // next try fail. The state stays "accepted", so the order can still be closed afterwards.
      if (!caller.staff() || textOf(row, "kind") != "order" || state != "accepted" ||
          !row["project_id"].isNull())
        refuse("22023", "convert not allowed");
      // Records just a new id on the case; no project row is written here.
      changed = withColumn(changed, "project_id", kit::uuidV4());
    } else {
      // Refused before anything is stored, so a misspelled command doesn't raise the revision or
      // use up the request id.
      refuse("22023", "unknown command");
    }
    // Each of the four commands raises the revision, a reply too. After a reply to a case at
    // revision 1, a client still holding 1 has to read it again.
    changed = withColumn(changed, "revision", row["revision"].asInt() + 1);
    changed = withColumn(changed, "updated_at", nowIso());
    // The stored row is replaced as a whole by the prepared copy; the id in the condition comes
    // from the old row and is the same in both.
    updateRows(
        backend, kCaseRows, [&](const Json& r) { return r["id"] == row["id"]; },
        [&](Json) { return changed; });
    row = changed;
  }
  // Recorded last, so a refused command leaves its request id unused and the client may send it
  // again once corrected. For a create the case id comes from the row that was just made.
  appendRow(backend, kCaseCommands,
            Json{{"id", requestId}, {"organization_id", organization}, {"case_id", row["id"]}});
  return caseJson(backend, row);
}

// A document here has a single version, so the version fields lie in the same row, the number is
// fixed at 1 and the verification time is the upload time. The object name and the request id stay
// inside the backend.
Json caseDocumentJson(const Json& row) {
  return Json{{"documentId", row["id"]},
              {"organizationId", row["organization_id"]},
              {"caseId", row["case_id"]},
              {"title", row["title"]},
              {"currentVersion", Json{{"versionId", row["version_id"]},
                                      {"version", 1},
                                      {"safeFileName", row["safe_file_name"]},
                                      {"mimeType", row["mime_type"]},
                                      {"sha256", row["sha256"]},
                                      {"byteSize", row["byte_size"]},
                                      {"state", "verified"},
                                      {"verifiedAt", row["created_at"]}}}};
}

Json listDocuments(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const MembershipOf caller = requireCaseCaller(backend, context, organization);
  // Documents follow the access to their case: whoever can't reach the case gets 42501 before any
  // document is read.
  const Json row = reachableCase(backend, caller, organization, requiredTextParam(params, "case_id_input"));
  std::vector<Json> documents;
  for (const Json& d :
       selectRows(backend, kCaseDocuments, [&](const Json& r) { return r["case_id"] == row["id"]; }))
    documents.push_back(caseDocumentJson(d));
  return casePageOf(
      documents, optionalTextParam(params, "after_id_input"),
      [](const Json& d) { return std::string(d["documentId"].asString()); }, "documents",
      Json{{"organizationId", organization}, {"caseId", row["id"]}});
}

// The function endpoint answers with an HTTP status and a prefixed code instead of calling refuse.
// "quota_exceeded", for example, goes out as "customer_case_documents.quota_exceeded".
kit::http::Response caseFileRefusal(int status, const char* code) {
  return FakeBackend::jsonResponse(status, Json{{"code", std::string("customer_case_documents.") + code}});
}

// Takes the type from the part after the last dot, in any letter case: "plan.v2.PDF" gives
// application/pdf. Empty text means an unsupported type, which the upload refuses.
std::string caseMimeOf(const std::string& name) {
  const auto dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") return "application/pdf";
  if (extension == "png") return "image/png";
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  if (extension == "webp") return "image/webp";
  return {};
}

// The organization's budget leaves room for `bytes` more; an organization without a budget has none.
std::optional<const char*> caseQuotaProblem(FakeBackend& backend, const std::string& organization,
                                            std::size_t bytes) {
  // Besides checking, this books the bytes, so it must run once per stored file and after the
  // other checks.
  const std::vector<Json> budgets = selectRows(backend, kCaseFileBudgets, [&](const Json& r) {
    return textOf(r, "service_company_id") == organization;
  });
  if (budgets.empty()) return "quota_unconfigured";
  // Filling the budget exactly is allowed: with a limit of 100 and 90 in use, 10 bytes pass and 11
  // don't.
  if (budgets.front()["retained_bytes"].asInt() + static_cast<std::int64_t>(bytes) >
      budgets.front()["limit_bytes"].asInt())
    return "quota_exceeded";
  updateRows(
      backend, kCaseFileBudgets,
      [&](const Json& r) { return textOf(r, "service_company_id") == organization; },
      [&](Json r) {
        // Worked out before the row is moved in the next line. Inside that call the row could be
        // moved from before it is read, because arguments have no fixed order.
        const std::int64_t retained = r["retained_bytes"].asInt() + static_cast<std::int64_t>(bytes);
        return withColumn(std::move(r), "retained_bytes", retained);
      });
  return std::nullopt;
}

// Serves both operations of the function. The caller, the organization and the case are checked
// first and in common; then a download reads an object, and an upload goes through replay, file
// check and budget before it writes.
kit::http::Response caseDocuments(FakeBackend& backend, const kit::http::Request& request,
                                  const CallContext& context) {
  if (!context.userId) return caseFileRefusal(401, "authentication_required");
  // The call is described in headers, because the body of an upload is the file itself. A missing
  // header becomes empty text.
  const std::string organization = request.headers.get("x-organization-id").value_or("");
  const std::string caseId = request.headers.get("x-case-id").value_or("");
  const MembershipOf caller = membershipOf(backend, *context.userId, organization);
  if (caller.role.empty()) return caseFileRefusal(403, "access_denied");
  // Stays null unless the loop finds a case the caller may reach. The rule is that of
  // reachableCase, written out here because this endpoint answers with a response.
  Json row;
  for (const Json& r : selectRows(backend, kCaseRows, [&](const Json& c) {
         return textOf(c, "id") == caseId && textOf(c, "organization_id") == organization;
       })) {
    if (caller.role != "customer" || textOf(r, "customer_id") == caller.customerId) row = r;
  }
  // An unknown case and another customer's case get the same answer, which doesn't reveal which
  // ids exist.
  if (row.isNull()) return caseFileRefusal(403, "access_denied");
  const std::string operation = request.headers.get("x-case-operation").value_or("");
  // Handled before the state is looked at, so the files of a closed or cancelled case can still be
  // downloaded.
  if (operation == "download") {
    const std::optional<Json> body = kit::json::tryParse(request.body);
    if (!body || !body->isObject() || !(*body)["versionId"].isString())
      return caseFileRefusal(400, "invalid_input");
    // The version has to belong to the case from the header, so access to one case doesn't open
    // files of another.
    for (const Json& d : selectRows(backend, kCaseDocuments, [&](const Json& r) {
           return r["case_id"] == row["id"] && r["version_id"] == (*body)["versionId"];
         })) {
      auto object = backend.objects().find(std::string(kCaseBucket) + "/" + textOf(d, "object_name"));
      // The row exists but its object is gone, which gets a different code than an unknown
      // version.
      if (object == backend.objects().end()) return caseFileRefusal(404, "unverified");
      kit::http::Response response;
      response.status = 200;
      // Sent as plain bytes whatever the stored type; the client learns the type from the document
      // list.
      response.headers.set("Content-Type", "application/octet-stream");
      response.body = object->second;
      return response;
    }
    return caseFileRefusal(404, "invalid_input");
  }
  if (operation != "upload") return caseFileRefusal(400, "invalid_input");
  const std::string state = textOf(row, "state");
  // A finished case takes no new files. This stands before the replay lookup, so repeating an
  // earlier upload after the case was closed gives 409 as well.
  if (state == "closed" || state == "rejected" || state == "cancelled")
    return caseFileRefusal(409, "revision_conflict");
  const std::string requestId = request.headers.get("x-request-id").value_or("");
  // An upload creates a new document each time and never a second version, so the only revision it
  // may expect is 0.
  if (requestId.empty() || request.headers.get("x-expected-revision").value_or("") != "0")
    return caseFileRefusal(400, "invalid_input");
  // The same request again answers with the document it stored.
  for (const Json& d : selectRows(backend, kCaseDocuments,
                                  [&](const Json& r) { return textOf(r, "request_id") == requestId; })) {
    // The same request id for a different case is an error of the client, not a repeat.
    if (d["case_id"] != row["id"]) return caseFileRefusal(400, "invalid_input");
    return FakeBackend::jsonResponse(200, Json{{"document", caseDocumentJson(d)}});
  }
  // Decoding comes first, so that the name is cleaned with its real characters and not their
  // percent codes.
  const std::string name =
      kit::safeFileName(kit::backend::percentDecode(request.headers.get("x-file-name").value_or("")), "plik");
  // Uses the cleaned name, the same one that is stored, so the name and the type in the row agree.
  const std::string mime = caseMimeOf(name);
  if (request.body.empty() || request.body.size() > kCaseMaxFileBytes || mime.empty())
    return caseFileRefusal(422, "invalid_file");
  // The last check before storing, because it books the bytes when it succeeds. A file refused for
  // its size or type therefore costs no budget.
  if (std::optional<const char*> problem = caseQuotaProblem(backend, organization, request.body.size()))
    return caseFileRefusal(413, *problem);
  const std::string id = kit::uuidV4();
  // The new id at the end keeps two files with the same name in one case from overwriting each
  // other.
  const std::string objectName = organization + "/" + caseId + "/" + id;
  // The object goes in before its row, so a listed document already has content to download.
  backend.putObject(kCaseBucket, objectName, request.body);
  // Size and hash are taken from the received body. The reply is built from this same value, so it
  // matches what the list shows later.
  const Json stored{{"id", id},
                    {"organization_id", organization},
                    {"case_id", row["id"]},
                    {"title", name},
                    {"request_id", requestId},
                    {"version_id", kit::uuidV4()},
                    {"safe_file_name", name},
                    {"mime_type", mime},
                    {"byte_size", static_cast<std::int64_t>(request.body.size())},
                    {"sha256", kit::sha256Hex(request.body)},
                    {"object_name", objectName},
                    {"created_at", nowIso()}};
  appendRow(backend, kCaseDocuments, stored);
  return FakeBackend::jsonResponse(200, Json{{"document", caseDocumentJson(stored)}});
}

// One line of demo data. The customer is an index for caseDemoCustomerId, and the texts point to
// string literals, so copying is cheap and nothing has to be freed.
struct DemoCustomerCase {
  int customer;
  const char* kind;
  const char* state;
  const char* source;
  const char* subject;
  const char* description;
};

const std::vector<DemoCustomerCase>& demoCustomerCases() {
  // The position in this list gives a case its id, number and date. The demo messages and the
  // document belong to the first entry, so a new case is best added at the end.
  static const std::vector<DemoCustomerCase> cases{
      {0, "inquiry", "submitted", "portal", "Wycena przeglądu chłodni",
       "Prosimy o wycenę rocznego przeglądu agregatów chłodniczych w magazynie."},
      {0, "order", "accepted", "portal", "Zamówienie filtrów do centrali",
       "Zamawiamy komplet filtrów kieszeniowych F7 do centrali wentylacyjnej."},
      {0, "complaint", "under_review", "organization", "Przeciek po modernizacji kotłowni",
       "Po modernizacji pojawił się przeciek na zaworze powrotu."},
      {1, "inquiry", "change_requested", "organization", "Termin przeglądu kotłów",
       "Klient prosi o przesunięcie przeglądu na drugą połowę stycznia."},
      {2, "order", "closed", "portal", "Zamówienie uszczelek do pieca",
       "Komplet uszczelek drzwi pieca obrotowego, dostawa zrealizowana."},
  };
  return cases;
}

// Only a small body to upload and download; the seed computes its size and hash, so changing the
// text needs no other edit.
const char kCaseDemoPdf[] = "%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";

// Fills the four tables of the area and stores one object. The tables are set as a whole, so
// seeding again replaces earlier changes instead of adding to them.
void seedCustomerCases(FakeBackend& backend) {
  kit::JsonArrayBuilder cases;
  // This local name doesn't get in the way of demo::kOrganizationId below: a name before :: is
  // looked up without regard to variables.
  const auto& demo = demoCustomerCases();
  for (std::size_t i = 0; i < demo.size(); ++i) {
    const DemoCustomerCase& c = demo[i];
    // The days run from 10 to 14 November, so the last entry is the newest and the case list shows
    // it first.
    const std::string stamp = "2026-11-" + std::to_string(10 + i) + "T09:30:00.000000+00:00";
    // Has the same form as the numbers from createCase as long as there are at most nine demo
    // cases; a tenth would get one digit too many.
    const std::string number = "SPR-0000" + std::to_string(i + 1);  // five demo cases
    // Compared as std::string, since == on two char pointers would compare addresses.
    const bool order = std::string(c.kind) == "order";
    cases.push(Json{{"id", demoCaseId(static_cast<int>(i) + 1)},
                    {"organization_id", demo::kOrganizationId},
                    {"customer_id", caseDemoCustomerId(c.customer)},
                    {"number", number},
                    {"kind", c.kind},
                    {"state", c.state},
                    {"source", c.source},
                    {"subject", c.subject},
                    {"description", c.description},
                    {"quantity", order ? Json("12") : Json()},
                    {"unit", order ? Json("szt.") : Json()},
                    {"target", std::string(c.kind) == "complaint" ? caseDemoTarget() : Json()},
                    {"project_id", nullptr},
                    {"revision", 1},
                    {"created_at", stamp},
                    {"updated_at", stamp}});
  }
  backend.setTable(kCaseRows, std::move(cases).build());
  // Both messages belong to the first case and stand oldest first, as caseDetail doesn't sort
  // them.
  backend.setTable(
      kCaseMessages,
      Json::array({Json{{"id", demoUuid("a9c1e3f5-7b2d", 1)},
                        {"case_id", demoCaseId(1)},
                        {"organization_id", demo::kOrganizationId},
                        {"body", "Czy przegląd obejmuje także sprawdzenie szczelności instalacji?"},
                        {"author_kind", "customer"},
                        {"created_at", kCaseDemoStamp}},
                   Json{{"id", demoUuid("a9c1e3f5-7b2d", 2)},
                        {"case_id", demoCaseId(1)},
                        {"organization_id", demo::kOrganizationId},
                        {"body", "Tak, próba szczelności jest w zakresie. Wycenę prześlemy jutro."},
                        {"author_kind", "organization"},
                        {"created_at", "2026-11-21T08:15:00.000000+00:00"}}}));
  // Built from the char array up to its terminator, so the size counts the text without the
  // closing zero.
  const std::string pdf(kCaseDemoPdf);
  // Has to be the same name in the object store and in the row below, because a download finds the
  // object through the row. The layout is that of uploaded files, with a fixed last part.
  const std::string objectName = std::string(demo::kOrganizationId) + "/" + demoCaseId(1) + "/plan";
  backend.putObject(kCaseBucket, objectName, pdf);
  // The document, its request and its version take the numbers 1, 101 and 201 of one id series, so
  // the three ids differ.
  backend.setTable(kCaseDocuments, Json::array({Json{{"id", demoUuid("d1f3a5c7-9e2b", 1)},
                                                     {"organization_id", demo::kOrganizationId},
                                                     {"case_id", demoCaseId(1)},
                                                     {"title", "plan-chlodni.pdf"},
                                                     {"request_id", demoUuid("d1f3a5c7-9e2b", 101)},
                                                     {"version_id", demoUuid("d1f3a5c7-9e2b", 201)},
                                                     {"safe_file_name", "plan-chlodni.pdf"},
                                                     {"mime_type", "application/pdf"},
                                                     {"byte_size", static_cast<std::int64_t>(pdf.size())},
                                                     {"sha256", kit::sha256Hex(pdf)},
                                                     {"object_name", objectName},
                                                     {"created_at", kCaseDemoStamp}}}));
  // Starts empty: the demo cases were not made by commands, so there are no request ids to replay.
  backend.setTable(kCaseCommands, Json::array({}));
}

void installCustomerCases(FakeBackend& backend) {
  // The handlers keep this pointer, so the backend has to outlive them. They copy the pointer
  // itself; capturing the reference parameter would be less clear about that.
  FakeBackend* b = &backend;
  // The handlers only swap the arguments around; the access checks are in the called functions, so
  // a new RPC has to bring its own.
  backend.onRpc("list_my_customer_cases", [b](const Json& params, const CallContext& context) {
    return listCases(*b, context, params);
  });
  backend.onRpc("get_my_customer_case", [b](const Json& params, const CallContext& context) {
    return caseDetail(*b, context, params);
  });
  backend.onRpc("list_my_customer_case_targets", [b](const Json& params, const CallContext& context) {
    return caseTargets(*b, context, params);
  });
  backend.onRpc("apply_my_customer_case_command", [b](const Json& params, const CallContext& context) {
    return applyCommand(*b, context, params);
  });
  backend.onRpc("list_my_customer_case_documents", [b](const Json& params, const CallContext& context) {
    return listDocuments(*b, context, params);
  });
  // Unlike the RPCs, this receives the whole HTTP request, since it needs the headers and the raw
  // file, and returns a complete response.
  backend.onFunction(kCaseFunction, [b](const kit::http::Request& request, const CallContext& context) {
    return caseDocuments(*b, request, context);
  });
}

}  // namespace

// Gives the area its name and its two steps: the seed fills the tables and the install connects
// the calls that read them.
LocalArea customerCasesArea() {
  return {.name = "customer_cases", .seed = seedCustomerCases, .install = installCustomerCases};
}

}  // namespace talvaris::localbackend
