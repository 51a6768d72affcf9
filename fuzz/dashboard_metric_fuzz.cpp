// The dashboard metric reply from any JSON: DashboardMetricResult::fromJson maps it or refuses it with a
// FormatError; an accepted result written with toJson reads back as the same result. The request is a
// fixed one, with and without a period, so that the fuzzer can match it.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/platform/dashboard_metric.h"

namespace {

bool sameResult(const talvaris::DashboardMetricResult& a, const talvaris::DashboardMetricResult& b) {
  return a.asOf().isAtSameMomentAs(b.asOf()) && a.value() == b.value() && a.request().matches(b.request());
}

void checkRoundTrip(const kit::Json& reply, const talvaris::DashboardMetricRequest& request) {
  using talvaris::fuzz::require;
  std::optional<talvaris::DashboardMetricResult> result;
  try {
    result = talvaris::DashboardMetricResult::fromJson(reply, request);
  } catch (const kit::FormatError&) {
    return;
  }
  result->validateFor(request);
  kit::Json written = kit::json::parseStrict(kit::json::compact(result->toJson()), "written metric");
  talvaris::DashboardMetricResult again = talvaris::DashboardMetricResult::fromJson(written, request);
  require(sameResult(*result, again), "a written metric reads as the same result");
  require(again.toJson() == result->toJson(), "writing a metric is stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::optional<kit::Json> reply = kit::json::tryParse(text);
  if (!reply) return 0;
  static const talvaris::DashboardMetricRequest request(
      talvaris::DashboardMetricDefinition("devices.active_count"),
      talvaris::OrganizationId::require("org-1"));
  checkRoundTrip(*reply, request);
  try {
    static_cast<void>(talvaris::parseDashboardMetricTimestamp(*reply));
  } catch (const kit::FormatError&) {
  }
  if (reply->isString()) {
    try {
      talvaris::DashboardMetricDefinition definition{std::string(reply->asString())};
      checkRoundTrip(kit::Json::object(), talvaris::DashboardMetricRequest(
                                              definition, talvaris::OrganizationId::require("org-1")));
    } catch (const kit::ArgumentError&) {
    }
  }
  return 0;
}
