// Guide page lookups.
#include "src/tools/platform/sdk/tool_guide_pages.h"

#include "kit/intl/language.h"
#include "src/core/web_address.h"

namespace talvaris {

// Finds a tool's page by a linear search in which the first row with the key wins, then picks the
// path by language, with English as the fallback. The returned view points into the table's texts,
// which must outlive it.
std::optional<std::string_view> toolGuidePath(std::span<const ToolGuidePage> table, std::string_view key,
                                              std::string_view locale) {
  for (const ToolGuidePage& page : table) {
    if (page.key != key) continue;
    const std::string language = kit::intl::canonicalLanguageSubtag(locale);
    std::string_view path = language == "pl" ? page.pl : language == "de" ? page.de : page.en;
    return path.empty() ? page.en : path;
  }
  return std::nullopt;
}

std::optional<std::string> toolGuideAddress(std::span<const ToolGuidePage> table, std::string_view key,
                                            std::string_view siteUrl, std::string_view locale) {
  const std::optional<std::string_view> path = toolGuidePath(table, key, locale);
  if (!path) return std::nullopt;
  const std::optional<WebAddress> site = WebAddress::parse(siteUrl);
  // A setting that parses but names no host cannot form an address.
  if (!site || site->host.empty()) return std::nullopt;
  std::string host = site->host;
  if (site->port) host += ":" + std::to_string(*site->port);
  return httpsAddress(host, *path);
}

}  // namespace talvaris
