// The worker documents text table.
#include "src/modules/worker_documents/texts/worker_documents_strings.h"

#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"

namespace talvaris::worker_documents {
namespace {

// The rows include reads TALVARIS_TEXT_ROWS, so the macro has to be defined before it. The array
// is constexpr to let the order of its rows be checked while compiling: a row in the wrong place
// stops the build.
constexpr TextTableEntry kWorkerDocumentsTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/worker_documents/texts/worker_documents_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kWorkerDocumentsTexts), "worker_documents_texts.inc stays sorted by key");

// Fills the first occurrence only and returns the text unchanged when the placeholder is absent.
std::string replaced(std::string text, std::string_view placeholder, const std::string& value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

// The span points at a static array, so it stays valid for the whole run.
std::span<const TextTableEntry> workerDocumentsTextTable() {
  return kWorkerDocumentsTexts;
}

WorkerDocumentsStrings WorkerDocumentsStrings::of(kit::ui::BuildContext& context) {
  return WorkerDocumentsStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view WorkerDocumentsStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kWorkerDocumentsTexts, key);
  if (entry == nullptr) throwMissingTextKey("Worker documents localization", key);
  return entry->forLanguage(language_);
}

// A language without a column of its own takes English number formats along with the English text,
// so "fr" does not mix two styles.
std::string WorkerDocumentsStrings::usage(std::int64_t used, std::int64_t limit) const {
  // Byte counts grouped by the locale.
  const B5Formats formats(language_ == "pl" || language_ == "de" ? language_ : std::string("en"));
  return replaced(replaced(std::string(text("usage")), "{used}", formats.count(used)), "{limit}",
                  formats.count(limit));
}

// The numbers are written without grouping, unlike in usage: for "pl", 2 and 3 give "Zapisane
// pliki 2 z 3".
std::string WorkerDocumentsStrings::batchSaved(std::int64_t saved, std::int64_t total) const {
  return replaced(replaced(std::string(text("batchSaved")), "{saved}", std::to_string(saved)), "{total}",
                  std::to_string(total));
}

}  // namespace talvaris::worker_documents
