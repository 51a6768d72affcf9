// The acceptance of an invitation: the coordinator's single flight and staleness, and the acceptance page
// as scripted event sequences against the scripted source.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_options.h"
#include "src/modules/invitations/testing/invitation_test_app.h"
#include "src/modules/invitations/ui/invitation_acceptance_page.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::invitations {
namespace {

namespace find = kit::ui::find;
using AcceptanceOutcome = AccessInvitationAcceptanceOutcome;

// Builds the preview answer that the tests hand to the scripted source. The outcome, role and
// capability keys can vary, while the organization stays org-9, the same id that the route test
// puts into its membership and its acting context option. The defaults, an owner with no keys,
// make a proposal the page lets the user accept; a member with only "devices.manage" does not.
AccessInvitationAcceptancePreview previewOf(AcceptanceOutcome outcome,
                                            std::optional<MembershipRole> role = MembershipRole::owner,
                                            std::vector<std::string> keys = {}) {
  AccessInvitationAcceptancePreview preview;
  preview.outcome = outcome;
  preview.organizationId = OrganizationId::require("org-9");
  preview.organizationName = "Serwis Maszyn Nowak";
  preview.role = role;
  preview.relationship = "employee";
  preview.capabilityKeys = std::move(keys);
  return preview;
}

// Reuses previewOf with its default role and keys, so an accept answer names the same organization
// as the preview before it. This relies on a preview being usable as the initial value of a
// result.
AccessInvitationAcceptanceResult resultOf(AcceptanceOutcome outcome) {
  AccessInvitationAcceptanceResult result = previewOf(outcome);
  return result;
}

// Drives the coordinator straight from the provider container, with no page shown, so each test
// controls when the loop turns and when the source answers.
struct CoordinatorWorld : InvitationApp {
  // Reads the provider at each call instead of keeping the pointer, so a check made after a change
  // of person goes to whatever the container holds by then.
  std::shared_ptr<AccessInvitationAcceptanceCoordinator> coordinator() {
    return tester.container().read(accessInvitationAcceptanceCoordinatorProvider);
  }
  // Lets queued work finish without using up the twelve-second limit: an accept left unanswered is
  // still in flight after this returns.
  void run() { tester.loop().runUntilIdle(); }
};

TEST(InvitationAcceptanceCoordinator, ASecondAcceptanceWhileOneRunsIsBusyAndSendsNothing) {
  CoordinatorWorld world;
  auto first = world.coordinator()->accept("tok-1", ProfileId::require("p1"));
  // Called before the loop has turned, with the same token and person, so it meets the first
  // acceptance while no answer can exist yet.
  auto second = world.coordinator()->accept("tok-1", ProfileId::require("p1"));
  world.run();
  // The refusal arrives through the returned future, not as an exception from the call itself, so
  // callers have to look at the future.
  EXPECT_TRUE(second.hasError());
  EXPECT_THROW(std::rethrow_exception(second.error()), AccessInvitationAcceptanceBusy);
  // One recorded accept for two calls shows that the second is refused before it reaches the
  // source.
  EXPECT_EQ(world.acceptance->accepts.size(), 1u);
  EXPECT_TRUE(world.coordinator()->isAccepting());
  world.acceptance->pendingAccepts[0].complete(resultOf(AcceptanceOutcome::accepted));
  world.run();
  EXPECT_EQ(first.value()->outcome, AcceptanceOutcome::accepted);
  EXPECT_FALSE(world.coordinator()->isAccepting());
  // The answer to the first acceptance ends the flight, so the same token and person may be sent
  // again: the recorded accepts go from 1 to 2, and the new request waits at index 1.
  auto third = world.coordinator()->accept("tok-1", ProfileId::require("p1"));
  world.run();
  EXPECT_EQ(world.acceptance->accepts.size(), 2u);
  world.acceptance->pendingAccepts[1].complete(resultOf(AcceptanceOutcome::alreadyAccepted));
  world.run();
  // alreadyAccepted is an outcome carried in a value, not an error.
  EXPECT_TRUE(third.hasValue());
}

TEST(InvitationAcceptanceCoordinator, AnswersForAPersonOrSessionNoLongerCurrentAreDropped) {
  CoordinatorWorld world;
  auto preview = world.coordinator()->preview("tok-1", ProfileId::require("p1"));
  // A preview in flight does not count as an acceptance, so this is sent although the preview has
  // no answer yet.
  auto accept = world.coordinator()->accept("tok-1", ProfileId::require("p1"));
  world.run();
  // The person changes after both requests have left for p1 and before either is answered. Both
  // answers below are good ones, so only the change of person can turn them away.
  world.signInAs("p2");
  world.acceptance->pendingPreviews[0].complete(previewOf(AcceptanceOutcome::ready));
  world.acceptance->pendingAccepts[0].complete(resultOf(AcceptanceOutcome::accepted));
  world.run();
  // A dropped preview still completes, so the caller is not left waiting. It gets invalid without
  // an organization name, although the source answered ready with a name; nothing meant for p1
  // reaches the session of p2.
  EXPECT_EQ(preview.value().outcome, AcceptanceOutcome::invalid);
  EXPECT_EQ(preview.value().organizationName, std::nullopt);
  // A dropped acceptance yields an empty optional instead of an outcome, so callers must test it
  // before reading.
  EXPECT_EQ(accept.value(), std::nullopt);
  // Dropping the answer must also end the flight; otherwise later acceptances would be refused as
  // busy.
  EXPECT_FALSE(world.coordinator()->isAccepting());
  // A record of another person never blocks.
  auto other = world.coordinator()->accept("tok-1", ProfileId::require("p1"));
  world.run();
  // p1 is asked for while p2 is signed in, so the call ends empty without reaching the source: the
  // count stays at the 1 from before the change.
  EXPECT_EQ(other.value(), std::nullopt);
  EXPECT_EQ(world.acceptance->accepts.size(), 1u);
}

TEST(InvitationAcceptanceCoordinator, NoAnswerInTwelveSecondsIsAServiceFailure) {
  CoordinatorWorld world;
  auto preview = world.coordinator()->preview("tok-1", ProfileId::require("p1"));
  // The loop's clock is moved by hand: after 11 seconds the preview is still open, and 1 more
  // second reaches the limit of 12.
  world.tester.loop().advance(std::chrono::seconds(11));
  EXPECT_FALSE(preview.isReady());
  world.tester.loop().advance(std::chrono::seconds(1));
  world.run();
  ASSERT_TRUE(preview.hasError());
  EXPECT_THROW(std::rethrow_exception(preview.error()), AccessInvitationLookupFailure);
  // The source answers after the limit, when the future already holds its error. Nothing is
  // checked afterwards; the late answer just has to be taken in without upsetting the run.
  world.acceptance->pendingPreviews[0].complete(previewOf(AcceptanceOutcome::ready));
  world.run();
}

TEST(InvitationAcceptancePage, MaterialOpensTheSpinnerThenTheReadyInvitationAndAcceptsIt) {
  InvitationApp app;
  // The material is a whole link; the page takes the token out of it, so the source is asked for
  // "tok-1234" and not for the address.
  app.show(kit::ui::make<InvitationAcceptancePage>(
      std::string("https://app.test/activate?invitation_token=tok-1234")));
  // Checked before the preview is answered, since the spinner stands only while that request is
  // open. Showing the page is enough to send it; no tap is needed.
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-loading")));
  ASSERT_EQ(app.acceptance->previews, std::vector<std::string>{"tok-1234"});
  app.acceptance->pendingPreviews[0].complete(previewOf(AcceptanceOutcome::ready));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-ready")));
  EXPECT_EQ(app.tester.textOf(find::byKey("invitation-proposal-organization")),
            "Organizacja: Serwis Maszyn Nowak");
  // Asserted, not just expected: without the tap no accept would be pending, and index 0 below
  // would not exist.
  ASSERT_TRUE(app.tester.tap(find::byKey("invitation-acceptance-accept")));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::text("Przyjmowanie…")));
  // While the request runs the button stays on the page but is disabled, so a second tap cannot
  // start another acceptance.
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("invitation-acceptance-accept")));
  app.acceptance->pendingAccepts[0].complete(resultOf(AcceptanceOutcome::accepted));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-success")));
  EXPECT_EQ(app.tester.textOf(find::byKey("invitation-acceptance-success-message")),
            "Dołączyłeś do organizacji.");
  EXPECT_TRUE(app.tester.isEnabled(find::byKey("invitation-acceptance-go")));
}

TEST(InvitationAcceptancePage, InputThatIsNoMaterialOpensTheEntryFormWithItsMessage) {
  struct Case {
    const char* name;
    std::optional<std::string> material;
    // What the entry field should hold: the material without its outer blanks, so "
    // /activate?code=K7Q2M9X4W1ZP " is shown without the spaces at either end.
    std::string field;
    std::optional<std::string> message;
  };
  // Missing and blank material both open an empty form without a message, as the user has done
  // nothing wrong yet. Material that was given but cannot be used stays in the field for
  // correction, with a message that tells a bad link from one that is too long; 513 characters are
  // already too long.
  const Case cases[] = {
      {"none", std::nullopt, "", std::nullopt},
      {"blanks", std::string("   "), "", std::nullopt},
      {"a link with only a code", std::string(" /activate?code=K7Q2M9X4W1ZP "), "/activate?code=K7Q2M9X4W1ZP",
       std::string("Nieprawidłowy link albo kod zaproszenia.")},
      {"too long a token", std::string(513, 'a'), std::string(513, 'a'),
       std::string("Wklejony link albo kod jest za długi.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InvitationApp app;
    app.show(kit::ui::make<InvitationAcceptancePage>(c.material));
    ASSERT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-entry")));
    const auto* field =
        app.tester.widget<kit::ui::material::TextField>(find::byKey("invitation-acceptance-entry-field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->options.controller->text(), c.field);
    EXPECT_EQ(field->options.decoration.errorText, c.message);
    // Unusable material is turned away on the page, so the source is never asked.
    EXPECT_TRUE(app.acceptance->previews.empty());
  }
}

// The entry's message is the invitations' row in the user's language, for an empty entry too.
TEST(InvitationAcceptancePage, EntryMessagesInEachLanguage) {
  struct Case {
    const char* language;
    std::string entered;
    const char* message;
  };
  // An empty entry gets a message here, unlike empty material when the page opens, because the
  // user has pressed continue.
  const Case cases[] = {
      {"en", "", "Paste a valid invitation link or code."},
      {"de", "", "Fügen Sie einen gültigen Einladungslink oder -code ein."},
      {"pl", "", "Wklej poprawny link albo kod zaproszenia."},
      {"en", std::string(513, 'a'), "The pasted link or code is too long."},
      {"de", "/activate?code=K7Q2M9X4W1ZP", "Ungültiger Einladungslink oder -code."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.message);
    InvitationApp app(c.language);
    app.show(kit::ui::make<InvitationAcceptancePage>(std::nullopt));
    app.tester.enterText(find::byKey("invitation-acceptance-entry-field"), c.entered);
    app.tester.tap(find::byKey("invitation-acceptance-continue"));
    app.tester.pumpAndSettle();
    const auto* field =
        app.tester.widget<kit::ui::material::TextField>(find::byKey("invitation-acceptance-entry-field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->options.decoration.errorText, std::optional<std::string>(c.message));
    EXPECT_TRUE(app.acceptance->previews.empty());
  }
}

TEST(InvitationAcceptancePage, AMemberProposalMissingImpliedRightsCannotBeAccepted) {
  InvitationApp app;
  app.show(kit::ui::make<InvitationAcceptancePage>(std::string("tok-1234")));
  // "devices.manage" stands alone, without the rights it implies, so the page treats even a ready
  // preview as incomplete. The accept button is then left out altogether, not merely disabled.
  app.acceptance->pendingPreviews[0].complete(
      previewOf(AcceptanceOutcome::ready, MembershipRole::member, {"devices.manage"}));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-proposal-incomplete")));
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-proposal-incomplete-rights")));
  EXPECT_FALSE(app.tester.exists(find::byKey("invitation-acceptance-accept")));
}

TEST(InvitationAcceptancePage, AnAcceptanceThatFailsIsNeverShownAsSuccess) {
  InvitationApp app;
  app.show(kit::ui::make<InvitationAcceptancePage>(std::string("tok-1234")));
  app.acceptance->pendingPreviews[0].complete(previewOf(AcceptanceOutcome::ready));
  app.tester.pumpAndSettle();
  app.tester.tap(find::byKey("invitation-acceptance-accept"));
  app.tester.pumpAndSettle();
  // A broken connection does not tell whether the acceptance went through, so the page cannot
  // report either result from the error alone.
  app.acceptance->pendingAccepts[0].completeError(
      std::make_exception_ptr(kit::StateError("connection reset")));
  app.tester.pumpAndSettle();
  // The page reads the invitation again; still ready means the acceptance is not confirmed.
  ASSERT_EQ(app.acceptance->previews.size(), 2u);
  // Index 0 was the preview sent on opening; index 1 is the one the page sends by itself after the
  // failure.
  app.acceptance->pendingPreviews[1].complete(previewOf(AcceptanceOutcome::ready));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-unconfirmed")));
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-ready")));
  EXPECT_FALSE(app.tester.exists(find::byKey("invitation-acceptance-success")));
  // The button works again, so the user can repeat the acceptance from the same page.
  EXPECT_TRUE(app.tester.isEnabled(find::byKey("invitation-acceptance-accept")));
}

TEST(InvitationAcceptancePage, ANewSessionEpochDropsTheAnswerInFlight) {
  InvitationApp app;
  app.show(kit::ui::make<InvitationAcceptancePage>(std::string("tok-1234")));
  ASSERT_EQ(app.acceptance->previews.size(), 1u);
  app.bumpEpoch();
  // This answers the request sent before the epoch changed. It is a ready answer, so the ready
  // view would appear if the page still took it.
  app.acceptance->pendingPreviews[0].complete(previewOf(AcceptanceOutcome::ready));
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::byKey("invitation-acceptance-ready")));
}

TEST(InvitationAcceptancePage, StatusOutcomesInEachLanguage) {
  struct Case {
    const char* language;
    AcceptanceOutcome outcome;
    const char* text;
  };
  // needsLogin has no wording of its own here: it shows the general text that the invitation
  // cannot be opened.
  const Case cases[] = {
      {"pl", AcceptanceOutcome::expired, "To zaproszenie wygasło."},
      {"en", AcceptanceOutcome::revoked, "This invitation was withdrawn."},
      {"de", AcceptanceOutcome::needsLogin, "Diese Einladung kann nicht geöffnet werden."},
      {"en", AcceptanceOutcome::wrongAccount,
       "This invitation does not belong to this account. Sign in with the account that received the "
       "invitation."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InvitationApp app(c.language);
    app.show(kit::ui::make<InvitationAcceptancePage>(std::string("tok-1234")));
    app.acceptance->pendingPreviews[0].complete(previewOf(c.outcome));
    app.tester.pumpAndSettle();
    EXPECT_EQ(app.tester.textOf(find::byKey("invitation-acceptance-status")), c.text);
  }
}

// Opening the accepted organization takes the page's own route away, whatever stands above it by then; as
// the navigator's first route, or with a page of its own caller's callback, it stays.
TEST(InvitationAcceptancePage, OpeningTheOrganizationRemovesItsOwnRoute) {
  struct Case {
    const char* name;
    bool pushedOverHome;
    // Whether another page is pushed between the tap on go and the arrival of the memberships.
    bool pageOnTopWhileOpening;
    bool acceptanceStays;
  };
  const Case cases[] = {
      {"pushed over the home", true, false, false},
      {"pushed, with another page on top by the time it opens", true, true, false},
      {"the navigator's first route", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Holds the opening half way: the memberships stay unanswered until the test completes them,
    // which leaves time to push another page. The provider's lambda captures a copy, so completing
    // this object has to reach the future handed out by that copy.
    kit::Completer<std::vector<OrganizationMembership>> memberships;
    const OrganizationMembership joined{OrganizationId::require("org-9"), MembershipRole::owner, true};
    PlatformContext context(PlatformIdentity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}},
                            {joined});
    ActingContextOption organization{.kind = ActingContextKind::organization,
                                     .organizationId = OrganizationId::require("org-9"),
                                     .label = "Serwis Maszyn Nowak"};
    // The overrides agree with each other: org-9 is in the memberships, in the platform context
    // and among the acting context options, so the accepted organization can be found and opened.
    InvitationApp app(
        "pl", {1000, 1100},
        {currentOrganizationMembershipsProvider.overrideWith(
             [memberships](kit::Ref&) { return memberships.future(); }),
         resolvedPlatformContextProvider.overrideWithValue(std::optional<PlatformContext>(context)),
         currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(
             std::vector<ActiveOrganizationSelectorOption>{}),
         currentActingContextOptionsViewProvider.overrideWithValue(
             ActingContextOptionsView{{ActingContextOption::personalAccount(), organization}})});
    auto acceptance = [] { return kit::ui::make<InvitationAcceptancePage>(std::string("tok-1234")); };
    if (c.pushedOverHome) {
      // Puts a plain page in as the first route, so the acceptance page pushed next has something
      // beneath it to return to.
      app.show(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("home"), "home"));
      kit::spawn(kit::ui::material::Navigator::of(*app.tester.element(find::byKey("home")))
                     .push(kit::ui::material::pageRoute(
                         [acceptance](kit::ui::BuildContext&) { return acceptance(); })));
      app.tester.pumpAndSettle();
    } else {
      app.show(acceptance());
    }
    app.acceptance->pendingPreviews[0].complete(previewOf(AcceptanceOutcome::ready));
    app.tester.pumpAndSettle();
    ASSERT_TRUE(app.tester.tap(find::byKey("invitation-acceptance-accept")));
    app.tester.pumpAndSettle();
    app.acceptance->pendingAccepts[0].complete(resultOf(AcceptanceOutcome::accepted));
    app.tester.pumpAndSettle();
    ASSERT_TRUE(app.tester.tap(find::byKey("invitation-acceptance-go")));
    app.tester.pumpAndSettle();
    // Taken before the memberships arrive, while the success view is still there to look up; in
    // two of the three cases it is gone afterwards.
    kit::ui::material::NavigatorState& navigator =
        kit::ui::material::Navigator::of(*app.tester.element(find::byKey("invitation-acceptance-success")));
    if (c.pageOnTopWhileOpening) {
      kit::spawn(
          navigator.push(kit::ui::material::pageRoute([](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
            return kit::ui::keyed<kit::ui::Text>(kit::ui::Key("page-on-top"), "on top");
          })));
      app.tester.pumpAndSettle();
    }
    // Lets the waiting opening go on; only now may the page remove its route.
    memberships.complete({joined});
    app.tester.pumpAndSettle();
    // In the second case the acceptance page goes while the page above it and the home below it
    // both remain, so its own route is removed and not simply the top one. In the third case there
    // is no route beneath, and the success view stays.
    EXPECT_EQ(app.tester.exists(find::byKey("invitation-acceptance-success")), c.acceptanceStays);
    EXPECT_EQ(app.tester.exists(find::byKey("page-on-top")), c.pageOnTopWhileOpening);
    EXPECT_EQ(app.tester.exists(find::byKey("home")), c.pushedOverHome);
  }
}

}  // namespace
}  // namespace talvaris::invitations
