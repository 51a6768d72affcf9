// The shared test world.
#include "src/testing/test_world.h"

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/session_storage.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"

namespace talvaris::testing {

namespace {

// The fake backend supplies the configuration and is also handed to the client as its transport.
// Only a backend session gets the given storage. A hand-set world leaves the configured default,
// so `sessionStorage` stays out of its client.
std::shared_ptr<kit::backend::Client> makeWorldClient(
    TestSession session, const std::shared_ptr<kit::backend::testing::FakeBackend>& backend,
    const std::shared_ptr<kit::backend::MemorySessionStorage>& storage) {
  kit::backend::Config config = backend->config();
  if (session == TestSession::backend) config.auth.storage = storage;
  return kit::backend::Client::create(config, backend);
}

}  // namespace

TestWorld::TestWorld(std::vector<kit::Override> extra) : TestWorld(TestSession::handSet, std::move(extra)) {}

// Members initialize in the header's order, not this list's. `containerOverrides()` reads
// `client`, `session_`, `extra_` and `signedIn_`, so `owned_` must stay declared after them, and
// `container` after `owned_`.
TestWorld::TestWorld(TestSession session, std::vector<kit::Override> extra)
    : backend(std::make_shared<kit::backend::testing::FakeBackend>()),
      sessionStorage(std::make_shared<kit::backend::MemorySessionStorage>()),
      client(makeWorldClient(session, backend, sessionStorage)),
      session_(session),
      extra_(std::move(extra)),
      signedIn_([](kit::Ref&) { return std::optional<AppUser>(); }),
      owned_(std::in_place, containerOverrides()),
      container(*owned_) {}

TestWorld::~TestWorld() = default;

// Built afresh for each container, because `startApplication` replaces `client` in between. The
// hand-set override captures `this`, which holds because the world can't be copied.
std::vector<kit::Override> TestWorld::containerOverrides() const {
  std::vector<kit::Override> overrides = extra_;
  overrides.push_back(backendClientProvider.overrideWithValue(client));
  if (session_ == TestSession::handSet) {
    overrides.push_back(
        currentUserProvider.overrideWith([this](kit::Ref& ref) { return ref.watch(signedIn_); }));
    overrides.push_back(currentSessionIdentityProvider.overrideWith(projectCurrentSessionIdentity));
  }
  return overrides;
}

// Guards the setters of `signedIn_`: with a backend session no provider watches it, so a value set
// there would go unnoticed.
void TestWorld::requireHandSet() const {
  if (session_ != TestSession::handSet)
    throw kit::StateError("TestWorld: the backend session signs in through the session controller");
}

void TestWorld::startApplication() {
  if (session_ != TestSession::backend)
    throw kit::StateError("TestWorld: startApplication needs TestSession::backend");
  // From here to `emplace` the `container` reference names no live object, so nothing the loop
  // runs in between may use it.
  owned_.reset();  // the old application's providers go first, then its client
  client = makeWorldClient(session_, backend, sessionStorage);
  // Restoring runs to idle before the new container exists, so its providers start from a client
  // that has already loaded the stored session.
  kit::spawn(client->auth().initialize());
  loop.runUntilIdle();
  // `emplace` constructs in the optional's own storage, which is why the `container` reference is
  // valid again without rebinding.
  owned_.emplace(containerOverrides());
  (void)container.read(currentUserProvider);
  loop.runUntilIdle();
}

void TestWorld::signIn(const ProfileId& profileId, const std::string& firstName) {
  requireHandSet();
  container.read(signedIn_.notifier())
      ->setState(AppUser{profileId, firstName, "Nowak", profileId.value() + "@example.com", true});
  loop.runUntilIdle();
}

void TestWorld::setSignedInUser(std::optional<AppUser> user) {
  requireHandSet();
  container.read(signedIn_.notifier())->setState(std::move(user));
}

void TestWorld::signOut() {
  requireHandSet();
  container.read(signedIn_.notifier())->setState(std::nullopt);
  loop.runUntilIdle();
}

// Reads the public provider rather than `signedIn_`, so it answers for both kinds of session.
std::optional<ProfileId> TestWorld::signedInUserId() {
  const std::optional<AppUser>& user = container.read(currentUserProvider);
  return user ? std::optional(user->id) : std::nullopt;
}

// The table is written whole, so the existing rows are copied first and the new one appended. A
// missing table starts from an empty list.
void TestWorld::addMembership(const ProfileId& profileId, const OrganizationId& organizationId,
                              const std::string& role, bool active, std::optional<CustomerId> customerId) {
  kit::JsonArrayBuilder rows;
  try {
    rows = kit::JsonArrayBuilder(backend->rows("organization_memberships"));
  } catch (const kit::ArgumentError&) {
    // no table yet
  }
  // The id comes from the world's own counter, not from the rows present, so a test that fills
  // this table itself must keep clear of ids from 1 up.
  rows.push(kit::Json{{"id", nextMembershipRowId_++},
                      {"profile_id", profileId.value()},
                      {"service_company_id", organizationId.value()},
                      {"membership_role", role},
                      {"is_active", active},
                      {"customer_id", customerId ? kit::Json(customerId->value()) : kit::Json(nullptr)}});
  backend->setTable("organization_memberships", std::move(rows).build());
}

void TestWorld::signInWithOrganization(const ProfileId& profileId, const OrganizationId& organizationId,
                                       const std::string& role) {
  // The row goes in first because `signIn` runs the loop, and whatever reacts to the new user
  // should already find the membership.
  addMembership(profileId, organizationId, role);
  signIn(profileId);
}

// The count spans restarts, since `startApplication` keeps the same backend.
std::size_t TestWorld::rpcCalls(const std::string& name) const {
  return backend->callsTo("POST", "/rest/v1/rpc/" + name).size();
}

}  // namespace talvaris::testing
