// kit::http::validateRequestHeaders on header names and values from any bytes: it refuses with an
// ArgumentError exactly when a name is no token or a value holds CR, LF or another control character.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"

namespace {

bool isTokenCharacter(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool acceptableHeader(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (!isTokenCharacter(c)) return false;
  }
  for (unsigned char c : value) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 6);
  kit::http::Headers headers;
  bool acceptable = true;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    headers.add(std::string(parts[i]), std::string(parts[i + 1]));
    acceptable = acceptable && acceptableHeader(parts[i], parts[i + 1]);
  }
  bool accepted = true;
  try {
    kit::http::validateRequestHeaders(headers);
  } catch (const kit::ArgumentError& error) {
    accepted = false;
    require(std::string_view(error.what()).size() < 400, "a refusal quotes little of the header");
  }
  require(accepted == acceptable, "headers are refused exactly when a name or value is unsafe");
  return 0;
}
