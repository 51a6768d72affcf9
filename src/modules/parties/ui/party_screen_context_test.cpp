// The party screens' context check: each of the snapshot, the sign-in epoch and a named profile ends it,
// another user does not when no profile is named, and the watched form rebuilds its screen on the change.
#include "src/modules/parties/ui/party_screen_context.h"

#include <gtest/gtest.h>

#include "kit/ui/consumer.h"
#include "src/modules/parties/testing/party_screen_tester.h"

namespace talvaris::parties {
namespace {

// Records, on every build, whether the scope holds read and watched.
class ScopeProbe final : public kit::ui::ConsumerWidget {
 public:
  ScopeProbe(std::optional<std::string> profileId, std::vector<std::pair<bool, bool>>* seen)
      : profileId(std::move(profileId)), seen(seen) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    if (!scope) {
      scope = PartyScreenContext{
          {ref.read(sessionAuthEpochProvider), ref.read(activeOrganizationContextSnapshotProvider)},
          profileId ? std::optional<ProfileId>(ProfileId::require(*profileId)) : std::nullopt};
    }
    seen->emplace_back(scope->holds(ref), scope->watchedHolds(ref));
    return kit::ui::SizedBox::shrink();
  }
  const std::optional<std::string> profileId;
  std::vector<std::pair<bool, bool>>* const seen;
  mutable std::optional<PartyScreenContext> scope;  // taken on the first build
};

TEST(PartyScreenContext, EachPartOfTheContextEndsItAndTheWatchedFormRebuilds) {
  struct Case {
    const char* name;
    std::optional<std::string> profileId;
    std::function<void(testing::PartyScreenTester&)> change;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"another organization", std::nullopt,
       [](testing::PartyScreenTester& t) {
         t.setContext(testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                          testing::testOrganization("o2"), false));
       },
       false},
      {"another sign-in", "p1", [](testing::PartyScreenTester& t) { t.bumpEpoch(); }, false},
      {"another user of a person's screen", "p1",
       [](testing::PartyScreenTester& t) { t.setUser(testing::testProfile("p2")); }, false},
      {"signed out of a person's screen", "p1",
       [](testing::PartyScreenTester& t) { t.setUser(std::nullopt); }, false},
      {"another user where none is named", std::nullopt,
       [](testing::PartyScreenTester& t) { t.setUser(testing::testProfile("p2")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PartyScreenTester t;
    t.signInAsOwner();
    std::vector<std::pair<bool, bool>> seen;
    t.show(kit::ui::make<ScopeProbe>(c.profileId, &seen));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(true, true));
    const std::size_t before = seen.size();
    c.change(t);
    t.tester.pump();
    if (!c.holds) {
      ASSERT_GT(seen.size(), before);  // the watched form rebuilt the screen
      EXPECT_EQ(seen.back(), std::make_pair(false, false));
    } else if (seen.size() > before) {
      EXPECT_EQ(seen.back(), std::make_pair(true, true));
    }
  }
}

}  // namespace
}  // namespace talvaris::parties
