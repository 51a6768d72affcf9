// The "manual-providers" client: the body's order, codes in success and error replies, bodies that are not
// objects, and the fault matrix.
#include "src/modules/calendar/data/manual_provider_client.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::calendar {
namespace {

using kit::Json;
namespace st = talvaris::testing;

// Runs the client against a fake backend and compares each outcome as a short text. A small
// fixture holds the canned reply and records the request bodies, and the tests change its fields
// before calling. The fault test uses a world of its own and judges the thrown exceptions
// directly. The last test covers wiping a secret and needs no backend.
constexpr const char* kManualOrg = "0c9e4b6a-1f2d-4a3b-8c5d-6e7f8a9b0c01";

// The world is declared before the client because the client's initializer reads world.client, and
// members are built in declaration order.
struct ManualWorld {
  st::StoreTestWorld world;
  SupabaseManualProviderClient client{world.client};
  int status = 200;
  std::string contentType = "application/json";
  std::string body = R"({"connected":true,"label":"ala@firma.pl","revision":3})";
  std::vector<std::string> requests;

  ManualWorld() {
    // The handler captures this and reads status, contentType and body when a request arrives, so
    // a test may set them after construction. The fixture has to stay at its address as long as
    // the handler can run.
    world.fake->onFunction("manual-providers", [this](const kit::http::Request& request, const auto&) {
      requests.push_back(request.body);
      return kit::http::Response{.status = status, .headers = {{"content-type", contentType}}, .body = body};
    });
  }
  // Settles the future first, then folds value and error into one string, so that a table row can
  // state either, such as "reply {}" or "code MANUAL_DENIED".
  std::string outcome(kit::Future<Json> future) {
    world.settle(future);
    if (!future.hasError()) return "reply " + kit::json::compact(future.value());
    try {
      std::rethrow_exception(future.error());
    } catch (const ManualProviderFailure& f) {
      return "code " + f.code();
    } catch (const kit::FormatError&) {
      return "format error";
    } catch (const std::exception& e) {
      return std::string("other: ") + e.what();
    }
  }
};

TEST(SupabaseManualProviderClient, SendsTheActionThenItsFieldsInOrder) {
  ManualWorld m;
  ManualProviderFields fields{{"revision", Json(5)},
                              {"source", Json("projects")},
                              {"entry", Json("d-1")},
                              {"date", Json("2024-03-10")},
                              {"locale", Json("pl")}};
  // An empty object is the smallest reply the client accepts: it is an object and has no code.
  m.body = "{}";
  EXPECT_EQ(m.outcome(m.client.call(OrganizationId::require(kManualOrg), ManualProviderKind::outlook,
                                    "exportDate", std::move(fields))),
            "reply {}");
  ASSERT_EQ(m.requests.size(), 1u);
  // The whole body is compared as text, so a change in key order fails as well as a change in
  // value. The three fixed keys come first, then the fields in the order of the vector, with
  // revision still a number.
  EXPECT_EQ(m.requests[0], std::string(R"({"organizationId":")") + kManualOrg +
                               R"(","kind":"outlook","action":"exportDate","revision":5,"source":"projects",)"
                               R"("entry":"d-1","date":"2024-03-10","locale":"pl"})");
}

TEST(SupabaseManualProviderClient, ReadsCodesFromEveryReply) {
  struct Case {
    const char* name;
    int status;
    std::string contentType;
    std::string body;
    std::string outcome;
  };
  // The rows pair status with body shape: a text code wins under 200 and 403 alike, a 200 that is
  // not an object is a format error, and a 502 or 500 without a text code falls back to
  // MANUAL_UNAVAILABLE.
  const std::vector<Case> cases = {
      {"a status", 200, "application/json", R"({"connected":false,"revision":1})",
       R"(reply {"connected":false,"revision":1})"},
      {"a 200 carrying a code", 200, "application/json", R"({"code":"MANUAL_CONFLICT"})",
       "code MANUAL_CONFLICT"},
      {"a 200 whose code is not a text", 200, "application/json", R"({"code":409,"x":1})",
       R"(reply {"code":409,"x":1})"},
      {"a reply that is an array", 200, "application/json", R"([1])", "format error"},
      {"a reply that is text", 200, "text/plain", "ok", "format error"},
      {"an error with a code", 403, "application/json", R"({"code":"MANUAL_DENIED"})", "code MANUAL_DENIED"},
      {"an error whose body is not JSON", 502, "text/html", "<html>Bad gateway</html>",
       "code MANUAL_UNAVAILABLE"},
      {"an error without a code", 500, "application/json", R"({"message":"boom"})",
       "code MANUAL_UNAVAILABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps the reply settings and recorded requests of one case out of
    // the next.
    ManualWorld m;
    m.status = c.status;
    m.contentType = c.contentType;
    m.body = c.body;
    EXPECT_EQ(m.outcome(m.client.call(OrganizationId::require(kManualOrg), ManualProviderKind::autenti,
                                      "status", {})),
              c.outcome);
  }
}

TEST(SupabaseManualProviderClient, FaultMatrix) {
  st::StoreTestWorld world;
  SupabaseManualProviderClient client(world.client);
  // This handler always gives a well-formed success, so it is not itself the source of any failure
  // the matrix expects.
  world.fake->onFunction("manual-providers", [](const kit::http::Request&, const auto&) {
    return kit::backend::testing::FakeBackend::jsonResponse(200, Json{{"connected", true}, {"revision", 1}});
  });
  // Builds a check that passes only for a ManualProviderFailure with exactly the expected code.
  // The string is captured by value because the check is used after this lambda has returned.
  auto code = [](std::string expected) {
    return st::FaultOutcome::matches([expected](std::exception_ptr error, st::StoreFault) {
      try {
        std::rethrow_exception(error);
      } catch (const ManualProviderFailure& f) {
        if (f.code() == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "code " << f.code();
      } catch (const std::exception& e) {
        // Any other exception type fails with its own text, so a fault that escaped translation is
        // told apart from one with the wrong code.
        return ::testing::AssertionFailure() << "another error: " << e.what();
      }
    });
  };
  // The backend's own refusals keep their code; the text shown for any unknown one is "MANUAL_UNAVAILABLE".
  std::vector<st::StoreFaultCase> cases = st::withOutcomes(
      st::passThroughFaultsWithoutRows(), {{st::StoreFault::serverError, code("MANUAL_UNAVAILABLE")},
                                           {st::StoreFault::malformedJson, st::FaultOutcome::formatError()},
                                           {st::StoreFault::insufficientPrivilege, code("42501")},
                                           {st::StoreFault::jwtExpired, code("PGRST301")},
                                           {st::StoreFault::serializationFailure, code("40001")},
                                           {st::StoreFault::invalidParameter, code("22023")}});
  // The method and path name the request that the client's call makes, and must match the function
  // name used by the client.
  st::runStoreFaultMatrix(world,
                          {.method = "POST",
                           .path = "/functions/v1/manual-providers",
                           .call =
                               [&] {
                                 return st::discard(client.call(OrganizationId::require(kManualOrg),
                                                                ManualProviderKind::outlook, "status", {}));
                               }},
                          cases);
}

TEST(WipeSecretText, LeavesNothingBehind) {
  std::string secret = "s3cr3t-value";
  // The twelve characters go in through a non-const reference, and the same string comes back with
  // length zero.
  wipeSecretText(secret);
  EXPECT_TRUE(secret.empty());
}

}  // namespace
}  // namespace talvaris::calendar
