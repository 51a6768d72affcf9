// The photo documentation tool's three-language text table and the texts of its failure codes.
//
//   photoText("consent", "de");                     // "Dieses Bild zur Erstellung der Dokumentation …"
//   photoMessage("photo.reference_order", "en");    // the "calibrationError" text
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::photo_to_documentation {

// The key's text in the locale's language ("pl" Polish, "de" German, any other English); a key outside the
// table gives the "error" text.
std::string photoText(std::string_view key, std::string_view locale);
// The text of a manifest key ("photo.name", "photo.description") or a failure code; an unknown code gives
// the "error" text.
std::string photoMessage(std::string_view keyOrCode, std::string_view locale);
// The rows of texts/photo_texts.inc, sorted by key.
std::span<const TextTableEntry> photoTextTable();

// The tool's guide on the maker's web site (a setting), at its "poradnik" section; none without a host.
std::optional<std::string> photoGuideUri(std::string_view publicSiteUrl, std::string_view locale);

}  // namespace talvaris::photo_to_documentation
