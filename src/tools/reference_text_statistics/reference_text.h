// The text-statistics tool's three-language texts.
//
//   referenceText("reference.result.words", "de-AT");   // "Wörter"
//   referenceText("tool.run.failed", "pl");               // the platform's own text
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::reference_text_statistics {

// The text of a "reference." key in the language of `locale` (Polish for "pl", German for "de", English
// otherwise); any other key, and a "reference." key the table lacks, is the platform's message text.
std::string referenceText(std::string_view key, std::string_view locale);

// The rows of texts/reference_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> referenceTextTable();

}  // namespace talvaris::reference_text_statistics
