// The IT utilities as constant definitions: what each of the ten needs (file slots, options, the output
// file names), its texts in three languages, its catalogue search words and its guide page; the keys and
// the search aliases derived from them, and the text chooser of every triple.
//
//   const UtilityDefinition* env = findUtilityDefinition("env_compare");
//   localized(env->title, "de-AT");                  // ".env-Dateien vergleichen"
//   itUtilityGuideAddress("env_compare", "https://talvaris.test", "en");
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/tools/platform/sdk/tool_guide_pages.h"

namespace talvaris::it_utilities {

// Polish, English, German.
struct TextTriple {
  std::string_view pl;
  std::string_view en;
  std::string_view de;
};

// The text for the language of `locale` (deprecated codes replaced): Polish for "pl", German for "de",
// English otherwise.
std::string localized(const TextTriple& text, std::string_view locale);

struct FileSlot {
  TextTriple label;
  bool optional = false;
  int maxFiles = 1;
};

struct OptionValue {
  std::string_view key;
  TextTriple label;
};

struct UtilityOption {
  std::string_view key;  // the member of the run input's "options"
  TextTriple label;
  std::vector<OptionValue> values;  // the first is preselected
};

struct UtilityDefinition {
  std::string_view key;
  TextTriple title;
  TextTriple description;
  std::vector<FileSlot> slots;
  std::vector<std::string_view> outputNames;
  std::string_view searchAlias;
  std::vector<UtilityOption> options;
};

// The ten, in the catalogue's order.
const std::vector<UtilityDefinition>& utilityDefinitions();
const UtilityDefinition* findUtilityDefinition(std::string_view key);

// The definitions' keys, in order.
const std::vector<std::string>& itUtilityKeys();
// Key -> search alias, in order.
const std::vector<std::pair<std::string, std::string>>& itUtilitySearchAliases();

// The utilities' guide pages on the maker's web site.
std::span<const ToolGuidePage> itUtilityGuidePages();
std::optional<std::string> itUtilityGuideAddress(std::string_view key, std::string_view siteUrl,
                                                 std::string_view locale);

// The texts the utilities' screens and messages show (the table of texts/utility_definition_texts.cpp).
struct UtilityTexts {
  TextTriple fileCount, fileLimit, manifestSlot, utilityTimeout, browserUnavailable, invalidOutput,
      invalidInput;
  TextTriple download, preview;
  TextTriple processedHere, guide, chooseFile, removeFiles, run;
};
const UtilityTexts& utilityTexts();

}  // namespace talvaris::it_utilities
