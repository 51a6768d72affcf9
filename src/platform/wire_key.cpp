// The refusing parse of keys from the wire.
#include "src/platform/wire_key.h"

#include "kit/core/errors.h"
#include "src/core/json_type_name.h"

namespace talvaris {

namespace {

// Accepts a key only if the caller's predicate knows it, and otherwise throws a kit::FormatError
// that starts with the source's name. The JSON form checks the type first, then hands its text to
// the other form.
[[noreturn]] void refuse(WireKeySource source, const std::string& problem) {
  throw kit::FormatError(std::string(source.from) + ": " + problem);
}

}  // namespace

std::string knownWireKeyText(std::string_view text, WireKeySource source,
                             const std::function<bool(std::string_view)>& isKnown) {
  // Tested before the predicate, which therefore never receives empty text.
  if (text.empty()) refuse(source, "empty " + std::string(source.kind));
  if (!isKnown(text))
    refuse(source, "unknown " + std::string(source.kind) + " \"" + std::string(text) + "\"");
  return std::string(text);
}

std::string knownWireKeyText(const kit::Json* value, WireKeySource source,
                             const std::function<bool(std::string_view)>& isKnown) {
  // An absent value and one of another type share this refusal.
  if (value == nullptr || !value->isString()) {
    refuse(source, std::string(source.kind) + " must be text, got " + jsonTypeName(value));
  }
  return knownWireKeyText(value->asString(), source, isKnown);
}

}  // namespace talvaris
