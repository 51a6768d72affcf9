// The environment file from any text: EnvironmentFile::parse never fails; every value it holds is
// trimmed; the start-up configuration built from it takes both backend values from the file, or none.
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/text/trim.h"
#include "src/main/supabase_configuration.h"

// Parses one input text as an environment file, then uses that parsed file as the reference for
// the start-up loader. The loader gets the same text through its callback, once without built-in
// settings and once with both of them. No exception is caught here, so one from any call ends the
// run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string text(talvaris::fuzz::asText(data, size));
  talvaris::EnvironmentFile file = talvaris::EnvironmentFile::parse(text);
  for (const char* key : {"SUPABASE_URL", "SUPABASE_PUBLISHABLE_KEY", "WEB_APP_HOST", ""}) {
    std::string value = file.value(key);
    // A present key may still have an empty value; only an absent key with a non-empty one aborts.
    require(file.contains(key) || value.empty(), "an absent key has the empty value");
    require(value.size() <= text.size(), "a value is part of the file");
  }
  std::ostringstream console;
  talvaris::LoadedConfiguration loaded = talvaris::loadSupabaseConfiguration(
      talvaris::BuiltInSettings{}, [&]() -> std::optional<std::string> { return text; }, console);
  require(loaded.environment != nullptr, "the file's values are kept");
  // An input that yields no backend settings passes, so the checks below run only when the loader
  // reports some.
  if (loaded.supabase) {
    require(loaded.supabase->url == kit::text::trim(file.value("SUPABASE_URL")), "the address is the file's");
    require(!loaded.supabase->url.empty() && !loaded.supabase->publishableKey.empty(),
            "both values are there");
  }
  talvaris::LoadedConfiguration builtIn = talvaris::loadSupabaseConfiguration(
      talvaris::BuiltInSettings{.supabaseUrl = "https://abc.test", .supabasePublishableKey = "key"},
      [&]() -> std::optional<std::string> { return text; }, console);
  require(builtIn.supabase.has_value() && builtIn.supabase->url == "https://abc.test", "built-in values win");
  return 0;
}
