// Binary search over a sorted text table.
#include "src/core/text_table.h"

#include <algorithm>

namespace talvaris {

// Needs a table sorted by key. The search stops at the first key not less than `key`, so for an
// absent key it yields the next greater row or the end, and both are ruled out.
const TextTableEntry* findTextEntry(std::span<const TextTableEntry> table, std::string_view key) {
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const TextTableEntry& entry, std::string_view k) { return entry.key < k; });
  if (it == table.end() || it->key != key) return nullptr;
  return &*it;
}

const char* polishText(std::span<const TextTableEntry> table, std::string_view key) {
  const TextTableEntry* entry = findTextEntry(table, key);
  if (entry == nullptr) throwMissingTextKey("text table", key);
  // The length is dropped here, so the row's text must end in NUL; the pointer refers to the row's
  // own text.
  return entry->pl.data();
}

void throwMissingTextKey(std::string_view table, std::string_view key) {
  throw TextArgumentError("key", std::string(key),
                          std::string(table) + " has no text for key: " + std::string(key));
}

std::string fillPlaceholder(std::string_view text, std::string_view name, std::string_view value) {
  const std::string placeholder = "{" + std::string(name) + "}";
  std::string out;
  std::size_t start = 0;
  while (true) {
    // Searches `text`, never `out`, so a value that itself contains "{name}" is not expanded
    // again: "{n} of {n}" with "3" gives "3 of 3".
    const std::size_t at = text.find(placeholder, start);
    if (at == std::string_view::npos) break;
    out.append(text, start, at - start);
    out += value;
    start = at + placeholder.size();
  }
  out.append(text, start);
  return out;
}

}  // namespace talvaris
