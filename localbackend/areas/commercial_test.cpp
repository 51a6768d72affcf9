// The commercial area through the application's repositories, signed in on the wire: only the platform
// operator reads and writes the preset catalogue and the commercial configuration; every write is checked
// against the revisions it was made from; a version a plan uses cannot be deleted; the command pair binds
// the grant to the whole command.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/areas/commerce_commands.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/commerce/subscription_order_repository.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/module_presets/data/module_presets.h"
#include "src/modules/platform_admin/logic/subscription_payments.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using module_presets::DurablePresetCatalogEntry;
using module_presets::PresetCatalogDefinition;
using module_presets::PresetCatalogVisibility;
using module_presets::SupabaseDurablePresetCatalogRepository;

// Runs the preset, plan, programme, discount and payment calls against a fake backend and compares
// their outcome with stored rows, returned values or a short refusal text. Some tests build a
// world, sign in and work through the repositories; a successful write there leaves the object it
// was given out of date, so the next write on the same record needs a fresh read or a revision
// raised by hand. Others list single calls in tables for expectCalls, and expectCommands first
// stores the grant that a command runs under. The role signed in last decides the answer, so the
// order of sign-ins within one world matters.
struct CommercialAreaWorld : LocalAreasWorld {
  CommercialAreaWorld() : LocalAreasWorld({"accounts", "people", "commercial"}) {}
  // The backend's error code of a refused call, or "" when it went through.
  template <class T>
  std::string refusal(kit::Future<T> future) {
    // The call makes its progress on the loop, so the loop has to be drained before the future is
    // asked for an error. Asked earlier, a call still under way would have no error yet and would
    // look like one that went through.
    loop.runUntilIdle();
    if (!future.hasError()) return "";
    try {
      // The error is held as an exception pointer, so it is thrown again here to let the catch
      // clauses sort it by type.
      std::rethrow_exception(future.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (const kit::backend::FunctionError& e) {
      // Calls to a backend function fail with an HTTP status instead of a database code. The
      // prefix keeps the two apart in expectations: a stale revision reads "40001" from a database
      // call and "HTTP 409" from the financial function.
      return "HTTP " + std::to_string(e.status());
    } catch (...) {
      // An error of neither kind becomes text as well, so the comparison in the test fails and
      // prints the description instead of an exception leaving the test body.
      return "other: " + kit::describeException(std::current_exception());
    }
  }
  // The three repositories share the one client that the base class has set up before these
  // members are built. A sign-in on that client therefore changes the caller for all three at
  // once.
  SupabaseDurablePresetCatalogRepository presets{client};
  CommercialConfigurationRepository commerce{client};
  // Order calls go through a command gateway rather than straight to the client. Review and
  // settings refusals come back from it as database codes, proof and refund refusals as HTTP
  // statuses, and the expectations below differ accordingly.
  SubscriptionOrderRepository orders{std::make_shared<SupabaseCommerceCommandGateway>(client)};
};

// Finds one version in a catalogue list, or gives nullptr when it is absent. The result points
// into the caller's vector, so it dies when that vector is assigned a new list; tests that read
// the list again copy the entry out first.
const DurablePresetCatalogEntry* byVersion(const std::vector<DurablePresetCatalogEntry>& entries,
                                           const std::string& versionNumberAndKey) {
  for (const DurablePresetCatalogEntry& e : entries) {
    // The search text is the preset key, a hash sign and the version number: key "service_cmms"
    // with version 2 matches "service_cmms#2". The key alone would be ambiguous, as one preset has
    // several versions in the list.
    if (e.definition.key.value() + "#" + std::to_string(e.definition.versionNumber) == versionNumberAndKey)
      return &e;
  }
  return nullptr;
}

// Puts the same reads to two roles in one world. The organization owner gets 42501, the database
// code for insufficient privilege, and the operator then gets the data, which shows that the
// refusals came from the role and not from the calls.
TEST(CommercialArea, OnlyThePlatformOperatorReadsTheCatalogueAndTheConfiguration) {
  CommercialAreaWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  EXPECT_EQ(world.refusal(world.presets.listPresets()), "42501");
  EXPECT_EQ(world.refusal(world.commerce.getDistributionTargetsForOwner(std::nullopt)), "42501");
  EXPECT_EQ(world.refusal(world.commerce.getOrganizationCommercialSnapshotForOwner(
                OrganizationId::require(demo::kOrganizationId))),
            "42501");
  EXPECT_EQ(world.settle(world.commerce.getPublicProgramAvailability()).betaRemaining, 20)
      << "availability is public";

  // Signing in again replaces the owner's session on the same client, so the reads from here on
  // are the operator's.
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const auto entries = world.settle(world.presets.listPresets());
  // The count covers versions, not presets: service_cmms alone contributes two of the seven
  // entries. Later tests lean on this number when they add and delete a version.
  ASSERT_EQ(entries.size(), 7u);
  // Stops the test here if the version is missing, because the next line dereferences the pointer.
  ASSERT_NE(byVersion(entries, "service_cmms#2"), nullptr);
  EXPECT_TRUE(byVersion(entries, "service_cmms#2")->isEditableDraft());
  EXPECT_FALSE(byVersion(entries, "service_cmms#1")->isEditableDraft());
  const auto plans = world.settle(world.commerce.getBasePlansForPlatformOwner());
  // The size is asserted, not merely expected, because plans[0] is read next and would be out of
  // bounds on an empty list.
  ASSERT_EQ(plans.size(), 3u);
  EXPECT_EQ(plans[0].code, "professional") << "highest order first";
  EXPECT_EQ(plans[0].maxActiveResources, 100);
  EXPECT_EQ(world.settle(world.commerce.getModulesForPlatformOwner()).size(), 7u);
  EXPECT_EQ(world.settle(world.commerce.getTechnicalCatalogRegistryForOwner()).size(), 7u);
  EXPECT_EQ(world.settle(world.commerce.getAccessProgramsForPlatformOwner()).size(), 2u);
  // A missing argument asks for the targets without narrowing them. The demo data holds a single
  // one; the catalogue test further down counts from it.
  const auto targets = world.settle(world.commerce.getDistributionTargetsForOwner(std::nullopt));
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].organizationId, demo::kOrganizationId);
  EXPECT_TRUE(world.settle(world.commerce.getOrganizationCommercialSnapshotForOwner(
      OrganizationId::require(demo::kOrganizationId))));
}

// Walks one preset through edit, publish, next version, delete and archive. The steps depend on
// each other: version 3 can be made once version 2 is no longer a draft, and the count at the end
// balances because version 3 is deleted again.
TEST(CommercialArea, PresetWritesFollowTheRevisionsAndTheLifecycle) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  auto entries = world.settle(world.presets.listPresets());
  // Both entries are copied, not kept as pointers, because the list is assigned anew further down
  // and because their old revisions are needed for the refusals.
  const DurablePresetCatalogEntry draft = *byVersion(entries, "service_cmms#2");
  const DurablePresetCatalogEntry published = *byVersion(entries, "service_cmms#1");

  PresetCatalogDefinition recipe = draft.definition;
  recipe.displayName = "Serwis CMMS 2";
  // This write succeeds and moves the revisions on. The variable draft keeps the old ones, so
  // repeating the identical call on the next line is refused with 40001 although nothing else
  // about it has changed.
  world.settle(world.presets.updateDraft(draft, recipe));
  EXPECT_EQ(world.refusal(world.presets.updateDraft(draft, recipe)), "40001") << "stale revisions";
  EXPECT_EQ(world.refusal(world.presets.updateDraft(published, recipe)), "40001")
      << "the preset revision moved for every version";
  // The recipe still carries the key service_cmms, so creating a preset from it collides with the
  // existing one and gives 23505, the code for a unique violation.
  EXPECT_EQ(world.refusal(world.presets.createDraft(recipe)), "23505") << "the key is taken";

  // Reads the list again to obtain the revisions that the edit produced. Without this the two
  // calls below would be refused as stale before the lifecycle rules came into play.
  entries = world.settle(world.presets.listPresets());
  const DurablePresetCatalogEntry updated = *byVersion(entries, "service_cmms#2");
  EXPECT_EQ(updated.definition.displayName, "Serwis CMMS 2");
  EXPECT_EQ(world.refusal(world.presets.createNextVersion(updated)), "55000") << "a draft exists already";
  // Publishing version 2 ends its life as the open draft. That is what lets createNextVersion
  // succeed below, where the same call was refused with 55000 a line earlier.
  world.settle(world.presets.publishVersion(updated, PresetCatalogVisibility::publicCatalog, {}));

  entries = world.settle(world.presets.listPresets());
  // The returned id is kept so that the entry found as "service_cmms#3" can be shown to be the
  // version this call made, and not merely one with a fitting number.
  const PresetVersionId next =
      world.settle(world.presets.createNextVersion(*byVersion(entries, "service_cmms#2")));
  entries = world.settle(world.presets.listPresets());
  const DurablePresetCatalogEntry third = *byVersion(entries, "service_cmms#3");
  EXPECT_EQ(third.versionId, next);
  EXPECT_TRUE(third.isCurrentVersion);
  // A new version takes over as the current one at once, while it is still a draft, so exactly one
  // of versions 2 and 3 carries the mark.
  EXPECT_FALSE(byVersion(entries, "service_cmms#2")->isCurrentVersion);

  // Version 1 is a base plan's; the new draft is nobody's.
  EXPECT_EQ(world.refusal(world.presets.deleteUnusedVersion(*byVersion(entries, "service_cmms#1"))), "23503");
  world.settle(world.presets.deleteUnusedVersion(third));
  // Seven entries at the start, plus version 3, minus version 3. A delete that answered without
  // removing the row would leave eight.
  EXPECT_EQ(world.settle(world.presets.listPresets()).size(), 7u);

  // This entry predates the delete above but belongs to another preset, whose revisions did not
  // move, so it can still be used for a write.
  const DurablePresetCatalogEntry individual = *byVersion(entries, "termo_serwis#1");
  // Even the narrow owner-only visibility does not make this publishable, so the refusal depends
  // on the kind of preset and not on who would see it.
  EXPECT_EQ(world.refusal(world.presets.publishVersion(individual, PresetCatalogVisibility::ownerOnly, {})),
            "22023")
      << "an individual preset is never published";
  // The same copy is accepted here, which also shows that the refused publish left the preset's
  // revisions alone.
  world.settle(world.presets.archivePreset(individual));
  entries = world.settle(world.presets.listPresets());
  EXPECT_TRUE(byVersion(entries, "termo_serwis#1")->presetArchivedAt.has_value());
}

// Covers creating, archiving and deleting plans. A refused command must leave the plan as it was:
// basic is first used in a refused archive and then deleted with its original revision.
TEST(CommercialArea, PlanCommandsAreCheckedAgainstTheirRevision) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const auto plans = world.settle(world.commerce.getBasePlansForPlatformOwner());
  // The list runs from the highest display order down, so index 1 is the plan after
  // "professional". It is a draft that was never published, which the successful delete at the end
  // relies on.
  const CommercialBasePlan basic = plans[1];
  const CommercialBasePlanId id =
      world.settle(world.commerce.createBasePlan(kit::Json{{"code", "start"}, {"name", "Start"}}));
  EXPECT_NE(id, basic.id);
  EXPECT_EQ(world.settle(world.commerce.getBasePlansForPlatformOwner()).size(), 4u);

  // The copy claims a revision five ahead of the stored one. Its refusal shows that the check asks
  // for equality: a number that is too high fails just as an old one does.
  CommercialBasePlan stale = basic;
  stale.revision = basic.revision + 5;
  EXPECT_EQ(world.refusal(world.commerce.archiveBasePlan(stale)), "40001");
  // The revision passed is the current one, so 55000 speaks of the plan's past and not of a stale
  // read. Having been published rules out deletion; archiving remains open to such a plan.
  EXPECT_EQ(world.refusal(world.commerce.deleteUnusedBasePlan(plans[0])), "55000") << "published once";
  world.settle(world.commerce.deleteUnusedBasePlan(basic));
  // Three plans at first, four after "start" was created, three again after basic was deleted. The
  // two refused commands in between changed nothing in the count.
  EXPECT_EQ(world.settle(world.commerce.getBasePlansForPlatformOwner()).size(), 3u);
}

TEST(CommercialArea, ProgrammeChangesFollowTheirRevision) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  // The first programme in the list is the beta one, whose free places the public availability
  // reports.
  const CommercialAccessProgram beta = world.settle(world.commerce.getAccessProgramsForPlatformOwner())[0];
  // The programme is passed whole besides its id because its revision goes with the command.
  // Afterwards beta is out of date, and the next line uses it on purpose.
  world.settle(world.commerce.setAccessProgramStatus(beta.id, "draft", beta));
  EXPECT_EQ(world.refusal(world.commerce.setAccessProgramStatus(beta.id, "active", beta)), "40001")
      << "the programme moved to its next revision";
  const CommercialAccessProgram closed = world.settle(world.commerce.getAccessProgramsForPlatformOwner())[0];
  EXPECT_EQ(closed.status, "draft");
  // The public count follows the programme's status: 20 places while the programme is active, as
  // the first test sees, and 0 once it is back in draft.
  EXPECT_EQ(world.settle(world.commerce.getPublicProgramAvailability()).betaRemaining, 0);
  // Sends the freshly read revision, so that the unknown status is the one thing wrong. With beta
  // the answer would be 40001 and the status would go untested.
  EXPECT_EQ(world.refusal(world.commerce.setAccessProgramStatus(beta.id, "someday", closed)), "22023");
}

TEST(CommercialArea, CatalogueEntriesAreTheOperatorsWithUniqueKeysAndTheirTargets) {
  CommercialAreaWorld world;
  // Builds the parameters of a catalogue entry where just the module key varies. The null id asks
  // for a new entry rather than a change to an existing one.
  auto entry = [](const char* key) {
    kit::JsonObjectBuilder params;
    params.set("catalog_id_input", nullptr);
    params.set("module_key_input", key);
    params.set("name_input", "Wypożyczalnia");
    params.set("module_type_input", "business");
    params.set("lifecycle_status_input", "draft");
    params.set("visibility_input", "selected_organizations");
    params.set("display_order_input", 9);
    // The single target goes with the "selected_organizations" visibility, and it accounts for the
    // distribution targets growing from one to two at the end.
    params.set("target_organization_ids_input", kit::Json::array({demo::kOrganizationId}));
    return params.build();
  };
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  EXPECT_EQ(world.refusal(world.client->rpc("save_platform_module_catalog_item_for_owner", entry("rentals"))),
            "42501");
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  world.settle(world.client->rpc("save_platform_module_catalog_item_for_owner", entry("rentals")));
  // "devices" is already in the demo catalogue, so this new entry collides on its key, while
  // "rentals" above was free.
  EXPECT_EQ(world.refusal(world.client->rpc("save_platform_module_catalog_item_for_owner", entry("devices"))),
            "23505");
  const auto modules = world.settle(world.commerce.getModulesForPlatformOwner());
  // Seven modules plus "rentals" make eight. The owner's attempt and the "devices" attempt must
  // not have left a row behind, nor a target for the next line to count.
  EXPECT_EQ(modules.size(), 8u);
  EXPECT_EQ(world.settle(world.commerce.getDistributionTargetsForOwner(std::nullopt)).size(), 2u);
}

// Follows one order from proof received through review to refund, along with the refusals around
// each step. The calls must stay in this order, as each successful write raises the order's
// revision and opens the next step.
TEST(CommercialArea, TheLedgerIsTheOperatorsAndEveryOrderWriteFollowsItsRevision) {
  CommercialAreaWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  EXPECT_EQ(world.refusal(world.orders.getFinancialAdministration()), "42501");

  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const kit::Json ledger = world.settle(world.orders.getFinancialAdministration());
  std::vector<SubscriptionOrder> orders;
  // The ledger arrives as plain JSON and is read in two ways: as SubscriptionOrder objects, which
  // the repository calls below take, and by paymentLedgerOf, which the administration section
  // uses.
  for (const kit::Json& row : ledger["orders"].elements()) orders.push_back(SubscriptionOrder::fromJson(row));
  // Several indices up to 5 are used below, so the test stops here if the demo ledger has a
  // different size.
  ASSERT_EQ(orders.size(), 6u);
  const platform_admin::PaymentLedger read =
      platform_admin::paymentLedgerOf(ledger);  // the section reads it whole
  EXPECT_EQ(read.orders[5].providerPayments.size(), 2u);
  EXPECT_EQ(read.orders[5].adjustments.at(0).second, "-30.63");
  EXPECT_EQ(read.settings->commerceRevision, 1);
  EXPECT_EQ(ledger["orders"][0]["proof_storage_path"], kit::Json("payment-proofs/zam-2026-0001.pdf"));
  // An order without a proof sends the column as null rather than leaving it out. The same order
  // is used below to show that asking for its proof gives HTTP 400.
  EXPECT_EQ(ledger["orders"][1]["proof_storage_path"], kit::Json(nullptr));
  EXPECT_EQ(world.settle(world.orders.financialProof(orders[2])),
            "https://files.example.com/zam-2026-0005.pdf")
      << "a proof kept elsewhere is handed on as it is; the client refuses to open it";
  // Kept as it was before the review. Its old revision is used three ways below: for the correct
  // review, for a stale proof request, and as the base of the approved copy.
  const SubscriptionOrder proofReceived = orders[0];
  EXPECT_EQ(proofReceived.status, SubscriptionOrderStatus::paymentProofReceived);

  // The wrong revision goes first, while the order can still be reviewed. After a successful
  // review the refusal could be blamed on the order's state instead.
  EXPECT_EQ(world.refusal(world.orders.review(proofReceived.id, true, proofReceived.commerceRevision + 1)),
            "40001");
  EXPECT_TRUE(world.settle(world.orders.review(proofReceived.id, true, proofReceived.commerceRevision)));
  // No expected revision is given, so there is none to be stale and the order's state decides.
  // With the old revision the answer would not show that a second review is barred.
  EXPECT_EQ(world.refusal(world.orders.review(proofReceived.id, true, std::nullopt)), "55000")
      << "reviewed already";

  EXPECT_EQ(world.refusal(world.orders.financialProof(proofReceived)), "HTTP 409")
      << "the review raised the order's revision";
  // Follows the review by hand instead of reading the ledger again. One review raises the revision
  // by exactly one; if it ever raised it by more, the calls with this copy would answer HTTP 409.
  SubscriptionOrder approved = proofReceived;
  approved.commerceRevision += 1;
  const std::string url = world.settle(world.orders.financialProof(approved));
  // A proof held in the backend's own storage comes back as a signed address built from its stored
  // path, in contrast to the external one above, which is returned unchanged.
  EXPECT_EQ(url, "https://127.0.0.1/storage/v1/object/sign/payment-proofs/zam-2026-0001.pdf");
  // This order was not touched, so its revision still matches. The 400 therefore means that there
  // is nothing to show, where a stale revision would give 409.
  EXPECT_EQ(world.refusal(world.orders.financialProof(orders[1])), "HTTP 400") << "no proof stored";
  EXPECT_EQ(world.refusal(world.orders.refund(orders[1], SubscriptionPaymentId::require("pay-2"))),
            "HTTP 400")
      << "not approved";
  // Goes through with the same copy that fetched the proof, so handing out a signed address does
  // not raise the order's revision.
  world.settle(world.orders.refund(approved, SubscriptionPaymentId::require("pay-1")));

  // The third argument is the expected settings revision and the fourth the number of days until
  // payment is due. The stored revision is 1, so 7 is refused as stale; the next line has the
  // right revision but zero days, and the last one is valid in both.
  EXPECT_EQ(world.refusal(world.orders.saveSettings("PL00", "Bank", 7, 14, "Talvaris")), "40001");
  EXPECT_EQ(world.refusal(world.orders.saveSettings("PL00", "Bank", 1, 0, "Talvaris")), "22023");
  world.settle(world.orders.saveSettings("PL00", "Bank", 1, 21, "Talvaris"));
}

// Looks at the stored rows after each command instead of trusting the reply, and checks that
// neighbouring rows and refused commands leave no trace.
TEST(CommercialArea, EachLedgerAndPlanCommandStoresWhatItOwes) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const kit::Json ledger = world.settle(world.orders.getFinancialAdministration());
  std::vector<SubscriptionOrder> orders;
  for (const kit::Json& row : ledger["orders"].elements()) orders.push_back(SubscriptionOrder::fromJson(row));
  // Two orders are needed: one to be changed and one to prove that it was not.
  ASSERT_GE(orders.size(), 2u);
  const SubscriptionOrder proofReceived = orders[0];
  const std::string id = proofReceived.id.value();
  const std::string other = orders[1].id.value();
  // The whole row is kept, so the later comparison notices a change in any column, not just in the
  // status or the revision.
  const kit::Json otherBefore = storedRow(*world.backend, "subscription_orders", other);

  EXPECT_TRUE(world.settle(world.orders.review(proofReceived.id, true, proofReceived.commerceRevision)));
  expectColumns(storedRow(*world.backend, "subscription_orders", id),
                {{"status", "approved"}, {"commerce_revision", proofReceived.commerceRevision + 1}});
  EXPECT_EQ(storedRow(*world.backend, "subscription_orders", other), otherBefore) << "another order changed";

  SubscriptionOrder approved = proofReceived;
  approved.commerceRevision += 1;
  // A refund leaves the status at "approved" and records itself in payment_state. The revision
  // ends two above the start, one step for the review and one for the refund.
  world.settle(world.orders.refund(approved, SubscriptionPaymentId::require("pay-1")));
  expectColumns(storedRow(*world.backend, "subscription_orders", id),
                {{"status", "approved"},
                 {"payment_state", "refunded"},
                 {"commerce_revision", proofReceived.commerceRevision + 2}});
  // The copy is now one behind the row, so repeating the refund is refused. The check that follows
  // confirms that the revision did not move a third time.
  EXPECT_EQ(world.refusal(world.orders.refund(approved, SubscriptionPaymentId::require("pay-1"))), "HTTP 409")
      << "a refund at the stale revision";
  expectColumns(storedRow(*world.backend, "subscription_orders", id),
                {{"commerce_revision", proofReceived.commerceRevision + 2}});

  world.settle(world.orders.saveSettings("PL61 1090 1014", "Bank Polski", 1, 21, "Talvaris sp. z o.o."));
  // The settings are a single row changed in place. Saving must not add a second one, and the
  // revision goes from the 1 that was sent to 2.
  ASSERT_EQ(world.backend->rows("commerce_payment_settings").size(), 1u);
  expectColumns(world.backend->rows("commerce_payment_settings")[0],
                {{"bank_account_number", "PL61 1090 1014"},
                 {"bank_name", "Bank Polski"},
                 {"recipient_name", "Talvaris sp. z o.o."},
                 {"payment_due_days", 21},
                 {"commerce_revision", 2}});

  // Index 1 is the draft plan, so a plan can be archived without having been published. The
  // expected revision is derived from the plan that was read, which keeps the check independent of
  // the demo value.
  const CommercialBasePlan plan = world.settle(world.commerce.getBasePlansForPlatformOwner())[1];
  world.settle(world.commerce.archiveBasePlan(plan));
  expectColumns(storedRow(*world.backend, "subscription_base_plans", plan.id.value()),
                {{"publication_status", "archived"}, {"revision", plan.revision + 1}});
}

// Issues one grant, tries it in several wrong ways and finally in the right one. The refused runs
// do not use the grant up: the last call succeeds with the very same id.
TEST(CommercialArea, AGrantServesOnlyTheCommandItWasIssuedFor) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  // The same object goes into the grant and into the runs, so the parameters match exactly unless
  // a case replaces them.
  const kit::Json params{{"plan_id_input", "b1000000-0000-4000-8000-000000000002"}};
  kit::JsonObjectBuilder grant;
  grant.set("command_input", "plan.archive");
  grant.set("target_input", "b1000000-0000-4000-8000-000000000002");
  grant.set("expected_revision_input", 1);
  grant.set("parameters_input", params);
  const kit::Json grantId = world.settle(world.client->rpc("issue_commerce_step_up_grant", grant.build()));
  // One deviation from the granted command: a label for the failure message, the field to replace
  // and its new value.
  struct Case {
    const char* name;
    const char* key;
    kit::Json value;
  };
  const std::vector<Case> cases = {
      {"another command", "command_input", kit::Json("plan.delete_unused")},
      {"another target", "target_input", kit::Json("b1000000-0000-4000-8000-000000000001")},
      {"another revision", "expected_revision_input", kit::Json(2)},
      {"other parameters", "parameters_input",
       kit::Json{{"plan_id_input", "b1000000-0000-4000-8000-000000000001"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::JsonObjectBuilder run;
    run.set("command_input", "plan.archive");
    run.set("target_input", "b1000000-0000-4000-8000-000000000002");
    run.set("expected_revision_input", 1);
    run.set("parameters_input", params);
    run.set("grant_id_input", grantId);
    run.set("request_id_input", "r-1");
    // Must come after the defaults above, since setting a key again replaces its value. Every
    // other field stays as granted, so the refusal is down to this one field.
    run.set(c.key, c.value);
    EXPECT_EQ(world.refusal(world.client->rpc("execute_commerce_command", run.build())), "42501");
  }
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  // Repeats the granted command field by field. The caller is the sole difference, so the refusal
  // cannot be put down to the command, its target, its revision or its parameters.
  kit::JsonObjectBuilder foreign;
  foreign.set("command_input", "plan.archive");
  foreign.set("target_input", "b1000000-0000-4000-8000-000000000002");
  foreign.set("expected_revision_input", 1);
  foreign.set("parameters_input", params);
  foreign.set("grant_id_input", grantId);
  foreign.set("request_id_input", "r-1");
  EXPECT_EQ(world.refusal(world.client->rpc("execute_commerce_command", foreign.build())), "42501")
      << "an organization owner is no operator";
  // The operator's own grant, run in a session of theirs that verified no second factor; then in one that
  // did.
  signInWithPasswordOnly(*world.client, world.loop, "operator@demo.talvaris.test", "demo-operator-1");
  // The first id was used in the owner's refused run. This new one is refused once as well and
  // then accepted after the step-up, so a refused run does not block its request id.
  foreign.set("request_id_input", "r-2");
  EXPECT_EQ(world.refusal(world.client->rpc("execute_commerce_command", foreign.build())), "42501");
  EXPECT_EQ(world.refusal(world.client->rpc("issue_commerce_step_up_grant", grant.build())), "42501");
  stepUpOnTheWire(*world.client, world.loop);
  // The empty text means that no error came back. Nothing but the second factor has changed since
  // the refusal of the same run three lines up.
  EXPECT_EQ(world.refusal(world.client->rpc("execute_commerce_command", foreign.build())), "");
}

// These ids and the revisions noted beside them have to agree with the demo data. The tables below
// derive their "before" cases from them: for a plan at revision 3 they send 2 or 0 as stale and 3
// as current.
constexpr const char* kServicePreset = "e1000000-0000-4000-8000-000000000001";
constexpr const char* kPublishedVersion = "e1000000-0000-4000-8000-000000000011";  // a base plan uses it
// This version has revision 1 in a preset at revision 2, hence the pair 2, 1 in the accepted
// calls. It is also the preset's current version, which matters when archiving.
constexpr const char* kDraftVersion = "e1000000-0000-4000-8000-000000000012";
constexpr const char* kIndividualPreset = "e1000000-0000-4000-8000-000000000002";
constexpr const char* kIndividualVersion = "e1000000-0000-4000-8000-000000000021";
constexpr const char* kPublishedPlan = "b1000000-0000-4000-8000-000000000001";  // revision 3
constexpr const char* kDraftPlan = "b1000000-0000-4000-8000-000000000002";      // revision 1
constexpr const char* kProgram = "b2000000-0000-4000-8000-000000000001";
constexpr const char* kEuroDiscount = "c1000000-0000-4000-8000-000000000002";      // revision 1
constexpr const char* kArchivedDiscount = "c1000000-0000-4000-8000-000000000004";  // revision 5
constexpr const char* kReviewedOrder = "b4000000-0000-4000-8000-000000000001";  // proof received, revision 2
constexpr const char* kUnpaidOrder = "b4000000-0000-4000-8000-000000000002";    // revision 1, no proof

// Turns a braced list of names and values into a JSON object, so that draft and versionParams can
// state their fields as a table.
kit::Json presetParams(std::initializer_list<std::pair<const char*, kit::Json>> fields) {
  kit::JsonObjectBuilder out;
  for (const auto& [key, value] : fields) out.set(key, value);
  return out.build();
}

// The modules are passed as JSON, not as a list of strings, so that a case can send something
// malformed, such as the bare text "customers" or a list holding an empty name.
kit::Json draft(const char* key, const char* category, kit::Json modules) {
  return presetParams({{"stable_key_input", kit::Json(key)},
                       {"display_name_input", kit::Json("Zestaw")},
                       {"category_input", kit::Json(category)},
                       {"creation_source_input", kit::Json("platform_owner")},
                       {"visibility_input", kit::Json("owner_only")},
                       {"module_keys_input", modules}});
}

// Serves the edit, next-version, publish and archive calls alike. The one version fills the
// version, source and current fields, and its revision fills their three counterparts. With
// kDraftVersion, 2 and 1, the three id fields hold the draft, the preset revision is 2 and the
// other three revisions are 1.
kit::Json versionParams(const char* preset, const char* version, int presetRevision, int versionRevision,
                        const char* visibility) {
  return presetParams({{"preset_id_input", kit::Json(preset)},
                       {"version_id_input", kit::Json(version)},
                       {"source_version_id_input", kit::Json(version)},
                       {"expected_current_version_id_input", kit::Json(version)},
                       {"expected_preset_revision_input", kit::Json(presetRevision)},
                       {"expected_version_revision_input", kit::Json(versionRevision)},
                       {"expected_source_version_revision_input", kit::Json(versionRevision)},
                       {"expected_current_version_revision_input", kit::Json(versionRevision)},
                       {"display_name_input", kit::Json("Serwis CMMS")},
                       {"visibility_input", kit::Json(visibility)}});
}

void changePresetRows(kit::backend::testing::FakeBackend& backend, const char* column,
                      const kit::Json& value) {
  updateRows(
      backend, "module_preset_catalog_versions",
      [](const kit::Json& row) { return textOf(row, "preset_id") == kServicePreset; },
      [&](kit::Json row) { return withColumn(std::move(row), column, value); });
}

TEST(CommercialArea, ThePresetCallsRefuseWhomTheyMust) {
  const kit::Json none = kit::Json::object();
  const char* kUpdate = "update_platform_module_preset_draft";
  const char* kNext = "create_next_platform_module_preset_version";
  const char* kPublish = "publish_platform_module_preset_version";
  const char* kArchive = "archive_platform_module_preset";
  const char* kArchiveVersion = "archive_platform_module_preset_version";
  const kit::Json modules = kit::Json::array({"customers"});
  // Each row gives a label, the caller, the call, its parameters and the expected answer, where
  // "none" means accepted. The rows assume unchanged demo data each time: editing, publishing and
  // archiving all go through at revisions 2 and 1, though each write moves them. Refusals on other
  // grounds send current revisions, since a stale one would answer 40001 and hide the rule under
  // test.
  expectCalls({
      {"the list: anonymous", "anonymous", "list_platform_module_presets_for_owner", none, "PGRST301"},
      {"the list: an owner", "owner", "list_platform_module_presets_for_owner", none, "42501"},
      {"a draft: an owner", "owner", "create_platform_module_preset_draft", draft("nowy", "ready", modules),
       "42501"},
      {"a draft: an unknown category", "operator", "create_platform_module_preset_draft",
       draft("nowy", "bespoke", modules), "22023"},
      {"a draft: a key in use", "operator", "create_platform_module_preset_draft",
       draft("service_cmms", "ready", modules), "23505"},
      {"a draft: a blank module", "operator", "create_platform_module_preset_draft",
       draft("nowy", "ready", kit::Json::array({""})), "22023"},
      {"a draft: modules that are no list", "operator", "create_platform_module_preset_draft",
       draft("nowy", "ready", kit::Json("customers")), "22023"},
      {"a draft", "operator", "create_platform_module_preset_draft", draft("nowy", "ready", modules), "none"},
      {"an edit: an owner", "owner", kUpdate,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "owner_only"), "42501"},
      {"an edit: an unknown version", "operator", kUpdate,
       versionParams(kServicePreset, "e1000000-0000-4000-8000-0000000000ff", 2, 1, "owner_only"), "P0002"},
      {"an edit: revisions before", "operator", kUpdate,
       versionParams(kServicePreset, kDraftVersion, 1, 1, "owner_only"), "40001"},
      {"an edit: of a published version", "operator", kUpdate,
       versionParams(kServicePreset, kPublishedVersion, 2, 1, "owner_only"), "55000"},
      {"an edit: an unknown visibility", "operator", kUpdate,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "everyone"), "22023"},
      {"an edit", "operator", kUpdate, versionParams(kServicePreset, kDraftVersion, 2, 1, "owner_only"),
       "none"},
      {"a next version: an owner", "owner", kNext,
       versionParams(kServicePreset, kPublishedVersion, 2, 1, "owner_only"), "42501"},
      {"a next version: while a draft is open", "operator", kNext,
       versionParams(kServicePreset, kPublishedVersion, 2, 1, "owner_only"), "55000"},
      {"publishing: an owner", "owner", kPublish,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "public_catalog"), "42501"},
      {"publishing: an individual preset", "operator", kPublish,
       versionParams(kIndividualPreset, kIndividualVersion, 1, 1, "public_catalog"), "22023"},
      {"publishing: an unknown visibility", "operator", kPublish,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "everyone"), "22023"},
      {"publishing", "operator", kPublish,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "public_catalog"), "none"},
      {"archiving: an owner", "owner", kArchive,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "owner_only"), "42501"},
      {"archiving: against a version not current", "operator", kArchive,
       versionParams(kServicePreset, kPublishedVersion, 2, 1, "owner_only"), "40001"},
      {"archiving", "operator", kArchive, versionParams(kServicePreset, kDraftVersion, 2, 1, "owner_only"),
       "none"},
      {"archiving a version: an owner", "owner", kArchiveVersion,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "owner_only"), "42501"},
      {"archiving a version", "operator", kArchiveVersion,
       versionParams(kServicePreset, kDraftVersion, 2, 1, "owner_only"), "none"},
  });
  // With no draft open, a next version is made unless the preset is archived; an archived version stays.
  expectCalls({{"a next version", "operator", kNext,
                versionParams(kServicePreset, kPublishedVersion, 2, 1, "owner_only"), "none"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // Marks the draft row as published too, which leaves the preset with no open
                // draft. The call refused with 55000 in the table above is now accepted.
                changePresetRows(backend, "lifecycle", kit::Json("published"));
              });
  expectCalls({{"a next version of an archived preset", "operator", kNext,
                versionParams(kServicePreset, kPublishedVersion, 2, 1, "owner_only"), "55000"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // Closing the draft is needed here too. An open draft gives 55000 as well, so
                // without this line the case would pass even if an archived preset were no
                // obstacle.
                changePresetRows(backend, "lifecycle", kit::Json("published"));
                changePresetRows(backend, "preset_archived_at", kit::Json("2026-01-06T08:00:00Z"));
              });
  expectCalls({{"archiving an archived version", "operator", kArchiveVersion,
                versionParams(kServicePreset, kDraftVersion, 2, 1, "owner_only"), "55000"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // The same call at the same revisions is accepted in the table above, so the
                // archive time set here is what brings the 55000.
                changePresetRows(backend, "version_archived_at", kit::Json("2026-01-06T08:00:00Z"));
              });
}

// A command run through the step-up pair: the grant (named after the case) and the run it serves.
struct CommerceCommand {
  // Doubles as the id of the stored grant, so the names within one list have to differ.
  std::string name;
  std::string command;
  // Null for commands that name their record in the parameters. Saving a plan or discount uses it:
  // the text "new" with an expected revision of 0 for a new one, or the id of the record to
  // change.
  kit::Json target;
  kit::Json expected;
  kit::Json parameters;
  // Either "none", a database code, or text such as "http 400" for the financial function. It
  // stays empty where the command only serves to build runs and grants.
  std::string answer;
};

// The grant id is a separate argument, so a case can run a command under a grant issued for
// something else or under an id that was never stored.
kit::Json commandRun(const std::string& grant, const CommerceCommand& c) {
  return kit::Json{{"grant_id_input", grant},
                   {"command_input", c.command},
                   {"target_input", c.target},
                   {"expected_revision_input", c.expected},
                   {"parameters_input", c.parameters}};
}

// Copies the same four command fields as commandRun, so a grant and a run made from one command
// match exactly. The grant belongs to the platform operator unless a test overwrites the profile.
kit::Json grantOf(const std::string& id, const CommerceCommand& c) {
  return kit::Json{{"id", id},
                   {"profile_id", demo::kPlatformOperatorId},
                   {"command_input", c.command},
                   {"target_input", c.target},
                   {"expected_revision_input", c.expected},
                   {"parameters_input", c.parameters}};
}

// Runs each command as the operator under a grant that fits it, so the answers come from the
// command's own rules and not from the grant check. The flag chooses between the financial
// function and the database call.
void expectCommands(const std::vector<CommerceCommand>& commands, bool function,
                    const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {}) {
  std::vector<CallCase> cases;
  for (const CommerceCommand& c : commands) {
    cases.push_back({c.name, "operator", function ? "commerce-financial-action" : "execute_commerce_command",
                     commandRun(c.name, c), c.answer, function});
  }
  expectCalls(cases, [&](kit::backend::testing::FakeBackend& backend) {
    // Stores the grants of the whole list in the backend, not just the one about to be used. The
    // optional preparation comes afterwards and can therefore change any of the rows.
    for (const CommerceCommand& c : commands)
      appendRow(backend, "commerce_step_up_grants", grantOf(c.name, c));
    if (prepare) prepare(backend);
  });
}

TEST(CommercialArea, TheCommandsRefuseWhatTheirGrantAndRevisionsDoNotCover) {
  // The value is in basis points, hundredths of a percent: 1000 is 10 percent, 10000 is the full
  // price, and 10001 is the smallest number the limit has to refuse.
  auto percent = [](int basisPoints) {
    return kit::Json{{"kind", "percent"},
                     {"percentBasisPoints", basisPoints},
                     {"status", "draft"},
                     {"providerModes", kit::Json::array({"test"})},
                     {"subjectKinds", kit::Json::array({"person"})}};
  };
  // The value is in minor units of the currency, so 1999 with EUR is 19.99 euros.
  auto amount = [](int minor, const char* currency) {
    return kit::Json{{"kind", "amount"},
                     {"amountMinor", minor},
                     {"currency", currency},
                     {"status", "active"},
                     {"providerModes", kit::Json::array({"live"})},
                     {"subjectKinds", kit::Json::array({"organization"})}};
  };
  // A null id belongs to a new code. An existing discount names its id here and as the command's
  // target, and has to repeat its code unchanged, since "RABAT-EU" for "RABAT-EUR" is refused.
  auto discount = [](kit::Json id, const char* code, kit::Json definition) {
    return kit::Json{{"discount_id_input", std::move(id)},
                     {"code_input", code},
                     {"definition_input", std::move(definition)}};
  };
  auto plan = [](const char* id) { return kit::Json{{"plan_id_input", id}}; };
  // Months are passed as JSON so that null, a duration not given, can be told from 0, which is
  // refused with 22023.
  auto program = [](const char* status, kit::Json months) {
    return kit::Json{{"program_id_input", kProgram}, {"status", status}, {"duration_months", months}};
  };
  // Proof and refund cases pass an empty decision, because they act on the order alone.
  auto order = [](const char* id, const char* decision) {
    return kit::Json{{"order_id_input", id}, {"decision_input", decision}};
  };
  auto settings = [](int days) {
    return kit::Json{{"recipient_name_input", "Talvaris"},
                     {"bank_account_number_input", "PL61109010140000071219812874"},
                     {"bank_name_input", "Bank"},
                     {"payment_due_days_input", days}};
  };
  auto ownerAccess = [](const char* organization) {
    return kit::Json{{"organization_id_input", organization},
                     {"expected_configuration_version_input", "v1"},
                     {"enabled_input", true},
                     {"licensed_module_keys_input", kit::Json::array({"customers"})},
                     {"configured_module_keys_input", kit::Json::array({"customers"})}};
  };
  // The preset revision travels in the parameters and is checked there. For the individual preset,
  // at revision 1, sending 0 gives 40001 although the command's own expected revision is the same
  // as in the accepted case.
  auto version = [](const char* preset, const char* id, int presetRevision) {
    return kit::Json{{"preset_id_input", preset},
                     {"version_id_input", id},
                     {"expected_preset_revision_input", presetRevision}};
  };
  const kit::Json one(1);
  // The rows do not build on each other: the published plan is archived at revision 3 in one and
  // still stands at 3 in the next. The boundary cases sit right at their limits, such as 10001
  // basis points, 0 due days, or a discount whose start equals its expiry and which would never be
  // open. Cases about state or values send the current revision, for example 5 for the archived
  // code, so that 40001 cannot answer first.
  expectCommands(
      {
          {"an unknown command", "plan.fly", kit::Json(), one, kit::Json::object(), "22023"},
          {"owner access: an organization without it", "organization.owner_access", kit::Json(), one,
           ownerAccess(demo::kSecondOrganizationId), "P0002"},
          {"owner access: a revision before", "organization.owner_access", kit::Json(), kit::Json(0),
           ownerAccess(demo::kOrganizationId), "40001"},
          {"owner access", "organization.owner_access", kit::Json(), one, ownerAccess(demo::kOrganizationId),
           "none"},
          {"a version deleted: unknown", "preset.delete_unused_version", kit::Json(), one,
           version(kServicePreset, "e1000000-0000-4000-8000-0000000000ff", 2), "P0002"},
          {"a version deleted: revisions before", "preset.delete_unused_version", kit::Json(), one,
           version(kIndividualPreset, kIndividualVersion, 0), "40001"},
          {"a version deleted: one a plan uses", "preset.delete_unused_version", kit::Json(), one,
           version(kServicePreset, kPublishedVersion, 2), "23503"},
          {"a version deleted", "preset.delete_unused_version", kit::Json(), one,
           version(kIndividualPreset, kIndividualVersion, 1), "none"},
          {"a plan saved: against a revision before", "plan.save", kit::Json(kPublishedPlan), kit::Json(2),
           kit::Json{{"code_input", "professional"}}, "40001"},
          {"a plan saved: an unknown plan", "plan.save", kit::Json("b1000000-0000-4000-8000-0000000000ff"),
           one, kit::Json{{"code_input", "x"}}, "P0002"},
          {"a plan saved: without a code", "plan.save", kit::Json("new"), kit::Json(0),
           kit::Json{{"name_input", "Nowy"}}, "22023"},
          {"a plan saved", "plan.save", kit::Json("new"), kit::Json(0),
           kit::Json{{"code_input", "enterprise"}}, "none"},
          {"a plan archived: against a revision before", "plan.archive", kit::Json(), kit::Json(2),
           plan(kPublishedPlan), "40001"},
          {"a plan archived", "plan.archive", kit::Json(), kit::Json(3), plan(kPublishedPlan), "none"},
          {"a plan deleted: against a revision before", "plan.delete_unused", kit::Json(), kit::Json(0),
           plan(kDraftPlan), "40001"},
          {"a plan deleted: one that was published", "plan.delete_unused", kit::Json(), kit::Json(3),
           plan(kPublishedPlan), "55000"},
          {"a plan deleted", "plan.delete_unused", kit::Json(), one, plan(kDraftPlan), "none"},
          {"a programme: unknown", "program.save", kit::Json(), one,
           kit::Json{{"program_id_input", "b2000000-0000-4000-8000-0000000000ff"}, {"status", "active"}},
           "P0002"},
          {"a programme: against a revision before", "program.save", kit::Json(), kit::Json(0),
           program("active", kit::Json()), "40001"},
          {"a programme: an unknown status", "program.save", kit::Json(), one,
           program("dormant", kit::Json()), "22023"},
          {"a programme: no months", "program.save", kit::Json(), one, program("active", kit::Json(0)),
           "22023"},
          {"a programme", "program.save", kit::Json(), one, program("draft", kit::Json(3)), "none"},
          {"a discount: a new code at a revision", "discount.save", kit::Json("new"), one,
           discount(kit::Json(), "NOWY10", percent(1000)), "40001"},
          {"a discount: a code out of its grammar", "discount.save", kit::Json("new"), kit::Json(0),
           discount(kit::Json(), "-AB", percent(1000)), "22023"},
          {"a discount: a code in use", "discount.save", kit::Json("new"), kit::Json(0),
           discount(kit::Json(), "LATO15", percent(1000)), "23505"},
          {"a discount: a percent above 100", "discount.save", kit::Json("new"), kit::Json(0),
           discount(kit::Json(), "NOWY10", percent(10001)), "22023"},
          {"a discount: an amount in a currency not sold", "discount.save", kit::Json("new"), kit::Json(0),
           discount(kit::Json(), "FUNT5", amount(500, "GBP")), "P1791"},
          {"a discount: expiring as it starts", "discount.save", kit::Json("new"), kit::Json(0),
           discount(kit::Json(), "NOWY10",
                    withColumn(withColumn(percent(1000), "startsAt", "2027-03-10T23:00:00.000Z"), "expiresAt",
                               "2027-03-10T23:00:00.000Z")),
           "22023"},
          {"a discount: new", "discount.save", kit::Json("new"), kit::Json(0),
           discount(kit::Json(), "NOWY10", percent(1000)), "none"},
          {"a discount: against a revision before", "discount.save", kit::Json(kEuroDiscount), kit::Json(0),
           discount(kit::Json(kEuroDiscount), "RABAT-EUR", amount(1999, "EUR")), "40001"},
          {"a discount: renamed", "discount.save", kit::Json(kEuroDiscount), one,
           discount(kit::Json(kEuroDiscount), "RABAT-EU", amount(1999, "EUR")), "22023"},
          {"a discount: an archived code", "discount.save", kit::Json(kArchivedDiscount), kit::Json(5),
           discount(kit::Json(kArchivedDiscount), "ZIMA2025", percent(1500)), "55000"},
          {"a discount: changed", "discount.save", kit::Json(kEuroDiscount), one,
           discount(kit::Json(kEuroDiscount), "RABAT-EUR", amount(2500, "EUR")), "none"},
          {"a discount archived: against a revision before", "discount.archive", kit::Json(kEuroDiscount),
           kit::Json(0), kit::Json{{"discount_id_input", kEuroDiscount}}, "40001"},
          {"a discount archived", "discount.archive", kit::Json(kEuroDiscount), one,
           kit::Json{{"discount_id_input", kEuroDiscount}}, "none"},
          {"the ledger", "payment.read", kit::Json(), kit::Json(), kit::Json::object(), "none"},
          {"a review: an unknown order", "payment.review", kit::Json(), kit::Json(),
           order("b4000000-0000-4000-8000-0000000000ff", "approved"), "P0002"},
          {"a review: against a revision before", "payment.review", kit::Json(), one,
           order(kReviewedOrder, "approved"), "40001"},
          {"a review: of an order without proof", "payment.review", kit::Json(), one,
           order(kUnpaidOrder, "approved"), "55000"},
          {"a review: an unknown decision", "payment.review", kit::Json(), kit::Json(2),
           order(kReviewedOrder, "postponed"), "22023"},
          {"a review", "payment.review", kit::Json(), kit::Json(2), order(kReviewedOrder, "approved"),
           "none"},
          {"resolving: against a revision before", "payment.resolve", kit::Json(), one,
           order(kReviewedOrder, "approved"), "40001"},
          {"settings: against a revision before", "payment.settings", kit::Json(), kit::Json(0), settings(14),
           "40001"},
          {"settings: no due days", "payment.settings", kit::Json(), one, settings(0), "22023"},
          {"settings", "payment.settings", kit::Json(), one, settings(21), "none"},
      },
      false);
  // A published version no plan uses stays.
  expectCommands(
      {{"a version deleted: a published one", "preset.delete_unused_version", kit::Json(), one,
        version(kServicePreset, kPublishedVersion, 2), "55000"}},
      false, [](kit::backend::testing::FakeBackend& backend) {
        // Detaches every plan from its preset version. The identical command gives 23503 in the
        // table above, so use by a plan is reported ahead of the published state, and the plans
        // have to be out of the way before 55000 can show.
        updateRows(
            backend, "subscription_base_plans", [](const kit::Json&) { return true; },
            [](kit::Json row) { return withColumn(std::move(row), "preset_version_id", kit::Json()); });
      });
  // The financial function: the same grant check, its two commands, answered with HTTP statuses.
  expectCommands(
      {
          {"a proof: an order without one", "payment.proof", kit::Json(), one, order(kUnpaidOrder, ""),
           "http 400"},
          {"a proof: against a revision before", "payment.proof", kit::Json(), one, order(kReviewedOrder, ""),
           "http 409"},
          {"a proof", "payment.proof", kit::Json(), kit::Json(2), order(kReviewedOrder, ""), "none"},
          {"a refund: of an order not approved", "payment.refund", kit::Json(), kit::Json(2),
           order(kReviewedOrder, ""), "http 400"},
      },
      true);
  // Once an order is approved it is refunded, through the function only.
  expectCommands(
      {
          {"a refund", "payment.refund", kit::Json(), kit::Json(2), order(kReviewedOrder, ""), "none"},
          {"not a financial command", "payment.review", kit::Json(), kit::Json(2),
           order(kReviewedOrder, "rejected"), "http 400"},
      },
      true, [](kit::backend::testing::FakeBackend& backend) {
        // Writes the status straight into the row, so the order is approved but still at revision
        // 2. A real review would raise it to 3, and the refund below would then have to expect 3.
        updateRows(
            backend, "subscription_orders",
            [](const kit::Json& row) { return textOf(row, "id") == kReviewedOrder; },
            [](kit::Json row) { return withColumn(std::move(row), "status", kit::Json("approved")); });
      });
  // The grant binds the caller and the whole command.
  const CommerceCommand read{"the ledger", "payment.read", kit::Json(), kit::Json(), kit::Json::object(), ""};
  // Differs from the granted command in its parameters alone, so running it under the grant for
  // read tests the comparison of parameters and nothing else.
  const CommerceCommand other{"x", "payment.read", kit::Json(), kit::Json(), kit::Json{{"x", 1}}, ""};
  // Uses expectCalls directly because these cases need a caller, a grant or a body that
  // expectCommands would not produce. A missing grant shows the two styles of answer: 42501 from
  // the database call and http 403 from the function. A body that is no object is refused with
  // http 400.
  expectCalls(
      {
          {"a run by an owner", "owner", "execute_commerce_command", commandRun("granted", read), "42501"},
          {"a run by an owner under a grant of their own", "owner", "execute_commerce_command",
           commandRun("owners", read), "42501"},
          {"a run without a grant", "operator", "execute_commerce_command", commandRun("never-issued", read),
           "42501"},
          {"a run of other parameters", "operator", "execute_commerce_command", commandRun("granted", other),
           "42501"},
          {"a run", "operator", "execute_commerce_command", commandRun("granted", read), "none"},
          {"a financial run without a grant", "operator", "commerce-financial-action",
           commandRun("never-issued", read), "http 403", true},
          {"a financial run of no object", "operator", "commerce-financial-action", kit::Json::array(),
           "http 400", true},
          {"a grant asked by an owner", "owner", "issue_commerce_step_up_grant",
           kit::Json{{"command_input", "payment.read"}}, "42501"},
          {"a grant", "operator", "issue_commerce_step_up_grant",
           kit::Json{{"command_input", "payment.read"}}, "none"},
      },
      [&](kit::backend::testing::FakeBackend& backend) {
        // Stored under the id "granted" for the operator. No row exists for "never-issued", which
        // is what makes that id a missing grant.
        appendRow(backend, "commerce_step_up_grants", grantOf("granted", read));
        // Hands the second grant to the organization owner. The owner's run then matches its grant
        // in full and is still refused, so holding a grant does not replace the operator's role.
        appendRow(backend, "commerce_step_up_grants",
                  withColumn(grantOf("owners", read), "profile_id", kit::Json(demo::kOwnerId)));
      });
}

TEST(CommercialArea, TheCatalogueAndTheReadsAreTheOperatorsOnly) {
  // Sends just the id, the key and the name; the accepted case shows that the remaining fields of
  // an entry may be left out. A null id creates an entry, while an id that is not stored gives
  // P0002 instead of creating one.
  auto item = [](kit::Json id, const char* key) {
    return kit::Json{{"catalog_id_input", id}, {"module_key_input", key}, {"name_input", "Moduł"}};
  };
  // The availability row is the counterpart to the rest: it is asked without any sign-in and
  // accepted, where the other reads turn away a signed-in organization owner.
  expectCalls({
      {"an entry: an owner", "owner", "save_platform_module_catalog_item_for_owner",
       item(kit::Json(), "reports"), "42501"},
      {"an entry: an unknown one", "operator", "save_platform_module_catalog_item_for_owner",
       item(kit::Json("b3000000-0000-4000-8000-0000000000ff"), "reports"), "P0002"},
      {"an entry: a key in use", "operator", "save_platform_module_catalog_item_for_owner",
       item(kit::Json(), "devices"), "23505"},
      {"an entry", "operator", "save_platform_module_catalog_item_for_owner", item(kit::Json(), "reports"),
       "none"},
      {"targets: an owner", "owner", "get_platform_module_distribution_targets_for_owner",
       kit::Json::object(), "42501"},
      {"a snapshot: an owner", "owner", "get_organization_commercial_snapshot_for_owner",
       kit::Json{{"company_id_input", demo::kOrganizationId}}, "42501"},
      {"availability: anonymous", "anonymous", "get_public_commercial_program_availability",
       kit::Json::object(), "none"},
      {"discounts: an owner", "owner", "get_commerce_discount_administration", kit::Json::object(), "42501"},
      {"discounts", "operator", "get_commerce_discount_administration", kit::Json::object(), "none"},
  });
}

// A discount "valid until 31 March" is stored with the local midnight at the start of 1 April as its
// expiry: it is open one microsecond before that instant and closed at it; its start is inclusive.
TEST(CommercialArea, ADiscountsExpiryIsExclusiveAndItsStartInclusive) {
  // Both bounds are local midnights written in UTC. The first, 23:00, is the start of 10 March at
  // one hour ahead; the second, 22:00, is the start of 1 April at two hours ahead, because the
  // clocks go forward in between. A fixed offset would put one of them an hour out.
  const kit::Json window{{"startsAt", "2027-03-09T23:00:00.000Z"}, {"expiresAt", "2027-03-31T22:00:00.000Z"}};
  const kit::DateTime expiry = kit::parseIso8601("2027-03-31T22:00:00.000Z");
  // Takes a single microsecond off the expiry, so a check that worked in whole seconds or
  // milliseconds could not pass both this line and the next.
  EXPECT_TRUE(discountOpenAt(
      window, kit::DateTime::fromMicrosecondsSinceEpoch(expiry.microsecondsSinceEpoch() - 1, true)));
  EXPECT_FALSE(discountOpenAt(window, expiry));
  EXPECT_TRUE(discountOpenAt(window, kit::parseIso8601("2027-03-09T23:00:00.000Z")));
  // One millisecond before the start the discount is still closed, while the line above has it
  // open at the start itself.
  EXPECT_FALSE(discountOpenAt(window, kit::parseIso8601("2027-03-09T22:59:59.999Z")));
  // A definition without either bound is not limited in time. It is asked at the very instant that
  // closes the window above, so the result comes from the missing bounds.
  EXPECT_TRUE(discountOpenAt(kit::Json::object(), expiry));
}

TEST(CommercialArea, TheAdministrationReadHoldsTheDemoCodes) {
  CommercialAreaWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const kit::Json reply =
      world.settle(world.client->rpc("get_commerce_discount_administration", kit::Json::object()));
  std::vector<std::string> codes;
  for (const kit::Json& row : reply["discounts"].elements()) codes.emplace_back(row["code"].asString());
  // Compares the full list, so an extra code, a missing one or a different order fails. The order
  // matters for the two checks that follow, which pick their rows by position.
  EXPECT_EQ(codes, (std::vector<std::string>{"LATO15", "RABAT-EUR", "TOKIO1500", "ZIMA2025"}));
  // Position 3 is ZIMA2025. Archived codes remain in the administration's list, although a change
  // to one is refused with 55000.
  EXPECT_EQ(reply["discounts"][3]["status"], kit::Json("archived"));
  EXPECT_EQ(reply["discounts"][2]["definition"]["currency"], kit::Json("JPY"));
}

}  // namespace
}  // namespace talvaris::localbackend
