// The sharing section and the share acceptance headless on the virtual clock: the scope per user and
// context, the code's expiry timer, invalidation, revoking a reader, paging, and the acceptance's form,
// kind check and dropped late answers.
#include "src/modules/parties/ui/party_sharing.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/editable_text.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// The acceptance form enables accept for exactly this value, while 63 characters or an uppercase
// last letter are refused. Changing its length or case would leave accept disabled in the tests
// that tap it.
const std::string kShareCode(64, 'e');

// Looks the wording up by key, so a changed text does not break the tests. It is the Polish text,
// so the widgets must render in Polish for find::text to match.
std::string shareText(std::string_view key) {
  return std::string(PartiesTexts("pl").text(key));
}

// The card's own party is kPartyB, and readers' grants use kPartyA, so a mix-up of the two ids
// shows up in the revoke test.
PartyProjection accountParty() {
  return PartyProjection::fromJson(testing::partyJson(
      {.partyId = testing::kPartyB, .kind = "person", .displayName = "Anna Nowak", .accountLinked = true}));
}

// The grant time is fixed in UTC. The fixture's zone turns 08:30Z into 09:30, as Warsaw is one
// hour ahead in January.
PartyShareGrant grant(const char* profile, const char* party) {
  return PartyShareGrant{ProfileId::require(profile), PartyId::require(party),
                         kit::tryParseIso8601("2026-01-01T08:30:00Z")};
}

class SharingTest : public ::testing::Test {
 protected:
  // The handlers are read on each call: the code's lifetime comes from expiresIn_ when generate is
  // tapped, so a test may change it after SetUp. Tests replace single handlers to provoke failures
  // or delays.
  void SetUp() override {
    t_.directory->onGetMyAccountParty = [this] {
      ++accountReads_;
      return kit::Future<PartyProjection>::ready(accountParty());
    };
    answerPage({});
    t_.directory->onCreateShare = [this](PartyId) {
      return kit::Future<PartyShareToken>::ready(PartyShareToken{expiresIn_, kShareCode});
    };
  }
  // Building the widget starts the load, so a test that needs other first answers must set them
  // before calling this. The link requests get an empty page because the section also hosts that
  // inbox. The pump delivers the ready futures.
  void show(const char* profileId = "p1") {
    t_.signInAsOwner();
    t_.directory->onProfileLinkRequests = [](std::optional<PartyClaimId>) {
      return kit::Future<PartyProfileLinkPage>::ready(PartyProfileLinkPage{});
    };
    t_.show(make<MyAccountPartySharing>(ProfileId::require(profileId)));
    t_.tester.pump();
  }
  // Replaces the answer for later loads; the page is copied into the handler and returned for
  // whatever cursor is asked. With hasMore the grants must not be empty, since the cursor is taken
  // from the last one: {r1} with true gives the cursor r1.
  void answerPage(std::vector<PartyShareGrant> grants, bool hasMore = false) {
    PartySharePage page{grants, hasMore, std::nullopt};
    if (hasMore) page.nextRecipientId = grants.back().recipientProfileId;
    t_.directory->onShares = [page](PartyId, std::optional<ProfileId>) {
      return kit::Future<PartySharePage>::ready(page);
    };
  }
  bool enabled(const char* key) { return t_.tester.isEnabled(find::byKey(key)); }
  bool has(const std::string& key) { return t_.tester.exists(find::byKey(key)); }

  // Declared before the tester, so the zone is set before any widget is built and restored only
  // after the tester is gone.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  testing::PartyScreenTester t_;
  // Lifetime in seconds given to the next generated code.
  std::int64_t expiresIn_ = 60;
  // Counts reads of the account card, which tells a reload or a new scope apart from a plain
  // rebuild.
  int accountReads_ = 0;
};

TEST_F(SharingTest, ShowsNothingToAnyoneButTheSignedInOwnerOfTheProfile) {
  show("p2");
  EXPECT_FALSE(has("party-sharing"));
  // A foreign profile must stop the request itself, not just hide the result.
  EXPECT_EQ(accountReads_, 0);
  t_.setUser(std::nullopt);
  t_.show(make<MyAccountPartySharing>(ProfileId::require("p1")));
  EXPECT_FALSE(has("party-sharing"));
  // The widget is not shown again here: signing in alone must make the mounted section load and
  // appear.
  t_.setUser(testing::testProfile("p1"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-sharing"));
  EXPECT_TRUE(has("party-share-none"));
}

TEST_F(SharingTest, ACodeLivesOnlyUntilItsExpiryAndIsNeverShown) {
  show();
  t_.tester.tap(find::byKey("party-share-generate"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-share-ready"));
  EXPECT_FALSE(enabled("party-share-generate"));
  t_.tester.tap(find::byKey("party-share-copy"));
  t_.tester.pump();
  EXPECT_EQ(t_.clipboard->text(), kShareCode);
  EXPECT_TRUE(t_.tester.exists(find::text(shareText("partyShareCopied"))));
  // The code must be nowhere on the screen, even after copying; only the clipboard holds it.
  EXPECT_EQ(t_.placesShowing(kShareCode), std::vector<std::string>{});

  // The code lives 60 seconds: after 59 it can still be copied, and one more second reaches the
  // limit and removes it.
  t_.tester.pump(std::chrono::seconds(59));
  EXPECT_TRUE(has("party-share-copy"));
  t_.tester.pump(std::chrono::seconds(1));
  EXPECT_FALSE(has("party-share-copy"));
  EXPECT_TRUE(has("party-share-expired"));
  EXPECT_TRUE(enabled("party-share-generate"));
}

TEST_F(SharingTest, InvalidatingACodeEnablesANewOneAndCancelsItsExpiry) {
  expiresIn_ = 900;
  show();
  std::string retired;
  t_.directory->onRevokeIssuedShare = [&retired](std::string code) {
    retired = code;
    return kit::Future<void>::ready();
  };
  t_.tester.tap(find::byKey("party-share-generate"));
  t_.tester.pump();
  t_.tester.tap(find::byKey("party-share-retire"));
  t_.tester.pump();
  EXPECT_EQ(retired, kShareCode);
  EXPECT_FALSE(has("party-share-copy"));
  EXPECT_TRUE(enabled("party-share-generate"));
  // Runs the clock through the full lifetime of the invalidated code. A timer left running would
  // fire here and show the expired notice for a code that is already gone.
  t_.tester.pump(std::chrono::seconds(900));
  EXPECT_FALSE(has("party-share-expired"));
}

TEST_F(SharingTest, AFailedOperationKeepsTheCodeAndSaysSo) {
  show();
  t_.tester.tap(find::byKey("party-share-generate"));
  t_.tester.pump();
  t_.directory->onRevokeIssuedShare = [](std::string) {
    return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("503")));
  };
  t_.tester.tap(find::byKey("party-share-retire"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-share-failed"));
  // The code lives only in memory, so dropping it on a failure would leave nothing to send in a
  // second attempt.
  EXPECT_TRUE(has("party-share-copy"));
}

TEST_F(SharingTest, RevokingAReaderAsksFirstAlsoForgetsTheCodeAndReloads) {
  // Set before show so that the first load already contains the reader's row.
  answerPage({grant("8e2d4c6a-0000-4000-8000-000000000001", testing::kPartyA)});
  show();
  EXPECT_TRUE(t_.tester.exists(find::text(shareText("partyShareRecipientId") + ": " + testing::kPartyA)));
  EXPECT_TRUE(t_.tester.exists(find::text(shareText("partyShareGrantedAt") + ": 1 sty 2026 09:30")));
  std::vector<std::string> revoked;
  t_.directory->onRevokeShare = [&revoked](PartyId party, ProfileId recipient) {
    revoked = {party.value(), recipient.value()};
    return kit::Future<void>::ready();
  };
  // A live code is needed here so that the later check can see the revocation discard it.
  t_.tester.tap(find::byKey("party-share-generate"));
  t_.tester.pump();
  // The row's key ends in the recipient's profile id, not the party id.
  const std::string revoke = "party-share-revoke-8e2d4c6a-0000-4000-8000-000000000001";
  t_.tester.tap(find::byKey(revoke));
  t_.tester.pumpAndSettle();
  t_.tester.tap(find::byKey("party-share-revoke-cancel"));
  t_.tester.pumpAndSettle();
  // Cancelling the question must not reach the directory.
  EXPECT_TRUE(revoked.empty());
  t_.tester.tap(find::byKey(revoke));
  t_.tester.pumpAndSettle();
  t_.tester.tap(find::byKey("party-share-revoke-confirm"));
  t_.tester.pumpAndSettle();
  // The first id is the party of the shared card, the second the recipient's profile.
  EXPECT_EQ(revoked, (std::vector<std::string>{testing::kPartyB, "8e2d4c6a-0000-4000-8000-000000000001"}));
  EXPECT_FALSE(has("party-share-copy"));
  // One read comes from show and the second from the reload after revoking; the cancelled attempt
  // adds none.
  EXPECT_EQ(accountReads_, 2);
}

TEST_F(SharingTest, PagesFollowTheRecipientCursor) {
  answerPage({grant("r1", testing::kPartyA)}, true);
  show();
  t_.tester.tap(find::byKey("party-share-next-page"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-share-first-page"));
  t_.tester.tap(find::byKey("party-share-first-page"));
  t_.tester.pump();
  // The first load sends no cursor, the next page sends r1, the last recipient of the page before,
  // and going back to the first page sends none again.
  EXPECT_EQ(t_.directory->shareCursors,
            (std::vector<std::optional<ProfileId>>{std::nullopt, ProfileId::require("r1"), std::nullopt}));
}

TEST_F(SharingTest, ALoadFailureShowsNoCardAndRetryLoadsAgain) {
  // Only the list of readers fails while the account card is answered, yet the card must stay
  // hidden: the two count as one load.
  t_.directory->onShares = [](PartyId, std::optional<ProfileId>) {
    return kit::Future<PartySharePage>::failed(
        std::make_exception_ptr(kit::FormatError("Invalid share page")));
  };
  show();
  EXPECT_TRUE(has("party-share-failed"));
  EXPECT_FALSE(has("party-identity-card"));
  EXPECT_FALSE(enabled("party-share-generate"));
  // The good answer must be in place before the tap, as the retry asks the directory at once.
  answerPage({});
  t_.tester.tap(find::byKey("party-share-reload"));
  t_.tester.pump();
  EXPECT_FALSE(has("party-share-failed"));
  EXPECT_TRUE(has("party-identity-card"));
}

TEST_F(SharingTest, AnOrganizationSwitchStartsAFreshScopeAndDropsTheLateLoad) {
  kit::Completer<PartyProjection> late;
  // Keeps the first load open so that it can be answered after the switch.
  t_.directory->onGetMyAccountParty = [this, &late] {
    ++accountReads_;
    return late.future();
  };
  show();
  t_.directory->onGetMyAccountParty = [this] {
    ++accountReads_;
    return kit::Future<PartyProjection>::ready(accountParty());
  };
  // The user stays p1 and only the organization changes, which must be enough to start a new scope
  // with its own read.
  t_.setContext(testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                    testing::testOrganization("o2"), false));
  t_.tester.pump();
  EXPECT_EQ(accountReads_, 2);
  // The first scope's load fails only now. If its result still counted, the failure notice would
  // appear over the card already loaded for o2.
  late.completeError(std::make_exception_ptr(kit::StateError("late")));
  t_.tester.pump();
  EXPECT_FALSE(has("party-share-failed"));
  EXPECT_TRUE(has("party-identity-card"));
}

TEST_F(SharingTest, DisposalCancelsTheExpiryTimer) {
  expiresIn_ = 900;
  t_.signInAsOwner();
  t_.show(kit::ui::SizedBox::shrink());
  // The baseline is taken with an empty tree, so timers that do not belong to the section do not
  // distort the comparison.
  const std::size_t idle = t_.tester.loop().pendingTimers();
  show();
  t_.tester.tap(find::byKey("party-share-generate"));
  t_.tester.pumpAndSettle();
  // Proves that the expiry timer is really pending; without this the final comparison could pass
  // with no timer ever started.
  EXPECT_GT(t_.tester.loop().pendingTimers(), idle);
  t_.show(kit::ui::SizedBox::shrink());
  t_.tester.pumpAndSettle();
  EXPECT_EQ(t_.tester.loop().pendingTimers(), idle);
}

// What the code field holds (its label and counter aside).
std::string codeIn(testing::PartyScreenTester& t) {
  const auto* field = t.tester.widget<kit::ui::EditableText>(
      find::descendant(find::byKey("party-share-code"), find::byType<kit::ui::EditableText>()));
  return field ? field->controller->text() : "<none>";
}

class ShareAcceptanceTest : public ::testing::Test {
 protected:
  void show(std::optional<PartyKind> kind = std::nullopt, const char* organization = nullptr) {
    t_.signInAsOwner();
    PartyShareAcceptanceOptions options{
        .onAccepted = [this](const PartyProjection& p) { accepted_.push_back(p); }, .kind = kind};
    if (organization) options.organizationId = OrganizationId::require(organization);
    t_.show(make<PartyShareAcceptance>(options));
    // The form is reached by tapping the title, and settling lets it open before a test types into
    // it.
    t_.tester.tap(find::text(shareText("partyShareAcceptTitle")));
    t_.tester.pumpAndSettle();
  }
  // The text must go in before the consent is tapped, because typing unticks it; the other way
  // round accept would stay disabled.
  void fill(const std::string& code, bool consent = true) {
    t_.tester.enterText(find::byKey("party-share-code"), code);
    t_.tester.pump();
    if (consent) {
      t_.tester.tap(find::byKey("party-share-consent"));
      t_.tester.pump();
    }
  }
  std::string field() { return codeIn(t_); }
  bool acceptEnabled() { return t_.tester.isEnabled(find::byKey("party-share-accept")); }

  testing::PartyScreenTester t_;
  std::vector<PartyProjection> accepted_;
};

TEST_F(ShareAcceptanceTest, AcceptWaitsForConsentAndAWellFormedCode) {
  show();
  // The first code is one character short, the second has the right length but an uppercase
  // letter. Consent is ticked for both, so the code alone keeps accept disabled.
  for (const std::string& code : {std::string(63, 'e'), std::string(63, 'e') + "E"}) {
    fill(code);
    EXPECT_FALSE(acceptEnabled()) << code;
  }
  fill(kShareCode, false);
  EXPECT_FALSE(acceptEnabled());
  t_.tester.tap(find::byKey("party-share-consent"));
  t_.tester.pump();
  EXPECT_TRUE(acceptEnabled());
  // Typing unticks the consent.
  fill(std::string(63, 'e') + "f", false);
  EXPECT_FALSE(acceptEnabled());
}

TEST_F(ShareAcceptanceTest, AcceptedCardsOfAnotherKindAreNotSelected) {
  struct Row {
    std::optional<PartyKind> expected;
    std::optional<std::string> sentKind;
    bool selected;
  };
  // Only a known kind that differs from the expected one is refused. A card without a kind passes
  // even where an organization is expected, and a host that expects none takes an organization.
  for (const Row& row : std::vector<Row>{{PartyKind::organization, "person", false},
                                         {PartyKind::person, "person", true},
                                         {PartyKind::organization, std::nullopt, true},
                                         {std::nullopt, "organization", true}}) {
    // A fresh tester per row keeps the form, the messages and the handlers of one case out of the
    // next.
    testing::PartyScreenTester t;
    std::vector<PartyProjection> accepted;
    std::string sent;
    t.directory->onAcceptShare = [&row, &sent](std::string code) {
      sent = code;
      return kit::Future<PartyProjection>::ready(
          PartyProjection::fromJson(testing::partyJson({.kind = row.sentKind})));
    };
    t.signInAsOwner();
    t.show(make<PartyShareAcceptance>(PartyShareAcceptanceOptions{
        .onAccepted = [&accepted](const PartyProjection& p) { accepted.push_back(p); },
        .kind = row.expected}));
    t.tester.tap(find::text(shareText("partyShareAcceptTitle")));
    t.tester.pumpAndSettle();
    t.tester.enterText(find::byKey("party-share-code"), kShareCode);
    t.tester.pump();
    t.tester.tap(find::byKey("party-share-consent"));
    t.tester.pump();
    t.tester.tap(find::byKey("party-share-accept"));
    t.tester.pump();
    EXPECT_EQ(sent, kShareCode);
    EXPECT_EQ(accepted.size(), row.selected ? 1u : 0u) << row.sentKind.value_or("no kind");
    EXPECT_EQ(t.tester.exists(find::byKey("party-share-accepted")), row.selected);
    EXPECT_EQ(t.tester.exists(find::text(shareText("partyShareWrongKind"))), !row.selected);
    // The kind is compared only after the directory has answered, and the form is cleared whether
    // or not the card is selected.
    EXPECT_EQ(codeIn(t), "");
    EXPECT_FALSE(t.tester.isEnabled(find::byKey("party-share-accept")));
  }
}

TEST_F(ShareAcceptanceTest, AFailureKeepsTheCodeAndALateAnswerAfterASwitchIsDropped) {
  t_.directory->onAcceptShare = [](std::string) {
    return kit::Future<PartyProjection>::failed(std::make_exception_ptr(kit::StateError("gone")));
  };
  show(PartyKind::organization, "o1");
  fill(kShareCode);
  t_.tester.tap(find::byKey("party-share-accept"));
  t_.tester.pump();
  EXPECT_TRUE(t_.tester.exists(find::text(shareText("partyShareUnavailable"))));
  EXPECT_EQ(field(), kShareCode);

  kit::Completer<PartyProjection> late;
  t_.directory->onAcceptShare = [&late](std::string) { return late.future(); };
  // The code and the consent stay after a failure: the same attempt can be made again.
  t_.tester.tap(find::byKey("party-share-accept"));
  t_.tester.pump();
  // The context moves from o1 to o2 while the second attempt is still open.
  t_.setContext(testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                    testing::testOrganization("o2"), false));
  // The late answer is a success, so nothing but the switch can keep the card from being selected.
  late.complete(PartyProjection::fromJson(testing::partyJson()));
  t_.tester.pump();
  EXPECT_TRUE(accepted_.empty());
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-share-message")));
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-share-accepted")));
  EXPECT_EQ(field(), "");  // the switch cleared the form
}

}  // namespace
}  // namespace talvaris::parties
