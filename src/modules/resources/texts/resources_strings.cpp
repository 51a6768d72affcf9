// The resources text tables.
#include "src/modules/resources/texts/resources_strings.h"

#include <cstdint>

#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"

namespace talvaris::resources {
namespace {

// Builds two constant text tables from row files at compile time and looks the visible texts up in
// them. A strings object carries just a language code, taken from the context's AppLocalizations
// or given directly; text() finds the row by key and lets that row choose the column, and a key
// without a row ends in throwMissingTextKey. The spans handed out at the end view the same arrays
// that the lookups read.
constexpr TextTableEntry kResourcesTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/resources/texts/resources_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kResourcesTexts), "resources_texts.inc stays sorted by key");

constexpr TextTableEntry kResourceDocumentsTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/resources/texts/resource_documents_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kResourceDocumentsTexts), "resource_documents_texts.inc stays sorted by key");

// Replaces the first occurrence only; a text without the placeholder comes back unchanged and
// raises no error here.
std::string replaced(std::string text, std::string_view placeholder, const std::string& value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

std::span<const TextTableEntry> resourcesTextTable() {
  return kResourcesTexts;
}

std::span<const TextTableEntry> resourceDocumentsTextTable() {
  return kResourceDocumentsTexts;
}

ResourcesStrings ResourcesStrings::of(kit::ui::BuildContext& context) {
  return ResourcesStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view ResourcesStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kResourcesTexts, key);
  if (entry == nullptr) throwMissingTextKey("resource localization", key);
  return entry->forLanguage(language_);
}

ResourceDocumentsStrings ResourceDocumentsStrings::of(kit::ui::BuildContext& context) {
  return ResourceDocumentsStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view ResourceDocumentsStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kResourceDocumentsTexts, key);
  if (entry == nullptr) throwMissingTextKey("resource document localization", key);
  return entry->forLanguage(language_);
}

std::string ResourceDocumentsStrings::usage(std::int64_t used, std::int64_t limit) const {
  // Byte counts grouped by the locale.
  const B5Formats formats(language_ == "pl" || language_ == "de" ? language_ : std::string("en"));
  // The inner call fills {used} and the outer one then searches its result for {limit}: 5 and 10
  // turn "{used} of {limit}" into "5 of 10".
  return replaced(replaced(std::string(text("usage")), "{used}", formats.count(used)), "{limit}",
                  formats.count(limit));
}

}  // namespace talvaris::resources
