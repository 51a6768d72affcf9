// The whole application started at the activation address over the stand-in's invitations: a new person
// activates by e-mail and one-time code through the root view's invitation gate, ends up signed in as a
// member of the inviting organization, and the invitation is used up.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "localbackend/areas/area_app_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/identity/session_providers.h"
#include "src/main/talvaris_main.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace find = kit::ui::find;

struct InvitationAppWorld : AppOverStandIn {
  kit::ui::WidgetTester& start(std::string entryPath) {
    return launch({1280, 1400},
                  [&](TalvarisEntryOptions& options) { options.entryPath = std::move(entryPath); });
  }
  void type(const char* key, const std::string& text) {
    ASSERT_TRUE(tester->enterText(find::byKey(key), text)) << key;
    tester->pump(std::chrono::milliseconds(500));
    tester->pumpAndSettle();
  }
  std::string invitationStatus(const char* id) {
    for (const Json& row : backend->rows("access_invitations").elements())
      if (row["id"] == Json(id)) return std::string(row["status"].asString());
    return {};
  }
};

TEST(InvitationsApp, ANewPersonActivatesByCodeThroughTheRootViewAndIsSignedIn) {
  InvitationAppWorld world;
  kit::ui::WidgetTester& t = world.start("/activate");
  ASSERT_TRUE(t.exists(find::byKey("invitation-activation-code"))) << "the activation page in code mode";
  world.type("invitation-activation-email", demo::kInvitationNewMemberEmail);
  world.type("invitation-activation-code", "k7q2-m9x4-w1zp");  // typed as the mail prints it, any case
  ASSERT_TRUE(t.exists(find::byKey("invitation-proposal-summary"))) << "the previewed proposal";
  EXPECT_EQ(world.invitationStatus(demo::kInvitationNewMemberId), "pending");  // a preview uses nothing up
  world.type("invitation-activation-first-name", "Nowa");
  world.type("invitation-activation-last-name", "Osoba");
  world.type("invitation-activation-password", "nowe-haslo-2026");
  world.type("invitation-activation-password-repeat", "nowe-haslo-2026");
  ASSERT_TRUE(t.tap(find::byKey("invitation-activation-submit")));
  t.pumpAndSettle();
  EXPECT_EQ(world.invitationStatus(demo::kInvitationNewMemberId), "accepted");
  const std::optional<AppUser> user = t.container().read(currentUserProvider);
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->email, demo::kInvitationNewMemberEmail);
  EXPECT_FALSE(t.exists(find::byKey("invitation-activation-form")));
  bool member = false;
  for (const Json& row : world.backend->rows("organization_memberships").elements())
    member = member ||
             (row["profile_id"] == Json(user->id.value()) &&
              row["service_company_id"] == Json(demo::kOrganizationId) && row["is_active"] == Json(true));
  EXPECT_TRUE(member);
  // The entry gate now shows the acceptance page for the handed-over code: the person already belongs.
  EXPECT_TRUE(t.exists(find::byKey("invitation-acceptance-success")));
  EXPECT_TRUE(t.exists(find::byKey("invitation-acceptance-go")));
}

}  // namespace
}  // namespace talvaris::localbackend
