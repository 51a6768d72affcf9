// The REST query builder's wire format and how replies become results.
#include "kit/backend/query.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/http/testing/fake_client.h"

namespace {

using kit::Json;
using kit::backend::Count;
using kit::backend::Filter;
using kit::backend::FilterBuilder;
using kit::backend::QueryBuilder;
using kit::http::testing::FakeHttpClient;

constexpr const char* kBase = "https://abc.supabase.co/rest/v1";

struct QueryWire {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  std::shared_ptr<kit::backend::Client> client;
  QueryWire() {
    kit::backend::Config config;
    config.url = "https://abc.supabase.co/";
    config.publishableKey = "sb_publishable_k";
    client = kit::backend::Client::create(config, http);
  }
};

struct WireCase {
  const char* name;
  std::function<FilterBuilder(QueryBuilder)> build;
  const char* method;
  std::string url;  // after the REST base
  std::optional<std::string> prefer;
  std::string accept;
  std::string body;
};

TEST(QueryBuilder, WritesEachCallAsPostgrestReadsIt) {
  QueryWire wire;
  const std::string json = "application/json";
  const std::string object = "application/vnd.pgrst.object+json";
  const std::vector<WireCase> cases = {
      {"select with columns and eq",
       [](QueryBuilder q) { return q.select("id, name").eq("organization_id", "org-1"); }, "GET",
       "/devices?select=id%2Cname&organization_id=eq.org-1", std::nullopt, json, ""},
      {"comparisons of numbers, texts and booleans",
       [](QueryBuilder q) {
         return q.select()
             .gt("a", 1)
             .gte("b", 2.5)
             .lt("c", -3)
             .lte("d", "2026-01-01T00:00:00Z")
             .neq("e", true);
       },
       "GET", "/devices?select=*&a=gt.1&b=gte.2.5&c=lt.-3&d=lte.2026-01-01T00%3A00%3A00Z&e=neq.true",
       std::nullopt, json, ""},
      {"eq value with URL characters", [](QueryBuilder q) { return q.select("id").eq("name", "a&b=c #1+2"); },
       "GET", "/devices?select=id&name=eq.a%26b%3Dc%20%231%2B2", std::nullopt, json, ""},
      // Quoted only for a comma or a parenthesis, as the backend's own client does: dots, colons, spaces and
      // inner quotes go as they are.
      {"in list with commas, parentheses, quotes and non-ASCII",
       [](QueryBuilder q) {
         return q.select("id").in("name", {"plain", "a,b", "(x)", "say \"hi\"", "Łódź", 7, "v1.2 12:30"});
       },
       "GET",
       "/devices?select=id&name=in.%28plain%2C%22a%2Cb%22%2C%22%28x%29%22%2Csay%20%22hi%22%2C%C5%81%C3%B3d%"
       "C5%"
       "BA%2C7%2Cv1.2%2012%3A30%29",
       std::nullopt, json, ""},
      {"null checks and patterns",
       [](QueryBuilder q) {
         return q.select("id")
             .isNull("deleted_at")
             .isNotNull("x")
             .like("name", "Pump*")
             .ilike("city", "%łódź%");
       },
       "GET",
       "/devices?select=id&deleted_at=is.null&x=not.is.null&name=like.Pump*&city=ilike.%25%C5%82%C3%B3d%C5%"
       "BA%25",
       std::nullopt, json, ""},
      {"or with a quoted value and a nested and",
       [](QueryBuilder q) {
         return q.select("id").orFilter({Filter::eq("status", "open"), Filter::eq("title", "a,b"),
                                         Filter::allOf({Filter::gt("n", 1), Filter::isNull("m")})});
       },
       "GET",
       "/devices?select=id&or=%28status.eq.open%2Ctitle.eq.%22a%2Cb%22%2Cand%28n.gt.1%2Cm.is.null%29%29",
       std::nullopt, json, ""},
      {"or in PostgREST's own text",
       [](QueryBuilder q) { return q.select("id").orFilter("a.eq.1,b.is.null"); }, "GET",
       "/devices?select=id&or=%28a.eq.1%2Cb.is.null%29", std::nullopt, json, ""},
      {"two orders and a range",
       [](QueryBuilder q) {
         return q.select("id")
             .order("name")
             .order("created_at", {.ascending = false, .nullsFirst = false})
             .range(10, 19);
       },
       "GET", "/devices?select=id&order=name.asc%2Ccreated_at.desc.nullslast&offset=10&limit=10",
       std::nullopt, json, ""},
      {"nulls first",
       [](QueryBuilder q) { return q.select("id").order("due", {.nullsFirst = true}).limit(5); }, "GET",
       "/devices?select=id&order=due.asc.nullsfirst&limit=5", std::nullopt, json, ""},
      {"single", [](QueryBuilder q) { return q.select("id").eq("id", 5).single(); }, "GET",
       "/devices?select=id&id=eq.5", std::nullopt, object, ""},
      {"maybe single reads an array", [](QueryBuilder q) { return q.select("id").eq("id", 5).maybeSingle(); },
       "GET", "/devices?select=id&id=eq.5", std::nullopt, json, ""},
      {"exact count", [](QueryBuilder q) { return q.select("*", {.count = Count::exact}).limit(0); }, "GET",
       "/devices?select=*&limit=0", "count=exact", json, ""},
      {"head count", [](QueryBuilder q) { return q.select("*", {.count = Count::exact, .head = true}); },
       "HEAD", "/devices?select=*", "count=exact", json, ""},
      {"insert returning rows",
       [](QueryBuilder q) {
         return q.insert(Json{{"name", "x"}}).select("id");
       },
       "POST", "/devices?select=id", "return=representation", json, R"({"name":"x"})"},
      {"insert of rows with different columns",
       [](QueryBuilder q) {
         return q.insert(Json::array({{{"a", 1}}, {{"b", 2}}}));
       },
       "POST", "/devices?columns=%22a%22%2C%22b%22", "return=minimal", json, R"([{"a":1},{"b":2}])"},
      {"upsert on a conflict column",
       [](QueryBuilder q) {
         return q.upsert(Json{{"profile_id", "p"}, {"theme_mode", "dark"}}, {.onConflict = "profile_id"});
       },
       "POST", "/devices?on_conflict=profile_id", "resolution=merge-duplicates, return=minimal", json,
       R"({"profile_id":"p","theme_mode":"dark"})"},
      {"upsert ignoring duplicates, returning one row",
       [](QueryBuilder q) {
         return q.upsert(Json{{"id", 1}}, {.ignoreDuplicates = true}).select().single();
       },
       "POST", "/devices?select=*", "resolution=ignore-duplicates, return=representation", object,
       R"({"id":1})"},
      {"update with a filter, returning rows",
       [](QueryBuilder q) {
         return q.update(Json{{"name", "n"}}).eq("id", 5).select();
       },
       "PATCH", "/devices?id=eq.5&select=*", "return=representation", json, R"({"name":"n"})"},
      {"delete by id list",
       [](QueryBuilder q) {
         return q.deleteRows(Count::exact).in("id", {1, 2});
       },
       "DELETE", "/devices?id=in.%281%2C2%29", "count=exact", json, ""},
      {"upsert merging, returning the rows",
       [](QueryBuilder q) {
         return q.upsert(Json{{"id", 1}, {"name", "n"}}).select();
       },
       "POST", "/devices?select=*", "resolution=merge-duplicates, return=representation", json,
       R"({"id":1,"name":"n"})"},
      {"delete by id", [](QueryBuilder q) { return q.deleteRows().eq("id", 5); }, "DELETE",
       "/devices?id=eq.5", std::nullopt, json, ""},
      {"delete returning the rows", [](QueryBuilder q) { return q.deleteRows().eq("id", 5).select("id"); },
       "DELETE", "/devices?id=eq.5&select=id", "return=representation", json, ""},
  };
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::http::Request request = c.build(wire.client->from("devices")).request();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.url, kBase + c.url);
    EXPECT_EQ(request.headers.get("Prefer"), c.prefer);
    EXPECT_EQ(request.headers.get("Accept"), c.accept);
    EXPECT_EQ(request.body, c.body);
    // A body goes as JSON; a delete names that type without one.
    EXPECT_EQ(request.headers.get("Content-Type"), c.body.empty() && std::string_view(c.method) != "DELETE"
                                                       ? std::nullopt
                                                       : std::optional<std::string>("application/json"));
    EXPECT_EQ(request.headers.get("apikey"), "sb_publishable_k");
    EXPECT_EQ(request.headers.get("Authorization"), "Bearer sb_publishable_k");
    EXPECT_EQ(request.headers.get("X-Client-Info"), "talvaris-kit/1.0");
  }
}

TEST(QueryBuilder, TableNamesAreEncodedAndInvalidArgumentsRefused) {
  QueryWire wire;
  EXPECT_EQ(wire.client->from("odd name").select("id").request().url,
            std::string(kBase) + "/odd%20name?select=id");
  EXPECT_THROW(wire.client->from("t").select().range(5, 4), kit::ArgumentError);
  EXPECT_THROW(wire.client->from("t").select().limit(-1), kit::ArgumentError);
  EXPECT_THROW(wire.client->from("t").insert(Json(3)), kit::ArgumentError);
  EXPECT_THROW(wire.client->from("t").select().orFilter(std::vector<Filter>{}), kit::ArgumentError);
}

TEST(QueryBuilder, ExecuteSendsTheBuiltRequestAndReadsTheCount) {
  QueryWire wire;
  wire.http->on("GET", "/rest/v1/devices",
                FakeHttpClient::json(200, R"([{"id":1},{"id":2}])", {{"Content-Range", "0-1/42"}}));
  auto result = wire.client->from("devices").select("id", {.count = Count::exact}).limit(2).execute();
  wire.loop.runUntilIdle();
  ASSERT_TRUE(result.hasValue());
  EXPECT_EQ(result.value().data, Json::parse(R"([{"id":1},{"id":2}])"));
  EXPECT_EQ(result.value().count, 42);
  EXPECT_EQ(wire.http->lastRequest().url, std::string(kBase) + "/devices?select=id&limit=2");
}

TEST(QueryBuilder, MaybeSingleTakesNoneOrOneRowAndRefusesMore) {
  struct Case {
    const char* name;
    const char* body;
    std::optional<Json> data;  // none: a PGRST116 error
  };
  for (const Case& c :
       {Case{"no row", "[]", Json(nullptr)}, Case{"one row", R"([{"id":1}])", Json{{"id", 1}}},
        Case{"two rows", R"([{"id":1},{"id":2}])", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    QueryWire wire;
    wire.http->on("GET", "/rest/v1/profiles", FakeHttpClient::json(200, c.body));
    auto result = wire.client->from("profiles").select("id").eq("id", 1).maybeSingle().execute();
    wire.loop.runUntilIdle();
    if (c.data) {
      ASSERT_TRUE(result.hasValue());
      EXPECT_EQ(result.value().data, *c.data);
    } else {
      try {
        result.value();
        ADD_FAILURE() << "expected an error";
      } catch (const kit::backend::BackendError& e) {
        EXPECT_EQ(e.code(), "PGRST116");
        EXPECT_EQ(e.status(), 406);
      }
    }
  }
}

TEST(QueryBuilder, RefusalsBecomeBackendErrorsAndLostConnectionsStayHttpErrors) {
  QueryWire wire;
  wire.http->enqueue("GET", "/rest/v1/devices",
                     FakeHttpClient::json(403, R"({"code":"42501","details":null,"hint":null,)"
                                               R"("message":"permission denied for table devices"})"));
  wire.http->enqueue("GET", "/rest/v1/devices", FakeHttpClient::fail(kit::http::HttpErrorKind::network));
  auto refused = wire.client->from("devices").select().execute();
  auto lost = wire.client->from("devices").select().execute();
  wire.loop.runUntilIdle();
  try {
    refused.value();
    ADD_FAILURE() << "expected an error";
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(e.status(), 403);
    EXPECT_EQ(e.code(), "42501");
    EXPECT_EQ(e.message(), "permission denied for table devices");
  }
  EXPECT_THROW(lost.value(), kit::http::HttpError);
}

}  // namespace
