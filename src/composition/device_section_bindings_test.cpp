// The device page's product sections: their order over the product's modules, and a missing module
// failing the registry by name.
#include "src/composition/device_section_bindings.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/testing/product_root.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {
namespace {

using testing::ProductRoot;

// Builds the device page's section registry from the real product modules and compares what it
// holds, then rebuilds it with single modules removed. Removing a module that a section requires
// must throw, while removing one that no section here requires must leave all three sections in
// place.
TEST(DeviceDetailsProductSections, TheProductRegistryHoldsResourceThenHistoryThenMaintenance) {
  ProductRoot product;
  std::shared_ptr<const devices::DeviceDetailsSectionRegistry> registry =
      buildTalvarisDeviceDetailsSectionRegistry(*product.root);
  std::vector<std::tuple<std::string, std::string, std::int64_t>> sections;
  // Flattening each section to a tuple lets one comparison cover the count, the order and the
  // values together. An extra section, or service_history ahead of resource_identity, fails it.
  for (const auto& s : registry->sections())
    sections.emplace_back(s->key().value(), s->requiredModuleKey().value(), s->sortOrder());
  const std::vector<std::tuple<std::string, std::string, std::int64_t>> expected{
      {"resource_identity", "resources", 50},
      {"service_history", "service_history", 100},
      {"maintenance_plans", "maintenance", 200}};
  EXPECT_EQ(sections, expected);
}

TEST(DeviceDetailsProductSections, AMissingModuleFailsTheRegistryNamingTheSection) {
  ProductRoot product;
  struct Case {
    std::string removed;
    std::string message;
  };
  const std::vector<Case> cases{
      {"resources", "the section resource_identity names a module missing from the ModuleRegistry"},
      {"service_history", "the section service_history names a module missing from the ModuleRegistry"},
      {"maintenance", "the section maintenance_plans names a module missing from the ModuleRegistry"}};
  for (const Case& c : cases) {
    // Kept in a named variable outside the try, so the registry passed in outlives the whole
    // build.
    const ModuleRegistry modules = product.modulesWithout(c.removed);
    try {
      buildTalvarisDeviceDetailsSectionRegistry(modules);
      ADD_FAILURE() << c.removed << ": built without its module";
    } catch (const KernelArgumentError& e) {
      EXPECT_EQ(e.argumentName(), "requiredModuleKey") << c.removed;
      // The invalid value is the module key, while the message names the section. With "resources"
      // removed, the value is "resources" and the message speaks of resource_identity.
      EXPECT_EQ(e.invalidValue(), c.removed);
      EXPECT_EQ(e.message(), c.message);
    }
  }
  // Modules without sections here change nothing.
  EXPECT_EQ(
      buildTalvarisDeviceDetailsSectionRegistry(product.modulesWithout("customer_portal"))->sections().size(),
      3u);
}

}  // namespace
}  // namespace talvaris
