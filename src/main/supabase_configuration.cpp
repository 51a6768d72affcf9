// Loading the start-up configuration and printing start-up errors.
#include "src/main/supabase_configuration.h"

#include <ostream>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/main/texts/startup_keyed_texts.h"

namespace talvaris {
namespace {

std::string trimmedConfigurationText(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// Removes one matching pair of quotes and trims what was inside: `" abc "` gives `abc`, while
// `"abc'` stays as it is. The size test keeps a lone quote, which is both front and back, from
// making size() - 2 wrap around.
std::string unquotedEnvironmentValue(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return trimmedConfigurationText(std::string_view(value).substr(1, value.size() - 2));
  }
  return value;
}

}  // namespace

EnvironmentFile EnvironmentFile::parse(std::string_view text) {
  EnvironmentFile file;
  std::size_t start = 0;
  // With `<=` the loop also takes the empty piece after a final newline, which is then skipped.
  // For "A=1\n" the passes start at 0 and 4, and start = 5 ends the loop. A last line without a
  // newline is read as well.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = trimmedConfigurationText(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits the line, so `A=b=c` stores `b=c` under `A`. A line without one is
    // ignored.
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = trimmedConfigurationText(std::string_view(line).substr(0, equals));
    if (key.empty()) continue;
    // Assignment lets the last of several equal keys win. The outer trim comes first so that the
    // quotes stand at the very ends. A '#' after a value is kept as part of it.
    file.values_[key] =
        unquotedEnvironmentValue(trimmedConfigurationText(std::string_view(line).substr(equals + 1)));
  }
  return file;
}

std::string EnvironmentFile::value(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

// Also true for a line such as `KEY=`, which value() cannot tell from an absent key.
bool EnvironmentFile::contains(std::string_view key) const {
  return values_.find(key) != values_.end();
}

LoadedConfiguration loadSupabaseConfiguration(const BuiltInSettings& settings,
                                              const EnvironmentFileReader& read, std::ostream& console) {
  LoadedConfiguration loaded;
  try {
    // An empty reader counts as having no file. The read happens even when the built-in pair is
    // complete, so later readers get the file's values, and a read that throws leaves no
    // configuration either way.
    std::optional<std::string> text = read ? read() : std::nullopt;
    if (text) loaded.environment = std::make_shared<const EnvironmentFile>(EnvironmentFile::parse(*text));
    std::string url = trimmedConfigurationText(settings.supabaseUrl);
    std::string key = trimmedConfigurationText(settings.supabasePublishableKey);
    // One empty built-in value replaces both, so an address is never paired with a key from the
    // other source.
    if (url.empty() || key.empty()) {
      if (!loaded.environment) {
        throw kit::StateError(
            "The environment file is absent and the build has no backend address or publishable key.");
      }
      url = loaded.environment->value("SUPABASE_URL");
      key = loaded.environment->value("SUPABASE_PUBLISHABLE_KEY");
    }
    // A file that lacks either value ends here without a configuration and without a console line.
    if (!url.empty() && !key.empty()) loaded.supabase = SupabaseConfiguration{url, key};
  } catch (...) {
    reportApplicationError(console, std::current_exception());
    loaded.supabase.reset();
  }
  return loaded;
}

// std::endl flushes, so the line is written out even if the process stops soon afterwards.
void reportApplicationError(std::ostream& console, std::string_view message) {
  console << fillPlaceholder(polishText(startupKeyedTextTable(), "applicationError"), "message", message)
          << std::endl;
}

void reportApplicationError(std::ostream& console, const std::exception_ptr& error) {
  try {
    // Rethrowing is the way to get at the error's type and text. A null pointer must not be
    // rethrown, so it is reported as "unknown error", like an exception not derived from
    // std::exception.
    if (error) std::rethrow_exception(error);
    reportApplicationError(console, "unknown error");
  } catch (const std::exception& e) {
    reportApplicationError(console, e.what());
  } catch (...) {
    reportApplicationError(console, "unknown error");
  }
}

}  // namespace talvaris
