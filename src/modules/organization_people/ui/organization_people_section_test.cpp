// The capability editor's untick rule as a table, and the people section headless: who sees it, the
// member edit dialog's compare-and-set conflict flow, and a dialog that refuses to save once its origin
// snapshot is stale.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/invitations/organization_invite_configuration.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/organization_people/ui/organization_member_capability_editor.h"
#include "src/modules/organization_people/ui/organization_people_section.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/people/organization_people.h"
#include "src/organizations/people/texts/organization_people_strings.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::organization_people {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;
using Keys = std::set<std::string>;

// Unticking works in two steps: the key and the keys that directly depend on it are removed, then
// the rest is normalised, which adds back whatever the remaining keys imply. An unticked key can
// therefore still be in the result.
TEST(MemberCapabilityEditorRules, UntickRemovesDirectDependantsThenNormalises) {
  struct Case {
    const char* name;
    Keys selected;
    std::string untick;
    Keys expected;
  };
  // Normalised first, because the selection handed to the toggle should already hold the implied
  // keys such as customers.view. A raw list would leave nothing to untick.
  const Keys rentalsManage =
      OrganizationMemberCapabilityCatalog::normalize(
          {"rentals.manage", "customers.manage", "customers.archive", "locations.manage"})
          .toSet();
  // The expected set is built by the catalogue itself, so it follows catalogue changes; the two
  // checks after the loop pin down what it must and must not contain.
  Keys afterCustomers = OrganizationMemberCapabilityCatalog::normalize({"rentals.manage"}).toSet();
  // Traced for projects.view: manage, archive and cad_approve go with it, finance_manage stays,
  // and normalising then restores finance_view and view. Three keys are left.
  const Keys projects =
      OrganizationMemberCapabilityCatalog::normalize(
          {"projects.manage", "projects.archive", "projects.cad_approve", "projects.finance_manage"})
          .toSet();
  // The first two rows end with the unticked key still present because a surviving key implies it.
  // In the last row nothing left implies calendar.view, so it stays out.
  const std::vector<Case> cases = {
      {"customers.view with rentals.manage kept: implied again, its other dependants gone", rentalsManage,
       "customers.view", afterCustomers},
      {"projects.view keeps finance_manage, which brings view and finance_view back", projects,
       "projects.view", Keys{"projects.finance_manage", "projects.finance_view", "projects.view"}},
      {"a key nothing implies goes alone", Keys{"calendar.view", "devices.view", "customers.view"},
       "calendar.view", Keys{"devices.view", "customers.view"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toggleMemberCapability(c.selected, c.untick, false), c.expected);
  }
  // Without these two checks the first row could pass on an expected set that shows nothing:
  // customers.view has to return through rentals.manage, while customers.manage must not.
  EXPECT_TRUE(afterCustomers.contains("customers.view"));
  EXPECT_FALSE(afterCustomers.contains("customers.manage"));
  // Ticking normalises too: starting from nothing, customers.manage brings customers.view along.
  EXPECT_EQ(toggleMemberCapability({}, "customers.manage", true),
            (Keys{"customers.manage", "customers.view"}));
  // Here true clears the group, while true in toggleMemberCapability ticks a key. Clearing the two
  // customers keys leaves rentals.view, and normalising it adds customers.view and resources.view,
  // so one key of the cleared group is back while customers.manage is not.
  EXPECT_EQ(toggleMemberCapabilityGroup({"rentals.view"}, {"customers.view", "customers.manage"}, true),
            (Keys{"rentals.view", "customers.view", "resources.view"}))
      << "keys implied from another group stay after clearing";
}

TEST(MemberCapabilityLabels, EveryCatalogueCapabilityHasALabelInEachLanguage) {
  const OrganizationPeopleStrings pl(*lookupAppLocalizations("pl"));
  const OrganizationPeopleStrings en(*lookupAppLocalizations("en"));
  const OrganizationPeopleStrings de(*lookupAppLocalizations("de"));
  // The loop runs over the catalogue rather than a copied list, so a newly added capability is
  // checked without touching this test.
  for (const OrganizationMemberCapability& c : OrganizationMemberCapabilityCatalog::entries()) {
    SCOPED_TRACE(c.key);
    // A key without a label gets its raw action back, so a label equal to the action counts as
    // missing. A label spelled exactly like its action would fail here as well.
    EXPECT_NE(en.capabilityActionLabel(c.key, c.action), c.action) << "an action without its own label";
  }
  EXPECT_EQ(en.capabilityActionLabel("inventory.manage", "manage"), "Create and edit parts and categories");
  EXPECT_EQ(de.capabilityActionLabel("projects.finance_view", "finance_view"),
            "Preis, Budget und Rentabilität ansehen");
  // This is the fallback that the loop above relies on: an unknown key yields its action text
  // unchanged instead of an empty label.
  EXPECT_EQ(pl.capabilityActionLabel("boats.sail", "sail"), "sail");
  // Stored status keys and shown wording differ: the key stays "revoked" while the English reader
  // sees "Withdrawn".
  EXPECT_EQ(en.invitationStatusLabel("revoked"), "Withdrawn");
  EXPECT_EQ(de.invitationStatusLabel("expired"), "Abgelaufen");
}

TEST(MemberCapabilityEditorRules, GroupsFollowTheFixedOrderThenFirstAppearance) {
  // Compared as a vector, so position counts. Adding, removing or moving a group in the fixed
  // order means making the same change here.
  EXPECT_EQ(memberCapabilityGroupOrder(),
            (std::vector<std::string>{"projects", "resources", "customers", "locations", "devices",
                                      "service_history", "maintenance", "service_requests",
                                      "machine_service_work_orders", "inventory", "calendar", "rentals",
                                      "customer_cases", "finance", "costs", "technicians"}));
}

// A people source whose answers the test sets or holds.
struct ScriptedPeopleSource final : OrganizationPeopleSource {
  // Overwritten by each show() of the fixture; a test changes the outcome through peopleOutcome_
  // instead of writing here beforehand.
  OrganizationPeopleListResult listReply;
  std::vector<OrganizationMemberCapabilitiesReplacement> sent;
  // While this is engaged, a save gets its future and replaceReply is ignored. It has to be
  // emplaced before the save is tapped, since it is looked at when the call arrives.
  std::optional<kit::Completer<OrganizationMemberCapabilitiesReplaceResult>> held;
  // Read at the moment of the call, so a test can change it between two saves of the same dialog,
  // as the conflict test does.
  OrganizationMemberCapabilitiesReplaceResult replaceReply{OrganizationPeopleOutcome::updated};
  // The organization asked for is ignored: the same reply, naming org-1, also comes back after a
  // move to org-2.
  kit::Future<OrganizationPeopleListResult> list(OrganizationId) override {
    return kit::Future<OrganizationPeopleListResult>::ready(listReply);
  }
  kit::Future<OrganizationMemberCapabilitiesReplaceResult> replaceMemberCapabilities(
      OrganizationMemberCapabilitiesReplacement r) override {
    // Recorded before the held check, so a request can be inspected while its answer is still
    // pending.
    sent.push_back(std::move(r));
    if (held) return held->future();
    return kit::Future<OrganizationMemberCapabilitiesReplaceResult>::ready(replaceReply);
  }
};

// Invitations and module keys the test sets; withdrawals are recorded.
struct ScriptedInvitations final : AccessInvitationLifecycleSource {
  // Starts as a successful read with no invitations, so tests that are not about invitations need
  // no setup for them.
  AccessInvitationListResult listReply{
      AccessInvitationLifecycleOutcome::ready, OrganizationId::require("org-1"), {}};
  AccessInvitationRevokeResult revokeReply{.outcome = AccessInvitationLifecycleOutcome::revoked,
                                           .organizationId = OrganizationId::require("org-1"),
                                           .revoked = true};
  std::vector<std::string> revoked;
  std::vector<std::string> listed;  // the organizations, in call order
  // Keeps counting across several show() calls in one test, which is why tests compare it with a
  // value taken just before the step they examine.
  int lists = 0;
  // Holds a withdrawal open so that a test can change the context before the answer arrives.
  // Emplace it before the confirmation is tapped.
  std::optional<kit::Completer<AccessInvitationRevokeResult>> heldRevoke;
  kit::Future<AccessInvitationListResult> list(OrganizationId organizationId) override {
    ++lists;
    listed.push_back(organizationId.value());
    return kit::Future<AccessInvitationListResult>::ready(listReply);
  }
  kit::Future<AccessInvitationRevokeResult> revoke(InvitationId id) override {
    // The id is noted even when the answer is held, which lets a test prove that the request went
    // out before anything completes.
    revoked.push_back(id.value());
    if (heldRevoke) return heldRevoke->future();
    return kit::Future<AccessInvitationRevokeResult>::ready(revokeReply);
  }
};

// Stands in for the shared module key source. Its answer decides which capabilities the edit
// dialog offers.
struct ScriptedModuleKeys final : OrganizationInviteConfigurationSource {
  bool fail = false;
  std::vector<std::string> asked;
  kit::Future<OrganizationInviteConfiguration> fetch(OrganizationId organizationId) override {
    asked.push_back(organizationId.value());
    // The error travels inside the returned future rather than being thrown from fetch, so the
    // caller meets it where it handles the result.
    if (fail) {
      return kit::Future<OrganizationInviteConfiguration>::failed(
          std::make_exception_ptr(kit::StateError("offline")));
    }
    // The devices entry matters: tests look for or tick member-capability-devices.view, a
    // capability that member m1 does not hold at the start.
    return kit::Future<OrganizationInviteConfiguration>::ready(
        {{"customers", "devices"}, {"customers", "devices"}, {}});
  }
};

AccessInvitation invitation(const std::string& id, AccessInvitationStatus status, const char* expires) {
  AccessInvitation i{.id = InvitationId::require(id),
                     .type = AccessInvitationType::serviceCompanyOwner,
                     .recipientEmail = id + "@firma.pl",
                     .serviceCompanyId = OrganizationId::require("org-1")};
  i.proposedMembershipRole = MembershipRole::member;
  i.proposedRelationship = "collaborator";
  i.proposedCapabilityKeys = {"customers.view"};
  i.status = status;
  i.expiresAt = kit::parseIso8601(expires);
  i.createdAt = kit::parseIso8601("2026-01-01T10:00:00Z");
  return i;
}

// Builds a person with the member role. Passing no relationship models a record where none is
// stored, which the edit dialog has to tell apart from "employee".
OrganizationPersonRecord member(const std::string& id, bool active, std::optional<std::string> relationship,
                                Keys keys = {}) {
  // The profile id is derived too: m1 gets p-m1, which differs from p1, the signed-in user, so no
  // listed person is the owner looking at the page.
  OrganizationPersonRecord r{.membershipId = OrganizationMembershipId::require(id),
                             .profileId = ProfileId::require("p-" + id)};
  r.displayName = "Ola " + id;
  r.email = id + "@firma.pl";
  r.roleKey = "member";
  r.role = MembershipRole::member;
  r.isActive = active;
  r.relationship = std::move(relationship);
  r.capabilityKeys = std::move(keys);
  return r;
}

// Runs the section headless against the scripted sources. A test sets the replies, calls show(),
// then drives the page by widget keys; the sources outlive a second show(), so their recordings
// and settings carry over.
class PeopleSectionTest : public ::testing::Test {
 protected:
  // Can be called again in one test to start over with a new provider and tester. Replies must be
  // set before the call, because the lists are read while it settles.
  void show(const std::string& role = "owner") {
    // One active member without a relationship and one inactive employee: m1 is the person the
    // tests edit, m2 shows what an inactive row lacks.
    source_->listReply = {
        peopleOutcome_,
        OrganizationId::require("org-1"),
        {member("m1", true, std::nullopt, {"customers.view"}), member("m2", false, "employee")}};
    // A state provider rather than a fixed value, so that moveContext can replace the context
    // while the page is up.
    context_ = std::make_unique<kit::StateProvider<std::optional<PlatformContext>>>([role](kit::Ref&) {
      return std::optional<PlatformContext>(
          testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), role));
    });
    // The English locale is part of the contract here, since many tests look up whole English
    // sentences.
    kit::ui::WidgetTester::Options options{.surfaceSize = {1200, 2400}, .locale = "en"};
    auto* context = context_.get();
    // Watching the provider passes each context change on to the section. The clock is fixed at 1
    // June 2026, so an expiry in 2099 lies ahead and one in 2001 is past whatever day the tests
    // run. The invite action is left unbound, hence no invite button.
    options.overrides = {activeOrganizationPlatformContextProvider.overrideWith(
                             [context](kit::Ref& ref) { return ref.watch(*context); }),
                         appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(
                             std::make_shared<kit::testing::FakeClock>(kit::DateTime::utc(2026, 6, 1, 9)))),
                         currentUserProvider.overrideWithValue(std::optional<AppUser>(
                             AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", true})),
                         organizationPeopleSourceProvider.overrideWithValue(
                             std::shared_ptr<OrganizationPeopleSource>(source_)),
                         organizationInviteConfigurationSourceProvider.overrideWithValue(
                             std::shared_ptr<OrganizationInviteConfigurationSource>(moduleKeys_)),
                         accessInvitationLifecycleSourceProvider.overrideWithValue(
                             std::shared_ptr<AccessInvitationLifecycleSource>(invitations_)),
                         currentActiveOrganizationSelectorOptionsProvider.overrideWith([](kit::Ref&) {
                           return kit::Future<std::vector<ActiveOrganizationSelectorOption>>::ready({});
                         })};
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<OrganizationPeopleSection>()});
        }}));
    // Lets the reads behind the lists finish, so a test can look for rows right after show().
    tester_->pumpAndSettle();
  }
  // Needs an earlier show(), which creates both the tester and the provider written to here.
  void moveContext(const std::string& organization, const std::string& role) {
    tester_->container()
        .read(context_->notifier())
        ->setState(
            testing::OrganizationContextTestWorld::context(testing::testOrganization(organization), role));
    tester_->pumpAndSettle();
  }
  void tapKey(const std::string& key) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test body runs
    // on. The key is printed to tell which tap missed.
    ASSERT_TRUE(tester_->tap(find::byKey(key))) << key;
    tester_->pumpAndSettle();
  }
  bool showsKey(const std::string& key) { return tester_->exists(find::byKey(key)); }

  std::shared_ptr<ScriptedPeopleSource> source_ = std::make_shared<ScriptedPeopleSource>();
  OrganizationPeopleOutcome peopleOutcome_ = OrganizationPeopleOutcome::ready;
  std::shared_ptr<ScriptedInvitations> invitations_ = std::make_shared<ScriptedInvitations>();
  std::shared_ptr<ScriptedModuleKeys> moduleKeys_ = std::make_shared<ScriptedModuleKeys>();
  std::unique_ptr<kit::StateProvider<std::optional<PlatformContext>>> context_;
  // Declared last and so destroyed first: its overrides hold a raw pointer to the provider in
  // context_, which must still exist while the tester is torn down.
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(PeopleSectionTest, OnlyAnOwnerSeesThePeopleAndOnlyActiveMembersCanBeEdited) {
  // The role alone makes the difference, as both show() calls use the same people and
  // organization.
  show("member");
  EXPECT_FALSE(showsKey("organization-people-section"));
  show();
  EXPECT_TRUE(showsKey("organization-people-section"));
  EXPECT_TRUE(showsKey("organization-people-edit-m1"));
  EXPECT_FALSE(showsKey("organization-people-edit-m2"));
  EXPECT_TRUE(showsKey("organization-people-inactive-m2"));
  EXPECT_FALSE(showsKey("organization-people-invite")) << "no invite dialog bound";
}

TEST_F(PeopleSectionTest, AConflictKeepsTheSelectionAndLoadsTheCurrentSetOnRequest) {
  show();
  tapKey("organization-people-edit-m1");
  ASSERT_TRUE(showsKey("member-capability-devices.view"));
  tapKey("member-capability-devices.view");
  // A conflict answer carries what is stored now: collaborator with customers.manage. The dialog
  // keeps these values for the load step further down.
  source_->replaceReply = {OrganizationPeopleOutcome::conflict,
                           OrganizationMembershipId::require("m1"),
                           OrganizationId::require("org-1"),
                           "collaborator",
                           {"customers.manage"}};
  tapKey("organization-people-rights-save");
  ASSERT_EQ(source_->sent.size(), 1u);
  EXPECT_EQ(source_->sent[0].relationship, "employee") << "a missing relationship starts as employee";
  // The expected side repeats what was read, here no relationship, while the new value is already
  // "employee". Sending "employee" as expected would not match the stored record.
  EXPECT_EQ(source_->sent[0].expectedRelationship, std::nullopt);
  // The starting customers.view plus the ticked devices.view.
  EXPECT_EQ(source_->sent[0].capabilityKeys, (Keys{"customers.view", "devices.view"}));
  EXPECT_TRUE(
      tester_->exists(find::text("Someone else saved a newer set. Your selections were kept. Load the "
                                 "current set and decide again.")));
  EXPECT_TRUE(tester_->exists(find::text("Try saving again")));

  // Takes over the set from the conflict answer, both as the selection and as the new basis for
  // comparison. Saving again without this step is not what the test follows.
  tapKey("organization-people-rights-load-current");
  source_->replaceReply = {OrganizationPeopleOutcome::updated,
                           OrganizationMembershipId::require("m1"),
                           OrganizationId::require("org-1"),
                           std::nullopt,
                           {}};
  tapKey("organization-people-rights-save");
  ASSERT_EQ(source_->sent.size(), 2u);
  // The expected set is the conflict answer's own, without the customers.view that normalising
  // customers.manage would add. The comparison is with what is stored, not with the completed
  // selection.
  EXPECT_EQ(source_->sent[1].expectedCapabilityKeys, (Keys{"customers.manage"}));
  EXPECT_EQ(source_->sent[1].relationship, "collaborator");
  EXPECT_EQ(source_->sent[1].expectedRelationship, "collaborator");
  EXPECT_FALSE(showsKey("organization-people-rights-save")) << "updated closes the dialog";
}

TEST_F(PeopleSectionTest, ADialogWhoseOriginIsStaleRefusesToSave) {
  show();
  tapKey("organization-people-edit-m1");
  // The context reloads: the epoch moves on for the same organization and role.
  tester_->container().read(context_->notifier())->setState(std::nullopt);
  // Settling here takes the open dialog through a moment with no active organization at all; it
  // has to survive that and still be there when org-1 returns.
  tester_->pumpAndSettle();
  moveContext("org-1", "owner");
  ASSERT_TRUE(showsKey("organization-people-rights-save")) << "same organization: the dialog stays";
  EXPECT_TRUE(showsKey("organization-people-operation-context-changed"));
  // The same organization and role are not enough: the dialog compares snapshots, and the one it
  // was opened under is no longer current.
  EXPECT_FALSE(tester_->isEnabled(find::byKey("organization-people-rights-save")));
  EXPECT_TRUE(source_->sent.empty());

  moveContext("org-2", "owner");
  EXPECT_FALSE(showsKey("organization-people-rights-save")) << "another organization closes it";
}

TEST_F(PeopleSectionTest, CancelIsDisabledWhileASaveRuns) {
  show();
  tapKey("organization-people-edit-m1");
  // Emplaced before the tap, otherwise the save would be answered at once and there would be no
  // running state to look at.
  source_->held.emplace();
  tapKey("organization-people-rights-save");
  EXPECT_FALSE(tester_->isEnabled(find::semanticsId("organization-people-rights-cancel")));
  // A failure keeps the dialog open, so the return of the cancel button can be checked; an update
  // would have closed it.
  source_->held->complete({OrganizationPeopleOutcome::failure});
  tester_->pumpAndSettle();
  EXPECT_TRUE(tester_->exists(find::text("Could not save the permissions.")));
  EXPECT_TRUE(tester_->isEnabled(find::semanticsId("organization-people-rights-cancel")));
}

TEST_F(PeopleSectionTest, TheEditDialogOffersTheModuleKeysOfTheSharedSourceAndAFailureOpensNoDialog) {
  show();
  tapKey("organization-people-edit-m1");
  // A single entry after show() and one opened dialog, so the keys were fetched once in total.
  EXPECT_EQ(moduleKeys_->asked, std::vector<std::string>{"org-1"});
  EXPECT_TRUE(showsKey("member-capability-devices.view")) << "an enabled module's capability";
  ASSERT_TRUE(tester_->tap(find::semanticsId("organization-people-rights-cancel")));
  tester_->pumpAndSettle();
  moduleKeys_->fail = true;
  // Starts from a fresh tester, so the keys loaded for the first dialog are not at hand and the
  // failing fetch is really met.
  show();
  tapKey("organization-people-edit-m1");
  EXPECT_FALSE(showsKey("organization-people-rights-save"));
  EXPECT_TRUE(tester_->exists(find::text("Could not load the available permissions for this organization.")));
}

TEST_F(PeopleSectionTest, InvitationsShowBelowThePeopleWithWithdrawalOnlyForPendingUnexpiredOnes) {
  struct Case {
    const char* name;
    AccessInvitationListResult reply;
    std::vector<std::string> keys;
    std::vector<std::string> absentKeys;
  };
  // i2 is pending but past its expiry and i3 is unexpired but accepted, so each lacks one of the
  // two conditions for withdrawal; i1 meets both. The last row separates a failed read from an
  // empty list.
  const std::vector<Case> cases = {
      {"a pending, an expired and an accepted invitation",
       {AccessInvitationLifecycleOutcome::ready,
        OrganizationId::require("org-1"),
        {invitation("i1", AccessInvitationStatus::pending, "2099-01-01T00:00:00Z"),
         invitation("i2", AccessInvitationStatus::pending, "2001-01-01T00:00:00Z"),
         invitation("i3", AccessInvitationStatus::accepted, "2099-01-01T00:00:00Z")}},
       {"organization-people-revoke-i1", "organization-people-invitation-status-i2",
        "organization-people-invitation-status-i3"},
       {"organization-people-revoke-i2", "organization-people-revoke-i3",
        "organization-people-invitations-empty"}},
      {"none",
       {AccessInvitationLifecycleOutcome::ready, OrganizationId::require("org-1"), {}},
       {"organization-people-invitations-empty"},
       {}},
      {"a failed list",
       {AccessInvitationLifecycleOutcome::failure, std::nullopt, {}},
       {"organization-people-invitations-error", "organization-people-invitations-retry"},
       {"organization-people-invitations-empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    invitations_->listReply = c.reply;
    show();
    EXPECT_TRUE(showsKey("organization-people-edit-m1")) << "the people stay";
    for (const std::string& key : c.keys) EXPECT_TRUE(showsKey(key)) << key;
    for (const std::string& key : c.absentKeys) EXPECT_FALSE(showsKey(key)) << key;
  }
  // Looks at the page left by the last row of the table, as does the retry below. The failed list
  // must therefore stay the last case.
  EXPECT_TRUE(
      tester_->exists(find::text("Could not load invitations. Check your connection and try again.")));
  const int lists = invitations_->lists;
  tapKey("organization-people-invitations-retry");
  EXPECT_EQ(invitations_->lists, lists + 1) << "retry reads both lists again";
}

TEST_F(PeopleSectionTest, APeopleFailureHidesTheInvitations) {
  // The invitations themselves would load without error, so their absence can only come from the
  // failed people list.
  invitations_->listReply = {AccessInvitationLifecycleOutcome::ready, OrganizationId::require("org-1"), {}};
  peopleOutcome_ = OrganizationPeopleOutcome::failure;
  show();
  EXPECT_TRUE(tester_->exists(find::text("Could not load the people in this organization.")));
  EXPECT_TRUE(showsKey("organization-people-retry"));
  EXPECT_FALSE(showsKey("organization-invitation-list"));
}

TEST_F(PeopleSectionTest, AWithdrawalIsConfirmedThenSentAndBothListsAreReadAgain) {
  invitations_->listReply = {AccessInvitationLifecycleOutcome::ready,
                             OrganizationId::require("org-1"),
                             {invitation("i1", AccessInvitationStatus::pending, "2099-01-01T00:00:00Z")}};
  show();
  tapKey("organization-people-revoke-i1");
  EXPECT_TRUE(tester_->exists(
      find::text("Cancel the invitation for i1@firma.pl? The link and code will stop working.")));
  // Declining comes first, so the later check for exactly one recorded id also proves that this
  // round sent nothing.
  ASSERT_TRUE(tester_->tap(find::semanticsId("organization-people-revoke-cancel")));
  tester_->pumpAndSettle();
  EXPECT_TRUE(invitations_->revoked.empty()) << "no without a confirmation";

  // Taken after the declined round, so the one extra read counted below belongs to the confirmed
  // withdrawal.
  const int lists = invitations_->lists;
  tapKey("organization-people-revoke-i1");
  tapKey("organization-people-revoke-confirm");
  EXPECT_EQ(invitations_->revoked, std::vector<std::string>{"i1"});
  EXPECT_EQ(invitations_->lists, lists + 1);
}

TEST_F(PeopleSectionTest, AConfirmationWhoseOriginIsStaleCannotConfirm) {
  invitations_->listReply = {AccessInvitationLifecycleOutcome::ready,
                             OrganizationId::require("org-1"),
                             {invitation("i1", AccessInvitationStatus::pending, "2099-01-01T00:00:00Z")}};
  show();
  tapKey("organization-people-revoke-i1");
  // Dropping the context and bringing the same organization back makes the snapshot of the open
  // question stale, although the user sees the same organization again.
  tester_->container().read(context_->notifier())->setState(std::nullopt);
  tester_->pumpAndSettle();
  moveContext("org-1", "owner");
  ASSERT_TRUE(showsKey("organization-people-revoke-confirm")) << "same organization: it stays open";
  EXPECT_TRUE(showsKey("organization-people-operation-context-changed"));
  EXPECT_FALSE(tester_->isEnabled(find::byKey("organization-people-revoke-confirm")));
  EXPECT_TRUE(invitations_->revoked.empty());
}

TEST_F(PeopleSectionTest, AWithdrawalThatLandsAfterTheOrganizationChangedDoesNotReadTheOldListAgain) {
  invitations_->listReply = {AccessInvitationLifecycleOutcome::ready,
                             OrganizationId::require("org-1"),
                             {invitation("i1", AccessInvitationStatus::pending, "2099-01-01T00:00:00Z")}};
  show();
  tapKey("organization-people-revoke-i1");
  // Held before confirming, so the organization can change while the withdrawal is still under
  // way.
  invitations_->heldRevoke.emplace();
  tapKey("organization-people-revoke-confirm");
  ASSERT_EQ(invitations_->revoked, std::vector<std::string>{"i1"});
  moveContext("org-2", "owner");
  ASSERT_EQ(invitations_->listed.back(), "org-2") << "the new organization's lists were read";
  // Counted after the move, because the move itself reads the lists for org-2. Taken earlier, the
  // count would include that read and the final comparison would fail.
  const int lists = invitations_->lists;
  // The late answer is a success for org-1. Reading again on its account would be wrong, as the
  // page now belongs to org-2.
  invitations_->heldRevoke->complete(invitations_->revokeReply);
  tester_->pumpAndSettle();
  EXPECT_EQ(invitations_->lists, lists) << "withdrawn, but the active organization is another one now";
}

}  // namespace
}  // namespace talvaris::organization_people
