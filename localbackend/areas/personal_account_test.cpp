// The personal account's demo data through the application's stores, signed in on the wire.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/legal/legal_markdown.h"
#include "src/legal/platform_settings_store.h"
#include "src/modules/personal_account/data/data_lifecycle_store.h"
#include "src/modules/personal_account/data/industrial_network_directory.h"
#include "src/modules/personal_account/data/privacy_notice.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {
namespace {

using personal_account::acknowledgeMyPrivacyNotice;
using personal_account::DataLifecycleAction;
using personal_account::DataLifecycleCase;
using personal_account::DataLifecycleCaseId;
using personal_account::getMyPrivacyNotice;
using personal_account::SupabaseDataLifecycleStore;
using personal_account::SupabaseIndustrialNetworkDirectory;

// Sets the areas up by hand from localAreas(), unlike the tests below, to prove that the personal
// account is among the registered ones. Both areas are needed: one for signing in, the other for
// the documents.
TEST(PersonalAccountArea, PublishedLegalDocumentsLoadThroughTheStore) {
  talvaris::testing::OrganizationContextTestWorld world;
  bool found = false;
  for (LocalArea& area : localAreas()) {
    if (area.name != "accounts" && area.name != "personal_account") continue;
    // Remembers a match across the whole loop. Without this check, a missing registration would
    // only show later as a failed call that is harder to read.
    found = found || area.name == "personal_account";
    area.seed(*world.backend);
    area.install(*world.backend);
  }
  ASSERT_TRUE(found);
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");

  SupabasePlatformSettingsStore store(world.client);
  // The three reads are queued together and answered by one run of the loop; none of them depends
  // on another. None of the results may be read before that run.
  auto polish = store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "pl");
  auto english = store.getPublishedLegalDocument(PlatformLegalDocumentKey::terms, "en");
  auto german = store.getPublishedLegalDocument(PlatformLegalDocumentKey::privacyPolicy, "de");
  world.loop.runUntilIdle();
  // Two different questions: first whether the call succeeded, then whether it found a document.
  // The values below may only be read when both are true.
  ASSERT_TRUE(polish.hasValue());
  ASSERT_TRUE(polish.value().has_value());
  EXPECT_EQ(polish.value()->displayName, "Regulamin");
  // The seeded text has a title, an operator line, a second heading and a numbered list, which
  // makes four blocks. A lower count would mean that the line breaks were lost on the way or that
  // the parser merged parts.
  EXPECT_GE(parseLegalMarkdown(polish.value()->contentMarkdown).blocks.size(), 4u);
  ASSERT_TRUE(english.hasValue());
  EXPECT_EQ(english.value()->displayName, "Terms of service");
  ASSERT_TRUE(german.hasValue());
  // The privacy policy is seeded in Polish only, so German must be a successful answer without a
  // document, neither an error nor the Polish text.
  EXPECT_EQ(german.value(), std::nullopt);
}

// One long walk through a signed-in owner's account: requests, export, notice and network. The
// steps build on each other, since the number of cases at the end depends on what was prepared and
// confirmed before.
TEST(PersonalAccountArea, DataRequestsPrepareOncePerRequestIdAndConfirm) {
  talvaris::testing::OrganizationContextTestWorld world;
  installLocalAreas(*world.backend, {"accounts", "personal_account"});
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");

  SupabaseDataLifecycleStore store(world.client);
  auto organizations = store.organizations();
  // Both calls are queued before the loop runs, as with an impatient second click. The second must
  // get the case that the first one made, hence the equal ids below.
  auto first = store.prepare(std::nullopt, DataLifecycleAction::erase, "req-a");
  auto again = store.prepare(std::nullopt, DataLifecycleAction::erase, "req-a");
  world.loop.runUntilIdle();
  ASSERT_TRUE(organizations.hasValue());
  EXPECT_EQ(organizations.value().size(), 2u);
  ASSERT_TRUE(first.hasValue());
  ASSERT_TRUE(again.hasValue());
  EXPECT_EQ(first.value().id, again.value().id);
  EXPECT_EQ(first.value().status, "prepared");
  // Passes the whole prepared case, because confirming needs its revision as well as its id. The
  // loop has to finish the preparation first, or there would be no value to pass.
  auto confirmed = store.confirm(std::nullopt, first.value());
  world.loop.runUntilIdle();
  ASSERT_TRUE(confirmed.hasValue());
  EXPECT_EQ(confirmed.value().status, "accepted");
  auto cases = store.cases(std::nullopt, std::nullopt);
  // This is the seeded return case. The one prepared above asks for erasure, and the export would
  // refuse it.
  auto exported = store.accountExport(DataLifecycleCaseId::require("d1a00000-0000-4000-8000-000000000001"));
  world.loop.runUntilIdle();
  ASSERT_TRUE(cases.hasValue());
  // The seeded accepted case plus the one just confirmed. A third would mean that the repeated
  // request id had made a case of its own which was listed too.
  EXPECT_EQ(cases.value().size(), 2u);
  ASSERT_TRUE(exported.hasValue());
  EXPECT_TRUE(exported.value()["profile"].isObject());

  auto notice = getMyPrivacyNotice(world.client);
  world.loop.runUntilIdle();
  ASSERT_TRUE(notice.hasValue());
  ASSERT_TRUE(notice.value().has_value());
  // Nobody has acknowledged anything in the seeded data, so the first read must say so. Only then
  // does the second read prove that the acknowledgement was stored.
  EXPECT_FALSE(notice.value()->acknowledged);
  // Sends back the id from the notice just read. The backend accepts the current version only, so
  // a fixed id would tie this test to one version.
  auto acknowledged = acknowledgeMyPrivacyNotice(world.client, notice.value()->id);
  world.loop.runUntilIdle();
  ASSERT_TRUE(acknowledged.hasValue());
  auto reread = getMyPrivacyNotice(world.client);
  world.loop.runUntilIdle();
  EXPECT_TRUE(reread.value()->acknowledged);

  SupabaseIndustrialNetworkDirectory directory(world.client);
  auto listed =
      directory.setListing(OrganizationId::require(demo::kOrganizationId), std::string("Serwis obrabiarek"));
  world.loop.runUntilIdle();
  ASSERT_TRUE(listed.hasValue());
  auto network = directory.list(std::nullopt);
  world.loop.runUntilIdle();
  ASSERT_TRUE(network.hasValue());
  // The organization is already one of the two seeded listings, so setting it again replaces its
  // row. Three rows here would mean that the old one had been kept.
  EXPECT_EQ(network.value().size(), 2u);
}

// A request an owner prepares for their organization is stored for it: it confirms in that scope (once: the
// revision it was prepared at is stale after), and then lists there, not among the personal ones.
TEST(PersonalAccountArea, AnOrganizationsDataRequestIsStoredForItConfirmsAndListsThere) {
  talvaris::testing::OrganizationContextTestWorld world;
  installLocalAreas(*world.backend, {"accounts", "personal_account"});
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");
  const OrganizationId organization = OrganizationId::require(demo::kOrganizationId);
  SupabaseDataLifecycleStore store(world.client);

  auto prepared = store.prepare(organization, DataLifecycleAction::returnData, "req-org");
  world.loop.runUntilIdle();
  ASSERT_TRUE(prepared.hasValue());
  const DataLifecycleCase made = prepared.value();
  // Looks at the stored row itself, not at the reply, which carries no organization. This is where
  // a case stored without its organization would be noticed.
  expectColumns(storedRow(*world.backend, "data_lifecycle_cases", made.id.value()),
                {{"organization_id", demo::kOrganizationId},
                 {"profile_id", demo::kOwnerId},
                 {"action", "return"},
                 {"status", "prepared"},
                 {"revision", made.revision}});

  // Confirms in the scope the case was prepared in. With no organization given, the same id and
  // revision would not match, because the scope is part of the condition.
  auto confirmed = store.confirm(organization, made);
  world.loop.runUntilIdle();
  ASSERT_TRUE(confirmed.hasValue());
  EXPECT_EQ(confirmed.value().status, "accepted");
  EXPECT_EQ(confirmed.value().revision, made.revision + 1);
  expectColumns(
      storedRow(*world.backend, "data_lifecycle_cases", made.id.value()),
      {{"organization_id", demo::kOrganizationId}, {"status", "accepted"}, {"revision", made.revision + 1}});
  // Called directly instead of through the store, so that the error code can be compared. It
  // repeats the old revision: made at 1, the case now stands at 2 and is no longer prepared.
  EXPECT_EQ(answerOf(world.loop, world.client->rpc("confirm_my_data_lifecycle_case",
                                                   kit::Json{{"organization_id_input", demo::kOrganizationId},
                                                             {"case_id_input", made.id.value()},
                                                             {"expected_revision_input", made.revision}})),
            "40001");

  // Asks for both scopes with the same person signed in, so a difference between the lists can
  // only come from the organization.
  auto inOrganization = store.cases(organization, std::nullopt);
  auto personal = store.cases(std::nullopt, std::nullopt);
  world.loop.runUntilIdle();
  ASSERT_TRUE(inOrganization.hasValue());
  ASSERT_TRUE(personal.hasValue());
  // Searches by id instead of comparing sizes, so the seeded personal case has no influence on the
  // result.
  auto holds = [&](const std::vector<DataLifecycleCase>& cases) {
    return std::any_of(cases.begin(), cases.end(),
                       [&](const DataLifecycleCase& c) { return c.id == made.id; });
  };
  EXPECT_TRUE(holds(inOrganization.value()));
  EXPECT_FALSE(holds(personal.value()));
}

// The seeded application has several null fields, such as the phone and the assigned programme, so
// this also shows that the repository can read a row with gaps. The text status "approved" must
// arrive as the matching enum value.
TEST(PersonalAccountArea, TheOwnersProgrammeApplicationLoadsThroughTheRepository) {
  talvaris::testing::OrganizationContextTestWorld world;
  installLocalAreas(*world.backend, {"accounts", "personal_account"});
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");
  CommercialConfigurationRepository repository(world.client);
  auto application = repository.getMyRecruitmentApplication();
  world.loop.runUntilIdle();
  ASSERT_TRUE(application.hasValue());
  ASSERT_TRUE(application.value().has_value());
  EXPECT_EQ(application.value()->companyName, "Serwis Maszyn Nowak");
  EXPECT_EQ(application.value()->status, RecruitmentApplicationStatus::approved);
}

// Goes through the area's calls by role, with the answer each must give. Refusals stand beside
// calls that succeed, so that a handler refusing everyone would fail here too.
TEST(PersonalAccountArea, TheCallsRefuseWhomTheyMust) {
  constexpr const char* kOwnersReturnCase = "d1a00000-0000-4000-8000-000000000001";
  constexpr const char* kPreparedCase = "d1a00000-0000-4000-8000-0000000000aa";
  // No parameters at all. For the case calls this means the personal scope, and for the network
  // list the first page. The anonymous rows use it to show that the missing session is what gets
  // reported.
  const kit::Json none = kit::Json::object();
  const kit::Json organization{{"organization_id_input", demo::kOrganizationId}};
  // The action and the organization are the only things that vary; the request id is fixed. The
  // unknown action "sell" is refused before that id is looked at.
  auto prepare = [](const char* action, kit::Json organizationId) {
    return kit::Json{
        {"organization_id_input", organizationId}, {"action_input", action}, {"request_id_input", "r-1"}};
  };
  // Names the personal scope and the prepared case, and leaves the revision open. With the case at
  // revision 1, confirm(1) fits and confirm(2) is the stale expectation that must give 40001.
  auto confirm = [&](int revision) {
    return kit::Json{{"organization_id_input", kit::Json()},
                     {"case_id_input", kPreparedCase},
                     {"expected_revision_input", revision}};
  };
  // The seeded data holds only a case that is already accepted, so without this row there would be
  // nothing to confirm. It belongs to the owner and is an erase case, which also serves the
  // refused export.
  auto withPreparedCase = [&](kit::backend::testing::FakeBackend& backend) {
    appendRow(backend, "data_lifecycle_cases",
              kit::Json{{"id", kPreparedCase},
                        {"profile_id", demo::kOwnerId},
                        {"organization_id", nullptr},
                        {"action", "erase"},
                        {"status", "prepared"},
                        {"revision", 1},
                        {"request_id", "seed-2"},
                        {"due_at", nullptr}});
  };
  // One set of parameters for three callers: anonymous is refused for having no session, the
  // member for not owning the case, and the owner gets the export.
  const kit::Json returnCase{{"case_id_input", kOwnersReturnCase}};
  // The member who confirms the owner's case gets 40001 and not 42501, because a foreign case
  // simply matches no row. Naming an organization is different: there the role is checked first,
  // and a member is refused with 42501. The prepared case is supplied by the function passed after
  // the rows.
  expectCalls(
      {
          {"owned organizations: anonymous", "anonymous", "list_my_data_lifecycle_organizations", none,
           "PGRST301"},
          {"confirmed cases: anonymous", "anonymous", "list_my_confirmed_data_lifecycle_cases", none,
           "PGRST301"},
          {"confirmed cases of an organization: a member", "member", "list_my_confirmed_data_lifecycle_cases",
           organization, "42501"},
          {"preparing: anonymous", "anonymous", "prepare_my_data_lifecycle_case",
           prepare("erase", kit::Json()), "PGRST301"},
          {"preparing: an unknown action", "owner", "prepare_my_data_lifecycle_case",
           prepare("sell", kit::Json()), "22023"},
          {"preparing for an organization: a member", "member", "prepare_my_data_lifecycle_case",
           prepare("erase", kit::Json(demo::kOrganizationId)), "42501"},
          {"preparing", "owner", "prepare_my_data_lifecycle_case", prepare("erase", kit::Json()), "none"},
          {"confirming: anonymous", "anonymous", "confirm_my_data_lifecycle_case", confirm(1), "PGRST301"},
          {"confirming against another revision", "owner", "confirm_my_data_lifecycle_case", confirm(2),
           "40001"},
          {"confirming another person's case", "member", "confirm_my_data_lifecycle_case", confirm(1),
           "40001"},
          {"confirming", "owner", "confirm_my_data_lifecycle_case", confirm(1), "none"},
          {"history: anonymous", "anonymous", "list_my_data_lifecycle_history", none, "PGRST301"},
          {"files: anonymous", "anonymous", "list_my_data_lifecycle_files", none, "PGRST301"},
          {"files of an organization: a member", "member", "list_my_data_lifecycle_files", organization,
           "42501"},
          {"the export: anonymous", "anonymous", "get_my_data_lifecycle_account_export", returnCase,
           "PGRST301"},
          {"the export: another person's case", "member", "get_my_data_lifecycle_account_export", returnCase,
           "42501"},
          {"the export: an erase case", "owner", "get_my_data_lifecycle_account_export",
           kit::Json{{"case_id_input", kPreparedCase}}, "42501"},
          {"the export", "owner", "get_my_data_lifecycle_account_export", returnCase, "none"},
          {"the notice: anonymous", "anonymous", "get_my_privacy_notice", none, "PGRST301"},
          {"acknowledging: anonymous", "anonymous", "acknowledge_my_privacy_notice",
           kit::Json{{"version_id_input", "5e1f0000-0000-4000-8000-000000000001"}}, "PGRST301"},
          {"acknowledging another notice", "member", "acknowledge_my_privacy_notice",
           kit::Json{{"version_id_input", "5e1f0000-0000-4000-8000-000000000000"}}, "22023"},
          {"acknowledging", "member", "acknowledge_my_privacy_notice",
           kit::Json{{"version_id_input", "5e1f0000-0000-4000-8000-000000000001"}}, "none"},
          {"the network: anonymous", "anonymous", "list_industrial_network_organizations", none, "PGRST301"},
          {"the network: a stranger", "stranger", "list_industrial_network_organizations", none, "none"},
          {"listing: a member", "member", "set_industrial_network_listing",
           kit::Json{{"organization_id_input", demo::kOrganizationId}, {"activity_category_input", "CNC"}},
           "42501"},
          {"listing", "owner", "set_industrial_network_listing",
           kit::Json{{"organization_id_input", demo::kOrganizationId}, {"activity_category_input", "CNC"}},
           "none"},
          {"a legal document: anonymous", "anonymous", "public_get_legal_document",
           kit::Json{{"document_key_input", "terms"}, {"language_code_input", "pl"}}, "none"},
      },
      withPreparedCase);
}

}  // namespace
}  // namespace talvaris::localbackend
