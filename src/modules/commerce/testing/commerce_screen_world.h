// The world of a commerce screen test: the fake commerce source and acting context, a recorded access
// refresh, checkout opener and URL launcher, a host lifecycle to resume, the platform locale, and the
// headless tester that shows one commerce screen inside a material app.
//
//   fakes::CommerceScreenWorld world;
//   world.commerce->snapshot = fakes::commerceSnapshot();
//   world.start(make<OrganizationCommercePage>());
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/os/testing/fake_platform_state.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/commerce/logic/checkout_opener.h"
#include "src/modules/commerce/logic/commerce_access_refresh.h"
#include "src/modules/commerce/testing/commerce_fakes.h"

namespace talvaris::commerce::fakes {

// An offer entry: a paid offer of 100.00 PLN unless the calculation says otherwise.
inline kit::Json offerEntry(const std::string& id, kit::Json calculation = kit::Json::object(),
                            kit::Json extra = kit::Json::object()) {
  // The price stands here twice, as 10000 minor units and as 100, and neither is derived from the
  // other. A test that changes one has to pass the other too if they are to agree.
  kit::JsonObjectBuilder calc(kit::Json{{"amountMinor", 10000},
                                        {"currency", "PLN"},
                                        {"finalPrice", 100},
                                        {"billingPeriod", "month"},
                                        {"billingModel", "finite"}});
  // Members are set one by one over the defaults: passing only {"billingPeriod", "year"} keeps the
  // amount, the currency and the billing model.
  for (const kit::JsonMember& member : calculation.members()) calc.set(member.key, member.value);
  // The plan name follows the id, so offerEntry("a") shows as "Plan a" and several entries on one
  // screen can be told apart.
  kit::JsonObjectBuilder entry(kit::Json{
      {"offer", kit::Json{{"id", id}, {"commerce_revision", 3}, {"plan_name_snapshot", "Plan " + id}}},
      {"calculation", calc.build()},
      {"modules", kit::Json::array({kit::Json{{"module_key_snapshot", "devices"}}})}});
  // The merge is one level deep: an extra "offer" takes the place of the whole offer object, its
  // id and revision included.
  for (const kit::JsonMember& member : extra.members()) entry.set(member.key, member.value);
  return entry.build();
}

// An order of 100 PLN whose access runs from 1 December 2026 to 1 January 2027. The status is
// taken as given, and extra can set any member over these, the id included.
inline kit::Json orderRow(const std::string& id, const std::string& status,
                          kit::Json extra = kit::Json::object()) {
  kit::JsonObjectBuilder order(kit::Json{{"id", id},
                                         {"status", status},
                                         {"plan_name_snapshot", "Order plan " + id},
                                         {"gross_total", 100},
                                         {"currency", "PLN"},
                                         {"access_starts_at", "2026-12-01T00:00:00Z"},
                                         {"access_ends_at", "2027-01-01T00:00:00Z"}});
  for (const kit::JsonMember& member : extra.members()) order.set(member.key, member.value);
  return order.build();
}

// Ties the fakes to one running screen. Set replies and extra overrides first, then call start;
// the helpers below it use tester without a check and need it to exist. The overrides capture
// this, so the world must stay at its address for as long as a tester or host window uses them.
struct CommerceScreenWorld : CommerceSources {
  // The backend of what the screens read beside the commerce ports (the personal account's frame).
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::testing::FakePlatformState> platform =
      std::make_shared<kit::testing::FakePlatformState>();
  // Organization ids in the order their access refresh was asked for; a repeated request adds a
  // repeated id.
  std::vector<std::string> refreshedFor;
  // Addresses handed to the checkout opener, oldest first.
  std::vector<std::string> opened;
  // Read when screenOverrides runs, so an entry added after start does not reach the running
  // tester.
  std::vector<kit::Override> extra;
  // Null until start. Declared last, so it is destroyed first, while the recorders and fakes its
  // overrides refer to are still alive.
  std::unique_ptr<kit::ui::WidgetTester> tester;

  // The fakes, the recorders and the extra overrides, for a tester or a host window of one's own.
  std::vector<kit::Override> screenOverrides() {
    std::vector<kit::Override> all = overrides();
    all.push_back(commerceAccessRefreshProvider.overrideWithValue(std::function<void(const OrganizationId&)>(
        [this](const OrganizationId& id) { refreshedFor.push_back(id.value()); })));
    // The opener only notes the address and reports success at once, so no checkout page is
    // opened.
    all.push_back(checkoutOpenerProvider.overrideWithValue(CheckoutOpener([this](std::string address) {
      opened.push_back(std::move(address));
      return kit::Future<void>::ready();
    })));
    all.push_back(
        appLifecycleProvider.overrideWithValue(std::static_pointer_cast<kit::AppLifecycle>(platform)));
    // The platform language stays Polish whatever locale start is given; that locale goes to the
    // tester alone.
    all.push_back(platformLanguageTagProvider.overrideWithValue(std::string("pl-PL")));
    kit::backend::Config config = backend->config();
    // Each call makes a new in-memory session store, so two testers built from the same world
    // share the backend but not a stored session.
    config.auth.storage = std::make_shared<kit::backend::MemorySessionStorage>();
    all.push_back(backendClientProvider.overrideWithValue(kit::backend::Client::create(config, backend)));
    for (kit::Override& o : extra) all.push_back(o);
    return all;
  }
  // Builds a new tester in place of any earlier one and returns once the first frames have
  // settled, so a test can look for widgets straight away.
  void start(kit::ui::WidgetPtr screen, const std::string& locale = "en", kit::ui::Size size = {1200, 4000}) {
    std::vector<kit::Override> all = screenOverrides();
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = size, .locale = locale, .overrides = all});
    tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [screen](kit::ui::BuildContext&) { return screen; }}));
    tester->pumpAndSettle();
  }
  // The acting context override watches this provider, so writing its state switches role or
  // organization under the running screen. The role must be one membershipRoleFromWire accepts,
  // because commerceContext takes the value of its result.
  void actAs(const std::string& role, const std::string& organization = kOrg) {
    tester->container()
        .read(context.notifier())
        ->setState(commerceContext(role, OrganizationId::require(organization)));
    tester->pumpAndSettle();
  }
  void bumpEpoch() {
    auto epoch = tester->container().read(sessionAuthEpochProvider.notifier());
    // One above the current value, so each bump is a change: from 4 it goes to 5, and a second
    // call to 6.
    epoch->setState(epoch->state() + 1);
    tester->pumpAndSettle();
  }
  bool has(const std::string& key) { return tester->exists(kit::ui::find::byKey(kit::ui::Key(key))); }
  bool shows(const std::string& text) { return tester->exists(kit::ui::find::text(text)); }
  bool enabled(const std::string& key) { return tester->isEnabled(kit::ui::find::byKey(kit::ui::Key(key))); }
  bool tap(const std::string& key) {
    // The result is kept before pumping, since settling may remove or rebuild the tapped widget.
    // Frames are pumped even when the tap reports false.
    const bool tapped = tester->tap(kit::ui::find::byKey(kit::ui::Key(key)));
    tester->pumpAndSettle();
    return tapped;
  }
};

}  // namespace talvaris::commerce::fakes
