// The module route gate over the fake backend: loading, a failed check with its retry, the page, and the
// denial pane with each reason's text and the one next step for the owner, a member and a platform owner;
// a switch of organization while a check runs never shows the earlier organization's answer.
#include "src/workspace/module_route_gate.h"
#include "src/workspace/workspace_route_page.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/text.h"
#include "src/app/platform_surface_selection.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/workspace/workspace_test_world.h"

namespace talvaris {
namespace {

using kit::ui::find::byKey;
using testing::WorkspaceTestWorld;

constexpr const char* kReason = "module-access-denied-reason";

// Puts the gate on screen over the shared workspace world and reads back what the denial pane
// says. The tests follow one order: module configuration and capability keys are set first, then
// the gate is shown, and only then is a person made active in an organization, so the gate meets
// the change of context while it is already mounted.
struct GateWorld : WorkspaceTestWorld {
  using WorkspaceTestWorld::WorkspaceTestWorld;
  // The page's text carries the module key, so finding "strona customers" proves that the wrapped
  // page itself is on screen, not the pane or the progress indicator.
  void showGate(const std::string& module) {
    show(kit::ui::make<TalvarisModuleRouteGate>(ModuleKey(module),
                                                kit::ui::make<kit::ui::Text>("strona " + module)));
  }
  // A missing reason reads as an empty string, so comparing it with an expected sentence fails
  // plainly when the pane is not shown.
  std::string reason() { return has(kReason) ? tester->textOf(byKey(kReason)) : std::string(); }
  // The result follows the order of the key list below, not the order on screen, so expected lists
  // must be written as dashboard, account, platform-offer, settings. A step whose key is not
  // listed here goes unnoticed.
  std::vector<std::string> actions() {
    std::vector<std::string> out;
    for (const char* key : {"module-access-denied-dashboard", "module-access-denied-account",
                            "module-access-denied-platform-offer", "module-access-denied-settings"}) {
      // Adding the prefix's length to the pointer skips its 21 characters, so
      // "module-access-denied-settings" becomes "settings". This holds only while every key in the
      // list starts with that prefix.
      if (has(key)) out.push_back(key + std::string("module-access-denied-").size());
    }
    return out;
  }
};

TEST(TalvarisModuleRouteGate, ShowsThePageOnlyWhenTheModuleMayBeUsed) {
  GateWorld world;
  world.configure("org-1", {GateWorld::module("customers", {"commercially_entitled"})});
  // The hold must come before act: with the configuration read left unanswered, the gate stays in
  // its loading state long enough to be checked.
  world.holdConfigurationReads();
  world.showGate("customers");
  world.act(testing::testOrganization("org-1"), "owner");
  EXPECT_TRUE(world.has("module-route-gate-loading"));
  EXPECT_FALSE(world.shows("strona customers"));
  world.backend->releasePending();
  world.settle();
  EXPECT_TRUE(world.shows("strona customers"));
  EXPECT_FALSE(world.has("module-access-denied"));
}

TEST(TalvarisModuleRouteGate, AFailedCheckOffersARetryThatChecksAgain) {
  GateWorld world;
  world.configure("org-1", {GateWorld::module("customers", {"commercially_entitled"})});
  // The injected 500 is spent on the first read. The retry below succeeds although nothing removes
  // the failure in between.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + GateWorld::configurationRpc,
                        kit::backend::testing::InjectedFailure::httpStatus(500));
  world.showGate("customers");
  world.act(testing::testOrganization("org-1"), "owner");
  ASSERT_TRUE(world.has("module-route-gate-error"));
  EXPECT_TRUE(world.shows("Nie udało się sprawdzić dostępu do modułu."));
  // Counted before the tap, so the comparison below shows that the retry sent a new read and did
  // not merely redraw.
  const std::size_t reads = world.configurationReads();
  ASSERT_TRUE(world.tester->tap(byKey("module-route-gate-retry")));
  world.settle();
  EXPECT_GT(world.configurationReads(), reads);
  EXPECT_TRUE(world.shows("strona customers"));
}

TEST(TalvarisModuleRouteGate, DenialPaneSaysWhyAndOffersTheNextStep) {
  struct Case {
    const char* name;
    // The module rows that org-1's configuration answers with; a module left out of this list
    // counts as not selected.
    std::vector<kit::Json> modules;
    const char* module;
    std::optional<std::string> role;  // none: a signed-in identity without an active organization
    bool platformOwner;
    // Capability keys of the member in org-1. The owner cases leave them empty and still get past
    // the role check.
    std::vector<std::string> granted;
    const char* reason;
    // The suffixes that GateWorld::actions() returns, in its order.
    std::vector<std::string> actions;
  };
  // Neighbouring cases differ in one input. With the preference off, a member holding
  // customers.view is told to ask the owner, while the owner gets the settings step. A member
  // without keys is refused for the role even though the module is entitled. For rentals, a row
  // without the entitlement means "not in the plan", and no row at all means "not selected". The
  // devices case is entitled but has no customers row, which is why the reason names Klienci.
  const std::vector<Case> cases = {
      {"owner, preference off",
       {GateWorld::module("customers", {"commercially_entitled"}, false)},
       "customers",
       "owner",
       false,
       {},
       "Ten obszar jest wyłączony w ustawieniach tej organizacji.",
       {"dashboard", "settings"}},
      {"member with the view, preference off",
       {GateWorld::module("customers", {"commercially_entitled"}, false)},
       "customers",
       "member",
       false,
       {"customers.view"},
       "Nie możesz zmienić tego ustawienia. Poproś właściciela organizacji o dostęp.",
       {"dashboard"}},
      {"member without a screen capability",
       {GateWorld::module("customers", {"commercially_entitled"})},
       "customers",
       "member",
       false,
       {},
       "Nie masz uprawnienia do tego ekranu w tej organizacji. Jeśli potrzebujesz wykonania tej czynności, "
       "skontaktuj się z właścicielem.",
       {"dashboard", "account"}},
      {"not in the plan, owner",
       {GateWorld::module("rentals", {"is_configured"})},
       "rentals",
       "owner",
       false,
       {},
       "Ten obszar nie jest objęty planem tej organizacji.",
       {"dashboard", "settings"}},
      {"not in the plan, platform owner",
       {GateWorld::module("rentals", {"is_configured"})},
       "rentals",
       "member",
       true,
       {"rentals.view"},
       "Ten obszar nie jest objęty planem tej organizacji.",
       {"dashboard", "platform-offer"}},
      {"not selected, platform owner",
       {GateWorld::module("customers", {"commercially_entitled"})},
       "rentals",
       "owner",
       true,
       {},
       "Ten obszar nie jest wybrany w zestawie tej organizacji.",
       {"dashboard", "platform-offer"}},
      {"a dependency missing, with its name",
       {GateWorld::module("devices", {"commercially_entitled"})},
       "devices",
       "owner",
       false,
       {},
       "Ten obszar wymaga najpierw: Klienci.",
       {"dashboard"}},
      {"no active organization",
       {GateWorld::module("customers", {"commercially_entitled"})},
       "customers",
       std::nullopt,
       false,
       {},
       "Wybierz organizację, w której chcesz pracować.",
       {"dashboard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps configuration, keys and context from carrying over to the
    // next one.
    GateWorld world;
    world.configure("org-1", c.modules);
    // Set before the context becomes active, so the first read of the keys already answers with
    // them.
    world.capabilityKeys["org-1"] = c.granted;
    world.showGate(c.module);
    if (c.role) {
      world.act(testing::testOrganization("org-1"), *c.role, c.platformOwner);
    } else {
      // Borrows only the identity from a ready-made owner context and pairs it with no memberships
      // and no active organization. That gives a signed-in person who has not chosen where to
      // work.
      world.setContext(PlatformContext(
          GateWorld::context(testing::testOrganization("org-1"), "owner").identity(), {}, std::nullopt));
      world.settle();
    }
    EXPECT_FALSE(world.shows(std::string("strona ") + c.module));
    EXPECT_TRUE(world.shows("Moduł niedostępny"));
    EXPECT_EQ(world.reason(), c.reason);
    EXPECT_EQ(world.actions(), c.actions);
  }
}

TEST(TalvarisModuleRouteGate, WithoutAnyContextTheAccountCannotOpenTheArea) {
  GateWorld world;
  world.configure("org-1", {GateWorld::module("customers", {"commercially_entitled"})});
  world.showGate("customers");
  // No context was ever set here, and the gate must settle on a denial with a way out instead of
  // showing progress without end.
  EXPECT_EQ(world.reason(), "To konto nie może teraz otworzyć tego obszaru.");
  EXPECT_EQ(world.actions(), std::vector<std::string>{"dashboard"});
}

TEST(TalvarisModuleRouteGate, TheAccountStepSwitchesToThePersonalAccount) {
  GateWorld world;
  world.configure("org-1", {GateWorld::module("customers", {"commercially_entitled"})});
  // The account step needs a signed-in profile, because the selection it makes carries that
  // profile's id, checked as "p1" below.
  world.signIn(testing::testProfile("p1"));
  world.showGate("customers");
  // A member with no capability keys gets the role denial, the one in the table above that offers
  // the account step.
  world.act(testing::testOrganization("org-1"), "member");
  ASSERT_TRUE(world.tester->tap(byKey("module-access-denied-account")));
  world.settle();
  // The outcome is read from the application-wide surface selection, since the step works by
  // changing that value.
  const std::optional<PlatformSurfaceSelection>& selection =
      world.container.read(platformSurfaceSelectionProvider);
  ASSERT_TRUE(selection.has_value());
  EXPECT_EQ(selection->kind(), PlatformSurfaceKind::personalAccount);
  EXPECT_EQ(selection->profileId().value(), "p1");
}

TEST(TalvarisModuleRouteGate, ASwitchDuringTheCheckShowsOnlyTheNewOrganizationsAnswer) {
  GateWorld world;
  world.configure("org-1", {GateWorld::module("customers", {"commercially_entitled"})});
  // The preference is off only in org-2, so the two answers lead to different screens. If org-1's
  // late answer were used, the page would appear where the denial is expected.
  world.configure("org-2", {GateWorld::module("customers", {"commercially_entitled"}, false)});
  world.holdConfigurationReads();
  world.showGate("customers");
  world.act(testing::testOrganization("org-1"), "owner");
  ASSERT_TRUE(world.has("module-route-gate-loading"));
  world.act(testing::testOrganization("org-2"), "owner");  // org-1's read is still held
  // Lets the held reads finish after the switch, so org-1's answer arrives when its context is no
  // longer current.
  world.backend->releasePending();
  world.settle();
  EXPECT_FALSE(world.shows("strona customers"));
  EXPECT_EQ(world.reason(), "Ten obszar jest wyłączony w ustawieniach tej organizacji.");
}

// A page with state: how many times it was made.
class CountedPage final : public kit::ui::StatefulWidget {
 public:
  // The counter belongs to the test and must outlive the widget, which keeps only a pointer to it.
  explicit CountedPage(int* made) : made(made) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  int* made;
};

class CountedPageState final : public kit::ui::State<CountedPage> {
 public:
  // Runs once for each state object, not on rebuilds, so the count rises only when the page is
  // mounted afresh.
  void initState() override { ++*widget().made; }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override { return kit::ui::make<kit::ui::Text>("strona"); }
};

std::unique_ptr<kit::ui::StateBase> CountedPage::createState() const {
  return std::make_unique<CountedPageState>();
}

// The member's periodic re-check reads the keys and the module configuration again: the page stays, with
// its state, until the answer; a switch to another organization waits for that organization's answer.
TEST(TalvarisModuleRouteGate, ARecheckInTheSameContextKeepsThePageAndItsState) {
  GateWorld world;
  world.configure("org-1", {GateWorld::module("customers", {"commercially_entitled"})});
  world.configure("org-2", {GateWorld::module("customers", {"commercially_entitled"})});
  world.capabilityKeys["org-1"] = {"customers.view"};
  world.capabilityKeys["org-2"] = {"customers.view"};
  int made = 0;
  world.show(
      kit::ui::make<TalvarisModuleRouteGate>(ModuleKey("customers"), kit::ui::make<CountedPage>(&made)));
  world.act(testing::testOrganization("org-1"), "member");
  ASSERT_TRUE(world.shows("strona"));
  ASSERT_EQ(made, 1);

  const std::size_t reads = world.configurationReads();
  // Held so that the re-check stays unanswered while the page is inspected.
  world.holdConfigurationReads();
  // The provider's value is itself a function: read fetches it and the second pair of parentheses
  // calls it.
  world.container.read(invalidateTalvarisModuleAccessSourcesProvider)();
  world.settle();
  // Proves that a re-check is really under way; otherwise the two expectations that follow would
  // pass without testing anything.
  ASSERT_GT(world.configurationReads(), reads);
  EXPECT_TRUE(world.shows("strona"));
  EXPECT_FALSE(world.has("module-route-gate-loading"));
  world.backend->releasePending();
  world.settle();
  EXPECT_TRUE(world.shows("strona"));
  // Still 1 after the answer, so the same state object lived through the whole re-check.
  EXPECT_EQ(made, 1);

  world.holdConfigurationReads();
  // Role, keys and module settings match org-1's, so the change of organization alone is what
  // takes the page away.
  world.act(testing::testOrganization("org-2"), "member");
  EXPECT_FALSE(world.shows("strona"));
  EXPECT_TRUE(world.has("module-route-gate-loading"));
  world.backend->releasePending();
  world.settle();
  EXPECT_TRUE(world.shows("strona"));
}

// A detail route stays open while the member's keys are read again (the keys confirmed for the context
// answer meanwhile); keys read without the module's screen close it.
TEST(WorkspaceDetailFingerprint, HoldsWhileTheKeysAreReadAgain) {
  GateWorld world;
  world.configure("org-1", {GateWorld::module("devices", {"commercially_entitled"})});
  world.capabilityKeys["org-1"] = {"devices.view"};
  // Asks for the fingerprint directly, without the gate, and turns its presence into one of two
  // words.
  world.show(kit::ui::make<kit::ui::Consumer>([](kit::ui::BuildContext&, kit::ui::WidgetRef& ref) {
    return kit::ui::make<kit::ui::Text>(
        workspaceDetailFingerprint(ref, ModuleKey("devices")) ? "szczegóły" : "niedostępne");
  }));
  world.act(testing::testOrganization("org-1"), "member");
  ASSERT_TRUE(world.shows("szczegóły"));

  // The next read of the keys cannot succeed, so whatever keeps the route open must come from the
  // keys confirmed earlier.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + GateWorld::capabilitiesRpc,
                        kit::backend::testing::InjectedFailure::timeout());
  world.container.invalidate(currentOrganizationMemberCapabilityKeysProvider);
  world.settle();
  EXPECT_TRUE(world.shows("szczegóły"));
  // Emptied before the release, so the read that then completes finds no devices.view and the
  // route closes.
  world.capabilityKeys["org-1"] = {};
  world.backend->releasePending();
  world.settle();
  EXPECT_TRUE(world.shows("niedostępne"));
}

}  // namespace
}  // namespace talvaris
