// WorkerDocumentsStrings: every visible text of a worker's documents (the section and its metadata
// dialog) in Polish, English and German (Polish
// for "pl", German for "de", English for any other language). A key missing from the table is a
// programming error: TextArgumentError "Worker documents localization".
//
//   talvaris::worker_documents::WorkerDocumentsStrings::of(context).text("empty");
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::worker_documents {

class WorkerDocumentsStrings {
 public:
  explicit WorkerDocumentsStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static WorkerDocumentsStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // "{used} of {limit} bytes used." with both numbers as plain integers.
  std::string usage(std::int64_t used, std::int64_t limit) const;
  // "Files saved {saved} of {total}" with both numbers as plain integers.
  std::string batchSaved(std::int64_t saved, std::int64_t total) const;

 private:
  std::string language_;
};

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> workerDocumentsTextTable();

}  // namespace talvaris::worker_documents
