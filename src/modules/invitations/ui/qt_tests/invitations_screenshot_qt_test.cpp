// Offscreen screenshots of the person invite dialog, an organization's invitation list, the acceptance
// page and the activation page in link and code mode, in the light and the dark theme, written into the
// build folder for a look by eye (build/<preset>/src/invitations/ui/qt_tests/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <chrono>

#include "kit/async/helpers.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_activation_repository.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/invitations/organization_invite_configuration.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/invitations/ui/invitation_acceptance_coordinator.h"
#include "src/modules/invitations/ui/invitation_acceptance_page.h"
#include "src/modules/invitations/ui/invitation_activation_page.h"
#include "src/modules/invitations/ui/organization_invitation_list.h"
#include "src/modules/invitations/ui/organization_person_invite_dialog.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::invitations {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders the invitation screens in an offscreen host with canned data and saves each picture in a
// light and a dark version. Each test hands save() a Shot, which describes the window, the session
// and the widget, along with finders for texts that the picture must show. save() starts a host
// per theme with the fakes from shotOverrides(), waits for a painted frame, runs the optional step
// that opens a dialog, and grabs the picture. The fakes answer with ready futures, and the fixed
// clock and language keep dates and texts the same from run to run.
constexpr const char* kShotOrganization = "org-1";

// Uses the same person id, p1, as the user in shotOverrides(). The context is supplied even when a
// shot is signed out, since its override does not look at that flag.
PlatformContext shotContext() {
  PlatformIdentity identity{ProfileId::require("p1"), "Anna", "Kowalczyk", "anna@serwis-termo.pl", {}};
  const OrganizationId org = OrganizationId::require(kShotOrganization);
  return PlatformContext(identity, {{org, MembershipRole::owner, true, std::nullopt}}, org);
}

// The pictures are taken on a fixed day: the list's dates and its expired rows come from the clock.
const kit::DateTime kShotNow = kit::DateTime::utc(2026, 3, 10, 9, 30);

// Steps in whole days of 86,400,000,000 microseconds from the fixed UTC moment, so the time of day
// stays 09:30. For example, 12 gives 22 March and -3 gives 7 March; negative values lie in the
// past.
kit::DateTime shotDaysFromNow(int days) {
  return kit::DateTime::fromMicrosecondsSinceEpoch(
      kShotNow.microsecondsSinceEpoch() + std::int64_t(days) * 86400000000LL, true);
}

// Builds one list row, taking the invitation type from the role: "customer" gives customerPortal,
// anything else serviceCompanyOwner. The role is wrapped in std::string so that the text is
// compared and not the pointers.
AccessInvitation shotInvitation(const char* id, const char* email, const char* role, const char* relationship,
                                std::vector<std::string> keys, AccessInvitationStatus status, int expiresIn) {
  AccessInvitation row{.id = InvitationId::require(id),
                       .type = std::string(role) == "customer" ? AccessInvitationType::customerPortal
                                                               : AccessInvitationType::serviceCompanyOwner,
                       .recipientEmail = email,
                       .serviceCompanyId = OrganizationId::require(kShotOrganization)};
  row.proposedMembershipRole = membershipRoleFromWire(role);
  row.proposedRelationship = relationship;
  row.proposedCapabilityKeys = std::move(keys);
  row.status = status;
  // A negative `expiresIn` puts the expiry before the fixed now, while `status` stays as passed
  // in.
  row.expiresAt = shotDaysFromNow(expiresIn);
  // The same for all rows, so a row expiring at -1 was created on 7 March and ran out on 9 March.
  row.createdAt = shotDaysFromNow(-3);
  return row;
}

// Answers the list at once and echoes the requested organization id, so the result belongs to the
// organization that the widget asked about.
struct ShotLifecycle final : AccessInvitationLifecycleSource {
  kit::Future<AccessInvitationListResult> list(OrganizationId organizationId) override {
    using Status = AccessInvitationStatus;
    AccessInvitationListResult result{.outcome = AccessInvitationLifecycleOutcome::ready,
                                      .organizationId = organizationId};
    // The rows cover the states worth seeing side by side: pending for a member and for a
    // customer, accepted, revoked and expired. The last row is still `pending` by status and
    // counts as expired through its date alone, which is what the list picture looks for.
    result.invitations = {
        shotInvitation("i-1", "marek.wisniewski@serwis-termo.pl", "member", "employee",
                       {"customers.view", "devices.view", "devices.manage"}, Status::pending, 12),
        shotInvitation("i-2", "zakupy@mleczarnia-lowicz.pl", "customer", "customer", {}, Status::pending, 5),
        shotInvitation("i-3", "biuro@instalbud.pl", "member", "subcontractor", {"devices.view"},
                       Status::accepted, 9),
        shotInvitation("i-4", "k.zielinska@example.com", "member", "collaborator", {}, Status::revoked, 2),
        shotInvitation("i-5", "spozniony@example.com", "member", "employee", {}, Status::pending, -1)};
    return kit::Future<AccessInvitationListResult>::ready(std::move(result));
  }
  // Present to complete the interface; no picture revokes anything, so a default result will do.
  kit::Future<AccessInvitationRevokeResult> revoke(InvitationId) override {
    return kit::Future<AccessInvitationRevokeResult>::ready({});
  }
};

struct ShotConfiguration final : OrganizationInviteConfigurationSource {
  kit::Future<OrganizationInviteConfiguration> fetch(OrganizationId) override {
    // One customer has an e-mail and the other has none, so both forms are available to the
    // dialog.
    return kit::Future<OrganizationInviteConfiguration>::ready(OrganizationInviteConfiguration{
        .configuredModuleKeys = {"customers", "devices"},
        .enabledModuleKeys = {"customers", "devices"},
        .customers = {
            {CustomerId::require("c-1"), "Mleczarnia Łowicz Sp. z o.o.", "zakupy@mleczarnia-lowicz.pl"},
            {CustomerId::require("c-2"), "Hotel Wawel", std::nullopt}}});
  }
};

struct ShotCreate final : AccessInvitationCreateSource {
  // The dialog is photographed before anything is sent, so a default result is enough here.
  kit::Future<AccessInvitationCreateResult> create(AccessInvitationCreateRequest) override {
    return kit::Future<AccessInvitationCreateResult>::ready({});
  }
};

struct ShotAcceptance final : AccessInvitationAcceptanceSource {
  // Answers the same preview for whatever token it is given. The organization is "org-9" and not
  // the active "org-1", as for someone invited into an organization other than their own.
  kit::Future<AccessInvitationAcceptancePreview> preview(std::string) override {
    AccessInvitationAcceptancePreview preview;
    preview.outcome = AccessInvitationAcceptanceOutcome::ready;
    preview.organizationId = OrganizationId::require("org-9");
    preview.organizationName = "Serwis Maszyn Nowak";
    preview.role = MembershipRole::member;
    preview.relationship = "collaborator";
    preview.capabilityKeys = {"customers.view", "devices.view", "devices.manage"};
    return kit::Future<AccessInvitationAcceptancePreview>::ready(std::move(preview));
  }
  kit::Future<AccessInvitationAcceptanceResult> accept(std::string) override {
    return kit::Future<AccessInvitationAcceptanceResult>::ready({});
  }
};

// Uses the same organization name as ShotAcceptance. The acceptance and link-mode pictures search
// for that name as text, so a change here or there has to be carried into their finders.
struct ShotActivation final : AccessInvitationActivationSource {
  kit::Future<AccessInvitationActivationResult> activate(AccessInvitationActivationRequest) override {
    AccessInvitationActivationResult result;
    result.outcome = AccessInvitationActivationOutcome::ready;
    result.invitationId = InvitationId::require("inv-1");
    result.organizationName = "Serwis Maszyn Nowak";
    // The role is given both as a key and as an enum value, and the two have to be changed
    // together to stay consistent.
    result.roleKey = "member";
    result.role = MembershipRole::member;
    result.relationship = "employee";
    result.capabilityKeys = {"customers.view", "devices.view"};
    result.recipientEmail = "nowa.osoba@serwis-nowak.pl";
    return kit::Future<AccessInvitationActivationResult>::ready(std::move(result));
  }
};

// Creates new fakes on each call, so the light and the dark host share no preferences, clock or
// sources. The two flags are separate because a session can exist without a signed-in user, which
// is the state the link-mode activation picture uses.
std::vector<kit::Override> shotOverrides(bool signedIn, bool sessionPresent) {
  std::optional<AppUser> user;
  if (signedIn)
    user = AppUser{.id = ProfileId::require("p1"),
                   .firstName = "Anna",
                   .lastName = "Kowalczyk",
                   .email = "anna@serwis-termo.pl",
                   .isActive = true};
  // The language is pinned to Polish because the finders look for Polish texts, and the clock
  // stands at kShotNow so that expiry comes out the same on any day. The invalidation hook does
  // nothing, since the canned context has no source to reload.
  return {currentUserProvider.overrideWithValue(user),
          invitationAuthSessionPresentProvider.overrideWithValue(sessionPresent),
          activeOrganizationPlatformContextProvider.overrideWith(
              [](kit::Ref&) { return std::optional<PlatformContext>(shotContext()); }),
          accessInvitationLifecycleSourceProvider.overrideWithValue(
              std::shared_ptr<AccessInvitationLifecycleSource>(std::make_shared<ShotLifecycle>())),
          organizationInviteConfigurationSourceProvider.overrideWithValue(
              std::shared_ptr<OrganizationInviteConfigurationSource>(std::make_shared<ShotConfiguration>())),
          accessInvitationCreateSourceProvider.overrideWithValue(
              std::shared_ptr<AccessInvitationCreateSource>(std::make_shared<ShotCreate>())),
          accessInvitationAcceptanceSourceProvider.overrideWithValue(
              std::shared_ptr<AccessInvitationAcceptanceSource>(std::make_shared<ShotAcceptance>())),
          accessInvitationActivationSourceProvider.overrideWithValue(
              std::shared_ptr<AccessInvitationActivationSource>(std::make_shared<ShotActivation>())),
          invalidateActiveOrganizationContextSourcesProvider.overrideWithValue(std::function<void()>([] {})),
          appSettingsProvider.overrideWithValue(AppSettings{.publicSiteUrl = "https://talvaris.test"}),
          appUrlLauncherProvider.overrideWithValue(std::make_shared<kit::testing::FakeUrlLauncher>()),
          localPreferencesProvider.overrideWithValue(std::make_shared<kit::testing::InMemoryPreferences>()),
          platformLanguageTagProvider.overrideWithValue(std::string("pl-PL")),
          appClockProvider.overrideWithValue(
              std::static_pointer_cast<kit::Clock>(std::make_shared<kit::testing::FakeClock>(kShotNow)))};
}

// The defaults describe a signed-in user with a session, so a test names just what differs.
struct Shot {
  bool signedIn = true;
  bool sessionPresent = true;
  kit::ui::Size size{1100, 900};
  // Has to be set, because save() calls it without checking and an empty std::function throws. It
  // is a factory and not a finished widget, so each theme and each rebuild gets its own.
  std::function<WidgetPtr()> body;
  // May stay empty. It receives a context from inside the running app, which a dialog needs in
  // order to open over the page.
  std::function<void(BuildContext&, kit::qt::QtHostApplication&)> afterShown{};
};

class InvitationScreenshots : public testing::ScreenshotTest {
 protected:
  // The body in the host window once it has painted and settled; `afterShown` may open a dialog over it.
  // Each picture must show `shows`.
  static void save(const std::string& name, const std::vector<kit::ui::Finder>& shows, const Shot& shot) {
    // Each theme runs in a host of its own that is gone before the next one starts, so a dialog
    // left open in the light picture cannot reach the dark one.
    for (bool dark : {false, true}) {
      // "invitation-list" becomes "invitation-list-light.png" and then "invitation-list-dark.png".
      const std::string file = name + (dark ? "-dark.png" : "-light.png");
      // Both themes run through the same lines, so the trace is what tells which picture a failure
      // belongs to.
      SCOPED_TRACE(file);
      testing::ScreenshotHost app("invitations", shot.size,
                                  shotOverrides(shot.signedIn, shot.sessionPresent));
      // Filled in through the pointer passed to themedApp(), so it is null until the tree has been
      // built.
      BuildContext* home = nullptr;
      // Copied so that the root builder owns its factory and does not hold a reference to `shot`.
      std::function<WidgetPtr()> body = shot.body;
      app.setRootWidget(testing::themedApp(
          dark, [body] { return make<material::Scaffold>(material::ScaffoldOptions{.body = body()}); },
          &home));
      app.show();
      // Waits for a real frame before going on, since `home` and the picture both depend on a
      // built tree. A failure here leaves save() and so skips the dark picture too, unlike the
      // EXPECT at the end of the loop.
      ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
      // Lets the page settle first, so that a dialog opens over a finished page.
      kit::qt::testing::runFor(std::chrono::milliseconds(300));
      if (shot.afterShown && home != nullptr) shot.afterShown(*home, app);
      kit::qt::testing::runFor(std::chrono::milliseconds(600));  // answers, frames and animations
      // The finders guard against saving a picture of an empty or half-loaded page as if it were
      // good.
      EXPECT_TRUE(kit::qt::testing::savedShowing(kit::qt::testing::grabPicture(app, shows), path(file)));
    }
  }
};

// The body is an empty box because the subject is the dialog that `afterShown` opens over it.
TEST_F(InvitationScreenshots, ThePersonInviteDialog) {
  save("invitation-invite-dialog",
       {find::text("Organizacja: Serwis Termo"), find::text("Wyślij zaproszenie")},
       {.size = {1000, 900},
        .body = [] { return make<kit::ui::SizedBox>(-1, -1); },
        .afterShown =
            [](BuildContext& home, kit::qt::QtHostApplication& app) {
              // Taken from the host's own container, so the dialog's origin matches the current
              // context and its inputs stay live for the picture.
              const ActiveOrganizationContextSnapshot snapshot =
                  app.container().read(activeOrganizationContextSnapshotProvider);
              // Spawned and not waited for: the future completes when the dialog closes, and
              // nobody closes it here, so it is still open when the picture is grabbed.
              kit::spawn(showOrganizationPersonInviteDialog(home, OrganizationId::require(kShotOrganization),
                                                            "Serwis Termo", snapshot, std::nullopt));
            }});
}

TEST_F(InvitationScreenshots, TheInvitationList) {
  // Both finders aim at the row that expired by date, so the picture also proves that the list
  // reads the fixed clock.
  save("invitation-list", {find::text("spozniony@example.com"), find::textContaining("Wygasło")},
       {.size = {1000, 760}, .body = [] {
          return make<OrganizationInvitationList>(OrganizationId::require(kShotOrganization), "Serwis Termo");
        }});
}

TEST_F(InvitationScreenshots, TheAcceptancePage) {
  save("invitation-acceptance-page",
       {find::text("Organizacja: Serwis Maszyn Nowak"), find::text("Przyjmij zaproszenie")},
       {.size = {1000, 900}, .body = [] {
          // The page is given a full link with the token in its query. The token's value does not
          // matter, as ShotAcceptance ignores it.
          return make<InvitationAcceptancePage>(
              std::string("https://talvaris.test/activate?invitation_token=tok-1"));
        }});
}

TEST_F(InvitationScreenshots, TheActivationPageInLinkAndCodeMode) {
  // Link mode: a session is present but no user is signed in, and the page receives a link with a
  // token. The finder for the code entry's label shows that the way over to code mode is offered.
  save("invitation-activation-link",
       {find::text("Organizacja: Serwis Maszyn Nowak"), find::text("Mam kod aktywacyjny")},
       {.signedIn = false, .sessionPresent = true, .size = {1000, 1000}, .body = [] {
          return make<InvitationActivationPage>(std::string("/activate?invitation_token=tok-1"));
        }});
  // Code mode: neither a user nor a session, and the page is built without a link, so it asks for
  // the one-time code.
  save("invitation-activation-code", {find::text("Jednorazowy kod aktywacyjny"), find::text("Aktywuj konto")},
       {.signedIn = false, .sessionPresent = false, .size = {1000, 900}, .body = [] {
          return make<InvitationActivationPage>();
        }});
}

}  // namespace
}  // namespace talvaris::invitations
