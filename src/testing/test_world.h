// TestWorld: the shared world of the application's tests. A manual event loop (virtual clock), the fake
// backend with a real backend client over it, and a provider container bound to both, whose signed-in
// user the test sets by hand. Tests that need more keep their own few lines on top of it.
//
//   talvaris::testing::TestWorld world;
//   world.signInWithOrganization();  // user p1, owner of organization o1 (a membership row)
//   world.signIn(talvaris::testing::testProfile("p2"));
//   world.container.read(talvaris::resolvedPlatformContextProvider);
//
// With `TestSession::backend` the session is the real one: the client keeps its session in
// `sessionStorage`, signs in against the fake backend's auth users, and the container's session
// controller publishes the user; `startApplication()` starts the application as its entry does.
//
//   talvaris::testing::TestWorld world(talvaris::testing::TestSession::backend);
//   world.startApplication();
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider_container.h"
#include "src/core/app_user.h"
#include "src/core/ids.h"
#include "src/testing/test_ids.h"

namespace kit::backend {
class Client;
class MemorySessionStorage;
}  // namespace kit::backend

namespace talvaris::testing {

enum class TestSession {
  handSet,  // the test publishes the signed-in user (signIn, setSignedInUser, signOut)
  backend,  // the session controller signs in against the fake backend
};

class TestWorld {
 public:
  // `extra` overrides come first, so a test can bind what it needs in place of the world's defaults.
  explicit TestWorld(std::vector<kit::Override> extra = {});
  explicit TestWorld(TestSession session, std::vector<kit::Override> extra = {});
  virtual ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  // A start of the application (TestSession::backend only): a new client restores what `sessionStorage`
  // holds, then a new container (the old one and its state are gone) reads the signed-in user; the
  // loop runs until idle after each step. The world's container and client are the new ones.
  void startApplication();

  // The hand-set session only (a StateError otherwise):
  // Publishes AppUser{profileId, firstName, "Nowak", profileId + "@example.com", active} and runs the
  // loop until idle.
  void signIn(const ProfileId& profileId, const std::string& firstName = "Ala");
  void signOut();
  // Publishes the user without running the loop, for tests that look at what happens before it runs.
  void setSignedInUser(std::optional<AppUser> user);
  // The signed-in user's id, none when signed out.
  std::optional<ProfileId> signedInUserId();

  // Adds a row to `organization_memberships` (ids counting from 1).
  void addMembership(const ProfileId& profileId, const OrganizationId& organizationId,
                     const std::string& role = "member", bool active = true,
                     std::optional<CustomerId> customerId = std::nullopt);
  // A membership row, then the sign-in: the usual start of a test of an organization's workspace.
  void signInWithOrganization(const ProfileId& profileId = testProfile("p1"),
                              const OrganizationId& organizationId = testOrganization("o1"),
                              const std::string& role = "owner");

  // The calls made to one RPC so far.
  std::size_t rpcCalls(const std::string& name) const;

  kit::ManualEventLoop loop;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend;
  // Where the client keeps its session (used by the client with TestSession::backend).
  std::shared_ptr<kit::backend::MemorySessionStorage> sessionStorage;
  std::shared_ptr<kit::backend::Client> client;

 private:
  std::vector<kit::Override> containerOverrides() const;
  void requireHandSet() const;

  TestSession session_;
  std::vector<kit::Override> extra_;
  kit::StateProvider<std::optional<AppUser>> signedIn_;
  // Replaced in place by startApplication, so that `container` keeps naming the live one.
  std::optional<kit::ProviderContainer> owned_;
  int nextMembershipRowId_ = 1;

 public:
  kit::ProviderContainer& container;
};

}  // namespace talvaris::testing
