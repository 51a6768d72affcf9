// A file's Base64 text and its SHA-256 in one pass: each block is hashed and encoded while it is still in
// the cache, so large uploads (a tool's input carries both) read their bytes from memory once. The file may
// come in pieces (the chunks a picker's stream delivered), encoded as their concatenation with no joined
// copy.
//
//   std::string hex;
//   kit::Json text = kit::json::filledText(kit::base64EncodedSize(size),
//                                          [&](char* out) { hex = kit::base64EncodeToHashing(chunks, out);
//                                          });
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kit {

// Writes base64EncodedSize(total bytes) characters (padded Base64 of the pieces one after another) to
// `out`; returns the SHA-256 of the same bytes as 64 lower-case hex digits.
std::string base64EncodeToHashing(std::span<const std::string> pieces, char* out);
std::string base64EncodeToHashing(std::string_view bytes, char* out);

}  // namespace kit
