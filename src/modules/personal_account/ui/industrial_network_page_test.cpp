// The industrial network page, headless: paging by the 51st row, who may list, the join dialog's
// category rule, withdrawal with no category, the enrollment refusal and the customer portals.
#include "src/modules/personal_account/ui/industrial_network_page.h"

#include <gtest/gtest.h>

#include "kit/ui/material/scaffold.h"
#include "src/modules/personal_account/testing/personal_account_test_world.h"
#include "src/platform/active_organization_selection.h"

namespace talvaris::personal_account {
namespace {

using kit::ui::make;

// Drives the page through taps and typed text and checks what reaches the directory and the
// screen. NetworkWorld puts the page on a test surface with FakeNetworkDirectory as its directory,
// and the tests share that fake with the page: they change its rows or failure and read back its
// cursors and calls. Rows replaced after the page is shown need an invalidate and a settle before
// they appear.
struct ListingCall {
  std::string organizationId;
  std::optional<std::string> category;
  friend bool operator==(const ListingCall&, const ListingCall&) = default;
};

class FakeNetworkDirectory final : public IndustrialNetworkDirectory {
 public:
  // Gives up to 51 rows, starting after the cursor. An id that matches no row gives an empty page.
  kit::Future<std::vector<IndustrialNetworkListing>> list(std::optional<OrganizationId> after) override {
    cursors.push_back(after);
    std::vector<IndustrialNetworkListing> page;
    bool started = !after;
    for (const IndustrialNetworkListing& row : rows) {
      // Tested before the cursor match below, so the cursor row itself is left out: with rows n101
      // to n151 and n150 as cursor, the answer is n151 alone.
      if (started && page.size() < 51) page.push_back(row);
      if (after && row.organizationId == *after) started = true;
    }
    return kit::Future<std::vector<IndustrialNetworkListing>>::ready(std::move(page));
  }
  kit::Future<void> setListing(OrganizationId organizationId, std::optional<std::string> category) override {
    // Recorded before the failure test, so a refused change counts as a call too.
    calls.push_back({organizationId.value(), category});
    if (failure) return kit::Future<void>::failed(failure);
    return kit::Future<void>::ready();
  }
  std::vector<IndustrialNetworkListing> rows;
  std::vector<std::optional<OrganizationId>> cursors;
  std::vector<ListingCall> calls;
  std::exception_ptr failure;
};

// Ids start at n101, so the 50th row is n150 and the 51st n151.
std::vector<IndustrialNetworkListing> listings(int count) {
  std::vector<IndustrialNetworkListing> rows;
  for (int i = 1; i <= count; ++i) {
    const std::string id = "n" + std::to_string(100 + i);
    rows.push_back({.category = "Spawanie",
                    .name = "Firma " + std::to_string(i),
                    .organizationId = OrganizationId::require(id)});
  }
  return rows;
}

struct NetworkWorld {
  // Declared before world, so it exists when the constructor fills it and is released after the
  // world on destruction.
  std::shared_ptr<FakeNetworkDirectory> directory = std::make_shared<FakeNetworkDirectory>();
  std::unique_ptr<PersonalAccountTestWorld> world;

  explicit NetworkWorld(std::vector<ActiveOrganizationSelectorOption> options, int rows = 3) {
    // Filled before show, because the first load happens as the page is built.
    directory->rows = listings(rows);
    world = std::make_unique<PersonalAccountTestWorld>(
        std::move(options),
        std::vector<kit::Override>{industrialNetworkDirectoryProvider.overrideWithValue(
            std::shared_ptr<IndustrialNetworkDirectory>(directory))},
        PersonalAccountWorldOptions{.surface = {1280, 4600}});
    world->show(make<kit::ui::material::Scaffold>(
        kit::ui::material::ScaffoldOptions{.body = make<IndustrialNetworkPage>()}));
  }
};

TEST(IndustrialNetworkPage, A51stRowOpensTheNextPageAfterThe50th) {
  struct Case {
    int rows;
    bool next;
  };
  // With 50 rows there is nothing beyond the page; the 51st is fetched but not shown and only
  // turns the next button on.
  for (const Case c : {Case{50, false}, Case{51, true}}) {
    SCOPED_TRACE(c.rows);
    NetworkWorld network({accountOption("o1", "Alfa", "owner")}, c.rows);
    PersonalAccountTestWorld& world = *network.world;
    EXPECT_TRUE(world.has("network-listing-n150"));
    EXPECT_FALSE(world.has("network-listing-n151"));
    EXPECT_EQ(world.has("network-next-page"), c.next);
    EXPECT_FALSE(world.has("network-previous-page"));
    if (!c.next) continue;
    ASSERT_TRUE(world.tap("network-next-page"));
    // The cursor is the last row shown, not the 51st, or n151 would be skipped on the next page.
    EXPECT_EQ(network.directory->cursors.back(), OrganizationId::require("n150"));
    EXPECT_TRUE(world.has("network-listing-n151"));
    ASSERT_TRUE(world.tap("network-previous-page"));
    EXPECT_TRUE(world.has("network-listing-n101"));
    EXPECT_FALSE(world.has("network-previous-page"));
  }
}

TEST(IndustrialNetworkPage, OnlyOwnedOrganizationsMayBeListedOrWithdrawn) {
  std::vector<IndustrialNetworkListing> rows = listings(2);
  rows.push_back({.category = "Serwis", .name = "Beta", .organizationId = OrganizationId::require("o2")});
  {
    // Neither role is owner, so o2 stands in the directory without a withdraw button although the
    // person belongs to it.
    NetworkWorld network(
        {accountOption("o2", "Beta", "member"), accountOption("o3", "Gamma", "customer", true, true, "c-1")});
    network.directory->rows = rows;
    network.world->container.invalidate(industrialNetworkListingsProvider);
    network.world->settle();
    EXPECT_FALSE(network.world->has("network-join"));
    EXPECT_FALSE(network.world->has("network-withdraw-o2"));
  }
  NetworkWorld network({accountOption("o2", "Beta", "owner")});
  network.directory->rows = rows;
  network.world->container.invalidate(industrialNetworkListingsProvider);
  network.world->settle();
  EXPECT_TRUE(network.world->has("network-join"));
  ASSERT_TRUE(network.world->tap("network-withdraw-o2"));
  ASSERT_TRUE(network.world->tap("network-confirm-withdraw"));
  EXPECT_EQ(network.directory->calls, (std::vector<ListingCall>{{"o2", std::nullopt}}));
}

TEST(IndustrialNetworkPage, TheJoinDialogTakesTwoTo80CharactersAndSavesForTheChosenOrganization) {
  NetworkWorld network({accountOption("o1", "Alfa", "owner")});
  PersonalAccountTestWorld& world = *network.world;
  ASSERT_TRUE(world.tap("network-join"));
  // 160 bytes but 80 code points, so a limit counted in bytes would fail here.
  const std::string eighty = [] {
    std::string s;
    for (int i = 0; i < 80; ++i) s += "ż";
    return s;
  }();
  // One code point is too short, and four spaces trim to none. The dialog stays open after each
  // refusal, which lets the loop type again.
  for (const char* refused : {"a", "    "}) {
    ASSERT_TRUE(world.tester->enterText(kit::ui::find::byKey("network-activity-category"), refused));
    ASSERT_TRUE(world.tap("network-confirm-listing"));
    EXPECT_TRUE(world.shows("Enter between 2 and 80 characters."));
  }
  EXPECT_TRUE(network.directory->calls.empty());
  EXPECT_FALSE(isValidIndustrialNetworkCategory(eighty + "a"));
  // 81 code points typed over the four spaces: the old value is below the limit, so the formatter
  // cuts the text to 80 instead of keeping the old value.
  ASSERT_TRUE(world.tester->enterText(kit::ui::find::byKey("network-activity-category"), eighty + "ż"));
  ASSERT_TRUE(world.tap("network-confirm-listing"));
  EXPECT_EQ(network.directory->calls, (std::vector<ListingCall>{{"o1", eighty}}));
  EXPECT_FALSE(world.has("network-confirm-listing"));
}

TEST(IndustrialNetworkPage, ARefusalWith55000SaysEnrollmentIsNotOpenYet) {
  struct Case {
    std::exception_ptr failure;
    const char* message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(IndustrialNetworkEnrollmentPending()),
       "Enrollment opens when the first company joins."},
      {std::make_exception_ptr(kit::StateError("boom")),
       "The listing change could not be confirmed. Refresh the directory before trying again."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    NetworkWorld network({accountOption("o1", "Alfa", "owner")});
    // Set after the page is shown; list ignores it, so the directory still loads and the refusal
    // comes from setListing.
    network.directory->failure = c.failure;
    ASSERT_TRUE(network.world->tap("network-join"));
    ASSERT_TRUE(
        network.world->tester->enterText(kit::ui::find::byKey("network-activity-category"), "Spawanie"));
    ASSERT_TRUE(network.world->tap("network-confirm-listing"));
    EXPECT_TRUE(network.world->shows(c.message));
  }
}

TEST(IndustrialNetworkPage, OnlyCustomerMembershipsWithACustomerIdArePortals) {
  NetworkWorld network({accountOption("o5", "Bez klienta", "customer"),
                        accountOption("o6", "Serwis Północ", "customer", true, true, "c-6")});
  PersonalAccountTestWorld& world = *network.world;
  EXPECT_FALSE(world.has("network-portal-o5"));
  ASSERT_TRUE(world.tap("network-portal-o6"));
  const auto selected = world.container.read(activeOrganizationSelectionProvider);
  // The id is dereferenced next, so a missing selection has to end the test here.
  ASSERT_TRUE(selected && selected->organizationId());
  EXPECT_EQ(selected->organizationId()->value(), "o6");
}

}  // namespace
}  // namespace talvaris::personal_account
