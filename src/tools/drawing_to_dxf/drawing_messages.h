// The drawing tool's three-language message table (drawing_texts.inc): its name and description, the
// trace failures and the result view's texts.
//
//   drawingMessage("empty", "pl");   // "Brak widocznych obrysów przy tym progu. ..."
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::drawing_to_dxf {

// The text in the locale's language ("pl", "de", English for any other); a key outside the table gives the
// tool platform's text of the key (localizeToolMessage).
std::string drawingMessage(std::string_view key, std::string_view locale);

// The rows of drawing_texts.inc, sorted by key.
std::span<const TextTableEntry> drawingTextTable();

}  // namespace talvaris::drawing_to_dxf
