// The portal's product sections: their order and texts, the registry failing on a missing module and the
// section titles per language.
#include "src/composition/customer_portal_integrations.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/testing/product_root.h"
#include "src/core/kernel_argument_error.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/texts/customer_portal_strings.h"
#include "src/platform/platform_composition.h"

namespace talvaris {
namespace {

// Checks the portal's sections from the real product modules through to the text a customer reads.
// The first two tests build the registry from a product root, once with the root's own modules and
// once with a module taken out. The third needs no root: it resolves section labels against the
// localizations of a language. The label keys expected in the first test are the ones translated
// in the third.
TEST(CustomerPortalProductSections, TheProductRegistryHoldsCasesThenRequests) {
  testing::ProductRoot product;
  std::shared_ptr<const customer_portal::CustomerPortalSectionRegistry> registry =
      buildTalvarisCustomerPortalSectionRegistry(*product.root);
  struct Row {
    std::string key, module;
    std::int64_t sortOrder;
    std::string label, icon;
  };
  const std::vector<Row> expected{
      {"customer_cases", "customer_cases", 50, "customerCasesSectionTitle", "inbox"},
      {"service_requests", "service_requests", 100, "portalServiceRequestListTitle", "support_agent"}};
  // Stops the test on a wrong count, because the loop below indexes the registry's sections by the
  // expected rows and would read past the end of a shorter list.
  ASSERT_EQ(registry->sections().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const customer_portal::CustomerPortalSection& s = *registry->sections()[i];
    EXPECT_EQ(s.key().value(), expected[i].key);
    EXPECT_EQ(s.requiredModuleKey().value(), expected[i].module) << expected[i].key;
    EXPECT_EQ(s.sortOrder(), expected[i].sortOrder) << expected[i].key;
    // The label is compared as a key, not as shown text: customerCasesSectionTitle turns into
    // words such as "My cases" only when it is resolved for a language.
    EXPECT_EQ(s.label(), expected[i].label) << expected[i].key;
    EXPECT_EQ(s.icon(), expected[i].icon) << expected[i].key;
  }
}

// Each case removes one module and expects the build to throw. The portal's section list is the
// same in every case, so the section of the removed module is left without its module.
TEST(CustomerPortalProductSections, AMissingModuleFailsTheRegistryNamingTheSection) {
  struct Case {
    std::string removed;
    std::string message;
  };
  const std::vector<Case> cases{
      {"customer_cases", "the section customer_cases names a module missing from the ModuleRegistry"},
      {"service_requests", "the section service_requests names a module missing from the ModuleRegistry"}};
  testing::ProductRoot product;
  for (const Case& c : cases) {
    const ModuleRegistry modules = product.modulesWithout(c.removed);
    try {
      buildTalvarisCustomerPortalSectionRegistry(modules);
      // Reached only when the build did not throw; without it a registry that accepts the missing
      // module would pass unnoticed.
      ADD_FAILURE() << c.removed << ": built without its module";
    } catch (const KernelArgumentError& e) {
      EXPECT_EQ(e.argumentName(), "requiredModuleKey") << c.removed;
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

// A label that is not a known key comes back as it was given: "Faktury" stays "Faktury" and an
// empty label stays empty, with no error.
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
    EXPECT_EQ(
        customer_portal::resolveCustomerPortalSectionLabel(*lookupAppLocalizations(c.language), c.label),
        c.expected)
        << c.language << " " << c.label;
}

}  // namespace
}  // namespace talvaris
