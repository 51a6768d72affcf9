// The shared conventions of the backend store adapters.
#include "src/backend_adapters/backend_adapter_conventions.h"

#include <algorithm>

#include <set>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"

namespace talvaris {

// Holds stateless helpers for reading backend answers: the checks throw kit::FormatError on a
// broken reply, while the code lookups fall back to a default or to none. The table is scanned in
// row order, and the returned reference points into it, so the table must outlive its use. The
// vector form of checkPageIds only builds views and leaves the rules to the span form.
const std::string& RefusalCodeTable::map(std::string_view code) const {
  for (const Row& row : rows_) {
    for (const std::string& listed : row.first) {
      if (listed == code) return row.second;
    }
  }
  return otherwise_;
}

kit::Json adapterObject(const kit::Json& reply, const char* message) {
  if (!reply.isObject()) throw kit::FormatError(message);
  return reply;
}

void checkPageIds(std::span<const std::string_view> ids, std::optional<std::string_view> nextCursor,
                  const PageRules& rules) {
  if (rules.distinctIds && ids.size() > 1) {
    // Sorted views instead of a set: no copy of any id.
    std::vector<std::string_view> sorted(ids.begin(), ids.end());
    // Sorting makes equal ids neighbours: b, a, b becomes a, b, b.
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
      throw kit::FormatError(rules.cursorMessage);
  }
  // A page without a cursor may be empty.
  if (!nextCursor) return;
  if (ids.empty()) throw kit::FormatError(rules.cursorMessage);
  // This needs the ids in page order, which is why the sort worked on a copy of the views: for a,
  // b the cursor b passes and a fails.
  if (rules.cursorIsLastId && ids.back() != *nextCursor) throw kit::FormatError(rules.cursorMessage);
}

void checkPageIds(const std::vector<std::string>& ids, const std::optional<std::string>& nextCursor,
                  const PageRules& rules) {
  const std::vector<std::string_view> views(ids.begin(), ids.end());
  checkPageIds(std::span<const std::string_view>(views),
               nextCursor ? std::optional<std::string_view>(*nextCursor) : std::nullopt, rules);
}

std::optional<std::string> edgeFunctionErrorCode(const kit::backend::FunctionError& error) {
  if (!error.details().isObject()) return std::nullopt;
  const kit::Json* code = error.details().find("code");
  if (code == nullptr || !code->isString()) return std::nullopt;
  return std::string(code->asString());
}

std::string encodeUriComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The byte must be unsigned: 0xC5 as a negative char would make c >> 4 index outside kHex.
  for (unsigned char c : text) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
                      c == '(' || c == ')';
    if (kept) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

}  // namespace talvaris
