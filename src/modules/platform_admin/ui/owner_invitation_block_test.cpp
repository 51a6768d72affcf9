// The details page's owner invitations, headless: which invitations count, the list's first load and
// its failures, the dialog's checks and outcomes, resend and cancel of the open invitation.
#include "src/modules/platform_admin/ui/owner_invitation_block.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/time/date_time.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_create.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/ui/service_company_owner_invitation_dialog.h"
#include "src/platform/membership_role.h"

namespace talvaris::platform_admin {
namespace {

using kit::ui::make;
using testing::PlatformAdminScreenWorld;

// Checks the owner invitation helpers directly, then drives the block and its dialog on a headless
// screen whose two invitation sources are replaced by recording fakes. A test sets the fakes'
// answers, shows the block, taps by identifier, and then compares the recorded calls and visible
// texts. The fakes read their answer at call time, so an answer has to be in place before the show
// or tap that triggers the call. The length of the recorded list calls tells whether the block
// read the list again: one entry is the first load, two means one reload.
const OrganizationId kOrganization = OrganizationId::require("sc-1");
// Only the helper functions receive this instant. The widget tests never hand it to the block, so
// they use expiry dates far from it on either side, such as January 2026 and 2099.
const kit::DateTime kNow = kit::DateTime::utc(2026, 3, 1, 12);

AccessInvitation invitation(const char* id, AccessInvitationStatus status, kit::DateTime expires,
                            AccessInvitationType type = AccessInvitationType::serviceCompanyOwner,
                            const char* organization = "sc-1") {
  return AccessInvitation{.id = InvitationId::require(id),
                          .type = type,
                          .recipientEmail = std::string(id) + "@example.com",
                          .serviceCompanyId = OrganizationId::require(organization),
                          .proposedMembershipRole = MembershipRole::owner,
                          .status = status,
                          .expiresAt = expires,
                          .createdAt = kit::DateTime::utc(2026, 2, 1)};
}

// Records each call before answering with a future that is already complete, so no test has to
// release a pending result by hand.
struct FakeLifecycle final : AccessInvitationLifecycleSource {
  kit::Future<AccessInvitationListResult> list(OrganizationId organizationId) override {
    lists.push_back(organizationId);
    return kit::Future<AccessInvitationListResult>::ready(answer);
  }
  kit::Future<AccessInvitationRevokeResult> revoke(InvitationId id) override {
    revokes.push_back(id);
    // Runs after the call is recorded but before the caller gets its result, which lets a test
    // change the world while the revocation is still under way.
    if (onRevoke) onRevoke();
    return kit::Future<AccessInvitationRevokeResult>::ready(revokeAnswer);
  }
  // By default the read succeeds with no invitations, the state in which the block offers the send
  // button.
  AccessInvitationListResult answer{.outcome = AccessInvitationLifecycleOutcome::ready,
                                    .organizationId = kOrganization};
  AccessInvitationRevokeResult revokeAnswer{.outcome = AccessInvitationLifecycleOutcome::revoked,
                                            .revoked = true};
  std::function<void()> onRevoke;
  std::vector<OrganizationId> lists;
  std::vector<InvitationId> revokes;
};

// Keeps whole requests rather than a count, so tests can check the address, role, organization and
// retry flag that the interface really sent.
struct FakeCreate final : AccessInvitationCreateSource {
  kit::Future<AccessInvitationCreateResult> create(AccessInvitationCreateRequest request) override {
    requests.push_back(request);
    AccessInvitationCreateResult result = answer;
    return kit::Future<AccessInvitationCreateResult>::ready(result);
  }
  // A test that changes only the outcome keeps the delivery state at sent, as the resend cases do.
  AccessInvitationCreateResult answer{.outcome = AccessInvitationCreateOutcome::created,
                                      .deliveryState = AccessInvitationDeliveryState::sent};
  std::vector<AccessInvitationCreateRequest> requests;
};

// Ties the fakes to the screen. Inside the initializer list the constructor parameters hide the
// members of the same name. The base class is built first and takes its own shared pointers to the
// fakes, and only then are the parameters moved into the members, so the test and the providers
// share the same objects.
struct InvitationScreen : PlatformAdminScreenWorld {
  explicit InvitationScreen(std::string profile = "p1",
                            std::shared_ptr<FakeLifecycle> lifecycle = std::make_shared<FakeLifecycle>(),
                            std::shared_ptr<FakeCreate> creator = std::make_shared<FakeCreate>())
      : PlatformAdminScreenWorld("pl", {1280, 1000},
                                 {accessInvitationLifecycleSourceProvider.overrideWithValue(
                                      std::shared_ptr<AccessInvitationLifecycleSource>(lifecycle)),
                                  accessInvitationCreateSourceProvider.overrideWithValue(
                                      std::shared_ptr<AccessInvitationCreateSource>(creator))}),
        lifecycle(std::move(lifecycle)),
        creator(std::move(creator)) {
    signIn(ProfileId::require("p1"));
    if (profile != "p1")
      container.read(resolution.notifier())->setState(testing::resolvedContextOf(profile, true));
  }
  // No company e-mail is passed, so the dialog starts with an empty address field. The dialog test
  // depends on this when its first save expects the missing address message.
  void showBlock() {
    show(make<OwnerInvitationBlock>(kOrganization, "Serwis Pierwszy", std::optional<std::string>()));
  }
  std::shared_ptr<FakeLifecycle> lifecycle;
  std::shared_ptr<FakeCreate> creator;
};

TEST(OwnerInvitations, OnlyThisOrganizationsOwnerInvitationsCountAndAnExpiredPendingOneIsNotOpen) {
  const kit::DateTime later = kNow + std::chrono::hours(24);
  const kit::DateTime earlier = kNow - std::chrono::hours(1);
  const std::vector<AccessInvitation> listed = {
      invitation("portal", AccessInvitationStatus::pending, later, AccessInvitationType::customerPortal),
      invitation("other", AccessInvitationStatus::pending, later, AccessInvitationType::serviceCompanyOwner,
                 "sc-2"),
      invitation("late", AccessInvitationStatus::pending, earlier),
      invitation("taken", AccessInvitationStatus::accepted, later),
  };
  // "portal" is dropped for its type and "other" for its organization sc-2, which leaves "late"
  // and "taken" in their listed order.
  const std::vector<AccessInvitation> owners = ownerInvitationsOf(listed, kOrganization);
  ASSERT_EQ(owners.size(), 2u);
  EXPECT_EQ(owners[0].id.value(), "late");
  // "late" is pending but ran out an hour before kNow, and "taken" still has a day left but was
  // accepted. Being open needs both conditions, so neither qualifies.
  EXPECT_FALSE(openOwnerInvitation(owners, kNow).has_value());
  EXPECT_STREQ(ownerInvitationStatusKey(owners[0], kNow), "ownerInvitationExpired");
  EXPECT_STREQ(ownerInvitationStatusKey(owners[1], kNow), "ownerInvitationAccepted");
  EXPECT_STREQ(ownerInvitationStatusKey(invitation("w", AccessInvitationStatus::revoked, later), kNow),
               "ownerInvitationRevoked");
  EXPECT_STREQ(ownerInvitationStatusKey(invitation("p", AccessInvitationStatus::pending, later), kNow),
               "ownerInvitationPending");
  // An expired pending invitation listed first must not hide a valid one after it.
  const std::vector<AccessInvitation> withOpen = {
      invitation("late", AccessInvitationStatus::pending, earlier),
      invitation("open", AccessInvitationStatus::pending, later)};
  ASSERT_TRUE(openOwnerInvitation(withOpen, kNow).has_value());
  EXPECT_EQ(openOwnerInvitation(withOpen, kNow)->id.value(), "open");
}

// The result is a text key, or nullopt when the address is accepted. Surrounding spaces do not
// count: three spaces are treated as empty, while " a@b " passes.
TEST(OwnerInvitations, TheEmailRuleRefusesAnEmptyTextAndOneWithoutAnAt) {
  EXPECT_EQ(ownerInvitationEmailRefusal("   "), std::optional<std::string>("ownerInvitationEmailEmpty"));
  EXPECT_EQ(ownerInvitationEmailRefusal("bez-malpy"),
            std::optional<std::string>("ownerInvitationEmailInvalid"));
  EXPECT_EQ(ownerInvitationEmailRefusal(" a@b "), std::nullopt);
}

TEST(OwnerInvitations, TheBlockShowsTheLatestInvitationOrTheOpenOneWithItsActions) {
  InvitationScreen world;
  world.showBlock();
  EXPECT_EQ(world.lifecycle->lists.size(), 1u);
  EXPECT_TRUE(world.shows("Nie wysłano jeszcze zaproszenia dla właściciela organizacji."));
  EXPECT_TRUE(world.has("invitation-send"));

  // The expiry is 23:30 UTC on 10 January and the expected text says 10.01.2026. Shown in a zone
  // one hour ahead it would already be 00:30 on 11 January, so the case also pins which day is
  // displayed.
  InvitationScreen expired;
  expired.lifecycle->answer.invitations = {
      invitation("late", AccessInvitationStatus::pending, kit::DateTime::utc(2026, 1, 10, 23, 30))};
  expired.showBlock();
  EXPECT_TRUE(expired.shows("Ostatnie zaproszenie: late@example.com • Wygasłe • ważne do 10.01.2026"));
  EXPECT_TRUE(expired.has("invitation-send"));
  EXPECT_FALSE(expired.has("invitation-revoke"));

  InvitationScreen open;
  open.lifecycle->answer.invitations = {
      invitation("open", AccessInvitationStatus::pending, kit::DateTime::utc(2099, 1, 2))};
  open.showBlock();
  EXPECT_TRUE(open.has("invitation-revoke"));
  EXPECT_TRUE(open.has("invitation-resend"));
  // Either day format is accepted, with or without the leading zero.
  EXPECT_TRUE(open.shows("Ważne do: 2.01.2099") || open.shows("Ważne do: 02.01.2099"));
  // The proposed role is told once, in the invitation's own summary.
  int roleLines = 0;
  // Each comparison adds 0 or 1, so this counts the texts that contain the role, not its
  // occurrences within one text.
  for (const std::string& text : open.tester->texts())
    roleLines += text.find("Właściciel") != std::string::npos;
  EXPECT_EQ(roleLines, 1);
}

TEST(OwnerInvitations, AListFailureOffersARetryAndAnEmptyProfileReadsNothing) {
  InvitationScreen world;
  world.lifecycle->answer = {.outcome = AccessInvitationLifecycleOutcome::unavailable};
  world.showBlock();
  ASSERT_TRUE(world.has("invitation-list-retry"));
  // The answer is swapped before the retry tap, so the second read succeeds and the send button
  // replaces the retry.
  world.lifecycle->answer = {.outcome = AccessInvitationLifecycleOutcome::ready,
                             .organizationId = kOrganization};
  ASSERT_TRUE(world.tap("invitation-list-retry"));
  EXPECT_EQ(world.lifecycle->lists.size(), 2u);
  EXPECT_TRUE(world.has("invitation-send"));

  InvitationScreen nobody("p1");
  // The signed-out context must be set before the block is shown, because the block's first read
  // happens once it is on screen.
  nobody.container.read(nobody.resolution.notifier())->setState(PlatformContextSignedOut{});
  nobody.showBlock();
  EXPECT_TRUE(nobody.lifecycle->lists.empty());
}

TEST(OwnerInvitations, TheDialogChecksTheRoleAndEmailAndClosesOnlyOnceTheMailWentOut) {
  struct Case {
    const char* name;
    AccessInvitationCreateOutcome outcome;
    AccessInvitationDeliveryState delivery;
    bool closes;
  };
  const Case cases[] = {
      {"created and sent", AccessInvitationCreateOutcome::created, AccessInvitationDeliveryState::sent, true},
      {"already pending, sent", AccessInvitationCreateOutcome::pendingExists,
       AccessInvitationDeliveryState::sent, true},
      {"already pending, the mail failed", AccessInvitationCreateOutcome::pendingExists,
       AccessInvitationDeliveryState::failed, false},
  };
  // Each case gets its own screen, so the call counts start from zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InvitationScreen world;
    world.creator->answer = {.outcome = c.outcome, .deliveryState = c.delivery};
    world.showBlock();
    ASSERT_TRUE(world.tap("invitation-send"));
    ASSERT_TRUE(world.has("invitation-create-email"));
    // The three refused saves fix the order of the checks: missing address, malformed address,
    // then role. No role is chosen during any of them, yet the role message is expected only once
    // the address is valid.
    ASSERT_TRUE(world.tap("invitation-create-save"));
    EXPECT_TRUE(world.shows("Podaj adres e-mail."));
    ASSERT_TRUE(world.type("invitation-create-email", "bez-malpy"));
    ASSERT_TRUE(world.tap("invitation-create-save"));
    EXPECT_TRUE(world.shows("Podaj poprawny adres e-mail."));
    ASSERT_TRUE(world.type("invitation-create-email", "wlasciciel@example.com"));
    ASSERT_TRUE(world.tap("invitation-create-save"));
    EXPECT_TRUE(world.shows("Wybierz dozwoloną rolę zaproszenia."));
    // None of the three refused saves may reach the create source.
    EXPECT_TRUE(world.creator->requests.empty());
    ASSERT_TRUE(world.tester->tap(kit::ui::find::semanticsId("invitation-create-role-owner")));
    world.settle();
    ASSERT_TRUE(world.tap("invitation-create-save"));
    ASSERT_EQ(world.creator->requests.size(), 1u);
    EXPECT_EQ(world.creator->requests[0].email, "wlasciciel@example.com");
    EXPECT_EQ(world.creator->requests[0].proposedMembershipRole, MembershipRole::owner);
    EXPECT_EQ(world.creator->requests[0].serviceCompanyId, kOrganization);
    // The result dialog, answered "done".
    ASSERT_TRUE(world.tapText("Gotowe"));
    // The delivery state decides, not whether the invitation is new: pendingExists closes the
    // dialog when the mail was sent and leaves it open when the mail failed.
    EXPECT_EQ(world.has("invitation-create-email"), !c.closes);
    // Closing after a sent mail adds one read to the first load, giving 2. A dialog that stays
    // open leaves the count at 1.
    EXPECT_EQ(world.lifecycle->lists.size(), c.closes ? 2u : 1u);
  }
}

TEST(OwnerInvitations, ACancelledRevocationCallsNothingAndAConfirmedOneReloadsTheList) {
  InvitationScreen world;
  world.lifecycle->answer.invitations = {
      invitation("open", AccessInvitationStatus::pending, kit::DateTime::utc(2099, 1, 2))};
  world.showBlock();
  ASSERT_TRUE(world.tap("invitation-revoke"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-cancel"));
  EXPECT_TRUE(world.lifecycle->revokes.empty());

  ASSERT_TRUE(world.tap("invitation-revoke"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
  EXPECT_EQ(world.lifecycle->revokes.size(), 1u);
  // The fake still returns the same open invitation after the revocation, so the reload is proved
  // by the call count and not by a changed display.
  EXPECT_EQ(world.lifecycle->lists.size(), 2u);
}

// The cancellation went through while the context moved: no message for the new context, the list is
// read again quietly.
TEST(OwnerInvitations, ARevocationUnderAChangedContextReloadsTheListWithoutAMessage) {
  InvitationScreen world;
  world.lifecycle->answer.invitations = {
      invitation("open", AccessInvitationStatus::pending, kit::DateTime::utc(2099, 1, 2))};
  // The hook fires inside the fake's revoke, so the context has already moved when the block
  // handles the successful result. Capturing the world by reference is fine because the world owns
  // the fake and outlives the tap.
  world.lifecycle->onRevoke = [&world] {
    // The same operator now acts in another organization of theirs.
    PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "p1@example.com", {}};
    identity.systemRoleKeys = {"platform_owner"};
    // The profile stays p1 and both memberships are active. Only the organization acted in
    // differs, which is enough to count as a changed context.
    const OrganizationId own = OrganizationId::require("o1"), other = OrganizationId::require("o2");
    PlatformContext moved(identity,
                          {{own, MembershipRole::owner, true, std::nullopt},
                           {other, MembershipRole::owner, true, std::nullopt}},
                          other);
    world.container.read(world.resolution.notifier())
        ->setState(PlatformContextResolved{moved, organizationAvailabilityFor(moved)});
  };
  world.showBlock();
  ASSERT_TRUE(world.tap("invitation-revoke"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
  EXPECT_EQ(world.lifecycle->revokes.size(), 1u);
  EXPECT_EQ(world.lifecycle->lists.size(), 2u);
  EXPECT_FALSE(world.shows("Zaproszenie zostało anulowane."));
}

// A resend the backend refuses says why in a snack bar and keeps the list; one that went out reads the
// list again without one.
TEST(OwnerInvitations, AResendRefusalShowsASnackBarAndASentOneReloadsTheList) {
  struct Case {
    const char* name;
    AccessInvitationCreateOutcome outcome;
    const char* message;  // none: no snack bar
    // Total reads expected, first load included: 1 means the list was kept, 2 means it was read
    // again.
    std::size_t lists;
  };
  const Case cases[] = {
      {"refused", AccessInvitationCreateOutcome::forbidden, "Brak uprawnień do tego zaproszenia.", 1},
      {"sent", AccessInvitationCreateOutcome::created, nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InvitationScreen world;
    world.lifecycle->answer.invitations = {
        invitation("open", AccessInvitationStatus::pending, kit::DateTime::utc(2099, 1, 2))};
    world.creator->answer.outcome = c.outcome;
    world.showBlock();
    ASSERT_TRUE(world.tap("invitation-resend"));
    ASSERT_EQ(world.creator->requests.size(), 1u);
    // Resending goes through the same create source as a new invitation, marked by this flag.
    EXPECT_TRUE(world.creator->requests[0].retryDelivery);
    if (c.message) {
      EXPECT_TRUE(world.shows(c.message));
      EXPECT_FALSE(world.shows("Gotowe")) << "a refusal opens no result dialog";
    } else {
      EXPECT_FALSE(world.shows("Brak uprawnień do tego zaproszenia."));
      // A sent mail opens the result dialog, which has to be answered before the reads are counted
      // below.
      ASSERT_TRUE(world.tapText("Gotowe"));
    }
    EXPECT_EQ(world.lifecycle->lists.size(), c.lists);
    EXPECT_TRUE(world.has("invitation-resend"));
  }
}

}  // namespace
}  // namespace talvaris::platform_admin
