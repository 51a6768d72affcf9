// Tests of the module value keys, definitions, navigation items and extensions.
#include "src/platform/module_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unordered_set>

#include "src/core/kernel_argument_error.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {
namespace {

// Tests the value keys first and then the types built from them: module definitions, navigation
// items and extensions. Refusals are checked by argument name, offending value and message
// together, so an error raised by the wrong rule does not pass. expectRejected() does this for any
// key class; validItem() supplies a correct set of fields that the navigation and extension tests
// start from.
template <class Key>
void expectRejected(const std::string& text, const std::string& className) {
  try {
    Key key(text);
    // FAIL() returns from this helper only, so the caller goes on to the next key class; it also
    // requires the helper to return void.
    FAIL() << className << " accepted '" << text << "'";
  } catch (const KernelArgumentError& error) {
    EXPECT_EQ(error.argumentName(), "value");
    EXPECT_EQ(error.invalidValue(), text);
    EXPECT_EQ(error.message(), className + " must be non-empty and match ^[a-z0-9_]+$");
  }
}

TEST(ValueKeys, RejectCapitalsHyphensBlanksDotsAndEmptyInEveryClass) {
  // The leading and trailing blanks show that keys are not trimmed: " devices" is refused, not
  // turned into "devices".
  for (const std::string text : {"Devices", "service-history", " devices", "devices ", "", "a.b"}) {
    SCOPED_TRACE(text);
    expectRejected<ModuleKey>(text, "ModuleKey");
    expectRejected<ExtensionKey>(text, "ExtensionKey");
    expectRejected<NavigationItemKey>(text, "NavigationItemKey");
    expectRejected<ModulePresetKey>(text, "ModulePresetKey");
  }
}

TEST(ValueKeys, AcceptLowerCaseDigitsAndUnderscoresInAnyOrder) {
  // A digit or an underscore may come first, and a key may consist of digits alone.
  for (const std::string text : {"devices", "machine_service_work_orders", "_x9", "2024", "a_"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ModuleKey(text).value(), text);
    EXPECT_EQ(ModulePresetKey(text).toString(), "ModulePresetKey(" + text + ")");
  }
  EXPECT_EQ(ExtensionKey("service_cmms_preset").toString(), "ExtensionKey(service_cmms_preset)");
}

TEST(ValueKeys, EqualByTextWithinOneClassAndHashAlike) {
  EXPECT_EQ(ModuleKey("devices"), ModuleKey("devices"));
  EXPECT_NE(ModuleKey("devices"), ModuleKey("customers"));
  EXPECT_EQ(std::hash<ModuleKey>{}(ModuleKey("devices")), std::hash<ModuleKey>{}(ModuleKey("devices")));
  // Collapsing the two equal keys needs std::hash and operator== to agree, since the set compares
  // only keys that its hash brings together.
  std::unordered_set<ModuleKey> set{ModuleKey("devices"), ModuleKey("devices")};
  EXPECT_EQ(set.size(), 1u);
  // Keys of different classes are different types: comparing them does not compile.
  static_assert(!std::is_same_v<ModuleKey, ExtensionKey>);
  // The defaulted comparison takes two keys of the same class and the constructor from text is
  // explicit, so no conversion can bridge two classes.
  static_assert(!std::equality_comparable_with<ModuleKey, ExtensionKey>);
}

TEST(TalvarisModuleDefinition, KeepsDependencyOrderAndDefaults) {
  const TalvarisModuleDefinition plain("moduleDevicesName", ModuleKey("devices"));
  EXPECT_EQ(plain.kind(), ModuleKind::standard);
  EXPECT_FALSE(plain.preferenceWritable());
  EXPECT_TRUE(plain.dependencies().empty());

  // devices is given twice. The first occurrence keeps its place and the repeat is dropped,
  // leaving devices, customers, which is the given order and not the alphabetical one.
  const TalvarisModuleDefinition full(
      "moduleMaintenanceName", ModuleKey("maintenance"),
      {.dependencies = {ModuleKey("devices"), ModuleKey("customers"), ModuleKey("devices")},
       .optionalIntegrationKeys = {ModuleKey("calendar")},
       .preferenceWritable = true});
  EXPECT_THAT(full.dependencies().items(),
              ::testing::ElementsAre(ModuleKey("devices"), ModuleKey("customers")));
  EXPECT_TRUE(full.optionalIntegrationKeys().contains(ModuleKey("calendar")));
  EXPECT_TRUE(full.preferenceWritable());
}

// Each call returns a fresh copy that passes all the rules, so a test changes one field and knows
// that any refusal comes from that change.
ModuleNavigationItem::Fields validItem() {
  return {.key = NavigationItemKey("devices_primary"),
          .moduleKey = ModuleKey("devices"),
          .displayNameKey = "moduleDevicesName",
          .targetKey = "devices.list",
          .iconKey = "devices",
          .sectionKey = "operations",
          .sortOrder = 300};
}

TEST(ModuleNavigationItem, ReportsTheFirstBrokenRuleWithItsArgument) {
  struct Case {
    const char* name;
    std::function<void(ModuleNavigationItem::Fields&)> change;
    std::string argument;
    std::string value;
    std::string message;
  };
  // The first case breaks two rules at once and expects the display key to be reported, which pins
  // the order of the checks. The other cases break one rule each. The dot cases put the empty
  // segment at the start, at the end and in the middle.
  const std::vector<Case> cases = {
      {"bad display key and negative order",
       [](auto& f) {
         f.displayNameKey = "ModuleDevices";
         f.sortOrder = -1;
       },
       "displayNameKey", "ModuleDevices",
       "displayNameKey must match the format of text keys (^[a-z][A-Za-z0-9_]*$)"},
      {"leading dot", [](auto& f) { f.targetKey = ".devices"; }, "targetKey", ".devices",
       "targetKey must match ^[a-z0-9_]+(\\.[a-z0-9_]+)*$"},
      {"trailing dot", [](auto& f) { f.targetKey = "devices."; }, "targetKey", "devices.",
       "targetKey must match ^[a-z0-9_]+(\\.[a-z0-9_]+)*$"},
      {"double dot", [](auto& f) { f.targetKey = "devices..list"; }, "targetKey", "devices..list",
       "targetKey must match ^[a-z0-9_]+(\\.[a-z0-9_]+)*$"},
      {"icon", [](auto& f) { f.iconKey = "Devices"; }, "iconKey", "Devices",
       "iconKey must match ^[a-z0-9_]+$"},
      {"section", [](auto& f) { f.sectionKey = ""; }, "sectionKey", "", "sectionKey must match ^[a-z0-9_]+$"},
      {"sort order", [](auto& f) { f.sortOrder = -5; }, "sortOrder", "-5", "sortOrder cannot be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fields = validItem();
    c.change(fields);
    try {
      ModuleNavigationItem item(fields);
      // FAIL() leaves the whole test here, so the cases after an accepted one are not run.
      FAIL() << "accepted";
    } catch (const KernelArgumentError& error) {
      EXPECT_EQ(error.argumentName(), c.argument);
      // The offending value is compared as text for numbers too: a sort order of -5 is reported as
      // "-5".
      EXPECT_EQ(error.invalidValue(), c.value);
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

TEST(ModuleNavigationItem, AcceptsThreeDottedSegmentsAndOrderZero) {
  auto fields = validItem();
  fields.targetKey = "finance.home.overview";
  // Zero is the lowest order allowed, as only negative values are refused.
  fields.sortOrder = 0;
  const ModuleNavigationItem item(fields);
  EXPECT_EQ(item.targetKey(), "finance.home.overview");
  EXPECT_EQ(item.sortOrder(), 0);
}

TEST(TalvarisExtension, RefusesAVersionThatIsNotSimpleSemVer) {
  // The versions cover a missing part, a pre-release suffix, a prefix letter, an empty part and an
  // empty text.
  for (const std::string version : {"1.0", "1.0.0-beta", "v1.0.0", "1..0", ""}) {
    SCOPED_TRACE(version);
    try {
      TalvarisExtension extension(ExtensionKey("devices"), {.version = version});
      FAIL() << "accepted";
    } catch (const KernelArgumentError& error) {
      EXPECT_EQ(error.argumentName(), "version");
      EXPECT_EQ(error.invalidValue(), version);
      EXPECT_EQ(error.message(), "version must be a plain SemVer major.minor.patch, e.g. 1.0.0");
    }
  }
  // Without options the version defaults to 1.0.0, and a part may have more than one digit.
  EXPECT_EQ(TalvarisExtension(ExtensionKey("devices")).version(), "1.0.0");
  EXPECT_EQ(TalvarisExtension(ExtensionKey("devices"), {.version = "10.20.30"}).version(), "10.20.30");
}

TEST(TalvarisExtension, WithDashboardContributionsAppendsAndLeavesTheOriginal) {
  // Contributions are opaque here; distinct owners stand in for distinct contributions.
  auto contribution = [](int id) {
    // This shared_ptr constructor shares ownership of the int but stores a null pointer, so no
    // real DashboardContribution is needed. The pointers must never be dereferenced.
    return std::shared_ptr<const DashboardContribution>(std::make_shared<int>(id), nullptr);
  };
  const auto first = contribution(1), second = contribution(2), third = contribution(3);
  auto module = std::make_shared<const TalvarisModuleDefinition>("moduleDevicesName", ModuleKey("devices"));
  const TalvarisExtension original(ExtensionKey("devices"),
                                   {.dependencies = {ExtensionKey("customers")},
                                    .modules = {module},
                                    .navigationItems = {ModuleNavigationItem(validItem())},
                                    .dashboardContributions = {first, second}});
  const TalvarisExtension extended = original.withDashboardContributions({third});

  // ASSERT stops the test on a wrong size, before the indexing below could run past the end.
  ASSERT_EQ(extended.dashboardContributions().size(), 3u);
  // All stored pointers are null, so == would call any two contributions equal. owner_before
  // compares the owners instead: if neither comes before the other, both share one owner.
  auto same = [](const auto& a, const auto& b) { return !a.owner_before(b) && !b.owner_before(a); };
  EXPECT_TRUE(same(extended.dashboardContributions()[2], third));
  EXPECT_TRUE(same(extended.dashboardContributions()[0], first));
  // The original still has two contributions after the call, so the extension was built from a
  // copy.
  EXPECT_EQ(original.dashboardContributions().size(), 2u);
  EXPECT_EQ(extended.key(), original.key());
  EXPECT_EQ(extended.modules(), original.modules());
  EXPECT_EQ(extended.dependencies(), original.dependencies());
  // Only the number of items is compared, because ModuleNavigationItem has no equality operator.
  EXPECT_EQ(extended.navigationItems().size(), 1u);
}

}  // namespace
}  // namespace talvaris
