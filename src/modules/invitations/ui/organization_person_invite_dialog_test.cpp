// The person invite dialog as scripted event sequences: what it sends for a member relationship, the
// failed e-mail resent from the result dialog, a customer without the portal, and the dialog turning
// read-only once the organization context it was opened in moves.
#include "src/modules/invitations/ui/organization_person_invite_dialog.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/organization_invite_configuration.h"
#include "src/modules/invitations/testing/invitation_test_app.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_button.h"

namespace talvaris::invitations {
namespace {

namespace find = kit::ui::find;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using shared::controls::AppButton;
using shared::controls::AppButtonOptions;

// Plays the invite dialog against scripted sources, so each test decides when and how a creation
// is answered. InviteDialogWorld overrides the providers, open() shows the dialog from a button
// tap and keeps its future in `closed`, and type() and tap() act on the form and let it settle.
// Each create() call records its request and leaves an unanswered completer under the same index,
// which the test completes later. After completing one or changing `platform`, a test has to pump
// before it looks at the dialog again.
class ScriptedCreateSource final : public AccessInvitationCreateSource {
 public:
  kit::Future<AccessInvitationCreateResult> create(AccessInvitationCreateRequest request) override {
    requests.push_back(request);
    // The copy kept in `pending` shares its state with the returned future, so completing
    // pending[n] later answers the n-th request. Until then the dialog stays in its sending state.
    kit::Completer<AccessInvitationCreateResult> c;
    pending.push_back(c);
    return c.future();
  }
  std::vector<AccessInvitationCreateRequest> requests;
  std::vector<kit::Completer<AccessInvitationCreateResult>> pending;
};

class FixedInviteConfiguration final : public OrganizationInviteConfigurationSource {
 public:
  kit::Future<OrganizationInviteConfiguration> fetch(OrganizationId organizationId) override {
    // Recorded so that a test can check both which organization was asked for and how often.
    fetched.push_back(organizationId.value());
    return kit::Future<OrganizationInviteConfiguration>::ready(configuration);
  }
  // Holds two modules and an empty customer list. fetch() answers with what stands here at the
  // time of the call, so a test that needs something else has to set it before open().
  OrganizationInviteConfiguration configuration{.configuredModuleKeys = {"customers", "devices"},
                                                .enabledModuleKeys = {"customers", "devices"}};
  std::vector<std::string> fetched;
};

// The membership and the last argument name the same organization. Going from "org-1" to "org-2"
// therefore replaces both, while the person stays p1.
PlatformContext inviteContextOf(const char* organization) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId org = OrganizationId::require(organization);
  return PlatformContext(identity, {{org, MembershipRole::owner, true, std::nullopt}}, org);
}

// The outcome is `created` whatever the delivery state: a failed mail still means that the
// invitation exists. The first answer and the one to the resend carry the same invitation id.
AccessInvitationCreateResult createdWith(AccessInvitationDeliveryState delivery) {
  AccessInvitationCreateResult result;
  result.outcome = AccessInvitationCreateOutcome::created;
  result.deliveryState = delivery;
  result.invitationId = InvitationId::require("inv-1");
  result.organizationId = OrganizationId::require("org-1");
  result.recipientEmail = "nowa@example.com";
  return result;
}

struct InviteDialogWorld {
  std::shared_ptr<ScriptedCreateSource> create = std::make_shared<ScriptedCreateSource>();
  std::shared_ptr<FixedInviteConfiguration> configuration = std::make_shared<FixedInviteConfiguration>();
  // Declared before `app`, whose override watches it through `this`: it is built first and
  // destroyed last. The captured `this` also means that a world must not be copied or moved once
  // built.
  kit::StateProvider<std::optional<PlatformContext>> platform{
      [](kit::Ref&) { return std::optional<PlatformContext>(inviteContextOf("org-1")); }};
  InvitationApp app{"pl",
                    {1000, 1400},
                    {accessInvitationCreateSourceProvider.overrideWithValue(
                         std::static_pointer_cast<AccessInvitationCreateSource>(create)),
                     organizationInviteConfigurationSourceProvider.overrideWithValue(
                         std::static_pointer_cast<OrganizationInviteConfigurationSource>(configuration)),
                     activeOrganizationPlatformContextProvider.overrideWith(
                         [this](kit::Ref& ref) { return ref.watch(platform); })}};
  // Empty until the button is tapped, and a future without a value while the dialog is open. After
  // cancelling, the future holds an empty optional; after a creation it holds a close value.
  std::optional<kit::Future<std::optional<OrganizationPersonInviteClose>>> closed;

  // A failed ASSERT in this helper leaves only the helper, not the calling test, so the test's
  // later checks may fail as a consequence. The same goes for type() and tap().
  void open() {
    app.show(make<kit::ui::Builder>([this](BuildContext& context) -> WidgetPtr {
      return make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
          .body = kit::ui::keyed<AppButton>(
              kit::ui::Key("open-invite"), "open", AppButtonOptions{.onPressed = [this, &context] {
                // Read at the tap and not when the button is built, so the dialog is bound to the
                // context that holds at the moment it opens.
                const ActiveOrganizationContextSnapshot origin =
                    app.tester.container().read(activeOrganizationContextSnapshotProvider);
                closed = showOrganizationPersonInviteDialog(context, OrganizationId::require("org-1"),
                                                            "Serwis Termo", origin,
                                                            OrganizationId::require("org-1"));
              }})});
    }));
    ASSERT_TRUE(app.tester.tap(find::byKey("open-invite")));
    app.tester.pumpAndSettle();
    ASSERT_TRUE(app.tester.exists(find::semanticsId("organization-person-invite-dialog")));
  }
  // Replaces the whole text of the field, so successive calls do not add up.
  void type(const std::string& text) {
    ASSERT_TRUE(app.tester.enterText(find::byKey("invitation-create-email"), text));
    app.tester.pumpAndSettle();
  }
  void tap(const kit::ui::Finder& finder) {
    ASSERT_TRUE(app.tester.tap(finder));
    app.tester.pumpAndSettle();
  }
  bool canSend() { return app.tester.isEnabled(find::byKey("invitation-create-submit")); }
};

// Walks one invitation from an incomplete form through a failed mail to a successful resend, so
// the steps depend on each other's state.
TEST(OrganizationPersonInviteDialog, SendsAMemberProposalAndResendsAFailedMailFromTheResult) {
  InviteDialogWorld world;
  world.open();
  EXPECT_EQ(world.configuration->fetched, std::vector<std::string>{"org-1"});
  world.type("nowa@example.com");
  EXPECT_FALSE(world.canSend());  // no relationship yet
  world.tap(find::semanticsId("invite-relationship-collaborator"));
  // Choosing the relationship brings up the capability editor and is enough to enable sending; no
  // capability has to be ticked.
  ASSERT_TRUE(world.app.tester.exists(find::byKey("invitation-capability-editor")));
  EXPECT_TRUE(world.canSend());
  world.type("nowa.example.com");
  EXPECT_FALSE(world.canSend());  // not an address
  // The surrounding spaces are deliberate: the address counts as valid and the request must carry
  // it trimmed.
  world.type("  nowa@example.com ");
  world.tap(find::semanticsId("invitation-capability-devices.manage"));
  world.tap(find::byKey("invitation-create-submit"));
  ASSERT_EQ(world.create->requests.size(), 1u);
  // This reference points into the vector and may dangle once another create() appends to it, so
  // all checks on `sent` come before the resend.
  const AccessInvitationCreateRequest& sent = world.create->requests[0];
  // The type stays serviceCompanyOwner although a plain member is proposed; the role and
  // relationship fields below say what the person becomes.
  EXPECT_EQ(sent.type, AccessInvitationType::serviceCompanyOwner);
  EXPECT_EQ(sent.email, "nowa@example.com");
  EXPECT_EQ(sent.serviceCompanyId, "org-1");
  EXPECT_EQ(sent.proposedMembershipRole, MembershipRole::member);
  EXPECT_EQ(sent.proposedRelationship, "collaborator");
  // Just "devices.manage" was ticked, yet "devices.view" is sent with it, because managing brings
  // viewing along. The comparison depends on the order of the keys.
  EXPECT_EQ(sent.proposedCapabilityKeys, (std::vector<std::string>{"devices.manage", "devices.view"}));
  EXPECT_EQ(sent.customerId, std::nullopt);
  EXPECT_FALSE(sent.retryDelivery);
  // While it is on the way nothing can be sent twice and the inputs are read-only.
  EXPECT_FALSE(world.canSend());

  world.create->pending[0].complete(createdWith(AccessInvitationDeliveryState::failed));
  world.app.tester.pumpAndSettle();
  // The resend goes through create() again with the same address, and `retryDelivery` is what
  // tells it from a new invitation.
  world.tap(find::byKey("invitation-create-retry-delivery"));
  ASSERT_EQ(world.create->requests.size(), 2u);
  EXPECT_TRUE(world.create->requests[1].retryDelivery);
  EXPECT_EQ(world.create->requests[1].email, "nowa@example.com");
  world.create->pending[1].complete(createdWith(AccessInvitationDeliveryState::sent));
  world.app.tester.pumpAndSettle();
  world.tap(find::byKey("invitation-create-result-done"));
  EXPECT_FALSE(world.app.tester.exists(find::semanticsId("organization-person-invite-dialog")));
  // Checks two levels: the future is complete, and its value is set because an invitation was
  // created. The e-mail inside stays empty because the inviter pressed done and did not choose to
  // manage the person.
  ASSERT_TRUE(world.closed && world.closed->hasValue());
  ASSERT_TRUE(world.closed->value().has_value());
  EXPECT_EQ(world.closed->value()->managedRecipientEmail, std::nullopt);
}

// A valid address and a chosen relationship are not enough for a customer: the default
// configuration names no portal module and no customers, so sending stays disabled. The capability
// editor belongs to the member relationships and must not appear.
TEST(OrganizationPersonInviteDialog, ACustomerNeedsThePortalAndACustomer) {
  InviteDialogWorld world;
  world.open();
  world.type("zakupy@example.com");
  world.tap(find::semanticsId("invite-relationship-customer"));
  EXPECT_TRUE(world.app.tester.exists(find::byKey("invitation-portal-required")));
  EXPECT_FALSE(world.app.tester.exists(find::byKey("invitation-capability-editor")));
  EXPECT_FALSE(world.canSend());
}

TEST(OrganizationPersonInviteDialog, AMovedContextTurnsEveryInputReadOnly) {
  InviteDialogWorld world;
  world.open();
  world.type("nowa@example.com");
  world.tap(find::semanticsId("invite-relationship-employee"));
  // Proves that the form was ready to send, so the disabled button further down can be put down to
  // the moved context.
  ASSERT_TRUE(world.canSend());
  EXPECT_TRUE(world.app.tester.isEnabled(find::byKey("invitation-create-email")));
  EXPECT_FALSE(world.app.tester.exists(find::byKey("invitation-create-context-changed")));
  // The new state reaches the dialog through the overridden context provider, which watches
  // `platform`.
  world.app.tester.container().read(world.platform.notifier())->setState(inviteContextOf("org-2"));
  world.app.tester.pumpAndSettle();
  EXPECT_TRUE(world.app.tester.exists(find::byKey("invitation-create-context-changed")));
  EXPECT_FALSE(world.canSend());
  EXPECT_FALSE(world.app.tester.isEnabled(find::semanticsId("invite-relationship-customer")));
  EXPECT_FALSE(world.app.tester.isEnabled(find::byKey("invitation-create-email")));
  // Coming back does not make it live again: the dialog asks to be opened anew.
  world.app.tester.container().read(world.platform.notifier())->setState(inviteContextOf("org-1"));
  world.app.tester.pumpAndSettle();
  EXPECT_TRUE(world.app.tester.exists(find::byKey("invitation-create-context-changed")));
  EXPECT_FALSE(world.canSend());
  EXPECT_TRUE(world.create->requests.empty());
  // Cancelling still works while the inputs are read-only, and it answers with an empty optional,
  // as in a live dialog.
  world.tap(find::byKey("invitation-create-cancel"));
  ASSERT_TRUE(world.closed && world.closed->hasValue());
  EXPECT_FALSE(world.closed->value().has_value());
}

}  // namespace
}  // namespace talvaris::invitations
