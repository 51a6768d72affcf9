// The portal section slot for each state of its module's access: a progress indicator in the frame while
// loading, the check failure with a keyed retry that re-evaluates access, the section's body when allowed
// and only its own unavailable text when denied (the body is never built then).
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"

#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/state/notifier_provider.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::customer_portal {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Runs CustomerPortalSectionSlot through the possible module-access outcomes, with the access
// provider and the invalidation hook overridden so that no real access check takes place. SlotApp
// builds a section, its data and a fingerprint, mounts the slot and draws it, so a test can look
// at the tree as soon as the object exists. Tests then compare what is on screen with the counters
// that the overrides and the body builder increase. For a re-check, a watched counter moves, the
// access override runs again, and its answer waits on a completer that the test completes.
enum class Access { loading, failed, allowed, denied };

// The override and body lambdas hold `this`, so a SlotApp has to stay at the address where it was
// built; the tests use it as a plain local.
struct SlotApp {
  // Without a message builder the section's own unavailable message is shown.
  explicit SlotApp(Access access, bool messageBuilder = true)
      : access(access),
        tester(kit::ui::WidgetTester::Options{
            .surfaceSize = {800, 600},
            .locale = "en",
            .overrides = {currentModuleAccessProvider.overrideWith(
                              [this](kit::Ref& ref, const ModuleKey&) -> kit::Future<ModuleAccessDecision> {
                                // The watch makes this override run again when `checks` moves.
                                // Above 0 it ignores `access`, so even an app started as allowed
                                // then waits on `pending`.
                                if (ref.watch(checks) > 0)
                                  return kit::Future<ModuleAccessDecision>(pending.future());
                                // `this->` is needed because the constructor parameter has the
                                // same name and is not captured; by the time the provider runs,
                                // only the member can be used.
                                switch (this->access) {
                                  case Access::loading:
                                    return kit::Future<ModuleAccessDecision>(pending.future());
                                  case Access::failed:
                                    // The error travels inside the future, so the slot sees a
                                    // failed check instead of an exception thrown while the
                                    // provider is created.
                                    return kit::Future<ModuleAccessDecision>::failed(
                                        std::make_exception_ptr(kit::StateError("read")));
                                  case Access::allowed:
                                    return kit::Future<ModuleAccessDecision>::ready(
                                        ModuleAccessDecision::allowed());
                                  case Access::denied:
                                    // Denied leaves the switch for the return below, which also
                                    // gives the lambda a result on every path.
                                    break;
                                }
                                return kit::Future<ModuleAccessDecision>::ready(
                                    ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
                              }),
                          invalidateTalvarisModuleAccessSourcesProvider.overrideWithValue(
                              std::function<void()>([this] { ++invalidations; }))}}) {
    // The literal "unavailable" is the section's own message. It reaches the screen only when the
    // message builder is empty; otherwise "Requests are off here." replaces it.
    auto section = std::make_shared<const CustomerPortalSection>(
        CustomerPortalSectionKey("service_requests"), ModuleKey("service_requests"), 100,
        "portalServiceRequestListTitle", "unavailable", "build",
        messageBuilder ? CustomerPortalUnavailableMessageBuilder(
                             [](kit::ui::BuildContext&) { return std::string("Requests are off here."); })
                       : CustomerPortalUnavailableMessageBuilder(),
        [this](kit::ui::BuildContext&, const CustomerPortalData& data,
               const ActiveOrganizationContextFingerprint&) {
          // A count of 0 proves that the body was never built, which is stronger than not finding
          // its text.
          ++bodyBuilds;
          // The customer's name shows that the data given to the slot arrives in the body:
          // "Mleczarnia" becomes "body of Mleczarnia".
          return make<kit::ui::Text>("body of " + (data.customer ? data.customer->name : std::string()));
        });
    CustomerPortalData data;
    customers::Customer customer{.id = CustomerId::require("c-1"),
                                 .serviceCompanyId = OrganizationId::require("org-1")};
    customer.name = "Mleczarnia";
    data.customer = customer;
    ActiveOrganizationContextFingerprint fingerprint{*ProfileId::from("p-1"), *OrganizationId::from("org-1"),
                                                     MembershipRole::customer,
                                                     OrganizationAccessScope(CustomerId::require("c-1"))};
    // The home builder can run after this constructor has returned, so it holds copies of section,
    // data and fingerprint rather than references to locals.
    tester.pumpWidget(make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [section, data, fingerprint](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<CustomerPortalSectionSlot>(section, data, fingerprint);
        }}));
    tester.pump();
  }

  // Access checked again (a watched source moved); the check stays open until `pending` is answered.
  void recheck() {
    // Calling this twice would set 1 again and lead to the same `pending` future, so one SlotApp
    // supports one re-check.
    tester.container().read(checks.notifier())->setState(1);
    tester.pump();
  }

  Access access;
  kit::StateProvider<int> checks{[](kit::Ref&) { return 0; }};
  kit::Completer<ModuleAccessDecision> pending;
  int invalidations = 0;
  int bodyBuilds = 0;
  // Declared last, so it is built after the members its overrides use and destroyed before them.
  kit::ui::WidgetTester tester;
};

TEST(CustomerPortalSectionSlot, ShowsEachAccessStateInTheSectionFrame) {
  // The retry button's key is this one with "_retry" added.
  const kit::ui::Key slotKey("customer_portal_section_service_requests");
  {
    // Each block has its own SlotApp, so the counters and cached provider state start fresh.
    SlotApp app(Access::loading);
    EXPECT_TRUE(app.tester.exists(find::byType<kit::ui::material::CircularProgressIndicator>()));
    EXPECT_TRUE(app.tester.exists(find::text("My requests")));
    EXPECT_EQ(app.bodyBuilds, 0);
    EXPECT_TRUE(app.tester.exists(find::byKey(slotKey)));
  }
  {
    SlotApp app(Access::failed);
    EXPECT_TRUE(app.tester.exists(find::text("Could not check this section.")));
    const kit::ui::Key retry("customer_portal_section_service_requests_retry");
    ASSERT_TRUE(app.tester.tap(find::byKey(retry)));
    // The override only counts, so this shows that one tap asks for one invalidation, not that
    // access changes.
    EXPECT_EQ(app.invalidations, 1);
    EXPECT_EQ(app.bodyBuilds, 0);
  }
  {
    SlotApp app(Access::allowed);
    EXPECT_TRUE(app.tester.exists(find::text("body of Mleczarnia")));
    EXPECT_TRUE(app.tester.exists(find::byKey(slotKey)));
  }
  {
    SlotApp app(Access::denied);
    EXPECT_TRUE(app.tester.exists(find::text("Requests are off here.")));
    EXPECT_TRUE(app.tester.exists(find::text("My requests")));
    EXPECT_EQ(app.bodyBuilds, 0);
  }
  {
    // `false` passes an empty message builder, which selects the section's own text.
    SlotApp app(Access::denied, false);
    EXPECT_TRUE(app.tester.exists(find::text("unavailable")));
    EXPECT_EQ(app.bodyBuilds, 0);
  }
}

// A re-check keeps the section's body (its state and scroll place with it) until the answer comes; a
// denial then shows the unavailable text.
TEST(CustomerPortalSectionSlot, ARecheckKeepsTheBodyUntilItsAnswer) {
  SlotApp app(Access::allowed);
  ASSERT_TRUE(app.tester.exists(find::text("body of Mleczarnia")));
  app.recheck();
  // The override has now run again and its future is open; the earlier allowed answer must still
  // decide what is shown.
  EXPECT_TRUE(app.tester.exists(find::text("body of Mleczarnia")));
  EXPECT_FALSE(app.tester.exists(find::byType<kit::ui::material::CircularProgressIndicator>()));
  // The order matters: completing the future supplies the answer, running the loop delivers it to
  // whoever waits, and the pump draws the result.
  app.pending.complete(ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
  app.tester.loop().runUntilIdle();
  app.tester.pump();
  EXPECT_FALSE(app.tester.exists(find::text("body of Mleczarnia")));
  EXPECT_TRUE(app.tester.exists(find::text("Requests are off here.")));
}

}  // namespace
}  // namespace talvaris::customer_portal
