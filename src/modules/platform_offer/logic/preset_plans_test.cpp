// The preset plans list without screens: which presets get a card, the versions' order, which plans each
// offerable version holds and which go to the history, equal display orders, chips and the history label.
#include "src/modules/platform_offer/logic/preset_plans.h"

#include <gtest/gtest.h>

#include "src/modules/platform_offer/testing/offer_fakes.h"

namespace talvaris::platform_offer {
namespace {

using testing::presetEntry;
using Lifecycle = module_presets::PresetCatalogLifecycle;
using Category = module_presets::PresetCatalogCategory;

// Hand-made plans and catalogue entries go into arrangePresetPlans, planLimitChips and
// planPresetLabel, and the results are compared by id, name or label key. Each test builds its own
// data, so nothing passes between tests and they can run in any order. The plan helper uses one
// string as both id and name and leaves the version unset when it gets none. Order defaults to 0
// and status to published, so a call names a value where its case depends on it.
CommercialBasePlan plan(std::string id, std::optional<std::string> version, int order = 0,
                        std::string status = "published") {
  CommercialBasePlan p{.id = CommercialBasePlanId::require(id)};
  p.name = id;
  p.publicationStatus = std::move(status);
  if (version) p.presetVersionId = PresetVersionId::require(*version);
  p.displayOrder = order;
  return p;
}

// Keeps the input order, so comparing the result checks the sequence as well as the membership.
std::vector<std::string> ids(const std::vector<CommercialBasePlan>& plans) {
  std::vector<std::string> out;
  for (const auto& p : plans) out.push_back(p.id.value());
  return out;
}

TEST(PresetPlans, GroupsVersionsAndHistory) {
  // An entry that names no lifecycle takes the spec's defaults, so s-2 is a current, unpublished
  // draft of the same preset as s-1.
  const std::vector<module_presets::DurablePresetCatalogEntry> entries{
      presetEntry({.version = "s-1",
                   .preset = "serwis",
                   .number = 1,
                   .current = false,
                   .lifecycle = Lifecycle::published,
                   .published = true,
                   .name = "Serwis"}),
      presetEntry({.version = "s-2", .preset = "serwis", .number = 2, .name = "Serwis"}),  // its draft
      presetEntry({.version = "a-1",
                   .preset = "arch",
                   .lifecycle = Lifecycle::published,
                   .published = true,
                   .presetArchived = true,
                   .name = "Archiwum"}),
      presetEntry({.version = "o-1", .preset = "old", .lifecycle = Lifecycle::archived, .name = "Stary"}),
      presetEntry({.version = "i-1",
                   .preset = "indiv",
                   .lifecycle = Lifecycle::published,
                   .published = true,
                   .category = Category::individual,
                   .name = "Indywidualny"}),
  };
  const std::vector<CommercialBasePlan> plans{
      plan("first", "s-1", 2),        plan("second", "s-1", 1),
      plan("same", "s-1", 1),         plan("gone", "s-1", 0, "archived"),
      plan("draft-plan", "s-2", 5),   plan("on-archived", "a-1", 3),
      plan("on-old", "o-1", 4),       plan("individual", "i-1", 6),
      plan("loose", std::nullopt, -1)};
  const PresetPlansLayout layout = arrangePresetPlans(plans, entries);
  // Five entries over four presets give two groups: neither the archived preset nor the one whose
  // sole version is archived gets a card. The assert stops the test before the indexing below
  // could run past the end.
  ASSERT_EQ(layout.groups.size(), 2u);
  // The individual preset's entry is last in the input and its group is first, so groups do not
  // follow the input order.
  EXPECT_EQ(layout.groups[0].displayName, "Indywidualny");
  EXPECT_EQ(layout.groups[1].displayName, "Serwis");
  const PresetPlanGroup& serwis = layout.groups[1];
  ASSERT_EQ(serwis.versions.size(), 2u);
  // Number 2 comes before number 1, the reverse of the input.
  EXPECT_EQ(serwis.versions[0].entry.versionId.value(), "s-2");
  EXPECT_FALSE(serwis.versions[0].offerable);
  EXPECT_TRUE(serwis.versions[0].anyPlan);  // its plan still hides the empty text
  EXPECT_TRUE(serwis.versions[0].plans.empty());
  EXPECT_TRUE(serwis.versions[1].offerable);
  // Orders 1, 1, 2: the tied pair keeps its input order, "second" before "same". "gone" has order
  // 0 and would lead, but its archived status moves it to the history.
  EXPECT_EQ(ids(serwis.versions[1].plans), (std::vector<std::string>{"second", "same", "first"}));
  const PresetPlanVersion& individual = layout.groups[0].versions[0];
  // Published and current is not enough: a version of the individual category is still not
  // offerable, and its plan goes to the history.
  EXPECT_FALSE(individual.offerable);
  EXPECT_TRUE(individual.plans.empty());
  // The history runs by display order across presets: -1, 0, 3, 4, 5, 6. With the three plans on
  // the card this accounts for all nine, each listed once.
  EXPECT_EQ(ids(layout.history),
            (std::vector<std::string>{"loose", "gone", "on-archived", "on-old", "draft-plan", "individual"}));
}

TEST(PresetPlans, NoEntriesPutsEveryPlanInTheHistory) {
  // Both plans have order 0, so they also keep their input order here.
  const PresetPlansLayout layout = arrangePresetPlans({plan("a", "v-1"), plan("b", std::nullopt)}, {});
  EXPECT_TRUE(layout.groups.empty());
  EXPECT_EQ(ids(layout.history), (std::vector<std::string>{"a", "b"}));
}

TEST(PresetPlans, ChipsOnlyForLimitsThatAreSet) {
  CommercialBasePlan p = plan("a", "v-1");
  EXPECT_TRUE(planLimitChips(p).empty());
  p.maxActiveProjects = 4;
  p.maxActiveOrganizationUsers = 10;
  p.maxActiveResources = 0;
  const auto chips = planLimitChips(p);
  // Zero counts as a set limit and gets a chip; only an unset one is left out. The chips have a
  // fixed order, accounts before projects, although the fields above are filled the other way
  // round.
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[0].labelKey, "priceAccessAccounts");
  EXPECT_EQ(chips[1].labelKey, "priceActiveProjectLimit");
  EXPECT_EQ(chips[2].labelKey, "resources");
  EXPECT_EQ(chips[2].value, 0);
}

TEST(PresetPlans, TheHistoryLabelFindsArchivedVersions) {
  const std::vector<module_presets::DurablePresetCatalogEntry> entries{
      presetEntry({.version = "o-1", .number = 3, .lifecycle = Lifecycle::archived, .name = "Stary"})};
  EXPECT_EQ(planPresetLabel(plan("a", "o-1"), entries, "Wersja", "?"), "Stary · Wersja 3");
  // An unknown version and a plan without a version both give the fallback text.
  EXPECT_EQ(planPresetLabel(plan("a", "x-1"), entries, "Wersja", "?"), "?");
  EXPECT_EQ(planPresetLabel(plan("a", std::nullopt), entries, "Wersja", "?"), "?");
}

}  // namespace
}  // namespace talvaris::platform_offer
