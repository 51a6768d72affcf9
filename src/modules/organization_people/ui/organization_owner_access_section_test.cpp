// The owner-access section: who sees it, the selection rules (configured within licensed, select all),
// the status as read, the reason gate, the second factor before a save, a save that lands as a fresh
// editor, a refused save that keeps the selection, and a save whose context moved meanwhile.
#include "src/modules/organization_people/ui/organization_owner_access_section.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/identity/session_state_providers.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/platform_context_providers.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::organization_people {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;
using Keys = std::set<std::string>;

// Checks the selection value type on its own, then drives the mounted section through a widget
// tester against an in-memory port. The fixture holds what the fakes share: the port, the platform
// context provider, the step-up answer and the counters, and show() wires them in as provider
// overrides before it pumps the section. A test sets its flags, calls show(), acts by semantics id
// and then compares the screen with the port's log. The expected labels are Polish because show()
// fixes the locale.
TEST(OwnerAccessSelection, ConfiguredStaysWithinLicensedAndSelectAllTakesEveryAvailableKey) {
  const OwnerAccessSelection start{{"customers", "devices"}, {"customers", "devices"}};
  // Dropping devices from the licensed set has to drop it from the configured set as well, so
  // {customers, devices} shrinks to {customers}.
  EXPECT_EQ(start.withLicensed("devices", false).configured, Keys{"customers"});
  EXPECT_EQ(start.withConfigured("rentals", true).configured, (Keys{"customers", "devices"}))
      << "an unlicensed key cannot be configured";
  // Order matters here: rentals must be licensed before it can be configured. Both calls return
  // new values, so the const start can serve several checks.
  EXPECT_EQ(start.withLicensed("rentals", true).withConfigured("rentals", true).configured,
            (Keys{"customers", "devices", "rentals"}));
  const OwnerAccessSelection all = OwnerAccessSelection::all({"a", "b"});
  EXPECT_EQ(all.licensed, (Keys{"a", "b"}));
  EXPECT_EQ(all.configured, (Keys{"a", "b"}));
}

// The record the backend holds; a save stores the next revision unless refused or held.
struct RecordingOwnerAccess final : OrganizationOwnerAccessPort {
  // Starts at revision 4 with customers both licensed and configured, while devices and zz_unnamed
  // are available but not yet granted. The tests below count on that gap.
  OrganizationOwnerAccess record{
      OrganizationId::require("org-1"),      4, "v4", false, true, {"customers"}, {"customers"},
      {"customers", "devices", "zz_unnamed"}};
  int reads = 0;
  // Each attempt is logged as the pair the section sent: the record it was editing and the change
  // it asked for.
  std::vector<std::pair<OrganizationOwnerAccess, OrganizationOwnerAccessChange>> saves;
  bool refuse = false;
  std::optional<kit::Completer<OrganizationOwnerAccess>> held;
  kit::Future<OrganizationOwnerAccess> read(OrganizationId) override {
    ++reads;
    return kit::Future<OrganizationOwnerAccess>::ready(record);
  }
  kit::Future<OrganizationOwnerAccess> save(OrganizationOwnerAccess access,
                                            OrganizationOwnerAccessChange change) override {
    // Logged before the refusal check, so a refused save still leaves an entry.
    saves.emplace_back(access, change);
    // A refusal returns before the record is touched, so the next read delivers the same revision
    // as before.
    if (refuse) {
      return kit::Future<OrganizationOwnerAccess>::failed(
          std::make_exception_ptr(kit::StateError("Owner access response mismatch")));
    }
    // Derived from the revision the caller sent: a save against 4 stores revision 5 and version
    // "v5", which the following read returns.
    record.revision = access.revision + 1;
    record.configurationVersion = "v" + std::to_string(record.revision);
    record.enabled = change.enabled;
    record.licensedModuleKeys = change.licensedModuleKeys;
    record.configuredModuleKeys = change.configuredModuleKeys;
    if (held) return held->future();
    return kit::Future<OrganizationOwnerAccess>::ready(record);
  }
};

// Builds a resolved context for org-1, the organization the section is mounted for. Availability
// is computed from the same context, so the two cannot disagree.
ResolvedPlatformContextState resolved(const std::string& role, bool platformOwner, bool active = true) {
  PlatformContext context = testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"),
                                                                           role, active, platformOwner);
  return PlatformContextResolved{context, organizationAvailabilityFor(context)};
}

class OwnerAccessSectionTest : public ::testing::Test {
 protected:
  // Mounts the section with the given context state and returns once the first read has settled.
  // Flags that influence that read must be set before the call.
  void show(ResolvedPlatformContextState state = resolved("owner", true)) {
    // The override below keeps a raw pointer to this provider, so the fixture owns it for as long
    // as the tester may watch it.
    state_ = std::make_unique<kit::StateProvider<ResolvedPlatformContextState>>(
        [state](kit::Ref&) { return state; });
    auto* stateProvider = state_.get();
    kit::ui::WidgetTester::Options options{.surfaceSize = {1200, 1400}, .locale = "pl"};
    options.overrides = {organizationOwnerAccessPortProvider.overrideWithValue(
                             std::shared_ptr<OrganizationOwnerAccessPort>(port_)),
                         platformContextResolutionStateProvider.overrideWith(
                             [stateProvider](kit::Ref& ref) { return ref.watch(*stateProvider); }),
                         organizationOwnerAccessStepUpProvider.overrideWithValue(
                             OwnerAccessStepUp([this](kit::ui::BuildContext&) {
                               // Counted before the answer is chosen. A held completer takes
                               // precedence over verify_, which lets a test stop the save in the
                               // middle of the verification.
                               ++stepUps_;
                               if (heldStepUp_) return heldStepUp_->future();
                               return kit::Future<bool>::ready(verify_);
                             })),
                         invalidateTalvarisModuleAccessSourcesProvider.overrideWithValue(
                             std::function<void()>([this] { ++moduleAccessInvalidations_; }))};
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<OrganizationOwnerAccessSection>(OrganizationId::require("org-1"))});
        }}));
    tester_->pumpAndSettle();
  }
  void tap(const std::string& semanticsId) {
    // ASSERT_TRUE leaves only this helper on failure, not the calling test, so the id is added to
    // the message to show which tap missed.
    ASSERT_TRUE(tester_->tap(find::semanticsId(semanticsId))) << semanticsId;
    tester_->pumpAndSettle();
  }
  void typeReason(const std::string& text) {
    tester_->enterText(find::byKey("owner-access-reason"), text);
    tester_->pumpAndSettle();
  }
  bool enabled(const std::string& semanticsId) { return tester_->isEnabled(find::semanticsId(semanticsId)); }
  bool showsText(const std::string& text) { return tester_->exists(find::text(text)); }

  std::shared_ptr<RecordingOwnerAccess> port_ = std::make_shared<RecordingOwnerAccess>();
  // Declared before tester_ and therefore destroyed after it, since members are destroyed in
  // reverse order and the tester's container refers to this provider.
  std::unique_ptr<kit::StateProvider<ResolvedPlatformContextState>> state_;
  std::unique_ptr<kit::ui::WidgetTester> tester_;
  bool verify_ = true;
  int stepUps_ = 0;
  int moduleAccessInvalidations_ = 0;
  // Engage it before tapping save; the step-up then stays pending until the test completes it.
  std::optional<kit::Completer<bool>> heldStepUp_;
};

TEST_F(OwnerAccessSectionTest, OnlyAnOperatorWhoIsAnActiveOwnerSeesTheSection) {
  struct Case {
    const char* name;
    ResolvedPlatformContextState state;
    bool shown;
  };
  // Each hidden case changes one thing from the shown one: the role, the active flag, the operator
  // flag, or whether the context is resolved at all.
  const std::vector<Case> cases = {
      {"operator and active owner", resolved("owner", true), true},
      {"operator, member only", resolved("member", true), false},
      {"operator, inactive owner", resolved("owner", true, false), false},
      {"owner without the operator role", resolved("owner", false), false},
      {"still loading", PlatformContextLoading{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The port is shared by all the cases of the loop, so its counter starts again at zero for
    // each of them.
    port_->reads = 0;
    show(c.state);
    EXPECT_EQ(tester_->exists(find::byKey("owner-access-section")), c.shown);
    EXPECT_EQ(port_->reads, c.shown ? 1 : 0) << "nothing is read for somebody who may not see it";
  }
}

TEST_F(OwnerAccessSectionTest, TheSelectionRulesAndTheReasonGate) {
  show();
  EXPECT_TRUE(showsText("Dostęp właścicielski organizacji"));
  // The 4 is the revision of the record as read.
  EXPECT_TRUE(showsText("Efektywny dostęp: Aktywny · 4"));
  EXPECT_TRUE(showsText("Prawo do modułu / W konfiguracji"));
  EXPECT_TRUE(showsText("zz_unnamed")) << "a key without a display name is listed as itself";
  EXPECT_FALSE(enabled("owner-access-configured-devices")) << "not granted: not configurable";
  EXPECT_FALSE(enabled("owner-access-save")) << "no reason yet";
  typeReason("   ");
  EXPECT_FALSE(enabled("owner-access-save")) << "a reason of blanks";

  // customers starts licensed, so this tap removes it, and its configured switch goes disabled
  // with it.
  tap("owner-access-licensed-customers");
  EXPECT_FALSE(enabled("owner-access-configured-customers")) << "ungranting also unconfigures";

  // After this, each of the three available keys is licensed, which is what enables their
  // configured switches.
  tap("owner-access-select-all");
  for (const char* key : {"customers", "devices", "zz_unnamed"}) {
    EXPECT_TRUE(enabled(std::string("owner-access-configured-") + key)) << key;
  }
  EXPECT_TRUE(showsText("Efektywny dostęp: Aktywny · 4")) << "the status stays as read";
  EXPECT_TRUE(port_->saves.empty()) << "select all saves nothing";
}

TEST_F(OwnerAccessSectionTest, ASaveAsksForTheSecondFactorThenShowsTheNextRevisionWithAnEmptyReason) {
  show();
  tap("owner-access-select-all");
  typeReason("  Umowa serwisowa  ");
  tap("owner-access-save");
  EXPECT_EQ(stepUps_, 1);
  ASSERT_EQ(port_->saves.size(), 1u);
  // The save carries the revision that was read, 4, not the one it is going to produce.
  EXPECT_EQ(port_->saves[0].first.revision, 4);
  EXPECT_TRUE(port_->saves[0].second.enabled) << "select all switches owner access on";
  EXPECT_EQ(port_->saves[0].second.licensedModuleKeys, (Keys{"customers", "devices", "zz_unnamed"}));
  EXPECT_EQ(port_->saves[0].second.configuredModuleKeys, (Keys{"customers", "devices", "zz_unnamed"}));
  EXPECT_EQ(port_->saves[0].second.reason, "  Umowa serwisowa  ") << "the port trims";
  EXPECT_EQ(moduleAccessInvalidations_, 1);
  // One read when the section is mounted and one after the save, which brings in revision 5.
  EXPECT_EQ(port_->reads, 2);
  EXPECT_TRUE(showsText("Efektywny dostęp: Aktywny · 5"));
  EXPECT_FALSE(enabled("owner-access-save")) << "the fresh editor's reason is empty";
}

TEST_F(OwnerAccessSectionTest, ARefusedVerificationSavesNothingAndShowsNoError) {
  verify_ = false;
  show();
  typeReason("Zmiana");
  tap("owner-access-save");
  EXPECT_EQ(stepUps_, 1);
  EXPECT_TRUE(port_->saves.empty());
  EXPECT_FALSE(tester_->exists(find::byKey("owner-access-error")));
  // The typed reason survives a declined verification, so the person can try again at once.
  EXPECT_TRUE(enabled("owner-access-save"));
}

TEST_F(OwnerAccessSectionTest, ARefusedSaveShowsTheFailureAndKeepsTheSelectionUntilRetryReadsAgain) {
  port_->refuse = true;
  show();
  // devices starts unlicensed, so this tap grants it. Its configured switch being enabled later is
  // therefore proof that the unsaved selection is still there.
  tap("owner-access-licensed-devices");
  typeReason("Zmiana");
  tap("owner-access-save");
  EXPECT_TRUE(showsText("Nie udało się zapisać. Sprawdź zależności modułów i odśwież przed ponowieniem."));
  EXPECT_TRUE(enabled("owner-access-configured-devices")) << "the selection stays";
  // Nothing was stored, so module access has no reason to be recomputed.
  EXPECT_EQ(moduleAccessInvalidations_, 0);
  tap("owner-access-save-retry");
  // Retry goes back to the port for a second read. The refused save left the record at revision 4.
  EXPECT_EQ(port_->reads, 2);
  EXPECT_TRUE(enabled("owner-access-configured-devices")) << "the same revision keeps the editor";
}

TEST_F(OwnerAccessSectionTest, ASaveWhoseContextMovedDuringTheVerificationIsDropped) {
  // Holds the verification open so that the context can change while the save is waiting for it.
  heldStepUp_.emplace();
  show();
  typeReason("Zmiana");
  tap("owner-access-save");
  EXPECT_FALSE(enabled("owner-access-licensed-devices")) << "every control is disabled while saving";
  EXPECT_TRUE(showsText("Zapisywanie..."));
  auto epoch = tester_->container().read(sessionAuthEpochProvider.notifier());
  // The epoch moves before the verification completes. The order is the point of the test: the
  // answer is a yes, so only the changed epoch can keep the save from going out.
  epoch->setState(tester_->container().read(sessionAuthEpochProvider) + 1);
  heldStepUp_->complete(true);
  tester_->pumpAndSettle();
  EXPECT_TRUE(port_->saves.empty()) << "another sign-in: nothing is sent";
  EXPECT_FALSE(tester_->exists(find::byKey("owner-access-error")));
}

}  // namespace
}  // namespace talvaris::organization_people
