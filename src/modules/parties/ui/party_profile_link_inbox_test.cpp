// The profile-link inbox headless on the virtual clock: who sees it, the code form, the review, the
// consent with its step-up, the request page and its refusal of foreign requests, cancel and refresh.
#include "src/modules/parties/ui/party_profile_link_inbox.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// The tests' one accepted code, 68 characters long: the four-character prefix and 64 more.
// ReviewWaitsForAWellFormedCode shows which small changes make it unacceptable.
const std::string kInboxCode = "pc1_" + std::string(64, 'd');
constexpr const char* kSecondClaim = "7d1e2f30-4a5b-4c6d-8e9f-0a1b2c3d4e02";

std::string inboxText(std::string_view key) {
  return std::string(PartiesTexts("pl").text(key));
}

// Builds the claim as JSON and runs it through the real parse, so a fixture the parser would
// refuse fails here and not later in the widget. A recipient card is filled in for "pending" and
// "approved"; other states carry a null recipient.
PartyProfileLink myClaim(std::string_view state, const char* claimId = testing::kClaimId) {
  kit::Json recipient = nullptr;
  if (state == "pending" || state == "approved") {
    recipient = testing::partyJson(
        {.partyId = testing::kPartyB, .kind = "person", .displayName = "Anna Nowak", .accountLinked = true});
  }
  kit::Json claim = testing::claimJson(
      state, testing::partyJson({.kind = "person", .displayName = "Anna Nowak (Hydro-Tech)"}), recipient);
  claim = testing::withMember(claim, "claimId", claimId);
  // The inbox refuses a page that holds a claim without this flag, so the default must be true;
  // APageWithAnotherPersonsRequestIsRefused clears it on purpose.
  claim = testing::withMember(claim, "recipientIsMe", true);
  return PartyProfileLink::parse(claim);
}

// The claim stays "issued" because nobody has consented yet at review time. The flag decides
// whether the consent controls or the conflict notice appear.
PartyProfileLinkPreview inboxPreview(bool eligible) {
  return PartyProfileLinkPreview{myClaim("issued"),
                                 PartyProjection::fromJson(testing::partyJson({.partyId = testing::kPartyB,
                                                                               .kind = "person",
                                                                               .displayName = "Anna Nowak",
                                                                               .accountLinked = true})),
                                 eligible};
}

class InboxTest : public ::testing::Test {
 protected:
  // An empty page is the default, so that the request read on opening has an answer. Tests that
  // need requests call answerPage again before show().
  void SetUp() override { answerPage({}); }
  void show(const char* profileId = "p1") {
    t_.signInAsOwner();
    t_.show(make<PartyProfileLinkInbox>(ProfileId::require(profileId), [this] { ++refreshes_; }));
    t_.tester.pump();
  }
  // Replaces the handler for later reads; the page is captured by value, so a test can switch the
  // answer halfway, as the consent and cancel tests do. The cursor is recorded but does not affect
  // the page returned.
  void answerPage(std::vector<PartyProfileLink> claims, bool hasMore = false) {
    PartyProfileLinkPage page{claims, hasMore, std::nullopt};
    // The cursor for the next page is the last claim's id, so hasMore needs at least one claim:
    // back() on an empty vector is undefined.
    if (hasMore) page.nextId = claims.back().claimId;
    t_.directory->onProfileLinkRequests = [this, page](std::optional<PartyClaimId> after) {
      cursors_.push_back(after);
      return kit::Future<PartyProfileLinkPage>::ready(page);
    };
  }
  void typeCode(const std::string& code) {
    t_.tester.enterText(find::byKey("party-profile-link-code"), code);
    t_.tester.pump();
  }
  bool enabled(const char* key) { return t_.tester.isEnabled(find::byKey(key)); }
  bool has(const std::string& key) { return t_.tester.exists(find::byKey(key)); }

  // Declared before the tester, so the zone is set before the tester is constructed and lasts
  // until after it is destroyed.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  testing::PartyScreenTester t_;
  std::vector<std::optional<PartyClaimId>> cursors_;
  int refreshes_ = 0;
};

// The empty cursor list proves more than a hidden widget: for another user's profile the requests
// were not even read.
TEST_F(InboxTest, AnotherUsersInboxShowsNothing) {
  show("p2");
  EXPECT_FALSE(has("party-profile-link-inbox"));
  EXPECT_TRUE(cursors_.empty());
  show("p1");
  EXPECT_TRUE(has("party-profile-link-none"));
}

// The three refused codes each break one rule: a tail of 63 characters, a tail in capitals, and
// the right total length of 68 without the prefix.
TEST_F(InboxTest, ReviewWaitsForAWellFormedCode) {
  show();
  for (const std::string& code :
       {std::string("pc1_") + std::string(63, 'd'), "pc1_" + std::string(64, 'D'), std::string(68, 'd')}) {
    typeCode(code);
    EXPECT_FALSE(enabled("party-profile-link-review")) << code;
  }
  typeCode(kInboxCode);
  EXPECT_TRUE(enabled("party-profile-link-review"));
}

TEST_F(InboxTest, AnIneligiblePreviewShowsBothCardsAndTheConflictWithoutConsent) {
  show();
  std::string reviewed;
  t_.directory->onPreviewProfileLink = [&reviewed](std::string code) {
    reviewed = code;
    return kit::Future<PartyProfileLinkPreview>::ready(inboxPreview(false));
  };
  typeCode(kInboxCode);
  t_.tester.tap(find::byKey("party-profile-link-review"));
  t_.tester.pump();
  EXPECT_EQ(reviewed, kInboxCode);
  EXPECT_TRUE(t_.tester.exists(find::text("Anna Nowak (Hydro-Tech)")));
  EXPECT_TRUE(t_.tester.exists(find::text("Anna Nowak")));
  EXPECT_TRUE(has("party-profile-link-conflict"));
  EXPECT_FALSE(has("party-profile-link-consent"));
  EXPECT_FALSE(has("party-profile-link-submit"));
  // The search leaves out the prefix, so a code displayed by its 64-character tail alone would be
  // found too.
  EXPECT_EQ(t_.placesShowing(kInboxCode.substr(4)), std::vector<std::string>{});
  // Back to the code: the same code can be reviewed again.
  t_.tester.tap(find::byKey("party-profile-link-reset"));
  t_.tester.pump();
  // Nothing was typed again, so the enabled button shows that the form still holds the code
  // although the review screen did not display it.
  EXPECT_TRUE(enabled("party-profile-link-review"));
}

// No tap or new read happens between the checks; time alone removes the controls. They are still
// there at 14:59 after the review and gone at exactly 15:00, so the deadline itself already counts
// as expired.
TEST_F(InboxTest, APreviewLosesItsConsentControlsAtTheClaimsDeadline) {
  show();
  t_.directory->onPreviewProfileLink = [](std::string) {
    return kit::Future<PartyProfileLinkPreview>::ready(inboxPreview(true));
  };
  typeCode(kInboxCode);
  t_.tester.tap(find::byKey("party-profile-link-review"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-profile-link-consent"));
  t_.tester.pump(std::chrono::minutes(15) - std::chrono::seconds(1));
  EXPECT_TRUE(has("party-profile-link-consent"));
  t_.tester.pump(std::chrono::seconds(1));
  EXPECT_FALSE(has("party-profile-link-consent"));
  EXPECT_FALSE(has("party-profile-link-submit"));
}

TEST_F(InboxTest, AReviewRefusalSaysWhyAndShowsNoPreview) {
  // An exception_ptr lets one table mix typed link failures with the FormatError of an unreadable
  // answer, which must end in the same message as "unavailable".
  struct Row {
    std::exception_ptr error;
    const char* message;
  };
  for (const Row& row : std::vector<Row>{
           {std::make_exception_ptr(PartyProfileLinkFailure(PartyProfileLinkFailureKind::changed)),
            "partyLinkChanged"},
           {std::make_exception_ptr(PartyProfileLinkFailure(PartyProfileLinkFailureKind::unavailable)),
            "partyLinkUnavailable"},
           {std::make_exception_ptr(kit::FormatError("Invalid identity link preview")),
            "partyLinkUnavailable"}}) {
    t_.directory->onPreviewProfileLink = [&row](std::string) {
      return kit::Future<PartyProfileLinkPreview>::failed(row.error);
    };
    show();
    typeCode(kInboxCode);
    t_.tester.tap(find::byKey("party-profile-link-review"));
    t_.tester.pump();
    EXPECT_EQ(t_.tester.textOf(find::byKey("party-link-message")), inboxText(row.message)) << row.message;
    // The reset button belongs to an open review, so its absence shows that the form did not move
    // on.
    EXPECT_FALSE(has("party-profile-link-reset")) << row.message;
  }
}

// Follows the whole path: review, consent, submit, step-up, write, reload. The code must leave the
// widget after a step-up has succeeded and not earlier.
TEST_F(InboxTest, ConsentAfterTheStepUpEmptiesTheCodeAndShowsThePendingRequest) {
  show();
  t_.directory->onPreviewProfileLink = [](std::string) {
    return kit::Future<PartyProfileLinkPreview>::ready(inboxPreview(true));
  };
  std::string sentCode;
  t_.directory->onRequestProfileLink = [this, &sentCode](const testing::RecordedLinkWrite&,
                                                         std::string code) {
    sentCode = code;
    // The page is switched before the write completes, so the read that follows the consent
    // already finds the pending request.
    answerPage({myClaim("pending")});
    return kit::Future<PartyProfileLink>::ready(myClaim("pending"));
  };
  typeCode(kInboxCode);
  t_.tester.tap(find::byKey("party-profile-link-review"));
  t_.tester.pump();
  EXPECT_FALSE(enabled("party-profile-link-submit"));
  t_.tester.tap(find::byKey("party-profile-link-consent"));
  t_.tester.pump();
  t_.tester.tap(find::byKey("party-profile-link-submit"));
  t_.tester.pump();
  EXPECT_TRUE(sentCode.empty());  // not before the step-up
  ASSERT_EQ(t_.stepUps.size(), 1u);
  t_.stepUps.back().complete(true);
  t_.tester.pump();
  EXPECT_EQ(sentCode, kInboxCode);
  ASSERT_EQ(t_.directory->linkWrites.size(), 1u);
  // The write names the claim from the preview along with the typed code, which ties the consent
  // to the card that was reviewed.
  EXPECT_EQ(t_.directory->linkWrites[0].claimId, testing::kClaimId);
  EXPECT_TRUE(has("party-link-consent-saved"));
  EXPECT_FALSE(has("party-profile-link-reset"));
  EXPECT_EQ(t_.tester.textOf(find::byKey(std::string("party-profile-link-status-") + testing::kClaimId)),
            inboxText("partyLinkstatepending"));
  EXPECT_TRUE(has(std::string("party-profile-link-cancel-") + testing::kClaimId));
  EXPECT_EQ(t_.placesShowing(kInboxCode.substr(4)), std::vector<std::string>{});
  // Typing hides the note.
  typeCode("p");
  EXPECT_FALSE(has("party-link-consent-saved"));
}

// The two claims need different ids, because the button keys end in the claim id: the pending one
// is cancelled and the approved one offers the account refresh.
TEST_F(InboxTest, APendingRequestIsCancelledAfterAConfirmationWithoutAStepUp) {
  const PartyProfileLink pending = myClaim("pending");
  answerPage({pending, myClaim("approved", kSecondClaim)});
  show();
  t_.directory->onDecideProfileLink = [this, pending](const testing::RecordedLinkWrite&) {
    answerPage({});
    // The answer is a copy of the pending claim in its new state with the revision raised by one,
    // as myClaim has no case of its own for a cancelled request.
    PartyProfileLink cancelled = pending;
    cancelled.state = PartyProfileLinkState::cancelled;
    cancelled.revision += 1;
    return kit::Future<PartyProfileLink>::ready(cancelled);
  };
  t_.tester.tap(find::byKey(std::string("party-profile-link-refresh-") + kSecondClaim));
  EXPECT_EQ(refreshes_, 1);
  t_.tester.tap(find::byKey(std::string("party-profile-link-cancel-") + testing::kClaimId));
  t_.tester.pumpAndSettle();
  t_.tester.tap(find::byKey("party-link-confirm-yes"));
  t_.tester.pumpAndSettle();
  EXPECT_TRUE(t_.stepUps.empty());
  ASSERT_EQ(t_.directory->linkWrites.size(), 1u);
  EXPECT_EQ(t_.directory->linkWrites[0].operation, "cancel");
  // The write must carry the revision that was on screen, not the raised one from the answer.
  EXPECT_EQ(t_.directory->linkWrites[0].revision, pending.revision);
  EXPECT_TRUE(has("party-profile-link-none"));
}

// One foreign entry spoils the whole page: the person's own approved request, listed first, is not
// shown either.
TEST_F(InboxTest, APageWithAnotherPersonsRequestIsRefused) {
  PartyProfileLink foreign = myClaim("pending");
  foreign.recipientIsMe = false;
  answerPage({myClaim("approved", kSecondClaim), foreign});
  show();
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-link-message")), inboxText("partyLinkLoadFailed"));
  EXPECT_FALSE(has(std::string("party-profile-link-request-") + kSecondClaim));
}

// Both pages look alike because answerPage returns the same claims, so the recorded cursors carry
// the proof: none on opening, the last claim's id for the next page, and none again on return.
TEST_F(InboxTest, PagesFollowTheCursorAndReturnToTheFirst) {
  answerPage({myClaim("approved")}, true);
  show();
  EXPECT_FALSE(has("party-profile-link-first-page"));
  t_.tester.tap(find::byKey("party-profile-link-next-page"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-profile-link-first-page"));
  t_.tester.tap(find::byKey("party-profile-link-first-page"));
  t_.tester.pump();
  EXPECT_EQ(cursors_, (std::vector<std::optional<PartyClaimId>>{
                          std::nullopt, PartyClaimId::require(testing::kClaimId), std::nullopt}));
}

}  // namespace
}  // namespace talvaris::parties
