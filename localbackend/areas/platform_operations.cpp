// Customer operations: the cases of every organization, read and moved along by the operator only. An
// update must name the case's current revision, a known service status and a note of at least three
// characters; a request id already applied to the case with the same values answers as before without a
// second change, and with other values is refused. Recruitment: applications in every status, the
// operator's review of an open one, and the programme offer that approves it.
#include "localbackend/areas/platform_operations.h"

#include <string>

#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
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
constexpr const char* kOpsCases = "customer_operation_cases";
// Each applied case update leaves one row here with its case, its request id and a fingerprint of
// its values. opsUpdateCase both writes and reads the table, to tell a repeated request from a new
// one.
constexpr const char* kOpsCaseRequests = "customer_operation_case_requests";
constexpr const char* kOpsApplications = "service_company_recruitment_applications";
constexpr const char* kOpsCompanies = "service_companies";
constexpr const char* kOpsPrograms = "commercial_access_programs";
// Plans and catalogue modules are only read here, to check an offer against them.
constexpr const char* kOpsPlans = "subscription_base_plans";
constexpr const char* kOpsCatalog = "platform_module_catalog";
// Closed to plain REST: the offers approved and the programmes' organizations.
constexpr const char* kOpsOffers = "commercial_program_offers";
// configureProgramOffer keeps this to one row per organization, whichever programme it is in.
// Counted by programme key, the rows are the places taken.
constexpr const char* kOpsMembers = "commercial_program_members";

// Payment evidence and delivery share this shape: {"succeeded", "refunded"} becomes [{"state":
// "succeeded"}, {"state": "refunded"}], in the order given.
Json opsEvidence(std::initializer_list<const char*> states) {
  kit::JsonArrayBuilder list;
  for (const char* state : states) list.push(Json{{"state", state}});
  return list.build();
}

// The address comes as JSON because its members differ from case to case: one buyer has a full
// address, another only a city. An empty id list leaves the buyer without identifiers.
Json opsBuyer(const char* name, Json address, const char* country, std::initializer_list<const char*> ids) {
  kit::JsonArrayBuilder identifiers;
  for (const char* id : ids) identifiers.push(Json{{"value", id}});
  return Json{{"fields", Json{{"displayName", name},
                              {"registeredAddress", std::move(address)},
                              {"countryCode", country},
                              {"identifiers", identifiers.build()}}}};
}

// Builds the stored row, which has two columns the client does not get: organization_id and
// created_at. The seeds pass a revision equal to that of the last history entry, the same relation
// opsUpdateCase keeps when it appends one.
Json opsDemoCase(const char* id, const char* organization, const char* purpose, const char* workflow,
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

// The key tells whose note it is, customerNote or operatorNote. opsUpdateCase appends entries of
// the same shape, so seeded and later history read alike.
Json opsHistoryEntry(int revision, const char* at, const char* key, const char* note) {
  return Json{{"revision", revision}, {"at", at}, {"content", Json{{key, note}}}};
}

// The case as the client reads it: without the organization column the operator's view does not show.
Json opsShownCase(const Json& row) {
  kit::JsonObjectBuilder shown;
  // created_at is dropped too, as it serves only the ordering in opsReadOperations. Members are
  // excluded by name, so a column added to the row later reaches the client unless it is named
  // here.
  for (const kit::JsonMember& member : row.members())
    if (member.key != "organization_id" && member.key != "created_at") shown.set(member.key, member.value);
  return shown.build();
}

Json opsReadOperations(const FakeBackend& backend, const CallContext& context, const Json&) {
  requirePlatformOwner(backend, context);
  std::vector<Json> rows = selectRows(backend, kOpsCases, [](const Json&) { return true; });
  // Newest first. The times are compared as text, which gives the order in time only while all
  // rows use one format and zone, as the seeds do with six decimals and a Z. Cases of the same
  // time keep their table order.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "created_at") > textOf(b, "created_at");
  });
  kit::JsonArrayBuilder cases;
  std::int64_t fresh = 0;
  for (const Json& row : rows) {
    if (textOf(row, "workflow") == "new") ++fresh;
    cases.push(opsShownCase(row));
  }
  return Json{{"cases", cases.build()}, {"newCount", fresh}};
}

// The statuses an update may set. "new" is not among them, so a case that has left it cannot
// return, and updates can only lower the newCount of opsReadOperations.
bool opsKnownWorkflow(const std::string& workflow) {
  return workflow == "in_progress" || workflow == "waiting_customer" || workflow == "ready_for_provider" ||
         workflow == "closed";
}

// The order is inputs, then replay, then the case and its revision, then the writes. The code
// relies on refuse not returning, so a refused update changes neither the case nor the request
// table.
Json opsUpdateCase(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string caseId = requiredTextParam(params, "case_id_input");
  const std::string workflow = requiredTextParam(params, "workflow_input");
  // Trimmed before it is measured, fingerprinted and stored: " abc " counts as 3 characters and
  // passes, "ab " counts as 2 and is refused. The length is in code points, so an accented letter
  // that takes two bytes still counts once.
  const std::string note(kit::text::trim(requiredTextParam(params, "note_input")));
  const std::string requestId = requiredTextParam(params, "request_id_input");
  const Json& expected = params["expected_revision_input"];
  if (!opsKnownWorkflow(workflow)) refuse("22023", "unknown workflow " + workflow);
  if (kit::text::codePointLength(note) < 3) refuse("22023", "the note needs at least 3 characters");
  if (requestId.empty()) refuse("22023", "a request id is required");
  // The values that make two requests the same change. The expected revision is left out, so a
  // repeat is recognized by what it asks for and not by the revision it was sent at.
  const std::string fingerprint = caseId + ":" + workflow + ":" + note;
  // This lookup has to come before the revision check. A client whose answer was lost repeats
  // revision 1 while the case is already at 2, and would otherwise get 40001 for a change that was
  // made. Request ids count per case, so two cases may use the same one.
  const std::vector<Json> seen = selectRows(backend, kOpsCaseRequests, [&](const Json& row) {
    return textOf(row, "case_id") == caseId && textOf(row, "request_id") == requestId;
  });
  if (!seen.empty()) {
    if (textOf(seen.front(), "fingerprint") != fingerprint)
      refuse("22023", "the request id was used for another change");
    return Json(nullptr);
  }
  const std::vector<Json> found =
      selectRows(backend, kOpsCases, [&](const Json& row) { return textOf(row, "caseId") == caseId; });
  if (found.empty()) refuse("P0002", "no customer case " + caseId);
  const Json& current = found.front()["revision"];
  const std::optional<std::int64_t> stored = kit::json::intIfWithin(current);
  // Both sides must be integers. The text "1" gives an empty optional, which equals no number, so
  // it is refused like a stale revision.
  if (!stored || kit::json::intIfWithin(expected) != *stored) refuse("40001", "the case changed meanwhile");
  const std::int64_t next = *stored + 1;
  const std::string at = nowIso();
  updateRows(
      backend, kOpsCases, [&](const Json& row) { return textOf(row, "caseId") == caseId; },
      [&](Json row) {
        // Starts from the present content so that the email, the customer's note and the buyer
        // stay. operatorNote holds the latest note only; the earlier ones remain in the history.
        kit::JsonObjectBuilder content(row["content"]);
        content.set("operatorNote", note);
        kit::JsonArrayBuilder history;
        for (const Json& entry : row["history"].elements()) history.push(entry);
        // The entry carries the new revision and not the one it replaces: an update at revision 1
        // appends entry 2 and leaves the case at 2.
        history.push(Json{{"revision", next}, {"at", at}, {"content", Json{{"operatorNote", note}}}});
        kit::JsonObjectBuilder changed(row);
        changed.set("revision", next);
        changed.set("workflow", workflow);
        changed.set("content", content.build());
        changed.set("history", history.build());
        return changed.build();
      });
  // Written only once the change is made. A request refused as stale leaves no row, so its id can
  // be sent again with the current revision.
  appendRow(backend, kOpsCaseRequests,
            Json{{"case_id", caseId}, {"request_id", requestId}, {"fingerprint", fingerprint}, {"at", at}});
  return Json(nullptr);
}

// Approved and rejected are final, as is any status not named here. The review takes all three
// open ones; the programme offer narrows them further and turns away needs_information.
bool opsOpenApplication(const Json& row) {
  const std::string status = textOf(row, "status");
  return status == "pending" || status == "needs_information" || status == "waitlisted";
}

// The fields an applicant may leave out are Json so that a caller can pass null for them.
// service_company_id and assigned_program_id start as null and are filled in when
// configureProgramOffer approves the application.
Json opsApplicationRow(const char* id, const char* company, const char* contact, const char* email,
                       Json phone, Json description, Json industry, Json employees, const char* status,
                       Json note, const char* created) {
  return Json{{"id", id},
              {"profile_id", nullptr},
              {"company_name", company},
              {"contact_name", contact},
              {"contact_email", email},
              {"contact_phone", std::move(phone)},
              {"business_description", std::move(description)},
              {"industry", std::move(industry)},
              {"approximate_employee_count", std::move(employees)},
              {"status", status},
              {"owner_note", std::move(note)},
              {"service_company_id", nullptr},
              {"assigned_program_id", nullptr},
              {"created_at", created}};
}

// The operator's review of an open application: more information or a rejection with a note, the waiting
// list with or without one (none keeps the note it had).
Json opsReviewApplication(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const std::string id = requiredTextParam(params, "application_id_input");
  const std::string status = requiredTextParam(params, "status_input");
  // Approval is not a mere status: it also needs an organization, a programme and a free place,
  // which configureProgramOffer sets together.
  if (status != "needs_information" && status != "waitlisted" && status != "rejected")
    refuse("22023", "an application is approved through its programme offer");
  const Json& note = params["owner_note_input"];
  // Null means no note, while blank text is refused for every status, the waiting list included. A
  // blank note therefore cannot overwrite the one the application had.
  if (!note.isNull() && (!note.isString() || kit::text::trim(note.asString()).empty()))
    refuse("22023", "the note must be text");
  if (status != "waitlisted" && note.isNull()) refuse("22023", "a note to the applicant is required");
  if (!params["service_company_id_input"].isNull() || !params["program_key_input"].isNull())
    refuse("22023", "a review assigns no organization and no programme");
  const std::vector<Json> found =
      selectRows(backend, kOpsApplications, [&](const Json& row) { return textOf(row, "id") == id; });
  if (found.empty()) refuse("P0002", "no application " + id);
  // An open application can be reviewed repeatedly, for example from pending to needs_information
  // and on to waitlisted. Once rejected it stays so, whatever the new status.
  if (!opsOpenApplication(found.front())) refuse("40001", "the application is decided already");
  updateRows(
      backend, kOpsApplications, [&](const Json& row) { return textOf(row, "id") == id; },
      [&](Json row) {
        kit::JsonObjectBuilder changed(row);
        changed.set("status", status);
        if (!note.isNull()) changed.set("owner_note", Json(std::string(kit::text::trim(note.asString()))));
        return changed.build();
      });
  return Json(nullptr);
}

}  // namespace

// A backend without the member table counts as a programme with no members. configureProgramOffer
// compares this count with the programme's limit before it gives out a place.
std::int64_t programMembers(const FakeBackend& backend, const std::string& programKey) {
  if (!backend.hasTable(kOpsMembers)) return 0;
  return static_cast<std::int64_t>(selectRows(backend, kOpsMembers, [&](const Json& row) {
                                     return textOf(row, "program_key") == programKey;
                                   }).size());
}

// Checks the programme, the plan, the modules, the terms and the target first, then writes the
// organization, application, membership, offer and programme revision. The membership lookup comes
// after a new organization is added, but that one has a fresh id and so no membership to find.
Json configureProgramOffer(FakeBackend& backend, const Json& p, const Json& target, const Json& expected) {
  const std::string programKey = requiredTextParam(p, "program_key_input");
  const std::vector<Json> programs = selectRows(
      backend, kOpsPrograms, [&](const Json& row) { return textOf(row, "program_key") == programKey; });
  if (programs.empty()) refuse("P0002", "no programme " + programKey);
  const Json& program = programs.front();
  // A programme without an integer revision counts as revision 1, so its first offer must expect 1
  // and leaves 2 behind.
  const Json revision = program["commerce_revision"].isInteger() ? program["commerce_revision"] : Json(1);
  if (revision != expected) refuse("40001", "the programme changed meanwhile");
  if (textOf(program, "status") != "active") refuse("55000", "the programme is not active");
  const std::string planId = requiredTextParam(p, "base_plan_id_input");
  const std::vector<Json> plans =
      selectRows(backend, kOpsPlans, [&](const Json& row) { return textOf(row, "id") == planId; });
  if (plans.empty()) refuse("P0002", "no plan " + planId);
  if (plans.front()["revision"] != p["expected_plan_revision_input"])
    refuse("40001", "the plan changed meanwhile");
  if (textOf(plans.front(), "publication_status") == "archived") refuse("55000", "the plan is archived");
  const Json& modules = p["module_ids_input"];
  const Json& prices = p["module_prices_input"];
  // Prices belong to modules by position, so the two arrays must be equally long. Two empty arrays
  // pass.
  if (!modules.isArray() || !prices.isArray() || modules.size() != prices.size())
    refuse("22023", "one price per module");
  for (const Json& module : modules.elements()) {
    if (selectRows(backend, kOpsCatalog, [&](const Json& row) { return row["id"] == module; }).empty())
      refuse("P0002", "no catalogue module");
  }
  // Null is allowed and stored as it is; a price that is given must be a number, and 0 is
  // accepted.
  for (const Json& price : prices.elements())
    if (!price.isNull() && (!price.isNumber() || price.asDouble() < 0))
      refuse("22023", "a module price is a number of at least 0");
  // The beta terms are exact: price 0, PLN, 36 months, billed per program. A duration of 12 is
  // refused here although the general check below would accept it. Other programmes meet only the
  // general checks.
  const bool beta = programKey == "beta";
  const Json& finalPrice = p["final_price_input"];
  const Json& months = p["duration_months_input"];
  if (beta && (!finalPrice.isNumber() || finalPrice.asDouble() != 0 || p["currency_input"] != Json("PLN") ||
               months != Json(36) || p["billing_period_input"] != Json("program")))
    refuse("22023", "the beta programme's terms are fixed");
  if (!finalPrice.isNumber() || finalPrice.asDouble() < 0) refuse("22023", "the final price");
  if (!kit::json::intIfWithin(months, 1)) refuse("22023", "the duration in months");
  // A limit that is missing or not an integer counts as 0, and since 0 members already reach 0,
  // such a programme takes nobody.
  if (programMembers(backend, programKey) >=
      kit::json::intIfWithin(program["max_approved_organizations"]).value_or(0))
    refuse("55000", "the programme has no place left");

  const Json& applicationId = p["application_id_input"];
  const Json& companyId = p["company_id_input"];
  if (applicationId.isNull() && companyId.isNull()) refuse("22023", "an organization or an application");
  // The target must name the organization when one is given, even if an application comes with it,
  // and the application otherwise.
  if (target != (companyId.isNull() ? applicationId : companyId)) refuse("22023", "the command's target");
  // Stays empty when only an organization is given. Without an organization it is certain to be
  // set further down, because the case of neither was refused above.
  std::optional<Json> application;
  if (!applicationId.isNull()) {
    const std::vector<Json> found =
        selectRows(backend, kOpsApplications, [&](const Json& row) { return row["id"] == applicationId; });
    if (found.empty()) refuse("P0002", "no application");
    // needs_information is open for a review but not for an approval: such an application has to
    // be moved to the waiting list before an offer can take it.
    if (!opsOpenApplication(found.front()) || textOf(found.front(), "status") == "needs_information")
      refuse("40001", "the application is not awaiting approval");
    application = found.front();
  }
  std::string organization;
  if (!companyId.isNull()) {
    organization = std::string(companyId.asString());
    const std::vector<Json> found = selectRows(
        backend, kOpsCompanies, [&](const Json& row) { return textOf(row, "id") == organization; });
    if (found.empty()) refuse("P0002", "no organization " + organization);
    const std::string status = textOf(found.front(), "status");
    // An organization still pending may join, but an archived one may not, whatever its status
    // says.
    if (!found.front()["archived_at"].isNull() || (status != "active" && status != "pending"))
      refuse("55000", "the organization cannot join a programme");
  } else {
    // No organization was named, so one is made from the application's company name, email and
    // phone. It is active at once and has no tax number, as the application carries none.
    organization = kit::uuidV4();
    appendRow(backend, kOpsCompanies,
              Json{{"id", organization},
                   {"name", (*application)["company_name"]},
                   {"tax_number", nullptr},
                   {"email", (*application)["contact_email"]},
                   {"phone", (*application)["contact_phone"]},
                   {"status", "active"},
                   {"is_demo", false},
                   {"demo_seeded_at", nullptr},
                   {"archived_at", nullptr},
                   {"created_at", nowIso()},
                   {"updated_at", nowIso()}});
  }
  // Looks across all programmes, so an organization in one cannot join a second either.
  if (!selectRows(backend, kOpsMembers, [&](const Json& row) {
         return textOf(row, "organization_id") == organization;
       }).empty())
    refuse("23505", "the organization is in a programme already");
  // Also runs when the application was linked to an existing organization. The approved status
  // closes it, so another offer for the same application gets 40001.
  if (application) {
    updateRows(
        backend, kOpsApplications, [&](const Json& row) { return row["id"] == applicationId; },
        [&](Json row) {
          kit::JsonObjectBuilder changed(row);
          changed.set("status", "approved");
          changed.set("service_company_id", organization);
          changed.set("assigned_program_id", program["id"]);
          return changed.build();
        });
  }
  const std::string offer = kit::uuidV4();
  // This row takes the place: programMembers counts it from now on.
  appendRow(backend, kOpsMembers, Json{{"organization_id", organization}, {"program_key", programKey}});
  appendRow(backend, kOpsOffers,
            Json{{"id", offer},
                 {"organization_id", organization},
                 {"program_key", programKey},
                 {"base_plan_id", planId},
                 {"module_ids", modules},
                 {"module_prices", prices},
                 {"final_price", finalPrice},
                 {"currency", p["currency_input"]},
                 {"billing_period", p["billing_period_input"]},
                 {"duration_months", months},
                 {"max_users", p["max_users_input"]},
                 {"max_customers", p["max_customers_input"]},
                 {"max_devices", p["max_devices_input"]},
                 {"owner_note", p["owner_note_input"]},
                 {"created_at", nowIso()}});
  // Each accepted offer raises the revision, so two offers prepared at revision 1 cannot both
  // pass: the first leaves 2 and the second gets 40001.
  updateRows(
      backend, kOpsPrograms, [&](const Json& row) { return textOf(row, "program_key") == programKey; },
      [&](Json row) {
        kit::JsonObjectBuilder changed(row);
        changed.set("commerce_revision", revision.asInt() + 1);
        return changed.build();
      });
  return Json{{"organization_id", organization}, {"offer_id", offer}};
}

// The tests name these rows by id and count on their statuses, revisions and amounts, so a change
// here has to be matched there.
void seedPlatformOperations(FakeBackend& backend) {
  // Applications in every open status and a rejected one (the owner's approved one is the personal area's).
  appendRow(backend, kOpsApplications,
            opsApplicationRow("7a0c0000-0000-4000-8000-000000000011", "Windy Mazowsze", "Piotr Zieliński",
                              "piotr@windy-mazowsze.example", "+48 600 100 200",
                              "Serwis dźwigów osobowych w 40 budynkach.", "Dźwigi", 25, "pending", nullptr,
                              "2026-03-10T08:15:00Z"));
  // Leaves out every optional field, so readers meet nulls for the phone, description, industry
  // and employee count.
  appendRow(
      backend, kOpsApplications,
      opsApplicationRow("7a0c0000-0000-4000-8000-000000000012", "Chłód-Tech", "Ewa Lis",
                        "ewa@chlodtech.example", nullptr, nullptr, nullptr, nullptr, "needs_information",
                        "Prosimy o opis obsługiwanych urządzeń.", "2026-03-08T12:00:00Z"));
  appendRow(backend, kOpsApplications,
            opsApplicationRow("7a0c0000-0000-4000-8000-000000000013", "Kotłownie Śląsk", "Adam Wójcik",
                              "adam@kotlownie.example", "+48 32 555 01 02", "Przeglądy kotłów gazowych.",
                              "Ciepłownictwo", 8, "waitlisted", nullptr, "2026-03-05T09:45:00Z"));
  appendRow(backend, kOpsApplications,
            opsApplicationRow("7a0c0000-0000-4000-8000-000000000014", "Test Sp. z o.o.", "Jan Test",
                              "jan@test.example", nullptr, "Nie dotyczy serwisu.", "Handel", 2, "rejected",
                              "Profil poza programem.", "2026-02-20T10:00:00Z"));
  const Json warsaw{
      {"line1", "ul. Przemysłowa 12"}, {"line2", ""}, {"postalCode", "00-950"}, {"city", "Warszawa"}};
  // Amounts are in the currency's minor unit: 24600 in PLN reads as 246.00.
  appendRow(backend, kOpsCases,
            opsDemoCase("c1000000-0000-4000-8000-000000000001", demo::kOrganizationId, "invoice", "new",
                        Json{{"email", "faktury@serwis-polnoc.pl"},
                             {"customerNote", "Proszę o fakturę VAT na dane firmy."},
                             {"buyerSnapshot",
                              opsBuyer("Serwis Północ sp. z o.o.", warsaw, "PL", {"NIP 5250001009"})}},
                        Json{{"orderNumber", "ZAM/2026/0142"},
                             {"status", "paid"},
                             {"amountMinor", 24600},
                             {"currency", "PLN"},
                             {"emailState", "delivered"},
                             {"invoiceNumber", nullptr}},
                        opsEvidence({"succeeded"}), opsEvidence({"delivered"}),
                        Json::array({opsHistoryEntry(1, "2026-02-14T09:12:00Z", "customerNote",
                                                     "Proszę o fakturę VAT na dane firmy.")}),
                        1, "2026-02-14T09:12:00.000000Z"));
  // The smallest amounts need a leading zero: 5 reads as 0.05 PLN. The order has no invoiceNumber
  // member at all, where the first case has a null one, and its delivery list is empty.
  appendRow(backend, kOpsCases,
            opsDemoCase("c1000000-0000-4000-8000-000000000002", demo::kSecondOrganizationId, "support", "new",
                        Json{{"email", "biuro@dzwigi.example"},
                             {"customerNote", "Pakiet kupiony, ale wynik nie dotarł."},
                             {"buyerSnapshot", opsBuyer("Jan Kowalski", Json{{"city", "Kraków"}}, "PL", {})}},
                        Json{{"orderNumber", "ZAM/2026/0139"},
                             {"status", "pending"},
                             {"amountMinor", 5},
                             {"currency", "PLN"},
                             {"emailState", "sent"}},
                        opsEvidence({"processing", "review_required"}), Json::array(),
                        Json::array({opsHistoryEntry(1, "2026-02-13T15:40:00Z", "customerNote",
                                                     "Pakiet kupiony, ale wynik nie dotarł.")}),
                        1, "2026-02-13T15:40:00.000000Z"));
  // The one seeded case that is no longer new, at revision 2 with two history entries. JPY has no
  // minor unit, so 50000 stays 50000.
  appendRow(backend, kOpsCases,
            opsDemoCase(
                "c1000000-0000-4000-8000-000000000003", demo::kCommercialOrganizationId, "invoice",
                "ready_for_provider",
                Json{{"email", "keiri@tokyo-lifts.example"},
                     {"operatorNote", "Dane nabywcy sprawdzone."},
                     {"buyerSnapshot",
                      opsBuyer("Tokyo Lifts K.K.", Json{{"line1", "1-2-3 Marunouchi"}, {"city", "Tokyo"}},
                               "JP", {"T1234567890123"})}},
                Json{{"orderNumber", "ZAM/2026/0101"},
                     {"status", "approved"},
                     {"amountMinor", 50000},
                     {"currency", "JPY"},
                     {"emailState", "bounced"},
                     {"invoiceNumber", "FV/2026/02/017"}},
                opsEvidence({"succeeded", "refunded"}), opsEvidence({"materialized", "completed"}),
                Json::array(
                    {opsHistoryEntry(1, "2026-02-01T10:00:00Z", "customerNote", "Invoice please."),
                     opsHistoryEntry(2, "2026-02-02T08:30:00Z", "operatorNote", "Dane nabywcy sprawdzone.")}),
                2, "2026-02-01T10:00:00.000000Z"));
}

// Registers the handlers only; the rows come from seedPlatformOperations. The programme offer has
// no call of its own here and is reached through configureProgramOffer.
void installPlatformOperations(FakeBackend& backend) {
  onAreaRpc(backend, "review_service_company_recruitment_application", opsReviewApplication);
  onAreaRpc(backend, "get_platform_customer_operations", opsReadOperations);
  onAreaRpc(backend, "update_platform_customer_case", opsUpdateCase);
}

}  // namespace talvaris::localbackend
