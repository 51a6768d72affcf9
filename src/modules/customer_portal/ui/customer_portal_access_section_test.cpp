// The card's portal access section: shown only to an owner of the customer's own organization while the
// portal is allowed (then it reads the invitations; a failed read offers a retry), nothing otherwise; the
// contribution's registration values; and which e-mail texts an invitation may go to.
#include "src/modules/customer_portal/ui/customer_portal_access_section.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/identity/session_providers.h"
#include "src/modules/customer_portal/testing/customer_portal_screen_sources.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/platform/membership_role.h"
#include "src/testing/organization_context_test_world.h"
#include "src/testing/screen_action.h"

namespace talvaris::customer_portal {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

// The two widget tests mount the section in a small MaterialApp over CustomerPortalScreenSources,
// which supplies the platform context, the module denials and the backend as provider overrides.
// Each of them fills the sources first, then builds the tester from sources.overrides(), pumps
// until settled and looks widgets up by key. This helper builds the customer both use, and its
// organization is the value compared with the context's org-1. The remaining tests need no widget
// tree: they call the contribution and the e-mail check directly.
customers::Customer cardCustomer(const std::string& organization) {
  customers::Customer customer{.id = CustomerId::require("c-1"),
                               .serviceCompanyId = OrganizationId::require(organization)};
  customer.name = "Mleczarnia Łowicz";
  customer.email = "biuro@mleczarnia.example";
  return customer;
}

TEST(CustomerPortalAccessSection, ShowsOnlyForAnOwnerOfTheCustomersOrganizationWithThePortalOn) {
  // shown is the expected result for two keys at once, the section itself and its retry button,
  // because in this setup the one appears together with the other.
  struct Case {
    const char* name;
    const char* role;
    const char* customerOrganization;
    bool portalDenied;
    bool shown;
  };
  // The first row meets every condition and each later row changes just one of them: the role, the
  // customer's organization, or the module denial. A failing row therefore points at the condition
  // that is no longer honoured.
  const std::vector<Case> cases{
      {"owner", "owner", "org-1", false, true},
      {"member", "member", "org-1", false, false},
      {"owner of another organization", "owner", "org-2", false, false},
      {"portal module off", "owner", "org-1", true, false},
  };
  for (const Case& c : cases) {
    // Sources and tester are built anew for each row, so a denial set in one row cannot leak into
    // the next.
    testing::CustomerPortalScreenSources sources;
    const std::string role = c.role;
    sources.context = kit::StateProvider<std::optional<PlatformContext>>([role](kit::Ref&) {
      return std::optional<PlatformContext>(talvaris::testing::OrganizationContextTestWorld::context(
          talvaris::testing::testOrganization("org-1"), role));
    });
    if (c.portalDenied) sources.denied["customer_portal"] = true;
    kit::ui::WidgetTester tester(kit::ui::WidgetTester::Options{
        .surfaceSize = {1000, 800}, .locale = "pl", .overrides = sources.overrides()});
    const customers::Customer customer = cardCustomer(c.customerOrganization);
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [customer](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<CustomerPortalAccessSection>(customer, false)});
        }}));
    tester.pumpAndSettle();
    EXPECT_EQ(tester.exists(find::byKey("customer-portal-access")), c.shown) << c.name;
    // The stand-in backend answers no invitation call: a shown section offers the retry.
    EXPECT_EQ(tester.exists(find::byKey("invitation-list-retry")), c.shown) << c.name;
    // This holds for the owner row too: after a failed read the section shows the retry and no
    // send button, since it does not know which invitations exist.
    EXPECT_FALSE(tester.exists(find::byKey("portal-invite-new"))) << c.name;
    (void)tester.takeErrors();
  }
}

// The owner sends an invitation to the e-mail the dialog shows: one call while idle; while it is under way
// the send button is disabled and pressing it again sends nothing.
TEST(CustomerPortalAccessSection, AnOwnerSendsOneInvitationToTheShownEmail) {
  testing::CustomerPortalScreenSources sources;
  sources.context = kit::StateProvider<std::optional<PlatformContext>>([](kit::Ref&) {
    return std::optional<PlatformContext>(talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization("org-1"), "owner"));
  });
  // An empty list with outcome ready takes the section past its read, so the send button appears
  // instead of the retry seen in the test above. The reply names org-1, the organization of both
  // the context and the customer.
  sources.backend->onRpc("list_access_invitations_for_current_identity", [](const kit::Json&, const auto&) {
    return kit::Json{{"outcome", "ready"}, {"organization_id", "org-1"}, {"invitations", kit::Json::array()}};
  });
  const char* create = "/functions/v1/create-access-invitation";
  // The injected timeout keeps the create call open, which gives the test a period in which a
  // second press can be tried. It lasts until releasePending() below.
  sources.backend->inject("POST", create, kit::backend::testing::InjectedFailure::timeout());
  std::vector<kit::Override> overrides = sources.overrides();
  overrides.push_back(currentUserProvider.overrideWithValue(std::optional<AppUser>(
      AppUser{talvaris::testing::testProfile("p1"), "Ala", "Nowak", "ala@example.com", true})));
  kit::ui::WidgetTester tester(
      kit::ui::WidgetTester::Options{.surfaceSize = {1000, 900}, .locale = "pl", .overrides = overrides});
  const customers::Customer customer = cardCustomer("org-1");
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [customer](BuildContext&) -> WidgetPtr {
        return make<material::Scaffold>(
            material::ScaffoldOptions{.body = make<CustomerPortalAccessSection>(customer, false)});
      }}));
  tester.pumpAndSettle();

  // This differs from the address cardCustomer() stores, so the body check further down proves
  // that the typed text was sent and not the customer's saved e-mail.
  const std::string email = "kierownik@mleczarnia.example";
  // The watched button is the one in the section, while press covers the whole path through the
  // dialog: open it, replace the address, submit. calls counts the POST requests that reached the
  // create endpoint.
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      tester, {.button = find::byKey("portal-invite-new"),
               .calls = [&] { return sources.backend->callsTo("POST", create).size(); },
               .press =
                   [&] {
                     // A failing ASSERT in here leaves only this lambda, not the test.
                     ASSERT_TRUE(tester.tap(find::byKey("portal-invite-new")));
                     // The dialog has to be built before its e-mail field can be found by key.
                     tester.pumpAndSettle();
                     ASSERT_TRUE(tester.enterText(find::byKey("portal-invitation-email"), email));
                     tester.pumpAndSettle();
                     ASSERT_TRUE(tester.tap(find::byKey("invitation-create-submit")));
                   }}));
  // Index 0 is read only after the ASSERT above has passed, which keeps an empty call list from
  // being indexed.
  const kit::Json body =
      kit::json::parseStrict(sources.backend->callsTo("POST", create)[0].body, "invitation body");
  EXPECT_EQ(body["email"], kit::Json(email));
  EXPECT_EQ(body["invitationType"], kit::Json("customer_portal"));
  EXPECT_EQ(body["serviceCompanyId"], kit::Json("org-1"));
  EXPECT_EQ(body["customerId"], kit::Json("c-1"));
  // The proposed role is that of the person invited, so it is customer although the sender is an
  // owner.
  EXPECT_EQ(body["proposedMembershipRole"], kit::Json("customer"));
  EXPECT_EQ(body["deliveryMethod"], kit::Json("email"));
  sources.backend->releasePending();  // the held call ends, so nothing outlives the test
  tester.pumpAndSettle();
  (void)tester.takeErrors();
}

TEST(CustomerPortalAccessSection, RegistersAsTheOwnersPortalActionOfTheCard) {
  const std::shared_ptr<const customers::CustomerModuleAction>& action = customerPortalCustomerContribution();
  // The pointer is checked with ASSERT because every line after it dereferences the action.
  ASSERT_TRUE(action);
  EXPECT_EQ(action->key().value(), "customer_portal_access");
  EXPECT_EQ(action->requiredModuleKey().value(), "customer_portal");
  EXPECT_EQ(action->sortOrder(), 200);
  // The whole list is compared, so an additional role fails this test just as a missing one does.
  EXPECT_EQ(action->allowedRoleKeys(), std::vector<MembershipRole>{MembershipRole::owner});
}

TEST(CustomerPortalInvitationEmail, AcceptsOnlyAnAddressShape) {
  const std::string local(308, 'a');  // 308 + "@example.com" = 320
  // The rows with local probe the length limit from both sides: 320 characters pass, and one more
  // a makes 321 and fails. Outer spaces are trimmed away and accepted, while the space inside "bi
  // uro" survives trimming and is refused. "biuro@mleczarnia" fails for want of a dot in the host.
  const std::vector<std::pair<std::string, bool>> cases{
      {"biuro@mleczarnia.example", true},
      {"  biuro@mleczarnia.example  ", true},
      {local + "@example.com", true},
      {local + "a@example.com", false},
      {"", false},
      {"biuro", false},
      {"biuro@mleczarnia", false},
      {"bi uro@mleczarnia.example", false},
      {"biuro@@mleczarnia.example", false},
      {"@mleczarnia.example", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(isCustomerPortalInvitationEmail(text), ok) << text;
}

}  // namespace
}  // namespace talvaris::customer_portal
