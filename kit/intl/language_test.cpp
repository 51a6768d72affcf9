// Tests of language selection.
#include "kit/intl/language.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/core/errors.h"
#include "kit/intl/testing/scoped_system_locale.h"

namespace {

using namespace kit::intl;

// "plx" and "C.UTF-8" show that a tag must match a supported language as a whole subtag. The last
// check uses a different fallback, to prove that the argument is returned and not a fixed "en".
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

// The locale variables and the messages' category as a test found them, put back at the end.
class SystemLocaleTest : public ::testing::Test {
 protected:
  // The order matters: the test below fills its `values` array in the same order and pairs the two
  // by index.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  SystemLocaleTest() {
    for (const char* variable : kVariables) {
      const char* value = std::getenv(variable);
      // Copies the text, because the pointer from getenv may stop being valid once the test calls
      // setenv. The same holds for the setlocale result kept below.
      saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
    savedCategory_ = std::setlocale(LC_MESSAGES, nullptr);
  }
  // Runs after a failed ASSERT as well, so a broken row does not leak its locale into later tests.
  ~SystemLocaleTest() override {
    for (const auto& [variable, value] : saved_) {
      if (value)
        ::setenv(variable, value->c_str(), 1);
      else
        ::unsetenv(variable);
    }
    std::setlocale(LC_MESSAGES, savedCategory_.c_str());
  }

 private:
  // An empty optional means that the variable was not set, which is kept apart from an empty
  // string so that the destructor can choose unsetenv over setenv.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  std::string savedCategory_;
};

TEST_F(SystemLocaleTest, SystemLanguageReadsTheMessagesLocaleThenTheEnvironment) {
  struct Case {
    const char* name;
    const char* category;  // the messages' category, set with setlocale
    const char* all;       // nullptr: unset
    const char* messages;
    const char* lang;
    const char* expected;
  };
  // The category is "C" or "POSIX" in every row but the last, so those rows fall through to the
  // variables. In the last one "C.UTF-8" counts as a locale of its own, LC_ALL is not consulted,
  // and the subtag "c" reads as "en".
  const Case cases[] = {
      {"LC_ALL first", "C", "pl_PL.UTF-8", "de_DE", "en_US", "pl"},
      {"LC_MESSAGES before LANG", "C", nullptr, "de_DE@euro", "pl_PL", "de"},
      {"LANG last", "POSIX", nullptr, nullptr, "pl_PL.UTF-8", "pl"},
      {"an empty variable is unset", "C", "", nullptr, "de", "de"},
      {"nothing set", "C", nullptr, nullptr, nullptr, "en"},
      {"the C locale", "C", nullptr, nullptr, "C.UTF-8", "en"},
      {"POSIX", "C", "POSIX", nullptr, "pl_PL", "en"},
      {"a deprecated code", "C", "iw_IL", nullptr, nullptr, "he"},
      {"upper case", "C", "PL", nullptr, nullptr, "pl"},
      {"the category's own locale wins", "C.UTF-8", "pl_PL", nullptr, nullptr, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // setlocale returns null when the system lacks the locale. Stopping here keeps the row from
    // being judged under the previous row's category.
    ASSERT_NE(std::setlocale(LC_MESSAGES, c.category), nullptr);
    // Each row sets or clears all three variables, so nothing carries over from the row before.
    const char* values[] = {c.all, c.messages, c.lang};
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (values[i])
        ::setenv(kVariables[i], values[i], 1);
      else
        ::unsetenv(kVariables[i]);
    }
    EXPECT_EQ(systemLanguage(), c.expected);
  }
}

// Nested scopes must unwind in order: leaving the inner one brings back "pl", not the language
// from before the test, and leaving the outer one brings back `before`.
TEST(Language, ScopedSystemLocaleSetsTheSystemLanguage) {
  const std::string before = systemLanguage();
  {
    kit::testing::ScopedSystemLocale polish("pl_PL.UTF-8");
    EXPECT_EQ(systemLanguage(), "pl");
    {
      kit::testing::ScopedSystemLocale german("de_DE");
      EXPECT_EQ(systemLanguage(), "de");
    }
    EXPECT_EQ(systemLanguage(), "pl");
  }
  EXPECT_EQ(systemLanguage(), before);
}

// A valid tag comes back whole, region included, unlike canonicalLanguageSubtag, which would cut
// "de-AT" to "de".
TEST(Language, ChecksLanguageTags) {
  EXPECT_EQ(checkedLanguageTag("de-AT"), "de-AT");
  EXPECT_THROW(checkedLanguageTag(""), kit::ArgumentError);
  EXPECT_THROW(checkedLanguageTag("not a tag!"), kit::ArgumentError);
}

}  // namespace
