/*
 * Checks text tables inside a running test by comparing the placeholders of each translation with
 * those of the English text, and checks that a lookup refuses an unknown key. Findings are
 * reported as non-fatal failures, so one run lists them for all rows.
 */
#include "src/l10n/testing/text_table_checks.h"

#include <gtest/gtest.h>

namespace talvaris::testing {

std::multiset<std::string> textPlaceholders(std::string_view text) {
  std::multiset<std::string> found;
  // Resumes one past the last "{", not past its "}", so "{a{b}" yields both "{a{b}" and "{b}".
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    found.insert(std::string(text.substr(open, close - open + 1)));
  }
  return found;
}

void expectCompleteTextTable(std::span<const TextTableEntry> table, const char* name) {
  SCOPED_TRACE(name);
  for (const TextTableEntry& entry : table) {
    SCOPED_TRACE(std::string(entry.key));
    EXPECT_FALSE(entry.pl.empty());
    EXPECT_FALSE(entry.en.empty());
    EXPECT_FALSE(entry.de.empty());
    // Multisets ignore order, so a translation may move its placeholders.
    EXPECT_EQ(textPlaceholders(entry.pl), textPlaceholders(entry.en));
    EXPECT_EQ(textPlaceholders(entry.de), textPlaceholders(entry.en));
  }
}

void expectMissingKeyRefused(const std::function<void(const char* key)>& lookUp, std::string_view owner) {
  try {
    lookUp("noSuchKey");
    ADD_FAILURE() << "no error";
  } catch (const TextArgumentError& error) {
    EXPECT_EQ(error.invalidValue(), "noSuchKey");
    if (!owner.empty()) {
      EXPECT_NE(std::string(error.what()).find(owner), std::string::npos);
    }
  }
}

}  // namespace talvaris::testing
