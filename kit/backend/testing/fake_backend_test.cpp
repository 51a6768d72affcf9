// The fake backend's table semantics, handlers and injected failures, driven through the real client.
#include "kit/backend/testing/fake_backend.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"

namespace {

using namespace std::chrono_literals;
using kit::Json;
using kit::backend::Count;
using kit::backend::Filter;
using kit::backend::FilterBuilder;
using kit::backend::QueryBuilder;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;

// The fixture a test builds for itself, so no rows, users or recorded calls pass from one test to
// the next. Declaration order matters: members are initialized from top to bottom, and the
// client's initializer reads backend->config() and takes the backend as its transport. The loop
// stands first, so it exists before both and is destroyed after them. It is handed to neither, yet
// draining it completes their work, and that of a second backend a test makes later.
struct FakeBackendEnv {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
  // The four seed rows carry the awkward values the tests count on: names differing in case, a
  // comma, parentheses, non-ASCII text and nulls in two columns. Changing a cell shifts expected
  // ids far below; giving row 3 a number in hours, for instance, alters the comparison case and
  // both cases that order by hours.
  FakeBackendEnv() {
    backend->setTable("devices", Json::parse(R"json([
      {"id": 1, "name": "Pump A", "city": "Łódź", "status": "active", "hours": 120, "retired_at": null},
      {"id": 2, "name": "pump b", "city": "Kraków", "status": "paused", "hours": 40, "retired_at": null},
      {"id": 3, "name": "Valve, large", "city": "Łódź", "status": "active", "hours": null, "retired_at": "2025-05-01"},
      {"id": 4, "name": "Boiler (old)", "city": "Gdańsk", "status": "retired", "hours": 900, "retired_at": "2024-01-01"}
    ])json"));
  }
  // Starts the query, drains the loop so that the answer arrives, then unwraps it. value()
  // rethrows a failed call's error, so run suits queries that must succeed; a test that expects a
  // refusal calls execute() itself and inspects the result.
  kit::backend::QueryResult run(const FilterBuilder& query) {
    auto result = query.execute();
    loop.runUntilIdle();
    return result.value();
  }
  // Reduces an answer to its id column in the order the rows came, so comparing vectors checks
  // both selection and ordering. The query has to select id, since each row is read with at("id").
  std::vector<int> ids(const FilterBuilder& query) {
    std::vector<int> out;
    // The rows get a name so that they live through the loop below. Ranging directly over
    // elements() of the temporary result could leave the loop reading a value already destroyed.
    const Json rows = run(query).data;
    for (const Json& row : rows.elements()) out.push_back(static_cast<int>(row.at("id").asInt()));
    return out;
  }
};

// Each case is a read, so they can share one environment without affecting each other. Where a
// case asks for no order, the expected ids are in table order, whatever the order of the filter's
// values.
TEST(FakeBackend, FiltersOrdersAndPagesLikePostgrest) {
  FakeBackendEnv env;
  // build receives a fresh QueryBuilder for the table and returns the finished query without
  // sending it; the loop at the end of the test executes it through ids().
  struct Case {
    const char* name;
    std::function<FilterBuilder(QueryBuilder)> build;
    std::vector<int> ids;
  };
  // Some cases traced over the seed rows: hours are 120, 40, null and 900, so gt 40 drops row 2 at
  // the strict bound, lte 900 keeps row 4 at the inclusive one, and the null of row 3 passes
  // neither. Ordering by city gives Gdańsk, Kraków, then Łódź twice, where descending id puts 3
  // before 1. range(1, 2) counts from zero and includes both ends, so of 1, 2, 3, 4 it returns 2
  // and 3.
  const std::vector<Case> cases = {
      {"eq on non-ASCII text", [](QueryBuilder q) { return q.select("id").eq("city", "Łódź"); }, {1, 3}},
      {"neq", [](QueryBuilder q) { return q.select("id").neq("status", "active"); }, {2, 4}},
      {"numeric comparisons skip nulls",
       [](QueryBuilder q) { return q.select("id").gt("hours", 40).lte("hours", 900); },
       {1, 4}},
      {"in with a comma and parentheses",
       [](QueryBuilder q) {
         // The filter travels as a comma-separated list in parentheses, so these two names must be
         // quoted on the way out and unquoted on arrival. "none" matches no row and shows that an
         // unmatched value adds nothing and fails nothing.
         return q.select("id").in("name", {"Valve, large", "Boiler (old)", "none"});
       },
       {3, 4}},
      {"is null", [](QueryBuilder q) { return q.select("id").isNull("retired_at"); }, {1, 2}},
      {"not null", [](QueryBuilder q) { return q.select("id").isNotNull("retired_at"); }, {3, 4}},
      {"like is case-sensitive", [](QueryBuilder q) { return q.select("id").like("name", "Pump*"); }, {1}},
      {"ilike is not", [](QueryBuilder q) { return q.select("id").ilike("name", "pump%"); }, {1, 2}},
      {"or with a nested and",
       [](QueryBuilder q) {
         // Row 3 passes by its name. Row 2 passes the nested pair, being in Kraków with 40 hours,
         // below 100. The answer is in table order, so 2 comes before 3 although the branch that
         // selects row 3 is written first.
         return q.select("id").orFilter(
             {Filter::eq("name", "Valve, large"),
              Filter::allOf({Filter::eq("city", "Kraków"), Filter::lt("hours", 100)})});
       },
       {2, 3}},
      {"order descending puts nulls first",
       [](QueryBuilder q) { return q.select("id").order("hours", {.ascending = false}); },
       {3, 4, 1, 2}},
      {"order with nulls last",
       [](QueryBuilder q) {
         // Without nullsFirst the descending order of hours is null, 900, 120, 40, which is ids 3,
         // 4, 1, 2. Setting it to false moves only row 3 to the end and leaves the other three as
         // they were.
         return q.select("id").order("hours", {.ascending = false, .nullsFirst = false});
       },
       {4, 1, 2, 3}},
      {"order by two columns",
       [](QueryBuilder q) { return q.select("id").order("city").order("id", {.ascending = false}); },
       {4, 2, 3, 1}},
      {"range", [](QueryBuilder q) { return q.select("id").order("id").range(1, 2); }, {2, 3}},
      {"limit", [](QueryBuilder q) { return q.select("id").order("id").limit(1); }, {1}},
  };
  // The trace adds the case's name to a failure message, because the failing line is the same for
  // all of the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(env.ids(c.build(env.client->from("devices"))), c.ids);
  }
}

// A call whose first filter is `column=eq.text` reads only the rows the column's index names (cells of that
// text, cells of other kinds): it must select what the scan of every row selects, before and after writes
// that move rows, change the column, change another column or fail.
TEST(FakeBackend, TheFirstEqualFilterSelectsAsTheScanDoes) {
  FakeBackendEnv env;
  // Equality with the text 5 takes in the text "5" and the numbers 5 and 5.0, but not the text
  // "05". Rows 5 and 6 hold a null and no cell at all, and match neither value. Row 7 has the same
  // code as row 1, so one value names several rows.
  env.backend->setTable("tags", Json::parse(R"json([
    {"id": 1, "code": "5"}, {"id": 2, "code": 5}, {"id": 3, "code": 5.0}, {"id": 4, "code": "05"},
    {"id": 5, "code": null}, {"id": 6}, {"id": 7, "code": "5", "note": "x"}, {"id": 8, "code": "6"}])json"));
  // Only the last update of this test sends the note "refused", so the earlier writes pass through
  // unchanged. Throwing from the trigger makes that update fail after its rows were already
  // selected.
  env.backend->setUpdateTrigger([](const std::string&, const Json&, Json after, const Json& changes) {
    if (changes["note"] == Json("refused")) throw kit::backend::BackendError(400, "P0001", "refused");
    return after;
  });
  // The same filter behind one that every row passes is read by the scan.
  auto indexed = [&](const char* code) {
    // Here the equality is the first filter, the form the index answers.
    return env.ids(env.client->from("tags").select("id").eq("code", code));
  };
  auto scanned = [&](const char* code) {
    // Ids run from 1 to 8, so id > 0 holds for each row and changes nothing in the result; it only
    // takes the first place away from the equality filter.
    return env.ids(env.client->from("tags").select("id").gt("id", 0).eq("code", code));
  };
  // Runs both forms against the same expectation, so a difference between index and scan shows up
  // as one of the two lines failing. The trace names the step, because the same code is asked for
  // repeatedly after different writes.
  auto expectBoth = [&](const char* step, const char* code, std::vector<int> ids) {
    SCOPED_TRACE(std::string(step) + ", code " + code);
    EXPECT_EQ(indexed(code), ids);
    EXPECT_EQ(scanned(code), ids);
  };
  // Asking for 05 compares as a number with rows 2 and 3, where it equals 5, and as text with row
  // 4. The text "5" of rows 1 and 7 is a different text, so the answer is 2, 3, 4 and not the
  // union of both groups.
  expectBoth("as set", "5", {1, 2, 3, 7});
  expectBoth("as set", "05", {2, 3, 4});
  // This write touches rows 1, 2, 3 and 7 but leaves their code alone, so the column's index must
  // still name the same four rows afterwards.
  env.run(env.client->from("tags").update(Json{{"note", "y"}}).eq("code", "5"));
  expectBoth("another column changed", "5", {1, 2, 3, 7});
  // Row 7 must leave the group of "5" and join that of "6", next to row 8. Both groups are asked
  // below, since a row added to the new one but left in the old one would pass a check of either
  // alone.
  env.run(env.client->from("tags").update(Json{{"code", "6"}}).eq("id", 7));
  expectBoth("the column changed", "5", {1, 2, 3});
  expectBoth("the column changed", "6", {7, 8});
  // Deleting the first row moves the later ones up one place in the table, so anything that
  // remembers rows by position must be brought up to date. Asking for "6" as well checks rows 7
  // and 8, which were not deleted but did move.
  env.run(env.client->from("tags").deleteRows().eq("id", 1));
  expectBoth("a row deleted", "5", {2, 3});
  expectBoth("a row deleted", "6", {7, 8});
  // Had it succeeded, rows 7 and 8 would now have the code "5". The trigger refuses, so both
  // groups are checked again: neither may reflect the attempted change.
  auto refused =
      env.client->from("tags").update(Json{{"code", "5"}, {"note", "refused"}}).eq("code", "6").execute();
  env.loop.runUntilIdle();
  EXPECT_THROW(refused.value(), kit::backend::BackendError);
  expectBoth("a failed update", "6", {7, 8});
  expectBoth("a failed update", "5", {2, 3});
}

TEST(FakeBackend, ProjectsColumnsAndCounts) {
  FakeBackendEnv env;
  // Rows 1 and 3 are in Łódź. The limit cuts the data to row 1, but the exact count is 2 because
  // it counts what the filter matches before the limit applies. The space after the comma in the
  // column list is accepted.
  auto result = env.run(
      env.client->from("devices").select("id, name", {.count = Count::exact}).eq("city", "Łódź").limit(1));
  EXPECT_EQ(result.data, Json::parse(R"([{"id":1,"name":"Pump A"}])"));
  EXPECT_EQ(result.count, 2);
  // A head request brings no rows, so data is null instead of an empty array, while the count
  // still covers all four devices.
  auto head = env.run(env.client->from("devices").select("*", {.count = Count::exact, .head = true}));
  EXPECT_TRUE(head.data.isNull());
  EXPECT_EQ(head.count, 4);
  // execute() itself does not throw here: the refusal is kept in the result and comes out of
  // value() once the loop has run. 42703 is PostgreSQL's code for an undefined column.
  auto unknown = env.client->from("devices").select("nope").execute();
  env.loop.runUntilIdle();
  try {
    unknown.value();
    // Reached only when value() did not throw, which would otherwise let the test pass without
    // checking anything. It records a failure and goes on; the tests below use the same pattern.
    ADD_FAILURE();
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(e.code(), "42703");
  }
}

TEST(FakeBackend, SingleNeedsExactlyOneRow) {
  FakeBackendEnv env;
  // single() changes the shape of the answer as well as its rule: data is the row object itself,
  // not an array with one element.
  EXPECT_EQ(env.run(env.client->from("devices").select("name").eq("id", 2).single()).data,
            Json({{"name", "pump b"}}));
  // With no matching row the request fails instead of returning null. The status, the code and the
  // details text are all checked, since a caller can tell an empty result from other failures only
  // by them.
  auto none = env.client->from("devices").select("name").eq("id", 99).single().execute();
  env.loop.runUntilIdle();
  try {
    none.value();
    ADD_FAILURE();
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(e.code(), "PGRST116");
    EXPECT_EQ(e.status(), 406);
    EXPECT_EQ(e.details(), "The result contains 0 rows");
  }
  // maybeSingle() treats the same empty result as success and gives null data; run() would throw
  // here if it were an error.
  EXPECT_TRUE(env.run(env.client->from("devices").select("name").eq("id", 99).maybeSingle()).data.isNull());
}

TEST(FakeBackend, WritesReturnTheRowsAsked) {
  FakeBackendEnv env;
  // Adding select() to a write asks for the stored rows back, cut down to the named columns. The
  // row has no city, status or hours, and the insert is accepted without them.
  auto inserted =
      env.run(env.client->from("devices").insert(Json{{"id", 5}, {"name", "New"}}).select("id,name"));
  EXPECT_EQ(inserted.status, 201);
  EXPECT_EQ(inserted.data, Json::parse(R"([{"id":5,"name":"New"}])"));

  // Row 5 exists because of the insert just above, so this step depends on it. The table was set
  // without naming key columns, and id is what the duplicate is detected by. 23505 is PostgreSQL's
  // code for a unique violation.
  auto duplicate = env.client->from("devices").insert(Json{{"id", 5}}).execute();
  env.loop.runUntilIdle();
  try {
    duplicate.value();
    ADD_FAILURE();
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(e.code(), "23505");
    EXPECT_EQ(e.status(), 409);
  }

  // The filter matches rows 1 and 3, and both come back in table order. Row 3 is among them
  // although it was active like row 1 and differs in its other cells: only the city decides.
  auto updated =
      env.run(env.client->from("devices").update(Json{{"status", "paused"}}).eq("city", "Łódź").select("id"));
  EXPECT_EQ(updated.data, Json::parse(R"([{"id":1},{"id":3}])"));
  // A write without select() answers 204 and null data. That no row has the id 99 is not an error,
  // so the status alone does not tell a caller whether something was changed.
  auto minimal = env.run(env.client->from("devices").update(Json{{"status", "x"}}).eq("id", 99));
  EXPECT_EQ(minimal.status, 204);
  EXPECT_TRUE(minimal.data.isNull());

  // With select() and maybeSingle() the caller can tell: null data means that no row matched the
  // update.
  auto none =
      env.run(env.client->from("devices").update(Json{{"status", "x"}}).eq("id", 99).select().maybeSingle());
  EXPECT_TRUE(none.data.isNull());
  // The returned hours are 1, the value after the write, not the 40 the row had before it.
  auto one = env.run(
      env.client->from("devices").update(Json{{"hours", 1}}).eq("id", 2).select("hours").maybeSingle());
  EXPECT_EQ(one.data, Json({{"hours", 1}}));

  // Deleted rows are returned as they were removed. The table held the four seed rows and the
  // inserted one, so taking 4 and 5 away leaves three.
  auto removed = env.run(env.client->from("devices").deleteRows().in("id", {4, 5}).select("id"));
  EXPECT_EQ(removed.data, Json::parse(R"([{"id":4},{"id":5}])"));
  EXPECT_EQ(env.backend->rows("devices").size(), 3u);
}

TEST(FakeBackend, UpsertMergesOrIgnoresByTheConflictColumns) {
  FakeBackendEnv env;
  // This table has no id column, so its key is given as the third argument. Upserts that name no
  // conflict column find the existing row by this key.
  env.backend->setTable("user_preferences",
                        Json::parse(R"([{"profile_id":"p1","theme_mode":"light","language_code":"pl"}])"),
                        {"profile_id"});
  // p1 exists, so its row is merged: theme_mode becomes dark, and language_code, which the payload
  // leaves out, keeps its value instead of being cleared.
  env.run(env.client->from("user_preferences")
              .upsert(Json{{"profile_id", "p1"}, {"theme_mode", "dark"}}, {.onConflict = "profile_id"}));
  // No onConflict is given, and p2 matches no row by the table's key, so the row is inserted with
  // just the two columns sent.
  env.run(env.client->from("user_preferences").upsert(Json{{"profile_id", "p2"}, {"theme_mode", "system"}}));
  // With ignoreDuplicates a row that exists is left as it is. p1 would turn back to light if the
  // payload were merged; the expectation below has it still dark.
  env.run(env.client->from("user_preferences")
              .upsert(Json{{"profile_id", "p1"}, {"theme_mode", "light"}}, {.ignoreDuplicates = true}));
  EXPECT_EQ(env.backend->rows("user_preferences"), Json::parse(R"([
    {"profile_id":"p1","theme_mode":"dark","language_code":"pl"},
    {"profile_id":"p2","theme_mode":"system"}])"));
}

TEST(FakeBackend, RpcAndFunctionHandlersSeeTheCaller) {
  FakeBackendEnv env;
  // The generated id is kept so that the handler's view of the caller can be compared with it
  // after the sign-in.
  std::string user = env.backend->addUser("ala@example.com", "password-1");
  // The handler gets the call's parameters and a context. userId is empty when the request comes
  // without a session, which value_or turns into a text the test can compare.
  env.backend->onRpc(
      "get_my_customer_card", [](const Json& params, const kit::backend::testing::CallContext& c) {
        return Json{{"customer", params.at("customer_id_input")}, {"user", c.userId.value_or("anonymous")}};
      });
  // A function handler receives the whole HTTP request, not parsed parameters, so it can read
  // headers the caller added and must build its own response.
  env.backend->onFunction(
      "tool-products", [](const kit::http::Request& r, const kit::backend::testing::CallContext&) {
        return FakeBackend::jsonResponse(200, Json{{"org", r.headers.get("x-organization-id").value_or("")}});
      });
  auto anonymous = env.client->rpc("get_my_customer_card", {{"customer_id_input", "c1"}});
  env.loop.runUntilIdle();
  EXPECT_EQ(anonymous.value()["user"], "anonymous");

  // The loop is drained before the next call so that the session is in place when the request is
  // made. ASSERT stops the test here if it is not, since the expectations below would then fail
  // for an unrelated reason.
  auto signIn = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  ASSERT_TRUE(signIn.hasValue());
  auto card = env.client->rpc("get_my_customer_card", {{"customer_id_input", "c1"}});
  kit::backend::FunctionInvokeOptions options;
  options.headers.add("x-organization-id", "org-7");
  auto function = env.client->invoke("tool-products", options);
  // No handler has this name. The call is still sent and fails when its value is read, as an
  // ordinary backend error.
  auto missing = env.client->rpc("no_such_rpc");
  env.loop.runUntilIdle();
  EXPECT_EQ(card.value(), Json({{"customer", "c1"}, {"user", user}}));
  EXPECT_EQ(function.value().json, Json({{"org", "org-7"}}));
  EXPECT_THROW(missing.value(), kit::backend::BackendError);
  // The two calls are the anonymous one and the signed-in one; the unknown procedure has another
  // path and is not counted.
  EXPECT_EQ(env.backend->callsTo("POST", "/rest/v1/rpc/get_my_customer_card").size(), 2u);
}

// A handler reads the session's assurance level: none without a session, aal1 after a password, aal2 once
// a second factor was verified in that session, and aal2 still after the session's refresh.
TEST(FakeBackend, HandlersSeeTheSessionsAssuranceLevel) {
  FakeBackendEnv env;
  env.backend->addUser("ala@example.com", "password-1");
  // The handler returns the context's level unchanged, so the test reads exactly what the backend
  // derived from the request's token.
  env.backend->onRpc("whoami", [](const Json&, const kit::backend::testing::CallContext& c) {
    return Json{{"aal", c.aal}};
  });
  // Makes a new call each time, so the level belongs to the session the client holds at that
  // moment. The text is copied into a std::string because the reply ends with the lambda.
  auto level = [&env] {
    auto reply = env.client->rpc("whoami");
    env.loop.runUntilIdle();
    return std::string(reply.value()["aal"].asString());
  };
  EXPECT_EQ(level(), "");
  auto signIn = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  ASSERT_TRUE(signIn.hasValue());
  EXPECT_EQ(level(), "aal1");
  // Enrolling a factor is not yet a second factor verified; the level is asked again below, after
  // a wrong code, and is still aal1.
  auto enrolled = env.client->auth().mfaEnroll("phone");
  env.loop.runUntilIdle();
  ASSERT_TRUE(enrolled.hasValue());
  // The backend takes 123456 as the valid code, used further down; any change to one of the two
  // places must keep them different. A refused code leaves the session as it was.
  auto wrong = env.client->auth().mfaChallengeAndVerify(enrolled.value().id, "000000");
  env.loop.runUntilIdle();
  EXPECT_TRUE(wrong.hasError());
  EXPECT_EQ(level(), "aal1");
  auto verified = env.client->auth().mfaChallengeAndVerify(enrolled.value().id, "123456");
  env.loop.runUntilIdle();
  ASSERT_TRUE(verified.hasValue());
  EXPECT_EQ(level(), "aal2");
  // A refresh replaces the access token. The level must be carried over from the session,
  // otherwise a user would silently drop to aal1 with the first renewal.
  auto refreshed = env.client->auth().refreshSession();
  env.loop.runUntilIdle();
  ASSERT_TRUE(refreshed.hasValue());
  EXPECT_EQ(level(), "aal2");
}

// A body is taken as JSON only when it is sent as JSON or without a type, as PostgREST reads it.
TEST(FakeBackend, RefusesAJsonBodySentAsAnotherType) {
  // type is optional because sending no Content-Type is a case of its own: nullopt leaves the
  // header out instead of sending an empty one.
  struct Case {
    const char* name;
    const char* path;
    std::optional<const char*> type;
    int status;
  };
  // The accepted forms show how the header is compared: without regard to case, and with
  // parameters after the semicolon and spaces around it ignored. text/json is refused although its
  // name says JSON, so the comparison is with application/json and not with a part of the name.
  const Case cases[] = {
      {"a call as JSON", "/rest/v1/rpc/echo", "application/json", 200},
      {"a call as JSON with a charset", "/rest/v1/rpc/echo", "application/json;charset=UTF-8", 200},
      {"a call as JSON in capitals, spaced", "/rest/v1/rpc/echo", "Application/JSON ; charset=utf-8", 200},
      {"a call without a type", "/rest/v1/rpc/echo", std::nullopt, 200},
      {"a call as text", "/rest/v1/rpc/echo", "text/plain", 415},
      {"a call as a form", "/rest/v1/rpc/echo", "application/x-www-form-urlencoded", 415},
      {"a call as JSON text", "/rest/v1/rpc/echo", "text/json", 415},
      {"an insert as JSON", "/rest/v1/notes", "application/json", 201},
      {"an insert as text", "/rest/v1/notes", "text/plain;charset=UTF-8", 415},
      {"an insert as CSV", "/rest/v1/notes", "text/csv", 415},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new environment for each case, because the accepted insert stores a row and the check for
    // an empty table must not see one left by an earlier case.
    FakeBackendEnv env;
    env.backend->setTable("notes", Json::array());
    env.backend->onRpc("echo",
                       [](const Json& params, const kit::backend::testing::CallContext&) { return params; });
    // The request is put together by hand and sent straight to the backend, so its Content-Type is
    // exactly the one the case names, or none.
    kit::http::Request request{.method = "POST", .url = env.backend->config().url + c.path};
    // Without the key the answer would be 401 before the body's type mattered, as the test of the
    // key below shows.
    request.headers.set("apikey", env.backend->publishableKey());
    if (c.type) request.headers.set("Content-Type", *c.type);
    request.body = R"({"id":"n1"})";
    auto answer = env.backend->send(request);
    env.loop.runUntilIdle();
    EXPECT_EQ(answer.value().status, c.status);
    // The refusal must come before any effect: the reply carries PGRST107 and the table is still
    // empty. The body is the same valid JSON in each case, so only the declared type can have
    // caused it.
    if (c.status == 415) {
      EXPECT_EQ(kit::json::parseStrict(answer.value().body, "refusal")["code"], Json("PGRST107"));
      EXPECT_EQ(env.backend->rows("notes").size(), 0u);
    }
  }
}

TEST(FakeBackend, InjectsFailuresByCodeStatusAndTimeOut) {
  struct Case {
    const char* code;
    int status;
  };
  // The injection is given a code only; the HTTP status that goes with it is worked out by the
  // backend. 42501, for example, arrives as 403 and 40001 as 500, and the client hands both on
  // unchanged.
  for (const Case& c : {Case{"42501", 403}, Case{"40001", 500}, Case{"22023", 400}, Case{"PGRST301", 401},
                        Case{"PGRST205", 404}}) {
    SCOPED_TRACE(c.code);
    FakeBackendEnv env;
    // The star stands for any method, and the path is a prefix: the read below goes to
    // /rest/v1/devices and is caught by it.
    env.backend->inject("*", "/rest/v1/", InjectedFailure::postgres(c.code));
    // Both reads are started before the loop runs, and the failure goes to the one started first.
    // The second finds the injection used up and reads the table normally.
    auto failed = env.client->from("devices").select().execute();
    auto next = env.client->from("devices").select("id").eq("id", 1).execute();
    env.loop.runUntilIdle();
    try {
      failed.value();
      ADD_FAILURE();
    } catch (const kit::backend::BackendError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.status(), c.status);
    }
    EXPECT_TRUE(next.hasValue());  // one injection, one call
  }

  FakeBackendEnv env;
  // Two injections for one path are spent in the order they were added: the first call gets the
  // 502, the second the timeout. The handler registered afterwards would answer 200, so a call
  // that slipped past its injection would be noticed.
  env.backend->inject("POST", "/functions/v1/finance-provider",
                      InjectedFailure::httpStatus(502, "<html>bad gateway</html>"));
  env.backend->inject("POST", "/functions/v1/finance-provider", InjectedFailure::timeout());
  env.backend->onFunction("finance-provider",
                          [](const kit::http::Request&, const kit::backend::testing::CallContext&) {
                            return FakeBackend::jsonResponse(200, Json::object());
                          });
  auto gateway = env.client->invoke("finance-provider");
  kit::backend::FunctionInvokeOptions limited;
  // The time limit belongs to the call, not to the injection: the injected failure only withholds
  // the answer, and the client's own limit of 12 seconds ends the wait.
  limited.timeout = 12s;
  auto slow = env.client->invoke("finance-provider", limited);
  env.loop.runUntilIdle();
  try {
    gateway.value();
    ADD_FAILURE();
  } catch (const kit::backend::FunctionError& e) {
    EXPECT_EQ(e.status(), 502);
    // The body is not JSON, so the error holds the raw text as a JSON string instead of failing to
    // parse it.
    EXPECT_EQ(e.details(), Json("<html>bad gateway</html>"));
  }
  // Running until idle does not move the clock, so the call is still pending. Advancing by exactly
  // the limit is enough to end it, without any real waiting.
  EXPECT_FALSE(slow.isReady());
  env.loop.advance(12s);
  try {
    slow.value();
    ADD_FAILURE();
  } catch (const kit::http::HttpError& e) {
    EXPECT_EQ(e.kind(), kit::http::HttpErrorKind::totalTimeout);
  }
}

TEST(FakeBackend, ChecksTheKeyAndTheTokenExpiry) {
  FakeBackendEnv env;
  // A request with no headers at all, and therefore no key. It is refused with 401 although the
  // path names an existing table.
  kit::http::Request bare;
  bare.url = env.backend->url() + "/rest/v1/devices";
  auto refused = env.backend->handle(bare);
  env.loop.runUntilIdle();
  EXPECT_EQ(refused.value().status, 401);

  env.backend->addUser("ala@example.com", "password-1");
  kit::backend::Config config = env.backend->config();
  // With automatic renewal on, advancing the clock could replace the session, and the test needs
  // the first token to grow old untouched.
  config.auth.autoRefreshToken = false;
  auto client = kit::backend::Client::create(config, env.backend);
  auto signIn = client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  std::string token = signIn.value().session->accessToken;
  // By the time 3601 seconds have passed, the access token has expired; the clock is moved in one
  // step.
  env.loop.advance(3601s);
  kit::http::Request late;
  late.url = env.backend->url() + "/rest/v1/devices?select=id";
  // The headers come from the environment's own client, which never signed in, so they supply the
  // key. The Authorization header is then set to the old token, which leaves expiry as the reason
  // for the 401.
  late.headers = env.client->headers();
  late.headers.set("Authorization", "Bearer " + token);
  auto expired = env.backend->handle(late);
  env.loop.runUntilIdle();
  EXPECT_EQ(expired.value().status, 401);
  EXPECT_EQ(Json::parse(expired.value().body)["code"], "PGRST303");

  // The client itself refreshes an expired token before a REST call.
  auto rows = client->from("devices").select("id").execute();
  env.loop.runUntilIdle();
  EXPECT_TRUE(rows.hasValue());
  // A different access token shows that the read went through because the session was renewed
  // first, even with automatic renewal switched off.
  EXPECT_NE(client->auth().currentSession()->accessToken, token);
}

TEST(FakeBackend, ServesStorageObjectsToSignedInUsers) {
  FakeBackendEnv env;
  env.backend->putObject("organization-logos", "org-1/logo.png", "PNGDATA");
  // The object exists, so this failure comes from the caller having no session. The same download
  // succeeds below once she has signed in.
  auto anonymous = env.client->download("organization-logos", "org-1/logo.png");
  env.loop.runUntilIdle();
  EXPECT_THROW(anonymous.value(), kit::backend::BackendError);
  env.backend->addUser("ala@example.com", "password-1");
  auto signIn = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  ASSERT_TRUE(signIn.hasValue());
  auto bytes = env.client->download("organization-logos", "org-1/logo.png");
  env.loop.runUntilIdle();
  EXPECT_EQ(bytes.value(), "PNGDATA");
}

TEST(FakeBackend, ServesOnlyItsSchemasAndRecordsTheProfileHeaders) {
  kit::ManualEventLoop loop;
  auto backend = std::make_shared<FakeBackend>();
  backend->setSchemas({"public", "tenant_a"});
  backend->setTable("devices", Json::array({{{"id", 1}}}));
  backend->onRpc("ping", [](const Json&, const auto&) { return Json("pong"); });
  // Makes a client whose configuration names the schema, then a read, a write and a procedure call
  // before draining the loop once. They are recorded in that order, which the indexes into calls()
  // below rely on.
  auto run = [&](const std::string& schema) {
    kit::backend::Config config = backend->config();
    config.schema = schema;
    auto client = kit::backend::Client::create(config, backend);
    auto read = client->from("devices").select().execute();
    auto write = client->from("devices").update(Json{{"name", "x"}}).eq("id", 1).execute();
    auto rpc = client->rpc("ping");
    loop.runUntilIdle();
    // One entry for each call, null where it succeeded, so the same lambda serves both the served
    // schema and the refused one. The errors are kept as exception pointers because the client
    // that produced them is gone after the return.
    return std::vector<std::exception_ptr>{read.hasError() ? read.error() : nullptr,
                                           write.hasError() ? write.error() : nullptr,
                                           rpc.hasError() ? rpc.error() : nullptr};
  };
  for (const std::exception_ptr& error : run("tenant_a")) EXPECT_EQ(error, nullptr);
  // A reference into the backend's live record. The count of three is checked before the second
  // run adds its own calls to it.
  const auto& calls = backend->calls();
  ASSERT_EQ(calls.size(), 3u);
  // The header depends on the kind of request: the read names its schema in Accept-Profile, while
  // the update and the procedure call, which send a body, name it in Content-Profile.
  EXPECT_EQ(calls[0].headers.get("Accept-Profile"), "tenant_a");
  EXPECT_EQ(calls[1].headers.get("Content-Profile"), "tenant_a");
  EXPECT_EQ(calls[2].headers.get("Content-Profile"), "tenant_a");
  // The read, the write and the procedure call are refused alike. The message lists the schemas in
  // the order setSchemas received them, so changing that order changes the expected text.
  for (const std::exception_ptr& error : run("other")) {
    ASSERT_NE(error, nullptr);
    try {
      std::rethrow_exception(error);
    } catch (const kit::backend::BackendError& e) {
      EXPECT_EQ(e.code(), "PGRST106");
      EXPECT_EQ(e.message(), "The schema must be one of the following: public, tenant_a");
    }
  }
  // The row set without naming a schema was updated by the tenant_a client: the schema is checked,
  // but the tables are not kept apart by it.
  EXPECT_EQ(backend->rows("devices"), Json::array({{{"id", 1}, {"name", "x"}}}));
}

}  // namespace

namespace {

TEST(FakeBackend, RefusesHeaderValuesWithLineBreaksAsEveryClientDoes) {
  kit::ManualEventLoop loop;
  FakeBackend backend;
  kit::http::Request request{.method = "GET", .url = "https://fake.test/rest/v1/devices"};
  // Written to the wire as it stands, this value would end its header and begin a second one named
  // X-Role. The refusal has to cover the whole value, not only its first line.
  request.headers.add("Authorization", "Bearer t\r\nX-Role: admin");
  // Both ways of sending are checked, since each takes the request on its own path. The error
  // arrives in the returned result, not as an exception from send, and the empty record of calls
  // shows that the request was turned away before being logged.
  auto whole = backend.send(request);
  auto streamed = backend.sendStreamed(request);
  loop.runUntilIdle();
  ASSERT_TRUE(whole.hasError());
  ASSERT_TRUE(streamed.hasError());
  EXPECT_THROW(whole.value(), kit::ArgumentError);
  EXPECT_THROW(streamed.value(), kit::ArgumentError);
  EXPECT_TRUE(backend.calls().empty());
}

}  // namespace

namespace {

// Rows of organization "o1" belong to ala, rows of "o2" to nobody signed in here.
struct RowRuleEnv : FakeBackendEnv {
  // Leaves the environment signed in as ala with a row rule in force, so each query a test makes
  // is judged as hers. The rule reads ala through the captured this, so the object must stay where
  // it was built.
  RowRuleEnv() {
    ala = backend->addUser("ala@example.com", "password-1");
    backend->setTable("parts", Json::parse(R"([
      {"id": "a", "service_company_id": "o1", "name": "Belt"},
      {"id": "b", "service_company_id": "o2", "name": "Filter"},
      {"id": "r", "service_company_id": "o3", "name": "Gauge"}])"));
    // Ala reads the parts of o1 and of o3 and writes those of o1; a row of no organization is hers too, so
    // that a guard asking the rule about an empty row would let her through.
    backend->setRowRule([this](const std::string& table, const Json& row,
                               kit::backend::testing::RowAccess access, const auto& context) {
      // The rule is asked about each table, so the others have to be let through here; tests built
      // on this fixture also use a table of their own.
      if (table != "parts") return true;
      const Json& company = row["service_company_id"];
      if (company.isNull()) return context.userId == ala;
      return context.userId == ala &&
             (company == "o1" || (company == "o3" && access == kit::backend::testing::RowAccess::read));
    });
    auto signIn = client->auth().signInWithPassword("ala@example.com", "password-1");
    loop.runUntilIdle();
    // Reading the value throws if the sign-in failed. Without it a test would go on as an
    // anonymous caller, and many refusals it expects would come about for the wrong reason.
    signIn.value();
  }
  // Gives the error's code, or "none" on success, so tables of cases can hold outcomes as plain
  // text. An exception of another type is not caught and fails the test.
  std::string errorCode(const FilterBuilder& query) {
    auto result = query.execute();
    loop.runUntilIdle();
    try {
      result.value();
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    }
    return "none";
  }
  std::string ala;
};

TEST(FakeBackend, RowRulesHideOtherRowsAndRefuseWritingThem) {
  struct Case {
    const char* name;
    std::function<FilterBuilder(QueryBuilder)> build;
    const char* code;
    const char* partsAfter;  // the names left in the table, in order
  };
  // The cases separate two outcomes. An update or delete first looks for rows the caller may
  // write, so rows outside that set are simply not found and the call succeeds without effect. An
  // insert, an upsert or an update whose result she may not write is refused with 42501. Both
  // leave the table unchanged, so the code and the names are compared.
  const std::vector<Case> cases = {
      {"a read sees only the allowed rows", [](QueryBuilder q) { return q.select("id"); }, "none",
       "Belt,Filter,Gauge"},
      {"an insert into another organization is refused",
       [](QueryBuilder q) {
         return q.insert(Json{{"id", "c"}, {"service_company_id", "o2"}, {"name", "X"}});
       },
       "42501", "Belt,Filter,Gauge"},
      {"an update that moves a row away is refused",
       [](QueryBuilder q) {
         // Row a is hers before the update, so it is found. The refusal comes from asking the rule
         // about the row as it would be afterwards, with the organization o2.
         return q.update(Json{{"service_company_id", "o2"}}).eq("id", "a");
       },
       "42501", "Belt,Filter,Gauge"},
      {"an update of a hidden row touches nothing",
       [](QueryBuilder q) {
         return q.update(Json{{"name", "Gone"}}).eq("id", "b");
       },
       "none", "Belt,Filter,Gauge"},
      {"a delete of a hidden row touches nothing",
       [](QueryBuilder q) { return q.deleteRows().eq("id", "b"); }, "none", "Belt,Filter,Gauge"},
      {"an upsert over a hidden row is refused",
       [](QueryBuilder q) {
         // The payload alone would be allowed, since it names o1. The refusal must come from the
         // stored row b, which belongs to o2; judging only the new values would let the upsert
         // take the row over.
         return q.upsert(Json{{"id", "b"}, {"service_company_id", "o1"}, {"name", "Mine"}});
       },
       "42501", "Belt,Filter,Gauge"},
      {"an upsert that would merge into a hidden row is refused",
       [](QueryBuilder q) {
         // The payload has no organization, and the fixture's rule allows such a row to ala. So
         // only a check of the stored row, or of the merged one that keeps o2, can refuse this.
         return q.upsert(Json{{"id", "b"}, {"name", "Mine"}}).select();
       },
       "42501", "Belt,Filter,Gauge"},
      {"an upsert that would merge into a read-only row is refused",
       [](QueryBuilder q) {
         // She can read row r, so it is not hidden from her, but its organization o3 allows no
         // writes. Being able to see the row must not be enough to merge into it.
         return q.upsert(Json{{"id", "r"}, {"service_company_id", "o1"}, {"name", "Mine"}}).select();
       },
       "42501", "Belt,Filter,Gauge"},
      {"an update of a read-only row touches nothing",
       [](QueryBuilder q) {
         // The filter names a row a read would return to her. The update still touches nothing,
         // because its rows are chosen by write access.
         return q.update(Json{{"name", "Mine"}}).eq("id", "r");
       },
       "none", "Belt,Filter,Gauge"},
      {"a delete of a read-only row touches nothing",
       [](QueryBuilder q) { return q.deleteRows().eq("id", "r"); }, "none", "Belt,Filter,Gauge"},
      {"an allowed delete goes through", [](QueryBuilder q) { return q.deleteRows().eq("id", "a"); }, "none",
       "Filter,Gauge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new environment, as the last one really deletes a row.
    RowRuleEnv env;
    EXPECT_EQ(env.errorCode(c.build(env.client->from("parts"))), c.code);
    std::string names;
    // The names are read from the backend directly, which is not subject to the row rule. That is
    // why Filter, hidden from ala, appears in the expected text. For the three rows the join gives
    // "Belt,Filter,Gauge".
    for (const Json& row : env.backend->rows("parts").elements()) {
      names += (names.empty() ? "" : ",") + std::string(row["name"].asString());
    }
    EXPECT_EQ(names, c.partsAfter);
  }
  // The first case above compares only the code and the stored names, so the rows ala actually
  // receives are checked here: a and r, without b.
  RowRuleEnv env;
  EXPECT_EQ(env.run(env.client->from("parts").select("id")).data, Json::parse(R"([{"id":"a"},{"id":"r"}])"));
}

TEST(FakeBackend, AViewIsComputedForItsCallerReadAsATableAndNeverWritten) {
  RowRuleEnv env;
  // Records the caller each time the view is computed, which shows both how often that happens and
  // for whom.
  std::vector<std::optional<std::string>> callers;
  // The view's own check gives ala's rows only; the row rule still hides o2's.
  env.backend->setView("part_names_v1", [&env, &callers](const auto& context) {
    callers.push_back(context.userId);
    if (context.userId != env.ala) return Json::array();
    kit::JsonArrayBuilder rows;
    // The backend's own rows are read here, not the caller's view of them, so b of o2 goes into
    // the result. It is the row rule set below that takes it out again.
    for (const Json& part : env.backend->rows("parts").elements()) {
      rows.push(
          Json{{"id", part["id"]}, {"service_company_id", part["service_company_id"]}, {"n", part["name"]}});
    }
    return std::move(rows).build();
  });
  // Replaces the fixture's rule altogether. Rows of other tables are now unrestricted, so whatever
  // is hidden in the view's answers is hidden by the rule applied to the view's own rows under the
  // view's name.
  env.backend->setRowRule(
      [](const std::string& table, const Json& row, kit::backend::testing::RowAccess, const auto&) {
        return table != "part_names_v1" || row["service_company_id"] != "o2";
      });
  // Ordering, limit and column choice work on the computed rows as on stored ones. Of Belt and
  // Gauge, in descending order, the first is Gauge; the column n exists only in the view.
  EXPECT_EQ(
      env.run(env.client->from("part_names_v1").select("n").order("n", {.ascending = false}).limit(1)).data,
      Json::parse(R"([{"n":"Gauge"}])"));
  EXPECT_EQ(env.run(env.client->from("part_names_v1").select("id")).data,
            Json::parse(R"([{"id":"a"},{"id":"r"}])"));
  // Two reads, two computations: the result is not kept between calls. The writes come after this
  // check, so it does not depend on whether they compute the view.
  ASSERT_EQ(callers.size(), 2u);
  EXPECT_EQ(callers[0], env.ala);
  // Writing to a view fails with 55000, whereas the name below that belongs to neither a view nor
  // a table gives PGRST205. A caller can thus tell a read-only name from an unknown one.
  EXPECT_EQ(env.errorCode(env.client->from("part_names_v1").insert(Json{{"id", "x"}})), "55000");
  EXPECT_EQ(env.errorCode(env.client->from("part_names_v1").deleteRows().eq("id", "a")), "55000");
  EXPECT_EQ(env.errorCode(env.client->from("part_names_v2").select("id")), "PGRST205");
  EXPECT_FALSE(env.backend->hasTable("part_names_v1"));
}

TEST(FakeBackend, InsertDefaultsFillNewRowsAndUpdateTriggersChangedOnes) {
  FakeBackendEnv env;
  env.backend->setTable("notes", Json::parse(R"([{"id": "n1", "text": "old", "created_at": "2026-01-01"}])"));
  // Called with the table's name and the row as sent, and returns the row to store. Both columns
  // are set only when absent, so values the caller supplied win over the defaults.
  env.backend->setInsertDefaults([](const std::string& table, Json row) {
    kit::JsonObjectBuilder filled(row);
    if (!filled.contains("id")) filled.set("id", table + "-new");
    if (!filled.contains("created_at")) filled.set("created_at", "2026-02-02");
    return filled.build();
  });
  auto inserted = env.run(env.client->from("notes").insert(Json{{"text", "fresh"}}).select("id,created_at"));
  EXPECT_EQ(inserted.data, Json::parse(R"([{"id":"notes-new","created_at":"2026-02-02"}])"));
  // The trigger sees the row before and after the change and, separately, the columns the caller
  // sent. The last is needed to tell a value that was set on purpose from one that was merely
  // there already.
  env.backend->setUpdateTrigger([](const std::string&, const Json& before, Json after, const Json& changes) {
    // Leaves the row alone when the caller set updated_at, or when nothing differs; otherwise a
    // write that changes nothing would still stamp the row.
    if (changes.contains("updated_at") || before == after) return after;
    return kit::JsonObjectBuilder(after).set("updated_at", "2026-03-03").build();
  });
  // n1 exists, so the upsert merges and runs the update trigger. The payload has no created_at,
  // yet the row keeps 2026-01-01 and not the default 2026-02-02: defaults fill new rows and must
  // not overwrite a merged one.
  env.run(env.client->from("notes").upsert(Json{{"id", "n1"}, {"text", "merged"}}));
  EXPECT_EQ(
      env.backend->rows("notes")[0],
      Json::parse(R"({"id":"n1","text":"merged","created_at":"2026-01-01","updated_at":"2026-03-03"})"));
  // An update runs the trigger; one that sets the column itself keeps its value.
  env.run(env.client->from("notes")
              .update(Json{{"text", "edited"}, {"updated_at", "2026-04-04"}})
              .eq("id", "n1"));
  EXPECT_EQ(env.backend->rows("notes")[0]["updated_at"], "2026-04-04");
  // The row inserted earlier was added after n1, so it is at index 1. This update does not send
  // updated_at, so the trigger fills it in.
  env.run(env.client->from("notes").update(Json{{"text", "again"}}).eq("id", "notes-new"));
  EXPECT_EQ(env.backend->rows("notes")[1]["updated_at"], "2026-03-03");
}

// A trigger that raises fails its statement as the database would: the caller gets the trigger's code and
// text, and no row of the statement is kept (an update or an upsert over several rows alike).
TEST(FakeBackend, AnUpdateTriggerThatRaisesFailsTheWholeStatement) {
  FakeBackendEnv env;
  env.backend->setTable("notes", Json::parse(R"([{"id": "a", "text": "one"}, {"id": "b", "text": "two"}])"));
  const Json before = env.backend->rows("notes");
  env.backend->setUpdateTrigger([](const std::string&, const Json&, Json after, const Json&) {
    // Only row b is refused. Row a passes the trigger, so the test can show that a row already
    // accepted is not kept when a later one fails.
    if (after["id"] == Json("b")) throw kit::backend::BackendError(400, "P0001", "note b is kept");
    return after;
  });
  // Both kinds of write run against the same table. This works because the first leaves it
  // unchanged, which is checked at the end of each round.
  for (const bool upsert : {false, true}) {
    SCOPED_TRACE(upsert ? "upsert" : "update");
    auto write =
        upsert
            ? env.client->from("notes")
                  .upsert(Json::array({Json{{"id", "a"}, {"text", "x"}}, Json{{"id", "b"}, {"text", "x"}}}))
                  .execute()
            : env.client->from("notes").update(Json{{"text", "x"}}).in("id", {"a", "b"}).execute();
    env.loop.runUntilIdle();
    try {
      write.value();
      ADD_FAILURE() << "the write succeeded";
    } catch (const kit::backend::BackendError& e) {
      EXPECT_EQ(e.status(), 400);
      EXPECT_EQ(e.code(), "P0001");
      EXPECT_EQ(e.message(), "note b is kept");
    }
    // Compares the whole table with the copy taken at the start: the text of a must still be
    // "one", although the trigger raised nothing for it.
    EXPECT_EQ(env.backend->rows("notes"), before);
  }
}

// An insert trigger sees each stored row once the statement succeeded; merges, refusals and failed
// statements run none.
TEST(FakeBackend, InsertTriggersRunForTheRowsAStatementStored) {
  RowRuleEnv env;
  env.backend->setTable("log", Json::array());
  env.backend->onInsert("parts", [&env](const Json& row) {
    // Tables are replaced as a whole, so the trigger copies the current log, adds one id and sets
    // the result. Writing this way goes around the row rule and starts no insert trigger for
    // "parts" again.
    kit::JsonArrayBuilder log(env.backend->rows("log"));
    log.push(Json{{"id", row["id"]}});
    env.backend->setTable("log", log.build());
  });
  struct Case {
    const char* name;
    std::function<FilterBuilder(QueryBuilder)> build;
    const char* code;
    const char* logged;  // the ids the trigger saw, in order
  };
  const std::vector<Case> cases = {
      {"two rows inserted",
       [](QueryBuilder q) {
         // The trigger runs once for each stored row and in the order of the payload, which gives
         // "c,d".
         return q.insert(Json::array({Json{{"id", "c"}, {"service_company_id", "o1"}},
                                      Json{{"id", "d"}, {"service_company_id", "o1"}}}));
       },
       "none", "c,d"},
      {"a refused row fails the whole statement",
       [](QueryBuilder q) {
         // Row c would be allowed on its own; d belongs to o2 and is refused. The empty log shows
         // that the trigger had not already run for c when the statement failed.
         return q.insert(Json::array({Json{{"id", "c"}, {"service_company_id", "o1"}},
                                      Json{{"id", "d"}, {"service_company_id", "o2"}}}));
       },
       "42501", ""},
      {"a duplicate key fails the statement",
       [](QueryBuilder q) {
         // An allowed organization but a key already in the table, so the failure is the duplicate
         // and not the row rule.
         return q.insert(Json{{"id", "a"}, {"service_company_id", "o1"}});
       },
       "23505", ""},
      {"an upsert that merges inserts nothing",
       [](QueryBuilder q) {
         // The row exists, so it is changed and not stored anew, and the insert trigger stays
         // silent even though the request was an upsert.
         return q.upsert(Json{{"id", "a"}, {"service_company_id", "o1"}, {"name", "V"}});
       },
       "none", ""},
      {"an update inserts nothing",
       [](QueryBuilder q) {
         return q.update(Json{{"name", "V"}}).eq("id", "a");
       },
       "none", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(env.errorCode(c.build(env.client->from("parts"))), c.code);
    std::string ids;
    for (const Json& row : env.backend->rows("log").elements()) {
      ids += (ids.empty() ? "" : ",") + std::string(row["id"].asString());
    }
    EXPECT_EQ(ids, c.logged);
    // One environment serves all of the cases, so the log is emptied and the parts are set back to
    // row a after each. Without this, c stored by the first case would make the second fail as a
    // duplicate instead of by the row rule.
    env.backend->setTable("log", Json::array());
    env.backend->setTable("parts",
                          Json::parse(R"([{"id": "a", "service_company_id": "o1", "name": "Belt"}])"));
  }
}

TEST(FakeBackend, AuthStateMovesToAnotherBackend) {
  FakeBackendEnv env;
  // The address is given in mixed case and used in lower case for the sign-in below, so the two
  // are matched without regard to case.
  env.backend->addUserWithId("user-1", "Ala@Example.com", "password-1", Json{{"first_name", "Ala"}});
  kit::backend::Config config = env.backend->config();
  // The session's refresh token is to be spent by hand further down. An automatic renewal would
  // use it up first and make both attempts fail.
  config.auth.autoRefreshToken = false;
  auto client = kit::backend::Client::create(config, env.backend);
  auto signIn = client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  // A copy of the session, so its tokens stay the ones issued here whatever the client does later.
  const kit::backend::Session session = *signIn.value().session;
  EXPECT_EQ(session.user.id, "user-1");

  auto moved = std::make_shared<FakeBackend>();
  // The new backend shares nothing with the first but this exported value. Exporting again gives
  // an equal value, so importing neither loses nor rewrites anything in it.
  moved->importAuthState(env.backend->exportAuthState());
  EXPECT_EQ(moved->exportAuthState(), env.backend->exportAuthState());
  EXPECT_EQ(moved->userJson("user-1")["user_metadata"]["first_name"], "Ala");
  EXPECT_EQ(moved->liveSessions("user-1"), 1u);
  // The access token still opens the REST side and the refresh token rotates once.
  moved->setTable("devices", Json::array());
  kit::http::Request read{.method = "GET", .url = moved->url() + "/rest/v1/devices"};
  // The key sent is the one from the first backend's client, and the second backend accepts it.
  // The session's token is set explicitly, so the request does not depend on what the client's
  // headers carry.
  read.headers = client->headers();
  read.headers.set("Authorization", "Bearer " + session.accessToken);
  auto rows = moved->handle(read);
  env.loop.runUntilIdle();
  EXPECT_EQ(rows.value().status, 200);
  kit::http::Request refresh{.method = "POST",
                             .url = moved->url() + "/auth/v1/token?grant_type=refresh_token",
                             .body = kit::json::compact(Json{{"refresh_token", session.refreshToken}})};
  refresh.headers = client->headers();
  // The same refresh token is sent twice and handled in order. The first use rotates it and gets
  // 200; the second finds it spent and is refused with a code of its own.
  auto first = moved->handle(refresh);
  auto second = moved->handle(refresh);
  env.loop.runUntilIdle();
  EXPECT_EQ(first.value().status, 200);
  EXPECT_EQ(Json::parse(second.value().body)["error_code"], "refresh_token_already_used");
}

TEST(FakeBackend, StoresUploadsAndAnswersExpiredTokensWithTheCodeSet) {
  FakeBackendEnv env;
  env.backend->addUser("ala@example.com", "password-1");
  std::int64_t now = 1'800'000'000;
  // The clock reads the variable by reference, so adding to now later moves the backend's time
  // while the loop's stays where it is.
  env.backend->setClock([&now] { return now; });
  env.backend->setExpiredJwtCode("PGRST301");
  auto signIn = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  const std::string token = signIn.value().session->accessToken;
  // Uploads to one fixed object and returns the status. The space in the name is percent-encoded
  // in the URL but the object is stored under "docs/a b.txt", which is the key looked up below.
  auto upload = [&](const char* method, const char* upsert, const char* body) {
    kit::http::Request request{
        .method = method, .url = env.backend->url() + "/storage/v1/object/docs/a%20b.txt", .body = body};
    request.headers = env.client->headers();
    request.headers.set("Authorization", "Bearer " + token);
    // A null pointer leaves the header out, which is different from sending it with some other
    // value.
    if (upsert) request.headers.set("x-upsert", upsert);
    auto reply = env.backend->handle(request);
    env.loop.runUntilIdle();
    return reply.value().status;
  };
  struct Case {
    const char* method;
    const char* upsert;
    const char* body;
    int status;
    const char* stored;
  };
  // The steps build on each other and must stay in this order. PUT replaces and needs an existing
  // object, hence 404 at first; POST creates one and answers 409 when it exists, unless x-upsert
  // is true. The stored text after the 409 is still "one", so the refused upload did not overwrite
  // it.
  for (const Case& c : std::vector<Case>{{"PUT", nullptr, "one", 404, ""},
                                         {"POST", nullptr, "one", 200, "one"},
                                         {"POST", nullptr, "two", 409, "one"},
                                         {"POST", "true", "two", 200, "two"},
                                         {"PUT", nullptr, "three", 200, "three"}}) {
    SCOPED_TRACE(std::string(c.method) + " " + c.body);
    EXPECT_EQ(upload(c.method, c.upsert, c.body), c.status);
    auto it = env.backend->objects().find("docs/a b.txt");
    EXPECT_EQ(it == env.backend->objects().end() ? "" : it->second, c.stored);
  }
  // Moves the backend's clock past the token's life. The header is then built by hand, so no
  // client renews the token on the way.
  now += 3601;
  kit::http::Request late{.method = "GET", .url = env.backend->url() + "/rest/v1/devices"};
  late.headers = env.client->headers();
  late.headers.set("Authorization", "Bearer " + token);
  auto expired = env.backend->handle(late);
  env.loop.runUntilIdle();
  EXPECT_EQ(expired.value().status, 401);
  // The code configured above is returned; the earlier expiry test, which configures none, gets
  // PGRST303.
  EXPECT_EQ(Json::parse(expired.value().body)["code"], "PGRST301");
  // Storage reports the same expired token differently from the REST side, with 403 instead of
  // 401. This upload must be refused by the token alone, since a PUT to this object succeeded a
  // moment ago.
  EXPECT_EQ(upload("PUT", nullptr, "four"), 403);
}

// The storage rule decides every download and upload by bucket and path; a download it refuses is not found,
// so that whether the object exists stays hidden.
TEST(FakeBackend, StorageRuleDecidesEveryDownloadAndUpload) {
  FakeBackendEnv env;
  const std::string ala = env.backend->addUser("ala@example.com", "password-1");
  env.backend->putObject("logos", "o1/logo.png", "MINE");
  env.backend->putObject("logos", "o2/logo.png", "THEIRS");
  // Ala reads both folders of "logos" and writes only o1's; other buckets are closed.
  env.backend->setStorageRule([&ala](const std::string& bucket, const std::string& path,
                                     kit::backend::testing::RowAccess access, const auto& context) {
    // Both conditions close the whole object: a bucket other than logos, or a caller who is not
    // ala. Path and kind of access matter only after this.
    if (bucket != "logos" || context.userId != ala) return false;
    // rfind with position 0 can match only at the start, so it tests for a prefix. o1/new.png
    // passes for reading and writing; o2/logo.png passes for reading alone.
    return path.rfind("o1/", 0) == 0 || access == kit::backend::testing::RowAccess::read;
  });
  auto signIn = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  const std::string token = signIn.value().session->accessToken;
  struct Case {
    const char* name;
    const char* method;
    const char* path;  // under /storage/v1/object/
    int status;
    const char* body;  // the reply's body for a download
  };
  // A refused download answers 404, the same as an object that does not exist, while a refused
  // upload answers 403. The word authenticated in the older form belongs to the URL and must be
  // removed before bucket and path are given to the rule, as otherwise it would be taken for the
  // bucket.
  const std::vector<Case> cases = {
      {"a download by bucket and path", "GET", "logos/o2/logo.png", 200, "THEIRS"},
      {"the older authenticated form", "GET", "authenticated/logos/o1/logo.png", 200, "MINE"},
      {"a missing object", "GET", "logos/o1/none.png", 404, nullptr},
      {"a bucket the rule closes looks missing", "GET", "cases/o1/a.pdf", 404, nullptr},
      {"an upload into her folder", "POST", "logos/o1/new.png", 200, nullptr},
      {"an upload into another folder", "POST", "logos/o2/new.png", 403, nullptr},
      {"a replacement in another folder", "PUT", "logos/o2/logo.png", 403, nullptr},
      {"an upload into a closed bucket", "POST", "cases/o1/a.pdf", 403, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The body "NEW" is sent with downloads too, where it has no effect: the reply is compared
    // with the stored content. In a refused upload it would show up in the store if it were
    // written.
    kit::http::Request request{
        .method = c.method, .url = env.backend->url() + "/storage/v1/object/" + c.path, .body = "NEW"};
    request.headers = env.client->headers();
    request.headers.set("Authorization", "Bearer " + token);
    auto reply = env.backend->handle(request);
    env.loop.runUntilIdle();
    EXPECT_EQ(reply.value().status, c.status);
    // Null marks cases whose reply body is not compared; the status is enough there.
    if (c.body) {
      EXPECT_EQ(reply.value().body, c.body);
    }
  }
  // The status alone does not prove that a refused upload left no trace, so the store is checked:
  // the existing object keeps its content and the two new paths were not created.
  EXPECT_EQ(env.backend->objects().at("logos/o2/logo.png"), "THEIRS");
  EXPECT_EQ(env.backend->objects().count("logos/o2/new.png"), 0u);
  EXPECT_EQ(env.backend->objects().count("cases/o1/a.pdf"), 0u);
  // The client's own download takes the plain path.
  auto bytes = env.client->download("logos", "o2/logo.png");
  env.loop.runUntilIdle();
  EXPECT_EQ(bytes.value(), "THEIRS");
  // The download is the latest call, so it is the last one recorded. Its URL is the plain form,
  // without the word authenticated.
  EXPECT_EQ(env.backend->calls().back().url, env.backend->url() + "/storage/v1/object/logos/o2/logo.png");
}

TEST(FakeBackend, RowLimitsRefuseOversizedValuesAndRows) {
  FakeBackendEnv env;
  // Two separate limits, one on a single value and one on the whole row. They are small so that
  // short texts reach them.
  env.backend->setRowLimits({.valueBytes = 16, .rowBytes = 64});
  env.backend->onRpc("echo", [](const Json& params, const auto&) { return params; });
  struct Case {
    const char* name;
    std::function<FilterBuilder(QueryBuilder)> build;
    const char* code;
  };
  const std::string sixteen(16, 'x');
  const std::vector<Case> cases = {
      {"a value at the limit",
       [&](QueryBuilder q) {
         // Exactly 16 bytes are accepted, so the limit is inclusive; the next case adds one
         // character and fails.
         return q.insert(Json{{"id", 5}, {"name", sixteen}});
       },
       "none"},
      {"a longer text",
       [&](QueryBuilder q) {
         return q.insert(Json{{"id", 6}, {"name", sixteen + "y"}});
       },
       "22001"},
      {"a larger JSON value",
       [](QueryBuilder q) {
         // The three texts have only 12 characters together, under the limit. As compact JSON,
         // with quotes, commas and brackets, the array takes 22, so a value that is not text is
         // measured by its JSON form.
         return q.insert(Json{{"id", 6}, {"tags", Json::array({"aaaa", "bbbb", "cccc"})}});
       },
       "22001"},
      {"a larger row",
       [&](QueryBuilder q) {
         // Each value is at the limit and passes by itself. Together they are 48 bytes, and with
         // the column names and punctuation the row's compact JSON has 77, over 64. Hence the
         // different code, 54000 for the row instead of 22001 for a value.
         return q.insert(Json{{"id", 6}, {"a", sixteen}, {"b", sixteen}, {"c", sixteen}});
       },
       "54000"},
      {"an update that makes a value too long",
       [&](QueryBuilder q) {
         return q.update(Json{{"name", sixteen + "y"}}).eq("id", 1);
       },
       "22001"},
      {"an upsert that merges a row too large",
       [&](QueryBuilder q) {
         // The limits apply to the result of a merge too. Row 1 already has its seed columns, and
         // the three new ones push it over the limit.
         return q.upsert(Json{{"id", 1}, {"a", sixteen}, {"b", sixteen}, {"c", sixteen}});
       },
       "54000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, since the first one succeeds and adds a row that the later
    // comparisons must include.
    const Json before = env.backend->rows("devices");
    auto result = c.build(env.client->from("devices")).execute();
    env.loop.runUntilIdle();
    std::string code = "none";
    try {
      result.value();
    } catch (const kit::backend::BackendError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, c.code);
    // The successful case does change the table, so it is left out; after a refusal the table must
    // be exactly as before.
    if (std::string(c.code) != "none") {
      EXPECT_EQ(env.backend->rows("devices"), before);
    }
  }
  // A call's parameters are bounded the same way: what it is given, it may store.
  auto small = env.client->rpc("echo", Json{{"name", sixteen}});
  // One byte over the value limit that was set for rows. The handler only echoes its parameters
  // and stores nothing, so the refusal comes from checking the call's input.
  auto large = env.client->rpc("echo", Json{{"name", sixteen + "y"}});
  env.loop.runUntilIdle();
  EXPECT_EQ(small.value(), Json({{"name", sixteen}}));
  EXPECT_THROW(large.value(), kit::backend::BackendError);
  // A call with limits of its own takes a larger document; the others keep the rows' limits.
  env.backend->onRpc("take_document", [](const Json& params, const auto&) { return params; });
  // These limits take the place of the general ones for this procedure alone. Its document may
  // have 32 bytes, twice what a row's value may have, and a 33rd is refused.
  env.backend->setRpcLimits("take_document", {.valueBytes = 32, .rowBytes = 128});
  const std::string thirtyTwo(32, 'd');
  auto document = env.client->rpc("take_document", Json{{"document", thirtyTwo}});
  auto tooLarge = env.client->rpc("take_document", Json{{"document", thirtyTwo + "d"}});
  // The same oversized call to echo as before, repeated after the other procedure got its own
  // limits, to show that they did not loosen the general ones.
  auto stillSmall = env.client->rpc("echo", Json{{"name", sixteen + "y"}});
  env.loop.runUntilIdle();
  EXPECT_EQ(document.value(), Json({{"document", thirtyTwo}}));
  EXPECT_THROW(tooLarge.value(), kit::backend::BackendError);
  EXPECT_THROW(stillSmall.value(), kit::backend::BackendError);
}

// An in. list as the backend's own client writes it: only a comma or a parenthesis quotes a value, so a
// value may hold a quote, a dot or a colon as it is.
TEST(FakeBackend, InListsReadValuesQuotedOnlyWhereTheyMustBe) {
  FakeBackendEnv env;
  // Rows 4 and 5 differ only in that the first has quotation marks as part of its text. A reader
  // that strips quotes from any value would confuse them.
  env.backend->setTable("labels", Json::parse(R"json([
    {"id": 1, "name": "5\" pipe"}, {"id": 2, "name": "v1.2 12:30"}, {"id": 3, "name": "a,b"},
    {"id": 4, "name": "\"quoted\""}, {"id": 5, "name": "quoted"}])json"));
  struct Case {
    const char* name;
    std::vector<Json> values;
    std::vector<int> ids;
  };
  // In the comma case "a,b" is quoted in the list and "v1.2 12:30" is not, so both forms occur in
  // one list. The result is 2, 3, which is table order and not the list's. The inner-quote case
  // has the mark in the middle of a value, where it must be read as an ordinary character.
  const std::vector<Case> cases = {
      {"an inner quote", {"5\" pipe", "none"}, {1}}, {"dots, a colon and a space", {"v1.2 12:30"}, {2}},
      {"a comma", {"a,b", "v1.2 12:30"}, {2, 3}},    {"a value that is quoted text", {"\"quoted\""}, {4}},
      {"the same without quotes", {"quoted"}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(env.ids(env.client->from("labels").select("id").in("name", c.values)), c.ids);
  }
}

// Passwords are kept as salted hashes and tokens are random: nothing in the exported state gives a password
// back, and no token follows from another.
TEST(FakeBackend, KeepsPasswordHashesAndRandomTokens) {
  FakeBackendEnv env;
  env.backend->addUserWithId("user-1", "ala@example.com", "password-1");
  auto client = kit::backend::Client::create(env.backend->config(), env.backend);
  auto first = client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  // A second client signs in as the same user, which gives a second session with tokens of its own
  // to compare. The wrong password is tried as well, so that a hash comparison accepting anything
  // would be noticed.
  auto second = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  auto wrong = env.client->auth().signInWithPassword("ala@example.com", "password-2");
  env.loop.runUntilIdle();
  EXPECT_TRUE(wrong.hasError());
  const std::string a = first.value().session->refreshToken;
  const std::string b = second.value().session->refreshToken;
  EXPECT_EQ(a.size(), 43u);  // 32 bytes, base64url
  EXPECT_NE(a, b);
  // Tokens that differ only in a counter at the end would pass the comparison above. Their first
  // 20 characters must differ too.
  EXPECT_NE(a.substr(0, 20), b.substr(0, 20));
  const std::string access = first.value().session->accessToken;
  // Counts what follows the last dot of the access token: its length, less the position of the
  // dot, less one for the dot itself. This part has the same length as the refresh token.
  EXPECT_EQ(access.size() - access.rfind('.') - 1, 43u);

  const Json state = env.backend->exportAuthState();
  // The whole state is turned into one text and searched, so the password would be found under
  // whatever name it might be stored.
  const std::string stored = kit::json::compact(state);
  EXPECT_EQ(stored.find("password-1"), std::string::npos);
  const Json& user = state["users"][0];
  EXPECT_FALSE(user.contains("password"));
  // The stored value begins with the name of its scheme, so the text search at position 0 tests a
  // prefix; what follows is not compared.
  EXPECT_EQ(std::string(user["password_hash"].asString()).rfind("pbkdf2-sha256$1000$", 0), 0u);

  // A state written before hashes keeps its people able to sign in, and is stored hashed from then on.
  Json older = state;
  // A user in the older shape, with the password in the clear and no password_hash. The other
  // members are those an import reads for a user.
  Json people = Json::array({Json{{"id", "user-1"},
                                  {"email", "ala@example.com"},
                                  {"password", "password-1"},
                                  {"confirmed", true},
                                  {"user_metadata", Json::object()},
                                  {"new_email", nullptr},
                                  {"factors", Json::array()}}});
  // Its counting refresh tokens are dropped, the random ones kept.
  kit::JsonArrayBuilder tokens(state["refresh_tokens"]);
  // The token is added to those already in the state and refers to an existing session, so if it
  // is dropped, that is because of the token itself and not a dangling reference.
  tokens.push(
      Json{{"token", "fake-refresh-7-000001"}, {"session_id", state["sessions"][0]["id"]}, {"used", false}});
  // Only these two members are replaced. The sessions stay as exported, and the refresh tokens
  // refer to them by id.
  older = kit::JsonObjectBuilder(older)
              .set("users", people)
              .set("refresh_tokens", std::move(tokens).build())
              .build();
  auto moved = std::make_shared<FakeBackend>();
  moved->importAuthState(older);
  const Json imported = moved->exportAuthState();
  EXPECT_EQ(kit::json::compact(imported).find("password-1"), std::string::npos);
  EXPECT_EQ(kit::json::compact(imported).find("fake-refresh-7-000001"), std::string::npos);
  // The list had one entry more when it was imported. An equal count means that only the counting
  // token was dropped and the others were kept.
  EXPECT_EQ(imported["refresh_tokens"].size(), state["refresh_tokens"].size());
  auto movedClient = kit::backend::Client::create(moved->config(), moved);
  // The user signs in with the old password, so importing hashed it instead of discarding it. The
  // new backend runs on the same loop as the first.
  auto again = movedClient->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  EXPECT_TRUE(again.hasValue());
}

// Live tokens are stored as their hashes only: the stored state names no token, yet a backend started on it
// answers the tokens it issued; one an older state stored in the clear still works and is stored hashed.
TEST(FakeBackend, StoresLiveTokensHashed) {
  FakeBackendEnv env;
  env.backend->addUserWithId("user-1", "ala@example.com", "password-1");
  auto signedIn = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  ASSERT_TRUE(signedIn.hasValue());
  const std::string access = signedIn.value().session->accessToken;
  const std::string refresh = signedIn.value().session->refreshToken;
  const Json state = env.backend->exportAuthState();
  const std::string stored = kit::json::compact(state);
  EXPECT_EQ(stored.find(refresh), std::string::npos);
  // For the access token only the part after the last dot is searched for, because a search for
  // the whole token would miss that part stored separately.
  EXPECT_EQ(stored.find(access.substr(access.rfind('.') + 1)), std::string::npos);
  // The stored value is the SHA-256 of the token's text in hex, so a presented token can be
  // recognized by hashing it again.
  EXPECT_EQ(state["refresh_tokens"][0]["token_sha256"], Json(kit::sha256Hex(std::string_view(refresh))));

  // Tries one access token and one refresh token on a backend and joins the results into one text,
  // for example "user-1" in its JSON quotes, a space and 200. The refresh spends its token, so
  // each attempt below is given a newly made backend. Handlers are not part of the imported state,
  // which is why whoami is registered here.
  const auto answers = [&](const std::shared_ptr<FakeBackend>& backend, const std::string& accessToken,
                           const std::string& refreshToken) {
    backend->onRpc("whoami", [](const Json&, const kit::backend::testing::CallContext& c) {
      return Json(c.userId.value_or("nobody"));
    });
    // The request is written by hand so that exactly the given token is sent. A client would need
    // a session of its own and might renew it.
    kit::http::Request call{.method = "POST", .url = backend->config().url + "/rest/v1/rpc/whoami"};
    call.headers.set("apikey", backend->publishableKey());
    call.headers.set("Authorization", "Bearer " + accessToken);
    call.headers.set("Content-Type", "application/json");
    call.body = "{}";
    auto who = backend->send(call);
    kit::http::Request renew{.method = "POST",
                             .url = backend->config().url + "/auth/v1/token?grant_type=refresh_token"};
    renew.headers.set("apikey", backend->publishableKey());
    renew.headers.set("Content-Type", "application/json");
    renew.body = kit::json::compact(Json{{"refresh_token", refreshToken}});
    auto renewed = backend->send(renew);
    env.loop.runUntilIdle();
    return who.value().body + " " + std::to_string(renewed.value().status);
  };
  auto restarted = std::make_shared<FakeBackend>();
  restarted->importAuthState(state);
  EXPECT_EQ(answers(restarted, access, refresh), "\"user-1\" 200");
  // The hash itself opens nothing.
  auto another = std::make_shared<FakeBackend>();
  another->importAuthState(state);
  const std::string hash(state["refresh_tokens"][0]["token_sha256"].asString());
  // Both tokens are replaced by hashes here. Only the first four characters are compared, the
  // start of an error object; a recognized caller would begin with a quotation mark and the user's
  // id.
  EXPECT_EQ(answers(another, kit::sha256Hex(std::string_view(access)), hash).substr(0, 4), "{\"co");

  // An older state with the tokens in the clear.
  Json older =
      kit::JsonObjectBuilder(state)
          .set("refresh_tokens",
               Json::array(
                   {Json{{"token", refresh}, {"session_id", state["sessions"][0]["id"]}, {"used", false}}}))
          .set("access_tokens", Json::array({Json{{"token", access},
                                                  {"session_id", state["sessions"][0]["id"]},
                                                  {"expires_at", state["access_tokens"][0]["expires_at"]}}}))
          .build();
  auto upgraded = std::make_shared<FakeBackend>();
  upgraded->importAuthState(older);
  // The import itself converts the tokens: the export is made before any of them has been used.
  EXPECT_EQ(kit::json::compact(upgraded->exportAuthState()).find(refresh), std::string::npos);
  // The same tokens as at the start still work, so hashing them on import did not invalidate the
  // sessions of people already signed in.
  EXPECT_EQ(answers(upgraded, access, refresh), "\"user-1\" 200");
}

}  // namespace

// An RPC runs as one transaction: a refusal after it changed tables puts every one of them back, a table it
// made included; a call that succeeds keeps its changes. Revisions move only with what stays changed.
TEST(FakeBackend, AFailedRpcPutsBackTheTablesItChanged) {
  FakeBackendEnv env;
  env.backend->setTable("log", Json::array());
  // A plain pointer, because the handler is stored inside the backend. Capturing the shared_ptr
  // would make the backend own itself and it would never be destroyed.
  FakeBackend* backend = env.backend.get();
  env.backend->onRpc("retire_devices",
                     [backend](const Json& params, const kit::backend::testing::CallContext&) {
                       // Three kinds of change come before any refusal: a table emptied, one
                       // extended and one created. Throwing first would leave nothing to put back.
                       backend->setTable("devices", Json::array());
                       kit::JsonArrayBuilder log(backend->rows("log"));
                       log.push("retired");
                       backend->setTable("log", log.build());
                       backend->setTable("archive", Json::array({Json{{"id", 1}}}));
                       // The type is checked before the value is read, since the parameters of the
                       // other cases do not contain this member.
                       if (params["refuse"].isBool() && params["refuse"].asBool())
                         throw kit::backend::BackendError(400, "P0001", "refused");
                       // An exception that is not a BackendError. The tables must be put back for
                       // it in the same way, so undoing cannot depend on the kind of error.
                       if (params["crash"].isBool() && params["crash"].asBool())
                         throw std::runtime_error("handler crashed");
                       return Json();
                     });
  const Json devices = env.backend->rows("devices");
  struct Case {
    const char* name;
    Json params;
    bool kept;
  };
  // Success has to be last: it empties devices and creates archive, while the two failing cases
  // expect to start from the original tables.
  const std::vector<Case> cases = {
      {"a refusal", Json{{"refuse", true}}, false},
      {"a crash", Json{{"crash", true}}, false},
      {"success", Json::object(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each case, directly before the call, so that the comparison covers only what
    // this call did.
    const std::uint64_t devicesRevision = env.backend->tableRevision("devices");
    const std::uint64_t logRevision = env.backend->tableRevision("log");
    auto call = env.client->rpc("retire_devices", c.params);
    env.loop.runUntilIdle();
    EXPECT_EQ(call.hasValue(), c.kept);
    EXPECT_EQ(env.backend->rows("devices"), c.kept ? Json::array() : devices);
    EXPECT_EQ(env.backend->rows("log").size(), c.kept ? 1u : 0u);
    // A table the failed call created must be gone altogether, not merely empty.
    EXPECT_EQ(env.backend->hasTable("archive"), c.kept);
    // A revision that moved and stayed moved after a rollback would report a change where the rows
    // are the same as before.
    EXPECT_EQ(env.backend->tableRevision("devices") != devicesRevision, c.kept);
    EXPECT_EQ(env.backend->tableRevision("log") != logRevision, c.kept);
  }
}

// What a store reads to write only what moved: each kind of change moves its own revision, a read moves
// none.
TEST(FakeBackend, RevisionsMoveWithWhatChanged) {
  FakeBackendEnv env;
  env.backend->setTable("parts", Json::array());
  const std::string user = env.backend->addUser("ala@example.com", "password-1");
  // Done before the cases, so that the sign-in's own change to the auth state falls outside what
  // they measure. It also gives the last case a session to revoke.
  auto signIn = env.client->auth().signInWithPassword("ala@example.com", "password-1");
  env.loop.runUntilIdle();
  ASSERT_TRUE(signIn.hasValue());
  // The four flags name the revisions an action is expected to move: those of the tables devices
  // and parts, the auth state and the stored objects. A false is checked as strictly as a true.
  struct Case {
    const char* name;
    std::function<void()> act;
    bool devices, parts, auth, objects;
  };
  const std::vector<Case> cases = {
      {"a read", [&] { env.run(env.client->from("devices").select("id")); }, false, false, false, false},
      {"an insert",
       [&] {
         env.run(env.client->from("devices").insert(Json{{"id", 9}, {"name", "Fan"}}));
       },
       true, false, false, false},
      {"an update",
       [&] {
         env.run(env.client->from("devices").update(Json{{"name", "x"}}).eq("id", 2));
       },
       true, false, false, false},
      {"a refused insert",
       [&] {
         // Row 1 is a seed row, so the insert fails on its key. It reached the backend and was
         // refused, and must leave the revisions where they were.
         auto duplicate = env.client->from("devices").insert(Json{{"id", 1}}).execute();
         env.loop.runUntilIdle();
         EXPECT_FALSE(duplicate.hasValue());
       },
       false, false, false, false},
      {"a table set",
       [&] {
         env.backend->setTable("parts", Json::array({Json{{"id", 1}}}));
       },
       false, true, false, false},
      {"an upload", [&] { env.backend->putObject("files", "a.txt", "A"); }, false, false, false, true},
      {"a user added", [&] { env.backend->addUser("ola@example.com", "password-2"); }, false, false, true,
       false},
      {"sessions revoked", [&] { env.backend->revokeSessions(user); }, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The numbers are read immediately before the action. Only whether they differ is compared
    // afterwards, so a change may advance a revision by any amount.
    const std::uint64_t before = env.backend->revision();
    const std::uint64_t devices = env.backend->tableRevision("devices");
    const std::uint64_t parts = env.backend->tableRevision("parts");
    const std::uint64_t auth = env.backend->authRevision();
    const std::uint64_t objects = env.backend->objectsRevision();
    c.act();
    EXPECT_EQ(env.backend->tableRevision("devices") != devices, c.devices);
    EXPECT_EQ(env.backend->tableRevision("parts") != parts, c.parts);
    EXPECT_EQ(env.backend->authRevision() != auth, c.auth);
    EXPECT_EQ(env.backend->objectsRevision() != objects, c.objects);
    // The overall revision moves exactly when one of the parts does. A reader can therefore look
    // at it first and skip the detailed ones when it is unchanged.
    EXPECT_EQ(env.backend->revision() != before, c.devices || c.parts || c.auth || c.objects);
  }
}
