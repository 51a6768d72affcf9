// The project documents text table.
#include "src/modules/project_documents/texts/project_documents_strings.h"

#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"

namespace talvaris::project_documents {
namespace {

// Turns text keys into interface wording for one language. The rows are expanded at compile time
// from an included list into a key-sorted array, which lookups search and the table's own tests
// read through a span. A strings object carries just a language code, so a lookup finds the row
// first and then picks the column.
constexpr TextTableEntry kProjectDocumentsTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/project_documents/texts/project_documents_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kProjectDocumentsTexts), "project_documents_texts.inc stays sorted by key");

// Swaps the first occurrence; a text without the placeholder comes back unchanged.
std::string replaced(std::string text, std::string_view placeholder, const std::string& value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

std::span<const TextTableEntry> projectDocumentsTextTable() {
  return kProjectDocumentsTexts;
}

ProjectDocumentsStrings ProjectDocumentsStrings::of(kit::ui::BuildContext& context) {
  return ProjectDocumentsStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view ProjectDocumentsStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kProjectDocumentsTexts, key);
  if (entry == nullptr) throwMissingTextKey("Project documents localization", key);
  return entry->forLanguage(language_);
}

std::string ProjectDocumentsStrings::usage(std::int64_t used, std::int64_t limit) const {
  // Byte counts grouped by the locale.
  const B5Formats formats(language_ == "pl" || language_ == "de" ? language_ : std::string("en"));
  // The inner call runs first: with 5 and 10, "{used} of {limit}" becomes "5 of {limit}", then "5
  // of 10".
  return replaced(replaced(std::string(text("usage")), "{used}", formats.count(used)), "{limit}",
                  formats.count(limit));
}

}  // namespace talvaris::project_documents
