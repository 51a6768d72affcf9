// The device page's section contracts: the registry's validation and order, and the construction checks.
#include "src/modules/devices/ui/device_details_sections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/core/kernel_argument_error.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"
#include "src/testing/error_text.h"

// A namespace of its own keeps these helpers apart from the other files of a unity batch.
namespace talvaris::devices::device_details_sections_test {
namespace {

// Only the keys differ; each module gets the same name, as the section checks look at keys alone.
ModuleRegistry registryOf(std::vector<std::string> keys) {
  std::vector<std::shared_ptr<const TalvarisModule>> modules;
  for (const std::string& key : keys)
    modules.push_back(std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key)));
  return ModuleRegistry(std::move(modules));
}

using talvaris::testing::errorOf;

TEST(DeviceDetailsSectionRegistryTest, ValidatesAndOrders) {
  const ModuleRegistry modules = registryOf({"devices", "service_history", "maintenance"});
  // The builder is null because validation and sorting never call it; such a section could not be
  // shown on a page.
  auto section = [](std::string key, std::string module, std::int64_t order) {
    return std::make_shared<const DeviceDetailsSection>(DeviceDetailsSectionKey(std::move(key)),
                                                        ModuleKey(std::move(module)), order, nullptr);
  };
  // Two sections share order 100, so the key decides between them: "b_second" comes before
  // "service_history". "maintenance_plans" with 200 goes last although it is given first.
  DeviceDetailsSectionRegistry registry(
      {section("maintenance_plans", "maintenance", 200), section("service_history", "service_history", 100),
       section("b_second", "devices", 100)},
      modules);
  std::vector<std::string> keys;
  for (const auto& s : registry.sections()) keys.push_back(s->key().value());
  EXPECT_EQ(keys, (std::vector<std::string>{"b_second", "service_history", "maintenance_plans"}));
  // The second section also names "rentals", which is not registered. Expecting the duplicate
  // message pins that the key is checked before the module. The expected text has the argument's
  // name and the message but not the offending key.
  EXPECT_EQ(
      errorOf([&] {
        DeviceDetailsSectionRegistry::validateAndFreeze(
            {section("service_history", "service_history", 1), section("service_history", "rentals", 1)},
            modules);
      }),
      "sections: duplicate DeviceDetailsSectionKey in the registry");
  // The key is unique here, so only the unregistered module "resources" can fail. This message
  // names the section, which tells a maintainer whose entry to correct.
  EXPECT_EQ(
      errorOf([&] {
        DeviceDetailsSectionRegistry::validateAndFreeze({section("resource_identity", "resources", 1)},
                                                        modules);
      }),
      "requiredModuleKey: the section resource_identity names a module missing from the ModuleRegistry");
  // Thrown while the section is being constructed, before any registry is involved.
  EXPECT_EQ(errorOf([&] { section("x", "devices", -5); }), "sortOrder: sortOrder cannot be negative");
  // The key type rejects the empty text itself, so a section cannot be given a blank key.
  EXPECT_EQ(errorOf([] { DeviceDetailsSectionKey(""); }),
            "value: DeviceDetailsSectionKey must be non-empty and match ^[a-z0-9_]+$");
}

}  // namespace
}  // namespace talvaris::devices::device_details_sections_test
