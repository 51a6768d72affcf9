// ProjectDocumentsStrings: every visible text of the project documents (the section, the metadata dialog,
// the stage documents dialog and the assigned-project view's files) in Polish, English and German (Polish
// for "pl", German for "de", English for any other language). A key missing from the table is a
// programming error: TextArgumentError "Project documents localization".
//
//   talvaris::project_documents::ProjectDocumentsStrings::of(context).text("empty");
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::project_documents {

class ProjectDocumentsStrings {
 public:
  explicit ProjectDocumentsStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static ProjectDocumentsStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // "{used} of {limit} bytes used." with both numbers as plain integers.
  std::string usage(std::int64_t used, std::int64_t limit) const;

 private:
  std::string language_;
};

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> projectDocumentsTextTable();

}  // namespace talvaris::project_documents
