// Binary search over a sorted text table.
#include "src/l10n/text_table.h"

#include <algorithm>

namespace talvaris {

// Relies on the table being sorted by key in byte order; in an unsorted one the search can miss a
// key that is there.
const TextTableEntry* findTextEntry(std::span<const TextTableEntry> table, std::string_view key) {
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const TextTableEntry& entry, std::string_view k) { return entry.key < k; });
  // The search stops at the first key not below the wanted one, so the key still has to be
  // compared.
  if (it == table.end() || it->key != key) return nullptr;
  return &*it;
}

void throwMissingTextKey(std::string_view table, std::string_view key) {
  throw TextArgumentError("key", std::string(key),
                          std::string(table) + " has no text for key: " + std::string(key));
}

}  // namespace talvaris
