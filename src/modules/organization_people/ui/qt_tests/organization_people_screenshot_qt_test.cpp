// Offscreen screenshots of the people section with the member rights dialog over it, in the light and
// the dark theme (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/stack.h"
#include "src/app/app_theme.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/modules/organization_people/ui/organization_owner_access_section.h"
#include "src/modules/organization_people/ui/organization_people_section.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/organization_context_test_world.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::organization_people {
namespace {

using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Draws the people section, its rights and withdrawal dialogs and the owner access editor
// offscreen, and saves an image of each in both themes. Each test builds a widget tree, wraps it
// with themedApp and passes it to savesScreenshotShowing with finders for content that has to be
// on screen. The overrides() list replaces the session, the clock and the data sources, and the
// demo sources answer with futures that are already complete, so no backend takes part. The id
// "org-1" ties the context, the people, the invitations and the dialogs together, so change it
// everywhere or nowhere.
OrganizationPersonRecord person(const std::string& id, const std::string& name, const std::string& role,
                                bool active, std::optional<std::string> relationship,
                                std::set<std::string> keys = {}) {
  // The profile id is derived from the membership id: "marek" gives membership "marek" and profile
  // "p-marek". None of the demo people therefore share the signed-in user's profile, "p1".
  OrganizationPersonRecord r{.membershipId = OrganizationMembershipId::require(id),
                             .profileId = ProfileId::require("p-" + id)};
  r.displayName = name;
  r.email = id + "@serwis-polnoc.pl";
  r.roleKey = role;
  // The raw key and the parsed role come from the same string, so a record cannot hold two
  // different roles.
  r.role = membershipRoleFromWire(role);
  r.isActive = active;
  r.relationship = std::move(relationship);
  r.capabilityKeys = std::move(keys);
  return r;
}

// Five fixed rows that differ in what the section has to draw: an owner, a member with rights, a
// member without rights, an inactive member and a customer. The owner and the customer have no
// relationship.
struct DemoPeople final : OrganizationPeopleSource {
  // The requested id is ignored and the answer is for "org-1", the organization of the context
  // that overrides() sets up.
  kit::Future<OrganizationPeopleListResult> list(OrganizationId) override {
    return kit::Future<OrganizationPeopleListResult>::ready(
        {OrganizationPeopleOutcome::ready,
         OrganizationId::require("org-1"),
         {person("anna", "Anna Kowalska", "owner", true, std::nullopt),
          person("marek", "Marek Wiśniewski", "member", true, "employee", {"customers.view", "devices.view"}),
          person("ola", "Ola Zielińska", "member", true, "subcontractor"),
          person("jan", "Jan Nowak", "member", false, "collaborator"),
          person("klient", "Hurtownia Beta", "customer", true, std::nullopt)}});
  }
  // Reports success without storing anything, so a later list() still returns the original rights.
  kit::Future<OrganizationMemberCapabilitiesReplaceResult> replaceMemberCapabilities(
      OrganizationMemberCapabilitiesReplacement) override {
    return kit::Future<OrganizationMemberCapabilitiesReplaceResult>::ready(
        {OrganizationPeopleOutcome::updated});
  }
};

// The address doubles as the invitation id, so two demo invitations in one list need different
// addresses.
AccessInvitation demoInvitation(const std::string& email, const std::string& role,
                                std::optional<std::string> relationship, std::vector<std::string> keys,
                                AccessInvitationStatus status, const char* expires) {
  AccessInvitation i{.id = InvitationId::require(email),
                     .type = AccessInvitationType::serviceCompanyOwner,
                     .recipientEmail = email,
                     .serviceCompanyId = OrganizationId::require("org-1")};
  i.proposedMembershipRole = membershipRoleFromWire(role);
  i.proposedRelationship = std::move(relationship);
  i.proposedCapabilityKeys = std::move(keys);
  i.status = status;
  i.expiresAt = kit::parseIso8601(expires);
  // The same instant as the fake clock in overrides(), 09:00 UTC on 1 December 2026.
  i.createdAt = kit::parseIso8601("2026-12-01T09:00:00Z");
  return i;
}

struct DemoInvitations final : AccessInvitationLifecycleSource {
  kit::Future<AccessInvitationListResult> list(OrganizationId) override {
    // One pending and one accepted invitation, so both states are in the picture. The pending one
    // runs until 2099, far beyond the fake clock's 2026. Its address is repeated in the withdrawal
    // confirmation and in the tests' finders, so they have to change together.
    return kit::Future<AccessInvitationListResult>::ready(
        {AccessInvitationLifecycleOutcome::ready,
         OrganizationId::require("org-1"),
         {demoInvitation("piotr.lis@serwis-polnoc.pl", "member", "collaborator",
                         {"customers.view", "devices.view", "service_history.view"},
                         AccessInvitationStatus::pending, "2099-01-15T12:00:00Z"),
          demoInvitation("biuro@hurtownia-beta.pl", "customer", std::nullopt, {},
                         AccessInvitationStatus::accepted, "2026-11-20T12:00:00Z")}});
  }
  // The tests only draw and never confirm a withdrawal, so a default result is enough.
  kit::Future<AccessInvitationRevokeResult> revoke(InvitationId) override {
    return kit::Future<AccessInvitationRevokeResult>::ready({});
  }
};

// Builds a fresh list with new demo sources on each call, so a test can add to its own copy
// without touching the others.
std::vector<kit::Override> overrides() {
  // Static, so the captureless lambda below can name it and it is still there when that lambda
  // runs, after this function has returned.
  static kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(
        testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner"));
  }};
  // The clock stands still, so whatever the widgets derive from appClockProvider is the same on
  // every run. The signed-in user has profile "p1", the id that sectionWithDialog also passes to
  // the rights dialog.
  return {activeOrganizationPlatformContextProvider.overrideWith(
              [](kit::Ref& ref) { return ref.watch(context); }),
          appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(
              std::make_shared<kit::testing::FakeClock>(kit::DateTime::utc(2026, 12, 1, 9)))),
          currentUserProvider.overrideWithValue(std::optional<AppUser>(
              AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", true})),
          organizationPeopleSourceProvider.overrideWithValue(
              std::shared_ptr<OrganizationPeopleSource>(std::make_shared<DemoPeople>())),
          accessInvitationLifecycleSourceProvider.overrideWithValue(
              std::shared_ptr<AccessInvitationLifecycleSource>(std::make_shared<DemoInvitations>())),
          platformContextResolutionStateProvider.overrideWith([](kit::Ref&) -> ResolvedPlatformContextState {
            // The availability is computed from the very context it is returned with, so the two
            // cannot disagree.
            PlatformContext operatorOwner = testing::OrganizationContextTestWorld::context(
                testing::testOrganization("org-1"), "owner", true, true);
            return PlatformContextResolved{operatorOwner, organizationAvailabilityFor(operatorOwner)};
          }),
          currentActiveOrganizationSelectorOptionsProvider.overrideWith([](kit::Ref&) {
            // The selector gets a single option, the active organization itself, with an owner
            // membership to match the "owner" role in the context.
            OrganizationPublicIdentity organization{.organizationId = OrganizationId::require("org-1"),
                                                    .organizationName = "Serwis Północ",
                                                    .isAvailable = true};
            OrganizationMembership membership{OrganizationId::require("org-1"), MembershipRole::owner, true,
                                              std::nullopt};
            return kit::Future<std::vector<ActiveOrganizationSelectorOption>>::ready(
                {ActiveOrganizationSelectorOption{organization, membership}});
          })};
}

// Builds the section alone, or the section with the rights dialog placed directly on top, without
// going through a tap. The order of the layers matters: section, shade, then dialog, because later
// layers of the stack cover earlier ones.
WidgetPtr sectionWithDialog(bool dialog) {
  // Repeats Marek's row from DemoPeople, rights included, so the dialog agrees with the list
  // behind it. Change both together.
  OrganizationPersonRecord marek =
      person("marek", "Marek Wiśniewski", "member", true, "employee", {"customers.view", "devices.view"});
  // person() leaves the organization unset, so it is filled in here with the id the dialog
  // receives below.
  marek.organizationId = OrganizationId::require("org-1");
  WidgetPtr section = make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), make<OrganizationPeopleSection>());
  std::vector<WidgetPtr> layers{section};
  if (dialog) {
    // Black with alpha 0x8A, which is 138 of 255 or about 54 percent, so the section stays visible
    // through the shade.
    layers.push_back(kit::ui::Positioned::fill(make<kit::ui::Container>(
        kit::ui::ContainerOptions{.color = kit::ui::Color::fromArgb(0x8A, 0, 0, 0)})));
    // Opened under the snapshot the section shows, so the dialog is editable.
    layers.push_back(kit::ui::Positioned::fill(
        make<kit::ui::Consumer>([marek](kit::ui::BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
          // The builder runs after this function has returned, which is why it holds its own copy
          // of marek. The two module sets differ on purpose in the data: the first has seven
          // entries, the second lacks "maintenance" and "rentals".
          return make<kit::ui::Center>(make<MemberCapabilitiesEditDialog>(EditDialogArguments{
              marek,
              {{"customers", "locations", "devices", "service_history", "maintenance", "calendar", "rentals"},
               {"customers", "locations", "devices", "service_history", "calendar"}},
              ProfileId::require("p1"),
              OrganizationId::require("org-1"),
              ref.watch(activeOrganizationContextSnapshotProvider)}));
        })));
  }
  return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::Stack>(std::move(layers))});
}

// The withdrawal's confirmation over the section, opened under the snapshot it shows.
WidgetPtr sectionWithRevokeConfirmation() {
  WidgetPtr section = make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), make<OrganizationPeopleSection>());
  std::vector<WidgetPtr> layers{section};
  layers.push_back(kit::ui::Positioned::fill(
      make<kit::ui::Container>(kit::ui::ContainerOptions{.color = kit::ui::Color::fromArgb(0x8A, 0, 0, 0)})));
  // A Consumer is needed because the dialog takes the current context snapshot, and that can only
  // be watched through a ref inside the tree.
  layers.push_back(kit::ui::Positioned::fill(
      make<kit::ui::Consumer>([](kit::ui::BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
        return make<kit::ui::Center>(make<OriginBoundConfirmDialog>(
            ref.watch(activeOrganizationContextSnapshotProvider), "Anuluj zaproszenie",
            "Czy na pewno anulować zaproszenie dla piotr.lis@serwis-polnoc.pl? Link i kod przestaną działać.",
            "Anuluj zaproszenie"));
      })));
  return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::Stack>(std::move(layers))});
}

// Saves one image per theme. The finders ask for the start of the question and for Marek's name,
// so a dialog over a section that has not loaded its people does not pass.
TEST(OrganizationPeopleScreenshots, DrawsTheWithdrawalConfirmation) {
  kit::qt::testing::ensureGuiApplication();
  // Does nothing when the directory exists, and throws when it cannot be created, which fails the
  // test before any drawing.
  std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
  for (bool dark : {false, true}) {
    WidgetPtr app =
        talvaris::testing::themedApp(dark, []() -> WidgetPtr { return sectionWithRevokeConfirmation(); });
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app,
        std::string(TALVARIS_SCREENSHOT_DIR) + "/people-revoke-confirmation" +
            (dark ? "-dark.png" : "-light.png"),
        {find::textContaining("Czy na pewno anulować zaproszenie dla piotr.lis@serwis-polnoc.pl?"),
         find::text("Marek Wiśniewski")},
        {.size = {1100.0, 960.0}, .overrides = overrides()}));
  }
}

// Two themes times two states give four images, for example people-section-light.png and
// people-rights-dialog-dark.png.
TEST(OrganizationPeopleScreenshots, DrawsTheSectionAndTheRightsDialog) {
  kit::qt::testing::ensureGuiApplication();
  std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
  for (bool dark : {false, true}) {
    const std::string suffix = dark ? "-dark.png" : "-light.png";
    for (bool dialog : {false, true}) {
      WidgetPtr app =
          talvaris::testing::themedApp(dark, [dialog]() -> WidgetPtr { return sectionWithDialog(dialog); });
      const std::string name = std::string(dialog ? "people-rights-dialog" : "people-section") + suffix;
      // One text each from a member, a customer and the pending invitation, so both the people and
      // the invitations must have arrived.
      std::vector<kit::ui::Finder> shows{find::text("Marek Wiśniewski"), find::text("Hurtownia Beta"),
                                         find::text("piotr.lis@serwis-polnoc.pl")};
      // With the dialog open the list is replaced, not extended: the customer and the invitation
      // are no longer required, the dialog itself is.
      if (dialog) shows = {find::byType<MemberCapabilitiesEditDialog>(), find::text("Marek Wiśniewski")};
      // The dialog needs more height, so its canvas is 1400 high instead of 960.
      EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
          app, std::string(TALVARIS_SCREENSHOT_DIR) + "/" + name, shows,
          {.size = {1100, dialog ? 1400.0 : 960.0}, .overrides = overrides()}));
    }
  }
}

// Three module lists that nest: the second lacks "maintenance" from the first, and the third
// contains both plus "inventory", "locations" and "rentals". The editor thus has modules in
// differing states to draw.
struct DemoOwnerAccess final : OrganizationOwnerAccessPort {
  kit::Future<OrganizationOwnerAccess> read(OrganizationId organizationId) override {
    return kit::Future<OrganizationOwnerAccess>::ready(
        {organizationId,
         4,
         "v4",
         true,
         true,
         {"customers", "devices", "maintenance"},
         {"customers", "devices"},
         {"customers", "devices", "inventory", "locations", "maintenance", "rentals"}});
  }
  // Hands back the access it was given and ignores the change, so saving never alters the demo
  // data.
  kit::Future<OrganizationOwnerAccess> save(OrganizationOwnerAccess access,
                                            OrganizationOwnerAccessChange) override {
    return kit::Future<OrganizationOwnerAccess>::ready(access);
  }
};

TEST(OrganizationPeopleScreenshots, DrawsTheOwnerAccessEditor) {
  kit::qt::testing::ensureGuiApplication();
  std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
  for (bool dark : {false, true}) {
    // The editor stands alone here, so it gets its organization id directly instead of from the
    // people section.
    WidgetPtr app = talvaris::testing::themedApp(dark, []() -> WidgetPtr {
      return make<material::Scaffold>(material::ScaffoldOptions{
          .body = make<kit::ui::Padding>(
              kit::ui::EdgeInsets::all(24),
              make<OrganizationOwnerAccessSection>(OrganizationId::require("org-1")))});
    });
    // The port is added only for this test; the other screenshots run without it.
    std::vector<kit::Override> withPort = overrides();
    withPort.push_back(organizationOwnerAccessPortProvider.overrideWithValue(
        std::shared_ptr<OrganizationOwnerAccessPort>(std::make_shared<DemoOwnerAccess>())));
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app,
        std::string(TALVARIS_SCREENSHOT_DIR) + "/owner-access-editor" + (dark ? "-dark.png" : "-light.png"),
        {find::byType<OrganizationOwnerAccessSection>(), find::textContaining("Magazyn")},
        {.size = {1000.0, 820.0}, .overrides = withPort}));
  }
}

}  // namespace
}  // namespace talvaris::organization_people
