// The shared test world.
#include "src/testing/test_world.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"

namespace talvaris::testing {

namespace {

std::unique_ptr<kit::ProviderContainer> makeWorldContainer(
    std::vector<kit::Override> overrides, const std::shared_ptr<kit::backend::Client>& client,
    const kit::StateProvider<std::optional<AppUser>>& signedIn) {
  overrides.push_back(backendClientProvider.overrideWithValue(client));
  overrides.push_back(
      currentUserProvider.overrideWith([&signedIn](kit::Ref& ref) { return ref.watch(signedIn); }));
  overrides.push_back(currentSessionIdentityProvider.overrideWith(projectCurrentSessionIdentity));
  return std::make_unique<kit::ProviderContainer>(std::move(overrides));
}

}  // namespace

TestWorld::TestWorld(std::vector<kit::Override> extra)
    : backend(std::make_shared<kit::backend::testing::FakeBackend>()),
      client(kit::backend::Client::create(backend->config(), backend)),
      signedIn_([](kit::Ref&) { return std::optional<AppUser>(); }),
      owned_(makeWorldContainer(std::move(extra), client, signedIn_)),
      container(*owned_) {}

TestWorld::~TestWorld() = default;

void TestWorld::signIn(const std::string& profileId, const std::string& firstName) {
  container.read(signedIn_.notifier())
      ->setState(AppUser{profileId, firstName, "Nowak", profileId + "@example.com", true});
  loop.runUntilIdle();
}

void TestWorld::setSignedInUser(std::optional<AppUser> user) {
  container.read(signedIn_.notifier())->setState(std::move(user));
}

void TestWorld::signOut() {
  container.read(signedIn_.notifier())->setState(std::nullopt);
  loop.runUntilIdle();
}

std::string TestWorld::signedInUserId() {
  const std::optional<AppUser>& user = container.read(signedIn_);
  return user ? user->id : std::string();
}

void TestWorld::addMembership(const std::string& profileId, const std::string& organizationId,
                              const std::string& role, bool active, std::optional<std::string> customerId) {
  kit::JsonArrayBuilder rows;
  try {
    rows = kit::JsonArrayBuilder(backend->rows("organization_memberships"));
  } catch (const kit::ArgumentError&) {
    // no table yet
  }
  rows.push(kit::Json{{"id", nextMembershipRowId_++},
                      {"profile_id", profileId},
                      {"service_company_id", organizationId},
                      {"membership_role", role},
                      {"is_active", active},
                      {"customer_id", customerId ? kit::Json(*customerId) : kit::Json(nullptr)}});
  backend->setTable("organization_memberships", std::move(rows).build());
}

void TestWorld::signInWithOrganization(const std::string& profileId, const std::string& organizationId,
                                       const std::string& role) {
  addMembership(profileId, organizationId, role);
  signIn(profileId);
}

std::size_t TestWorld::rpcCalls(const std::string& name) const {
  return backend->callsTo("POST", "/rest/v1/rpc/" + name).size();
}

}  // namespace talvaris::testing
