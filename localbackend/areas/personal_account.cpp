// The personal account's demo data: the published platform legal documents and their anonymous read, the
// data requests, the privacy notice, the industrial network and the owner's past programme application.
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kLegalVersions = "platform_legal_document_versions";
constexpr const char* kLifecycleCases = "data_lifecycle_cases";
// Used by two lists in different ways: the confirmed cases stop after 50 rows, while the network
// list sends up to 51 so that the reader can tell that more follow.
constexpr std::size_t kLifecyclePage = 50;
constexpr const char* kNetworkListings = "industrial_network_listings";
constexpr const char* kRecruitmentApplications = "service_company_recruitment_applications";
constexpr const char* kPrivacyAcknowledgements = "privacy_notice_acknowledgements";
// The one notice version in force. Acknowledgements are stored and looked up by this id, so
// changing it makes everybody's earlier acknowledgement stop counting.
constexpr const char* kPrivacyVersionId = "5e1f0000-0000-4000-8000-000000000001";

// Builds one published version. The two dates are the same for every row made here, so they cannot
// decide which of several versions is newer; public_get_legal_document goes by the order of the
// rows instead.
Json legalVersion(const char* id, const char* key, const char* language, const char* name, const char* label,
                  const char* content) {
  return Json{{"id", id},
              {"document_key", key},
              {"language_code", language},
              {"display_name", name},
              {"version_label", label},
              {"content_markdown", content},
              {"published_at", "2026-01-05T09:00:00Z"},
              {"effective_at", "2026-01-15T00:00:00Z"}};
}

// Fills the tables that the handlers below read. The acknowledgement table gets no rows here, so
// everybody starts with an unread notice.
void seedPersonalAccount(FakeBackend& backend) {
  // The terms exist in Polish and English, the privacy policy in Polish only. A request for any
  // other pair finds no row and is answered with null.
  backend.setTable(
      kLegalVersions,
      Json::array(
          {legalVersion("legal-terms-pl-1", "terms", "pl", "Regulamin", "v1.0",
                        "# Regulamin\n\nOperator: Talvaris Demo sp. z o.o.\n\n## Postanowienia ogólne\n\n"
                        "1. Serwis służy do prowadzenia **obsługi technicznej** urządzeń.\n"
                        "2. Szczegóły w [polityce prywatności](/polityka-prywatnosci).\n"),
           legalVersion("legal-terms-en-1", "terms", "en", "Terms of service", "v1.0",
                        "# Terms of service\n\nOperator: Talvaris Demo sp. z o.o.\n\n"
                        "- The service keeps the **maintenance** of your devices.\n"),
           legalVersion(
               "legal-privacy-pl-1", "privacy_policy", "pl", "Polityka prywatności", "v1.0",
               "# Polityka prywatności\n\nAdministratorem danych jest Talvaris Demo sp. z o.o.\n")}));
  // These rows have no id column, so organization_id is passed along with them.
  // set_industrial_network_listing passes the same column when it writes the table back, and the
  // two must stay alike.
  backend.setTable(kNetworkListings,
                   Json::array({Json{{"organization_id", demo::kOrganizationId},
                                     {"organization_name", "Serwis Maszyn Nowak"},
                                     {"activity_category", "Serwis maszyn CNC"}},
                                Json{{"organization_id", demo::kSecondOrganizationId},
                                     {"organization_name", "Chłodnictwo Północ"},
                                     {"activity_category", "Chłodnictwo przemysłowe"}}}),
                   {"organization_id"});
  // The owner's past application to the platform's programme (the onboarding page shows the newest).
  backend.setTable(kRecruitmentApplications,
                   Json::array({Json{{"id", "7a0c0000-0000-4000-8000-000000000001"},
                                     {"profile_id", demo::kOwnerId},
                                     {"company_name", "Serwis Maszyn Nowak"},
                                     {"contact_name", "Anna Nowak"},
                                     {"contact_email", "owner@demo.talvaris.test"},
                                     {"contact_phone", nullptr},
                                     {"business_description", "Serwis obrabiarek CNC"},
                                     {"industry", "Serwis maszyn"},
                                     {"approximate_employee_count", 12},
                                     {"status", "approved"},
                                     {"owner_note", "Witamy w programie wdrożeniowym."},
                                     {"service_company_id", nullptr},
                                     {"assigned_program_id", nullptr},
                                     {"created_at", "2026-03-02T09:30:00Z"}}}));
  // A personal case that is already confirmed: it has no organization, and its revision is 2, as a
  // case gets by being prepared at 1 and confirmed once. Its action is "return", which is what the
  // account export asks for.
  backend.setTable(kLifecycleCases, Json::array({Json{{"id", "d1a00000-0000-4000-8000-000000000001"},
                                                      {"profile_id", demo::kOwnerId},
                                                      {"organization_id", nullptr},
                                                      {"action", "return"},
                                                      {"status", "accepted"},
                                                      {"revision", 2},
                                                      {"request_id", "seed-1"},
                                                      {"due_at", "2026-02-01T12:00:00Z"}}}));
}

// Gives the case calls one reply shape. The caller, the organization and the request id stay out
// of it, so a client has to remember the scope it asked in and send it again when confirming.
Json lifecycleCaseReply(const Json& row) {
  return Json{{"caseId", row["id"]},
              {"revision", row["revision"]},
              {"action", row["action"]},
              {"status", row["status"]},
              {"dueAt", row["due_at"]}};
}

// The caller's own cases of one scope; an organization scope needs its owner.
std::string lifecycleScope(FakeBackend& backend, const CallContext& context, const Json& params) {
  const Json organization = params["organization_id_input"];
  // An empty string stands for the personal scope. No ownership check is needed there, because the
  // rows are matched against the caller as well.
  if (organization.isNull()) return {};
  const std::string id = requiredTextParam(params, "organization_id_input");
  // Runs before the scope is returned, so a handler that gets an organization id back already
  // knows that the caller owns it. A plain member is refused here with 42501.
  requireMember(backend, context, id, {"owner"});
  return id;
}

// Both parts must match. A personal case stores a null organization, which reads as empty text and
// so equals the empty scope. A case made for an organization is therefore absent from the personal
// list, and another owner of that organization does not see it either.
bool inLifecycleScope(const Json& row, const std::string& caller, const std::string& scope) {
  return textOf(row, "profile_id") == caller && textOf(row, "organization_id") == scope;
}

// The handlers share one order: the caller is checked first, then the scope where there is one,
// then the remaining parameters. An anonymous call is thus refused as such, even when its
// parameters are incomplete. Each handler keeps a reference to the backend, which must outlive it.
void installDataLifecycle(FakeBackend& backend) {
  backend.onRpc("list_my_data_lifecycle_organizations", [&backend](const Json&, const CallContext& context) {
    const std::string caller = requireCaller(context);
    kit::JsonArrayBuilder out;
    for (const Json& company : backend.rows("service_companies").elements()) {
      const std::string id = textOf(company, "id");
      // Membership alone is not enough: lifecycleScope accepts owners only, so listing an
      // organization where the caller has another role would offer a scope that the other calls
      // refuse.
      if (membershipOf(backend, caller, id).role != "owner") continue;
      out.push(Json{{"id", id}, {"name", company["name"]}, {"archived", false}});
    }
    return out.build();
  });
  backend.onRpc("list_my_confirmed_data_lifecycle_cases",
                [&backend](const Json& params, const CallContext& context) {
                  const std::string caller = requireCaller(context);
                  const std::string scope = lifecycleScope(backend, context, params);
                  const Json after = params["after_id_input"];
                  // Without a cursor the list starts at the first row. With one, rows are passed
                  // over up to and including the cursor's own row. A cursor that is not among the
                  // rows selected for this caller and scope never starts the list, and the answer
                  // is empty.
                  bool started = after.isNull();
                  kit::JsonArrayBuilder out;
                  std::size_t count = 0;
                  // A case still in "prepared" is left out, so it first shows up here after
                  // confirm_my_data_lifecycle_case has moved it to "accepted".
                  for (const Json& row : selectRows(backend, kLifecycleCases, [&](const Json& r) {
                         return inLifecycleScope(r, caller, scope) && textOf(r, "status") != "prepared" &&
                                textOf(r, "status") != "expired";
                       })) {
                    if (!started) {
                      started = row["id"] == after;
                      continue;
                    }
                    // The count is compared before it grows, so rows 1 to 50 are sent and the 51st
                    // ends the loop. Rows skipped before the cursor do not count.
                    if (count++ == kLifecyclePage) break;
                    out.push(lifecycleCaseReply(row));
                  }
                  return out.build();
                });
  backend.onRpc("prepare_my_data_lifecycle_case", [&backend](const Json& params, const CallContext& context) {
    const std::string caller = requireCaller(context);
    const std::string scope = lifecycleScope(backend, context, params);
    const std::string action = requiredTextParam(params, "action_input");
    const std::string requestId = requiredTextParam(params, "request_id_input");
    // Checked before the lookup of earlier cases, so an unknown action is refused even with a
    // request id that has been used before.
    if (action != "return" && action != "erase") refuse("22023", "unknown action");
    // One request id prepares one case: a retry answers the case it prepared.
    const auto earlier = selectRows(backend, kLifecycleCases, [&](const Json& r) {
      return textOf(r, "profile_id") == caller && textOf(r, "request_id") == requestId;
    });
    if (!earlier.empty()) return lifecycleCaseReply(earlier.front());
    // A new case begins at revision 1, and that number goes back in the reply because confirming
    // has to quote it. There is no due date until then. An empty scope is stored as null, in
    // keeping with the seeded personal case.
    Json row{{"id", kit::uuidV4()},
             {"profile_id", caller},
             {"organization_id", scope.empty() ? Json(nullptr) : Json(scope)},
             {"action", action},
             {"status", "prepared"},
             {"revision", 1},
             {"request_id", requestId},
             {"due_at", nullptr}};
    appendRow(backend, kLifecycleCases, row);
    return lifecycleCaseReply(row);
  });
  backend.onRpc("confirm_my_data_lifecycle_case", [&backend](const Json& params, const CallContext& context) {
    const std::string caller = requireCaller(context);
    const std::string scope = lifecycleScope(backend, context, params);
    const std::string caseId = requiredTextParam(params, "case_id_input");
    const Json revision = params["expected_revision_input"];
    // Filled by the update below when a row matches. Still being null afterwards is the only sign
    // that nothing was changed.
    Json confirmed(nullptr);
    // The condition and the change belong to one update. With a prepared case at revision 1 and an
    // expected revision of 1, the row becomes accepted at revision 2. Sending the same call again
    // fails on both the status and the revision.
    updateRows(
        backend, kLifecycleCases,
        [&](const Json& r) {
          return r["id"] == Json(caseId) && inLifecycleScope(r, caller, scope) &&
                 textOf(r, "status") == "prepared" && r["revision"] == revision;
        },
        [&](Json r) {
          // Read before r is moved from in the next lines; afterwards the old revision would no
          // longer be there to count from.
          const std::int64_t next = r["revision"].asInt() + 1;
          r = withColumn(std::move(r), "status", Json("accepted"));
          r = withColumn(std::move(r), "revision", Json(next));
          r = withColumn(std::move(r), "due_at", Json("2026-03-01T12:00:00Z"));
          // Copied after the last column is set, so that the reply carries the new status,
          // revision and due date and not the ones the case was prepared with.
          confirmed = r;
          return r;
        });
    // An unknown id, someone else's case, another scope, a stale revision and a case already
    // confirmed all end here with the same code. The caller cannot tell from it which one it was.
    if (confirmed.isNull()) refuse("40001", "the case changed; prepare it again");
    return lifecycleCaseReply(confirmed);
  });
  // The demo keeps no history, but the caller and the scope are still checked for the sake of
  // their refusals. The scope that comes back is not needed.
  backend.onRpc("list_my_data_lifecycle_history", [&backend](const Json& params, const CallContext& context) {
    requireCaller(context);
    lifecycleScope(backend, context, params);
    return Json::array();
  });
  // Works like the history call: an empty list for those who may ask, and a refusal for the
  // others.
  backend.onRpc("list_my_data_lifecycle_files", [&backend](const Json& params, const CallContext& context) {
    requireCaller(context);
    lifecycleScope(backend, context, params);
    return Json::array();
  });
  backend.onRpc("get_my_data_lifecycle_account_export", [&backend](const Json& params,
                                                                   const CallContext& context) {
    const std::string caller = requireCaller(context);
    const std::string caseId = requiredTextParam(params, "case_id_input");
    // The case is the ticket for the export: it must exist, belong to the caller and be a
    // "return". An erase case gives no access to the data, and a missing case is answered like
    // another person's.
    const auto own = selectRows(backend, kLifecycleCases, [&](const Json& r) {
      return r["id"] == Json(caseId) && textOf(r, "profile_id") == caller && textOf(r, "action") == "return";
    });
    if (own.empty()) refuse("42501", "not your return case");
    const auto profiles =
        selectRows(backend, "profiles", [&](const Json& r) { return textOf(r, "id") == caller; });
    // A caller without a profile row gets null under the key rather than an error, so the reply
    // keeps its shape.
    return Json{{"profile", profiles.empty() ? Json(nullptr) : profiles.front()}};
  });
}

void installPrivacyNotice(FakeBackend& backend) {
  backend.onRpc("get_my_privacy_notice", [&backend](const Json&, const CallContext& context) {
    const std::string caller = requireCaller(context);
    // Matches the version as well as the person, so that only an acknowledgement of the present
    // notice counts. Before the first one there are no rows, and acknowledgedAt is null.
    const auto acknowledged = selectRows(backend, kPrivacyAcknowledgements, [&](const Json& r) {
      return textOf(r, "profile_id") == caller && textOf(r, "version_id") == kPrivacyVersionId;
    });
    return Json{
        {"versionId", kPrivacyVersionId},
        {"versionLabel", "2026.1"},
        {"contentMarkdown",
         "# Informacja o przetwarzaniu danych\n\nAdministratorem danych jest Talvaris Demo "
         "sp. z o.o.\n\n- Dane przetwarzamy w celu świadczenia usługi.\n"},
        {"acknowledgedAt", acknowledged.empty() ? Json(nullptr) : acknowledged.front()["acknowledged_at"]}};
  });
  backend.onRpc("acknowledge_my_privacy_notice", [&backend](const Json& params, const CallContext& context) {
    const std::string caller = requireCaller(context);
    // The client has to name the version it showed. This keeps an acknowledgement of some other
    // text from being recorded as one of the current notice.
    if (requiredTextParam(params, "version_id_input") != kPrivacyVersionId)
      refuse("22023", "not the current notice");
    appendRow(backend, kPrivacyAcknowledgements,
              Json{{"id", kit::uuidV4()},
                   {"profile_id", caller},
                   {"version_id", kPrivacyVersionId},
                   {"acknowledged_at", nowIso()}});
    return Json(nullptr);
  });
}

void installIndustrialNetwork(FakeBackend& backend) {
  backend.onRpc("list_industrial_network_organizations",
                [&backend](const Json& params, const CallContext& context) {
                  // Being signed in is enough. The returned id is not used, because the network is
                  // the same for everyone, including people without an organization.
                  requireCaller(context);
                  const Json after = params["after_organization_id_input"];
                  kit::JsonArrayBuilder out;
                  std::size_t count = 0;
                  for (const Json& row : backend.rows(kNetworkListings).elements()) {
                    // The cursor is an organization id and is compared as text. Using <= leaves
                    // out the cursor's own row, so the last row of one page is not repeated at the
                    // top of the next.
                    if (!after.isNull() && textOf(row, "organization_id") <= std::string(after.asString()))
                      continue;
                    if (count++ > kLifecyclePage) break;  // one row past the page tells that another follows
                    out.push(row);
                  }
                  return out.build();
                });
  // Sets, changes or withdraws a listing in one call. The owner check comes before anything is
  // read or written, and the table is rebuilt and stored as a whole.
  backend.onRpc("set_industrial_network_listing", [&backend](const Json& params, const CallContext& context) {
    const std::string organization = requiredTextParam(params, "organization_id_input");
    requireMember(backend, context, organization, {"owner"});
    const Json category = params["activity_category_input"];
    const auto names = selectRows(backend, "service_companies",
                                  [&](const Json& r) { return textOf(r, "id") == organization; });
    Json rows = backend.rows(kNetworkListings);
    kit::JsonArrayBuilder kept;
    // The organization's old row is dropped in every case. That keeps it to one listing however
    // often this is called, and it is also all that a withdrawal needs.
    for (const Json& row : rows.elements()) {
      if (textOf(row, "organization_id") != organization) kept.push(row);
    }
    // A text category puts the organization back with its new activity; null or any other kind of
    // value leaves it out. The name comes from service_companies and not from the caller, and is
    // empty if no such company is found.
    if (category.isString()) {
      kept.push(Json{{"organization_id", organization},
                     {"organization_name", names.empty() ? Json("") : names.front()["name"]},
                     {"activity_category", category}});
    }
    backend.setTable(kNetworkListings, kept.build(), {"organization_id"});
    return Json(nullptr);
  });
}

void installPersonalAccount(FakeBackend& backend) {
  installIndustrialNetwork(backend);
  installDataLifecycle(backend);
  installPrivacyNotice(backend);
  // Anonymous by design: the public legal pages read it before anyone signs in.
  backend.onRpc("public_get_legal_document", [&backend](const Json& params, const CallContext&) {
    const std::string key = requiredTextParam(params, "document_key_input");
    const Json locale = params["locale_input"];
    // A missing or non-text locale falls back to Polish. A language that is given but has no
    // document does not fall back: the answer is then null.
    const std::string language = locale.isString() ? std::string(locale.asString()) : std::string("pl");
    const auto rows = selectRows(backend, kLegalVersions, [&](const Json& row) {
      return textOf(row, "document_key") == key && textOf(row, "language_code") == language;
    });
    if (rows.empty()) return Json(nullptr);
    // The last matching row wins, so a newer version has to be placed after the older ones in the
    // table. The list is known not to be empty here, which back() requires.
    const Json& row = rows.back();
    return Json{{"documentKey", key},
                {"languageCode", language},
                {"displayName", row["display_name"]},
                {"versionLabel", row["version_label"]},
                {"versionId", row["id"]},
                {"contentMarkdown", row["content_markdown"]},
                {"publishedAt", row["published_at"]},
                {"effectiveAt", row["effective_at"]}};
  });
}

}  // namespace

// The only way into this area from outside, as the seed and install functions are local to this
// unit. Both are handed over as functions and run when an area is set up, not here.
LocalArea personalAccountArea() {
  return {.name = "personal_account", .seed = seedPersonalAccount, .install = installPersonalAccount};
}

}  // namespace talvaris::localbackend
