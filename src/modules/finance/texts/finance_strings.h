// FinanceStrings: every visible text of the finance module in Polish, English and German (Polish for "pl",
// German for "de", English for any other language). A key missing from the table gives the text of
// "error"; error() turns any error into the message a screen shows.
//
//   talvaris::finance::FinanceStrings::of(context).text(document.state());   // "Result needs checking"
//   label.text = strings.error(std::current_exception());
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::finance {

class FinanceStrings {
 public:
  explicit FinanceStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  // The language of the nearest localisation scope.
  static FinanceStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // The key a failure is shown by: a FinanceFailure's code, four provider codes folded into the module's
  // own keys ("denied", "conflict", "rateLimited", "invalid"); "error" for any other error.
  static std::string errorKey(const std::exception_ptr& error);
  std::string_view error(const std::exception_ptr& error) const { return text(errorKey(error)); }

 private:
  std::string language_;
};

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> financeTextTable();

}  // namespace talvaris::finance
