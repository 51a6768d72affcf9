// The rentals texts: the language columns, the fallback to English, a missing key, and a text for every
// status, operation and failure name the screens look up.
#include "src/modules/rentals/texts/rental_strings.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris::rentals {
namespace {

TEST(RentalStrings, PicksTheLanguagesColumnAndEnglishForOthers) {
  EXPECT_EQ(RentalStrings::forLanguage("pl")("issued"), "Wydany");
  EXPECT_EQ(RentalStrings::forLanguage("de")("issued"), "Ausgegeben");
  EXPECT_EQ(RentalStrings::forLanguage("en")("issued"), "Issued");
  EXPECT_EQ(RentalStrings::forLanguage("fr")("issued"), "Issued");
  EXPECT_EQ(RentalStrings::forLanguage("de")("localTime"), "Zeiten in der Zeitzone dieses Geräts");
}

TEST(RentalStrings, AMissingKeyIsAProgrammingError) {
  EXPECT_THROW(RentalStrings::forLanguage("pl")("closed"), kit::ArgumentError);
}

TEST(RentalStrings, EveryNameTheScreensLookUpHasItsText) {
  const RentalStrings strings = RentalStrings::forLanguage("pl");
  for (const char* key :
       {"draft",   "reserved",    "issued",      "returned",  "cancelled", "create",   "update",
        "reserve", "issue",       "return",      "settle",    "cancel",    "denied",   "conflict",
        "invalid", "mfaRequired", "unavailable", "uncertain", "resource",  "customer", "document"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(strings(key).empty());
  }
}

}  // namespace
}  // namespace talvaris::rentals
