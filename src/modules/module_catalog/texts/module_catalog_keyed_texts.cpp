// The ModuleCatalogTexts rows and lookups.
#include "src/modules/module_catalog/texts/module_catalog_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kModuleCatalogTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/module_catalog/texts/module_catalog_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kModuleCatalogTextsRows), "module_catalog_keyed_texts.inc stays sorted by key");

constexpr std::string_view kModuleCatalogTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/module_catalog/texts/module_catalog_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kModuleCatalogTextsTable{.rows = kModuleCatalogTextsRows,
                                                   .name = "ModuleCatalogTexts",
                                                   .sentenceKeys = kModuleCatalogTextsSentences};

}  // namespace

ModuleCatalogTexts::ModuleCatalogTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kModuleCatalogTextsTable) {}

ModuleCatalogTexts ModuleCatalogTexts::of(kit::ui::BuildContext& context) {
  return ModuleCatalogTexts(languageOf(context));
}

bool ModuleCatalogTexts::hasKey(std::string_view key) {
  return ModuleCatalogTexts("en").contains(key);
}

std::span<const TextTableEntry> moduleCatalogKeyedTextTable() {
  return kModuleCatalogTextsRows;
}

}  // namespace talvaris
