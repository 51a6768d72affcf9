// kit::testing::commandOutput: runs a shell command of a test (an independent reader, a converter) and
// gives its standard output with its standard error joined in, and its exit status as pclose reports it.
//
//   const auto [text, status] = kit::testing::commandOutput("/usr/bin/python3 read.py drawing.dxf");
#pragma once

#include <string>
#include <utility>

namespace kit::testing {

// {"", -1} when the shell cannot be started.
std::pair<std::string, int> commandOutput(const std::string& command);

}  // namespace kit::testing
