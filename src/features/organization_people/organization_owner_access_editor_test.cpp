// The owner-access editor: licensing and configuring keep the configured set within the licensed one,
// nothing is saved without a reason, and a save sends the selection against the record it was read from.
#include "src/features/organization_people/organization_owner_access_editor.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/organizations/people/organization_owner_access.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;
using Keys = std::set<std::string>;

// Checks the selection rules on plain values, then drives the real editor in a widget tester
// against a recording port. The fixture mounts the editor and settles it, so each widget test
// starts after the first read. The tests then tap and type by widget key and look at what the port
// received and what the form shows.
TEST(OwnerAccessSelection, ConfiguredStaysWithinLicensed) {
  const OwnerAccessSelection start{{"customers", "devices"}, {"customers", "devices"}};
  EXPECT_EQ(start.withLicensed("devices", false).configured, Keys{"customers"});
  EXPECT_EQ(start.withConfigured("rentals", true).configured, (Keys{"customers", "devices"}))
      << "an unlicensed key cannot be configured";
  // The order matters: the license has to be there before the key can be configured.
  EXPECT_EQ(start.withLicensed("rentals", true).withConfigured("rentals", true).configured,
            (Keys{"customers", "devices", "rentals"}));
}

// Stands in for the backend with futures that are already complete, so one settle carries a whole
// read or save through. The test holds the same object and inspects its counters.
struct RecordingOwnerAccess final : OrganizationOwnerAccessPort {
  int reads = 0;
  std::vector<std::pair<OrganizationOwnerAccess, OrganizationOwnerAccessChange>> saves;
  bool refuse = false;
  kit::Future<OrganizationOwnerAccess> read(std::string organizationId) override {
    ++reads;
    // The customers module is licensed and configured, while devices is only available. Every read
    // gives revision 4.
    return kit::Future<OrganizationOwnerAccess>::ready(
        {organizationId, 4, "v4", true, false, {"customers"}, {"customers"}, {"customers", "devices"}});
  }
  kit::Future<OrganizationOwnerAccess> save(OrganizationOwnerAccess access,
                                            OrganizationOwnerAccessChange change) override {
    // Recorded before the refusal, so a refused save is counted too.
    saves.emplace_back(access, change);
    if (refuse) {
      // The error travels in the future and is thrown at the editor's co_await, inside its try
      // block.
      return kit::Future<OrganizationOwnerAccess>::failed(std::make_exception_ptr(kit::StateError("stale")));
    }
    return kit::Future<OrganizationOwnerAccess>::ready(access);
  }
};

class OwnerAccessEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::ui::WidgetTester::Options options{.surfaceSize = {1200, 1000}, .locale = "en"};
    // Cast to the interface pointer, the type the provider holds; the editor and the test share
    // one port.
    options.overrides = {organizationOwnerAccessPortProvider.overrideWithValue(
        std::shared_ptr<OrganizationOwnerAccessPort>(port_))};
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<OrganizationOwnerAccessEditor>("org-1")});
        }}));
    tester_->pumpAndSettle();
  }
  // Settles after the tap, so a control that the tap enables is ready for the next one. A failed
  // ASSERT leaves only this helper, not the calling test.
  void tap(const std::string& key) {
    ASSERT_TRUE(tester_->tap(find::byKey(key))) << key;
    tester_->pumpAndSettle();
  }
  std::shared_ptr<RecordingOwnerAccess> port_ = std::make_shared<RecordingOwnerAccess>();
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(OwnerAccessEditorTest, SavesTheSelectionWithAReasonAndReadsAgain) {
  EXPECT_TRUE(tester_->exists(find::text("Owner access is not in force.")));
  EXPECT_FALSE(tester_->isEnabled(find::byKey("owner-access-save"))) << "no reason yet";
  // Devices is not licensed yet, so its second box has no callback.
  EXPECT_FALSE(tester_->isEnabled(find::semanticsId("owner-access-configured-devices")));
  tap("owner-access-licensed-devices");
  tap("owner-access-configured-devices");
  // The padding does not count towards the length: 19 characters typed, 15 after trimming.
  tester_->enterText(find::byKey("owner-access-reason"), "  Umowa serwisowa  ");
  tester_->pumpAndSettle();
  tap("owner-access-save");
  ASSERT_EQ(port_->saves.size(), 1u);
  EXPECT_EQ(port_->saves[0].first.revision, 4);
  EXPECT_EQ(port_->saves[0].second.licensedModuleKeys, (Keys{"customers", "devices"}));
  EXPECT_EQ(port_->saves[0].second.configuredModuleKeys, (Keys{"customers", "devices"}));
  // One read when the editor was mounted and one after the save invalidated the provider.
  EXPECT_EQ(port_->reads, 2) << "the record is read again after a save";
}

TEST_F(OwnerAccessEditorTest, ARefusedSaveShowsTheFailureAndKeepsTheSelection) {
  port_->refuse = true;
  tap("owner-access-licensed-devices");
  tester_->enterText(find::byKey("owner-access-reason"), "Zmiana");
  tester_->pumpAndSettle();
  tap("owner-access-save");
  EXPECT_TRUE(tester_->exists(find::byKey("owner-access-error")));
  // The record licenses customers only, so this box can be enabled only if the draft survived the
  // refusal.
  EXPECT_TRUE(tester_->isEnabled(find::semanticsId("owner-access-configured-devices")));
}

}  // namespace
}  // namespace talvaris
