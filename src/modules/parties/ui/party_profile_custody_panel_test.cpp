// The custody panel headless on the virtual clock: when it shows, issue with the step-up and the one-time
// code, the lost answer retried with the same request id, the deadline redraw, the decisions and the
// fresh scope after a context change.
#include "src/modules/parties/ui/party_profile_custody_panel.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Drives the custody panel without a real screen: each test prepares the answers of a fake
// directory, mounts the panel, taps buttons by key and then reads back what was recorded. The
// fixture's tester holds the session, the clipboard, the waiting step-ups and the directory's
// counters, while access_, changes_ and denials_ tie the directory's answers and the host
// callbacks to the test body. Access has to be prepared before the panel is mounted, because
// mounting already triggers the first read. A write that needs a step-up reaches linkWrites only
// after stepUp() has completed the waiting prompt.
const std::string kLinkCode = "pc1_" + std::string(64, 'c');

// Looks expected wording up by key in the Polish table, so the tests check which message is shown
// and survive a rewording of it.
std::string pl(std::string_view key) {
  return std::string(PartiesTexts("pl").text(key));
}

// The defaults give the one kind of card the panel is meant for: a person without an account.
// Tests change one argument at a time to leave that case.
PartyProjection custodyPerson(bool accountLinked = false, std::optional<std::string> kind = "person") {
  return PartyProjection::fromJson(
      testing::partyJson({.kind = kind, .displayName = "Jan Kowalski", .accountLinked = accountLinked}));
}

// Builds the claim through the JSON parser rather than field by field, so it has to satisfy the
// same parsing as a real answer. A recipient is present only for pending and approved; an issued
// claim has none because nobody has used the code yet.
PartyProfileLink custodyClaim(std::string_view state, std::string_view issuedUntil = "2026-01-01T00:15:00Z") {
  kit::Json recipient = nullptr;
  if (state == "pending" || state == "approved") {
    recipient = testing::partyJson({.partyId = testing::kPartyB,
                                    .kind = "person",
                                    .displayName = "Jan K. (konto)",
                                    .accountLinked = true});
  }
  kit::Json claim = testing::claimJson(
      state, testing::partyJson({.kind = "person", .displayName = "Jan Kowalski"}), recipient);
  // Replaces the deadline in the JSON before parsing. The default of 00:15 is what the run-out
  // test reaches by pumping 15 minutes.
  return PartyProfileLink::parse(testing::withMember(claim, "issuedExpiresAt", std::string(issuedUntil)));
}

// Plays the directory's answer to a decision: the new state and a revision one higher. The claim
// is taken by value, so the caller's copy keeps the old revision and can still be compared with
// the one that was sent.
PartyProfileLink decided(PartyProfileLink claim, PartyProfileLinkState state) {
  claim.state = state;
  claim.revision += 1;
  return claim;
}

class CustodyPanelTest : public ::testing::Test {
 protected:
  // Signs in, mounts and pumps once, so the first access answer is already on screen when this
  // returns. The host callbacks only count, which lets a test tell an approval reported to the
  // host from a plain reload.
  void show(bool readOnly = false, PartyProjection party = custodyPerson(), const char* organization = "o1") {
    t_.signInAsOwner();
    t_.show(make<PartyProfileCustodyPanel>(
        PartyProfileCustodyPanelOptions{.party = std::move(party),
                                        .organizationId = OrganizationId::require(organization),
                                        .readOnly = readOnly,
                                        .onChanged = [this] { ++changes_; },
                                        .onDenied = [this] { ++denials_; }}));
    t_.tester.pump();
  }
  // The handler reads access_ at the time of each call and not when it is installed. A test can
  // therefore change access_ later, for example inside a write handler, and the next reload sees
  // the new value.
  void answerAccess(PartyProfileLinkAccess access) {
    access_ = std::move(access);
    t_.directory->onProfileLinkAccess = [this](PartyId) {
      return kit::Future<PartyProfileLinkAccess>::ready(access_);
    };
  }
  bool enabled(const char* key) { return t_.tester.isEnabled(find::byKey(key)); }
  bool has(const char* key) { return t_.tester.exists(find::byKey(key)); }
  // Completes the newest prompt, so a second call in one test answers the second step-up. The
  // assertion leaves only this helper when no prompt is waiting; the calling test goes on.
  void stepUp(bool answer = true) {
    ASSERT_FALSE(t_.stepUps.empty());
    t_.stepUps.back().complete(answer);
    t_.tester.pumpAndSettle();
  }
  // Settles before the tap so that the dialog is open and its buttons can be found, and again
  // afterwards so that the write and the following reload have run.
  void confirm(bool yes) {
    t_.tester.pumpAndSettle();
    t_.tester.tap(find::byKey(yes ? "party-link-confirm-yes" : "party-link-confirm-cancel"));
    t_.tester.pumpAndSettle();
  }

  // Pins local time so that dates on screen do not depend on the machine. It is declared before
  // the tester, so the zone is set before the tester is built and restored only after it is gone.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  testing::PartyScreenTester t_;
  PartyProfileLinkAccess access_;
  int changes_ = 0;
  int denials_ = 0;
};

// Each row differs from the first in one condition. The read counter matters as much as the
// button: a hidden panel must not ask the directory at all, so 0 reads are expected there and
// exactly 1 for the shown card.
TEST_F(CustodyPanelTest, ShowsOnlyForAnUnlinkedPersonOfTheActiveOrganization) {
  struct Row {
    const char* name;
    PartyProjection party;
    const char* organization;
    bool shown;
  };
  for (const Row& row :
       std::vector<Row>{{"unlinked person", custodyPerson(), "o1", true},
                        {"account-linked person", custodyPerson(true), "o1", false},
                        {"organization card", custodyPerson(false, "organization"), "o1", false},
                        {"another organization", custodyPerson(), "o2", false}}) {
    // A fresh tester for each row keeps accessReads starting from zero.
    testing::PartyScreenTester t;
    t.directory->onProfileLinkAccess = [](PartyId) {
      return kit::Future<PartyProfileLinkAccess>::ready(PartyProfileLinkAccess{.canIssue = true});
    };
    t.signInAsOwner();
    t.show(make<PartyProfileCustodyPanel>(PartyProfileCustodyPanelOptions{
        .party = row.party, .organizationId = OrganizationId::require(row.organization)}));
    EXPECT_EQ(t.tester.exists(find::byKey("party-link-issue")), row.shown) << row.name;
    EXPECT_EQ(t.directory->accessReads, row.shown ? 1 : 0) << row.name;
  }
}

// Covers both sides of the rule: with neither rights nor a claim even the reload button is absent,
// while a claim alone is enough to show the status and the right to cancel.
TEST_F(CustodyPanelTest, AMemberWithoutRightsSeesNothingUntilAClaimIsThere) {
  // A default access value carries no right and no claim.
  answerAccess(PartyProfileLinkAccess{});
  show();
  EXPECT_FALSE(has("party-link-reload"));
  EXPECT_FALSE(has("party-link-issue"));

  testing::PartyScreenTester other;
  other.directory->onProfileLinkAccess = [](PartyId) {
    return kit::Future<PartyProfileLinkAccess>::ready(
        PartyProfileLinkAccess{.canCancel = true, .claim = custodyClaim("issued")});
  };
  other.signIn(testing::testProfile("p1"),
               testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                   testing::testOrganization("o1"), false));
  other.show(make<PartyProfileCustodyPanel>(PartyProfileCustodyPanelOptions{
      .party = custodyPerson(), .organizationId = OrganizationId::require("o1")}));
  EXPECT_EQ(other.tester.textOf(find::byKey("party-link-status")), pl("partyLinkstateissued"));
  EXPECT_TRUE(other.tester.isEnabled(find::byKey("party-link-cancel")));
  EXPECT_FALSE(other.tester.exists(find::byKey("party-link-issue")));
  // Issued elsewhere: the code cannot be shown here.
  EXPECT_TRUE(other.tester.exists(find::byKey("party-link-code-lost")));
}

// Follows one code from issue to clipboard. The code comes back only in the answer to the issue,
// never in an access answer, so the panel has to hold on to it itself.
TEST_F(CustodyPanelTest, IssuingHandsTheCodeOutOnlyThroughTheClipboardAndKeepsItAcrossAReload) {
  answerAccess(PartyProfileLinkAccess{.canIssue = true});
  show();
  // Updates access_ before answering, so the reload that follows the issue finds the live claim.
  // Without this the second read would still offer issuing.
  t_.directory->onIssueProfileLink = [this](const testing::RecordedLinkWrite&) {
    access_ = PartyProfileLinkAccess{.canIssue = true, .canCancel = true, .claim = custodyClaim("issued")};
    return kit::Future<PartyProfileLinkIssue>::ready(
        PartyProfileLinkIssue{custodyClaim("issued"), kLinkCode});
  };
  t_.tester.tap(find::byKey("party-link-issue"));
  t_.tester.pump();
  EXPECT_TRUE(t_.directory->linkWrites.empty());  // nothing before the step-up
  stepUp();
  ASSERT_EQ(t_.directory->linkWrites.size(), 1u);
  EXPECT_EQ(t_.directory->linkWrites[0].operation, "issue");
  EXPECT_EQ(t_.directory->linkWrites[0].revision, 3);
  // One read on mounting and one after the successful issue.
  EXPECT_EQ(t_.directory->accessReads, 2);
  EXPECT_TRUE(has("party-link-copy"));
  EXPECT_TRUE(t_.tester.exists(find::text(pl("partyLinkCodeReady"))));
  EXPECT_FALSE(has("party-link-issue"));  // the claim is live

  t_.tester.tap(find::byKey("party-link-copy"));
  t_.tester.pump();
  EXPECT_EQ(t_.clipboard->text(), kLinkCode);
  EXPECT_TRUE(t_.tester.exists(find::text(pl("partyLinkCopyDone"))));
  // Even after copying, the code may not appear anywhere in the widgets; the clipboard is its only
  // way out.
  EXPECT_EQ(t_.placesShowing(kLinkCode), std::vector<std::string>{});

  // The access answer read here holds the claim but no code, so the copy button survives only if
  // the panel keeps the code over a reload.
  t_.tester.tap(find::byKey("party-link-reload"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-link-copy"));
}

// An unconfirmed issue may or may not have been carried out. Until that is settled the panel
// offers only the same request again, since a new one could issue a second link.
TEST_F(CustodyPanelTest, ALostIssueAnswerIsRetriedWithTheSameRequestIdAndNothingElseRuns) {
  answerAccess(PartyProfileLinkAccess{.canIssue = true});
  show();
  int calls = 0;
  // The first call fails as unconfirmed and the second succeeds without a code, so the test rests
  // on the uncertainty ending and not on a code being shown.
  t_.directory->onIssueProfileLink = [&calls](const testing::RecordedLinkWrite&) {
    if (++calls == 1) {
      return kit::Future<PartyProfileLinkIssue>::failed(
          std::make_exception_ptr(PartyProfileLinkFailure(PartyProfileLinkFailureKind::unconfirmed)));
    }
    return kit::Future<PartyProfileLinkIssue>::ready(
        PartyProfileLinkIssue{custodyClaim("issued"), std::nullopt});
  };
  t_.tester.tap(find::byKey("party-link-issue"));
  stepUp();
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-link-message")), pl("partyLinkUncertain"));
  // The label names the operation that is in doubt, so the person knows what the retry would
  // repeat.
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-link-uncertain-label")), pl("partyLinkIssue"));
  EXPECT_FALSE(enabled("party-link-issue"));
  // A reload does not end the uncertainty.
  t_.tester.tap(find::byKey("party-link-reload"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-link-retry-same"));
  EXPECT_FALSE(enabled("party-link-issue"));

  // The retry asks for a step-up of its own; the first one does not carry over.
  t_.tester.tap(find::byKey("party-link-retry-same"));
  stepUp();
  ASSERT_EQ(t_.directory->linkWrites.size(), 2u);
  // The equal id is what lets the receiving side recognise the second call as a repeat of the
  // first.
  EXPECT_EQ(t_.directory->linkWrites[1].requestId, t_.directory->linkWrites[0].requestId);
  EXPECT_FALSE(has("party-link-retry-same"));
  EXPECT_FALSE(has("party-link-message"));
}

// The status depends on the clock as well as on the stored state: the claim still says issued, but
// is shown as expired once its deadline is reached.
TEST_F(CustodyPanelTest, AnIssuedClaimRunsOutWhileShownAndIssuingComesBack) {
  answerAccess(PartyProfileLinkAccess{.canIssue = true, .canCancel = true, .claim = custodyClaim("issued")});
  show();
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-link-status")), pl("partyLinkstateissued"));
  EXPECT_FALSE(has("party-link-issue"));
  // Pumps exactly to the default deadline, so the moment of the deadline itself already counts as
  // expired.
  t_.tester.pump(std::chrono::minutes(15));
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-link-status")), pl("partyLinkstateexpired"));
  EXPECT_FALSE(has("party-link-code-lost"));
  // Issuing returns without asking the directory because the first access answer already held
  // canIssue; the live claim was only hiding it.
  EXPECT_TRUE(enabled("party-link-issue"));
  EXPECT_EQ(t_.directory->accessReads, 1);  // a redraw, not a reload
}

// The tick stands in for a confirmation dialog, so approval goes from the button straight to the
// step-up.
TEST_F(CustodyPanelTest, ApprovingNeedsTheSamePersonCheckAndTheStepUpButNoConfirmation) {
  PartyProfileLink pending = custodyClaim("pending");
  answerAccess(PartyProfileLinkAccess{.canApprove = true, .canCancel = true, .claim = pending});
  show();
  EXPECT_TRUE(t_.tester.exists(find::text("Jan K. (konto)")));
  EXPECT_FALSE(enabled("party-link-approve"));
  t_.tester.tap(find::byKey("party-link-same-person"));
  t_.tester.pump();
  EXPECT_TRUE(enabled("party-link-approve"));
  // A reload unticks it.
  t_.tester.tap(find::byKey("party-link-reload"));
  t_.tester.pump();
  EXPECT_FALSE(enabled("party-link-approve"));
  t_.tester.tap(find::byKey("party-link-same-person"));
  t_.tester.pump();

  t_.directory->onDecideProfileLink = [pending](const testing::RecordedLinkWrite&) {
    return kit::Future<PartyProfileLink>::ready(decided(pending, PartyProfileLinkState::approved));
  };
  t_.tester.tap(find::byKey("party-link-approve"));
  t_.tester.pump();
  EXPECT_FALSE(t_.tester.exists(find::semanticsId("party-link-confirm")));
  stepUp();
  ASSERT_EQ(t_.directory->linkWrites.size(), 1u);
  EXPECT_EQ(t_.directory->linkWrites[0].operation, "approve");
  // The write carries the revision the custodian was looking at, not the raised one from the
  // answer.
  EXPECT_EQ(t_.directory->linkWrites[0].revision, pending.revision);
  // Approval is the decision that is reported to the host, which is expected to reload the card.
  EXPECT_EQ(changes_, 1);
}

// The opposite of approval: a dialog guards the decision and no step-up is requested.
TEST_F(CustodyPanelTest, RejectAndCancelAskFirstAndRunWithoutAStepUp) {
  PartyProfileLink pending = custodyClaim("pending");
  answerAccess(PartyProfileLinkAccess{.canApprove = true, .canCancel = true, .claim = pending});
  show();
  t_.directory->onDecideProfileLink = [pending](const testing::RecordedLinkWrite& write) {
    return kit::Future<PartyProfileLink>::ready(decided(pending, write.operation == "reject"
                                                                     ? PartyProfileLinkState::rejected
                                                                     : PartyProfileLinkState::cancelled));
  };
  t_.tester.tap(find::byKey("party-link-reject"));
  confirm(false);
  // Declining the dialog must leave no trace, and the same button must work again right after.
  EXPECT_TRUE(t_.directory->linkWrites.empty());
  t_.tester.tap(find::byKey("party-link-reject"));
  confirm(true);
  ASSERT_EQ(t_.directory->linkWrites.size(), 1u);
  EXPECT_EQ(t_.directory->linkWrites[0].operation, "reject");
  EXPECT_TRUE(t_.stepUps.empty());
  EXPECT_EQ(t_.directory->accessReads, 2);  // a decision other than approval reloads
  EXPECT_EQ(changes_, 0);
}

// These failures are definite answers, unlike an unconfirmed one. So no retry of the same request
// is offered and the cancel button is usable again at once.
TEST_F(CustodyPanelTest, ARefusedDecisionSaysWhyAndLeavesNothingUncertain) {
  struct Row {
    PartyProfileLinkFailureKind kind;
    const char* message;
    int denials;
  };
  // Of these three kinds only unavailable is reported to the host as a denial; the other two leave
  // the counter at 0.
  for (const Row& row :
       std::vector<Row>{{PartyProfileLinkFailureKind::changed, "partyLinkChanged", 0},
                        {PartyProfileLinkFailureKind::conflict, "partyLinkConflict", 0},
                        {PartyProfileLinkFailureKind::unavailable, "partyLinkUnavailable", 1}}) {
    testing::PartyScreenTester t;
    int denials = 0;
    t.directory->onProfileLinkAccess = [](PartyId) {
      return kit::Future<PartyProfileLinkAccess>::ready(
          PartyProfileLinkAccess{.canCancel = true, .claim = custodyClaim("issued")});
    };
    t.directory->onDecideProfileLink = [&row](const testing::RecordedLinkWrite&) {
      return kit::Future<PartyProfileLink>::failed(
          std::make_exception_ptr(PartyProfileLinkFailure(row.kind)));
    };
    t.signInAsOwner();
    t.show(make<PartyProfileCustodyPanel>(PartyProfileCustodyPanelOptions{
        .party = custodyPerson(), .organizationId = OrganizationId::require("o1"), .onDenied = [&denials] {
          ++denials;
        }}));
    t.tester.tap(find::byKey("party-link-cancel"));
    t.tester.pumpAndSettle();
    t.tester.tap(find::byKey("party-link-confirm-yes"));
    t.tester.pumpAndSettle();
    EXPECT_EQ(t.tester.textOf(find::byKey("party-link-message")), pl(row.message)) << row.message;
    EXPECT_FALSE(t.tester.exists(find::byKey("party-link-retry-same"))) << row.message;
    EXPECT_TRUE(t.tester.isEnabled(find::byKey("party-link-cancel"))) << row.message;
    EXPECT_EQ(denials, row.denials) << row.message;
  }
}

// A read-only record still lets a claim be ended, but nothing that would create or complete a
// link. The rights in the answer stay granted, so it is readOnly alone that disables the buttons.
TEST_F(CustodyPanelTest, ReadOnlyKeepsRejectAndCancelOnly) {
  answerAccess(
      PartyProfileLinkAccess{.canApprove = true, .canCancel = true, .claim = custodyClaim("pending")});
  show(true);
  EXPECT_FALSE(enabled("party-link-same-person"));
  EXPECT_FALSE(enabled("party-link-approve"));
  EXPECT_TRUE(enabled("party-link-reject"));
  EXPECT_TRUE(enabled("party-link-cancel"));

  testing::PartyScreenTester t;
  t.directory->onProfileLinkAccess = [](PartyId) {
    return kit::Future<PartyProfileLinkAccess>::ready(PartyProfileLinkAccess{.canIssue = true});
  };
  t.signInAsOwner();
  t.show(make<PartyProfileCustodyPanel>(PartyProfileCustodyPanelOptions{
      .party = custodyPerson(), .organizationId = OrganizationId::require("o1"), .readOnly = true}));
  // The button is still there but disabled, although canIssue is true.
  EXPECT_FALSE(t.tester.isEnabled(find::byKey("party-link-issue")));
}

// Checks two kinds of leftovers from an old scope: an uncertain request with its id, and a load
// that is still on its way.
TEST_F(CustodyPanelTest, AContextOrSessionChangeStartsAFreshScopeAndDropsTheLateAnswer) {
  answerAccess(PartyProfileLinkAccess{.canIssue = true});
  show();
  // An ordinary error that is not a link failure also counts as uncertain, because it does not say
  // whether the write took place.
  t_.directory->onIssueProfileLink = [](const testing::RecordedLinkWrite&) {
    return kit::Future<PartyProfileLinkIssue>::failed(std::make_exception_ptr(kit::StateError("timed out")));
  };
  t_.tester.tap(find::byKey("party-link-issue"));
  stepUp();
  EXPECT_TRUE(has("party-link-retry-same"));

  // A new session: a fresh scope, so the uncertain request and its id are gone.
  t_.bumpEpoch();
  t_.tester.pump();
  // The new scope loads for itself: one read for the first scope and one for the second.
  EXPECT_EQ(t_.directory->accessReads, 2);
  EXPECT_FALSE(has("party-link-retry-same"));
  EXPECT_TRUE(enabled("party-link-issue"));
  t_.tester.tap(find::byKey("party-link-issue"));
  stepUp();
  ASSERT_EQ(t_.directory->linkWrites.size(), 2u);
  // A new scope must not reuse the old id, or its request would pass for a repeat made under the
  // earlier session.
  EXPECT_NE(t_.directory->linkWrites[1].requestId, t_.directory->linkWrites[0].requestId);

  // A load answered after the organization changed is dropped.
  kit::Completer<PartyProfileLinkAccess> late;
  t_.directory->onProfileLinkAccess = [&late](PartyId) { return late.future(); };
  t_.tester.tap(find::byKey("party-link-reload"));
  t_.tester.pump();
  // The order is the point: the reload is waiting, the organization changes, and only then does
  // the answer arrive. It would allow issuing, so a button showing up here would mean that the
  // late answer was applied.
  t_.setContext(testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                    testing::testOrganization("o2"), false));
  late.complete(PartyProfileLinkAccess{.canIssue = true});
  t_.tester.pump();
  EXPECT_FALSE(has("party-link-issue"));
  // Dropping the answer must also be silent, without an error from a state that is already gone.
  EXPECT_TRUE(t_.tester.takeErrors().empty());
}

// A timer left behind would fire into a disposed state, so the number of pending timers has to
// return to where it began.
TEST_F(CustodyPanelTest, DisposalCancelsTheDeadlineTimer) {
  answerAccess(
      PartyProfileLinkAccess{.canCancel = true, .claim = custodyClaim("issued", "2026-01-01T00:10:00Z")});
  t_.signInAsOwner();
  t_.show(kit::ui::SizedBox::shrink());
  // Measured after signing in and with an empty widget mounted, so timers that do not belong to
  // the panel are part of the baseline.
  const std::size_t idle = t_.tester.loop().pendingTimers();
  show();
  EXPECT_GT(t_.tester.loop().pendingTimers(), idle);
  t_.show(kit::ui::SizedBox::shrink());
  t_.tester.pumpAndSettle();
  EXPECT_EQ(t_.tester.loop().pendingTimers(), idle);
}

}  // namespace
}  // namespace talvaris::parties
