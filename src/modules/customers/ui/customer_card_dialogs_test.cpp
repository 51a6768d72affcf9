// The customer card's dialogs tap by tap: the record dialog's attempt states (prepared, unconfirmed and
// resent with the same request id, definite refusal, locked on 40001 or on a newer card), the relationship
// commands, the context loss, and the form dialog's edit payload, duplicate confirmation and resend.
#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/ui/material/testing/material_tester.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/modules/customers/ui/customer_card_record_dialog.h"
#include "src/modules/customers/ui/customer_form_dialog.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/testing/screen_action.h"

namespace talvaris::customers {
namespace {

namespace find = kit::ui::find;
using kit::Json;
using testing::CustomerCardScreenWorld;

// Drives the record dialog and the form dialog through a CustomerCardScreenWorld, whose store
// records the commands it receives and answers them as a test scripts. A typical test opens a
// dialog, types into keyed fields, taps save, then checks the recorded command, the text on screen
// and the future that the dialog returned. That future becomes ready when the dialog closes, with
// true for a stored change and false otherwise. The answer decides what follows: an error without
// a code (502 or 503 here) leaves the attempt unconfirmed, 42501 refuses it, and 40001 locks the
// form.
kit::Future<CustomerCardWriteResult> refusal(const char* code, int status = 400) {
  return kit::Future<CustomerCardWriteResult>::failed(
      std::make_exception_ptr(kit::backend::BackendError(status, code, "refused")));
}

// Opens a record dialog in two settled steps: the card provider of the scope is read first, and
// the dialog is shown after that, so it opens over a card that the store has already answered. The
// scope is used before options is moved from, so the two steps cannot be swapped as written.
struct RecordDialogRun {
  explicit RecordDialogRun(CustomerCardScreenWorld& world, CustomerCardRecordDialogOptions options) {
    world.tester.container().read(customerCardReadProvider(options.scope).future());
    world.tester.pumpAndSettle();
    result = showCustomerCardRecordDialog(*world.home, std::move(options));
    world.tester.pumpAndSettle();
  }
  kit::Future<bool> result;
};

// Reads the revision of the customers module for the world's own organization, the same key that
// readCard watches.
int customersRevision(CustomerCardScreenWorld& world) {
  return world.tester.container().read(
      dashboardModuleDataRevisionProvider({customersModuleKey, OrganizationId::require(testing::kCardOrg)}));
}

// The store answers its commands with `answers` in turn, then with success at revision 5.
void answerInTurn(CustomerCardScreenWorld& world, std::vector<kit::Future<CustomerCardWriteResult>> answers) {
  // The lambda is mutable because it uses up its own captured list, one answer for each command.
  world.store->onCommand = [answers = std::move(answers)](const CustomerCardCommand& c) mutable {
    // The result names the customer of the command and revision 5, one above the revision 4 that
    // the tests' commands expect.
    if (answers.empty())
      return kit::Future<CustomerCardWriteResult>::ready({.customerId = c.customerId, .revision = 5});
    // The answer is copied out before the erase, which would invalidate a reference to the front
    // element.
    auto next = answers.front();
    answers.erase(answers.begin());
    return next;
  };
}

TEST(CustomerCardRecordDialog, ResendsAnUnconfirmedCommandAndPreparesAFreshOneAfterARefusal) {
  CustomerCardScreenWorld world;
  // Four saves use this list: 503 without a code is unconfirmed, 42501 is a refusal, the second
  // 503 is unconfirmed again, and the fourth save finds the list empty and succeeds.
  answerInTurn(world, {refusal("", 503), refusal("42501"), refusal("", 503)});
  // The listener is held from before the first save until the end of the test, and its callback
  // has nothing to do; the final value is read through customersRevision.
  auto keep = world.tester.container().listen(
      dashboardModuleDataRevisionProvider({customersModuleKey, OrganizationId::require(testing::kCardOrg)}),
      [](const int&) {});
  RecordDialogRun run(
      world,
      {.scope = world.scope(), .read = testing::customerCardRead(), .kind = CustomerCardRecordKind::contact});
  world.tester.enterText(find::byKey("customer-record-phone"), "600 100 200");
  world.tap("customer-record-save");
  ASSERT_EQ(world.store->commands.size(), 1u);
  // Kept as a copy, since more commands are recorded before it is compared again.
  const CustomerCardCommand first = world.store->commands[0];
  EXPECT_EQ(first.command, "contact.upsert");
  // The command carries the revision of the card that the dialog was opened with, which lets the
  // store detect a change made in between.
  EXPECT_EQ(first.expectedRevision, 4);
  EXPECT_EQ(first.payload["fields"]["phone"], Json("600 100 200"));
  EXPECT_TRUE(
      world.shows("The save result is unconfirmed. You can check the same request; the form remains locked "
                  "against changes."));
  EXPECT_TRUE(world.shows("Check the previous save result"));

  world.tap("customer-record-save");  // the same request again: refused for good
  ASSERT_EQ(world.store->commands.size(), 2u);
  EXPECT_EQ(world.store->commands[1], first);
  EXPECT_TRUE(world.shows("The save was refused. Check the data, current access and organization limits."));
  // The button's label goes back from checking the previous result to a plain save, which shows
  // that the locked attempt is over and the form can prepare another.
  EXPECT_TRUE(world.shows("Save"));

  world.tap("customer-record-save");  // a new intent: a new request id
  ASSERT_EQ(world.store->commands.size(), 3u);
  EXPECT_NE(world.store->commands[2].requestId, first.requestId);
  // The third attempt is unconfirmed like the first one, so its id has to come back in the fourth
  // command.
  const std::string third = world.store->commands[2].requestId;
  // Counted right before the save that succeeds, so that an increase belongs to that save and not
  // to an earlier attempt.
  const int readsBefore = world.store->reads;
  world.tap("customer-record-save");
  ASSERT_EQ(world.store->commands.size(), 4u);
  EXPECT_EQ(world.store->commands[3].requestId, third);
  ASSERT_TRUE(run.result.isReady());
  EXPECT_TRUE(run.result.value());
  // Four commands were sent but the revision stands at 1; it would be higher if the failed
  // attempts had marked the data as changed too.
  EXPECT_EQ(customersRevision(world), 1);
  // The card is read again because readCard watches this revision.
  EXPECT_GT(world.store->reads, readsBefore);
}

TEST(CustomerCardRecordDialog, LocksOnAConflictAndRefusesInvalidDraftsLocally) {
  {
    CustomerCardScreenWorld world;
    // If the empty draft below were sent, this answer would lock the form, so the local message
    // about required fields also shows that the store was not asked.
    world.store->onCommand = [](const CustomerCardCommand&) { return refusal("40001"); };
    RecordDialogRun run(world, {.scope = world.scope(),
                                .read = testing::customerCardRead(),
                                .kind = CustomerCardRecordKind::contact});
    world.tap("customer-record-save");
    EXPECT_TRUE(world.store->commands.empty());
    EXPECT_TRUE(world.shows("Check required fields and permitted data lengths."));
    world.tester.enterText(find::byKey("customer-record-name"), "Anna Nowak");
    world.tap("customer-record-save");
    EXPECT_EQ(world.store->commands.size(), 1u);
    EXPECT_TRUE(world.shows("Data changed after this form was opened. Reload it before saving."));
    // A locked form has no save button at all, unlike an unconfirmed one, which keeps it for the
    // resend.
    EXPECT_FALSE(world.has("customer-record-save"));
  }
  {
    CustomerCardScreenWorld world;
    world.store->card = testing::customerCardRead(5);  // someone saved after the caller read revision 4
    // The run loads revision 5 from the store before it opens the dialog with the caller's
    // revision 4, so the dialog can see the difference without sending anything.
    RecordDialogRun run(world, {.scope = world.scope(),
                                .read = testing::customerCardRead(4),
                                .kind = CustomerCardRecordKind::activity});
    // The body is filled in so that the draft itself is acceptable and the newer card is what
    // stops the save.
    world.tester.enterText(find::byKey("customer-record-body"), "Telefon w sprawie przeglądu");
    world.tap("customer-record-save");
    EXPECT_TRUE(world.store->commands.empty());
    EXPECT_TRUE(world.shows("Data changed after this form was opened. Reload it before saving."));
    EXPECT_FALSE(world.has("customer-record-save"));
  }
}

TEST(CustomerCardRecordDialog, ArchivesOrRestoresTheRelationshipWithTheArchiveRight) {
  struct Case {
    const char* name;
    bool archived;
    std::string command;
  };
  for (const Case& c : std::vector<Case>{{"active", false, "relationship.archive"},
                                         {"archived", true, "relationship.restore"}}) {
    SCOPED_TRACE(c.name);
    CustomerCardScreenWorld world;
    CustomerCardRead read = testing::customerCardRead();
    read.archived = c.archived;
    // The store and the dialog get the same card, so their revisions agree and the form does not
    // lock as it does for a newer card.
    world.store->card = read;
    RecordDialogRun run(world, {.scope = world.scope(), .read = read, .relationship = true});
    EXPECT_TRUE(world.shows(c.archived
                                ? "Restoring requires current access and available organization capacity."
                                : "Archiving preserves data, references and history."));
    world.tap("customer-record-save");
    ASSERT_EQ(world.store->commands.size(), 1u);
    EXPECT_EQ(world.store->commands[0].command, c.command);
    // The command name says the whole change, so the payload is an empty object and not null.
    EXPECT_EQ(world.store->commands[0].payload, Json::object());
    EXPECT_TRUE(run.result.isReady());
  }
  CustomerCardScreenWorld member;
  // This member may manage customers but lacks customers.archive, and managing alone does not
  // offer the relationship command. The refusal text is there as soon as the dialog opens, with no
  // tap.
  member.setRole("member", {"customers.view", "customers.manage"});
  RecordDialogRun run(member,
                      {.scope = member.scope(), .read = testing::customerCardRead(), .relationship = true});
  EXPECT_FALSE(member.has("customer-record-save"));
  EXPECT_TRUE(member.shows("The save was refused. Check the data, current access and organization limits."));
}

TEST(CustomerCardRecordDialog, ASwitchOfOrganizationEmptiesAndClosesIt) {
  CustomerCardScreenWorld world;
  world.store->onCommand = [](const CustomerCardCommand&) {
    return kit::Completer<CustomerCardWriteResult>().future();
  };
  RecordDialogRun run(
      world,
      {.scope = world.scope(), .read = testing::customerCardRead(), .kind = CustomerCardRecordKind::contact});
  // The draft holds unsaved text when the context changes, and the dialog still closes without
  // waiting for an answer from the user.
  world.tester.enterText(find::byKey("customer-record-email"), "anna@polnoc.example");
  world.setContext(talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization(testing::kCardOtherOrg), "owner"));
  ASSERT_TRUE(run.result.isReady());
  // False tells the caller that nothing was saved.
  EXPECT_FALSE(run.result.value());
  EXPECT_FALSE(world.tester.exists(find::byType<CustomerCardRecordDialog>()));
}

TEST(CustomerFormDialog, EditsTheRelationshipAndResendsAnUnconfirmedUpdate) {
  CustomerCardScreenWorld world;
  answerInTurn(world, {refusal("", 502)});
  int saved = 0;
  const CustomerCardRead card = testing::customerCardRead();
  // The callback counts how often the form reports a save. It has to end at 1 after two sends, so
  // the unconfirmed 502 must not call it.
  kit::Future<bool> result = showCustomerFormDialog(*world.home, card.customer, [&saved] {
    ++saved;
    return kit::Future<void>::ready();
  });
  world.tester.pumpAndSettle();
  EXPECT_TRUE(world.shows("Edit customer"));
  // The spaces around the alias are deliberate: "  Północ Gdańsk " has to reach the payload as
  // "Północ Gdańsk", with the inner space kept.
  world.tester.enterText(find::byKey("customer-form-alias"), "  Północ Gdańsk ");
  world.tap("customer-form-save");
  ASSERT_EQ(world.store->commands.size(), 1u);
  const CustomerCardCommand first = world.store->commands[0];
  EXPECT_EQ(first.command, "relationship.update");
  // The payload carries the fields that were not touched as well: the email as the card has it,
  // and the missing phone as an explicit null.
  EXPECT_EQ(first.payload,
            (Json{{"localAlias", "Północ Gdańsk"}, {"email", "biuro@polnoc.example"}, {"phone", Json()}}));
  EXPECT_TRUE(world.shows("Check the previous save result"));
  world.tap("customer-form-save");
  ASSERT_EQ(world.store->commands.size(), 2u);
  EXPECT_EQ(world.store->commands[1], first);
  ASSERT_TRUE(result.isReady());
  EXPECT_TRUE(result.value());
  EXPECT_EQ(saved, 1);
}

// Each dialog's save sends one command with the typed value; while it is in flight the button is off and a
// second press sends nothing; the dialog closes as saved once the command is stored.
TEST(CustomerCardDialogs, SaveSendsOneCommandWhileItIsInFlight) {
  struct Case {
    const char* name;
    const char* field;
    const char* save;
    const char* command;
  };
  const std::vector<Case> cases = {
      {"contact record", "customer-record-phone", "customer-record-save", "contact.upsert"},
      {"customer form", "customer-form-alias", "customer-form-save", "relationship.update"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerCardScreenWorld world;
    // One completer stands behind the store's answer, so the command stays in flight until the
    // test completes it.
    kit::Completer<CustomerCardWriteResult> pending;
    world.store->onCommand = [&](const CustomerCardCommand&) { return pending.future(); };
    const CustomerCardRead card = testing::customerCardRead();
    kit::Future<bool> result;
    // Optional because only the record case needs it, and declared out here so that it lives until
    // the end of the iteration.
    std::optional<RecordDialogRun> run;
    // Wrapped in std::string to compare the text; == on two const char* would compare addresses.
    if (std::string(c.save) == "customer-record-save") {
      run.emplace(world, CustomerCardRecordDialogOptions{
                             .scope = world.scope(), .read = card, .kind = CustomerCardRecordKind::contact});
      result = run->result;
    } else {
      result = showCustomerFormDialog(*world.home, card.customer, [] { return kit::Future<void>::ready(); });
      world.tester.pumpAndSettle();
    }
    world.tester.enterText(find::byKey(c.field), "600 100 200");
    // The helper counts calls by the size of the recorded list. Its success is asserted, because
    // the next check indexes the first command.
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        world.tester,
        {.button = find::byKey(c.save), .calls = [&] { return world.store->commands.size(); }}));
    EXPECT_EQ(world.store->commands[0].command, c.command);
    EXPECT_FALSE(result.isReady());
    pending.complete({.customerId = world.store->commands[0].customerId, .revision = 5});
    world.tester.pumpAndSettle();
    ASSERT_TRUE(result.isReady());
    EXPECT_TRUE(result.value());
    // Counted again after closing, so a second press that was merely queued would show up as a
    // second command.
    EXPECT_EQ(world.store->commands.size(), 1u);
  }
}

TEST(CustomerFormDialog, EditingACustomerOfAnotherOrganizationIsUnavailable) {
  CustomerCardScreenWorld world;
  Customer foreign = testing::customerCardRead().customer;
  foreign.serviceCompanyId = OrganizationId::require(testing::kCardOtherOrg);
  kit::Future<bool> result = showCustomerFormDialog(*world.home, foreign);
  world.tester.pumpAndSettle();
  EXPECT_TRUE(world.shows("This card is unavailable in the current context."));
  EXPECT_FALSE(world.has("customer-form-save"));
  // The organization of the given customer is enough to turn the form away, so the store is not
  // read.
  EXPECT_EQ(world.store->reads, 0);
}

TEST(CustomerFormDialog, AsksBeforeCreatingBesideASimilarCustomer) {
  CustomerCardScreenWorld world("en", {1200, 1600});
  const PartyProjection party = PartyProjection::fromJson(talvaris::testing::partyJson({.kind = "person"}));
  // Any search finds this one party, whatever text is typed.
  world.directory->onFindVisible = [party](const talvaris::parties::testing::RecordedSearch&) {
    return kit::Future<std::vector<PartyProjection>>::ready({party});
  };
  // Each duplicate query gets the same candidate, so both saves below raise the question. The
  // candidate belongs to party B while the form picks party A: it is a similar customer and not
  // the same party.
  world.store->onDuplicates = [](const Json&) {
    return kit::Future<std::vector<CustomerDuplicateCandidate>>::ready(
        {{.customerId = CustomerId::require("c-9"),
          .name = "Serwis Północ",
          .partyId = PartyId::require(talvaris::testing::kPartyB)}});
  };
  kit::Future<bool> result = showCustomerFormDialog(*world.home, std::nullopt);
  world.tester.pumpAndSettle();
  ASSERT_TRUE(
      kit::ui::material::selectDropdownItem(world.tester, find::byKey("customer-form-kind"), "Person"));
  world.tester.pumpAndSettle();
  world.tester.enterText(find::byKey("party-picker-query"), "Północ");
  world.tap("party-picker-search");
  world.tap(std::string("party-picker-result-") + talvaris::testing::kPartyA);

  world.tap("customer-form-save");
  ASSERT_EQ(world.store->duplicateQueries.size(), 1u);
  // The query takes the name from the chosen party and sends the fields without a value as null,
  // so the four keys are present.
  EXPECT_EQ(
      world.store->duplicateQueries[0],
      (Json{{"name", party.displayName}, {"email", Json()}, {"phone", Json()}, {"taxIdentifier", Json()}}));
  EXPECT_TRUE(world.shows("Possible duplicate in this organization"));
  world.tester.tap(find::text("Return to form"));
  world.tester.pumpAndSettle();
  // Returning to the form creates nothing, and the form stays open for another save.
  EXPECT_TRUE(world.store->creates.empty());
  EXPECT_TRUE(world.shows("Save"));

  world.tap("customer-form-save");
  // The earlier answer is not remembered: saving again queries for duplicates again, 2 in total,
  // and only the explicit choice lets the creation go ahead.
  EXPECT_EQ(world.store->duplicateQueries.size(), 2u);
  world.tester.tap(find::text("Create a separate relationship"));
  world.tester.pumpAndSettle();
  ASSERT_EQ(world.store->creates.size(), 1u);
  const CustomerCardCreate& create = world.store->creates[0];
  // With an existing party chosen, the creation refers to it and leaves the kind and the manual
  // fields unset.
  EXPECT_EQ(create.existingParty, party.ref);
  EXPECT_EQ(create.kind, std::nullopt);
  EXPECT_EQ(create.manualFields, std::nullopt);
  EXPECT_EQ(create.phone, std::nullopt);
  ASSERT_TRUE(result.isReady());
  EXPECT_TRUE(result.value());
}

}  // namespace
}  // namespace talvaris::customers
