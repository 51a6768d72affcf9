// The identity-verification section's texts.
#include "src/modules/parties/texts/party_verification_strings.h"

#include "kit/core/errors.h"
#include "src/core/text_table.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"

namespace talvaris::parties {

namespace {

// Looks up the identity-verification texts in a table built at compile time from the included
// rows. An instance holds only a language code: the key finds the row, and the code then picks the
// text within it.
constexpr TextTableEntry kPartyVerificationTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/parties/texts/party_verification_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row added out of order stops the build here instead of reaching the lookup.
static_assert(isSortedByKey(kPartyVerificationTexts), "party_verification_texts.inc stays sorted by key");

}  // namespace

PartyVerificationStrings PartyVerificationStrings::of(kit::ui::BuildContext& context) {
  // Taking the code from PartiesTexts keeps both tables in the same language on one screen.
  return PartyVerificationStrings(PartiesTexts::of(context).languageCode());
}

std::string_view PartyVerificationStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kPartyVerificationTexts, key);
  if (entry == nullptr) throw kit::ArgumentError("Unknown verification text: " + std::string(key));
  return entry->forLanguage(language_);
}

std::span<const TextTableEntry> partyVerificationTextTable() {
  return kPartyVerificationTexts;
}

}  // namespace talvaris::parties
