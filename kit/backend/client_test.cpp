// The backend client's RPC, edge-function and storage calls on the wire, and its shared headers.
#include "kit/backend/client.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/errors.h"
#include "kit/http/testing/fake_client.h"
#include "kit/json/document.h"

namespace {

using kit::Json;
using kit::backend::FunctionBodyKind;
using kit::backend::FunctionBytes;
using kit::backend::FunctionError;
using kit::http::testing::FakeHttpClient;

constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9.signature-of-the-access-token";

struct Wire {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  std::shared_ptr<kit::backend::Client> client;
  Wire() {
    kit::backend::Config config;
    config.url = "https://abc.supabase.co";
    config.publishableKey = "sb_publishable_k";
    config.auth.autoRefreshToken = false;
    client = kit::backend::Client::create(config, http);
  }
  // Installs a session without a network call.
  void signIn() {
    Json session{{"access_token", kToken},
                 {"refresh_token", "refresh-token-secret"},
                 {"token_type", "bearer"},
                 {"expires_in", 3600},
                 {"expires_at", loop.wallClockMicros() / 1000000 + 3600},
                 {"user", {{"id", "u1"}, {"email", "ala@example.com"}}}};
    auto done = client->auth().recoverSession(kit::json::compact(session));
    loop.runUntilIdle();
    ASSERT_TRUE(done.hasValue());
  }
};

template <class T>
std::exception_ptr errorOf(const kit::Future<T>& f) {
  EXPECT_TRUE(f.hasError());
  return f.error();
}

TEST(BackendClient, RpcPostsItsParametersAsOneJsonObject) {
  Wire wire;
  wire.http->enqueue("POST", "/rest/v1/rpc/apply_my_customer_command_v1",
                     FakeHttpClient::json(200, R"({"ok":true})"));
  wire.http->enqueue("POST", "/rest/v1/rpc/revoke_my_identity_session", FakeHttpClient::json(204, ""));
  Json params{{"organization_id_input", "o-1"},
              {"expected_revision_input", 3},
              {"payload_input", {{"name", "Łódź"}, {"tags", Json::array({"a", "b"})}}}};
  auto result = wire.client->rpc("apply_my_customer_command_v1", params);
  auto empty = wire.client->rpc("revoke_my_identity_session");
  auto invalid = wire.client->rpc("x", Json::array({1}));
  wire.loop.runUntilIdle();

  EXPECT_EQ(result.value(), Json({{"ok", true}}));
  EXPECT_TRUE(empty.value().isNull());
  EXPECT_THROW(std::rethrow_exception(errorOf(invalid)), kit::ArgumentError);
  const kit::http::Request& sent = wire.http->requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "https://abc.supabase.co/rest/v1/rpc/apply_my_customer_command_v1");
  EXPECT_EQ(sent.body, R"({"organization_id_input":"o-1","expected_revision_input":3,)"
                       R"("payload_input":{"name":"Łódź","tags":["a","b"]}})");
  EXPECT_EQ(sent.headers.get("Content-Type"), "application/json");
  EXPECT_EQ(wire.http->requests().at(1).body, "{}");
}

TEST(BackendClient, EdgeFunctionsSendJsonBytesOrNothingWithExtraHeaders) {
  struct Case {
    const char* name;
    kit::backend::FunctionInvokeOptions options;
    std::optional<std::string> contentType;
    std::string body;
  };
  std::vector<Case> cases;
  cases.push_back({"json", {}, "application/json", R"({"op":"list"})"});
  cases.back().options.body = Json{{"op", "list"}};
  cases.push_back({"bytes", {}, "application/pdf", std::string("%PDF\0\x01", 6)});
  cases.back().options.body = FunctionBytes{std::string("%PDF\0\x01", 6), "application/pdf"};
  cases.push_back({"no body", {}, std::nullopt, ""});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wire wire;
    wire.http->on("POST", "/functions/v1/data-lifecycle-files", FakeHttpClient::json(200, "{}"));
    c.options.headers.add("x-organization-id", "org-1");
    c.options.headers.add("x-case-id", "case-9");
    auto reply = wire.client->invoke("data-lifecycle-files", c.options);
    wire.loop.runUntilIdle();
    ASSERT_TRUE(reply.hasValue());
    const kit::http::Request& sent = wire.http->lastRequest();
    EXPECT_EQ(sent.url, "https://abc.supabase.co/functions/v1/data-lifecycle-files");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, c.body);
    EXPECT_EQ(sent.headers.get("Content-Type"), c.contentType);
    EXPECT_EQ(sent.headers.get("x-organization-id"), "org-1");
    EXPECT_EQ(sent.headers.get("x-case-id"), "case-9");
    EXPECT_EQ(sent.headers.get("apikey"), "sb_publishable_k");
    EXPECT_EQ(sent.headers.get("X-Client-Info"), "talvaris-kit/1.0");
  }
}

TEST(BackendClient, EdgeFunctionTimeLimitAndHeaderOverridesApply) {
  Wire wire;
  wire.signIn();
  wire.http->on("POST", "/functions/v1/activate-access-invitation", FakeHttpClient::json(200, "{}"));
  kit::backend::FunctionInvokeOptions options;
  options.timeout = std::chrono::seconds(12);
  options.headers.add("Authorization", "Bearer other");
  auto reply = wire.client->invoke("activate-access-invitation", options);
  wire.loop.runUntilIdle();
  ASSERT_TRUE(reply.hasValue());
  EXPECT_EQ(wire.http->lastRequest().options.totalTimeout, std::chrono::milliseconds(12000));
  EXPECT_EQ(wire.http->lastRequest().headers.get("Authorization"), "Bearer other");
}

TEST(BackendClient, EdgeFunctionRepliesAreDecodedByContentType) {
  struct Case {
    const char* name;
    std::string contentType;
    std::string body;
    FunctionBodyKind kind;
    Json json;
  };
  for (const Case& c :
       {Case{"json", "application/json; charset=utf-8", R"({"a":1})", FunctionBodyKind::json, Json{{"a", 1}}},
        Case{"bytes", "application/octet-stream", std::string("\x89PNG", 4), FunctionBodyKind::bytes,
             nullptr},
        Case{"text", "text/plain", "done", FunctionBodyKind::text, nullptr}}) {
    SCOPED_TRACE(c.name);
    Wire wire;
    wire.http->on(
        "POST", "/functions/v1/f",
        FakeHttpClient::respond(kit::http::Response{200, {{"Content-Type", c.contentType}}, c.body}));
    auto reply = wire.client->invoke("f");
    wire.loop.runUntilIdle();
    ASSERT_TRUE(reply.hasValue());
    EXPECT_EQ(reply.value().kind, c.kind);
    EXPECT_EQ(reply.value().body, c.body);
    EXPECT_EQ(reply.value().json, c.json);
  }
}

TEST(BackendClient, EdgeFunctionErrorsKeepStatusAndBody) {
  struct Case {
    const char* name;
    kit::http::Response response;
    Json details;
  };
  for (const Case& c :
       {Case{"json error",
             {409, {{"Content-Type", "application/json"}}, R"({"code":"projects.revision_conflict"})"},
             Json{{"code", "projects.revision_conflict"}}},
        Case{"json without a content type",
             {422, {}, R"({"code":"FINANCE_INVALID"})"},
             Json{{"code", "FINANCE_INVALID"}}},
        Case{"text error",
             {500, {{"Content-Type", "text/plain"}}, "worker crashed"},
             Json("worker crashed")}}) {
    SCOPED_TRACE(c.name);
    Wire wire;
    wire.http->on("POST", "/functions/v1/project-documents", FakeHttpClient::respond(c.response));
    auto reply = wire.client->invoke("project-documents");
    wire.loop.runUntilIdle();
    try {
      std::rethrow_exception(errorOf(reply));
    } catch (const FunctionError& e) {
      EXPECT_EQ(e.status(), c.response.status);
      EXPECT_EQ(e.body(), c.response.body);
      EXPECT_EQ(e.details(), c.details);
      EXPECT_EQ(e.functionName(), "project-documents");
    }
  }
}

TEST(BackendClient, StorageDownloadSendsTheSessionToken) {
  Wire wire;
  wire.signIn();
  wire.http->on("GET", "/storage/v1/object/organization-logos/*",
                FakeHttpClient::respond(kit::http::Response{200, {}, std::string("\x89PNG\0", 5)}));
  wire.http->on(
      "GET", "/storage/v1/object/missing/*",
      FakeHttpClient::json(404, R"({"statusCode":"404","error":"not_found","message":"Object not found"})"));
  auto bytes = wire.client->download("organization-logos", "org 1/logo ż.png");
  auto missing = wire.client->download("missing", "x");
  wire.loop.runUntilIdle();
  EXPECT_EQ(bytes.value(), std::string("\x89PNG\0", 5));
  const kit::http::Request& sent = wire.http->requests().at(0);
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.url,
            "https://abc.supabase.co/storage/v1/object/organization-logos/org%201/logo%20%C5%BC.png");
  EXPECT_EQ(sent.headers.get("Authorization"), std::string("Bearer ") + kToken);
  try {
    std::rethrow_exception(errorOf(missing));
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(e.status(), 404);
    EXPECT_EQ(e.code(), "not_found");
  }
}

TEST(BackendClient, TokensNeverReachErrorMessages) {
  Wire wire;
  wire.signIn();
  // A server that echoes the bearer back in its error.
  wire.http->on(
      "POST", "/rest/v1/rpc/echo",
      FakeHttpClient::json(401, std::string(R"({"code":"PGRST301","message":"bad token )") + kToken + "\"}"));
  wire.http->on("POST", "/functions/v1/echo",
                FakeHttpClient::json(500, std::string(R"({"token":")") + kToken + "\"}"));
  auto rpc = wire.client->rpc("echo");
  auto function = wire.client->invoke("echo");
  wire.loop.runUntilIdle();
  try {
    std::rethrow_exception(errorOf(rpc));
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(std::string(e.what()).find(kToken), std::string::npos);
    EXPECT_EQ(e.message(), "bad token [redacted]");
  }
  try {
    std::rethrow_exception(errorOf(function));
  } catch (const FunctionError& e) {
    EXPECT_EQ(e.body().find(kToken), std::string::npos);
    EXPECT_EQ(kit::json::compact(e.details()).find(kToken), std::string::npos);
  }
}

TEST(BackendClient, HeadersCarryTheSessionTokenElseTheKey) {
  Wire wire;
  EXPECT_EQ(wire.client->headers().get("Authorization"), "Bearer sb_publishable_k");
  wire.signIn();
  kit::http::Headers headers = wire.client->headers();
  EXPECT_EQ(headers.get("Authorization"), std::string("Bearer ") + kToken);
  EXPECT_EQ(headers.get("apikey"), "sb_publishable_k");
  EXPECT_EQ(headers.get("X-Client-Info"), "talvaris-kit/1.0");
  EXPECT_EQ(wire.client->restUrl(), "https://abc.supabase.co/rest/v1");
}

TEST(BackendClient, RestAndRpcCallsNameTheConfiguredSchema) {
  struct Case {
    const char* name;
    std::string schema;  // empty: the default
  };
  for (const Case& c : {Case{"default", ""}, Case{"another schema", "tenant_a"}}) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    auto http = std::make_shared<FakeHttpClient>();
    kit::backend::Config config;
    config.url = "https://abc.supabase.co";
    config.publishableKey = "sb_publishable_k";
    if (!c.schema.empty()) config.schema = c.schema;
    const std::string expected = c.schema.empty() ? "public" : c.schema;
    auto client = kit::backend::Client::create(config, http);
    http->on("GET", "/rest/v1/devices", FakeHttpClient::json(200, "[]"));
    http->on("HEAD", "/rest/v1/devices", FakeHttpClient::json(200, ""));
    http->on("POST", "/rest/v1/devices", FakeHttpClient::json(201, ""));
    http->on("PATCH", "/rest/v1/devices", FakeHttpClient::json(204, ""));
    http->on("DELETE", "/rest/v1/devices", FakeHttpClient::json(204, ""));
    http->on("POST", "/rest/v1/rpc/get_devices", FakeHttpClient::json(200, "[]"));
    http->on("POST", "/functions/v1/seed", FakeHttpClient::json(200, "{}"));
    auto select = client->from("devices").select().execute();
    auto head =
        client->from("devices").select("*", {.count = kit::backend::Count::exact, .head = true}).execute();
    auto insert = client->from("devices").insert(Json{{"id", 1}}).execute();
    auto upsert = client->from("devices").upsert(Json{{"id", 1}}).execute();
    auto update = client->from("devices").update(Json{{"name", "x"}}).eq("id", 1).execute();
    auto remove = client->from("devices").deleteRows().eq("id", 1).execute();
    auto rpc = client->rpc("get_devices");
    auto function = client->invoke("seed");
    loop.runUntilIdle();
    const auto& requests = http->requests();
    ASSERT_EQ(requests.size(), 8u);
    for (std::size_t i = 0; i < 7; ++i) {
      const auto& request = requests[i];
      SCOPED_TRACE(request.method + " " + request.url);
      const bool read = request.method == "GET" || request.method == "HEAD";
      EXPECT_EQ(request.headers.get(read ? "Accept-Profile" : "Content-Profile"), expected);
      EXPECT_FALSE(request.headers.get(read ? "Content-Profile" : "Accept-Profile").has_value());
    }
    // Edge functions are not database calls: no schema.
    EXPECT_FALSE(requests[7].headers.get("Accept-Profile").has_value());
    EXPECT_FALSE(requests[7].headers.get("Content-Profile").has_value());
  }
}

TEST(BackendClient, RefusesAnEmptyConfiguration) {
  kit::backend::Config config;
  config.url = "https://abc.supabase.co";
  auto http = std::make_shared<FakeHttpClient>();
  EXPECT_THROW(kit::backend::Client::create(config, http), kit::StateError);
  config.publishableKey = "k";
  config.url.clear();
  EXPECT_THROW(kit::backend::Client::create(config, http), kit::StateError);
  config.url = "https://abc.supabase.co";
  config.schema.clear();
  EXPECT_THROW(kit::backend::Client::create(config, http), kit::StateError);
}

}  // namespace
