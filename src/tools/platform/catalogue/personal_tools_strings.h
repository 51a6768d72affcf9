// PersonalToolsStrings: the texts of the personal tools screens (commerce panel, history offer, language
// choice) in one language, by key, with the lookups for order statuses, provider states, unit validity
// and failures.
//
//   talvaris::PersonalToolsStrings strings("de");
//   strings.status("checkout_open");                     // "Zahlung gestartet"
//   strings.failure(error);                               // the text for its failure code
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class PersonalToolsStrings {
 public:
  explicit PersonalToolsStrings(std::string language) : language_(std::move(language)) {}
  // The nearest localisation scope's language.
  static PersonalToolsStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  // Polish for "pl", German for "de", English otherwise. A key the table lacks is a TextArgumentError on
  // "key" with "Unknown personal commerce text".
  std::string_view text(std::string_view key) const;
  bool has(std::string_view key) const;
  // The key's text, or the text of "other".
  std::string_view status(std::string_view key) const;
  // The text of "provider" + status, or of "providerunknown".
  std::string_view providerStatus(std::string_view status) const;
  // "never", "period_end", or the unconfirmed-validity text for anything else.
  std::string_view unitValidity(std::optional<std::string_view> value) const;
  // The text for the error's failure code (personalToolFailureCode).
  std::string_view failure(std::exception_ptr error) const;
  std::string_view failureForCode(std::string_view code) const;

 private:
  std::string language_;
};

// The rows of personal_tools_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> personalToolsTextTable();

}  // namespace talvaris
