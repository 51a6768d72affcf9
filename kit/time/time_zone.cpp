// Time zones over ICU's TimeZone and BasicTimeZone.
#include "kit/time/time_zone.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include <cmath>

#include "kit/core/errors.h"

namespace kit {

// Wraps ICU time zones behind a shared, read-only Impl and converts between DateTime's
// microseconds and the milliseconds ICU works in. One process-wide slot holds the local zone: it
// starts as the host's zone on first use, and setLocal replaces it.
struct TimeZone::Impl {
  std::unique_ptr<icu::TimeZone> zone;
  std::string id;
};

namespace {

constexpr std::int64_t microsPerMilli = 1000;

// Floor division, so instants before 1970 map to the millisecond that contains them.
UDate toUDate(std::int64_t micros) {
  std::int64_t millis = micros / microsPerMilli;
  // -1 microsecond divides to 0, remainder -1, and so becomes millisecond -1.
  if (micros % microsPerMilli < 0) --millis;
  return static_cast<UDate>(millis);
}

std::string idOf(const icu::TimeZone& zone) {
  icu::UnicodeString id;
  zone.getID(id);
  std::string out;
  id.toUTF8String(out);
  return out;
}

}  // namespace

TimeZone::TimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

TimeZone TimeZone::fromId(std::string_view ianaId) {
  const icu::UnicodeString id =
      icu::UnicodeString::fromUTF8(icu::StringPiece(ianaId.data(), static_cast<int32_t>(ianaId.size())));
  icu::UnicodeString canonical;
  UBool isSystemId = false;
  UErrorCode status = U_ZERO_ERROR;
  icu::TimeZone::getCanonicalID(id, canonical, isSystemId, status);
  // The check is needed because createTimeZone does not fail for an unknown id but returns a
  // GMT-like zone.
  if (ianaId.empty() || U_FAILURE(status) || !isSystemId) {
    throw ArgumentError("unknown time zone id: " + std::string(ianaId));
  }
  auto impl = std::make_shared<Impl>();
  impl->zone.reset(icu::TimeZone::createTimeZone(id));
  // The id is kept as the caller wrote it, not in ICU's canonical form.
  impl->id = std::string(ianaId);
  return TimeZone(std::move(impl));
}

TimeZone TimeZone::utc() {
  return fromId("UTC");
}

TimeZone TimeZone::system() {
  auto impl = std::make_shared<Impl>();
  impl->zone.reset(icu::TimeZone::detectHostTimeZone());
  impl->id = idOf(*impl->zone);
  return TimeZone(std::move(impl));
}

namespace {

TimeZone& localSlot() {
  static TimeZone zone = TimeZone::system();
  return zone;
}

}  // namespace

const TimeZone& TimeZone::local() {
  return localSlot();
}

void TimeZone::setLocal(const TimeZone& zone) {
  localSlot() = zone;
}

const std::string& TimeZone::id() const {
  return impl_->id;
}

Duration TimeZone::offsetAt(std::int64_t utcMicros) const {
  int32_t raw = 0;
  int32_t dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  // false marks the given time as UTC, not local.
  impl_->zone->getOffset(toUDate(utcMicros), false, raw, dst, status);
  if (U_FAILURE(status)) throw StateError("time zone offset failed: " + impl_->id);
  return std::chrono::milliseconds(static_cast<std::int64_t>(raw) + dst);
}

std::int64_t TimeZone::utcFromLocal(std::int64_t localMicros) const {
  int32_t raw = 0;
  int32_t dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  const UDate local = toUDate(localMicros);
  if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(impl_->zone.get())) {
    // FORMER applies the offset from before the change to both gaps and repeats. In Warsaw, 02:30
    // on 2026-03-29 uses +1 h and gives 01:30 UTC, shown as 03:30; 02:30 on 2026-10-25 uses +2 h
    // and gives the first of the two, 00:30 UTC.
    basic->getOffsetFromLocal(local, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst, status);
  } else {
    impl_->zone->getOffset(local, true, raw, dst, status);
  }
  if (U_FAILURE(status)) throw StateError("time zone offset failed: " + impl_->id);
  // Subtracts from the original microseconds, not the rounded UDate, so digits below a millisecond
  // survive.
  return localMicros - (static_cast<std::int64_t>(raw) + dst) * microsPerMilli;
}

}  // namespace kit
