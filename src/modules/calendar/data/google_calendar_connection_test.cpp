// The "google-calendar" client: request bodies, the reply checks of each operation, the error bodies'
// codes, the authorisation address rules and the fault matrix.
#include "src/modules/calendar/data/google_calendar_connection.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::calendar {
namespace {

using kit::Json;
namespace st = talvaris::testing;

// Runs the connection against a fake backend and checks both directions: the bodies it sends, and
// what becomes of replies, error bodies and injected faults. GoogleWorld holds the reply to give
// and records the parsed requests, and its failure helper reduces a finished call to a text that
// the tables can compare. The fault matrix uses a bare world with its own handler, and the last
// test reads the provider unbound.
constexpr const char* kOrg = "0c9e4b6a-1f2d-4a3b-8c5d-6e7f8a9b0c01";

// The handler reads status and body when a request comes in, so a test sets them before the call
// and may change them between calls. world must stay declared before connection, because members
// are built in that order and connection takes its client from world.
struct GoogleWorld {
  st::StoreTestWorld world;
  SupabaseGoogleCalendarConnection connection{world.client};
  int status = 200;
  std::string body = R"({"available":true,"connected":true})";
  std::vector<Json> requests;

  GoogleWorld() {
    // The handler captures this, so the object has to stay where it was built for as long as
    // requests can arrive.
    world.fake->onFunction("google-calendar", [this](const kit::http::Request& request, const auto&) {
      requests.push_back(kit::json::parseStrict(request.body, "request"));
      return kit::http::Response{
          .status = status, .headers = {{"content-type", "application/json"}}, .body = body};
    });
  }
  // Gives "" for success, the code of a GoogleCalendarFailure, and "other: " with the message for
  // a different exception, so a wrong exception type cannot pass for an expected code.
  template <class T>
  std::string failure(kit::Future<T> future) {
    // The call has to finish first; the error is looked at only afterwards.
    world.settle(future);
    if (!future.hasError()) return "";
    try {
      std::rethrow_exception(future.error());
    } catch (const GoogleCalendarFailure& f) {
      return f.code();
    } catch (const std::exception& e) {
      return std::string("other: ") + e.what();
    }
  }
};

TEST(SupabaseGoogleCalendarConnection, SendsEachActionWithItsFieldsInOrder) {
  GoogleWorld g;
  // The default body has no "exported", so without this reply the export would fail after sending
  // a correct request.
  g.body = R"({"exported":true})";
  EXPECT_EQ(g.failure(g.connection.exportDate(OrganizationId::require(kOrg), "2024-03-10", "pl", "d-1",
                                              "projects")),
            "");
  ASSERT_EQ(g.requests.size(), 1u);
  // Compact JSON is compared as text, so the order of the members counts too. The entry id "d-1"
  // shows up as sourceId.
  EXPECT_EQ(kit::json::compact(g.requests[0]),
            std::string(R"({"action":"export","organizationId":")") + kOrg +
                R"(","sourceKey":"projects","sourceId":"d-1","date":"2024-03-10","locale":"pl"})");
  // disconnect needs connected to be false, while the default body says true. The world is reused,
  // so this request is the second one recorded.
  g.body = R"({"connected":false})";
  EXPECT_EQ(g.failure(g.connection.disconnect(OrganizationId::require(kOrg))), "");
  EXPECT_EQ(kit::json::compact(g.requests[1]),
            std::string(R"({"action":"disconnect","organizationId":")") + kOrg + R"("})");
}

// Each row gives one reply to one operation; an empty code stands for success. The rows with a 2xx
// status exercise the client's own checks, those with 400 and 409 the reading of error bodies.
TEST(SupabaseGoogleCalendarConnection, ChecksEveryReply) {
  struct Case {
    const char* name;
    const char* operation;
    int status;
    std::string body;
    const char* code;
  };
  // Among the error rows, only a text code inside an error object comes through. A bare text, a
  // code at the top level and the number 7 all give the adapter's code.
  const std::vector<Case> cases = {
      {"status", "status", 200, R"({"available":true,"connected":false})", ""},
      {"status with connected as text", "status", 200, R"({"available":true,"connected":"yes"})",
       "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"status without available", "status", 200, R"({"connected":true})", "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"status that is an array", "status", 200, R"([true])", "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"a 204 without body", "status", 204, "", "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"disconnect still connected", "disconnect", 200, R"({"connected":true})",
       "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"disconnect without connected", "disconnect", 200, R"({})", "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"export of an empty object", "export", 200, R"({})", "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"export not confirmed", "export", 200, R"({"exported":false})", "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"an error object's code", "export", 409, R"({"error":{"code":"GOOGLE_CALENDAR_BUSY"}})",
       "GOOGLE_CALENDAR_BUSY"},
      {"another backend code passes", "status", 400, R"({"error":{"code":"GOOGLE_CALENDAR_SOMETHING_NEW"}})",
       "GOOGLE_CALENDAR_SOMETHING_NEW"},
      {"an error that is a text", "export", 409, R"({"error":"GOOGLE_CALENDAR_BUSY"})",
       "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"a code outside an error object", "export", 409, R"({"code":"GOOGLE_CALENDAR_BUSY"})",
       "GOOGLE_CALENDAR_UNAVAILABLE"},
      {"a numeric code", "export", 409, R"({"error":{"code":7}})", "GOOGLE_CALENDAR_UNAVAILABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps replies and recorded requests from carrying over.
    GoogleWorld g;
    g.status = c.status;
    g.body = c.body;
    const std::string op = c.operation;
    std::string outcome;
    // A name that matches none of these branches leaves the outcome empty, which looks like
    // success, so a new operation needs its own branch.
    if (op == "status") outcome = g.failure(g.connection.status(OrganizationId::require(kOrg)));
    if (op == "disconnect") outcome = g.failure(g.connection.disconnect(OrganizationId::require(kOrg)));
    if (op == "export")
      outcome = g.failure(
          g.connection.exportDate(OrganizationId::require(kOrg), "2024-03-10", "en", "d-1", "projects"));
    EXPECT_EQ(outcome, c.code);
  }
}

// Tries each address twice, directly and as the reply to start, which shows that start applies the
// same rules before it hands an address out.
TEST(SupabaseGoogleCalendarConnection, OpensOnlyGooglesAuthorisationAddress) {
  const std::string host = SupabaseGoogleCalendarConnection::kDefaultAuthorizationHost;
  struct Case {
    const char* name;
    std::string address;
    bool accepted;
  };
  // The "evil" row would pass if only the end of the host were compared, and the "/auth/x" row if
  // only the start of the path were.
  const std::vector<Case> cases = {
      {"the address", "https://" + host + "/o/oauth2/v2/auth?client_id=c&state=s", true},
      {"without a query", "https://" + host + "/o/oauth2/v2/auth", true},
      {"the port 443", "https://" + host + ":443/o/oauth2/v2/auth?x=1", true},
      {"plain HTTP", "http://" + host + "/o/oauth2/v2/auth", false},
      {"another host", "https://accounts.example.com/o/oauth2/v2/auth", false},
      {"a host ending like Google's", "https://evil" + host + "/o/oauth2/v2/auth", false},
      {"another port", "https://" + host + ":8443/o/oauth2/v2/auth", false},
      {"user information", "https://user@" + host + "/o/oauth2/v2/auth", false},
      {"user information with a password", "https://" + host + ":pw@evil.example/o/oauth2/v2/auth", false},
      {"another path", "https://" + host + "/o/oauth2/v2/authorize", false},
      {"a longer path", "https://" + host + "/o/oauth2/v2/auth/x", false},
      {"no path", "https://" + host, false},
      {"a fragment", "https://" + host + "/o/oauth2/v2/auth?x=1#frag", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isGoogleAuthorizationAddress(c.address, host), c.accepted);
    GoogleWorld g;
    g.body = kit::json::compact(Json{{"authorizationUrl", c.address}});
    kit::Future<std::string> started = g.connection.start(OrganizationId::require(kOrg), "de");
    EXPECT_EQ(g.failure(started), c.accepted ? "" : "GOOGLE_CALENDAR_UNAVAILABLE");
    if (c.accepted) {
      // The helper was given a copy of the future, and the copies share one result, so the value
      // can be read here once the helper has settled it.
      EXPECT_EQ(started.value(), c.address);
    }
  }
  GoogleWorld g;
  // A number in place of the address must fail by its type, before any address rule is applied.
  g.body = R"({"authorizationUrl":7})";
  EXPECT_EQ(g.failure(g.connection.start(OrganizationId::require(kOrg), "de")),
            "GOOGLE_CALENDAR_UNAVAILABLE");
  // The most recent request also shows that start sends the locale on unchanged.
  EXPECT_EQ(g.requests.back()["locale"], Json("de"));
}

TEST(SupabaseGoogleCalendarConnection, EveryFaultIsUnavailable) {
  st::StoreTestWorld world;
  SupabaseGoogleCalendarConnection connection(world.client);
  // The handler's own answer is a valid status, so a failure seen below comes from the injected
  // fault and not from the reply.
  world.fake->onFunction("google-calendar", [](const kit::http::Request&, const auto&) {
    return kit::backend::testing::FakeBackend::jsonResponse(200,
                                                            Json{{"available", true}, {"connected", true}});
  });
  // Both the type and the code must match; on a mismatch the result carries the code or message
  // that was found instead.
  const st::FaultOutcome unavailable =
      st::FaultOutcome::matches([](std::exception_ptr error, st::StoreFault) {
        try {
          std::rethrow_exception(error);
        } catch (const GoogleCalendarFailure& f) {
          if (f.code() == "GOOGLE_CALENDAR_UNAVAILABLE") return ::testing::AssertionSuccess();
          return ::testing::AssertionFailure() << "code " << f.code();
        } catch (const std::exception& e) {
          return ::testing::AssertionFailure() << "another error: " << e.what();
        }
      });
  // Only status goes through the matrix; the other operations send through the same request
  // function, where errors are mapped.
  st::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/functions/v1/google-calendar",
       .call = [&] { return st::discard(connection.status(OrganizationId::require(kOrg))); }},
      st::everyFault(unavailable, false));
}

TEST(GoogleCalendarConnectionProvider, FailsWithoutTheProductsBinding) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  // The container has no overrides, so the read runs the default builder, and the message it
  // throws is what gets compared.
  EXPECT_EQ(kit::testing::failureOf([&] { (void)container.read(googleCalendarConnectionProvider); }),
            "Google Calendar requires product binding");
}

}  // namespace
}  // namespace talvaris::calendar
