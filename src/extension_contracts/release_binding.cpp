// The compiled release registry and its check.
#include "src/extension_contracts/release_binding.h"

#include <algorithm>

#include "kit/core/errors.h"

namespace talvaris {

namespace {

// Upper-case digits are refused too, so a commit or digest has a single spelling.
bool isLowerHexOfLength(const std::string& text, std::size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool isKey(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool isNumber(const kit::Json& value) {
  return value.isNumber();
}

}  // namespace

// Recurses through objects and arrays; values of different types fall through to the plain
// comparison at the end.
bool structurallySame(const kit::Json& a, const kit::Json& b) {
  if (a.isObject() && b.isObject()) {
    // With equal sizes, walking one side is enough. Without this check {"a":1} would match
    // {"a":1,"b":2}.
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
    // Only `left` is tested against its end; the size check above keeps `right` in range.
    for (; left != a.elements().end(); ++left, ++right) {
      if (!structurallySame(*left, *right)) return false;
    }
    return true;
  }
  if (isNumber(a) && isNumber(b)) {
    // Two integers are compared exactly, since a double can't tell all integers above 2^53 apart.
    // A mixed pair goes through double, so 1 equals 1.0.
    if (a.isInteger() && b.isInteger()) return a == b;
    return a.asDouble() == b.asDouble();
  }
  return a == b;
}

CompiledReleaseRegistry::CompiledReleaseRegistry(const std::vector<CompiledReleaseBinding>& bindings) {
  for (const auto& binding : bindings) {
    // The repeated key has to be caught here, because emplace would silently keep the first
    // binding. A throw leaves no half-filled registry behind.
    if (!isKey(binding.key) || index_.contains(binding.key) ||
        !isLowerHexOfLength(binding.sourceCommit, 40) || !isLowerHexOfLength(binding.digest, 64)) {
      throw kit::StateError("Invalid compiled release binding");
    }
    index_.emplace(binding.key, binding);
  }
}

// The pointer leads into the registry's own map, so it is valid only as long as the registry
// lives.
const CompiledReleaseBinding* CompiledReleaseRegistry::find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &it->second;
}

void CompiledReleaseRegistry::verify(const kit::Json& manifest, const std::string& key,
                                     const std::string& entry, const std::string& package) const {
  auto it = index_.find(key);
  // An unknown key and a differing package, entry or manifest all end in the same error. The end
  // test comes first because the others dereference `it`.
  if (it == index_.end() || it->second.package != package || it->second.entry != entry ||
      !structurallySame(it->second.manifest, manifest)) {
    throw kit::StateError("Compiled release mismatch");
  }
}

}  // namespace talvaris
