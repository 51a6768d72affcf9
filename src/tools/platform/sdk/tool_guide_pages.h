// The guide pages of tools on the maker's web site: a table of paths per language, and the page's secure
// address on the site (a setting). The tools catalogue's browser tools and the IT utilities read theirs.
//
//   constexpr ToolGuidePage kPages[] = {{"pdf_docx", "/narzedzia/pdf-do-worda", "/en/narzedzia/pdf-to-word",
//   ...}}; toolGuideAddress(kPages, "pdf_docx", "https://talvaris.test", "fr");   //
//   ".../en/narzedzia/pdf-to-word"
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talvaris {

struct ToolGuidePage {
  std::string_view key;
  std::string_view pl;
  std::string_view en;
  std::string_view de;
};

// The path of `key` in the language of `locale` (its deprecated codes replaced): Polish for "pl", German for
// "de", English for every other language and where the table has no path in that language; none for a key
// the table lacks.
std::optional<std::string_view> toolGuidePath(std::span<const ToolGuidePage> table, std::string_view key,
                                              std::string_view locale);

// "https://" and the host (with its port) of `siteUrl`, then the path; no query. None for an unknown key or
// a site setting without a host.
std::optional<std::string> toolGuideAddress(std::span<const ToolGuidePage> table, std::string_view key,
                                            std::string_view siteUrl, std::string_view locale);

}  // namespace talvaris
