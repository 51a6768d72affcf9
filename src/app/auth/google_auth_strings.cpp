// The Google sign-in texts.
#include "src/app/auth/google_auth_strings.h"

#include "kit/core/errors.h"
#include "src/core/text_table.h"
#include "src/l10n/localization_scope.h"

namespace talvaris {

namespace {

using GoogleAuthRow = TextTableEntry;

// "unsupported" is written around the host: the host stands at the "|" of "unsupportedHalves";
// "unsupportedNoHost" without a configured web application, when there is no address to name.
constexpr TextTableEntry kGoogleAuthRows[] = {
#define TALVARIS_TEXT_ROWS "src/app/auth/texts/google_auth_texts.inc"
#include "src/core/text_table_rows.inc"
};

std::string pickGoogleText(const GoogleAuthRow& row, const std::string& language) {
  return std::string(language == "pl" ? row.pl : language == "de" ? row.de : row.en);
}

const GoogleAuthRow& googleRow(std::string_view key) {
  for (const GoogleAuthRow& row : kGoogleAuthRows) {
    if (key == row.key) return row;
  }
  throw kit::ArgumentError("GoogleAuthStrings has no key " + std::string(key));
}

}  // namespace

std::string GoogleAuthStrings::languageOf(kit::ui::BuildContext& context) {
  std::optional<std::string> language = scopeLanguageCode(context);
  return language ? *language : std::string("en");
}

std::string GoogleAuthStrings::text(std::string_view key) const {
  if (key == "unsupported") {
    if (webAppHost_.empty()) return pickGoogleText(googleRow("unsupportedNoHost"), language_);
    std::string pattern = pickGoogleText(googleRow("unsupportedHalves"), language_);
    const std::size_t bar = pattern.find('|');
    return pattern.substr(0, bar) + webAppHost_ + pattern.substr(bar + 1);
  }
  return pickGoogleText(googleRow(key), language_);
}

std::span<const TextTableEntry> googleAuthTextTable() {
  return kGoogleAuthRows;
}

}  // namespace talvaris
