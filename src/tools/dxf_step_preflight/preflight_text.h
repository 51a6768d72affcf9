// The preflight's three-language text table and the address of its web guide.
//
//   preflightText("submit", "de-AT");                           // "Dateien vergleichen"
//   preflightGuideUri("https://talvaris.pl", "en");              // ".../en/narzedzia/compare-dxf-and-step"
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::dxf_step_preflight {

// "pl", "de" or "en" for a locale (deprecated codes already replaced; any other language is "en").
std::string preflightLanguage(std::string_view locale);
// The text of `key` in the locale's language; a key outside the table gives the "unknown" row.
std::string preflightText(std::string_view key, std::string_view locale);
bool isPreflightTextKey(std::string_view key);
// The rows of dxf_step_preflight_texts.inc, sorted by key.
std::span<const TextTableEntry> preflightTextTable();

// The guide on the maker's web site (a setting; its secure address): no query; none without a host.
std::optional<std::string> preflightGuideUri(std::string_view publicSiteUrl, std::string_view locale);

}  // namespace talvaris::dxf_step_preflight
