// Checks every text table's test runs: each row has all three languages, and every language carries the
// same "{name}" placeholders as the English text, as often (a caller fills them by name).
//
//   talvaris::testing::expectCompleteTextTable(costsTextTable(), "costs");
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::testing {

// The "{...}" runs of a text, with their counts.
std::multiset<std::string> textPlaceholders(std::string_view text);

// Fails the current test, naming the table and the key, for a row with an empty language or with other
// placeholders than its English text.
void expectCompleteTextTable(std::span<const TextTableEntry> table, const char* name);

// Fails the current test unless `lookUp("noSuchKey")` throws the TextArgumentError of that key, with `owner`
// in its message when one is given.
//
//   expectMissingKeyRefused([](const char* key) { (void)CostsStrings("en").text(key); }, "Costs
//   localization");
void expectMissingKeyRefused(const std::function<void(const char* key)>& lookUp, std::string_view owner = {});

}  // namespace talvaris::testing
