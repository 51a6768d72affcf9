// OrganizationsTexts: the texts of the organization sources and repositories (a ReadFailure of theirs names
// its row by key), read by key with the rules of KeyedStrings (strict keys, Polish for "pl", German for "de",
// English for any other language). The rows are in organizations_keyed_texts.inc.
//
//   talvaris::OrganizationsTexts("en").text("directoryReplyInvalid");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class OrganizationsTexts final : public KeyedStrings {
 public:
  explicit OrganizationsTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static OrganizationsTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> organizationsKeyedTextTable();

}  // namespace talvaris
