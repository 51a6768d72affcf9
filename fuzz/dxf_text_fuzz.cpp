// The text DXF structure check over outside bytes: it never throws, and a file that passes still passes
// with its line ends written as CRLF and fails cut before its EOF.
#include <string>

#include "fuzz/fuzz_support.h"
#include "src/tools/geometry/dxf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  using talvaris::geometry::isCompleteTextDxf;
  const std::string bytes(talvaris::fuzz::asText(data, size));
  if (!isCompleteTextDxf(bytes)) return 0;
  std::string crlf;
  for (char c : bytes) {
    if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
    crlf += c;
  }
  require(isCompleteTextDxf(crlf), "a passing file passes with CRLF line ends");
  const std::size_t end = bytes.rfind("EOF");
  require(end != std::string::npos && !isCompleteTextDxf(bytes.substr(0, end)),
          "a passing file cut before its EOF fails");
  return 0;
}
