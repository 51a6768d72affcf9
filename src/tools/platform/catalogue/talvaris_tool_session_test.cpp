// The tool session snapshot and port: loading, signed in, inactive after sign-out, no emit on an equal
// rebuild, and a reload. (A blank profile id cannot be built: ProfileId refuses it.)
#include "src/tools/platform/catalogue/talvaris_tool_session.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {
namespace {

using Identity = kit::AsyncValue<std::optional<PlatformIdentity>>;

// The names and the email can stay empty because the snapshot reads nothing but the id of the
// person.
Identity personWithId(const std::string& id) {
  PlatformIdentity person{.id = ProfileId::require(id), .firstName = "", .lastName = "", .email = ""};
  return Identity::data(std::optional<PlatformIdentity>(person));
}

TEST(ToolSessionSnapshotTest, SnapshotTable) {
  struct Case {
    const char* name;
    Identity identity;
    bool initialized;
    std::string fingerprint;
  };
  // A fingerprint reads status, subject, epoch. Without a subject the middle part is empty, hence
  // the two colons in "loading::4". The id " p-1 " is padded to show that the subject is trimmed.
  const Case cases[] = {
      {"not initialized", personWithId("p-1"), false, "loading::4"},
      {"identity loading", Identity::loading(), true, "loading::4"},
      {"reload keeps loading", Identity::loading().copyWithPrevious(personWithId("p-1")), true, "loading::4"},
      {"identity error", Identity::error(std::make_exception_ptr(kit::StateError("x"))), true, "error::4"},
      {"signed in", personWithId(" p-1 "), true, "signedIn:p-1:4"},
      {"no identity", Identity::data(std::nullopt), true, "inactive::4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(talvarisToolSessionSnapshot(4, c.identity, c.initialized).fingerprint(), c.fingerprint);
  }
}

TEST(ToolSessionAdapterTest, EmitsOnlyRealChangesAndListenersSeeTheNewSnapshot) {
  kit::ManualEventLoop loop;
  TalvarisToolSessionAdapter adapter;
  std::vector<std::string> seen;
  // The first check inside the listener holds only if `update` stores the snapshot before it
  // publishes it. The subscription is kept in `sub` so that it lasts for the whole test.
  kit::Subscription sub = adapter.changes().listen([&](const ToolSessionSnapshot& s) {
    EXPECT_EQ(adapter.current().fingerprint(), s.fingerprint());
    seen.push_back(s.fingerprint());
  });
  // This first update is expected in `seen`, so a new adapter's default snapshot must have a
  // fingerprint other than "loading::0".
  adapter.update({ToolSessionStatus::loading, std::nullopt, 0});
  adapter.update({ToolSessionStatus::signedIn, "p-1", 1});
  adapter.update({ToolSessionStatus::signedIn, "p-1", 1});  // a rebuild of the providers
  adapter.update({ToolSessionStatus::loading, std::nullopt, 1});
  adapter.update({ToolSessionStatus::signedIn, "p-1", 1});  // a reload ends where it began
  adapter.update({ToolSessionStatus::inactive, std::nullopt, 2});
  // Six updates give five entries. Only the direct repeat is dropped; "signedIn:p-1:1" comes a
  // second time because loading lay between, and the comparison looks no further back than the
  // current snapshot.
  EXPECT_EQ(seen, (std::vector<std::string>{"loading::0", "signedIn:p-1:1", "loading::1", "signedIn:p-1:1",
                                            "inactive::2"}));
}

TEST(ToolSessionPortProviderTest, FollowsTheSessionProviders) {
  // Declared before the container, so the loop is destroyed after it.
  kit::ManualEventLoop loop;
  kit::ProviderContainer container({currentPlatformIdentityProvider.overrideWithValue(
      PlatformIdentity{.id = ProfileId::require("p-9"), .firstName = "", .lastName = "", .email = ""})});
  std::shared_ptr<ToolSessionPort> port = container.read(talvarisToolSessionPortProvider);
  loop.runUntilIdle();
  // The person is already there through the override, yet the port reports loading, because the
  // session is not initialised.
  EXPECT_EQ(port->current().fingerprint(), "loading::0");
  container.read(sessionInitializedProvider.notifier())->setState(true);
  loop.runUntilIdle();
  EXPECT_EQ(port->current().fingerprint(), "signedIn:p-9:0");
  // The person stays the same here. The epoch alone changes the fingerprint, and that is enough to
  // publish a new snapshot.
  container.read(sessionAuthEpochProvider.notifier())->setState(1);
  loop.runUntilIdle();
  EXPECT_EQ(port->current().revision, 1);
}

}  // namespace
}  // namespace talvaris
