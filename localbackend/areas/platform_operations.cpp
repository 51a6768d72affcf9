// Customer operations: the cases of every organization, read and moved along by the operator only. An
// update must name the case's current revision, a known service status and a note of at least three
// characters; a request id already applied to the case with the same values answers as before without a
// second change, and with other values is refused.
#include "localbackend/areas/platform_operations.h"

#include <string>

#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Closed to plain REST: reached through the two calls only.
constexpr const char* kCases = "customer_operation_cases";
constexpr const char* kCaseRequests = "customer_operation_case_requests";

Json evidence(std::initializer_list<const char*> states) {
  kit::JsonArrayBuilder list;
  for (const char* state : states) list.push(Json{{"state", state}});
  return list.build();
}

Json buyer(const char* name, Json address, const char* country, std::initializer_list<const char*> ids) {
  kit::JsonArrayBuilder identifiers;
  for (const char* id : ids) identifiers.push(Json{{"value", id}});
  return Json{{"fields", Json{{"displayName", name},
                              {"registeredAddress", std::move(address)},
                              {"countryCode", country},
                              {"identifiers", identifiers.build()}}}};
}

Json demoCase(const char* id, const char* organization, const char* purpose, const char* workflow,
              Json content, Json order, Json payments, Json delivery, Json history, int revision,
              const char* created) {
  return Json{{"caseId", id},
              {"organization_id", organization},
              {"revision", revision},
              {"orderId", std::string("ord-") + id},
              {"purpose", purpose},
              {"workflow", workflow},
              {"content", std::move(content)},
              {"order", std::move(order)},
              {"paymentEvidence", std::move(payments)},
              {"delivery", std::move(delivery)},
              {"history", std::move(history)},
              {"created_at", created}};
}

Json historyEntry(int revision, const char* at, const char* key, const char* note) {
  return Json{{"revision", revision}, {"at", at}, {"content", Json{{key, note}}}};
}

// The case as the client reads it: without the organization column the operator's view does not show.
Json shownCase(const Json& row) {
  kit::JsonObjectBuilder shown;
  for (const kit::JsonMember& member : row.members())
    if (member.key != "organization_id" && member.key != "created_at") shown.set(member.key, member.value);
  return shown.build();
}

Json readOperations(const FakeBackend& backend, const CallContext& context, const Json&) {
  requirePlatformOwner(backend, context);
  std::vector<Json> rows = selectRows(backend, kCases, [](const Json&) { return true; });
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "created_at") > textOf(b, "created_at");
  });
  kit::JsonArrayBuilder cases;
  std::int64_t fresh = 0;
  for (const Json& row : rows) {
    if (textOf(row, "workflow") == "new") ++fresh;
    cases.push(shownCase(row));
  }
  return Json{{"cases", cases.build()}, {"newCount", fresh}};
}

bool knownWorkflow(const std::string& workflow) {
  return workflow == "in_progress" || workflow == "waiting_customer" || workflow == "ready_for_provider" ||
         workflow == "closed";
}

Json updateCase(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string caseId = requiredTextParam(params, "case_id_input");
  const std::string workflow = requiredTextParam(params, "workflow_input");
  const std::string note(kit::text::trim(requiredTextParam(params, "note_input")));
  const std::string requestId = requiredTextParam(params, "request_id_input");
  const Json& expected = params["expected_revision_input"];
  if (!knownWorkflow(workflow)) refuse("22023", "unknown workflow " + workflow);
  if (kit::text::codePointLength(note) < 3) refuse("22023", "the note needs at least 3 characters");
  if (requestId.empty()) refuse("22023", "a request id is required");
  const std::string fingerprint = caseId + ":" + workflow + ":" + note;
  const std::vector<Json> seen = selectRows(backend, kCaseRequests, [&](const Json& row) {
    return textOf(row, "case_id") == caseId && textOf(row, "request_id") == requestId;
  });
  if (!seen.empty()) {
    if (textOf(seen.front(), "fingerprint") != fingerprint)
      refuse("22023", "the request id was used for another change");
    return Json(nullptr);
  }
  const std::vector<Json> found =
      selectRows(backend, kCases, [&](const Json& row) { return textOf(row, "caseId") == caseId; });
  if (found.empty()) refuse("P0002", "no customer case " + caseId);
  const Json& current = found.front()["revision"];
  if (!expected.isInteger() || !current.isInteger() || expected.asInt() != current.asInt())
    refuse("40001", "the case changed meanwhile");
  const std::int64_t next = current.asInt() + 1;
  const std::string at = nowIso();
  updateRows(
      backend, kCases, [&](const Json& row) { return textOf(row, "caseId") == caseId; },
      [&](Json row) {
        kit::JsonObjectBuilder content(row["content"]);
        content.set("operatorNote", note);
        kit::JsonArrayBuilder history;
        for (const Json& entry : row["history"].elements()) history.push(entry);
        history.push(Json{{"revision", next}, {"at", at}, {"content", Json{{"operatorNote", note}}}});
        kit::JsonObjectBuilder changed(row);
        changed.set("revision", next);
        changed.set("workflow", workflow);
        changed.set("content", content.build());
        changed.set("history", history.build());
        return changed.build();
      });
  appendRow(backend, kCaseRequests,
            Json{{"case_id", caseId}, {"request_id", requestId}, {"fingerprint", fingerprint}, {"at", at}});
  return Json(nullptr);
}

}  // namespace

void seedPlatformOperations(FakeBackend& backend) {
  const Json warsaw{
      {"line1", "ul. Przemysłowa 12"}, {"line2", ""}, {"postalCode", "00-950"}, {"city", "Warszawa"}};
  appendRow(
      backend, kCases,
      demoCase("c1000000-0000-4000-8000-000000000001", demo::kOrganizationId, "invoice", "new",
               Json{{"email", "faktury@serwis-polnoc.pl"},
                    {"customerNote", "Proszę o fakturę VAT na dane firmy."},
                    {"buyerSnapshot", buyer("Serwis Północ sp. z o.o.", warsaw, "PL", {"NIP 5250001009"})}},
               Json{{"orderNumber", "ZAM/2026/0142"},
                    {"status", "paid"},
                    {"amountMinor", 24600},
                    {"currency", "PLN"},
                    {"emailState", "delivered"},
                    {"invoiceNumber", nullptr}},
               evidence({"succeeded"}), evidence({"delivered"}),
               Json::array({historyEntry(1, "2026-02-14T09:12:00Z", "customerNote",
                                         "Proszę o fakturę VAT na dane firmy.")}),
               1, "2026-02-14T09:12:00.000000Z"));
  appendRow(backend, kCases,
            demoCase("c1000000-0000-4000-8000-000000000002", demo::kSecondOrganizationId, "support", "new",
                     Json{{"email", "biuro@dzwigi.example"},
                          {"customerNote", "Pakiet kupiony, ale wynik nie dotarł."},
                          {"buyerSnapshot", buyer("Jan Kowalski", Json{{"city", "Kraków"}}, "PL", {})}},
                     Json{{"orderNumber", "ZAM/2026/0139"},
                          {"status", "pending"},
                          {"amountMinor", 5},
                          {"currency", "PLN"},
                          {"emailState", "sent"}},
                     evidence({"processing", "review_required"}), Json::array(),
                     Json::array({historyEntry(1, "2026-02-13T15:40:00Z", "customerNote",
                                               "Pakiet kupiony, ale wynik nie dotarł.")}),
                     1, "2026-02-13T15:40:00.000000Z"));
  appendRow(
      backend, kCases,
      demoCase(
          "c1000000-0000-4000-8000-000000000003", demo::kCommercialOrganizationId, "invoice",
          "ready_for_provider",
          Json{{"email", "keiri@tokyo-lifts.example"},
               {"operatorNote", "Dane nabywcy sprawdzone."},
               {"buyerSnapshot",
                buyer("Tokyo Lifts K.K.", Json{{"line1", "1-2-3 Marunouchi"}, {"city", "Tokyo"}}, "JP",
                      {"T1234567890123"})}},
          Json{{"orderNumber", "ZAM/2026/0101"},
               {"status", "approved"},
               {"amountMinor", 50000},
               {"currency", "JPY"},
               {"emailState", "bounced"},
               {"invoiceNumber", "FV/2026/02/017"}},
          evidence({"succeeded", "refunded"}), evidence({"materialized", "completed"}),
          Json::array({historyEntry(1, "2026-02-01T10:00:00Z", "customerNote", "Invoice please."),
                       historyEntry(2, "2026-02-02T08:30:00Z", "operatorNote", "Dane nabywcy sprawdzone.")}),
          2, "2026-02-01T10:00:00.000000Z"));
}

void installPlatformOperations(FakeBackend& backend) {
  onAreaRpc(backend, "get_platform_customer_operations", readOperations);
  onAreaRpc(backend, "update_platform_customer_case", updateCase);
}

}  // namespace talvaris::localbackend
