// Start-up configuration: the backend's project address and publishable key (built-in settings, else the
// optional environment file), the environment file's values for later readers, and the error line that
// start-up failures print.
//
//   auto env = talvaris::EnvironmentFile::parse("SUPABASE_URL=https://abc.supabase.co\n");
//   std::optional<talvaris::SupabaseConfiguration> c = talvaris::loadSupabaseConfiguration(settings, read,
//   std::cerr);
#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace talvaris {

// The build's settings; an empty backend value makes the environment file the source of both.
struct BuiltInSettings {
  std::string supabaseUrl{};
  std::string supabasePublishableKey{};
  std::string webAppHost{};            // host of the web application (sign-in, activation, legal addresses)
  std::string publicSiteUrl{};         // the maker's public web site
  std::string sheetHelpPath{};         // the sheet designer's help page on that site
  std::string checkoutHost{};          // the payment provider's checkout host
  std::string accountingServiceUrl{};  // the accounting service's production web address
  std::string accountingServiceTestUrl{};  // its test environment's
};

// The values this build was compiled with.
const BuiltInSettings& builtInSettings();

struct SupabaseConfiguration {
  std::string url;
  std::string publishableKey;
  friend bool operator==(const SupabaseConfiguration&, const SupabaseConfiguration&) = default;
};

// The environment file: one KEY=VALUE a line. Blank lines and lines starting with '#' are skipped; keys and
// values are trimmed; a value in matching single or double quotes loses them.
class EnvironmentFile {
 public:
  static EnvironmentFile parse(std::string_view text);
  // The trimmed value, or the empty text when the key is absent.
  std::string value(std::string_view key) const;
  bool contains(std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// Reads the environment file's text: none when there is no file; throws on any other failure.
using EnvironmentFileReader = std::function<std::optional<std::string>()>;

struct LoadedConfiguration {
  std::optional<SupabaseConfiguration> supabase{};
  // The file's values when it was read (also when the built-in values were used).
  std::shared_ptr<const EnvironmentFile> environment{};
};

// The built-in address and key, else both from the file's SUPABASE_URL and SUPABASE_PUBLISHABLE_KEY; no
// configuration when either ends up empty. Failures (an absent file needed for the values, a read that
// throws) are written to `console` as application errors and give no configuration.
LoadedConfiguration loadSupabaseConfiguration(const BuiltInSettings& settings,
                                              const EnvironmentFileReader& read, std::ostream& console);

// Writes "Błąd aplikacji: " and the error's text as one line.
void reportApplicationError(std::ostream& console, const std::exception_ptr& error);
void reportApplicationError(std::ostream& console, std::string_view message);

}  // namespace talvaris
