// PartyVerificationStrings: the identity-verification section's own three-language table, picked by
// the screen's language (the keyed tables' language code); a language without a table reads English.
//
//   talvaris::parties::PartyVerificationStrings("de").text("title");   // "Talvaris-Konto und Identität"
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::parties {

class PartyVerificationStrings {
 public:
  explicit PartyVerificationStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static PartyVerificationStrings of(kit::ui::BuildContext& context);

  // The key's text; a key the table lacks is a kit::ArgumentError naming it.
  std::string_view text(std::string_view key) const;

 private:
  std::string language_;
};

// The rows of party_verification_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> partyVerificationTextTable();

}  // namespace talvaris::parties
