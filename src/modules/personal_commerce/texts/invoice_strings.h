// InvoiceStrings: the texts of the invoice request and order support dialogs (also the organization
// commerce page's order actions), by key, in one language: Polish for "pl", German for "de", English
// otherwise.
//
//   talvaris::personal_commerce::InvoiceStrings("de").text("submit");   // "Rechnung anfragen"
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::personal_commerce {

class InvoiceStrings {
 public:
  explicit InvoiceStrings(std::string language) : language_(std::move(language)) {}
  // The nearest localisation scope's language.
  static InvoiceStrings of(kit::ui::BuildContext& context);
  const std::string& language() const { return language_; }
  // A key the table lacks is a TextArgumentError on "key" (a programming error).
  std::string_view text(std::string_view key) const;
  bool has(std::string_view key) const;

 private:
  std::string language_;
};

// The rows of invoice_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> invoiceTextTable();

}  // namespace talvaris::personal_commerce
