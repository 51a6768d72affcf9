// The one check of every text table of the product: each row in three languages with the placeholders of
// its English text, each table sorted with names as keys, each sentence row found by its Polish text, and
// every rows file of src/ (a "*_texts.inc") in the list.
#include "src/composition/product_text_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "src/l10n/area_strings.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/main/texts/startup_keyed_texts.h"

namespace talvaris {
namespace {

// The composition's list and the entry's own start-up table.
std::vector<ModuleTextTable> everyTable() {
  std::vector<ModuleTextTable> tables = productTextTables();
  tables.push_back({.file = "src/main/texts/startup_keyed_texts.inc",
                    .rows = startupKeyedTextTable(),
                    .sentenceKeys = StartupTexts("en").table().sentenceKeys});
  return tables;
}

TEST(TextTables, EveryTableOfTheProductIsComplete) {
  for (const ModuleTextTable& table : everyTable()) {
    SCOPED_TRACE(table.file);
    EXPECT_FALSE(table.rows.empty());
    EXPECT_TRUE(isSortedByKey(table.rows)) << "rows must be sorted and unique";
    testing::expectCompleteTextTable(table.rows, table.file.c_str());
  }
}

// Keys are names a reader can follow (no Polish sentences, no hashes of texts); a code the backend
// reports stands as it is.
TEST(TextTables, EveryKeyIsAName) {
  const std::regex name("[a-z][A-Za-z0-9_]*|[A-Z][A-Z0-9_]*");
  const std::regex hash("ui[0-9a-f]{12}");
  for (const ModuleTextTable& table : everyTable()) {
    SCOPED_TRACE(table.file);
    for (const TextTableEntry& entry : table.rows) {
      const std::string key(entry.key);
      EXPECT_TRUE(std::regex_match(key, name) && !std::regex_match(key, hash)) << key;
    }
  }
}

// A Polish sentence another part of the application hands over finds the row it is the text of.
TEST(TextTables, PolishSentenceKeysAreTheirOwnPolishText) {
  for (const ModuleTextTable& table : everyTable()) {
    SCOPED_TRACE(table.file);
    const KeyedStrings::Table keyed{
        .rows = table.rows, .name = table.file, .sentenceKeys = table.sentenceKeys};
    for (std::string_view key : table.sentenceKeys) {
      const TextTableEntry* row = findTextEntry(table.rows, key);
      ASSERT_NE(row, nullptr) << key;
      EXPECT_EQ(KeyedStrings("pl", keyed).text(row->pl), row->pl) << key;
      EXPECT_EQ(KeyedStrings("en", keyed).text(row->pl), row->en) << key;
    }
  }
}

TEST(TextTables, EveryRowsFileOfTheSourcesIsInTheList) {
  std::set<std::string> listed;
  for (const ModuleTextTable& table : everyTable()) listed.insert(table.file);
  const std::filesystem::path root(TALVARIS_SOURCE_DIR);
  for (const auto& file : std::filesystem::recursive_directory_iterator(root / "src")) {
    // Text tables are the "*_texts.inc" files; other .inc files hold data.
    if (!file.path().filename().string().ends_with("_texts.inc")) continue;
    const std::string relative = std::filesystem::relative(file.path(), root).string();
    EXPECT_TRUE(listed.contains(relative)) << relative << " is no table of the product's list";
  }
}

}  // namespace
}  // namespace talvaris
