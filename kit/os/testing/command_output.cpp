// A test's shell command and its output.
#include "kit/os/testing/command_output.h"

#include <array>
#include <cstdio>

namespace kit::testing {

// Reads the command's pipe to its end before pclose waits for the shell, so the status belongs to
// a finished command and no output is lost.
std::pair<std::string, int> commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {out, status};
}

}  // namespace kit::testing
