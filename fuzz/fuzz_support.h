// Helpers of the fuzz targets: the input as text, splitting it into parts, a property check that aborts
// (libFuzzer reports an abort as a crash and keeps the input), and a reader allowed to refuse only with
// kit::FormatError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"

namespace talvaris::fuzz {

// Runs a reader of outside input: a refusal must be a kit::FormatError; anything else escapes and is kept.
template <class Read>
void refusedOnlyAsFormatError(Read read) {
  try {
    read();
  } catch (const kit::FormatError&) {
  }
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run when a property does not hold.
inline void require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

// The input's parts between NUL bytes (at most `count`; the last keeps the rest).
inline std::vector<std::string_view> splitParts(std::string_view text, std::size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    std::size_t at = text.find('\0');
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

// Takes the first byte as a small number (0 for an empty text) and drops it.
inline std::uint8_t takeByte(std::string_view& text) {
  if (text.empty()) return 0;
  auto byte = static_cast<std::uint8_t>(text.front());
  text.remove_prefix(1);
  return byte;
}

}  // namespace talvaris::fuzz
