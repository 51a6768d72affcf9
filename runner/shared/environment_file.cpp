// Finding, checking and reading the environment file.
#include "runner/shared/environment_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace talvaris::runner {

namespace fs = std::filesystem;

std::optional<std::string> readEnvironmentFile(const char* named, const std::string& executableDir) {
  // A variable that is set but empty counts as unset, so it falls back to the file beside the
  // executable.
  const bool isNamed = named != nullptr && *named != '\0';
  const fs::path path = isNamed ? fs::path(named) : fs::path(executableDir) / "assets" / ".env";
  std::error_code error;
  // The overload with an error_code reports a missing path through the status instead of throwing,
  // which lets the code below treat an absent named file as an error and an absent default file as
  // none.
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    if (!isNamed) return std::nullopt;
    throw std::runtime_error("The environment file " + path.string() + " does not exist");
  }
  if (!fs::is_regular_file(status))
    throw std::runtime_error("The environment file " + path.string() + " is not a file");
#ifndef _WIN32
  // The mask covers read, write and execute for group and others: mode 0640 leaves 0040 and is
  // refused, while 0600 and 0400 leave nothing and pass.
  const fs::perms others = fs::perms::group_all | fs::perms::others_all;
  if (isNamed && (status.permissions() & others) != fs::perms::none) {
    throw std::runtime_error("The environment file " + path.string() +
                             " may be read by other users: make it its owner's alone (chmod 600)");
  }
#endif
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf()))
    throw std::runtime_error("The environment file cannot be read: " + path.string());
  return text.str();
}

}  // namespace talvaris::runner
