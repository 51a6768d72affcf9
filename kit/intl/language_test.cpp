// Tests of language selection.
#include "kit/intl/language.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <vector>

#include "kit/core/errors.h"

namespace {

using namespace kit::intl;

TEST(Language, MapsTagsToSupportedLanguagesOrTheFallback) {
  struct Case {
    const char* tag;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"pl", "pl"}, {"pl-PL", "pl"}, {"de_DE.UTF-8", "de"}, {"EN", "en"},      {"en_GB@euro", "en"},
      {"fr", "en"}, {"", "en"},      {"plx", "en"},         {"C.UTF-8", "en"}, {"de-AT", "de"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(supportedLanguage(c.tag, "en"), c.expected);
  }
  EXPECT_EQ(supportedLanguage("sv", "pl"), "pl");
}

TEST(Language, SystemLanguageFollowsIcusDefaultLocale) {
  const icu::Locale saved = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("pl", "PL"), status);
  EXPECT_EQ(systemLanguage(), "pl");
  icu::Locale::setDefault(icu::Locale("en_US_POSIX"), status);
  EXPECT_EQ(systemLanguage(), "en");
  icu::Locale::setDefault(saved, status);
}

TEST(Language, ChecksLanguageTags) {
  EXPECT_EQ(checkedLanguageTag("de-AT"), "de-AT");
  EXPECT_THROW(checkedLanguageTag(""), kit::ArgumentError);
  EXPECT_THROW(checkedLanguageTag("not a tag!"), kit::ArgumentError);
}

}  // namespace
