// The portal's product sections: their order and texts, the registry failing on a missing module, the
// section titles per language, and "My requests" offering creation only while the module is writable.
#include "src/composition/customer_portal_integrations.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/builder.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/composition/testing/product_root.h"
#include "src/core/kernel_argument_error.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/customer_portal_strings.h"
#include "src/modules/customer_portal/customer_portal_data.h"
#include "src/modules/customer_portal/customer_portal_sections.h"
#include "src/modules/customer_portal/ui/testing/customer_portal_screen_sources.h"
#include "src/platform/platform_composition.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

TEST(CustomerPortalProductSections, TheProductRegistryHoldsCasesThenRequests) {
  testing::ProductRoot product;
  std::shared_ptr<const CustomerPortalSectionRegistry> registry =
      buildTalvarisCustomerPortalSectionRegistry(*product.root);
  struct Row {
    std::string key, module;
    std::int64_t sortOrder;
    std::string label, icon;
  };
  const std::vector<Row> expected{
      {"customer_cases", "customer_cases", 50, "customerCasesSectionTitle", "inbox"},
      {"service_requests", "service_requests", 100, "portalServiceRequestListTitle", "support_agent"}};
  ASSERT_EQ(registry->sections().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const CustomerPortalSection& s = *registry->sections()[i];
    EXPECT_EQ(s.key().value(), expected[i].key);
    EXPECT_EQ(s.requiredModuleKey().value(), expected[i].module) << expected[i].key;
    EXPECT_EQ(s.sortOrder(), expected[i].sortOrder) << expected[i].key;
    EXPECT_EQ(s.label(), expected[i].label) << expected[i].key;
    EXPECT_EQ(s.icon(), expected[i].icon) << expected[i].key;
  }
}

TEST(CustomerPortalProductSections, AMissingModuleFailsTheRegistryNamingTheSection) {
  struct Case {
    std::string removed;
    std::string message;
  };
  const std::vector<Case> cases{
      {"customer_cases", "sekcja customer_cases wskazuje moduł nieobecny w ModuleRegistry"},
      {"service_requests", "sekcja service_requests wskazuje moduł nieobecny w ModuleRegistry"}};
  testing::ProductRoot product;
  for (const Case& c : cases) {
    const ModuleRegistry modules = product.modulesWithout(c.removed);
    try {
      buildTalvarisCustomerPortalSectionRegistry(modules);
      ADD_FAILURE() << c.removed << ": built without its module";
    } catch (const KernelArgumentError& e) {
      EXPECT_EQ(e.argumentName(), "requiredModuleKey") << c.removed;
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST(CustomerPortalSectionLabel, KnownKeysAreTranslatedAndOtherLabelsKept) {
  struct Case {
    std::string language, label, expected;
  };
  const std::vector<Case> cases{
      {"pl", "customerCasesSectionTitle", "Moje sprawy"},
      {"en", "customerCasesSectionTitle", "My cases"},
      {"de", "customerCasesSectionTitle", "Meine Anliegen"},
      {"pl", "portalServiceRequestListTitle", "Moje zgłoszenia"},
      {"en", "portalServiceRequestListTitle", "My requests"},
      {"de", "portalServiceRequestListTitle", "Meine Anfragen"},
      {"pl", "Faktury", "Faktury"},
      {"en", "sectionCasesTitle", "sectionCasesTitle"},  // a row name, not a label key
      {"de", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resolveCustomerPortalSectionLabel(*lookupAppLocalizations(c.language), c.label), c.expected)
        << c.language << " " << c.label;
}

// The service-requests section's own element under the portal's fakes, with the module's decision set
// by the test.
struct RequestsSectionApp : testing::CustomerPortalScreenSources {
  RequestsSectionApp(std::function<kit::Future<ModuleAccessDecision>()> decision, std::string locale = "pl")
      : tester({.surfaceSize = {1200, 800}, .locale = std::move(locale), .overrides = overrides()}) {
    const std::shared_ptr<const CustomerPortalSection>& section =
        talvarisCustomerPortalServiceRequestsSection();
    const PlatformContext context = testing::portalScreenContext("org-1", "customer", "c-1");
    const ActiveOrganizationContextFingerprint fingerprint =
        *ActiveOrganizationContextFingerprint::tryFrom(&context);
    std::vector<kit::Override> access{currentModuleAccessProvider.overrideWith(
        [decision](kit::Ref&, const ModuleKey&) { return decision(); })};
    tester.pumpWidget(make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [section, fingerprint, access](BuildContext&) -> WidgetPtr {
          return make<kit::ui::ProviderScope>(
              make<kit::ui::Builder>([section, fingerprint](BuildContext& c) -> WidgetPtr {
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
  auto pending = std::make_shared<kit::Completer<ModuleAccessDecision>>();
  struct Case {
    const char* name;
    std::function<kit::Future<ModuleAccessDecision>()> decision;
    bool offers;
  };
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
  for (const Case& c : cases) {
    RequestsSectionApp app(c.decision);
    EXPECT_EQ(app.store->calls, std::vector<std::string>{"list:org-1:c-1"}) << c.name;  // the list shows
    EXPECT_EQ(app.tester.exists(find::byKey("portal-sr-new")), c.offers) << c.name;
  }
  pending->complete(ModuleAccessDecision::allowed());  // lets the held read go
}

TEST(CustomerPortalServiceRequestsSection, TheDeniedMessageIsTheSharedTextInEachLanguage) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"pl", "Zgłoszenia serwisowe nie są teraz dostępne w tej organizacji."},
      {"en", "Service requests are currently unavailable in this organization."},
      {"de", "Serviceanfragen sind in dieser Organisation derzeit nicht verfügbar."}};
  for (const auto& [language, text] : cases) {
    RequestsSectionApp app(
        [] { return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed()); }, language);
    EXPECT_TRUE(app.tester.exists(find::text("unavailable: " + text))) << language;
  }
}

}  // namespace
}  // namespace talvaris
