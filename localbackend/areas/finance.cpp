// The finance area of the local stand-in backend: the demo organization's connection to an invoicing
// provider and its documents (a draft linked to the newest demo project, an issued invoice linked to a
// demo work order, one whose issue was not confirmed, an issued purchase and an archived one), the four
// finance RPCs and a fake "finance-provider" function: counterparty pages, company previews, period
// retrieval, issue (a draft above 1 000 000 net ends "uncertain"), connect and disconnect, and PDFs
// as Base64. Reads need "finance.view", retrieval, links and drafts "finance.manage", issue
// "finance.issue", connections "finance.connect"; owners hold every capability and a portal customer
// reaches none. The API token of a connect is checked for presence only and never stored.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using kit::http::Request;
using kit::http::Response;

// Keeps the finance state in four fake backend tables and serves it through RPCs that list, draft
// and link, and through one provider function that runs a named operation per request. Connections
// and documents hold their whole wire form in a "record" column beside id and organization_id, so
// lookups filter on the outer columns and replies return the record. Changes go in a fixed order:
// access, replay by request id, checks of the input and of any expected revision, the store, then
// the remembered reply.
constexpr const char* kConnections = "finance_connections";
constexpr const char* kDocuments = "finance_documents";
constexpr const char* kLinks = "finance_document_links";
// One row per finished request, its id being the request id and its reply the exact answer to
// repeat.
constexpr const char* kCommands = "finance_commands";
constexpr std::size_t kDocumentPage = 50;
constexpr const char* kDemoConnection = "f1a2b3c4-d5e6-4f70-8a9b-000000000001";

// Document 1 becomes the id ending in 000000000101. The offset of 100 keeps these ids clear of the
// demo connection, which ends in 1, and of the demo links, which end in 201 and 202.
std::string demoFinanceDocumentId(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "f1a2b3c4-d5e6-4f70-8a9b-%012d", 100 + n);
  return text;
}

// Null means not given. Any other value that is not a string is refused with 22023, and an empty
// string counts as given.
std::optional<std::string> financeOptionalText(const Json& params, const char* name) {
  const Json& value = params[name];
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) refuse("22023", std::string("invalid ") + name);
  return std::string(value.asString());
}

// Returns a reference into the row, so the row must outlive it. Callers therefore bind the row to
// a name first and read the record afterwards.
const Json& financeWire(const Json& row) {
  return row["record"];
}

// Both the id and the organization must match, so a row of another organization looks exactly like
// one that does not exist.
std::optional<Json> financeRowOf(const FakeBackend& backend, const char* table,
                                 const std::string& organization, const std::string& id) {
  for (const Json& row : selectRows(backend, table, [&](const Json& r) {
         return textOf(r, "id") == id && textOf(r, "organization_id") == organization;
       }))
    return row;
  return std::nullopt;
}

// Replaces the whole record and finds the row by id alone. Callers must first have found that row
// through financeRowOf for their organization, and must build the new record from the current one
// or its other keys are lost.
void storeFinanceRecord(FakeBackend& backend, const char* table, const std::string& id, const Json& record) {
  updateRows(
      backend, table, [&](const Json& r) { return textOf(r, "id") == id; },
      [&](Json r) { return withColumn(std::move(r), "record", record); });
}

// Gives the stored reply of a request that already finished. Request ids are kept per
// organization, so the same id in two organizations names two requests.
std::optional<Json> financeReplayed(const FakeBackend& backend, const std::string& organization,
                                    const std::string& requestId) {
  if (std::optional<Json> row = financeRowOf(backend, kCommands, organization, requestId))
    return (*row)["reply"];
  return std::nullopt;
}

// Called after the change is stored. Refused and failed requests are not remembered, so the same
// request id can be tried again once the input is corrected.
void rememberFinanceReply(FakeBackend& backend, const std::string& organization, const std::string& requestId,
                          const Json& reply) {
  appendRow(backend, kCommands, Json{{"id", requestId}, {"organization_id", organization}, {"reply", reply}});
}

// --- RPCs ---------------------------------------------------------------------------------------------

Json listFinanceConnections(const FakeBackend& backend, const OrganizationCaller& caller, const Json&) {
  // The caller's organization is already resolved by the RPC wrapper and is the one filter here;
  // disconnected connections stay in the list with their status.
  const std::string& organization = caller.organizationId;
  kit::JsonArrayBuilder out;
  for (const Json& row : selectRows(backend, kConnections, [&](const Json& r) {
         return textOf(r, "organization_id") == organization;
       }))
    out.push(financeWire(row));
  return std::move(out).build();
}

// Serves as the target filter of the document list and as the guard against a second identical
// link.
bool financeLinkedTo(const FakeBackend& backend, const std::string& documentId, const std::string& type,
                     const std::string& id) {
  return !selectRows(backend, kLinks, [&](const Json& r) {
            return textOf(r, "document_id") == documentId && textOf(r, "target_type") == type &&
                   textOf(r, "target_id") == id;
          }).empty();
}

// In stored order after the cursor; the cursor of the next page is the last document of this one.
Json listFinanceDocuments(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::optional<std::string> type = financeOptionalText(params, "target_type_input");
  const std::optional<std::string> target = financeOptionalText(params, "target_id_input");
  // Comparing the two presences refuses a type without an id and an id without a type; both or
  // neither pass.
  if (type.has_value() != target.has_value()) refuse("22023", "a target needs a type and an id");
  const std::optional<std::string> after = financeOptionalText(params, "after_id_input");
  // The target filter runs before the cursor is looked up, so a cursor is valid only together with
  // the filter that produced it.
  std::vector<Json> rows = selectRows(backend, kDocuments, [&](const Json& r) {
    return textOf(r, "organization_id") == organization &&
           (!type || financeLinkedTo(backend, textOf(r, "id"), *type, *target));
  });
  std::size_t start = 0;
  if (after) {
    while (start < rows.size() && textOf(rows[start], "id") != *after) ++start;
    // An unknown cursor is refused rather than read as the start, which would send the same
    // documents again.
    if (start == rows.size()) refuse("22023", "unknown cursor");
    // The cursor names a document already sent, so the page begins one past it.
    ++start;
  }
  kit::JsonArrayBuilder page;
  std::size_t end = std::min(rows.size(), start + kDocumentPage);
  for (std::size_t i = start; i < end; ++i) page.push(financeWire(rows[i]));
  // With 120 documents the pages cover indexes 0 to 49, 50 to 99 and 100 to 119, and the third has
  // a null cursor. Exactly 50 documents give end equal to the size, so no empty page follows.
  const Json cursor = end < rows.size() ? Json(textOf(rows[end - 1], "id")) : Json(nullptr);
  return Json{{"documents", std::move(page).build()}, {"nextCursor", cursor}};
}

// Creates a draft when no document id is given and edits the named one otherwise. Both ways share
// the checks of connection, fields and party, and both answer with the full document so the caller
// learns its new revision.
Json applyFinanceDraft(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "finance.manage");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // The replay comes before the other checks. A repeated edit still carries the old revision and
  // would otherwise end in 40001, and a repeated creation would store a second draft.
  if (std::optional<Json> reply = financeReplayed(backend, organization, requestId)) return *reply;
  const std::optional<Json> connection =
      financeRowOf(backend, kConnections, organization, requiredTextParam(params, "connection_id_input"));
  if (!connection) refuse("42501", "connection not reachable");
  const Json& link = financeWire(*connection);
  // Drafts are prepared only on an active connection, so a disconnected one is refused here
  // although its row still exists.
  if (textOf(link, "status") != "active" || !link["capabilities"]["issueInvoice"].isBool())
    refuse("22023", "the connection prepares no invoices");
  const Json& fields = params["fields_input"];
  const Json& currency = fields["currency"];
  const Json& partyRevision = params["party_revision_input"];
  // A draft needs a currency text of length three, between 1 and 100 lines and a party revision of
  // at least 1. The contents of the lines are not looked at here.
  if (!fields.isObject() || !currency.isString() || currency.asString().size() != 3 ||
      !fields["lines"].isArray() || fields["lines"].empty() || fields["lines"].size() > 100 ||
      !kit::json::intIfWithin(partyRevision, 1))
    refuse("22023", "invalid draft");
  const std::string partyId = requiredTextParam(params, "party_id_input");
  if (!partyReachableFrom(backend, organization, requireCaller(context), partyId))
    refuse("22023", "party not in the organization");
  // The reference keeps the revision the caller saw together with the party id.
  const Json party{{"partyId", partyId}, {"revision", partyRevision}};
  const std::optional<std::string> documentId = financeOptionalText(params, "document_id_input");
  const std::optional<std::int64_t> expected = kit::json::intIfWithin(params["expected_revision_input"]);
  // The expected revision is required for new drafts too, where it has to be 0; leaving it out is
  // refused in both cases.
  if (!expected) refuse("22023", "invalid expected revision");
  Json document;
  if (!documentId) {
    if (*expected != 0) refuse("22023", "a new draft has revision 0");
    const std::string id = kit::uuidV4();
    // The totals stay null and no externalId is set. The provider's pdf operation relies on that:
    // it answers FINANCE_FILE_PENDING until an issue supplies the external id.
    document = Json{{"schemaVersion", 1},
                    {"documentId", id},
                    {"organizationId", organization},
                    {"connectionId", link["connectionId"]},
                    {"revision", 1},
                    {"direction", "sale"},
                    {"state", "draft"},
                    {"number", nullptr},
                    {"currency", currency},
                    {"netTotal", nullptr},
                    {"grossTotal", nullptr},
                    {"paidTotal", nullptr},
                    {"partyRef", party},
                    {"fields", fields},
                    {"observedAt", nowIso()}};
    // The same id goes into the outer column and the record, since lookups use the first and
    // replies show the second.
    appendRow(backend, kDocuments, Json{{"id", id}, {"organization_id", organization}, {"record", document}});
  } else {
    const std::optional<Json> row = financeRowOf(backend, kDocuments, organization, *documentId);
    if (!row) refuse("42501", "document not reachable");
    const Json& current = financeWire(*row);
    // The revision is compared before the state, so a draft that was issued in the meantime is
    // reported as changed, 40001, and the caller knows to read it again.
    if (current["revision"].asInt() != *expected) refuse("40001", "document changed");
    if (textOf(current, "state") != "draft") refuse("22023", "only a draft is edited");
    // Starting from the current record keeps the keys not set here, such as the connection,
    // direction, state and totals. An edit expecting revision 3 stores revision 4.
    document = kit::JsonObjectBuilder(current)
                   .set("revision", current["revision"].asInt() + 1)
                   .set("currency", currency)
                   .set("partyRef", party)
                   .set("fields", fields)
                   .build();
    storeFinanceRecord(backend, kDocuments, *documentId, document);
  }
  rememberFinanceReply(backend, organization, requestId, document);
  return document;
}

// Adds a link between a document and a project or other work target. The document's record and
// revision are left alone, so one expected revision serves several links in a row.
Json linkFinanceDocument(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "finance.manage");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  if (std::optional<Json> reply = financeReplayed(backend, organization, requestId)) return *reply;
  const std::string documentId = requiredTextParam(params, "document_id_input");
  const std::optional<Json> row = financeRowOf(backend, kDocuments, organization, documentId);
  if (!row) refuse("42501", "document not reachable");
  // A missing or non-integer expected revision gives an empty optional, which equals no number, so
  // it ends in 40001 like a stale one.
  if (kit::json::intIfWithin(params["expected_revision_input"]) != financeWire(*row)["revision"].asInt())
    refuse("40001", "document changed");
  const std::string type = requiredTextParam(params, "target_type_input");
  const std::string target = requiredTextParam(params, "target_id_input");
  // The target is checked against the organization before anything is written, so a refused target
  // leaves neither a link nor a remembered reply.
  requireWorkTargetOfOrganization(backend, organization, type, target, true);
  // A link that is already there is not stored twice; a new request for it still gets the same
  // positive reply.
  if (!financeLinkedTo(backend, documentId, type, target))
    appendRow(backend, kLinks,
              Json{{"id", kit::uuidV4()},
                   {"organization_id", organization},
                   {"document_id", documentId},
                   {"target_type", type},
                   {"target_id", target}});
  const Json reply{{"linked", true}, {"documentId", documentId}, {"targetType", type}, {"targetId", target}};
  rememberFinanceReply(backend, organization, requestId, reply);
  return reply;
}

// --- The provider function ----------------------------------------------------------------------------

Response financeRefusal(int status, const char* code) {
  return FakeBackend::jsonResponse(status, Json{{"code", code}});
}
// Completes without remembering the reply. It suits operations that change nothing, which simply
// run again when repeated.
Response financeCompleted(Json result) {
  return FakeBackend::jsonResponse(200, Json{{"state", "completed"}, {"result", std::move(result)}});
}
// A failed operation still answers with status 200; the body's state and code carry the failure,
// unlike financeRefusal.
Response financeFailed(const char* code) {
  return FakeBackend::jsonResponse(200, Json{{"state", "failed"}, {"result", Json{{"code", code}}}});
}

// Also decides which operations exist: nullptr leads to a 400. The provider function treats
// whatever is left at its end as "pdf", so an operation added here needs its own branch there.
const char* financeCapabilityOf(const std::string& operation) {
  if (operation == "sync" || operation == "counterparties") return "finance.manage";
  if (operation == "pdf") return "finance.view";
  if (operation == "issue") return "finance.issue";
  if (operation == "preview_connection" || operation == "connect" || operation == "disconnect")
    return "finance.connect";
  return nullptr;
}

// Reads leniently: a missing or non-string value becomes an empty string, which the callers treat
// as not given.
std::string financeText(const Json& object, const char* key) {
  const Json& value = object[key];
  return value.isString() ? std::string(value.asString()) : std::string();
}

// The same list feeds the company preview and the check in connect, so an id picked from the
// preview is accepted afterwards.
Json financeDemoCompanies() {
  return Json::array({Json{{"id", "1001"}, {"name", "Ciepłownia Demo Sp. z o.o."}},
                      Json{{"id", "1002"}, {"name", "Serwis Chłodniczy Demo"}}});
}

// The connection and document the input names, at the revisions it expects.
std::optional<Json> financeReferencedConnection(const FakeBackend& backend, const std::string& organization,
                                                const Json& input) {
  // An unknown id and a stale revision both give nullopt, so the caller sees one conflict for the
  // two. The record is returned as a copy, since the row lives only inside this function.
  const std::optional<Json> row =
      financeRowOf(backend, kConnections, organization, financeText(input, "connectionId"));
  if (!row ||
      kit::json::intIfWithin(input["expectedConnectionRevision"]) != financeWire(*row)["revision"].asInt())
    return std::nullopt;
  return financeWire(*row);
}

// Access and the shape of the request are settled first, then replay, then the operations by what
// they need: connecting needs no existing connection, the next three need an active one, and issue
// and pdf need a document as well.
Response financeProvider(FakeBackend& backend, const Request& request, const CallContext& context) {
  if (!context.userId) return financeRefusal(401, "FINANCE_ACCESS_DENIED");
  const std::optional<Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject() || !(*body)["input"].isObject())
    return financeRefusal(400, "FINANCE_REQUEST_INVALID");
  const std::string organization = financeText(*body, "organizationId");
  const std::string operation = financeText(*body, "operation");
  const std::string requestId = financeText(*body, "requestId");
  const Json& input = (*body)["input"];
  const char* capability = financeCapabilityOf(operation);
  // Reads need a request id too, although their replies are not remembered.
  if (capability == nullptr || requestId.empty()) return financeRefusal(400, "FINANCE_REQUEST_INVALID");
  const MembershipOf membership = membershipOf(backend, *context.userId, organization);
  if (!membership.staff()) return financeRefusal(403, "FINANCE_ACCESS_DENIED");
  // Owners pass without a key. Other staff need exactly the capability of this operation, so a
  // member with "finance.view" can fetch a PDF but cannot sync.
  if (membership.role != "owner") {
    bool granted = false;
    for (const std::string& key : memberCapabilityKeys(backend, *context.userId, organization))
      granted = granted || key == capability;
    if (!granted) return financeRefusal(403, "FINANCE_ACCESS_DENIED");
  }
  // Stands after the capability check, so a stored reply reaches only callers who may run the
  // operation they name. An "uncertain" reply is repeated in the same way as a completed one.
  if (std::optional<Json> reply = financeReplayed(backend, organization, requestId))
    return FakeBackend::jsonResponse(200, *reply);
  // Used by the operations that change state: the reply is stored before it is sent, so a repeat
  // of the request id gets the same body and changes nothing more.
  const auto finish = [&](Json result) {
    const Json reply{{"state", "completed"}, {"result", result}};
    rememberFinanceReply(backend, organization, requestId, reply);
    return FakeBackend::jsonResponse(200, reply);
  };

  if (operation == "preview_connection" || operation == "connect") {
    const std::string provider = financeText(input, "provider");
    const std::string environment = financeText(input, "environment");
    // Production is open to both providers and test to saldeo only. With fakturownia and "test",
    // both inner comparisons hold and the request fails; with saldeo and "test", neither holds and
    // it passes.
    if ((provider != "saldeo" && provider != "fakturownia") || financeText(input, "account").empty() ||
        (environment != "production" && (provider != "saldeo" || environment != "test")))
      return financeFailed("FINANCE_REQUEST_INVALID");
    if (financeText(input, "apiToken").empty()) return financeFailed("FINANCE_CREDENTIAL_REJECTED");
    // The preview ends before anything is stored, and its request id stays unused, so the connect
    // that follows starts clean.
    if (operation == "preview_connection")
      return financeCompleted(Json{{"companies", financeDemoCompanies()}});
    std::string companyName;
    const Json companies = financeDemoCompanies();
    for (const Json& company : companies.elements())
      if (financeText(company, "id") == financeText(input, "companyId"))
        companyName = financeText(company, "name");
    // The name stays empty when no company has the given id, so "1002" connects and "1003" is a
    // mismatch.
    if (companyName.empty()) return financeFailed("FINANCE_COMPANY_MISMATCH");
    const std::string id = kit::uuidV4();
    // The record takes the company name from the list and not from the input, and starts as active
    // at revision 1.
    appendRow(backend, kConnections,
              Json{{"id", id},
                   {"organization_id", organization},
                   {"record", Json{{"schemaVersion", 1},
                                   {"connectionId", id},
                                   {"organizationId", organization},
                                   {"revision", 1},
                                   {"provider", provider},
                                   {"environment", environment},
                                   {"account", financeText(input, "account")},
                                   {"companyId", financeText(input, "companyId")},
                                   {"companyName", companyName},
                                   {"status", "active"},
                                   {"capabilities", Json{{"issueInvoice", true}, {"pdf", true}}}}}});
    return finish(Json::object());
  }

  const std::optional<Json> connection = financeReferencedConnection(backend, organization, input);
  // After a disconnect at revision 1 the row has revision 2: a caller still sending 1 gets this
  // conflict, and one sending 2 gets the unsupported answer of the next check.
  if (!connection) return financeFailed("FINANCE_REVISION_CONFLICT");
  if (textOf(*connection, "status") != "active") return financeFailed("FINANCE_OPERATION_UNSUPPORTED");
  const std::string connectionId = textOf(*connection, "connectionId");

  if (operation == "disconnect") {
    // The row is kept and only its status changes, so documents that name the connection still
    // find it. The higher revision makes requests prepared before the disconnect fail.
    storeFinanceRecord(backend, kConnections, connectionId,
                       kit::JsonObjectBuilder(*connection)
                           .set("status", "disconnected")
                           .set("revision", (*connection)["revision"].asInt() + 1)
                           .build());
    return finish(Json::object());
  }
  if (operation == "counterparties") {
    // Pages of two, the cursor being the next page's first index.
    static const char* kNames[] = {"Hotel Pod Lipami", "Szkoła Podstawowa nr 3", "Piekarnia Kłos",
                                   "Biuro Rachunkowe Saldo", "Zakład Komunalny"};
    const std::string cursor = financeText(input, "cursor");
    const int from = cursor.empty() ? 0 : std::atoi(cursor.c_str());
    kit::JsonArrayBuilder page;
    for (int i = from; i < from + 2 && i < 5; ++i)
      page.push(Json{{"id", "cp-" + std::to_string(i + 1)}, {"name", kNames[i]}});
    // An empty cursor sends names 0 and 1 with next "2", cursor "2" sends 2 and 3 with next "4",
    // and cursor "4" sends the last name with a null cursor.
    const Json next = from + 2 < 5 ? Json(std::to_string(from + 2)) : Json(nullptr);
    return financeCompleted(Json{{"counterparties", std::move(page).build()}, {"nextCursor", next}});
  }
  if (operation == "sync") {
    const std::optional<std::int64_t> year = kit::json::intIfWithin(input["year"]);
    const std::optional<std::int64_t> month = kit::json::intIfWithin(input["month"], 1, 12);
    const std::string direction = financeText(input, "direction");
    if (!year || !month || (direction != "sale" && direction != "purchase"))
      return financeFailed("FINANCE_REQUEST_INVALID");
    // An older year is well formed but turned down in the provider's name, so its code differs
    // from that of a bad request.
    if (*year < 2000) return financeFailed("FINANCE_PROVIDER_REJECTED");
    // One document per period and direction, retrieved once.
    char external[64];
    // A sale of March 2026 gets "ext-sale-2026-03". The zero padding gives each period and
    // direction one spelling, which the lookup below depends on.
    std::snprintf(external, sizeof external, "ext-%s-%04lld-%02lld", direction.c_str(),
                  static_cast<long long>(*year), static_cast<long long>(*month));
    const bool known = !selectRows(backend, kDocuments, [&](const Json& r) {
                          return textOf(r, "organization_id") == organization &&
                                 financeText(financeWire(r), "externalId") == external;
                        }).empty();
    if (!known) {
      const std::string id = kit::uuidV4();
      char number[32];
      // The visible number is not padded in the month: the same document reads "FV 3/2026", and a
      // purchase reads "FZ 3/2026".
      std::snprintf(number, sizeof number, "%s %lld/%04lld", direction == "sale" ? "FV" : "FZ",
                    static_cast<long long>(*month), static_cast<long long>(*year));
      // The row is appended, so it comes after the earlier documents in the list and does not
      // disturb cursors already handed out. It arrives as issued and with an external id, so its
      // PDF is available at once.
      appendRow(backend, kDocuments,
                Json{{"id", id},
                     {"organization_id", organization},
                     {"record", Json{{"schemaVersion", 1},
                                     {"documentId", id},
                                     {"organizationId", organization},
                                     {"connectionId", connectionId},
                                     {"revision", 1},
                                     {"externalId", external},
                                     {"direction", direction},
                                     {"number", number},
                                     {"state", "issued"},
                                     {"currency", "PLN"},
                                     {"netTotal", "1000.00"},
                                     {"grossTotal", "1230.00"},
                                     {"paidTotal", "0.00"},
                                     {"fields", Json::object()}}}});
    }
    // A second sync of the period under a new request id reports 0 imported, while a repeat of the
    // first request id gets its remembered reply with 1.
    return finish(Json{{"imported", known ? 0 : 1}, {"nextCursor", nullptr}});
  }

  const std::optional<Json> documentRow =
      financeRowOf(backend, kDocuments, organization, financeText(input, "documentId"));
  // Issue and pdf share this check, so even a PDF is refused when the caller's view of the
  // document is out of date.
  if (!documentRow || kit::json::intIfWithin(input["expectedDocumentRevision"]) !=
                          financeWire(*documentRow)["revision"].asInt())
    return financeFailed("FINANCE_REVISION_CONFLICT");
  const Json& document = financeWire(*documentRow);
  const std::string documentId = textOf(document, "documentId");
  // The document has to belong to the connection named in the request; another connection of the
  // same organization does not do.
  if (textOf(document, "connectionId") != connectionId) return financeFailed("FINANCE_COMPANY_MISMATCH");

  if (operation == "issue") {
    // Only the JSON value true confirms; a missing value, false or the text "true" ends here
    // before the document is touched.
    if (!input["confirmIssue"].isBool() || !input["confirmIssue"].asBool())
      return financeFailed("FINANCE_REQUEST_INVALID");
    // An issue moves the state away from "draft" whether it ends issued or uncertain, so a new
    // request cannot issue the document again.
    if (textOf(document, "state") != "draft") return financeFailed("FINANCE_OPERATION_UNSUPPORTED");
    // The net total of the lines (quantity times unit price) decides the demo outcome.
    kit::Decimal net = kit::Decimal::parse("0");
    for (const Json& line : document["fields"]["lines"].elements()) {
      const auto quantity = kit::Decimal::tryParse(financeText(line, "quantity"));
      const auto price = kit::Decimal::tryParse(financeText(line, "unitPrice"));
      // Decimal arithmetic keeps the comparison with the limit exact. A line whose quantity or
      // price does not parse adds nothing to the sum.
      if (quantity && price) net += *quantity * *price;
    }
    // Two units at 600000 make 1200000 and end uncertain; a net of exactly 1000000 is still
    // issued.
    const bool uncertain = net > kit::Decimal::parse("1000000");
    // Both outcomes raise the revision, so callers with the earlier one must read the document
    // again. An uncertain document has neither number nor external id, hence no PDF.
    storeFinanceRecord(backend, kDocuments, documentId,
                       kit::JsonObjectBuilder(document)
                           .set("revision", document["revision"].asInt() + 1)
                           .set("state", uncertain ? "uncertain" : "issued")
                           .set("number", uncertain ? Json(nullptr) : Json("FV " + documentId.substr(0, 4)))
                           .set("externalId", uncertain ? Json(nullptr) : Json("ext-" + documentId))
                           .build());
    if (uncertain) {
      const Json reply{{"state", "uncertain"}};
      // The open outcome is remembered like a finished one: repeating the request id returns
      // "uncertain" and makes no second attempt.
      rememberFinanceReply(backend, organization, requestId, reply);
      return FakeBackend::jsonResponse(200, reply);
    }
    return finish(Json::object());
  }
  // pdf
  if (document["externalId"].isNull() || !document.contains("externalId"))
    return financeFailed("FINANCE_FILE_PENDING");
  // Each document gets the same PDF bytes, and the reply is not remembered, so the file does not
  // end up in the commands table.
  return financeCompleted(Json{{"file", Json{{"mimeType", "application/pdf"},
                                             {"base64", kit::base64Encode(calendarDemoSignedPdf())}}}});
}

// --- Demo rows ----------------------------------------------------------------------------------------

std::string newestFinanceTargetId(const FakeBackend& backend, const char* table,
                                  const char* organizationColumn) {
  // The table belongs to another area and may be absent; the empty result then makes the seeding
  // leave out the link.
  if (!backend.hasTable(table)) return "";
  std::string id, newest;
  for (const Json& row : selectRows(backend, table, [&](const Json& r) {
         return organizationColumn == nullptr || textOf(r, organizationColumn) == demo::kOrganizationId;
       })) {
    const std::string created = row["created_at"].isString() ? textOf(row, "created_at") : "";
    // Dates are compared as text, which follows time as long as they share one ISO form:
    // "2026-11-02" is greater than "2026-10-30". A row without a date counts as oldest, and on a
    // tie the first row stays.
    if (id.empty() || created > newest) {
      id = textOf(row, "id");
      newest = created;
    }
  }
  return id;
}

// Replaces the four tables with the demo rows. The links look up projects and work orders while
// this runs, so those tables have to be filled beforehand or the documents are seeded without
// links.
void seedFinance(FakeBackend& backend) {
  const std::string org = demo::kOrganizationId;
  backend.setTable(
      kConnections,
      Json::array({Json{{"id", kDemoConnection},
                        {"organization_id", org},
                        {"record", Json{{"schemaVersion", 1},
                                        {"connectionId", kDemoConnection},
                                        {"organizationId", org},
                                        {"revision", 1},
                                        {"provider", "fakturownia"},
                                        {"environment", "production"},
                                        {"account", "talvaris-demo"},
                                        {"companyId", "1001"},
                                        {"companyName", "Ciepłownia Demo Sp. z o.o."},
                                        {"status", "active"},
                                        {"capabilities", Json{{"issueInvoice", true}, {"pdf", true}}}}}}}));
  // A null number or paid amount becomes JSON null in the record. The last flag decides whether
  // the document gets an external id, and with it a PDF.
  struct DemoFinanceDocument {
    const char* state;
    const char* direction;
    const char* number;
    const char* net;
    const char* gross;
    const char* paid;
    bool external;
  };
  // The order matters, since ids come from the position: the links further down name entry 1, the
  // draft, and entry 2, the issued sale.
  const DemoFinanceDocument demos[] = {
      {"draft", "sale", nullptr, "8645.00", "10633.35", nullptr, false},
      {"issued", "sale", "FV 12/11/2026", "1240.00", "1525.20", "1525.20", true},
      {"uncertain", "sale", nullptr, "512.00", "629.76", nullptr, false},
      {"issued", "purchase", "FZ 2026/11/087", "184.52", "226.96", "226.96", true},
      {"archived", "sale", "FV 3/10/2026", "90.00", "110.70", "0.00", true},
  };
  kit::JsonArrayBuilder documents;
  int n = 0;
  for (const DemoFinanceDocument& d : demos) {
    // Counting up before use makes the first document number 1, with the id ending in 101.
    ++n;
    // A single line of quantity 1 carries the whole net amount, so the totals agree with it:
    // 8645.00 with 23 percent tax gives 10633.35.
    const Json lines = Json::array({Json{{"name", "Przegląd kotłowni"},
                                         {"quantity", "1"},
                                         {"unit", "usł."},
                                         {"unitPrice", d.net},
                                         {"taxRate", "23"}}});
    documents.push(Json{
        {"id", demoFinanceDocumentId(n)},
        {"organization_id", org},
        {"record", Json{{"schemaVersion", 1},
                        {"documentId", demoFinanceDocumentId(n)},
                        {"organizationId", org},
                        {"connectionId", kDemoConnection},
                        {"revision", 1},
                        {"externalId", d.external ? Json("ext-demo-" + std::to_string(n)) : Json(nullptr)},
                        {"direction", d.direction},
                        {"number", d.number ? Json(d.number) : Json(nullptr)},
                        {"state", d.state},
                        {"currency", "PLN"},
                        {"netTotal", d.net},
                        {"grossTotal", d.gross},
                        {"paidTotal", d.paid ? Json(d.paid) : Json(nullptr)},
                        {"fields", Json{{"currency", "PLN"}, {"priceBasis", "net"}, {"lines", lines}}}}}});
  }
  backend.setTable(kDocuments, std::move(documents).build());
  kit::JsonArrayBuilder links;
  const std::string project = newestFinanceTargetId(backend, "projects", "organization_id");
  const std::string workOrder = newestFinanceTargetId(
      backend, "work_orders", nullptr)  // every demo work order is the demo organization's
      ;
  if (!project.empty())
    links.push(Json{{"id", "f1a2b3c4-d5e6-4f70-8a9b-000000000201"},
                    {"organization_id", org},
                    {"document_id", demoFinanceDocumentId(1)},
                    {"target_type", "projects"},
                    {"target_id", project}});
  // The target type stored in the link is "machine_service_work_orders", although the row is
  // looked up in the table "work_orders".
  if (!workOrder.empty())
    links.push(Json{{"id", "f1a2b3c4-d5e6-4f70-8a9b-000000000202"},
                    {"organization_id", org},
                    {"document_id", demoFinanceDocumentId(2)},
                    {"target_type", "machine_service_work_orders"},
                    {"target_id", workOrder}});
  // The table is set even when there are no links, so the list filter and the link RPC find it in
  // place.
  backend.setTable(kLinks, std::move(links).build());
  backend.setTable(kCommands, Json::array({}));
}

// The two lists are registered with the capability the wrapper takes. The draft and link RPCs get
// the raw call context instead and check "finance.manage" themselves, before they look for a
// replay.
void installFinance(FakeBackend& backend) {
  FakeBackend* b = &backend;
  onOrganizationRpc(backend, "list_my_finance_connections", "finance.view", listFinanceConnections);
  onOrganizationRpc(backend, "list_my_finance_documents", "finance.view", listFinanceDocuments);
  onAreaRpc(backend, "apply_my_finance_draft", applyFinanceDraft);
  onAreaRpc(backend, "link_my_finance_document", linkFinanceDocument);
  // The handler is called long after this function returns, so it keeps a pointer to the backend,
  // which must live as long as the handler does.
  backend.onFunction("finance-provider", [b](const Request& request, const CallContext& context) {
    return financeProvider(*b, request, context);
  });
}

}  // namespace

// Only hands out the two functions; nothing is seeded or registered until the caller runs them.
LocalArea financeArea() {
  return {.name = "finance", .seed = seedFinance, .install = installFinance};
}

}  // namespace talvaris::localbackend
