// Manifest validation and the distribution form.
#include "src/tools/platform/sdk/tool_manifest.h"

#include <algorithm>

#include "src/tools/platform/sdk/tool_argument_error.h"

namespace talvaris {

namespace {

// Empty text is refused, which is how isSemVer rejects a missing part such as the middle of
// "1..3".
bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isSemVer(const std::string& text) {
  const std::size_t a = text.find('.');
  if (a == std::string::npos) return false;
  const std::size_t b = text.find('.', a + 1);
  if (b == std::string::npos) return false;
  const std::string_view view(text);
  return isDigits(view.substr(0, a)) && isDigits(view.substr(a + 1, b - a - 1)) &&
         isDigits(view.substr(b + 1));
}

// Empty text counts as blank. The range from tab to carriage return also covers line feed,
// vertical tab and form feed.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

template <class T>
std::vector<T> distinct(const std::vector<T>& values) {
  // Keeps the first occurrence of each value, so {b, a, b} becomes {b, a}. The search is linear
  // per value, which suits short lists and needs only operator==.
  std::vector<T> out;
  for (const T& v : values) {
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

// UTF-8 byte order equals code-point order; for code-unit order the astral planes sort below U+E000..U+FFFF.
bool codeUnitLess(const std::string& a, const std::string& b) {
  // Decodes the character at i and moves i past it. The bound on k keeps a sequence cut off at the
  // end of the string from being read beyond it.
  auto weight = [](const std::string& s, std::size_t& i) -> std::uint32_t {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 >= 0xF0) {
      i += 4;
      // U+1F600 thus weighs 0xD800 and sorts before U+FF5E, although its UTF-8 lead byte F0 is
      // greater than EF.
      return 0xD800;  // every astral character starts with a high surrogate
    }
    const std::size_t len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : 3;
    std::uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : (b0 & 0x0F);
    for (std::size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += len;
    return cp;
  };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::size_t si = i, sj = j;
    const std::uint32_t wa = weight(a, i), wb = weight(b, j);
    if (wa != wb) return wa < wb;
    if (wa == 0xD800) {
      // Both astral: code-point order is code-unit order within the planes.
      const int c = a.compare(si, i - si, b, sj, j - sj);
      if (c != 0) return c < 0;
    }
  }
  // All shared characters were equal, so the shorter string comes first. Equal strings give false,
  // as std::sort requires of its comparison.
  return i >= a.size() && j < b.size();
}

// Takes its list by value and sorts that copy, so a manifest passed through here keeps its own
// insertion order.
kit::Json sortedArray(std::vector<std::string> values) {
  std::sort(values.begin(), values.end(), codeUnitLess);
  kit::JsonArrayBuilder out;
  out.reserve(values.size());
  for (auto& v : values) out.push(std::move(v));
  return std::move(out).build();
}

}  // namespace

bool isToolReleaseVersion(const std::string& text) {
  return isSemVer(text);
}

// Duplicates go first, then the checks run in order and the first one that fails throws, so no
// ToolManifest exists with invalid fields.
ToolManifest::ToolManifest(Fields fields) : fields_(std::move(fields)) {
  fields_.accessModes = distinct(fields_.accessModes);
  fields_.requiredServiceKeys = distinct(fields_.requiredServiceKeys);
  fields_.optionalIntegrationKeys = distinct(fields_.optionalIntegrationKeys);
  if (!isSemVer(fields_.productVersion)) {
    throw ToolArgumentError("productVersion", fields_.productVersion,
                            "productVersion must match ^\\d+\\.\\d+\\.\\d+$");
  }
  // Fields defaults these four numbers to 0, so one left unset is refused here.
  if (fields_.inputSchemaVersion < 1 || fields_.outputSchemaVersion < 1 || fields_.maxInputBytes < 1 ||
      fields_.maxOutputBytes < 1) {
    throw ToolArgumentError("Manifest versions and byte limits must be positive.");
  }
  // A manifest needs at least one access mode. The two key lists may stay empty.
  if (isBlank(fields_.nameKey) || isBlank(fields_.descriptionKey) || isBlank(fields_.inputSchemaId) ||
      isBlank(fields_.outputSchemaId) || fields_.accessModes.empty()) {
    throw ToolArgumentError("Manifest metadata cannot be empty.");
  }
  // The loop runs over pointers so that neither vector is copied into the initializer list.
  for (const auto* keys : {&fields_.requiredServiceKeys, &fields_.optionalIntegrationKeys}) {
    for (const std::string& key : *keys) {
      if (!isToolContractKey(key)) {
        throw ToolArgumentError("service/integration key", key, "Invalid service/integration key.");
      }
    }
  }
}

bool ToolManifest::allows(ToolAccessMode mode) const {
  return std::find(fields_.accessModes.begin(), fields_.accessModes.end(), mode) != fields_.accessModes.end();
}

// nameKey and descriptionKey are left out, so two manifests that differ only in these texts give
// the same distribution form.
kit::Json ToolManifest::toDistributionJson() const {
  std::vector<std::string> modes;
  for (ToolAccessMode mode : fields_.accessModes) modes.emplace_back(memberName(mode));
  kit::JsonObjectBuilder out;
  out.set("key", fields_.key.value());
  out.set("productVersion", fields_.productVersion);
  out.set("contractVersion", contractVersion);
  out.set("inputSchemaId", fields_.inputSchemaId);
  out.set("inputSchemaVersion", fields_.inputSchemaVersion);
  out.set("outputSchemaId", fields_.outputSchemaId);
  out.set("outputSchemaVersion", fields_.outputSchemaVersion);
  out.set("maxInputBytes", fields_.maxInputBytes);
  out.set("maxOutputBytes", fields_.maxOutputBytes);
  // Sorting makes the form independent of the order in which a tool lists its modes and keys.
  out.set("accessModes", sortedArray(std::move(modes)));
  out.set("requiredServiceKeys", sortedArray(fields_.requiredServiceKeys));
  out.set("optionalIntegrationKeys", sortedArray(fields_.optionalIntegrationKeys));
  return out.build();
}

// The lists are compared in insertion order. Manifests listing the same modes in a different order
// are therefore unequal, even though their distribution forms match.
bool operator==(const ToolManifest& a, const ToolManifest& b) {
  const auto& x = a.fields_;
  const auto& y = b.fields_;
  return x.key == y.key && x.productVersion == y.productVersion && x.nameKey == y.nameKey &&
         x.descriptionKey == y.descriptionKey && x.accessModes == y.accessModes &&
         x.inputSchemaId == y.inputSchemaId && x.inputSchemaVersion == y.inputSchemaVersion &&
         x.outputSchemaId == y.outputSchemaId && x.outputSchemaVersion == y.outputSchemaVersion &&
         x.maxInputBytes == y.maxInputBytes && x.maxOutputBytes == y.maxOutputBytes &&
         x.requiredServiceKeys == y.requiredServiceKeys &&
         x.optionalIntegrationKeys == y.optionalIntegrationKeys;
}

}  // namespace talvaris
