// The compiled release registry and its check.
#include "src/tools/platform/releases/release_binding.h"

#include <algorithm>

#include "kit/core/errors.h"

namespace talvaris {

namespace {

// Looks up compiled releases by key and checks that a manifest with its key, entry and package
// matches the compiled one. A registry is built either from finished bindings, which are validated
// at run time, or from rows already checked, whose manifests are parsed on lookup. Both kinds end
// up as entries that find resolves, and verify builds on find.
bool isNumber(const kit::Json& value) {
  return value.isNumber();
}

}  // namespace

// Member order in objects is ignored: equal sizes and every key of a found in b mean the same key
// set. Array order counts.
bool structurallySame(const kit::Json& a, const kit::Json& b) {
  if (a.isObject() && b.isObject()) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.members()) {
      const kit::Json* other = b.find(key);
      if (other == nullptr || !structurallySame(value, *other)) return false;
    }
    return true;
  }
  if (a.isArray() && b.isArray()) {
    if (a.size() != b.size()) return false;
    auto left = a.elements().begin();
    auto right = b.elements().begin();
    for (; left != a.elements().end(); ++left, ++right) {
      if (!structurallySame(*left, *right)) return false;
    }
    return true;
  }
  if (isNumber(a) && isNumber(b)) {
    // Two integers are compared exactly, since as doubles 9007199254740993 and 9007199254740992
    // would be equal. A mixed pair such as 1 and 1.0 is compared as doubles and matches.
    if (a.isInteger() && b.isInteger()) return a == b;
    return a.asDouble() == b.asDouble();
  }
  return a == b;
}

CompiledReleaseBinding readReleaseBinding(const CompiledReleaseRow& row) {
  return {.key = std::string(row.key),
          .package = std::string(row.package),
          .entry = std::string(row.entry),
          .sourceCommit = std::string(row.sourceCommit),
          .digest = std::string(row.digest),
          .manifest = kit::Json::parse(row.manifest)};
}

CompiledReleaseRegistry::CompiledReleaseRegistry(const std::vector<CompiledReleaseBinding>& bindings)
    : given_(bindings) {
  std::vector<CompiledReleaseRow> forms;
  forms.reserve(given_.size());
  for (const CompiledReleaseBinding& binding : given_) {
    forms.push_back({.key = binding.key, .sourceCommit = binding.sourceCommit, .digest = binding.digest});
  }
  if (!releaseRowsWellFormed(forms)) throw kit::StateError("Invalid compiled release binding");
  // The entries point into given_, the registry's own copy, so its elements must stay in place
  // from here on.
  entries_.reserve(given_.size());
  for (const CompiledReleaseBinding& binding : given_)
    entries_.push_back({.key = binding.key, .given = &binding});
}

CompiledReleaseRegistry::CompiledReleaseRegistry(CheckedReleaseRows rows) {
  entries_.reserve(rows.rows().size());
  for (const CompiledReleaseRow& row : rows.rows()) entries_.push_back({.key = row.key, .row = &row});
}

void CheckedReleaseRows::invalidCompiledReleaseRows() {
  throw kit::StateError("Invalid compiled release binding");
}

const CompiledReleaseBinding* CompiledReleaseRegistry::find(const std::string& key) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) return nullptr;
  if (it->given) return it->given;
  // Parsed on the first lookup of this key and kept in the entry, so later lookups return the same
  // binding.
  if (!it->read) it->read = readReleaseBinding(*it->row);
  return &*it->read;
}

void CompiledReleaseRegistry::verify(const kit::Json& manifest, const std::string& key,
                                     const std::string& entry, const std::string& package) const {
  const CompiledReleaseBinding* binding = find(key);
  // The null test comes first because the rest dereferences binding. An unknown key and any
  // mismatch end in the same error.
  if (!binding || binding->package != package || binding->entry != entry ||
      !structurallySame(binding->manifest, manifest)) {
    throw kit::StateError("Compiled release mismatch");
  }
}

}  // namespace talvaris
