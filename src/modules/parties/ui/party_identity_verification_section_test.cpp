// The identity-verification section headless on the virtual clock: when it shows, the status and reason
// lines, the re-read one millisecond after verifiedUntil, the failure with its retry, and the custody
// panel's place.
#include "src/modules/parties/ui/party_identity_verification_section.h"

#include <gtest/gtest.h>

#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/texts/party_verification_strings.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;
using Status = PartyIdentityVerificationStatus;

// Drives the section through a fake directory whose handlers return ready or failed futures, and
// counts reads with identityReads. answer() sets the next reply, show() signs in, mounts the
// section and pumps once so that the reply reaches the screen. Time moves only when a test pumps a
// duration, which lets the expiry tests stop exactly on either side of the limit. Expected texts
// come from the same string table as the widget, through vt, so these tests check which key is
// chosen and not its wording.
std::string vt(std::string_view key) {
  return std::string(PartyVerificationStrings("pl").text(key));
}

// The kind is optional so that the same helper can build an organization's card, which the section
// must ignore.
PartyProjection verifiedPerson(bool accountLinked = false, std::optional<std::string> kind = "person") {
  return PartyProjection::fromJson(
      testing::partyJson({.kind = kind, .displayName = "Jan Kowalski", .accountLinked = accountLinked}));
}

// The defaults describe a linked account with no expiry. Without until, verifiedUntil stays empty
// and the section sets no timer.
PartyIdentityVerification reply(Status status, std::string reason = "provider_not_configured",
                                std::optional<const char*> until = std::nullopt, bool linked = true) {
  PartyIdentityVerification v{
      .accountLinked = linked, .status = status, .unavailableReason = std::move(reason)};
  if (until) v.verifiedUntil = kit::tryParseIso8601(*until);
  return v;
}

class VerificationSectionTest : public ::testing::Test {
 protected:
  // A person without an account also mounts the custody panel, so link access needs a handler in
  // tests that have nothing to do with it.
  void SetUp() override {
    t_.directory->onProfileLinkAccess = [](PartyId) {
      return kit::Future<PartyProfileLinkAccess>::ready(PartyProfileLinkAccess{.canIssue = true});
    };
  }
  // The value is captured by copy, so every later read gets the same reply until answer() is
  // called again.
  void answer(PartyIdentityVerification value) {
    t_.directory->onIdentityVerification = [value](PartyRef) {
      return kit::Future<PartyIdentityVerification>::ready(value);
    };
  }
  // Takes the tester as a parameter because some tests need a fresh one per case. Signing in comes
  // first, since without a user and an active organization the section shows nothing.
  void show(testing::PartyScreenTester& t, PartyProjection party = verifiedPerson()) {
    t.signInAsOwner();
    t.show(make<PartyIdentityVerificationSection>(PartyIdentityVerificationSectionOptions{
        .party = std::move(party), .organizationId = OrganizationId::require("o1"), .onChanged = [this] {
          ++changes_;
        }}));
    t.tester.pump();
  }
  // Reads from t_ only; tests with their own tester call textOf directly.
  std::string line(const char* key) { return t_.tester.textOf(find::byKey(key)); }

  testing::PartyScreenTester t_;
  int changes_ = 0;
};

TEST_F(VerificationSectionTest, ShowsNothingOutsideItsOrganizationOrForAnOrganizationCard) {
  answer(reply(Status::unavailable));
  struct Row {
    const char* name;
    std::optional<std::string> user;
    std::optional<std::string> activeOrganization;
    std::optional<std::string> kind;
  };
  // Each row breaks one condition and keeps the others valid, so a failure points to a single
  // check in the widget's build.
  for (const Row& row : std::vector<Row>{{"organization card", "p1", "o1", "organization"},
                                         {"no active organization", "p1", std::nullopt, "person"},
                                         {"another organization", "p1", "o2", "person"},
                                         {"nobody signed in", std::nullopt, "o1", "person"}}) {
    testing::PartyScreenTester t;
    t.directory->onIdentityVerification = t_.directory->onIdentityVerification;
    // User and organization are set separately here, because signInAsOwner would supply both and
    // hide the missing one.
    t.setUser(row.user ? std::optional(testing::testProfile(*row.user)) : std::nullopt);
    if (row.activeOrganization)
      t.setContext(testing::PartyScreenTester::context(
          testing::testProfile("p1"), testing::testOrganization(*row.activeOrganization), false));
    t.show(make<PartyIdentityVerificationSection>(PartyIdentityVerificationSectionOptions{
        .party = verifiedPerson(false, row.kind), .organizationId = OrganizationId::require("o1")}));
    EXPECT_FALSE(t.tester.exists(find::byKey("party-verification"))) << row.name;
    // An empty screen is not enough: the directory must not be asked either.
    EXPECT_EQ(t.directory->identityReads, 0) << row.name;
  }
}

TEST_F(VerificationSectionTest, WithoutADirectoryTheCardsOwnFlagAndUnavailableShow) {
  for (bool linked : {false, true}) {
    // The last argument leaves the directory unbound, which takes the read down its no-directory
    // path.
    testing::PartyScreenTester t("pl", {900, 1600}, false);
    t.signInAsOwner();
    t.show(make<PartyIdentityVerificationSection>(PartyIdentityVerificationSectionOptions{
        .party = verifiedPerson(linked), .organizationId = OrganizationId::require("o1"), .readOnly = true}));
    t.tester.pump();
    // With no answer to go by, the account line follows the card's flag, so both values are tried.
    EXPECT_EQ(t.tester.textOf(find::byKey("party-verification-account")),
              vt(linked ? "accountLinked" : "accountMissing"));
    EXPECT_EQ(t.tester.textOf(find::byKey("party-verification-status")), vt("unavailable"));
    EXPECT_EQ(t.tester.textOf(find::byKey("party-verification-reason")), vt("provider_not_configured"));
    EXPECT_FALSE(t.tester.isEnabled(find::byKey("party-verification-verify")));
  }
}

TEST_F(VerificationSectionTest, StatusAndReasonLinesFollowTheReply) {
  struct Row {
    PartyIdentityVerification value;
    const char* status;
    const char* reason;  // nullptr: no reason line
  };
  // The last two rows differ only in their expiry. The clock starts at 2026-01-01 00:00 UTC, so
  // 00:01 is still ahead and reads as verified, while 23:00 the day before has passed and reads as
  // expired. The expired row has an empty reason and must show the default one.
  for (const Row& row : std::vector<Row>{
           {reply(Status::pending, "provider_flow_not_connected"), "pending", "provider_flow_not_connected"},
           {reply(Status::reviewRequired), "review_required", "provider_not_configured"},
           {reply(Status::revoked), "revoked", "provider_not_configured"},
           {reply(Status::verified, "", "2026-01-01T00:01:00Z"), "verified", nullptr},
           {reply(Status::verified, "", "2025-12-31T23:00:00Z"), "expired", "provider_not_configured"}}) {
    testing::PartyScreenTester t;
    t.directory->onIdentityVerification = [&row](PartyRef) {
      return kit::Future<PartyIdentityVerification>::ready(row.value);
    };
    t.directory->onProfileLinkAccess = t_.directory->onProfileLinkAccess;
    show(t);
    EXPECT_EQ(t.tester.textOf(find::byKey("party-verification-status")), vt(row.status)) << row.status;
    // Only the verified row has no reason line, so its presence is compared and not just its text.
    EXPECT_EQ(t.tester.exists(find::byKey("party-verification-reason")), row.reason != nullptr) << row.status;
    if (row.reason) {
      EXPECT_EQ(t.tester.textOf(find::byKey("party-verification-reason")), vt(row.reason));
    }
    EXPECT_FALSE(t.tester.isEnabled(find::byKey("party-verification-verify")));
  }
}

TEST_F(VerificationSectionTest, AVerificationIsReadAgainOneMillisecondAfterItRunsOut) {
  answer(reply(Status::verified, "", "2026-01-01T00:01:00Z"));
  show(t_);
  EXPECT_EQ(t_.directory->identityReads, 1);
  // This lands exactly on verifiedUntil, where the verification still holds and no second read may
  // have happened.
  t_.tester.pump(std::chrono::minutes(1));
  EXPECT_EQ(t_.directory->identityReads, 1);
  // Changed before the last millisecond passes, so the second read is the one that receives it.
  answer(reply(Status::unavailable));
  t_.tester.pump(std::chrono::milliseconds(1));
  EXPECT_EQ(t_.directory->identityReads, 2);
  EXPECT_EQ(line("party-verification-status"), vt("unavailable"));
  // No further timer without verifiedUntil.
  t_.tester.pump(std::chrono::hours(1));
  // The second reply had no verifiedUntil, so an hour later the count is unchanged.
  EXPECT_EQ(t_.directory->identityReads, 2);
}

TEST_F(VerificationSectionTest, DisposalCancelsTheReRead) {
  answer(reply(Status::verified, "", "2026-01-01T00:01:00Z"));
  // A linked card keeps the custody panel out, leaving the section's own timer as the subject.
  show(t_, verifiedPerson(true));
  // Mounting another widget disposes the section while its timer has a minute to go; the two
  // minutes pumped next pass the moment it would have fired.
  t_.show(kit::ui::SizedBox::shrink());
  t_.tester.pump(std::chrono::minutes(2));
  EXPECT_EQ(t_.directory->identityReads, 1);
}

TEST_F(VerificationSectionTest, AFailedReadOffersRetry) {
  t_.directory->onIdentityVerification = [](PartyRef) {
    // The kind of failure makes no difference here, since the read treats every exception alike.
    return kit::Future<PartyIdentityVerification>::failed(
        std::make_exception_ptr(PartyProfileLinkFailure(PartyProfileLinkFailureKind::unavailable)));
  };
  show(t_);
  EXPECT_EQ(line("party-verification-error"), vt("error"));
  // The handler is replaced before the tap, because the retry starts its read from the button's
  // callback.
  answer(reply(Status::unavailable));
  t_.tester.tap(find::byKey("party-verification-retry"));
  t_.tester.pump();
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-verification-error")));
  EXPECT_EQ(line("party-verification-status"), vt("unavailable"));
}

TEST_F(VerificationSectionTest, TheCustodyPanelShowsOnlyForAPersonWithoutAnAccount) {
  // The reply says the account is not linked, and the linked tester below reuses it.
  answer(reply(Status::unavailable, "provider_not_configured", std::nullopt, false));
  show(t_);
  EXPECT_TRUE(t_.tester.exists(find::byKey("party-link-panel")));
  EXPECT_TRUE(t_.tester.exists(find::text(vt("separate"))));

  testing::PartyScreenTester linked;
  linked.directory->onIdentityVerification = t_.directory->onIdentityVerification;
  // Here card and reply disagree: the card says linked, the reply says not. The panel must stay
  // hidden, which shows that the card's flag decides.
  show(linked, verifiedPerson(true));
  EXPECT_TRUE(linked.tester.exists(find::text(vt("separate"))));
  EXPECT_FALSE(linked.tester.exists(find::byKey("party-link-panel")));
}

}  // namespace
}  // namespace talvaris::parties
