// Start-up configuration: built-in values against the environment file, blanks, and the error line.
#include "src/main/supabase_configuration.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace talvaris {
namespace {

// Checks which Supabase address and key loadSupabaseConfiguration settles on when built-in
// settings and the text of an environment file are both possible sources. The table test passes
// settings and a reader lambda for each case, then compares the resulting pair and the start of
// the console output. The two tests after it cover what the pair alone does not show: the file's
// other values stay readable when the built-in pair wins, and a reader that throws leaves no
// configuration.
constexpr const char* kFileUrl = "https://file.supabase.co";
constexpr const char* kFileKey = "sb_publishable_fileKey";

// Spaces before and after the equals sign and at the line ends are deliberate: the expected values
// equal kFileUrl and kFileKey only if names and values are both trimmed.
std::string fullEnvironmentFile() {
  return std::string("# comment\nSUPABASE_URL = ") + kFileUrl + "  \nSUPABASE_PUBLISHABLE_KEY=" + kFileKey +
         "\nAPP_WEB_URL=  https://app.talvaris.test \n";
}

TEST(SupabaseConfiguration, BuiltInValuesAgainstTheEnvironmentFile) {
  struct Case {
    const char* name;
    BuiltInSettings settings;
    // No value stands for an absent file, an empty string for a file without content. With empty
    // built-in values neither gives a configuration, but only the absent file is expected to print
    // the error line.
    std::optional<std::string> file;
    std::optional<SupabaseConfiguration> expected;
    bool errorLine;
  };
  const Case cases[] = {
      {"built-in both set, file ignored for the backend",
       {.supabaseUrl = " https://built.supabase.co ", .supabasePublishableKey = "sb_publishable_built"},
       fullEnvironmentFile(),
       SupabaseConfiguration{"https://built.supabase.co", "sb_publishable_built"},
       false},
      {"built-in both set, no file",
       {.supabaseUrl = "https://built.supabase.co", .supabasePublishableKey = "k"},
       std::nullopt,
       SupabaseConfiguration{"https://built.supabase.co", "k"},
       false},
      {"built-in key empty: both from the file",
       {.supabaseUrl = "https://built.supabase.co", .supabasePublishableKey = ""},
       fullEnvironmentFile(),
       SupabaseConfiguration{kFileUrl, kFileKey},
       false},
      {"built-in key of spaces counts as empty",
       {.supabaseUrl = "https://built.supabase.co", .supabasePublishableKey = "   "},
       fullEnvironmentFile(),
       SupabaseConfiguration{kFileUrl, kFileKey},
       false},
      {"file gives only the key",
       {.supabaseUrl = "https://built.supabase.co"},
       std::string("SUPABASE_PUBLISHABLE_KEY=abc\n"),
       std::nullopt,
       false},
      {"file value of spaces is empty",
       {},
       std::string("SUPABASE_URL=   \nSUPABASE_PUBLISHABLE_KEY=abc\n"),
       std::nullopt,
       false},
      {"empty file", {}, std::string(""), std::nullopt, false},
      {"built-in empty and no file: error line", {}, std::nullopt, std::nullopt, true},
      {"quoted values lose their quotes",
       {},
       std::string("SUPABASE_URL=\"https://q.supabase.co\"\r\nSUPABASE_PUBLISHABLE_KEY='key'\r\n"),
       SupabaseConfiguration{"https://q.supabase.co", "key"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream console;
    LoadedConfiguration loaded = loadSupabaseConfiguration(
        c.settings, [&c] { return c.file; }, console);
    EXPECT_EQ(loaded.supabase, c.expected);
    // rfind with position 0 matches at the very start or not at all, so this is a starts-with
    // test. It works both ways: a case with errorLine false fails if the prefix appears there.
    EXPECT_EQ(console.str().rfind("Błąd aplikacji: ", 0) == 0, c.errorLine) << console.str();
  }
}

TEST(SupabaseConfiguration, AppWebUrlStaysAvailableWhenBuiltInValuesWin) {
  std::ostringstream console;
  LoadedConfiguration loaded = loadSupabaseConfiguration(
      {.supabaseUrl = "https://built.supabase.co", .supabasePublishableKey = "k"},
      [] { return std::optional<std::string>(fullEnvironmentFile()); }, console);
  // Stops the test here on null, since the next lines dereference the environment.
  ASSERT_NE(loaded.environment, nullptr);
  EXPECT_EQ(loaded.environment->value("APP_WEB_URL"), "https://app.talvaris.test");
  EXPECT_EQ(loaded.environment->value("MISSING"), "");
}

TEST(SupabaseConfiguration, AFailingReadIsReportedAndGivesNoConfiguration) {
  std::ostringstream console;
  // The built-in pair is complete, yet the throwing reader still costs the configuration: the file
  // is read even when the backend values do not depend on it.
  LoadedConfiguration loaded = loadSupabaseConfiguration(
      {.supabaseUrl = "https://built.supabase.co", .supabasePublishableKey = "k"},
      []() -> std::optional<std::string> { throw std::runtime_error("disk gone"); }, console);
  EXPECT_EQ(loaded.supabase, std::nullopt);
  EXPECT_EQ(console.str(), "Błąd aplikacji: disk gone\n");
}

}  // namespace
}  // namespace talvaris
