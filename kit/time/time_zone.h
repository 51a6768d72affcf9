// kit::TimeZone: a time zone from ICU's copy of the IANA database, and the process's local zone.
//
//   kit::TimeZone warsaw = kit::TimeZone::fromId("Europe/Warsaw");
//   warsaw.offsetAt(utcMicros);  // 1 h in winter, 2 h in summer
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/time/duration.h"

namespace kit {

class TimeZone {
 public:
  // An IANA zone such as "Europe/Warsaw" or "UTC"; throws ArgumentError for an id ICU does not know.
  static TimeZone fromId(std::string_view ianaId);
  static TimeZone utc();
  // The host's zone (TZ, else /etc/localtime), as ICU detects it.
  static TimeZone system();

  // The zone that local DateTimes use: system() unless setLocal replaced it. Like everything in kit
  // this is for the one UI loop; setLocal is for start-up and tests (kit::testing::ScopedLocalTimeZone).
  static const TimeZone& local();
  static void setLocal(const TimeZone& zone);

  const std::string& id() const;

  // The full offset (standard plus daylight saving) from UTC at the instant.
  Duration offsetAt(std::int64_t utcMicros) const;
  // The instant at which the wall clock of this zone shows `localMicros` (civil microseconds counted
  // as if the zone were UTC). A time skipped by a spring-forward gap is read with the offset before the
  // gap (02:30 becomes 03:30); a time repeated at fall-back takes its first occurrence.
  std::int64_t utcFromLocal(std::int64_t localMicros) const;

  friend bool operator==(const TimeZone& a, const TimeZone& b) { return a.id() == b.id(); }

 private:
  struct Impl;
  explicit TimeZone(std::shared_ptr<const Impl> impl);
  std::shared_ptr<const Impl> impl_;
};

}  // namespace kit
