// The personal account's home page, headless: the projection of the directory, entering, the invite
// buttons, and the create-organization dialog (one request id, a locked name after a failure).
#include "src/modules/personal_account/ui/personal_account_home_page.h"

#include <gtest/gtest.h>

#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/personal_account/testing/personal_account_test_world.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/platform/active_organization_selection.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::personal_account {
namespace {

using kit::ui::make;

// Checks the projection as plain functions and the page through a headless test world, with the
// organization creator, the navigation and the invite dialog replaced by recorders. Each page test
// builds a HomeFixture, passes its overrides to a PersonalAccountTestWorld, shows the page, taps
// by key and then looks at the recorded calls, the visible texts and the active selection. The
// fixture has to be declared before the world, because the overrides point back into it. The
// recorders answer with finished futures, so a result can be checked right after the tap that
// caused it.
PlatformIdentity ala() {
  return {ProfileId::require("p1"), " Ala", "Nowak ", "ala@example.com", {}};
}

TEST(PersonalAccountHubProjection, SplitsActiveMembershipsIntoOwnedAndOtherCards) {
  // One option for each branch: an owner, a member, an unavailable owner, an inactive customer and
  // an active customer. o5 must vanish, while o4 must stay as a card that cannot be entered.
  const std::vector<ActiveOrganizationSelectorOption> options = {
      accountOption("o1", "Alfa", "owner"),
      accountOption("o2", "Beta", "member"),
      accountOption("o4", "Delta", "owner", /*available=*/false),
      accountOption("o5", "Epsilon", "customer", true, /*active=*/false),
      accountOption("o6", "Zeta", "customer", true, true, "c-1"),
  };
  const PersonalAccountHubProjection hub = projectPersonalAccountHub(ala(), options);
  // The identity carries a blank before the first name and one after the last name; only the blank
  // between the names may remain.
  EXPECT_EQ(hub.displayName, "Ala Nowak");
  EXPECT_EQ(hub.email, "ala@example.com");
  struct Expected {
    const char* id;
    const char* status;
    bool canEnter;
  };
  const std::vector<Expected> owned = {{"o1", "Aktywna", true}, {"o4", "organizationUnavailable", false}};
  const std::vector<Expected> other = {{"o2", "Aktywna", true}, {"o6", "Aktywna", true}};
  auto check = [](const std::vector<PersonalAccountOrganizationCard>& cards,
                  const std::vector<Expected>& expected) {
    // ASSERT leaves the lambda when the sizes differ, which keeps the loop from indexing past the
    // shorter list. It needs a function that returns void, as this lambda does.
    ASSERT_EQ(cards.size(), expected.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
      SCOPED_TRACE(expected[i].id);
      EXPECT_EQ(cards[i].organizationId, expected[i].id);
      EXPECT_EQ(cards[i].statusKey, expected[i].status);
      EXPECT_EQ(cards[i].canEnter, expected[i].canEnter);
    }
  };
  check(hub.ownedCards, owned);
  check(hub.otherCards, other);  // the inactive membership has no card at all
  auto ids = [](std::initializer_list<const char*> texts) {
    std::vector<OrganizationId> all;
    for (const char* text : texts) all.push_back(OrganizationId::require(text));
    return all;
  };
  // o4 drops out as unavailable and o5 as inactive, and the rest keep the order of the options. o4
  // has a card in the hub but no place here, which is the difference between showing and entering.
  EXPECT_EQ(personalAccountSelectableIds(options), ids({"o1", "o2", "o6"}));
  EXPECT_EQ(personalAccountSelectableIds(options, true), ids({"o1"}));
}

// Records every attempt; fails the first `failures` of them.
class RecordingCreator final : public OwnedOrganizationCreator {
 public:
  kit::Future<OrganizationId> createForCurrentIdentity(OwnedOrganizationDraft draft) override {
    // Recorded before the outcome is decided, so refused attempts can be compared with later ones.
    drafts.push_back(draft);
    // The old value is tested and then lowered. With failures at 1 the first call sees 1 and
    // fails, the second sees 0 and succeeds; further calls see negative numbers and succeed too.
    if (failures-- > 0)
      return kit::Future<OrganizationId>::failed(std::make_exception_ptr(kit::StateError("refused")));
    return kit::Future<OrganizationId>::ready(OrganizationId::require(newId));
  }
  std::vector<OwnedOrganizationDraft> drafts;
  int failures = 0;
  // The id that a successful creation returns. The default o9 is not in kDirectory, so a test that
  // wants the new organization entered has to change it.
  std::string newId = "o9";
};

// Owns everything the overrides write to. Their lambdas capture this, so a fixture must not be
// copied or moved once overrides has been called, and must outlive the world.
struct HomeFixture {
  std::shared_ptr<RecordingCreator> creator = std::make_shared<RecordingCreator>();
  std::vector<std::string> navigations;
  std::vector<std::string> invited;

  std::vector<kit::Override> overrides(bool bindInvite) {
    std::vector<kit::Override> o{
        ownedOrganizationCreatorProvider.overrideWithValue(
            std::shared_ptr<OwnedOrganizationCreator>(creator)),
        appNavigateToLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
            [this](const std::string& to) { navigations.push_back(to); }))};
    // Without this override the provider keeps its default, which is the case in which the page
    // shows no invite buttons.
    if (bindInvite) {
      o.push_back(personalAccountInvitePersonProvider.overrideWithValue(
          PersonalAccountInvitePerson([this](kit::ui::BuildContext&, OrganizationId id, std::string,
                                             const ActiveOrganizationContextSnapshot&) {
            invited.push_back(id.value());
            // Always answers with a recipient, so the page goes on to its selection and navigation
            // as after a completed invite.
            return kit::Future<std::optional<std::string>>::ready(
                std::optional<std::string>("nowy@example.com"));
          })));
    }
    return o;
  }
};

// The directory shared by the page tests: o1 is owned and can be entered, o2 can be entered as a
// member, and o4 is owned but unavailable.
const std::vector<ActiveOrganizationSelectorOption> kDirectory = {
    accountOption("o1", "Alfa Serwis", "owner"), accountOption("o2", "Beta Serwis", "member"),
    accountOption("o4", "Delta", "owner", false)};

TEST(PersonalAccountHomePage, ShowsInviteOnlyOnEnterableOwnedCardsAndOnlyWhenTheDialogIsBound) {
  for (const bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "bound" : "unbound");
    // A new fixture and world for each pass, so nothing from the unbound page carries over to the
    // bound one.
    HomeFixture fixture;
    PersonalAccountTestWorld world(kDirectory, fixture.overrides(bound));
    world.show(make<PersonalAccountHomePage>());
    EXPECT_TRUE(world.shows("Ala Nowak"));
    EXPECT_TRUE(world.has("open-organization-o1"));
    // The one expectation that changes between the passes; the invite buttons of o2 and o4 must be
    // missing in both.
    EXPECT_EQ(world.has("invite-person-o1"), bound);
    EXPECT_FALSE(world.has("invite-person-o2"));  // a member's card never offers it
    EXPECT_FALSE(world.has("invite-person-o4"));  // suspended: no buttons
    EXPECT_TRUE(world.tester->exists(kit::ui::find::textContaining("Organization access is suspended")));
    EXPECT_EQ(
        world.tester->count(kit::ui::find::text("This membership cannot enter the organization right now.")),
        1u);  // the suspended card
    EXPECT_TRUE(world.has("create-organization"));
  }
}

TEST(PersonalAccountHomePage, EnteringSelectsTheOrganizationAndAnInviteOpensItsPeopleSettings) {
  HomeFixture fixture;
  PersonalAccountTestWorld world(kDirectory, fixture.overrides(true));
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("enter-organization-o2"));
  auto selected = world.container.read(activeOrganizationSelectionProvider);
  // Checks the selection and its id before the next line dereferences them; a personal account
  // selection may have no organization id.
  ASSERT_TRUE(selected && selected->organizationId());
  EXPECT_EQ(selected->organizationId()->value(), "o2");

  // Invites from o1 while o2 is selected, so the change of selection to o1 can only come from the
  // invite flow.
  ASSERT_TRUE(world.tap("invite-person-o1"));
  EXPECT_EQ(fixture.invited, (std::vector<std::string>{"o1"}));
  selected = world.container.read(activeOrganizationSelectionProvider);
  ASSERT_TRUE(selected && selected->organizationId());
  EXPECT_EQ(selected->organizationId()->value(), "o1");
  EXPECT_EQ(fixture.navigations, (std::vector<std::string>{"/settings?section=people"}));
}

TEST(PersonalAccountHomePage, ACreateRetryKeepsTheLockedNameAndTheRequestId) {
  HomeFixture fixture;
  // The first request is refused and the second goes through.
  fixture.creator->failures = 1;
  PersonalAccountTestWorld world(kDirectory, fixture.overrides(false));
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("create-organization"));
  // Blanks only: confirm returns before it locks the field, which is why another name can still be
  // entered below.
  world.tester->enterText(kit::ui::find::byKey("create-organization-name"), "   ");
  ASSERT_TRUE(world.tap("confirm-create-organization"));
  EXPECT_TRUE(fixture.creator->drafts.empty());  // a blank name sends nothing

  world.tester->enterText(kit::ui::find::byKey("create-organization-name"), "  Nowa Firma ");
  ASSERT_TRUE(world.tap("confirm-create-organization"));
  ASSERT_EQ(fixture.creator->drafts.size(), 1u);
  // The surrounding blanks are gone from the draft that was sent, not just from a check
  // beforehand.
  EXPECT_EQ(fixture.creator->drafts[0].name, "Nowa Firma");
  EXPECT_TRUE(world.shows("The organization could not be created. Try again."));
  const auto* field =
      world.tester->widget<kit::ui::material::TextField>(kit::ui::find::byKey("create-organization-name"));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->options.readOnly);

  // No text is entered before this second confirm, so the name has to come from the locked field.
  ASSERT_TRUE(world.tap("confirm-create-organization"));
  ASSERT_EQ(fixture.creator->drafts.size(), 2u);
  // Compares the whole drafts, so a retry under a new request id would fail here even with the
  // same name.
  EXPECT_EQ(fixture.creator->drafts[1], fixture.creator->drafts[0]);
  EXPECT_FALSE(world.has("confirm-create-organization"));  // closed with the new id
  // o9 is not yet among the owned entries of the fresh directory: the person stays here.
  EXPECT_TRUE(world.shows("The organization is yours. Find it in Your organizations."));
  EXPECT_TRUE(fixture.navigations.empty());
}

// The new organization's id enters at the creator's reply (a blank or padded one is read there, see the
// owner access tests); an owned id of the fresh directory is entered at once.
TEST(PersonalAccountHomePage, ACreatedOrganizationInTheFreshDirectoryIsEnteredAtBuildSystem) {
  HomeFixture fixture;
  // o1 is already an owned, available entry of kDirectory, so the refreshed directory contains the
  // new id and the page can enter it straight away.
  fixture.creator->newId = "o1";
  PersonalAccountTestWorld world(kDirectory, fixture.overrides(false));
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("create-organization"));
  world.tester->enterText(kit::ui::find::byKey("create-organization-name"), "Alfa Serwis");
  ASSERT_TRUE(world.tap("confirm-create-organization"));
  const auto selected = world.container.read(activeOrganizationSelectionProvider);
  // Exactly one navigation, to the build system and not to the people settings that follow an
  // invite.
  EXPECT_EQ(fixture.navigations, (std::vector<std::string>{"/build-system"}));
  ASSERT_TRUE(selected && selected->organizationId());
  EXPECT_EQ(selected->organizationId()->value(), "o1");
}

TEST(PersonalAccountHomePage, AContextSwitchWhileTheDialogIsOpenMakesConfirmDoNothing) {
  HomeFixture fixture;
  PersonalAccountTestWorld world(kDirectory, fixture.overrides(false));
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("create-organization"));
  // A valid name, so the missing draft at the end can only be due to the changed context and not
  // to the check for blank names.
  world.tester->enterText(kit::ui::find::byKey("create-organization-name"), "Nowa");
  world.container.read(actingContextCoordinatorProvider)
      ->selectPersonalAccount(ProfileId::require("p1"));  // the revision rises
  world.settle();
  // The tap has to succeed: a context switch within the same session leaves the dialog open, and
  // only its confirm has no effect.
  ASSERT_TRUE(world.tap("confirm-create-organization"));
  EXPECT_TRUE(fixture.creator->drafts.empty());
}

TEST(PersonalAccountHomePage, ANewSessionClosesTheOpenCreateDialog) {
  HomeFixture fixture;
  PersonalAccountTestWorld world(kDirectory, fixture.overrides(false));
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("create-organization"));
  world.tester->enterText(kit::ui::find::byKey("create-organization-name"), "Nowa");
  const int epoch = world.container.read(sessionAuthEpochProvider);
  // Only the epoch changes while the person stays the same, so this shows that the epoch alone is
  // enough to close the dialog.
  world.container.read(sessionAuthEpochProvider.notifier())->setState(epoch + 1);  // signed out and in
  world.settle();
  EXPECT_FALSE(world.has("confirm-create-organization"));
  EXPECT_TRUE(fixture.creator->drafts.empty());
  EXPECT_TRUE(world.has("create-organization"));  // the home stays
}

TEST(PersonalAccountHomePage, WhileTheDirectoryLoadsBothSectionsWaitAndCreateStaysAvailable) {
  HomeFixture fixture;
  std::vector<kit::Override> overrides = fixture.overrides(false);
  // Holds the directory open until the test completes it, which keeps the page in its loading
  // phase for the checks.
  kit::Completer<std::vector<ActiveOrganizationSelectorOption>> pending;
  overrides.push_back(currentActiveOrganizationSelectorOptionsProvider.overrideWith(
      [pending](kit::Ref&) { return pending.future(); }));
  // bindDirectory is off so that the pending override above supplies the directory.
  PersonalAccountTestWorld world(kDirectory, std::move(overrides), {.bindDirectory = false});
  world.show(make<PersonalAccountHomePage>());
  // One progress ring for each section; the header does not wait for the directory.
  EXPECT_EQ(world.tester->count(kit::ui::find::byType<kit::ui::material::CircularProgressIndicator>()), 2u);
  EXPECT_TRUE(world.has("create-organization"));
  pending.complete({});  // nothing stays pending past the test
  world.settle();
}

TEST(PersonalAccountHomePage, WithoutAnIdentityOnlyTheInactiveAccountTextShows) {
  HomeFixture fixture;
  // With nobody signed in, none of the identity sources yields a person, and the page stops before
  // it builds the header and the sections.
  PersonalAccountTestWorld world(kDirectory, fixture.overrides(false), {.signedIn = false});
  world.show(make<PersonalAccountHomePage>());
  EXPECT_TRUE(world.shows("Account is inactive."));
  EXPECT_FALSE(world.has("create-organization"));
}

}  // namespace
}  // namespace talvaris::personal_account
