// The customer card screens under test (tests and screenshots only): a Material app whose home gives a
// context to open dialogs from, an active context the test changes, capability keys it sets, the
// customers module's access decision, the scripted card store and party directory.
//
//   testing::CustomerCardScreenWorld world;
//   world.card(testing::customerCardRead());
//   kit::spawn(showCustomerCardRecordDialog(*world.home, {.scope = world.scope(), .read = ...}));
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/testing/customer_card_fixtures.h"
#include "src/modules/customers/testing/fake_customer_card_store.h"
#include "src/modules/customers/ui/customer_card_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::customers::testing {

// The card of the fixtures as read (revision 4, managed, not archived).
inline CustomerCardRead customerCardRead(std::int64_t revision = 4) {
  // The fixture goes through readCustomerCardReply, the reader of real replies, with the same ids
  // the JSON carries, so screens get a card in the form that reader produces.
  return readCustomerCardReply(customerCardJson(revision), CustomerId::require(kCardCustomer),
                               OrganizationId::require(kCardOrg));
}

// The state and fakes a test steers. They sit in a base because base members are constructed
// before `tester`, whose construction already calls overrides(), and are destroyed after it.
struct CustomerCardScreenSources {
  kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization(kCardOrg), "owner"));
  }};
  // Empty by default, so what the member may do comes from the role alone until setRole passes
  // keys.
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  // Set to false through its notifier to have the customers module refused as not enabled.
  kit::StateProvider<bool> customersAllowed{[](kit::Ref&) { return true; }};
  std::shared_ptr<FakeCustomerCardStore> store = std::make_shared<FakeCustomerCardStore>();
  std::shared_ptr<talvaris::parties::testing::FakePartyDirectory> directory =
      std::make_shared<talvaris::parties::testing::FakePartyDirectory>();

  // Each override captures `this`, so the object must stay at one address for as long as a
  // container uses them. Context, keys and the access switch are watched, so a change of state
  // reaches the providers; the store and directory are fixed objects whose content the test
  // changes.
  std::vector<kit::Override> overrides() {
    return {activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                [this](kit::Ref& ref) { return kit::Future<std::set<std::string>>::ready(ref.watch(keys)); }),
            currentModuleAccessProvider.overrideWith(
                [this](kit::Ref& ref, const ModuleKey& key) -> kit::Future<ModuleAccessDecision> {
                  // The key is compared first, so decisions for other modules neither watch the
                  // switch nor change with it; they are allowed in either state.
                  if (key == customersModuleKey && !ref.watch(customersAllowed))
                    return kit::Future<ModuleAccessDecision>::ready(
                        ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
                  return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
                }),
            customerCardStoreProvider.overrideWith(
                [this](kit::Ref&) -> std::shared_ptr<CustomerCardStore> { return store; }),
            parties::partyDirectoryProvider.overrideWith(
                [this](kit::Ref&) -> std::shared_ptr<parties::PartyDirectory> { return directory; })};
  }
};

// Mounts the app on construction and settles it, so a test can open dialogs from `home` at once.
// The helpers that change something settle the frames too, so an expectation can follow directly.
struct CustomerCardScreenWorld : CustomerCardScreenSources {
  explicit CustomerCardScreenWorld(std::string locale = "en", kit::ui::Size size = {1200, 1000},
                                   std::vector<kit::Override> extra = {})
      : tester(options(std::move(locale), size, std::move(extra))) {
    // Scripted before the first frame, so that a read made while pumping finds a card; without one
    // the fake store answers with a failure.
    store->card = customerCardRead();
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [this](kit::ui::BuildContext& c) -> kit::ui::WidgetPtr {
          // Set again at each build of the home, so the pointer follows the latest context.
          home = &c;
          return kit::ui::make<kit::ui::material::Scaffold>(
              kit::ui::material::ScaffoldOptions{.body = kit::ui::make<kit::ui::SizedBox>(10, 10)});
        }}));
    tester.pumpAndSettle();
  }

  // The customer is fixed to the fixtures' one; the record is read from the container anew at each
  // call, so take the scope after setting context or role.
  CustomerCardScope scope() {
    return {.record = readScopeRecord(tester.container()), .customerId = CustomerId::require(kCardCustomer)};
  }
  // nullopt stands for no active organization context.
  void setContext(std::optional<PlatformContext> next) {
    tester.container().read(context.notifier())->setState(std::move(next));
    tester.pumpAndSettle();
  }
  // Keys are set first and setContext does the pumping, so the screens settle once with both in
  // place. Leaving `memberKeys` out clears the keys of an earlier call, and the context returns to
  // kCardOrg.
  void setRole(const std::string& role, std::set<std::string> memberKeys = {}) {
    tester.container().read(keys.notifier())->setState(std::move(memberKeys));
    setContext(talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization(kCardOrg), role));
  }
  bool shows(const std::string& text) { return tester.exists(kit::ui::find::text(text)); }
  bool has(const std::string& key) { return tester.exists(kit::ui::find::byKey(key)); }
  void tap(const std::string& key) {
    tester.tap(kit::ui::find::byKey(key));
    tester.pumpAndSettle();
  }

  // Declared in the derived struct so that it is destroyed before the providers and fakes its
  // overrides point to.
  kit::ui::WidgetTester tester;
  // Initialised after `tester`; the constructor body pumps later still, so the null does not
  // overwrite the context the home builder stores.
  kit::ui::BuildContext* home = nullptr;

 private:
  // Runs while `tester` is being constructed, so it may use the base's members but neither
  // `tester` nor `home`.
  kit::ui::WidgetTester::Options options(std::string locale, kit::ui::Size size,
                                         std::vector<kit::Override> extra) {
    // The world's own overrides come first and the test's extra ones after them.
    std::vector<kit::Override> o = overrides();
    for (kit::Override& e : extra) o.push_back(std::move(e));
    return {.surfaceSize = size, .locale = std::move(locale), .overrides = std::move(o)};
  }
};

}  // namespace talvaris::customers::testing
