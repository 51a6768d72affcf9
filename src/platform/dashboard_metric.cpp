// Strict reading and writing of dashboard metric results, periods and timestamps.
#include "src/platform/dashboard_metric.h"

#include <cctype>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris {

namespace {

// 2^53 - 1: up to here a double holds each integer exactly, so a JSON reader that keeps numbers as
// doubles gets the count unchanged.
constexpr std::int64_t kMaxCount = 9007199254740991;

// Looks at the year after conversion to UTC, because an offset can carry a real local date out of
// range: 9999-12-31T23:59:59-14:00 already lies in year 10000 in UTC.
bool supportedInstant(const kit::DateTime& t) {
  try {
    const int year = t.toUtc().year();
    return year >= 1 && year <= 9999;
  } catch (const kit::ArgumentError&) {
    return false;  // the field readers refuse instants outside years 1..9999
  }
}

// Accepts ASCII digits only, whatever the locale, and can take a negative char, which std::isdigit
// cannot.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "UTC" or an area/location name such as Europe/Warsaw.
bool validTimeZone(const std::string& zone) {
  if (zone.size() > 80) return false;
  if (zone == "UTC") return true;
  // No zone database is consulted, only the form counts: Foo/Bar passes, while Warsaw (no slash)
  // and /Warsaw (empty area) do not.
  const auto slash = zone.find('/');
  if (slash == std::string::npos || slash == 0) return false;
  for (std::size_t i = 0; i < slash; ++i) {
    const char c = zone[i];
    // The cast matters because std::isalpha is undefined for negative values and char may be
    // signed. Digits and signs are allowed only after the first slash.
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  std::size_t segment = 0;
  // Runs one step past the last character so that the end of the text closes a segment just as a
  // slash does. Europe/ and A//B both arrive there with segment at 0 and are refused.
  for (std::size_t i = slash + 1; i <= zone.size(); ++i) {
    if (i == zone.size() || zone[i] == '/') {
      if (segment == 0) return false;
      segment = 0;
      continue;
    }
    const char c = zone[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '+' && c != '-') return false;
    ++segment;
  }
  return true;
}

// The bounds test comes first, so a caller may pass a position past the end and simply gets false.
bool digitsAt(const std::string& t, std::size_t at, std::size_t count) {
  if (at + count > t.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(t[i])) return false;
  }
  return true;
}

// ^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,6})?(Z|[+-]\d{2}:\d{2})$; gives the offset's position.
std::optional<std::size_t> timestampShape(const std::string& t) {
  // 19 characters of date and time plus at least one for the offset make 20. That size test stands
  // before the first direct index, so t[4] to t[19] exist wherever they are read.
  if (!digitsAt(t, 0, 4) || t.size() < 20 || t[4] != '-' || !digitsAt(t, 5, 2) || t[7] != '-' ||
      !digitsAt(t, 8, 2) || t[10] != 'T' || !digitsAt(t, 11, 2) || t[13] != ':' || !digitsAt(t, 14, 2) ||
      t[16] != ':' || !digitsAt(t, 17, 2)) {
    return std::nullopt;
  }
  std::size_t at = 19;
  if (t[at] == '.') {
    std::size_t digits = 0;
    while (at + 1 + digits < t.size() && isDigit(t[at + 1 + digits])) ++digits;
    // A dot needs one to six digits after it. With .123456+02:00 digits is 6 and at moves from 19
    // to 26, the position of the plus sign.
    if (digits < 1 || digits > 6) return std::nullopt;
    at += 1 + digits;
  }
  // Both forms must end the text, so trailing characters are refused. If a fraction runs to the
  // end, at equals the size and both length tests fail before t[at] is read.
  if (at == t.size() - 1 && t[at] == 'Z') return at;
  if (at + 6 == t.size() && (t[at] == '+' || t[at] == '-') && digitsAt(t, at + 1, 2) && t[at + 3] == ':' &&
      digitsAt(t, at + 4, 2)) {
    return at;
  }
  return std::nullopt;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be known to lie in 1..12, since it indexes the table directly.
int daysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

}  // namespace

DashboardMetricDefinition::DashboardMetricDefinition(std::string metricId) : metricId_(std::move(metricId)) {
  bool valid = metricId_.size() >= 3 && metricId_.size() <= 80 && metricId_[0] >= 'a' && metricId_[0] <= 'z';
  // Once false, valid stays false, so a single uppercase letter or hyphen anywhere refuses the id.
  for (char c : metricId_) valid = valid && ((c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '.');
  if (!valid) {
    throw KernelArgumentError("", metricId_, "Invalid dashboard metric definition");
  }
}

DashboardMetricPeriod::DashboardMetricPeriod(kit::DateTime start, kit::DateTime end, std::string timeZone)
    : start_(start.toUtc()), end_(end.toUtc()), timeZone_(std::move(timeZone)) {
  // The comparison is strict, so a period whose start equals its end is refused as well. Both ends
  // are already in UTC here.
  if (!supportedInstant(start_) || !supportedInstant(end_) || !(start_ < end_) || !validTimeZone(timeZone_)) {
    throw KernelArgumentError("", timeZone_, "Invalid dashboard metric period");
  }
}

DashboardMetricPeriod DashboardMetricPeriod::fromJson(const kit::Json& json) {
  try {
    // Three keys in total and these three present means that there is no room for an unknown key.
    if (!json.isObject() || json.size() != 3 || !json.contains("start") || !json.contains("end") ||
        !json.contains("timeZone") || !json["timeZone"].isString()) {
      throw kit::FormatError("Invalid dashboard metric period");
    }
    return DashboardMetricPeriod(parseDashboardMetricTimestamp(json["start"]),
                                 parseDashboardMetricTimestamp(json["end"]),
                                 std::string(json["timeZone"].asString()));
  } catch (const std::exception&) {
    // Timestamp errors and the constructor's KernelArgumentError are all turned into this one
    // FormatError, so a caller reading JSON has a single type to handle.
    throw kit::FormatError("Invalid dashboard metric period");
  }
}

kit::Json DashboardMetricPeriod::toJson() const {
  return kit::Json{{"start", start_.toIso8601()}, {"end", end_.toIso8601()}, {"timeZone", timeZone_}};
}

DashboardMetricRequest::DashboardMetricRequest(DashboardMetricDefinition definition,
                                               OrganizationId organizationId,
                                               std::optional<DashboardMetricPeriod> period)
    : definition_(std::move(definition)),
      organizationId_(std::move(organizationId)),
      period_(std::move(period)) {
  // Because of this throw a constructed request has no period, and the period comparisons
  // elsewhere come down to demanding none. The member is read, not the parameter, which has been
  // moved from.
  if (period_) throw KernelArgumentError("", organizationId_.value(), "Unsupported dashboard metric scope");
}

bool DashboardMetricRequest::matches(const DashboardMetricRequest& other) const {
  // The metric id is enough to compare definitions: version and scope are constants.
  return organizationId_ == other.organizationId_ && definition_.metricId() == other.definition_.metricId() &&
         period_ == other.period_;
}

DashboardMetricValue DashboardMetricValue::count(std::int64_t value) {
  // The private constructor checks nothing, so this test is what holds a count within
  // 0..kMaxCount.
  if (value < 0 || value > kMaxCount)
    throw KernelArgumentError("value", std::to_string(value), "Invalid dashboard metric value");
  return DashboardMetricValue(value);
}

DashboardMetricResult::DashboardMetricResult(kit::DateTime asOf, DashboardMetricRequest request,
                                             DashboardMetricValue value)
    : asOf_(asOf.toUtc()), request_(std::move(request)), value_(std::move(value)) {
  if (!supportedInstant(asOf_))
    throw KernelArgumentError("", "", "Metric asOf must be a supported UTC instant");
}

kit::DateTime parseDashboardMetricTimestamp(const kit::Json& value) {
  if (!value.isString()) throw kit::FormatError("Invalid metric timestamp");
  const std::string text = std::string(value.asString());
  // The shape comes first because everything below relies on it: the fields sit at fixed positions
  // and hold digits only, so std::stoi cannot throw or meet a sign.
  const std::optional<std::size_t> offsetAt = timestampShape(text);
  if (!offsetAt) throw kit::FormatError("Metric timestamp needs an explicit offset");
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  // The month is tested before daysIn uses it as an index. 2026-02-30 fails because daysIn(2026,
  // 2) is 28, and 0000 fails although it has four digits.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) {
    throw kit::FormatError("Invalid metric timestamp calendar fields");
  }
  const std::string offset = text.substr(*offsetAt);
  // In +02:00 the hours start at 1, after the sign, and the minutes at 4, after the colon. The
  // largest offset accepted is 23:59 either way.
  if (offset != "Z" && (std::stoi(offset.substr(1, 2)) > 23 || std::stoi(offset.substr(4, 2)) > 59)) {
    throw kit::FormatError("Invalid metric timestamp offset");
  }
  // Hour, minute and second have had no range check so far; that is left to the parser.
  std::optional<kit::DateTime> parsed = kit::tryParseIso8601(text);
  if (!parsed || !supportedInstant(*parsed)) throw kit::FormatError("Invalid metric timestamp");
  return parsed->toUtc();
}

DashboardMetricResult DashboardMetricResult::fromJson(const kit::Json& json,
                                                      const DashboardMetricRequest& request) {
  static const char* const keys[] = {
      "schemaVersion", "metricId", "definitionVersion", "organizationId", "unit", "scope", "period", "asOf",
      "status",        "count"};
  // The size test refuses an extra key and the loop a missing or misspelt one, so the lookups
  // below can count on all ten.
  if (!json.isObject() || json.size() != 10) throw kit::FormatError("Invalid dashboard metric response");
  for (const char* key : keys) {
    if (!json.contains(key)) throw kit::FormatError("Invalid dashboard metric response");
  }
  auto isOne = [](const kit::Json& v) { return kit::json::intIfWithin(v) == 1; };
  auto isText = [](const kit::Json& v, const std::string& text) {
    return v.isString() && std::string(v.asString()) == text;
  };
  if (!isOne(json["schemaVersion"]) || !isText(json["metricId"], request.definition().metricId()) ||
      !isOne(json["definitionVersion"]) ||
      !isText(json["organizationId"], request.organizationId().value()) || !isText(json["unit"], "count") ||
      !isText(json["scope"], "snapshot")) {
    throw kit::FormatError("Unsupported or mismatched dashboard metric response");
  }
  std::optional<DashboardMetricPeriod> period;
  // A malformed period throws its own message here, before the comparison with the request.
  if (!json["period"].isNull()) period = DashboardMetricPeriod::fromJson(json["period"]);
  const kit::Json& status = json["status"];
  const kit::Json& count = json["count"];
  // At most one of the two can hold. A ready status with a null count, or no_data with a number,
  // matches neither and is refused below.
  const bool ready = isText(status, "ready") && count.isInteger();
  const bool noData = isText(status, "no_data") && count.isNull();
  if (period != request.period() || !(ready || noData)) {
    throw kit::FormatError("Invalid dashboard metric value or period");
  }
  const kit::DateTime asOf = parseDashboardMetricTimestamp(json["asOf"]);
  DashboardMetricValue value = DashboardMetricValue::noData();
  if (ready) {
    // Integers beyond the int64 range are the only unsigned ones.
    const bool unsignedBig = count.kind() == kit::Json::Kind::unsignedInteger;
    // The -1 stands for a number too big for int64, so asInt is not called on it and the range
    // test refuses it. Testing the range here also makes the error a FormatError, where count()
    // would throw a KernelArgumentError.
    const std::int64_t n = unsignedBig ? -1 : count.asInt();
    if (n < 0 || n > kMaxCount) throw kit::FormatError("Invalid dashboard metric value");
    value = DashboardMetricValue::count(n);
  }
  return DashboardMetricResult(asOf, request, value);
}

kit::Json DashboardMetricResult::toJson() const {
  // Status and count are both derived from this one optional, so the written pair cannot
  // contradict itself.
  const auto& count = value_.countValue();
  return kit::Json{{"schemaVersion", 1},
                   {"metricId", request_.definition().metricId()},
                   {"definitionVersion", request_.definition().definitionVersion()},
                   {"organizationId", request_.organizationId().value()},
                   {"unit", "count"},
                   {"scope", "snapshot"},
                   {"period", request_.period() ? request_.period()->toJson() : kit::Json(nullptr)},
                   {"asOf", asOf_.toIso8601()},
                   {"status", count ? "ready" : "no_data"},
                   {"count", count ? kit::Json(*count) : kit::Json(nullptr)}};
}

void DashboardMetricResult::validateFor(const DashboardMetricRequest& request) const {
  if (!request_.matches(request)) throw kit::FormatError("Dashboard metric response does not match request");
}

}  // namespace talvaris
