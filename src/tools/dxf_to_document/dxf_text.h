// The DXF-to-document tool's three-language text table and its web links.
//
//   dxfText("dxf_document.time_limit", "de");      // the German "time_limit" text
//   dxfGuideUri("https://talvaris.pl", "en");       // "https://talvaris.pl/en/narzedzia/dxf-to-pdf"
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::dxf_to_document {

// The key's text in the locale's language ("pl" Polish, "de" German, any other English). A key with the
// prefix "dxf_document." is looked up whole and then without it; a key outside the table gives "failed".
std::string dxfText(std::string_view key, std::string_view locale);
// The rows of dxf_to_document_texts.inc, sorted by key.
std::span<const TextTableEntry> dxfTextTable();

// The tool's guide and the tools overview on the maker's web site (a setting); none without a host.
std::optional<std::string> dxfGuideUri(std::string_view publicSiteUrl, std::string_view locale);
std::optional<std::string> dxfToolsUri(std::string_view publicSiteUrl, std::string_view locale);

}  // namespace talvaris::dxf_to_document
