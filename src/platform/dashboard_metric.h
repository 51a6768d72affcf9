// The dashboard metric contract: metric definitions, the request a module's reader receives, its result
// and the strict ten-key JSON form in which the backend's metric RPCs answer.
//
//   talvaris::DashboardMetricRequest request(talvaris::DashboardMetricDefinition("devices.active_count"),
//   "org-1"); auto result = talvaris::DashboardMetricResult::fromJson(reply, request);
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris {

enum class DashboardMetricScope { snapshot };

class DashboardMetricDefinition {
 public:
  // A KernelArgumentError "Invalid dashboard metric definition" unless ^[a-z][a-z0-9_.]{2,79}$.
  explicit DashboardMetricDefinition(std::string metricId);
  const std::string& metricId() const { return metricId_; }
  int definitionVersion() const { return 1; }
  DashboardMetricScope scope() const { return DashboardMetricScope::snapshot; }
  friend bool operator==(const DashboardMetricDefinition&, const DashboardMetricDefinition&) = default;

 private:
  std::string metricId_;
};

class DashboardMetricPeriod {
 public:
  DashboardMetricPeriod(kit::DateTime start, kit::DateTime end, std::string timeZone);
  static DashboardMetricPeriod fromJson(const kit::Json& json);
  kit::Json toJson() const;
  const kit::DateTime& start() const { return start_; }
  const kit::DateTime& end() const { return end_; }
  const std::string& timeZone() const { return timeZone_; }
  friend bool operator==(const DashboardMetricPeriod&, const DashboardMetricPeriod&) = default;

 private:
  kit::DateTime start_;
  kit::DateTime end_;
  std::string timeZone_;
};

class DashboardMetricRequest {
 public:
  // "Unsupported dashboard metric scope" for any period.
  DashboardMetricRequest(DashboardMetricDefinition definition, OrganizationId organizationId,
                         std::optional<DashboardMetricPeriod> period = std::nullopt);
  const DashboardMetricDefinition& definition() const { return definition_; }
  const OrganizationId& organizationId() const { return organizationId_; }
  const std::optional<DashboardMetricPeriod>& period() const { return period_; }
  bool matches(const DashboardMetricRequest& other) const;

 private:
  DashboardMetricDefinition definition_;
  OrganizationId organizationId_;
  std::optional<DashboardMetricPeriod> period_;
};

class DashboardMetricValue {
 public:
  static DashboardMetricValue noData() { return DashboardMetricValue(std::nullopt); }
  // 0 to 2^53 - 1, else a KernelArgumentError on "value".
  static DashboardMetricValue count(std::int64_t value);
  const std::optional<std::int64_t>& countValue() const { return count_; }
  friend bool operator==(const DashboardMetricValue&, const DashboardMetricValue&) = default;

 private:
  explicit DashboardMetricValue(std::optional<std::int64_t> count) : count_(count) {}
  std::optional<std::int64_t> count_;
};

class DashboardMetricResult {
 public:
  DashboardMetricResult(kit::DateTime asOf, DashboardMetricRequest request, DashboardMetricValue value);
  // A kit::FormatError naming the first violated rule.
  static DashboardMetricResult fromJson(const kit::Json& json, const DashboardMetricRequest& request);
  kit::Json toJson() const;
  // A kit::FormatError "Dashboard metric response does not match request" unless it answers `request`.
  void validateFor(const DashboardMetricRequest& request) const;

  const kit::DateTime& asOf() const { return asOf_; }
  const DashboardMetricRequest& request() const { return request_; }
  const DashboardMetricValue& value() const { return value_; }

 private:
  kit::DateTime asOf_;
  DashboardMetricRequest request_;
  DashboardMetricValue value_;
};

// A strict metric timestamp (explicit offset, real calendar day) as a UTC instant.
kit::DateTime parseDashboardMetricTimestamp(const kit::Json& value);

}  // namespace talvaris
