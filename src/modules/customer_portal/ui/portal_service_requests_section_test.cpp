// "My requests" in the portal: creation offered only while the module is writable, and its denied
// message in each language.
#include "src/modules/customer_portal/ui/portal_service_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/completer.h"
#include "kit/ui/builder.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/model/customer_portal_data.h"
#include "src/modules/customer_portal/testing/customer_portal_screen_sources.h"

namespace talvaris::customer_portal {
namespace {

namespace find = kit::ui::find;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

// The service-requests section's own element under the portal's fakes, with the module's decision set
// by the test.
struct RequestsSectionApp : testing::CustomerPortalScreenSources {
  // The base sources are constructed before tester, so overrides() can be called in the
  // initializer list. The decision is a function rather than a value, so each read of the module's
  // access gets its own future.
  RequestsSectionApp(std::function<kit::Future<ModuleAccessDecision>()> decision, std::string locale = "pl")
      : tester({.surfaceSize = {1200, 800}, .locale = std::move(locale), .overrides = overrides()}) {
    const std::shared_ptr<const CustomerPortalSection>& section =
        talvarisCustomerPortalServiceRequestsSection();
    const PlatformContext context = testing::portalScreenContext("org-1", "customer", "c-1");
    const ActiveOrganizationContextFingerprint fingerprint =
        *ActiveOrganizationContextFingerprint::tryFrom(&context);
    // The override ignores the module key it is asked about: every module asked for under this
    // scope gets the test's decision. The lambda copies decision, so it does not depend on the
    // constructor's parameter staying alive.
    std::vector<kit::Override> access{currentModuleAccessProvider.overrideWith(
        [decision](kit::Ref&, const ModuleKey&) { return decision(); })};
    tester.pumpWidget(make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [section, fingerprint, access](BuildContext&) -> WidgetPtr {
          // The Builder sits inside the ProviderScope so that its context c lies below the
          // override. Building the section with the outer context would look up the access
          // decision above this scope and miss the one set by the test.
          return make<kit::ui::ProviderScope>(
              make<kit::ui::Builder>([section, fingerprint](BuildContext& c) -> WidgetPtr {
                // The unavailable message is always rendered beside the section, whatever the
                // decision is. That lets a test check its wording without having to produce a
                // denial.
                return make<kit::ui::Column>(kit::ui::WidgetList{
                    make<kit::ui::Text>("unavailable: " + section->unavailableMessageBuilder()(c)),
                    section->builder()(c, CustomerPortalData{}, fingerprint)});
              }),
              access);
        }}));
    tester.pumpAndSettle();
  }
  kit::ui::WidgetTester tester;
};

TEST(CustomerPortalServiceRequestsSection, OffersCreationOnlyWhileAllowedAndWritable) {
  // The completer is shared because the case's lambda is copied into the provider override and
  // must hand out the future of this same completer, which stays open for the whole loop.
  auto pending = std::make_shared<kit::Completer<ModuleAccessDecision>>();
  struct Case {
    const char* name;
    std::function<kit::Future<ModuleAccessDecision>()> decision;
    bool offers;
  };
  // Only the plain allowed decision offers creation. allowed(true) is the read-only form, and the
  // last two cases show that a decision which is not there yet, or which failed, counts as no
  // permission.
  const std::vector<Case> cases{
      {"allowed", [] { return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed()); },
       true},
      {"read-only",
       [] { return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed(true)); }, false},
      {"denied",
       [] {
         return kit::Future<ModuleAccessDecision>::ready(
             ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
       },
       false},
      {"still resolving", [pending] { return pending->future(); }, false},
      {"failed",
       [] {
         return kit::Future<ModuleAccessDecision>::failed(std::make_exception_ptr(kit::StateError("down")));
       },
       false},
  };
  // Each case builds a new app with its own store, so the calls compared below start from nothing
  // and cannot add up across cases.
  for (const Case& c : cases) {
    RequestsSectionApp app(c.decision);
    // Comparing the whole list proves two things: the requests are read exactly once, and they are
    // read even when creation is denied, failed or undecided.
    EXPECT_EQ(app.store->calls, std::vector<std::string>{"list:org-1:c-1"}) << c.name;  // the list shows
    EXPECT_EQ(app.tester.exists(find::byKey("portal-sr-new")), c.offers) << c.name;
  }
  // Every app was destroyed at the end of its loop pass, so no screen is left to react to this
  // late decision.
  pending->complete(ModuleAccessDecision::allowed());  // lets the held read go
}

TEST(CustomerPortalServiceRequestsSection, TheDeniedMessageIsTheSharedTextInEachLanguage) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"pl", "Zgłoszenia serwisowe nie są teraz dostępne w tej organizacji."},
      {"en", "Service requests are currently unavailable in this organization."},
      {"de", "Serviceanfragen sind in dieser Organisation derzeit nicht verfügbar."}};
  // The locale is fixed when the tester is constructed, so each language needs an app of its own.
  for (const auto& [language, text] : cases) {
    RequestsSectionApp app(
        [] { return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed()); }, language);
    EXPECT_TRUE(app.tester.exists(find::text("unavailable: " + text))) << language;
  }
}

}  // namespace
}  // namespace talvaris::customer_portal
