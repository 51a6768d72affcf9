// The dashboard metric contract: definitions, strict timestamps and the ten-key result JSON both ways.
#include "src/platform/dashboard_metric.h"

#include "src/platform/dashboard_contribution.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"

namespace talvaris {
namespace {

using kit::Json;

// The request that resultJson() answers. Metric id and organization must stay the same in both, or
// the unchanged reply no longer reads.
const DashboardMetricRequest kRequest(DashboardMetricDefinition("devices.active_count"),
                                      OrganizationId::require("org-1"));

// Builds a fresh valid reply on each call, so an edit made for one case does not reach the next.
Json resultJson() {
  return Json{{"schemaVersion", 1},     {"metricId", "devices.active_count"},
              {"definitionVersion", 1}, {"organizationId", "org-1"},
              {"unit", "count"},        {"scope", "snapshot"},
              {"period", nullptr},      {"asOf", "2026-03-01T10:00:00Z"},
              {"status", "ready"},      {"count", 12}};
}

// Turns an outcome into text: the exception's message, or an empty string when nothing was thrown.
// Tables can then hold accepted and refused input in the same column.
std::string errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(DashboardMetricDefinition, ChecksTheMetricId) {
  // One character short of the minimum of three. The next id is long enough but starts with a
  // digit.
  EXPECT_EQ(errorOf([] { DashboardMetricDefinition("ab"); }), "Invalid dashboard metric definition");
  EXPECT_EQ(errorOf([] { DashboardMetricDefinition("1devices"); }), "Invalid dashboard metric definition");
  EXPECT_EQ(errorOf([] { DashboardMetricDefinition("devices.active_count"); }), "");
  // The organization comes typed (trimmed, never blank); a period is the one scope still refused.
  EXPECT_EQ(errorOf([] {
              // The period itself is valid, so fromJson succeeds and the refusal comes from the
              // request's constructor.
              DashboardMetricRequest(DashboardMetricDefinition("devices.x"), OrganizationId::require("org"),
                                     DashboardMetricPeriod::fromJson(Json{{"start", "2026-03-01T00:00:00Z"},
                                                                          {"end", "2026-03-02T00:00:00Z"},
                                                                          {"timeZone", "Europe/Warsaw"}}));
            }),
            "Unsupported dashboard metric scope");
}

TEST(DashboardMetricTimestamp, IsStrict) {
  // An empty error means that the text must be accepted.
  struct Case {
    const char* text;
    std::string error;
  };
  // Each refused text passes the checks that come before the one it is aimed at. 2026-02-30 has
  // the right shape and fails on the calendar; +24:00 passes shape and calendar and fails on the
  // offset.
  const std::vector<Case> cases = {
      {"2026-03-01T10:00:00Z", ""},
      {"2026-03-01T10:00:00.123456+02:00", ""},
      {"2026-03-01T10:00:00", "Metric timestamp needs an explicit offset"},
      {"2026-02-30T10:00:00Z", "Invalid metric timestamp calendar fields"},
      {"2026-03-01T10:00:00+24:00", "Invalid metric timestamp offset"},
      {"0000-03-01T10:00:00Z", "Invalid metric timestamp calendar fields"},
      // Real calendar fields whose instant leaves years 1..9999 in UTC.
      {"9999-12-31T23:59:59-14:00", "Invalid metric timestamp"},
      {"0001-01-01T00:00:00+01:00", "Invalid metric timestamp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(errorOf([&] { parseDashboardMetricTimestamp(Json(c.text)); }), c.error);
  }
  // A number is refused before its shape is looked at, hence the general message and not the one
  // about the offset.
  EXPECT_EQ(errorOf([] { parseDashboardMetricTimestamp(Json(5)); }), "Invalid metric timestamp");
  // 12:00 at two hours ahead of UTC is 10:00 UTC, so both texts must give equal instants.
  EXPECT_EQ(parseDashboardMetricTimestamp(Json("2026-03-01T12:00:00+02:00")),
            parseDashboardMetricTimestamp(Json("2026-03-01T10:00:00Z")));
}

TEST(DashboardMetricResult, ReadsTheTenKeysStrictly) {
  // Here change edits a valid reply in place, and an empty error again means that the reply must
  // be read.
  struct Case {
    const char* name;
    std::function<void(kit::JsonObjectBuilder&)> change;
    std::string error;
  };
  // The expected message shows which check stopped the reply, so these rows also pin the order of
  // the checks in fromJson. A negative count, for instance, passes the status check as an integer
  // and fails only on its range.
  const std::vector<Case> cases = {
      {"valid", [](kit::JsonObjectBuilder&) {}, ""},
      {"eleventh key", [](kit::JsonObjectBuilder& j) { j.set("extra", 1); },
       "Invalid dashboard metric response"},
      {"missing key", [](kit::JsonObjectBuilder& j) { j.remove("count"); },
       "Invalid dashboard metric response"},
      {"another organization", [](kit::JsonObjectBuilder& j) { j.set("organizationId", "org-2"); },
       "Unsupported or mismatched dashboard metric response"},
      {"schema 2", [](kit::JsonObjectBuilder& j) { j.set("schemaVersion", 2); },
       "Unsupported or mismatched dashboard metric response"},
      {"count with no_data",
       [](kit::JsonObjectBuilder& j) {
         // With no_data the count must be null, so any number beside it is a contradiction, even
         // one within range.
         j.set("status", "no_data");
         j.set("count", 3);
       },
       "Invalid dashboard metric value or period"},
      {"ready without count", [](kit::JsonObjectBuilder& j) { j.set("count", nullptr); },
       "Invalid dashboard metric value or period"},
      {"negative count", [](kit::JsonObjectBuilder& j) { j.set("count", -1); },
       "Invalid dashboard metric value"},
      {"count above 2^53-1", [](kit::JsonObjectBuilder& j) { j.set("count", 9007199254740992); },
       "Invalid dashboard metric value"},
      {"period not asked for",
       [](kit::JsonObjectBuilder& j) {
         // This period is well formed, so it parses; what fails is the comparison with the
         // request, which has none.
         j.set("period", Json{{"start", "2026-01-01T00:00:00Z"},
                              {"end", "2026-02-01T00:00:00Z"},
                              {"timeZone", "Europe/Warsaw"}});
       },
       "Invalid dashboard metric value or period"},
      {"malformed period",
       [](kit::JsonObjectBuilder& j) {
         // One key instead of three is refused by the period's own reader, whose message comes out
         // before the value and period are compared.
         j.set("period", Json{{"start", "x"}});
       },
       "Invalid dashboard metric period"},
      {"asOf without offset", [](kit::JsonObjectBuilder& j) { j.set("asOf", "2026-03-01T10:00:00"); },
       "Metric timestamp needs an explicit offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a new valid reply for each row, so the rows do not depend on their order.
    kit::JsonObjectBuilder changed(resultJson());
    c.change(changed);
    const Json json = changed.build();
    EXPECT_EQ(errorOf([&] { DashboardMetricResult::fromJson(json, kRequest); }), c.error);
  }
}

TEST(DashboardMetricResult, EachOfTheTenKeysMustBeThereAndMatchTheRequest) {
  for (const char* key : {"schemaVersion", "metricId", "definitionVersion", "organizationId", "unit", "scope",
                          "period", "asOf", "status", "count"}) {
    SCOPED_TRACE(key);
    // Renamed, so the reply still has ten keys.
    kit::JsonObjectBuilder renamed;
    // A named value stays alive for the whole loop. Before C++23 a temporary in the loop header
    // would be destroyed before the body ran.
    const Json result = resultJson();
    for (const kit::JsonMember& member : result.members()) {
      // Only the key under test gets the underscore, so unit becomes unit_ while the other nine
      // stay. The size test then passes and the check for each key has to find the gap.
      renamed.set(member.key == key ? std::string(key) + "_" : std::string(member.key), member.value);
    }
    const Json json = renamed.build();
    EXPECT_EQ(errorOf([&] { DashboardMetricResult::fromJson(json, kRequest); }),
              "Invalid dashboard metric response");
  }
  struct Case {
    const char* name;
    const char* key;
    Json value;
  };
  // These four values have the expected JSON type, so it is the comparison with the request or
  // with the fixed text or version that refuses them.
  for (const Case& c : std::vector<Case>{{"another metric", "metricId", "customers.active_count"},
                                         {"definition 2", "definitionVersion", 2},
                                         {"another unit", "unit", "money"},
                                         {"another scope", "scope", "period"}}) {
    SCOPED_TRACE(c.name);
    // Setting an existing key replaces its value and leaves ten keys, so the reply gets past the
    // size test.
    const Json json = kit::JsonObjectBuilder(resultJson()).set(c.key, c.value).build();
    EXPECT_EQ(errorOf([&] { DashboardMetricResult::fromJson(json, kRequest); }),
              "Unsupported or mismatched dashboard metric response");
  }
}

TEST(DashboardMetricResult, WritesWhatItReads) {
  // Covers both states of a value, since they differ in the status and in whether the count is
  // null.
  for (const auto& value : {DashboardMetricValue::count(12), DashboardMetricValue::noData()}) {
    DashboardMetricResult result(parseDashboardMetricTimestamp(Json("2026-03-01T10:00:00Z")), kRequest,
                                 value);
    Json json = result.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, _] : json.members()) keys.emplace_back(key);
    // Comparing vectors checks the order too, so moving a key in toJson fails here.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"schemaVersion", "metricId", "definitionVersion", "organizationId",
                                        "unit", "scope", "period", "asOf", "status", "count"}));
    EXPECT_EQ(json["status"], value.countValue() ? "ready" : "no_data");
    DashboardMetricResult back = DashboardMetricResult::fromJson(json, kRequest);
    EXPECT_EQ(back.value(), value);
    EXPECT_EQ(back.asOf(), result.asOf());
    // A second write must equal the first, which shows that reading lost nothing that toJson
    // writes.
    EXPECT_EQ(back.toJson(), json);
  }
  EXPECT_EQ(errorOf([] { DashboardMetricValue::count(-1); }), "Invalid dashboard metric value");
  // A result without data is enough here, because validateFor compares requests and does not look
  // at the value.
  DashboardMetricResult result(parseDashboardMetricTimestamp(Json("2026-03-01T10:00:00Z")), kRequest,
                               DashboardMetricValue::noData());
  EXPECT_EQ(errorOf([&] {
              // The metric id is the same on both sides, so the organization alone must cause the
              // mismatch.
              result.validateFor(DashboardMetricRequest(DashboardMetricDefinition("devices.active_count"),
                                                        OrganizationId::require("org-2")));
            }),
            "Dashboard metric response does not match request");
}

TEST(DashboardMetricPeriod, NeedsAnOrderedRangeAndAZoneName) {
  auto at = [](const char* t) { return parseDashboardMetricTimestamp(Json(t)); };
  // Equal ends are the boundary case: the start must lie strictly before the end.
  EXPECT_EQ(
      errorOf([&] { DashboardMetricPeriod(at("2026-01-01T00:00:00Z"), at("2026-01-01T00:00:00Z"), "UTC"); }),
      "Invalid dashboard metric period");
  // The range is valid here, so the refusal is due to the zone name, which has no slash and is not
  // UTC.
  EXPECT_EQ(errorOf([&] {
              DashboardMetricPeriod(at("2026-01-01T00:00:00Z"), at("2026-01-02T00:00:00Z"), "Warsaw");
            }),
            "Invalid dashboard metric period");
  DashboardMetricPeriod period(at("2026-01-01T00:00:00Z"), at("2026-01-02T00:00:00Z"), "Europe/Warsaw");
  EXPECT_EQ(DashboardMetricPeriod::fromJson(period.toJson()), period);
}

TEST(DashboardContribution, AllowsOwnersAndMembersOnly) {
  // The contribution is dropped at once; what counts is whether its constructor throws.
  auto make = [](std::set<MembershipRole> roles) {
    DashboardContribution({.metricId = "devices.active_count",
                           .moduleKey = ModuleKey("devices"),
                           .capabilityKey = "devices.view",
                           .titleKey = "dashboardDevices",
                           .allowedRoleKeys = std::move(roles),
                           .refreshOnModuleKeys = {ModuleKey("customers")}});
  };
  // One role that is not allowed refuses the whole set, even beside an owner.
  EXPECT_EQ(errorOf([&] {
              make({MembershipRole::owner, MembershipRole::customer});
            }),
            "Invalid dashboard contribution");
  EXPECT_EQ(errorOf([&] { make({}); }), "Invalid dashboard contribution");
  // A set without the owner is accepted.
  EXPECT_EQ(errorOf([&] { make({MembershipRole::member}); }), "");
}

}  // namespace
}  // namespace talvaris
