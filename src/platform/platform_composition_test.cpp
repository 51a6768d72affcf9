// Registries and the platform composition: initialization orders, refusals with their Polish messages,
// preset closures, navigation and dashboard bindings.
#include "src/platform/platform_composition.h"

#include <gtest/gtest.h>

#include <functional>

#include "src/core/kernel_argument_error.h"
#include "src/platform/extension_registry.h"

namespace talvaris {
namespace {

// A module whose key and two dependency lists are all that vary. The keys are not checked against
// each other here, so a test can describe a broken list and leave the refusal to the registry.
std::shared_ptr<const TalvarisModule> mod(const std::string& key, std::vector<std::string> deps = {},
                                          std::vector<std::string> optional = {}) {
  TalvarisModuleDefinition::Options options;
  std::vector<ModuleKey> d, o;
  for (const auto& k : deps) d.emplace_back(k);
  for (const auto& k : optional) o.emplace_back(k);
  options.dependencies = OrderedKeySet<ModuleKey>(d);
  options.optionalIntegrationKeys = OrderedKeySet<ModuleKey>(o);
  return std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key), options);
}

std::vector<std::string> keysOf(const std::vector<std::shared_ptr<const TalvarisModule>>& modules) {
  std::vector<std::string> keys;
  for (const auto& m : modules) keys.push_back(m->key().value());
  return keys;
}

// Turns the outcome of a build into one comparable text: "argumentName|invalidValue|message" for a
// KernelArgumentError, "accepted" when nothing is thrown. An exception of another type is not
// caught here and fails the test.
std::string compositionRefusal(const std::function<void()>& build) {
  try {
    build();
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + "|" + e.invalidValue() + "|" + e.message();
  }
  return "accepted";
}

// Takes the module as plain text, so a case can place an item in a module that no extension
// registers, such as "zulu".
ModuleNavigationItem item(const std::string& key, const std::string& module, const std::string& target,
                          int order) {
  return ModuleNavigationItem({.key = NavigationItemKey(key),
                               .moduleKey = ModuleKey(module),
                               .displayNameKey = "moduleName",
                               .targetKey = target,
                               .iconKey = "icon",
                               .sectionKey = "operations",
                               .sortOrder = order});
}

// The capability key is derived from the module, so "alpha" gives "alpha.view". Without a target
// the tile skips the navigation check and needs just a registered module and an unused metric id.
std::shared_ptr<const DashboardContribution> tile(const std::string& metric, const std::string& module,
                                                  std::optional<std::string> target = std::nullopt,
                                                  int order = 0) {
  return std::make_shared<const DashboardContribution>(
      DashboardContribution::Fields{.metricId = metric,
                                    .moduleKey = ModuleKey(module),
                                    .capabilityKey = module + ".view",
                                    .titleKey = "t",
                                    .sortOrder = order,
                                    .targetKey = std::move(target)});
}

TEST(ModuleRegistry, OrdersDependenciesFirstKeepingRegistrationOrder) {
  ModuleRegistry a({mod("customers"), mod("devices", {"customers"}), mod("locations", {"customers"}),
                    mod("service_history", {"devices"})});
  EXPECT_EQ(keysOf(a.initializationOrder()),
            (std::vector<std::string>{"customers", "devices", "locations", "service_history"}));
  // Here service_history is registered first but has to wait for devices, which waits for
  // customers. Devices and locations both need customers alone and keep their registered order, so
  // the result equals that of the first list.
  ModuleRegistry b({mod("service_history", {"devices"}), mod("customers"), mod("devices", {"customers"}),
                    mod("locations", {"customers"})});
  EXPECT_EQ(keysOf(b.initializationOrder()),
            (std::vector<std::string>{"customers", "devices", "locations", "service_history"}));
  // The closure is transitive: service_history names devices alone, and customers comes in through
  // devices. The module itself is not part of it.
  EXPECT_EQ(b.mandatoryDependencyClosureFor(ModuleKey("service_history")),
            (OrderedKeySet<ModuleKey>{ModuleKey("devices"), ModuleKey("customers")}));
  // A module without dependencies has an empty closure.
  EXPECT_TRUE(b.mandatoryDependencyClosureFor(ModuleKey("customers")).empty());
}

TEST(ModuleRegistry, RefusesBrokenModuleLists) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<const TalvarisModule>> modules;
    std::string refusal;
  };
  // Some lists break two rules at once, and the expected text fixes which check answers first. In
  // the first case "a" is registered twice and also needs the missing "zz", yet the duplicate is
  // reported; in the second, "a" names itself and also forms a cycle with "b", yet the self
  // dependency is reported. A cycle has no single key to blame, so its text starts with "||". An
  // optional integration may name a module that is not registered.
  const std::vector<Case> cases = {
      {"duplicate before dependencies",
       {mod("a", {"zz"}), mod("a")},
       "modules|a|duplicate ModuleKey in the registry"},
      {"self dependency first",
       {mod("a", {"a", "b"}), mod("b", {"a"})},
       "dependencies|a|a module cannot depend on itself"},
      {"missing dependency",
       {mod("a", {"b"})},
       "dependencies|b|a dependency of the module a names a missing module"},
      {"cycle", {mod("a", {"b"}), mod("b", {"a"})}, "||a cycle was found in the modules' dependencies"},
      {"optional self",
       {mod("a", {}, {"a"})},
       "optionalIntegrationKeys|a|a module cannot name itself as an optional integration"},
      {"optional and mandatory",
       {mod("b"), mod("a", {"b"}, {"b"})},
       "optionalIntegrationKeys|b|one ModuleKey cannot be in both dependencies and "
       "optionalIntegrationKeys"},
      {"optional unregistered", {mod("a", {}, {"nowhere"})}, "accepted"},
  };
  for (const Case& c : cases) {
    // Adds the case name to a failure message, since the cases share one assertion.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compositionRefusal([&] { ModuleRegistry r(c.modules); }), c.refusal);
  }
  ModuleRegistry r({mod("a")});
  // Looking up an unknown key with require() throws; there is no null answer to check for.
  EXPECT_EQ(compositionRefusal([&] { r.require(ModuleKey("x")); }),
            "key|x|the module does not exist in the registry");
}

TEST(ModulePresetRegistry, NeedsTheFullDependencyClosure) {
  // A chain of three: service_history needs devices, which needs customers.
  auto registry = std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{
      mod("customers"), mod("devices", {"customers"}), mod("service_history", {"devices"})});
  // The presets all carry the key "cmms", so any two of them in one list are duplicates.
  auto preset = [](std::vector<std::string> keys) {
    std::vector<ModuleKey> k;
    for (const auto& key : keys) k.emplace_back(key);
    return ModulePreset{ModulePresetKey("cmms"), "presetName", OrderedKeySet<ModuleKey>(k)};
  };
  // Customers is present but devices, the link between the two, is not. The registry does not add
  // it; it refuses the preset and gives devices as the invalid value.
  EXPECT_EQ(compositionRefusal([&] {
              ModulePresetRegistry(registry, {preset({"service_history", "customers"})});
            }),
            "moduleKeys|devices|the preset cmms must hold every mandatory dependency of the module "
            "devices");
  // The same preset with devices added passes, although its keys are listed dependents first:
  // membership counts, not order.
  EXPECT_EQ(compositionRefusal([&] {
              ModulePresetRegistry(registry, {preset({"service_history", "devices", "customers"})});
            }),
            "accepted");
  // An unregistered module gets its own message, apart from the one about missing dependencies.
  EXPECT_EQ(compositionRefusal([&] { ModulePresetRegistry(registry, {preset({"pumps"})}); }),
            "moduleKeys|pumps|the module pumps of the preset cmms does not exist in the ModuleRegistry");
  // Customers has no dependencies, so either preset would pass alone; the shared key is what is
  // refused.
  EXPECT_EQ(compositionRefusal([&] {
              ModulePresetRegistry(registry, {preset({"customers"}), preset({"customers"})});
            }),
            "presets|cmms|duplicate ModulePresetKey in the registry");
}

TEST(ExtensionRegistry, BreaksTiesByKeyText) {
  auto ext = [](const std::string& key, std::vector<std::string> deps = {}) {
    std::vector<ExtensionKey> d;
    for (const auto& k : deps) d.emplace_back(k);
    return std::make_shared<const TalvarisExtension>(
        ExtensionKey(key), TalvarisExtension::Contents{.dependencies = OrderedKeySet<ExtensionKey>(d)});
  };
  // Neither "a" nor "b" has a dependency, so "a" goes first by key text although "b" was
  // registered before it. "aa" sorts before "b" as text but still comes last, because it needs "c"
  // and "c" needs "b": dependencies outrank key text. Modules differ here, as their ties keep
  // registration order.
  ExtensionRegistry registry({ext("b"), ext("a"), ext("c", {"b"}), ext("aa", {"c"})});
  std::vector<std::string> order;
  for (const auto& e : registry.initializationOrder()) order.push_back(e->key().value());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "aa"}));
  // As with modules, a cycle is reported without an argument name or value.
  EXPECT_EQ(compositionRefusal([&] {
              ExtensionRegistry({ext("a", {"b"}), ext("b", {"a"})});
            }),
            "||a cycle was found in the extensions' dependencies");
  EXPECT_EQ(compositionRefusal([&] { ExtensionRegistry({ext("a", {"a"})}); }),
            "dependencies|a|an extension cannot depend on itself");
  EXPECT_EQ(compositionRefusal([&] { ExtensionRegistry({ext("a", {"x"})}); }),
            "dependencies|x|a dependency of the extension a names a missing extension");
  EXPECT_EQ(compositionRefusal([&] {
              ExtensionRegistry({ext("a"), ext("a")});
            }),
            "extensions|a|duplicate ExtensionKey in the registry");
}

TEST(PlatformComposition, ConcatenatesInExtensionOrderAndSortsContributions) {
  // The two extensions do not depend on each other, so their order is settled by key text. Their
  // navigation items share sort order 20, which leaves the extension order visible in the result.
  auto b = std::make_shared<const TalvarisExtension>(
      ExtensionKey("b"),
      TalvarisExtension::Contents{.modules = {mod("bravo")},
                                  .navigationItems = {item("bravo_main", "bravo", "bravo.list", 20)},
                                  .dashboardContributions = {tile("bravo.count", "bravo", "bravo.list", 5)}});
  auto a = std::make_shared<const TalvarisExtension>(
      ExtensionKey("a"),
      TalvarisExtension::Contents{.modules = {mod("alpha")},
                                  .navigationItems = {item("alpha_main", "alpha", "alpha.list", 20)},
                                  .dashboardContributions = {tile("alpha.z", "alpha", std::nullopt, 5),
                                                             tile("alpha.count", "alpha", std::nullopt, 1)}});
  // Passed as b, a on purpose: alpha must still come before bravo in the module list.
  auto composition = PlatformComposition::fromExtensions({b, a});
  EXPECT_EQ(keysOf(composition->moduleRegistry()->modules()), (std::vector<std::string>{"alpha", "bravo"}));
  std::vector<std::string> items, tiles;
  for (const auto& i : composition->navigationRegistry()->items()) items.push_back(i.key().value());
  for (const auto& t : composition->dashboardContributions()) tiles.push_back(t->metricId());
  EXPECT_EQ(items, (std::vector<std::string>{"alpha_main", "bravo_main"}));
  // alpha.count leads with sort order 1. alpha.z and bravo.count tie at 5 and fall back to their
  // metric ids.
  EXPECT_EQ(tiles, (std::vector<std::string>{"alpha.count", "alpha.z", "bravo.count"}));
}

TEST(PlatformComposition, RefusesBrokenBindings) {
  // Takes the contents by value and moves them in, so a case can write them inline with designated
  // initializers.
  auto extension = [](std::string key, TalvarisExtension::Contents contents) {
    return std::make_shared<const TalvarisExtension>(ExtensionKey(std::move(key)), std::move(contents));
  };
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<const TalvarisExtension>> extensions;
    std::string refusal;
  };
  // The three dashboard cases share one message and an empty argument name, hence the leading "|";
  // the metric id tells them apart. In "target of another module" both modules are registered and
  // "bravo.list" exists, so the mismatch between tile and item is the sole reason to refuse. The
  // null manifest is never dereferenced, because the composition looks at the size of that list
  // alone.
  const std::vector<Case> cases = {
      {"same metric in two extensions",
       {extension("a", {.modules = {mod("alpha")}, .dashboardContributions = {tile("m.one", "alpha")}}),
        extension("b", {.modules = {mod("bravo")}, .dashboardContributions = {tile("m.one", "bravo")}})},
       "|m.one|Invalid dashboard binding: m.one"},
      {"target of another module",
       {extension("a", {.modules = {mod("alpha"), mod("bravo")},
                        .navigationItems = {item("bravo_main", "bravo", "bravo.list", 1)},
                        .dashboardContributions = {tile("m.two", "alpha", "bravo.list")}})},
       "|m.two|Invalid dashboard binding: m.two"},
      {"unregistered module",
       {extension("a", {.modules = {mod("alpha")}, .dashboardContributions = {tile("m.three", "zulu")}})},
       "|m.three|Invalid dashboard binding: m.three"},
      {"duplicate navigation target",
       {extension("a", {.modules = {mod("alpha")},
                        .navigationItems = {item("one", "alpha", "alpha.list", 1),
                                            item("two", "alpha", "alpha.list", 2)}})},
       "items|alpha.list|duplicate targetKey in the navigation registry"},
      {"navigation of an unknown module",
       {extension("a",
                  {.modules = {mod("alpha")}, .navigationItems = {item("one", "zulu", "zulu.list", 1)}})},
       "moduleKey|zulu|the module zulu of the navigation item one does not exist in the ModuleRegistry"},
      {"a knowledge manifest",
       {extension("a", {.modules = {mod("alpha")}, .knowledgeManifests = {nullptr}})},
       "knowledgeManifests|1|the knowledge registry only takes an empty list of manifests"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refusals of the inner registries must come through fromExtensions unchanged, so the
    // navigation cases expect the navigation registry's own text.
    EXPECT_EQ(compositionRefusal([&] { PlatformComposition::fromExtensions(c.extensions); }), c.refusal);
  }
}

}  // namespace
}  // namespace talvaris
