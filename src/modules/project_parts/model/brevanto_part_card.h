// The part card of the maker's desktop CAD product (Brevanto): a small UTF-8 JSON file (1 to 4096 bytes,
// named "*.brevanto-part.json") holding exactly the schema "brevanto-part-1", a part's name and quantity,
// the desktop project's id and the card's generation. It only pre-fills a new part's fields form.
//
//   kit::Json initial = talvaris::project_parts::decodeBrevantoPartCard(bytes);
//   // {"name": "Wspornik", "quantity": 4, "notes": "BREVANTO · <project id> · r12"}
#pragma once

#include <cstddef>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris::project_parts {

inline constexpr std::size_t kBrevantoCardByteLimit = 4096;

// The initial values {name (trimmed), quantity, notes}, or kit::FormatError: "Invalid BREVANTO card size"
// (under 1 or over 4096 bytes), "Unsupported BREVANTO part card" (not an object of exactly the five keys,
// or another schema), "Invalid BREVANTO part fields" (a field breaks its rule: the name's 160 code points,
// and also the part's 160 UTF-16 units, so a card accepted here is never refused by the part). Bytes that
// are not UTF-8 JSON fail with the JSON reader's error.
kit::Json decodeBrevantoPartCard(std::string_view bytes);

}  // namespace talvaris::project_parts
