// The command line of `talvaris-localbackend` and the files it writes for the application.
//
//   talvaris-localbackend [--data-dir DIR] [--reset] [--env-file FILE] [--verbose]
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace talvaris::localbackend {

struct ServerOptions {
  std::filesystem::path dataFolder;                      // --data-dir, else defaultDataFolder()
  bool reset = false;                                    // --reset: seed the demo world again
  std::optional<std::filesystem::path> environmentFile;  // --env-file: written once the server listens
  bool verbose = false;                                  // --verbose: every call on standard error
};
struct ShowUsage {};
struct UsageError {
  std::string message;
};
using ParsedServerOptions = std::variant<ServerOptions, ShowUsage, UsageError>;

// Reads the arguments after the program's name; `environment` looks a variable up (XDG_DATA_HOME, HOME).
ParsedServerOptions parseServerOptions(
    const std::vector<std::string>& arguments,
    const std::function<std::optional<std::string>(const char*)>& environment);
const char* serverUsage();

// $XDG_DATA_HOME/Talvaris/localbackend, else $HOME/.local/share/Talvaris/localbackend; empty without both.
std::filesystem::path defaultDataFolder(
    const std::function<std::optional<std::string>(const char*)>& environment);

// The application's environment file for a backend at `url` with `key`: written beside and renamed into
// place, readable by the owner only. A failure is a kit::StateError.
void writeEnvironmentFile(const std::filesystem::path& file, const std::string& url, const std::string& key);

// What the server prints when it is ready: its address, its database and the demo accounts.
std::string readyBanner(const std::string& url, const std::filesystem::path& database,
                        const std::string& secondFactorCode);

}  // namespace talvaris::localbackend
