// The calendar integrations on the wire, signed in as the demo people: who may use "google-calendar" and
// "manual-providers", each manual action against the stored revision, and the demo signed PDF, which
// opens and renders with the PDF tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/data/manual_provider_client.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Builds one flat request body: the fixed fields first, then each member of extra at the top level
// beside them. For example, google("start", {locale: "pl"}) gives an object with action,
// organizationId and locale. The organization defaults to the demo one, so most calls name only
// what they vary.
Json google(const char* action, Json extra = Json::object(),
            const char* organization = demo::kOrganizationId) {
  kit::JsonObjectBuilder body;
  body.set("action", action);
  body.set("organizationId", organization);
  for (const auto& member : extra.members()) body.set(member.key, member.value);
  return body.build();
}

// The counterpart of google() for the manual providers, which also need the kind, here "outlook"
// or "autenti". The stored revision is not filled in; an action that is checked against it gets it
// through extra.
Json manual(const char* kind, const char* action, Json extra = Json::object(),
            const char* organization = demo::kOrganizationId) {
  kit::JsonObjectBuilder body;
  body.set("organizationId", organization);
  body.set("kind", kind);
  body.set("action", action);
  for (const auto& member : extra.members()) body.set(member.key, member.value);
  return body.build();
}

// The deadline of the demo organization's first project, as the projects source names it.
constexpr const char* kProjectEntry = "project:b2d4f6a8-0c1e-4000-8000-000000000001";

// The fields of an Outlook "exportDate". The revision is the one the caller believes is stored:
// the cases here expect 1 to be accepted and 0 to answer 409. The date is fixed, so two calls for
// one entry mean the same day.
Json outlookExport(std::int64_t revision, const char* source = "projects",
                   const std::string& entry = kProjectEntry) {
  return Json{
      {"revision", revision}, {"source", source}, {"entry", entry}, {"date", "2024-03-10"}, {"locale", "pl"}};
}

// The same export as outlookExport() in the other function's terms: sourceKey and sourceId instead
// of source and entry, and no revision. Date and locale match, so one entry can be put to both
// functions and must get the same verdict.
Json googleExport(const char* source, const std::string& entry) {
  return google("export",
                Json{{"sourceKey", source}, {"sourceId", entry}, {"date", "2024-03-10"}, {"locale", "pl"}});
}

// A complete set of the ten Autenti fields. Only the secret is a parameter: passing blanks spoils
// exactly one field while the rest stay filled, and the default is a recognisable text that a
// later test searches for in the stored row.
Json autentiInput(const char* secret = "s3cr3t") {
  return Json{{"clientId", "c"},      {"secret", secret},   {"signer", "ala@demo.talvaris.test"},
              {"subject", "s"},       {"name", "n"},        {"audience", "a"},
              {"kid", "k"},           {"privateJwk", "{}"}, {"document", "DOCUMENT_PROCESS:1"},
              {"environment", "test"}};
}

TEST(CalendarArea, GoogleCalendarServesTheOrganizationsStaff) {
  // Each row names the caller, the function, the body and the expected answer. A signed-in caller
  // without access gets 403, a caller with no session 401. The member may read the status but has
  // no connected account, so the same export that succeeds for the owner answers 409. "rentals" is
  // no exporting source, hence 400.
  expectCalls({
      {"the owner's status", "owner", "google-calendar", google("status"), "none", true},
      {"a member's status", "member", "google-calendar", google("status"), "none", true},
      {"a portal user", "portal", "google-calendar", google("status"), "http 403", true},
      {"a stranger", "stranger", "google-calendar", google("status"), "http 403", true},
      {"nobody signed in", "anonymous", "google-calendar", google("status"), "http 401", true},
      {"the owner's start", "owner", "google-calendar", google("start", Json{{"locale", "pl"}}), "none",
       true},
      {"the owner's export", "owner", "google-calendar",
       google("export", Json{{"sourceKey", "projects"},
                             {"sourceId", kProjectEntry},
                             {"date", "2024-03-10"},
                             {"locale", "pl"}}),
       "none", true},
      {"an export of a rental", "owner", "google-calendar",
       google("export",
              Json{{"sourceKey", "rentals"}, {"sourceId", "r-1"}, {"date", "2024-03-10"}, {"locale", "pl"}}),
       "http 400", true},
      {"an export by a member not connected", "member", "google-calendar",
       google("export", Json{{"sourceKey", "projects"},
                             {"sourceId", kProjectEntry},
                             {"date", "2024-03-10"},
                             {"locale", "pl"}}),
       "http 409", true},
      {"the owner's disconnect", "owner", "google-calendar", google("disconnect"), "none", true},
  });
}

TEST(CalendarArea, ManualProvidersServeTheOwnerAloneAgainstTheStoredRevision) {
  // The revisions follow the seed: Outlook is stored at 1 and Autenti, not yet connected, counts
  // as 0. So connecting Autenti against 0 succeeds and against 4 is a conflict, while a secret of
  // two spaces is a bad request even though its revision matches. A member, who may use the Google
  // calendar, gets 403 here.
  expectCalls({
      {"the owner's status", "owner", "manual-providers", manual("outlook", "status"), "none", true},
      {"a member's status", "member", "manual-providers", manual("outlook", "status"), "http 403", true},
      {"a portal user", "portal", "manual-providers", manual("autenti", "status"), "http 403", true},
      {"nobody signed in", "anonymous", "manual-providers", manual("autenti", "status"), "http 401", true},
      {"an Outlook export", "owner", "manual-providers", manual("outlook", "exportDate", outlookExport(1)),
       "none", true},
      {"an export against an old revision", "owner", "manual-providers",
       manual("outlook", "exportDate", outlookExport(0)), "http 409", true},
      {"an export of a rental", "owner", "manual-providers",
       manual("outlook", "exportDate", outlookExport(1, "rentals")), "http 400", true},
      {"a member's export", "member", "manual-providers", manual("outlook", "exportDate", outlookExport(1)),
       "http 403", true},
      {"connecting Autenti", "owner", "manual-providers",
       manual("autenti", "connect", Json{{"revision", 0}, {"input", autentiInput()}}), "none", true},
      {"connecting with a blank field", "owner", "manual-providers",
       manual("autenti", "connect", Json{{"revision", 0}, {"input", autentiInput("  ")}}), "http 400", true},
      {"connecting against another revision", "owner", "manual-providers",
       manual("autenti", "connect", Json{{"revision", 4}, {"input", autentiInput()}}), "http 409", true},
      {"a document of an unconnected Autenti", "owner", "manual-providers",
       manual("autenti", "documentStatus", Json{{"revision", 0}, {"document", "DOCUMENT_PROCESS:1"}}),
       "http 409", true},
      {"disconnecting Outlook", "owner", "manual-providers",
       manual("outlook", "disconnect", Json{{"revision", 1}}), "none", true},
  });
}

// An export names an entry of the organization's own records, in every source that exports; another
// organization's record, an unknown one or a misnamed deadline is refused as an invalid export.
TEST(CalendarArea, AnExportNamesOnlyTheOrganizationsOwnEntries) {
  const std::string second = demo::kSecondOrganizationId;
  // Finds the id of a seeded row of the demo organization, so that the cases below do not depend
  // on fixed ids for tables whose ids the test does not know.
  const auto own = [](const char* table) {
    return lookUpSeeded([&](const kit::backend::testing::FakeBackend& backend) {
      return firstIdOf(backend, table, [](const Json& row) {
        const Json* organization = row.find("organization_id");
        // A row without an organization_id column is accepted too. Maintenance plans are tied to
        // their organization through a device, as the plan added further down shows, so asking for
        // the column alone would find none.
        return organization == nullptr || *organization == Json(demo::kOrganizationId);
      });
    });
  };
  // Stages and tasks share one table and differ by kind. The kind has to be matched here because
  // the entry's prefix must agree with it: "task:" in front of a stage's id is one of the refused
  // cases.
  const auto ownItem = [](const char* kind) {
    return lookUpSeeded([&](const kit::backend::testing::FakeBackend& backend) {
      return firstIdOf(backend, "project_work_items", [&](const Json& row) {
        return row["organization_id"] == Json(demo::kOrganizationId) && row["kind"] == Json(kind);
      });
    });
  };
  // One entry to export and whether it should be accepted. The verdict holds for Google and
  // Outlook alike, which is why there is a single flag.
  struct Entry {
    const char* name;
    const char* source;
    std::string entry;
    bool exported;
  };
  // Entries of "projects" carry a prefix for project, stage or task; the other sources take the
  // bare id. Ids ending in 091 and 092 belong to the second organization's rows below. The one
  // ending in 099 is added nowhere, so it stands for an unknown record.
  const std::vector<Entry> entries{
      {"an own project", "projects", kProjectEntry, true},
      {"an own stage", "projects", "stage:" + ownItem("stage"), true},
      {"an own task", "projects", "task:" + ownItem("task"), true},
      {"an own stage named as a task", "projects", "task:" + ownItem("stage"), false},
      {"an own work order", "machine_service_work_orders", demo::kWorkOrderInProgressId, true},
      {"an own assignment", "workforce", own("workforce_assignments"), true},
      {"an own maintenance plan", "maintenance", own("maintenance_plans"), true},
      {"an own service request", "service_requests", own("service_requests"), true},
      {"another organization's project", "projects", "project:b2d4f6a8-0c1e-4000-8000-000000000091", false},
      {"another organization's task", "projects", "task:b2d4f6a8-0c1e-4000-8000-000000000092", false},
      {"another organization's work order", "machine_service_work_orders",
       "f6a8b0c2-4d6e-4000-8000-000000000091", false},
      {"another organization's assignment", "workforce", "e1e1e1e1-0000-4000-8000-000000000091", false},
      {"another organization's maintenance plan", "maintenance", "f1a3b5c7-d9e1-4000-8000-000000000091",
       false},
      {"another organization's service request", "service_requests", "e5f7a9b1-3c5d-4000-8000-000000000091",
       false},
      {"a project named as a task", "projects", "task:b2d4f6a8-0c1e-4000-8000-000000000001", false},
      {"a deadline without its kind", "projects", "b2d4f6a8-0c1e-4000-8000-000000000001", false},
      {"an unknown service request", "service_requests", "e5f7a9b1-3c5d-4000-8000-000000000099", false},
  };
  // Each entry is asked of both functions, so the 17 entries become 34 calls, told apart by the
  // prefix of their names.
  std::vector<CallCase> cases;
  for (const Entry& e : entries) {
    cases.push_back({std::string("Google: ") + e.name, "owner", "google-calendar",
                     googleExport(e.source, e.entry), e.exported ? "none" : "http 400", true});
    // The revision is 1, the stored one, in each Outlook call. A refusal can then come only from
    // the entry; a stale revision would answer 409 and hide the 400 under test.
    cases.push_back({std::string("Outlook: ") + e.name, "owner", "manual-providers",
                     manual("outlook", "exportDate", outlookExport(1, e.source, e.entry)),
                     e.exported ? "none" : "http 400", true});
  }
  // The second organization's records, one of each source.
  const std::vector<std::pair<const char*, Json>> others{
      {"projects", Json{{"id", "b2d4f6a8-0c1e-4000-8000-000000000091"}, {"organization_id", second}}},
      {"project_work_items", Json{{"id", "b2d4f6a8-0c1e-4000-8000-000000000092"},
                                  {"organization_id", second},
                                  {"project_id", "b2d4f6a8-0c1e-4000-8000-000000000091"},
                                  {"kind", "task"}}},
      {"customers", Json{{"id", "c7a1e3f5-2b4d-4f6a-8c0e-000000000091"}, {"service_company_id", second}}},
      {"work_orders", Json{{"id", "f6a8b0c2-4d6e-4000-8000-000000000091"},
                           {"customer_id", "c7a1e3f5-2b4d-4f6a-8c0e-000000000091"}}},
      {"workforce_assignments",
       Json{{"id", "e1e1e1e1-0000-4000-8000-000000000091"}, {"organization_id", second}}},
      {"devices", Json{{"id", "a3b5c7d9-e1f3-4000-8000-000000000091"}, {"service_company_id", second}}},
      {"maintenance_plans", Json{{"id", "f1a3b5c7-d9e1-4000-8000-000000000091"},
                                 {"device_id", "a3b5c7d9-e1f3-4000-8000-000000000091"}}},
      {"service_requests", Json{{"id", "e5f7a9b1-3c5d-4000-8000-000000000091"}, {"organization_id", second}}},
  };
  // The second organization's rows have to exist during the calls. Without them its ids would be
  // refused merely as unknown, and the cases would not prove that ownership is checked. The work
  // order and the maintenance plan name no organization themselves; they reach it through the
  // customer and the device added with them.
  expectCalls(cases, [&](kit::backend::testing::FakeBackend& backend) {
    for (const auto& [table, row] : others) appendRow(backend, table, row);
  });
}

// A member exports only what the calendar shows them: "calendar.view" and the source's rights; an
// assignment with "technicians.view", or their own worker's with "technicians.self_service".
TEST(CalendarArea, AMemberExportsOnlyWhatTheirRightsShowThem) {
  // Like the lookup in the previous test, but the caller supplies the condition, since assignments
  // have to be chosen by worker and not only by organization.
  const auto own = [](const char* table, const std::function<bool(const Json&)>& match) {
    return lookUpSeeded(
        [&](const kit::backend::testing::FakeBackend& backend) { return firstIdOf(backend, table, match); });
  };
  const auto inOrganization = [](const Json& row) {
    const Json* organization = row.find("organization_id");
    return organization == nullptr || *organization == Json(demo::kOrganizationId);
  };
  // The worker record that ties the demo member's profile to the demo organization. Its id decides
  // which assignments are the member's own: it is written into kMine and excluded from
  // othersAssignment.
  const std::string myWorker = own("organization_workers", [](const Json& row) {
    return row["profile_id"] == Json(demo::kMemberId) &&
           row["organization_id"] == Json(demo::kOrganizationId);
  });
  // The id of an assignment that the setup below adds for the member's own worker, so the
  // self-service cases do not depend on the seed giving that worker one.
  const char* kMine = "e1e1e1e1-0000-4000-8000-0000000000a1";
  // An assignment in the same organization but of a different worker. It separates the two rights:
  // "technicians.view" reaches it, "technicians.self_service" must not.
  const std::string othersAssignment = own("workforce_assignments", [&](const Json& row) {
    return inOrganization(row) && row["worker_id"] != Json(myWorker);
  });
  // One export attempt together with the complete list of rights the member holds during it.
  struct Export {
    const char* name;
    std::vector<const char*> grants;
    const char* source;
    std::string entry;
    const char* expected;
  };
  // Sources appear once with all the rights they need and again with one missing, so each 403
  // points at a single right. A maintenance plan needs three: "calendar.view", "maintenance.view"
  // and "devices.view". For assignments the last case drops both technician rights and is refused
  // even on the member's own one.
  const std::vector<Export> exports{
      {"a project with both rights", {"calendar.view", "projects.view"}, "projects", kProjectEntry, "none"},
      {"a project without the calendar", {"projects.view"}, "projects", kProjectEntry, "http 403"},
      {"a project without projects.view", {"calendar.view"}, "projects", kProjectEntry, "http 403"},
      {"a work order",
       {"calendar.view", "machine_service_work_orders.view"},
       "machine_service_work_orders",
       demo::kWorkOrderInProgressId,
       "none"},
      {"a work order without its right",
       {"calendar.view"},
       "machine_service_work_orders",
       demo::kWorkOrderInProgressId,
       "http 403"},
      {"a plan",
       {"calendar.view", "maintenance.view", "devices.view"},
       "maintenance",
       own("maintenance_plans", [](const Json&) { return true; }),
       "none"},
      {"a plan without devices.view",
       {"calendar.view", "maintenance.view"},
       "maintenance",
       own("maintenance_plans", [](const Json&) { return true; }),
       "http 403"},
      {"a request",
       {"calendar.view", "service_requests.view"},
       "service_requests",
       own("service_requests", inOrganization),
       "none"},
      {"a request without its right",
       {"calendar.view"},
       "service_requests",
       own("service_requests", inOrganization),
       "http 403"},
      {"any assignment with the view",
       {"calendar.view", "technicians.view"},
       "workforce",
       othersAssignment,
       "none"},
      {"the own assignment by self-service",
       {"calendar.view", "technicians.self_service"},
       "workforce",
       kMine,
       "none"},
      {"another's assignment by self-service",
       {"calendar.view", "technicians.self_service"},
       "workforce",
       othersAssignment,
       "http 403"},
      {"an assignment without a right", {"calendar.view"}, "workforce", kMine, "http 403"},
  };
  // The rights differ from case to case and are written by the setup, so each case makes its own
  // expectCalls call instead of joining one shared table.
  for (const Export& e : exports) {
    expectCalls(
        {{e.name, "member", "google-calendar", googleExport(e.source, e.entry), e.expected, true}},
        [&](kit::backend::testing::FakeBackend& backend) {
          // Gives the member a connected Google account. Without it an allowed export would answer
          // 409, as the first test shows for a member who is not connected, and the expected
          // "none" could not be reached.
          appendRow(backend, "google_calendar_connections",
                    Json{{"id", "g-member"},
                         {"organization_id", demo::kOrganizationId},
                         {"profile_id", demo::kMemberId},
                         {"connected", true}});
          appendRow(backend, "workforce_assignments",
                    Json{{"id", kMine}, {"organization_id", demo::kOrganizationId}, {"worker_id", myWorker}});
          // One row per right, tied to the member and the organization. The id is made from the
          // key, for example "k-calendar.view", which keeps the rows of one case distinct.
          kit::JsonArrayBuilder grants;
          for (const char* key : e.grants) {
            grants.push(Json{{"id", std::string("k-") + key},
                             {"profile_id", demo::kMemberId},
                             {"service_company_id", demo::kOrganizationId},
                             {"capability_key", key}});
          }
          // Sets the whole table instead of adding to it. A right left over from the seed could
          // otherwise let a case through that expects 403.
          backend.setTable("organization_member_capabilities", std::move(grants).build());
        });
  }
}

// What one client call answers: the reply, or the failure's code.
template <class T>
std::string outcome(kit::ManualEventLoop& loop, kit::Future<T> future) {
  // The reply arrives through the event loop, so the loop has to run dry before the future is
  // looked at.
  loop.runUntilIdle();
  // With the loop idle nothing is left that could settle the future, so a call that never answers
  // shows up as "pending" in the failed comparison instead of hanging the test.
  if (!future.isReady()) return "pending";
  // An empty string stands for success, which lets a test compare a single value in both
  // directions.
  if (!future.hasError()) return "";
  try {
    // The error is held as an exception pointer; rethrowing it is the way to get its type back.
    // The two calendar failures give their code, and the general handler stands last so that it
    // takes only what they do not.
    std::rethrow_exception(future.error());
  } catch (const calendar::ManualProviderFailure& f) {
    return f.code();
  } catch (const calendar::GoogleCalendarFailure& f) {
    return f.code();
  } catch (const std::exception& e) {
    return e.what();
  }
}

// What each of the owner's commands leaves stored, read back: the provider's row of the organization with its
// revision raised (the typed credentials dropped), the export once per entry and day, the Google account
// disconnected; a command against the revision it replaced is refused.
TEST(CalendarArea, EachCommandStoresWhatItOwes) {
  // One backend and one session serve all the commands below, so each works on what the earlier
  // ones left, and the order of the steps matters.
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  auto client = kit::backend::Client::create(backend->config(), backend);
  signInAs(*backend, *client, loop, "owner");
  const std::string organization = demo::kOrganizationId;
  // Sends one call and waits for its verdict: "none" for success, otherwise a text such as "http
  // 409".
  const auto send = [&](const char* function, Json body) {
    return answerOf(loop, client->invoke(function, {.body = std::move(body)}));
  };

  // The body is kept because it is sent twice. The first time revision 0 matches and the row moves
  // to 1; the second time the same 0 is stale and answers 409.
  const Json connect = manual("autenti", "connect", Json{{"revision", 0}, {"input", autentiInput()}});
  ASSERT_EQ(send("manual-providers", connect), "none");
  // The row is keyed by organization and kind, joined with a colon, so an organization has one row
  // per provider.
  const Json autenti = storedRow(*backend, "manual_provider_connections", organization + ":autenti");
  expectColumns(
      autenti,
      {{"organization_id", organization}, {"kind", "autenti"}, {"connected", true}, {"revision", 1}});
  // Searches the whole row as text rather than one column, so the secret is found under whatever
  // name it might have been kept.
  EXPECT_EQ(kit::json::compact(autenti).find("s3cr3t"), std::string::npos) << "a typed secret was stored";
  EXPECT_EQ(send("manual-providers", connect), "http 409");

  // Disconnecting keeps the row and marks it: connected turns false and the revision goes from the
  // seeded 1 to 2, so a later command still has a revision to be checked against.
  ASSERT_EQ(send("manual-providers", manual("outlook", "disconnect", Json{{"revision", 1}})), "none");
  expectColumns(storedRow(*backend, "manual_provider_connections", organization + ":outlook"),
                {{"organization_id", organization}, {"connected", false}, {"revision", 2}});

  // Both calls must succeed. Repeating an export is not an error; it just must not add a second
  // row.
  for (int time = 0; time < 2; ++time)
    ASSERT_EQ(send("google-calendar", googleExport("projects", kProjectEntry)), "none");
  // Takes each row of the table without a filter, so the count of one also means that no other
  // command or seed wrote an export.
  const auto exports = selectRows(*backend, "calendar_exports", [](const Json&) { return true; });
  ASSERT_EQ(exports.size(), 1u) << "an entry's day is exported once";
  // The target names the person as well as the provider, "google:" followed by the profile id,
  // because a Google account is connected per person and not per organization.
  expectColumns(exports[0], {{"organization_id", organization},
                             {"target", std::string("google:") + demo::kOwnerId},
                             {"source_key", "projects"},
                             {"source_id", kProjectEntry},
                             {"date", "2024-03-10"}});

  // Comes after the exports, which need the connected account. The row is found by "g-", the
  // organization and the profile, and it stays in place with connected set to false.
  ASSERT_EQ(send("google-calendar", google("disconnect")), "none");
  expectColumns(storedRow(*backend, "google_calendar_connections",
                          std::string("g-") + organization + "-" + demo::kOwnerId),
                {{"organization_id", organization}, {"profile_id", demo::kOwnerId}, {"connected", false}});
}

TEST(CalendarArea, TheAdaptersReadTheStandInsAnswers) {
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  auto client = kit::backend::Client::create(backend->config(), backend);
  signInAs(*backend, *client, loop, "owner");
  // The local object hides the helper function google() for the rest of this test, and manual
  // further down does the same to manual(). The calls here go through the application's own
  // adapters, not through hand-built bodies.
  calendar::SupabaseGoogleCalendarConnection google(client);
  kit::Future<calendar::GoogleCalendarStatus> status =
      google.status(OrganizationId::require(demo::kOrganizationId));
  // Has to come before value() is read: outcome() is what runs the loop until the reply is there.
  EXPECT_EQ(outcome(loop, status), "");
  EXPECT_EQ(status.value(), (calendar::GoogleCalendarStatus{true, true}));
  kit::Future<std::string> start = google.start(OrganizationId::require(demo::kOrganizationId), "pl");
  EXPECT_EQ(outcome(loop, start), "");
  // The address is checked by the application's own rule for an authorization page on the default
  // host, not against a fixed text, so its query may differ.
  EXPECT_TRUE(calendar::isGoogleAuthorizationAddress(
      start.value(), calendar::SupabaseGoogleCalendarConnection::kDefaultAuthorizationHost));
  calendar::SupabaseManualProviderClient manual(client);
  // Revision 9 cannot match the seeded 1. The test shows that the adapter turns this refusal into
  // the code the application knows, MANUAL_CONFLICT, where the raw call gave "http 409".
  kit::Future<Json> conflict =
      manual.call(OrganizationId::require(demo::kOrganizationId), calendar::ManualProviderKind::outlook,
                  "exportDate", {{"revision", Json(9)}, {"source", Json("projects")}});
  EXPECT_EQ(outcome(loop, conflict), "MANUAL_CONFLICT");
}

TEST(CalendarArea, TheSignedPdfOpensAndRendersWithThePdfTools) {
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  auto client = kit::backend::Client::create(backend->config(), backend);
  signInAs(*backend, *client, loop, "owner");
  calendar::SupabaseManualProviderClient manual(client);
  using calendar::ManualProviderKind;
  // A signed document can be fetched only from a connected Autenti, so the connection comes first.
  // It raises the stored revision from 0 to 1, which is the number the next call has to send.
  ASSERT_EQ(
      outcome(loop, manual.call(OrganizationId::require(demo::kOrganizationId), ManualProviderKind::autenti,
                                "connect", {{"revision", Json(0)}, {"input", autentiInput()}})),
      "");
  kit::Future<Json> reply =
      manual.call(OrganizationId::require(demo::kOrganizationId), ManualProviderKind::autenti, "signedPdf",
                  {{"revision", Json(1)}, {"document", Json("DOCUMENT_PROCESS:1")}});
  ASSERT_EQ(outcome(loop, reply), "");
  // The test saver: the bytes the card would hand over, written where the tools read them.
  const std::string bytes = calendar::signedPdfBytes(reply.value());
  // The process id in the folder name keeps test processes that run at the same time from writing
  // into each other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-pdf-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path pdf = folder / calendar::kSignedPdfFileName;
  // Gets both the path and the bytes; the renderer below reads the file from that same path.
  expectReadablePdf(pdf, bytes);
  // Renders at 20 dots per inch, which is enough to prove the pages can be drawn and keeps the run
  // short. The paths are quoted in case the temporary folder has a space in its name, and "page"
  // is the prefix from which the tool makes page-1.png.
  const std::string render =
      "pdftoppm -png -r 20 '" + pdf.string() + "' '" + (folder / "page").string() + "' 2>&1";
  // This check and the next use EXPECT rather than ASSERT, so a failed rendering is reported and
  // the folder is still removed.
  EXPECT_EQ(std::system(render.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "page-1.png"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace talvaris::localbackend
