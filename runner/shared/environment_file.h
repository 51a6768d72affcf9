// The executable's environment file: the file TALVARIS_ENV_FILE names, else "assets/.env" beside the
// executable. It holds the backend's key, so a named file must be its owner's alone.
//
//   std::optional<std::string> text = readEnvironmentFile(std::getenv("TALVARIS_ENV_FILE"), executableDir);
#pragma once

#include <optional>
#include <string>

namespace talvaris::runner {

// The file's text; none when no file is named and none lies beside the executable. A std::runtime_error
// (its message for the start-up error screen) when the file cannot be read, when a named file is missing,
// or when a named file may be read or written by other users than its owner.
std::optional<std::string> readEnvironmentFile(const char* named, const std::string& executableDir);

}  // namespace talvaris::runner
