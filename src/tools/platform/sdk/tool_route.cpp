// Parsing tools paths.
#include "src/tools/platform/sdk/tool_route.h"

#include <string>
#include <vector>

namespace talvaris {

namespace {

// A leading "/" gives no empty first segment; a trailing "/" gives an empty last one.
std::vector<std::string_view> segmentsOf(std::string_view path) {
  // Only one "/" is removed, so "//tools" still starts with an empty segment and parses as
  // outside.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::vector<std::string_view> segments;
  if (path.empty()) return segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      segments.push_back(path.substr(start));
      return segments;
    }
    segments.push_back(path.substr(start, slash - start));
    // After a trailing "/" start equals the path's length, where substr still gives an empty view
    // instead of throwing.
    start = slash + 1;
  }
}

}  // namespace

// The segments are views into the caller's path, so the key is copied into its own string.
// "/tools" is the catalogue, while "/tools/" has an empty second segment and is not found.
ToolRouteSelection ToolRouteSelection::parse(std::string_view path) {
  const std::vector<std::string_view> segments = segmentsOf(path);
  if (segments.empty() || segments.front() != "tools") return {};
  if (segments.size() == 1) return {.kind = ToolRouteKind::catalog};
  if (segments.size() > 2 || segments[1].empty()) return {.kind = ToolRouteKind::notFound};
  if (!isToolContractKey(segments[1])) return {.kind = ToolRouteKind::notFound};
  return {.kind = ToolRouteKind::product, .toolKey = ToolKey(std::string(segments[1]))};
}

}  // namespace talvaris
