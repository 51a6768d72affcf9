// The portal section contract: key and construction checks in their order, the registry's validation
// (duplicates before missing modules, nothing partly registered) and order, the access scope helpers and
// the module's declaration.
#include "src/modules/customer_portal/logic/customer_portal_sections.h"

#include <gtest/gtest.h>

#include "kit/state/provider_container.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::customer_portal {
namespace {

// Builds a section that passes the constructor's own checks for any non-negative order, so an
// error in the registry tests comes from the registry. The default module is one that
// portalModules() contains.
std::shared_ptr<const CustomerPortalSection> portalSection(std::string key, std::int64_t order,
                                                           std::string module = "service_requests") {
  return std::make_shared<const CustomerPortalSection>(
      CustomerPortalSectionKey(std::move(key)), ModuleKey(std::move(module)), order, "label", "unavailable",
      "event", [](kit::ui::BuildContext&) { return std::string("x"); },
      [](kit::ui::BuildContext&, const CustomerPortalData&, const ActiveOrganizationContextFingerprint&) {
        return std::shared_ptr<const kit::ui::Widget>();
      });
}

// Registers three modules and leaves out "calendar", which the missing-module test relies on.
// Adding that key here would make the test fail.
ModuleRegistry portalModules() {
  return ModuleRegistry({std::make_shared<const TalvarisModuleDefinition>("n", ModuleKey("customers")),
                         std::make_shared<const TalvarisModuleDefinition>("n", ModuleKey("service_requests")),
                         std::make_shared<const TalvarisModuleDefinition>("n", ModuleKey("customer_cases"))});
}

// Returns the error by value so that a test can check its parts after the throw. If nothing is
// thrown it records a failure and hands back an error with empty texts, so the caller's
// expectations still run. Exceptions of other types pass through to the test framework.
template <class F>
KernelArgumentError argumentErrorOf(F&& f) {
  try {
    f();
  } catch (const KernelArgumentError& e) {
    return e;
  }
  ADD_FAILURE() << "no KernelArgumentError";
  return KernelArgumentError("", "", "");
}

TEST(CustomerPortalSectionKey, AcceptsLowerSnakeKeysOnly) {
  for (const char* good : {"service_requests", "a", "cases2"}) {
    EXPECT_EQ(CustomerPortalSectionKey(good).value(), good);
  }
  // The lone space shows that a key is refused rather than trimmed first, unlike a section's
  // label.
  for (const char* bad : {"", "Service", "service-requests", "with blank", " "}) {
    // The variable needs its own name: written as CustomerPortalSectionKey(bad); the statement
    // would declare a new variable called bad instead of passing the text.
    KernelArgumentError e = argumentErrorOf([&] { CustomerPortalSectionKey key(bad); });
    EXPECT_EQ(e.message(), "CustomerPortalSectionKey must be non-empty and match ^[a-z0-9_]+$") << bad;
    // The error must carry the refused text exactly as given.
    EXPECT_EQ(e.invalidValue(), bad);
  }
  EXPECT_EQ(CustomerPortalSectionKey("a"), CustomerPortalSectionKey("a"));
  EXPECT_NE(CustomerPortalSectionKey("a"), CustomerPortalSectionKey("b"));
  EXPECT_EQ(CustomerPortalSectionKey("cases").toString(), "CustomerPortalSectionKey(cases)");
}

TEST(CustomerPortalSection, ChecksLabelThenMessageThenSortOrder) {
  // Passes empty functions for the message builder and the section builder, so the test also shows
  // that construction accepts a section without them.
  auto make = [](std::string label, std::string message, std::int64_t order) {
    return CustomerPortalSection(CustomerPortalSectionKey("k"), ModuleKey("customers"), order,
                                 std::move(label), std::move(message), "event", {}, {});
  };
  struct Case {
    const char* name;
    std::string label;
    std::string message;
    std::int64_t order;
    std::string argument;
    std::string text;
  };
  // The second row breaks two rules at once, an empty label and order -1, and expects the label's
  // error. This pins the order of the checks and not just their presence. The " \t" row shows that
  // tabs count as blank too.
  for (const Case& c : std::vector<Case>{
           {"blank label", "   ", "m", 0, "label", "label must not be blank"},
           {"blank label before negative order", "", "m", -1, "label", "label must not be blank"},
           {"blank message", "l", " \t", 0, "unavailableMessage", "unavailableMessage must not be blank"},
           {"negative order", "l", "m", -1, "sortOrder", "sortOrder cannot be negative"}}) {
    KernelArgumentError e = argumentErrorOf([&] { make(c.label, c.message, c.order); });
    EXPECT_EQ(e.argumentName(), c.argument) << c.name;
    EXPECT_EQ(e.message(), c.text) << c.name;
  }
  // The blanks around the label are gone from the stored value, and 0 is the lowest sort order
  // that passes.
  CustomerPortalSection ok = make("  portalServiceRequestListTitle ", "m", 0);
  EXPECT_EQ(ok.label(), "portalServiceRequestListTitle");
  EXPECT_EQ(ok.sortOrder(), 0);
}

TEST(CustomerPortalSectionRegistry, OrdersBySortOrderThenKey) {
  // The sections go in as b, z, a. z comes first because 50 is below 100; a and b tie on 100 and
  // fall back to their keys, giving z, a, b.
  CustomerPortalSectionRegistry registry(
      {portalSection("b", 100), portalSection("z", 50, "customer_cases"), portalSection("a", 100)},
      portalModules());
  std::vector<std::string> keys;
  for (const auto& s : registry.sections()) keys.push_back(s->key().value());
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "b"}));
  // An empty list is a valid registry, with or without modules to check against.
  EXPECT_TRUE(CustomerPortalSectionRegistry({}, portalModules()).sections().empty());
  EXPECT_TRUE(CustomerPortalSectionRegistry().sections().empty());
}

TEST(CustomerPortalSectionRegistry, RefusesDuplicatesBeforeMissingModules) {
  const ModuleRegistry modules = portalModules();
  KernelArgumentError duplicate = argumentErrorOf([&] {
    // The second section offends twice: it repeats "cases" and names the unregistered "calendar".
    // The expected duplicate error shows which check comes first.
    CustomerPortalSectionRegistry r({portalSection("cases", 1), portalSection("cases", 2, "calendar")},
                                    modules);
  });
  EXPECT_EQ(duplicate.argumentName(), "sections");
  EXPECT_EQ(duplicate.message(), "duplicate CustomerPortalSectionKey in the registry");
  KernelArgumentError missing = argumentErrorOf([&] {
    // Here the keys differ and the first section is valid, so the pass reaches "rentals" and its
    // unregistered module. The message must name that section, not the first one.
    CustomerPortalSectionRegistry r({portalSection("ok", 1), portalSection("rentals", 2, "calendar")},
                                    modules);
  });
  EXPECT_EQ(missing.argumentName(), "requiredModuleKey");
  EXPECT_EQ(missing.message(), "the section rentals names a module missing from the ModuleRegistry");
}

TEST(CustomerPortalSectionRegistry, TheDefaultProviderIsEmpty) {
  // The container has no overrides, so the read goes through the provider's own builder.
  kit::ProviderContainer container;
  EXPECT_TRUE(container.read(customerPortalSectionRegistryProvider)->sections().empty());
}

// The scope's customer is read once, trimmed; a blank one makes no scope.
TEST(CustomerPortalAccessScope, ReadsItsCustomerTrimmedAndMakesNoScopeForABlankOne) {
  EXPECT_FALSE(CustomerPortalAccessScope::fromAuthorizedCustomerId(std::nullopt));
  EXPECT_FALSE(CustomerPortalAccessScope::customerId(std::nullopt));
  struct Row {
    std::string id;
    std::optional<std::string> customer;
  };
  for (const Row& row :
       std::vector<Row>{{"c-1", "c-1"}, {" c-2 ", "c-2"}, {"", std::nullopt}, {" \t", std::nullopt}}) {
    // All rows share the same expectations, so the trace puts the row's id in a failure message.
    SCOPED_TRACE(row.id);
    std::optional<OrganizationAccessScope> scope =
        CustomerPortalAccessScope::fromAuthorizedCustomerId(row.id);
    // Stops the test on a mismatch, since the checks below compare what was read back from this
    // scope.
    ASSERT_EQ(scope.has_value(), row.customer.has_value());
    if (scope) EXPECT_STREQ(scope->kind(), "customer_portal");
    const std::optional<CustomerId> customer = CustomerPortalAccessScope::customerId(scope);
    // Checks the way back: the id put into the scope must come out trimmed, " c-2 " as "c-2", and
    // a blank id must end as no customer at all.
    EXPECT_EQ(customer ? std::optional(customer->value()) : std::nullopt, row.customer);
  }
}

TEST(CustomerPortalModule, DeclaresItsDependenciesAndNoNavigation) {
  const auto& module = *customerPortalModule();
  EXPECT_EQ(module.key(), ModuleKey("customer_portal"));
  EXPECT_EQ(module.displayNameKey(), "moduleCustomerPortalName");
  // customerPortalModule() sets no such option, so this pins the definition's default.
  EXPECT_FALSE(module.preferenceWritable());
  EXPECT_EQ(module.dependencies().items(), std::vector<ModuleKey>{ModuleKey("customers")});
  std::vector<std::string> optional;
  for (const ModuleKey& k : module.optionalIntegrationKeys()) optional.push_back(k.value());
  // The list is compared in order, so rearranging the optional keys in the module's declaration
  // fails here as well as adding or dropping one.
  EXPECT_EQ(optional, (std::vector<std::string>{"customer_cases", "locations", "devices", "service_requests",
                                                "service_history", "maintenance"}));
  const auto& extension = *customerPortalExtension();
  EXPECT_EQ(extension.key(), ExtensionKey("customer_portal"));
  // The portal's extension passes no version and no navigation items, so both expectations rest on
  // the defaults of TalvarisExtension.
  EXPECT_EQ(extension.version(), "1.0.0");
  EXPECT_TRUE(extension.navigationItems().empty());
  EXPECT_EQ(extension.modules().size(), 1u);
  EXPECT_EQ(customerPortalSectionElementKey("service_requests_retry"),
            "customer_portal_section_service_requests_retry");
}

}  // namespace
}  // namespace talvaris::customer_portal
