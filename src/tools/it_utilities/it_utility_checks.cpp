// The IT utilities' input and output checks.
#include "src/tools/it_utilities/it_utility_checks.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/text/utf8.h"

namespace talvaris::it_utilities {

namespace {

// Checks what goes into and comes out of a utility run and words the results for the user.
// Everything is judged against a UtilityDefinition, and a refusal goes through refuse, whose code
// becomes the message of the exception; utilityInputFailure turns that back into a value, and
// utilityMessage turns a code into localized text. decodeUtilityBytes serves both directions but
// speaks in input codes, which utilityOutputFile replaces with its own.
constexpr std::string_view kOutputTypes[] = {"application/json", "application/x-ndjson", "text/plain",
                                             "text/csv", "text/tab-separated-values"};

[[noreturn]] void refuse(const char* code) {
  throw kit::FormatError(code);
}

bool isFileName(const kit::Json& name) {
  if (!name.isString()) return false;
  const std::string_view text = name.asString();
  // Counted in UTF-16 units, so "ż" is one although it takes two bytes, and a character outside
  // the basic plane is two.
  const std::size_t length = kit::text::utf16Length(text);
  if (length < 1 || length > kUtilityNameLimit) return false;
  // The cast matters where char is signed: the bytes of a non-ASCII letter would be negative and
  // pass for control characters.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\'; });
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Reads the name as a string without a check, so it may be called only after isFileName has
// accepted the entry.
bool isManifestName(const kit::Json& entry) {
  return lower(entry["name"].asString()).ends_with(".sha256");
}

}  // namespace

std::string decodeUtilityBytes(std::string_view base64, std::size_t limit) {
  // Padded Base64 uses four characters for every three bytes begun. For a limit of 7 that is 4 * 3
  // = 12 characters, which 8 bytes need as well, so the exact test after decoding is still
  // necessary.
  if (base64.size() > 4 * ((limit + 2) / 3)) refuse("fileLimit");
  std::string bytes;
  try {
    bytes = kit::base64Decode(base64);
  } catch (const kit::FormatError&) {
    refuse("invalidInput");
  }
  if (bytes.size() > limit) refuse("fileLimit");
  return bytes;
}

void checkUtilityInput(const UtilityDefinition& definition, const kit::Json& input) {
  const kit::Json& groups = input["groups"];
  const kit::Json& options = input["options"];
  if (!input.isObject() || !groups.isArray() || groups.size() != definition.slots.size() ||
      !options.isObject() || options.size() != definition.options.size())
    refuse("invalidInput");
  // The counts are equal by now, so finding each defined key with a listed value also rules out
  // extra members.
  for (const UtilityOption& option : definition.options) {
    const kit::Json& value = options[option.key];
    if (!value.isString() ||
        std::none_of(option.values.begin(), option.values.end(),
                     [&value](const OptionValue& v) { return v.key == value.asString(); }))
      refuse("invalidInput");
  }
  std::size_t total = 0;
  for (std::size_t slot = 0; slot < definition.slots.size(); ++slot) {
    const FileSlot& spec = definition.slots[slot];
    const kit::Json& group = groups[slot];
    // A group that is no list is reported as "fileCount" too, not as "invalidInput".
    if (!group.isArray() || group.size() > static_cast<std::size_t>(spec.maxFiles) ||
        (group.empty() && !spec.optional))
      refuse("fileCount");
    for (const kit::Json& entry : group.elements()) {
      if (!entry.isObject() || !isFileName(entry["name"]) || !entry["bytes"].isString())
        refuse("invalidInput");
      // Decoded only to check and measure it; the bytes are dropped. The total runs across the
      // slots and is tested after each file, so three files of 4 MiB just fit and one more byte is
      // refused.
      total += decodeUtilityBytes(entry["bytes"].asString(), kUtilityFileLimit).size();
      if (total > kUtilityTotalLimit) refuse("fileLimit");
    }
  }
  if (definition.key == "file_checksums") {
    for (const kit::Json& entry : groups[0].elements()) {
      if (isManifestName(entry)) refuse("manifestSlot");
    }
    const kit::Json& last = groups[groups.size() - 1];
    if (!last.empty() && (last.size() != 1 || !isManifestName(last[0]))) refuse("manifestSlot");
  }
}

std::optional<std::string> utilityInputFailure(const UtilityDefinition& definition, const kit::Json& input) {
  try {
    checkUtilityInput(definition, input);
    return std::nullopt;
  } catch (const kit::FormatError& error) {
    return std::string(error.what());
  }
}

ToolExportFile utilityOutputFile(const UtilityDefinition& definition, const kit::Json& output) {
  try {
    const kit::Json& name = output["name"];
    const kit::Json& mime = output["mime"];
    const kit::Json& bytes = output["bytes"];
    if (!name.isString() || !mime.isString() || !bytes.isString()) refuse("invalidOutput");
    if (std::find(definition.outputNames.begin(), definition.outputNames.end(), name.asString()) ==
            definition.outputNames.end() ||
        std::find(std::begin(kOutputTypes), std::end(kOutputTypes), mime.asString()) ==
            std::end(kOutputTypes))
      refuse("invalidOutput");
    const std::string decoded = decodeUtilityBytes(bytes.asString(), kUtilityOutputLimit);
    return ToolExportFile(std::vector<std::uint8_t>(decoded.begin(), decoded.end()),
                          std::string(mime.asString()), std::string(name.asString()));
  } catch (...) {
    // The handler catches everything, so "fileLimit" or "invalidInput" from the decoder also
    // reaches the caller as "invalidOutput".
    refuse("invalidOutput");
  }
}

std::string utilityPreview(const std::vector<std::uint8_t>& bytes) {
  const std::size_t shown = std::min(bytes.size(), kUtilityPreviewBytes);
  std::string text =
      kit::text::sanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), shown));
  // Compares the file's own size: `text` may have grown, as one bad byte turns into a three-byte
  // U+FFFD.
  if (bytes.size() > kUtilityPreviewBytes) text += "…";
  return text;
}

std::string utilityMessage(const UtilityDefinition& definition, std::string_view key,
                           std::string_view locale) {
  constexpr std::string_view kDiagnostic = "diagnostic:";
  if (key.starts_with(kDiagnostic)) return std::string(key.substr(kDiagnostic.size()));
  if (key == "name") return localized(definition.title, locale);
  if (key == "description") return localized(definition.description, locale);
  const UtilityTexts& t = utilityTexts();
  const std::pair<std::string_view, const TextTriple*> codes[] = {
      {"fileCount", &t.fileCount},
      {"fileLimit", &t.fileLimit},
      {"manifestSlot", &t.manifestSlot},
      {"utilityTimeout", &t.utilityTimeout},
      {"browserUnavailable", &t.browserUnavailable},
      {"invalidOutput", &t.invalidOutput}};
  for (const auto& [code, text] : codes) {
    if (code == key) return localized(*text, locale);
  }
  return localized(t.invalidInput, locale);
}

}  // namespace talvaris::it_utilities
