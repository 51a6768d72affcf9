// Test-only: the screen world of the workforce screens: a headless tester in one organization with a
// role, capability keys and module access, the workforce fakes, a party directory, invitation sources and
// a fixed clock, and a page (MaterialApp home) built from the captured scope.
//
//   WorkforceScreens app;
//   app.start([](const WorkforceScope& scope) { return make<WorkforceTimeSection>(...); }, "member");
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/time/testing/fake_clock.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/app_user.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/organizations/scope_record.h"

namespace talvaris::workforce::testing {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Mounts one workforce screen over in-memory sources and drives it by key, text or semantics id. A
// test fills the fakes, startKeys and extra first and then calls start, which gathers the
// overrides, creates the tester, sets the context and keys and mounts the screen last. The other
// helpers use that tester, so start has to run before them. The fakes record their arguments and
// answer with futures that are already complete; the fixture shares ownership of them, so a test
// can inspect or refill them while the screen is up.
class FakeCreateSource final : public AccessInvitationCreateSource {
 public:
  kit::Future<AccessInvitationCreateResult> create(AccessInvitationCreateRequest request) override {
    requests.push_back(request);
    // The request is recorded before this check, so it counts even with nothing queued. Results
    // are used up from the front: with two queued, the third call gets a default-constructed one.
    if (results.empty()) return kit::Future<AccessInvitationCreateResult>::ready({});
    AccessInvitationCreateResult next = results.front();
    results.erase(results.begin());
    return kit::Future<AccessInvitationCreateResult>::ready(std::move(next));
  }
  std::vector<AccessInvitationCreateRequest> requests;
  std::vector<AccessInvitationCreateResult> results;
};

class FakeLifecycleSource final : public AccessInvitationLifecycleSource {
 public:
  // Answers with the rows as they are at the time of the call, so a test can change them between
  // two loads.
  kit::Future<AccessInvitationListResult> list(OrganizationId organizationId) override {
    lists.push_back(organizationId.value());
    return kit::Future<AccessInvitationListResult>::ready({.outcome = AccessInvitationLifecycleOutcome::ready,
                                                           .organizationId = organizationId,
                                                           .invitations = rows});
  }
  // Reports success for whatever id it gets and leaves `rows` alone; a test that expects the
  // invitation to be gone after a reload has to remove the row itself.
  kit::Future<AccessInvitationRevokeResult> revoke(InvitationId invitationId) override {
    revokes.push_back(invitationId.value());
    return kit::Future<AccessInvitationRevokeResult>::ready(
        {.outcome = AccessInvitationLifecycleOutcome::revoked,
         .invitationId = invitationId,
         .revoked = true});
  }
  std::vector<AccessInvitation> rows;
  std::vector<std::string> lists;
  std::vector<std::string> revokes;
};

using Screen = std::function<WidgetPtr(const WorkforceScope&)>;

// Members are destroyed in reverse order, so the tester goes before the clock and fakes declared
// above it.
struct WorkforceScreens : WorkforceTestSources {
  std::shared_ptr<kit::testing::FakeClock> clock =
      std::make_shared<kit::testing::FakeClock>(kit::parseIso8601("2026-03-16T10:00:00Z"));
  std::shared_ptr<talvaris::parties::testing::FakePartyDirectory> parties =
      std::make_shared<talvaris::parties::testing::FakePartyDirectory>();
  std::shared_ptr<FakeCreateSource> creates = std::make_shared<FakeCreateSource>();
  std::shared_ptr<FakeLifecycleSource> lifecycle = std::make_shared<FakeLifecycleSource>();
  std::set<std::string> startKeys;   // the member's capability keys from the start
  // Read once in start; bindings added later have no effect.
  std::vector<kit::Override> extra;  // further bindings (the composition's hooks)
  std::unique_ptr<kit::ui::WidgetTester> tester;
  WorkforceScope scope;

  void start(Screen screen, const std::string& role = "owner") {
    std::vector<kit::Override> all = overrides();
    all.insert(all.end(), extra.begin(), extra.end());
    // The cast hands the provider the interface type, while the fixture keeps the concrete fake
    // for the test's own use.
    all.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(clock)));
    all.push_back(currentUserProvider.overrideWithValue(
        std::optional<AppUser>(AppUser{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com"})));
    all.push_back(parties::partyDirectoryProvider.overrideWithValue(
        std::static_pointer_cast<parties::PartyDirectory>(parties)));
    all.push_back(accessInvitationCreateSourceProvider.overrideWithValue(
        std::static_pointer_cast<AccessInvitationCreateSource>(creates)));
    all.push_back(accessInvitationLifecycleSourceProvider.overrideWithValue(
        std::static_pointer_cast<AccessInvitationLifecycleSource>(lifecycle)));
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 1800}, .overrides = all});
    // The state lives in the tester's container, so it can be set only once the tester exists. The
    // scope is read after both writes and a pump, so that it reflects the chosen role and keys.
    tester->container().read(context.notifier())->setState(workforceContext(role));
    tester->container().read(keys.notifier())->setState(startKeys);
    tester->pump();
    scope = readScopeRecord(tester->container());
    // The page builder keeps this copy. After switchOrganization it still passes the starting
    // scope, which lets a test see how a screen behaves when its scope is no longer the current
    // one.
    const WorkforceScope captured = scope;
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [screen, captured](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = screen(captured)});
        }}));
    tester->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester->exists(find::text(text)); }
  bool has(const std::string& key) { return tester->exists(find::byKey(Key(key))); }
  bool enabled(const std::string& key) { return tester->isEnabled(find::byKey(Key(key))); }
  void tap(const std::string& key) {
    // ASSERT_TRUE leaves this helper but not the calling test, whose next statement still runs.
    ASSERT_TRUE(tester->tap(find::byKey(Key(key)))) << key;
    tester->pumpAndSettle();
  }
  // Scrolls the page until the control shows, then taps it.
  // A negative `delta` scrolls up.
  void scrollAndTap(const std::string& key, double delta = 400) {
    ASSERT_TRUE(tester->scrollUntilVisible(find::byKey(Key(key)), delta)) << key;
    tap(key);
  }
  void tapText(const std::string& text) {
    ASSERT_TRUE(tester->tap(find::text(text))) << text;
    tester->pumpAndSettle();
  }
  // Finds the field by semantics id, not by widget key as tap does. It pumps once without
  // settling, so work that waits for later frames may still be pending.
  void type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(tester->enterText(find::semanticsId(field), text)) << field;
    tester->pump();
  }
  // The new context has the owner role whatever role start was given; the `scope` member keeps the
  // first organization.
  void switchOrganization() {
    tester->container().read(context.notifier())->setState(workforceContext("owner", kOtherOrg));
    tester->pumpAndSettle();
  }
};

}  // namespace talvaris::workforce::testing
