// A JSON text written in place: a large text from an encoder (Base64 of a file, say) made without a
// second copy of its bytes.
//
//   kit::Json text = kit::json::filledText(kit::base64EncodedSize(bytes.size()),
//                                          [&](char* out) { kit::base64EncodeTo(bytes, out); });
#pragma once

#include <cstddef>
#include <functional>

#include "kit/json/json.h"

namespace kit::json {

// A text of `size` bytes that `fill` writes, given the first; `fill` writes exactly `size` bytes of UTF-8.
// A throwing `fill` leaves nothing behind.
Json filledText(std::size_t size, const std::function<void(char*)>& fill);

}  // namespace kit::json
