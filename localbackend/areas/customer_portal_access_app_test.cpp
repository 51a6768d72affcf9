// The whole application over the stand-in: the demo owner opens a customer's card, sends that customer a
// portal invitation to a new e-mail from the card's portal access section, and saves the e-mail as the
// customer's contact on the way; the stand-in then holds the invitation and the card the new e-mail.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "localbackend/areas/area_app_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/main/talvaris_main.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace find = kit::ui::find;

struct PortalAccessAppWorld : AppOverStandIn {
  void start() { launch({1280, 6000}); }
  void type(const std::string& key, const std::string& text) {
    ASSERT_TRUE(tester->enterText(find::byKey(key), text)) << key;
    tester->pumpAndSettle();
  }
  std::string customerNamed(const std::string& name) const {
    for (const Json& row : backend->rows("customers").elements())
      if (row["name"] == Json(name)) return std::string(row["id"].asString());
    return {};
  }
  std::vector<Json> invitationsTo(const std::string& email) const {
    std::vector<Json> rows;
    for (const Json& row : backend->rows("access_invitations").elements())
      if (row["recipient_email"] == Json(email)) rows.push_back(row);
    return rows;
  }
};

TEST(CustomerPortalAccessApp, AnOwnerSendsAPortalInvitationFromTheCardAndSavesTheContact) {
  PortalAccessAppWorld world;
  world.start();
  world.type("login-email", "owner@demo.talvaris.test");
  world.type("login-password", "demo-owner-1");
  ASSERT_TRUE(world.tap(find::byKey("login-submit")));
  ASSERT_TRUE(world.tap(find::byKey(std::string("enter-organization-") + demo::kOrganizationId)));
  ASSERT_TRUE(world.tap(find::text("Klienci"))) << "the sidebar entry";
  const std::string customer = world.customerNamed("Piekarnia Złoty Kłos");
  ASSERT_FALSE(customer.empty());
  ASSERT_TRUE(world.tap(find::byKey("customer-open-" + customer)));
  ASSERT_TRUE(world.tester->exists(find::byKey("customer-portal-access"))) << "the owner's portal section";

  ASSERT_TRUE(world.tap(find::byKey("portal-invite-new")));
  const std::string email = "kierownik@zlotyklos.pl";
  world.type("portal-invitation-email", email);
  ASSERT_TRUE(world.tap(find::byKey("portal-invitation-save-contact")));
  ASSERT_TRUE(world.tap(find::byKey("invitation-create-submit")));

  const std::vector<Json> sent = world.invitationsTo(email);
  ASSERT_EQ(sent.size(), 1u) << "one invitation, however the result is shown";
  EXPECT_EQ(sent[0]["customer_id"], Json(customer));
  EXPECT_EQ(sent[0]["invitation_type"], Json("customer_portal"));
  EXPECT_EQ(sent[0]["proposed_membership_role"], Json("customer"));
  bool saved = false;
  for (const Json& row : world.backend->rows("customers").elements())
    if (row["id"] == Json(customer)) saved = row["email"] == Json(email);
  EXPECT_TRUE(saved) << "the typed e-mail became the customer's contact";
  // Nothing the owner typed or was given lands in the log.
  EXPECT_EQ(world.console.str().find(email), std::string::npos);
}

}  // namespace
}  // namespace talvaris::localbackend
