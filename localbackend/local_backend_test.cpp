// The application's client code against the local backend over loopback: the real QtHttpClient and
// kit::backend::Client, the app's own sources and readers, on Qt's loop.
#include "localbackend/local_backend.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <QElapsedTimer>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/testing/qt_test_support.h"
#include "localbackend/areas/accounts.h"
#include "localbackend/demo_accounts.h"
#include "localbackend/demo_ids.h"
#include "localbackend/temporary_folder.h"
#include "src/identity/session_auth_gateway.h"
#include "src/identity/supabase_identity_session_gateway.h"
#include "src/organizations/active_organization_directory_source.h"
#include "src/organizations/organization_enabled_module_keys_source.h"
#include "src/organizations/organization_member_capabilities_source.h"
#include "src/organizations/organization_membership_source.h"
#include "src/organizations/organization_module_configuration_source.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_registry.h"
#include "src/platform/organization_module_effective_resolution.h"
#include "src/platform/platform_context.h"
#include "src/platform/platform_system_role_source.h"
#include "src/platform/talvaris_module.h"
#include "src/workspace/personal_credit_balance.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace demo = talvaris::localbackend::demo;

template <class T>
T lbAwait(const kit::Future<T>& future) {
  EXPECT_TRUE(kit::qt::testing::runUntilReady(future, std::chrono::seconds(10)));
  return future.value();
}

void lbAwait(const kit::Future<void>& future) {
  EXPECT_TRUE(kit::qt::testing::runUntilReady(future, std::chrono::seconds(10)));
  future.value();
}

// The backend refusal a call ends with ("none" when it succeeds).
template <class T>
std::string lbRefusalOf(const kit::Future<T>& future) {
  EXPECT_TRUE(kit::qt::testing::runUntilReady(future, std::chrono::seconds(10)));
  try {
    future.value();
  } catch (const kit::backend::BackendError& e) {
    return e.code();
  } catch (const kit::backend::AuthError& e) {
    return e.code().empty() ? "auth" : e.code();
  }
  return "none";
}

const demo::DemoAccount& lbAccount(const char* id) {
  for (const demo::DemoAccount& account : demo::kAccounts) {
    if (std::string(account.id) == id) return account;
  }
  throw std::runtime_error("no demo account");
}

// Hashes as the server makes them, at a cost that keeps these tests quick (and is not the fake's own).
constexpr int kQuickHashes = 1100;

class LocalBackendOverLoopback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit::qt::testing::ensureCoreApplication(); }

  std::unique_ptr<LocalBackend> start(bool reset = false) {
    return std::make_unique<LocalBackend>(LocalBackendOptions{.dataFolder = folder_.path() / "data",
                                                              .reset = reset,
                                                              .areas = localAreas(),
                                                              .clock = [this] { return now_; },
                                                              .passwordHashIterations = kQuickHashes});
  }

  std::shared_ptr<kit::backend::Client> client(const LocalBackend& server, bool autoRefresh = false) {
    kit::backend::Config config = server.config();
    config.auth.autoRefreshToken = autoRefresh;
    return kit::backend::Client::create(config, http_);
  }

  std::shared_ptr<kit::backend::Client> signedIn(const LocalBackend& server, const char* id) {
    auto c = client(server);
    const demo::DemoAccount& account = lbAccount(id);
    kit::backend::AuthResponse answer =
        lbAwait(c->auth().signInWithPassword(account.email, account.password));
    EXPECT_TRUE(answer.session.has_value());
    return c;
  }

  kit::http::Response raw(const LocalBackend& server, kit::http::Request request) {
    request.url = server.url() + request.url;
    return lbAwait(http_->send(std::move(request)));
  }

  kit::qt::QtEventLoop loop_;
  std::shared_ptr<kit::qt::QtHttpClient> http_ =
      std::make_shared<kit::qt::QtHttpClient>(kit::qt::qtNetworkAccess());
  TemporaryFolder folder_;
  // The server's clock starts at the real time (which the client checks its tokens by) and moves on demand.
  std::int64_t now_ = static_cast<std::int64_t>(::time(nullptr));
};

std::shared_ptr<const ModuleRegistry> lbEveryDemoModule() {
  std::vector<std::shared_ptr<const TalvarisModule>> modules;
  for (const std::string& key : demoModuleKeys()) {
    modules.push_back(std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key),
                                                                       TalvarisModuleDefinition::Options{}));
  }
  return std::make_shared<const ModuleRegistry>(std::move(modules));
}

TEST_F(LocalBackendOverLoopback, EveryDemoAccountSignsInAndReachesItsOrganizationContext) {
  auto server = start();
  struct Case {
    const char* id;
    std::vector<std::string> organizations;  // by the directory, in its order
    std::vector<std::string> roles;          // of the memberships, by organization id
    bool platformOwner;
    std::size_t capabilities;  // in the first organization
  };
  const std::vector<Case> cases = {
      {demo::kOwnerId, {demo::kSecondOrganizationId, demo::kOrganizationId}, {"owner", "owner"}, false, 44},
      {demo::kMemberId, {demo::kOrganizationId}, {"member"}, false, 16},
      {demo::kPlatformOperatorId, {}, {}, true, 0},
      {demo::kPortalUserId, {demo::kOrganizationId}, {"customer"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lbAccount(c.id).email);
    auto client = signedIn(*server, c.id);
    const std::string userId = client->auth().currentUser()->id;
    EXPECT_EQ(userId, c.id);

    SupabaseIdentitySessionGateway identity(SessionAuthGateway::supabase(client), client);
    IdentityProfileRead<AppUser> profile =
        lbAwait(identity.readProfile({ProfileId::require(userId), lbAccount(c.id).email}));
    ASSERT_TRUE(profile.user().has_value());
    EXPECT_EQ(profile.user()->firstName, lbAccount(c.id).firstName);

    std::set<std::string> roles =
        lbAwait(SupabasePlatformSystemRoleSource(client).fetchForProfile(ProfileId::require(userId)));
    EXPECT_EQ(roles.count("platform_owner") == 1, c.platformOwner);

    std::vector<OrganizationMembership> memberships =
        lbAwait(SupabaseOrganizationMembershipSource(client).fetchForProfile(ProfileId::require(userId)));
    std::vector<std::string> membershipRoles;
    for (const OrganizationMembership& m : memberships)
      membershipRoles.emplace_back(membershipRoleWire(m.role));
    EXPECT_EQ(membershipRoles, c.roles);

    std::vector<OrganizationPublicIdentity> directory =
        lbAwait(SupabaseActiveOrganizationDirectorySource(client).fetchForCurrentAccount());
    std::vector<std::string> organizations;
    for (const OrganizationPublicIdentity& row : directory) {
      organizations.push_back(row.organizationId.value());
      EXPECT_TRUE(row.isAvailable);
    }
    EXPECT_EQ(organizations, c.organizations);

    // The credit badge's wallet: demo credits, a platform owner exempt.
    const PersonalCreditBalanceSnapshot wallet =
        PersonalCreditBalanceSnapshot::fromWallet(lbAwait(client->rpc("get_my_tool_wallet")));
    EXPECT_EQ(wallet.unlimited, c.platformOwner);
    if (memberships.empty()) continue;

    // The first organization's module setup resolves to access for every module of the catalogue.
    const OrganizationId organization = OrganizationId::require(demo::kOrganizationId);
    OrganizationModuleResolutionSnapshot snapshot =
        lbAwait(SupabaseOrganizationModuleConfigurationSource(client).fetchForOrganization(organization));
    auto registry = lbEveryDemoModule();
    PlatformContext context(PlatformIdentity{ProfileId::require(userId), "", "", "", roles}, memberships,
                            organization);
    OrganizationModuleEffectiveResolution resolution = OrganizationModuleEffectiveResolver(registry).resolve(
        {grantsPlatformInternalFullAccess(context)}, snapshot);
    ModuleAccessResolver access(registry);
    for (const std::string& key :
         {std::string("customers"), std::string("devices"), std::string("inventory")}) {
      EXPECT_TRUE(access.evaluate(context, ModuleKey(key), resolution).isAllowed()) << key;
    }
    OrderedTextSet enabled = lbAwait(
        SupabaseOrganizationEnabledModuleKeysSource(client, "get_my_enabled_module_keys_for_organization")
            .fetchForOrganization(OrganizationId::require(demo::kOrganizationId)));
    EXPECT_EQ(enabled.size(), demoModuleKeys().size());

    OrganizationMemberCapabilitiesReadResult capabilities =
        lbAwait(SupabaseOrganizationMemberCapabilitiesSource(client).readForOrganization(
            OrganizationId::require(demo::kOrganizationId)));
    EXPECT_EQ(capabilities.outcome, OrganizationMemberCapabilitiesReadOutcome::ready);
    EXPECT_EQ(capabilities.capabilityKeys.size(), c.capabilities);
  }
}

TEST_F(LocalBackendOverLoopback, AnotherOrganizationsRowsAreHiddenAndItsWritesRefused) {
  auto server = start();
  auto member = signedIn(*server, demo::kMemberId);
  struct Case {
    const char* name;
    std::function<kit::Future<kit::backend::QueryResult>()> call;
    const char* refusal;
    std::size_t rows;  // returned when not refused
  };
  const std::vector<Case> cases = {
      {"companies: only the own", [&] { return member->from("service_companies").select("id").execute(); },
       "none", 1},
      {"the other company by id",
       [&] {
         return member->from("service_companies")
             .select("id")
             .eq("id", demo::kSecondOrganizationId)
             .execute();
       },
       "none", 0},
      {"memberships of the own organization only",
       [&] {
         return member->from("organization_memberships").select("profile_id,service_company_id").execute();
       },
       "none", 3},
      {"an insert into the other organization",
       [&] {
         return member->from("service_company_billing_profiles")
             .insert(Json{{"service_company_id", demo::kSecondOrganizationId},
                          {"legal_name", "X"},
                          {"country_code", "PL"}})
             .execute();
       },
       "42501", 0},
      {"a member cannot make themselves owner",
       [&] {
         return member->from("organization_memberships")
             .update(Json{{"membership_role", "owner"}})
             .eq("profile_id", demo::kMemberId)
             .select()
             .execute();
       },
       "none", 0},
      {"another person's preferences",
       [&] {
         return member->from("user_preferences")
             .select("profile_id")
             .eq("profile_id", demo::kOwnerId)
             .execute();
       },
       "none", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Future<kit::backend::QueryResult> result = c.call();
    const std::string refusal = lbRefusalOf(result);
    EXPECT_EQ(refusal, c.refusal);
    if (refusal == "none") {
      EXPECT_EQ(result.value().data.isArray() ? result.value().data.size() : 0u, c.rows);
    }
  }
  EXPECT_EQ(lbRefusalOf(SupabaseOrganizationModuleConfigurationSource(member).fetchForOrganization(
                OrganizationId::require(demo::kSecondOrganizationId))),
            "42501");
  EXPECT_EQ(lbAwait(SupabaseOrganizationMemberCapabilitiesSource(member).readForOrganization(
                        OrganizationId::require(demo::kSecondOrganizationId)))
                .outcome,
            OrganizationMemberCapabilitiesReadOutcome::forbidden);
  // The membership kept its role.
  for (const Json& row : server->backend().rows("organization_memberships").elements()) {
    if (row["profile_id"] == demo::kMemberId) {
      EXPECT_EQ(row["membership_role"], "member");
    }
  }
}

TEST_F(LocalBackendOverLoopback, AnExpiredTokenIsRefusedAndTheSessionRefreshes) {
  auto server = start();
  auto owner = signedIn(*server, demo::kOwnerId);
  const kit::backend::Session first = *owner->auth().currentSession();
  now_ += 3601;
  EXPECT_EQ(lbRefusalOf(owner->from("profiles").select("id").execute()), "PGRST301");
  kit::backend::AuthResponse refreshed = lbAwait(owner->auth().refreshSession());
  ASSERT_TRUE(refreshed.session.has_value());
  EXPECT_NE(refreshed.session->accessToken, first.accessToken);
  EXPECT_EQ(lbAwait(owner->from("profiles").select("id").eq("id", demo::kOwnerId).execute()).data.size(), 1u);
  // The refresh token rotated: the first one is spent.
  kit::http::Request again{.method = "POST",
                           .url = "/auth/v1/token?grant_type=refresh_token",
                           .body = kit::json::compact(Json{{"refresh_token", first.refreshToken}})};
  again.headers.add("apikey", server->publishableKey());
  again.headers.add("Content-Type", "application/json");
  kit::http::Response spent = raw(*server, again);
  EXPECT_EQ(spent.status, 400);
  EXPECT_EQ(Json::parse(spent.body)["error_code"], "refresh_token_already_used");
  // Signed out, the refresh token of the new session ends too.
  lbAwait(owner->auth().signOut());
  EXPECT_EQ(server->backend().liveSessions(demo::kOwnerId), 0u);
}

TEST_F(LocalBackendOverLoopback, APasswordRecoveryMailCarriesTheCodeThePkceExchangeTakes) {
  std::vector<std::string> mails;
  LocalBackend server(
      LocalBackendOptions{.dataFolder = folder_.path() / "data",
                          .areas = localAreas(),
                          .clock = [this] { return now_; },
                          .mail = [&mails](const std::string& line) { mails.push_back(line); },
                          .passwordHashIterations = kQuickHashes});
  auto person = client(server);
  lbAwait(
      person->auth().resetPasswordForEmail(lbAccount(demo::kMemberId).email, "https://app.example/reset"));
  ASSERT_EQ(mails.size(), 1u);
  const std::string prefix = "mail (recovery) to member@demo.talvaris.test: https://app.example/reset?code=";
  ASSERT_EQ(mails[0].rfind(prefix, 0), 0u) << mails[0];
  kit::backend::AuthResponse recovered =
      lbAwait(person->auth().exchangeCodeForSession(mails[0].substr(prefix.size())));
  ASSERT_TRUE(recovered.session.has_value());
  EXPECT_EQ(recovered.session->user.id, demo::kMemberId);
  // The new password holds from then on; the code was spent.
  lbAwait(person->auth().updateUser({.password = "a-new-password-1"}));
  auto again = client(server);
  EXPECT_TRUE(lbAwait(again->auth().signInWithPassword(lbAccount(demo::kMemberId).email, "a-new-password-1"))
                  .session);
  EXPECT_NE(lbRefusalOf(again->auth().exchangeCodeForSession(mails[0].substr(prefix.size()))), "none");
}

TEST_F(LocalBackendOverLoopback, ANewPersonSignsUpIntoTheirOwnProfile) {
  auto server = start();
  auto person = client(*server);
  kit::backend::AuthResponse answer = lbAwait(person->auth().signUp(
      "nowa@example.com", "a-password-1", {.data = Json{{"first_name", "Nina"}, {"last_name", "Lis"}}}));
  ASSERT_TRUE(answer.session.has_value());
  const std::string id = answer.session->user.id;
  SupabaseIdentitySessionGateway identity(SessionAuthGateway::supabase(person), person);
  IdentityProfileRead<AppUser> profile =
      lbAwait(identity.readProfile({ProfileId::require(id), "nowa@example.com"}));
  ASSERT_TRUE(profile.user().has_value());
  EXPECT_EQ(profile.user()->firstName, "Nina");
  EXPECT_TRUE(
      lbAwait(SupabaseOrganizationMembershipSource(person).fetchForProfile(ProfileId::require(id))).empty());
  // Others do not see the newcomer.
  auto owner = signedIn(*server, demo::kOwnerId);
  EXPECT_EQ(lbAwait(owner->from("profiles").select("id").eq("id", id).execute()).data.size(), 0u);
}

TEST_F(LocalBackendOverLoopback, WhatIsWrittenSurvivesARestartAndResetSeedsAgain) {
  std::string accessToken;
  Json logoAsset;
  {
    auto server = start();
    auto owner = signedIn(*server, demo::kOwnerId);
    accessToken = owner->auth().currentSession()->accessToken;
    lbAwait(owner->from("user_preferences")
                .upsert(Json{{"profile_id", demo::kOwnerId}, {"theme_mode", "dark"}},
                        {.onConflict = "profile_id"})
                .execute());
    lbAwait(owner->rpc("update_my_profile_name",
                       Json{{"first_name_input", "Ola"}, {"last_name_input", "Nowak"}}));
    kit::http::Request upload{.method = "POST", .url = "/functions/v1/organization-logo", .body = "PNG-1"};
    upload.headers.add("apikey", server->publishableKey());
    upload.headers.add("Authorization", "Bearer " + accessToken);
    upload.headers.add("x-organization-id", demo::kOrganizationId);
    upload.headers.add("x-expected-revision", "0");
    kit::http::Response uploaded = raw(*server, upload);
    EXPECT_EQ(uploaded.status, 200);
    logoAsset = Json::parse(uploaded.body)["assetId"];
  }
  // The stored logo, read as the application reads it: its asset's object, then the object's bytes.
  auto logoOf = [&](kit::backend::Client& owner) {
    const Json asset = lbAwait(
        owner.rpc("get_my_organization_logo_asset",
                  Json{{"organization_id_input", demo::kOrganizationId}, {"asset_id_input", logoAsset}}));
    return owner.download("organization-logos", std::string(asset["objectName"].asString()));
  };
  auto readBack = [&](LocalBackend& server) {
    auto owner = client(server);
    kit::http::Request request{
        .method = "GET",
        .url = "/rest/v1/user_preferences?select=theme_mode&profile_id=eq." + std::string(demo::kOwnerId)};
    request.headers.add("apikey", server.publishableKey());
    request.headers.add("Authorization", "Bearer " + accessToken);
    return raw(server, request);
  };
  {
    auto server = start();
    // The session of the first run still holds, and so does what it wrote.
    kit::http::Response preferences = readBack(*server);
    EXPECT_EQ(preferences.status, 200);
    EXPECT_EQ(Json::parse(preferences.body), Json::parse(R"([{"theme_mode":"dark"}])"));
    auto owner = signedIn(*server, demo::kOwnerId);
    EXPECT_EQ(
        lbAwait(owner->from("profiles").select("first_name").eq("id", demo::kOwnerId).single().execute())
            .data,
        Json({{"first_name", "Ola"}}));
    EXPECT_EQ(lbAwait(logoOf(*owner)), "PNG-1");
  }
  {
    auto server = start(/*reset=*/true);
    EXPECT_EQ(readBack(*server).status, 401);  // the sessions went with the reset
    auto owner = signedIn(*server, demo::kOwnerId);
    EXPECT_EQ(
        lbAwait(
            owner->from("user_preferences").select("theme_mode").eq("profile_id", demo::kOwnerId).execute())
            .data,
        Json::parse(R"([{"theme_mode":"system"}])"));
    EXPECT_NE(lbRefusalOf(owner->rpc(
                  "get_my_organization_logo_asset",
                  Json{{"organization_id_input", demo::kOrganizationId}, {"asset_id_input", logoAsset}})),
              "none");
  }
}

// A tool result's files are read through the history's function only, by their owner; the bucket itself
// gives them to nobody, the owner included.
TEST_F(LocalBackendOverLoopback, AToolResultsFilesAreReadThroughTheirFunctionOnly) {
  auto server = start();
  auto owner = signedIn(*server, demo::kOwnerId);
  kit::backend::FunctionInvokeOptions archive;
  archive.body = Json{{"action", "archive"},
                      {"requestId", "b1111111-1111-4111-8111-111111111111"},
                      {"toolKey", "demo_text_stats"},
                      {"productVersion", "1.0.0"},
                      {"inputHash", std::string(64, 'a')},
                      {"files", Json::array({Json{{"artifactId", "archive_0"},
                                                  {"safeFileName", "stats.json"},
                                                  {"mimeType", "application/json"},
                                                  {"bytesBase64", "e30="}}})}};
  const kit::backend::FunctionResponse kept = lbAwait(owner->invoke("personal-tool-results", archive));
  const std::string resultId(kept.json["resultId"].asString());
  kit::backend::FunctionInvokeOptions download;
  download.body = Json{{"action", "download"}, {"resultId", resultId}, {"artifactId", "archive_0"}};
  EXPECT_EQ(lbAwait(owner->invoke("personal-tool-results", download)).body, "{}");
  const std::string path = std::string(demo::kOwnerId) + "/" + resultId + "/archive_0";
  EXPECT_THROW(lbAwait(owner->download("personal-tool-results", path)), std::exception);
  auto member = signedIn(*server, demo::kMemberId);
  EXPECT_THROW(lbAwait(member->download("personal-tool-results", path)), std::exception);
  EXPECT_THROW(lbAwait(member->invoke("personal-tool-results", download)), std::exception);
}

TEST_F(LocalBackendOverLoopback, AMalformedRequestGetsTheBackendsErrorJson) {
  auto server = start();
  auto owner = signedIn(*server, demo::kOwnerId);
  const std::string token = owner->auth().currentSession()->accessToken;
  struct Case {
    const char* name;
    const char* method;
    std::string target;
    std::string body;
    bool withKey;
    int status;
    const char* code;  // the body's "code" ("" when the auth service answers with "error_code")
  };
  const std::vector<Case> cases = {
      {"a body that is no JSON", "POST", "/rest/v1/profiles", "{bad", true, 400, "PGRST102"},
      {"a limit that is no number", "GET", "/rest/v1/profiles?limit=many", "", true, 400, "PGRST100"},
      {"an unknown filter operator", "GET", "/rest/v1/profiles?id=near.1", "", true, 400, "PGRST100"},
      {"an unknown column", "GET", "/rest/v1/profiles?select=shoe_size", "", true, 400, "42703"},
      {"an unknown table", "GET", "/rest/v1/nothing_here", "", true, 404, "PGRST205"},
      {"an unknown function", "POST", "/rest/v1/rpc/nothing_here", "{}", true, 404, "PGRST202"},
      {"RPC parameters that are no object", "POST", "/rest/v1/rpc/update_my_profile_name", "[1]", true, 400,
       "PGRST102"},
      {"RPC parameters missing", "POST", "/rest/v1/rpc/update_my_profile_name", "{}", true, 400, "22023"},
      {"a sign-in body that is no JSON", "POST", "/auth/v1/token?grant_type=password", "{", true, 400, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::http::Request request{.method = c.method, .url = c.target, .body = c.body};
    if (c.withKey) request.headers.add("apikey", server->publishableKey());
    request.headers.add("Authorization", "Bearer " + token);
    request.headers.add("Content-Type", "application/json");
    kit::http::Response response = raw(*server, request);
    EXPECT_EQ(response.status, c.status);
    std::optional<Json> body = kit::json::tryParse(response.body);
    ASSERT_TRUE(body.has_value()) << response.body;
    if (*c.code != 0) {
      EXPECT_EQ((*body)["code"], c.code);
      EXPECT_TRUE(body->contains("message") && body->contains("details") && body->contains("hint"));
    } else {
      EXPECT_TRUE(body->contains("error_code"));
    }
  }
  // A JSON body sent as another type is refused as PostgREST refuses it, and nothing is written.
  kit::http::Request asText{.method = "POST",
                            .url = "/rest/v1/rpc/update_my_profile_name",
                            .body = R"({"first_name_input":"Zmiana","last_name_input":"Nazwiska"})"};
  asText.headers.add("apikey", server->publishableKey());
  asText.headers.add("Authorization", "Bearer " + token);
  asText.headers.add("Content-Type", "text/plain;charset=UTF-8");
  kit::http::Response unsupported = raw(*server, asText);
  EXPECT_EQ(unsupported.status, 415);
  EXPECT_EQ(Json::parse(unsupported.body)["code"], "PGRST107");
  EXPECT_EQ(
      lbAwait(owner->from("profiles").select("first_name").eq("first_name", "Zmiana").execute()).data.size(),
      0u);
  // A token the backend never issued is refused as PostgREST refuses a bad JWT.
  kit::http::Request forged{.method = "GET", .url = "/rest/v1/profiles?select=id"};
  forged.headers.add("apikey", server->publishableKey());
  forged.headers.add("Authorization", "Bearer eyJhbGciOiJIUzI1NiJ9.e30.forged");
  kit::http::Response refused = raw(*server, forged);
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(Json::parse(refused.body)["code"], "PGRST301");
  // The server goes on answering.
  EXPECT_EQ(lbAwait(owner->from("profiles").select("id").eq("id", demo::kOwnerId).execute()).data.size(), 1u);
}

// The bytes of a database with its write-ahead log, to look for what must not be in it.
std::string lbFileText(const std::filesystem::path& database) {
  std::string bytes;
  for (const std::filesystem::path& file : {database, std::filesystem::path(database.string() + "-wal")}) {
    std::ifstream in(file, std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return bytes;
}

// The stored auth document of a data folder, read or replaced as an older server would have left it.
Json lbStoredAuth(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT state FROM auth_state WHERE id = 1", -1, &query, nullptr);
  Json state;
  if (sqlite3_step(query) == SQLITE_ROW)
    state = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
  sqlite3_finalize(query);
  sqlite3_close(db);
  return state;
}

void lbStoreAuth(const std::filesystem::path& database, const Json& state) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "UPDATE auth_state SET state = ?1 WHERE id = 1", -1, &put, nullptr);
  const std::string text = kit::json::compact(state);
  sqlite3_bind_text(put, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
  sqlite3_finalize(put);
  sqlite3_close(db);
}

TEST_F(LocalBackendOverLoopback, TheStoredWorldHoldsNoPasswordAndNoGuessableToken) {
  auto server = start();
  auto first = signedIn(*server, demo::kOwnerId);
  auto second = signedIn(*server, demo::kOwnerId);
  const std::string a = first->auth().currentSession()->refreshToken;
  const std::string b = second->auth().currentSession()->refreshToken;
  EXPECT_EQ(a.size(), 43u);  // 256 random bits
  EXPECT_NE(a.substr(0, 16), b.substr(0, 16));
  const std::string stored = lbFileText(server->databaseFile());
  for (const demo::DemoAccount& account : demo::kAccounts) {
    SCOPED_TRACE(account.email);
    EXPECT_EQ(stored.find(account.password), std::string::npos);
  }
  EXPECT_NE(stored.find("pbkdf2-sha256$"), std::string::npos);
  // Live tokens are stored as their hashes: the file names neither a refresh token nor an access token's
  // secret.
  for (const std::string& token : {a, b}) EXPECT_EQ(stored.find(token), std::string::npos);
  const std::string firstAccess = first->auth().currentSession()->accessToken;
  EXPECT_EQ(stored.find(firstAccess.substr(firstAccess.rfind('.') + 1)), std::string::npos);
  // Tokens of the older counting form (a counter and the session id's end) are nobody's.
  const std::string access = first->auth().currentSession()->accessToken;
  const std::size_t dot = access.find('.');
  const std::string session(
      Json::parse(kit::base64UrlDecode(access.substr(dot + 1, access.rfind('.') - dot - 1)))["session_id"]
          .asString());
  for (int n = 1; n <= 40; ++n) {
    kit::http::Request guess{
        .method = "POST",
        .url = "/auth/v1/token?grant_type=refresh_token",
        .body = kit::json::compact(Json{{"refresh_token", "fake-refresh-" + std::to_string(n) + "-" +
                                                              session.substr(session.size() - 6)}})};
    guess.headers.add("apikey", server->publishableKey());
    EXPECT_EQ(raw(*server, guess).status, 400) << n;
  }
}

// The data folder is its owner's alone: the folder, the database and its journals, and a file an earlier
// run left readable by others.
TEST_F(LocalBackendOverLoopback, TheDataFolderAndItsFilesAreTheOwnersOnly) {
  const auto modeOf = [](const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
  };
  const std::filesystem::path data = folder_.path() / "data";
  {
    auto server = start();
    auto owner = signedIn(*server, demo::kOwnerId);
    EXPECT_EQ(modeOf(data), 0700);
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(data)) {
      SCOPED_TRACE(entry.path().filename().string());
      EXPECT_EQ(modeOf(entry.path()), 0600);
    }
    EXPECT_EQ(modeOf(server->databaseFile()), 0600);
  }
  ::chmod(data.c_str(), 0755);
  ::chmod((data / "backend.sqlite3").c_str(), 0644);
  { std::ofstream(data / "left-over.log") << "x"; }
  ::chmod((data / "left-over.log").c_str(), 0644);
  auto again = start();
  EXPECT_EQ(modeOf(data), 0700);
  EXPECT_EQ(modeOf(data / "backend.sqlite3"), 0600);
  EXPECT_EQ(modeOf(data / "left-over.log"), 0600);
}

// A folder written before passwords were hashed: its people still sign in with their passwords, which are
// stored hashed from then on, and its guessable refresh tokens stop working.
TEST_F(LocalBackendOverLoopback, AFolderThatKeptPasswordsInClearIsHashedWhenItLoads) {
  start().reset();
  const std::filesystem::path database = folder_.path() / "data" / "backend.sqlite3";
  Json state = lbStoredAuth(database);
  kit::JsonArrayBuilder users;
  for (const Json& user : state["users"].elements()) {
    kit::JsonObjectBuilder older;
    for (const kit::JsonMember& member : user.members()) {
      if (member.key != "password_hash") older.set(member.key, member.value);
    }
    for (const demo::DemoAccount& account : demo::kAccounts) {
      if (user["id"] == account.id) older.set("password", account.password);
    }
    users.push(std::move(older).build());
  }
  state = kit::JsonObjectBuilder(state)
              .set("users", std::move(users).build())
              .set("sessions", Json::array({Json{{"id", "00000000-0000-4000-8000-000000000009"},
                                                 {"user_id", demo::kOwnerId},
                                                 {"aal", "aal1"},
                                                 {"method", "password"}}}))
              .set("refresh_tokens", Json::array({Json{{"token", "fake-refresh-9-000009"},
                                                       {"session_id", "00000000-0000-4000-8000-000000000009"},
                                                       {"used", false}}}))
              .build();
  lbStoreAuth(database, state);
  ASSERT_NE(lbFileText(database).find("demo-owner-1"), std::string::npos);

  auto server = start();
  for (const demo::DemoAccount& account : demo::kAccounts) {
    SCOPED_TRACE(account.email);
    EXPECT_TRUE(lbAwait(client(*server)->auth().signInWithPassword(account.email, account.password)).session);
    EXPECT_NE(lbRefusalOf(client(*server)->auth().signInWithPassword(account.email, "not-the-password")),
              "none");
  }
  const Json migrated = lbStoredAuth(database);
  EXPECT_EQ(kit::json::compact(migrated).find("demo-owner-1"), std::string::npos);
  for (const Json& user : migrated["users"].elements()) {
    EXPECT_FALSE(user.contains("password"));
    EXPECT_EQ(std::string(user["password_hash"].asString())
                  .rfind("pbkdf2-sha256$" + std::to_string(kQuickHashes) + "$", 0),
              0u);
  }
  kit::http::Request refresh{.method = "POST",
                             .url = "/auth/v1/token?grant_type=refresh_token",
                             .body = kit::json::compact(Json{{"refresh_token", "fake-refresh-9-000009"}})};
  refresh.headers.add("apikey", server->publishableKey());
  EXPECT_EQ(Json::parse(raw(*server, refresh).body)["error_code"], "refresh_token_not_found");
}

}  // namespace
}  // namespace talvaris::localbackend

namespace talvaris::localbackend {
namespace {

// A call named in the answer delays is answered that much later; the others at once.
TEST_F(LocalBackendOverLoopback, ACallWithAnAnswerDelayIsAnsweredLate) {
  LocalBackend server(LocalBackendOptions{
      .dataFolder = folder_.path() / "data",
      .areas = localAreas(),
      .clock = [this] { return now_; },
      .answerDelays = {{"/rest/v1/rpc/preview_commerce_currency_price_v1", std::chrono::milliseconds(300)}},
      .passwordHashIterations = kQuickHashes});
  auto operatorClient = signedIn(server, demo::kPlatformOperatorId);
  const Json policy{{"baseCurrency", "PLN"},
                    {"paymentMethods", Json::array()},
                    {"proration", nullptr},
                    {"adjustments", Json::object()}};
  const Json price{
      {"currency", "PLN"},
      {"priceInput",
       Json{{"enteredMinor", 10000}, {"basis", "gross"}, {"rateBasisPoints", 0}, {"taxExempt", true}}}};
  QElapsedTimer elapsed;
  elapsed.start();
  const Json converted = lbAwait(
      operatorClient->rpc("preview_commerce_currency_price_v1",
                          Json{{"price_input", price}, {"currency_input", "EUR"}, {"policy_input", policy}}));
  EXPECT_GE(elapsed.elapsed(), 300);
  EXPECT_EQ(converted["currency"], Json("EUR"));
}

}  // namespace
}  // namespace talvaris::localbackend
