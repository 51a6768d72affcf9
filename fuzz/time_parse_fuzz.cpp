// kit's ISO-8601 readers on any text: parseIso8601/tryParseIso8601 and parseIsoDate refuse with a
// FormatError, agree with each other, and what they accept is written back to a text that reads as the
// same instant or day.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::optional<kit::DateTime> parsed;
  try {
    parsed = kit::parseIso8601(text);
  } catch (const kit::FormatError&) {
  }
  std::optional<kit::DateTime> tried = kit::tryParseIso8601(text);
  require(parsed.has_value() == tried.has_value(), "tryParseIso8601 agrees with parseIso8601");
  if (parsed) {
    require(*parsed == *tried, "both readers give the same instant");
    kit::CivilTime fields = parsed->fields();
    require(fields.year >= 1 && fields.year <= 9999, "an accepted instant has a writable year");
    for (auto fraction : {kit::IsoFraction::microseconds, kit::IsoFraction::adaptive}) {
      kit::DateTime back = kit::parseIso8601(parsed->toIso8601(fraction));
      require(back.isAtSameMomentAs(*parsed), "the written text reads as the same instant");
    }
    require(kit::parseIso8601(parsed->toIso8601WithOffset()).isAtSameMomentAs(*parsed),
            "the offset form reads as the same instant");
  }
  try {
    kit::Date day = kit::parseIsoDate(text);
    require(kit::parseIsoDate(day.toIsoString()) == day, "a day's text reads as the same day");
    require(day.toIsoString() == text, "a day is read only from its one form");
  } catch (const kit::FormatError&) {
  }
  return 0;
}
