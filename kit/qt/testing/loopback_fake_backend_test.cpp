// The real backend client over QtHttpClient against the fake backend on a loopback socket: sessions, REST
// filters on the wire, RPC, functions and errors, on Qt's loop.
#include "kit/qt/testing/loopback_fake_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/backend/url_encoding.h"
#include "kit/json/document.h"
#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt::testing {
namespace {

using namespace std::chrono_literals;
using backend::AuthError;
using backend::AuthEvent;
using backend::AuthState;
using backend::BackendError;
using backend::Filter;
using backend::FilterBuilder;
using backend::QueryBuilder;
using backend::testing::FakeBackend;
using backend::testing::InjectedFailure;

// Runs the real backend client against FakeBackend over loopback sockets and checks both ends:
// what the client returns, stores and announces, and what the server received. Tests start a call,
// drive Qt's loop with await() or expectError(), and call settle() before they read events_.
// Several clients can share one storage_, so another makeClient() acts as a restart of the app.
// The wire checks use lastReceived(), which has to be read before another request arrives.
constexpr const char* kEmail = "ala@example.com";
constexpr const char* kPassword = "correct-horse-battery";
// The key the client stores its session under. Tests read and overwrite the entry directly, so it
// has to match the client's own key.
constexpr const char* kSessionKey = "supabase.auth.token";

// GoogleTest builds a new fixture for every test, so users, tables, injected failures and stored
// sessions do not carry over from one test to the next.
class LoopbackFakeBackendTest : public ::testing::Test {
 protected:
  // The application object has to exist before the fixture's members are built, as loop_ is one of
  // them; the constructor's body would be too late.
  static void SetUpTestSuite() { ensureCoreApplication(); }

  LoopbackFakeBackendTest() {
    // The account exists on the fake from the start, but nobody is signed in until a test asks for
    // it.
    userId_ = backend_->addUser(kEmail, kPassword, Json{{"first_name", "Ala"}});
    client_ = makeClient();
  }

  // Automatic refresh stays off: the fake's tokens expire on the real clock, and refreshes are asked for.
  std::shared_ptr<backend::Client> makeClient(std::chrono::milliseconds totalTimeout = 3s) {
    // The served configuration carries the loopback address, so calls go through a socket and not
    // straight to the fake.
    backend::Config config = served_.config();
    // One storage for every client of the test is what lets a later client find the session an
    // earlier one saved.
    config.auth.storage = storage_;
    config.auth.autoRefreshToken = false;
    config.httpOptions.totalTimeout = totalTimeout;
    auto client = backend::Client::create(config, http_);
    // Events of all the test's clients land in the same list, so a test that makes a second client
    // clears the list first or right after its start. The callback captures this; subscriptions_
    // is declared after events_ and so is destroyed before it.
    subscriptions_.push_back(
        client->auth().onAuthStateChange().listen([this](const AuthState& s) { events_.push_back(s); }));
    return client;
  }

  template <class T>
  T await(const Future<T>& future) {
    // The answer arrives through the loop, so the loop must run before the value is read. A failed
    // future makes value() throw, which ends the test with that error.
    EXPECT_TRUE(runUntilReady(future)) << "no answer within the watchdog's time";
    if constexpr (std::is_void_v<T>) {
      future.value();
    } else {
      return future.value();
    }
  }

  // The error the future failed with, rethrown into `check`.
  template <class E, class T>
  void expectError(const Future<T>& future, const std::function<void(const E&)>& check) {
    // A failed assertion returns from this helper only; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(runUntilReady(future));
    ASSERT_TRUE(future.hasError());
    try {
      // Rethrowing lets the catch clauses sort the error by type. The clause for E must stay
      // first, because an E derived from std::exception would otherwise be reported as another
      // error.
      std::rethrow_exception(future.error());
    } catch (const E& e) {
      check(e);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "another error: " << e.what();
    }
  }

  void signIn() { await(client_->auth().signInWithPassword(kEmail, kPassword)); }

  // Comparing the whole list of kinds checks the order of the events and also that no extra one
  // was sent.
  std::vector<AuthEvent> eventKinds() const {
    std::vector<AuthEvent> kinds;
    for (const AuthState& s : events_) kinds.push_back(s.event);
    return kinds;
  }

  // Events go out in microtasks; let the loop deliver them.
  void settle() { runFor(5ms); }

  Json storedSession() const {
    // Reads the storage and not the client, so it shows what was really persisted. With nothing
    // stored it returns a default Json.
    auto stored = storage_->get(kSessionKey);
    return stored ? Json::parse(*stored) : Json();
  }

  // Needs at least one request received before. The URL in it is the path and query as they came
  // over the wire, without a host.
  const http::Request& lastReceived() const { return served_.server().requests().back(); }

  // Members are built in this order and destroyed in reverse. The loop comes first because the
  // server runs on the current loop, and backend_ precedes served_, whose constructor takes it and
  // throws on null.
  QtEventLoop loop_;
  std::shared_ptr<FakeBackend> backend_ = std::make_shared<FakeBackend>();
  LoopbackFakeBackend served_{backend_};
  std::shared_ptr<QtHttpClient> http_ = std::make_shared<QtHttpClient>(qtNetworkAccess());
  std::shared_ptr<backend::MemorySessionStorage> storage_ = std::make_shared<backend::MemorySessionStorage>();
  std::string userId_;
  std::vector<AuthState> events_;
  std::vector<Subscription> subscriptions_;
  std::shared_ptr<backend::Client> client_;
};

TEST_F(LoopbackFakeBackendTest, PasswordSignInIsPersistedAndRestoredByTheNextClient) {
  // Signing in is awaited here instead of through signIn(), since the response itself is compared
  // with the storage and the events below.
  auto response = await(client_->auth().signInWithPassword(kEmail, kPassword));
  ASSERT_TRUE(response.session);
  EXPECT_EQ(response.user->id, userId_);
  EXPECT_EQ(response.session->user.userMetadata["first_name"], "Ala");
  settle();
  EXPECT_EQ(eventKinds(), std::vector<AuthEvent>{AuthEvent::signedIn});
  EXPECT_EQ(storedSession().at("refresh_token"), response.session->refreshToken);

  // This reference stays on the sign-in request because nothing else is sent before its last use.
  const http::Request& sent = lastReceived();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "/auth/v1/token?grant_type=password");
  // The whole body is compared, so an added or missing field fails too, including the empty
  // gotrue_meta_security object.
  EXPECT_EQ(Json::parse(sent.body),
            Json({{"email", kEmail}, {"password", kPassword}, {"gotrue_meta_security", Json::object()}}));
  EXPECT_EQ(sent.headers.get("apikey"), backend_->publishableKey());
  // Before there is a session the publishable key also serves as the bearer token; once signed in,
  // the access token takes that place, as the last check of this test shows.
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer " + backend_->publishableKey());
  EXPECT_TRUE(sent.headers.has("X-Client-Info"));
  // The same call is recorded twice: the server keeps the bare target, while the fake sees it with
  // its own address put in front.
  EXPECT_EQ(backend_->calls().back().url, backend_->url() + "/auth/v1/token?grant_type=password");

  // A second start of the app: the session comes back from storage without a call, and it is accepted.
  events_.clear();
  // Taken before the restart, so that an unchanged count afterwards proves the session was
  // restored without any request.
  std::size_t received = served_.server().requests().size();
  auto restarted = makeClient();
  await(restarted->auth().initialize());
  settle();
  ASSERT_EQ(eventKinds(), std::vector<AuthEvent>{AuthEvent::initialSession});
  ASSERT_TRUE(events_[0].session);
  EXPECT_EQ(events_[0].session->accessToken, response.session->accessToken);
  EXPECT_EQ(served_.server().requests().size(), received);

  // A restored session could still be useless, so a query is made with it. Selecting id alone also
  // drops the name from the answer.
  backend_->setTable("devices", Json::parse(R"([{"id": 1, "name": "Pump"}])"));
  auto rows = await(restarted->from("devices").select("id").execute());
  EXPECT_EQ(rows.data, Json::parse(R"([{"id": 1}])"));
  EXPECT_EQ(lastReceived().headers.get("Authorization"), "Bearer " + response.session->accessToken);
}

TEST_F(LoopbackFakeBackendTest, ExpiredStoredSessionIsRefreshedAtStart) {
  signIn();
  Json stored = storedSession();
  std::string oldRefresh(stored.at("refresh_token").asString());
  // Setting expires_at back by 7200 makes the stored session count as expired while its refresh
  // token stays usable. The builder starts from the stored object, so the other fields are kept.
  stored = JsonObjectBuilder(stored).set("expires_at", stored.at("expires_at").asInt() - 7200).build();
  storage_->set(kSessionKey, json::compact(stored));
  events_.clear();

  auto restarted = makeClient();
  await(restarted->auth().initialize());
  settle();
  // The refresh happens inside initialize(), before the initial session is announced, so listeners
  // are never first given the expired one.
  EXPECT_EQ(eventKinds(), (std::vector<AuthEvent>{AuthEvent::tokenRefreshed, AuthEvent::initialSession}));
  ASSERT_TRUE(restarted->auth().currentSession());
  EXPECT_FALSE(restarted->auth().currentSession()->isExpired());
  // The new refresh token must have replaced the old one in storage, or the next start would
  // present a token already exchanged.
  EXPECT_NE(storedSession().at("refresh_token"), oldRefresh);
  EXPECT_EQ(lastReceived().url, "/auth/v1/token?grant_type=refresh_token");
  EXPECT_EQ(Json::parse(lastReceived().body).at("refresh_token"), oldRefresh);
}

TEST_F(LoopbackFakeBackendTest, SelectFiltersArriveAsBuiltWithTheirValues) {
  // The rows hold the characters that could break a filter on its way: non-ASCII letters, a comma,
  // parentheses, quotes and an ampersand. Nulls in hours and retired_at serve the comparisons.
  backend_->setTable("devices", Json::parse(R"json([
    {"id": 1, "name": "Pump A", "city": "Łódź", "status": "active", "hours": 120, "retired_at": null},
    {"id": 2, "name": "pump b", "city": "Kraków", "status": "paused", "hours": 40, "retired_at": null},
    {"id": 3, "name": "Valve, large", "city": "Łódź", "status": "active", "hours": null, "retired_at": "2025-05-01"},
    {"id": 4, "name": "Boiler (old)", "city": "Gdańsk", "status": "retired", "hours": 900, "retired_at": "2024-01-01"},
    {"id": 5, "name": "Say \"hi\" & go", "city": "Zürich", "status": "active", "hours": 7, "retired_at": null}
  ])json"));
  // Every case is checked by form and by effect: params is what the query must decode to, ids is
  // what the fake must select with it.
  struct Case {
    const char* name;
    std::function<FilterBuilder(QueryBuilder)> build;
    std::vector<std::pair<std::string, std::string>> params;  // decoded, as the server must read them
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {"eq on non-ASCII text",
       [](QueryBuilder q) { return q.select("id").eq("city", "Łódź").order("id"); },
       {{"select", "id"}, {"city", "eq.Łódź"}, {"order", "id.asc"}},
       {1, 3}},
      {"eq with a comma",
       [](QueryBuilder q) { return q.select("id").eq("name", "Valve, large"); },
       {{"select", "id"}, {"name", "eq.Valve, large"}},
       {3}},
      {"eq with quotes and an ampersand",
       [](QueryBuilder q) { return q.select("id").eq("name", "Say \"hi\" & go"); },
       {{"select", "id"}, {"name", "eq.Say \"hi\" & go"}},
       {5}},
      {"in with commas, parentheses, quotes and non-ASCII",
       [](QueryBuilder q) {
         // The last name matches no row, so three ids come back for four values.
         return q.select("id").in("name", {"Valve, large", "Boiler (old)", "Say \"hi\" & go", "Zażółć"});
       },
       // Quoted only where a comma or a parenthesis would split the list.
       {{"select", "id"}, {"name", R"v(in.("Valve, large","Boiler (old)",Say "hi" & go,Zażółć))v"}},
       {3, 4, 5}},
      {"in with numbers",
       [](QueryBuilder q) {
         // There is no row 9, so the list yields 2 and 4.
         return q.select("id").in("id", {2, 4, 9});
       },
       {{"select", "id"}, {"id", "in.(2,4,9)"}},
       {2, 4}},
      {"or with a quoted value and a nested and",
       [](QueryBuilder q) {
         // Row 4 matches by its name. Row 2 matches the nested part, being in Kraków with 40
         // hours, under the limit of 100.
         return q.select("id").orFilter(
             {Filter::eq("name", "Boiler (old)"),
              Filter::allOf({Filter::eq("city", "Kraków"), Filter::lt("hours", 100)})});
       },
       {{"select", "id"}, {"or", R"v((name.eq."Boiler (old)",and(city.eq.Kraków,hours.lt.100)))v"}},
       {2, 4}},
      {"ilike with non-ASCII and is null",
       [](QueryBuilder q) { return q.select("id").ilike("city", "%Ł%").isNull("retired_at"); },
       {{"select", "id"}, {"city", "ilike.%Ł%"}, {"retired_at", "is.null"}},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilterBuilder query = c.build(client_->from("devices"));
    // Taken from the builder before the query runs, to be compared with what reaches the server.
    std::string built = query.request().url;
    auto result = await(query.execute());
    std::vector<int> ids;
    // The ids are compared in sequence, so a case without order() expects the rows in the order of
    // the table.
    for (const Json& row : result.data.elements()) ids.push_back(static_cast<int>(row.at("id").asInt()));
    EXPECT_EQ(ids, c.ids);

    // The target on the wire is the one the builder made, byte for byte (nothing re-encoded on the way).
    const std::string& target = lastReceived().url;
    // The builder's URL is absolute and the received target is not, so the server's address is put
    // in front before comparing.
    EXPECT_EQ(served_.url() + target, built);
    // Searching backwards from position 0 is a test for the prefix. It also guarantees the
    // question mark that the next line cuts at.
    ASSERT_EQ(target.rfind("/rest/v1/devices?", 0), 0u) << target;
    EXPECT_EQ(backend::parseQuery(target.substr(target.find('?') + 1)), c.params);
  }
}

TEST_F(LoopbackFakeBackendTest, RpcAndFunctionCallsCarryTheirBodiesAndHeaders) {
  signIn();
  std::string token = client_->auth().currentSession()->accessToken;
  Json seenParams;
  std::optional<std::string> rpcCaller;
  // The handler writes to locals of this test by reference; it runs while the call below is
  // awaited, when they still exist.
  backend_->onRpc("get_my_customer_card", [&](const Json& params, const backend::testing::CallContext& c) {
    seenParams = params;
    // The fake works the caller out from the request, so comparing this with userId_ shows that
    // the session's token was sent and recognised.
    rpcCaller = c.userId;
    return Json{{"customer", "Łódź Sp. z o.o."}, {"open_requests", 3}};
  });
  auto card = await(client_->rpc("get_my_customer_card", {{"customer_id_input", "c-1"}, {"note", "a, (b)"}}));
  EXPECT_EQ(card, Json({{"customer", "Łódź Sp. z o.o."}, {"open_requests", 3}}));
  EXPECT_EQ(seenParams, Json({{"customer_id_input", "c-1"}, {"note", "a, (b)"}}));
  EXPECT_EQ(rpcCaller, userId_);
  EXPECT_EQ(lastReceived().url, "/rest/v1/rpc/get_my_customer_card");
  EXPECT_EQ(lastReceived().headers.get("Authorization"), "Bearer " + token);

  http::Headers seenHeaders;
  std::string seenBody;
  backend_->onFunction(
      "project-documents", [&](const http::Request& r, const backend::testing::CallContext&) {
        seenHeaders = r.headers;
        seenBody = r.body;
        // A status other than 200 and an extra header show that the function's own answer is
        // passed through and not replaced by defaults.
        http::Response response = FakeBackend::jsonResponse(201, Json{{"documents", Json::array({"a.pdf"})}});
        response.headers.add("X-Function-Version", "7");
        return response;
      });
  backend::FunctionInvokeOptions options;
  options.body = Json{{"op", "list"}};
  // The caller's headers must arrive together with the client's own Authorization and apikey,
  // which are checked further down.
  options.headers.add("X-Request-Id", "req-42");
  options.headers.add("X-Region", "eu-central");
  auto reply = await(client_->invoke("project-documents", options));
  EXPECT_EQ(reply.status, 201);
  EXPECT_EQ(reply.kind, backend::FunctionBodyKind::json);
  EXPECT_EQ(reply.json, Json({{"documents", Json::array({"a.pdf"})}}));
  EXPECT_EQ(reply.headers.get("X-Function-Version"), "7");
  EXPECT_EQ(Json::parse(seenBody), Json({{"op", "list"}}));
  EXPECT_EQ(seenHeaders.get("X-Request-Id"), "req-42");
  EXPECT_EQ(seenHeaders.get("X-Region"), "eu-central");
  EXPECT_EQ(seenHeaders.get("Authorization"), "Bearer " + token);
  EXPECT_EQ(seenHeaders.get("apikey"), backend_->publishableKey());
  EXPECT_EQ(lastReceived().method, "POST");
  EXPECT_EQ(lastReceived().url, "/functions/v1/project-documents");
}

TEST_F(LoopbackFakeBackendTest, PostgrestRefusalsSurfaceAsBackendErrors) {
  signIn();
  backend_->setTable("devices", Json::array());
  // Table and procedure both exist, so the refusals below come from the injected failure and not
  // from a missing target.
  backend_->onRpc("close_work_order",
                  [](const Json&, const backend::testing::CallContext&) { return Json(); });
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    // Takes the client as a parameter, so that the coroutine's frame holds it.
    std::function<Future<void>(std::shared_ptr<backend::Client>)> call;
  };
  const std::vector<Case> cases = {
      {"select", "GET", "/rest/v1/devices",
       [](std::shared_ptr<backend::Client> client) -> Future<void> {
         // The result is dropped so that both calls fit one Future<void> type; a refusal still
         // travels through co_await into that future.
         co_await client->from("devices").select("*").execute();
       }},
      {"rpc", "POST", "/rest/v1/rpc/close_work_order",
       [](std::shared_ptr<backend::Client> client) -> Future<void> {
         co_await client->rpc("close_work_order", JsonObjectBuilder().set("id", 5).build());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The failure is tied to this case's method and path. The test gives a code and a message, and
    // the status of 403 follows from them in the fake's answer.
    backend_->inject(c.method, c.path,
                     InjectedFailure::postgres("42501", "permission denied for table devices"));
    expectError<BackendError>(c.call(client_), [](const BackendError& e) {
      EXPECT_EQ(e.status(), 403);
      EXPECT_EQ(e.code(), "42501");
      EXPECT_EQ(e.message(), "permission denied for table devices");
    });
  }
  EXPECT_TRUE(client_->auth().currentSession());  // a refusal of the data is no reason to sign out
}

TEST_F(LoopbackFakeBackendTest, ExplicitRefreshRotatesTheTokensAndPersistsThem) {
  signIn();
  // Copied, because the refresh replaces the client's current session and the old tokens are
  // needed for the comparisons.
  backend::Session before = *client_->auth().currentSession();
  auto refreshed = await(client_->auth().refreshSession());
  settle();
  ASSERT_TRUE(refreshed.session);
  EXPECT_NE(refreshed.session->accessToken, before.accessToken);
  EXPECT_NE(refreshed.session->refreshToken, before.refreshToken);
  EXPECT_EQ(eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::tokenRefreshed}));
  EXPECT_EQ(storedSession().at("refresh_token"), refreshed.session->refreshToken);
  EXPECT_EQ(lastReceived().url, "/auth/v1/token?grant_type=refresh_token");
  EXPECT_EQ(Json::parse(lastReceived().body).at("refresh_token"), before.refreshToken);

  // A further call proves that the client already sends the new access token and that the fake
  // accepts it.
  auto user = await(client_->auth().getUser());
  EXPECT_EQ(user.id, userId_);
  EXPECT_EQ(lastReceived().headers.get("Authorization"), "Bearer " + refreshed.session->accessToken);
}

TEST_F(LoopbackFakeBackendTest, RefreshWithoutAnAnswerKeepsTheSession) {
  signIn();
  backend::Session before = *client_->auth().currentSession();
  // A client with a short time-limit takes the stored session over without a call.
  auto impatient = makeClient(150ms);
  await(impatient->auth().initialize());
  // Drops what the sign-in and the second client's start announced, so the later check for no
  // events covers the failed refresh alone.
  events_.clear();

  // The fake holds the call; the client's own time-out on the socket ends it.
  backend_->inject("POST", "/auth/v1/token", InjectedFailure::timeout());
  expectError<http::HttpError>(impatient->auth().refreshSession(), [](const http::HttpError& e) {
    EXPECT_EQ(e.kind(), http::HttpErrorKind::totalTimeout);
  });
  settle();
  // The fake still holds the call, which shows that the client gave up by itself and was not
  // answered.
  EXPECT_EQ(backend_->pendingCount(), 1u);
  // No answer says nothing about whether the session is valid, so nobody is signed out and both
  // the client and the storage keep the old refresh token.
  EXPECT_TRUE(events_.empty());
  ASSERT_TRUE(impatient->auth().currentSession());
  EXPECT_EQ(impatient->auth().currentSession()->refreshToken, before.refreshToken);
  EXPECT_EQ(storedSession().at("refresh_token"), before.refreshToken);

  // The kept refresh token still works once the backend answers again.
  auto retried = await(client_->auth().refreshSession());
  // The retry goes through client_, which shares the refresh token and has the longer limit of 3
  // s.
  ASSERT_TRUE(retried.session);
  EXPECT_NE(retried.session->refreshToken, before.refreshToken);
}

TEST_F(LoopbackFakeBackendTest, RevokedRefreshTokenSignsOutAndClearsStorage) {
  signIn();
  // Revoking happens on the fake alone; the client still holds its session and learns of it when
  // it tries to refresh.
  backend_->revokeSessions(userId_);
  expectError<AuthError>(client_->auth().refreshSession(), [](const AuthError& e) {
    EXPECT_EQ(e.code(), "refresh_token_not_found");
    EXPECT_EQ(e.status(), 400);
  });
  settle();
  // Unlike a time-out, a definite refusal ends the session: the client announces signing out with
  // no session attached and empties the storage.
  EXPECT_EQ(eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::signedOut}));
  EXPECT_FALSE(events_.back().session);
  EXPECT_FALSE(client_->auth().currentSession());
  EXPECT_TRUE(storage_->values().empty());
}

TEST_F(LoopbackFakeBackendTest, SignOutRevokesOnTheServerAndClearsStorage) {
  signIn();
  // Copied before signing out, as there is no current session to read it from afterwards.
  std::string token = client_->auth().currentSession()->accessToken;
  ASSERT_FALSE(storage_->values().empty());
  await(client_->auth().signOut());
  settle();
  EXPECT_EQ(eventKinds(), (std::vector<AuthEvent>{AuthEvent::signedIn, AuthEvent::signedOut}));
  EXPECT_TRUE(storage_->values().empty());
  EXPECT_FALSE(client_->auth().currentSession());
  EXPECT_EQ(lastReceived().url, "/auth/v1/logout?scope=global");
  EXPECT_EQ(lastReceived().headers.get("Authorization"), "Bearer " + token);
  // Clearing the client would not be enough: with the global scope the fake must hold no live
  // session of this user any more.
  EXPECT_EQ(backend_->liveSessions(userId_), 0u);

  // Nothing is left to restore.
  events_.clear();
  auto restarted = makeClient();
  await(restarted->auth().initialize());
  settle();
  // The initial event is sent even with nothing stored, but without a session, so a listener can
  // tell that the start is complete.
  ASSERT_EQ(eventKinds(), std::vector<AuthEvent>{AuthEvent::initialSession});
  EXPECT_FALSE(events_[0].session);
}

}  // namespace
}  // namespace kit::qt::testing
