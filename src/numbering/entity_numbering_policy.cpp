// Strict reading of the numbering policy.
#include "src/numbering/entity_numbering_policy.h"

#include "kit/json/readers.h"

namespace talvaris {

EntityNumberingPolicy EntityNumberingPolicy::fromJson(const kit::Json& json) {
  try {
    // The empty text is never seen by a caller, because the handler below puts its own message in
    // its place.
    if (kit::json::requiredInt(json, "schemaVersion", "numbering", 1, 1) != 1) throw kit::FormatError("");
    EntityNumberingPolicy policy;
    policy.revision = kit::json::requiredInt(json, "revision", "numbering", 0);
    policy.automatic = kit::json::requiredBool(json, "automatic", "numbering");
    policy.prefix = kit::json::requiredText(json, "prefix", "numbering");
    // The range 1 to 12 makes the narrowing to int lossless.
    policy.padding = static_cast<int>(kit::json::requiredInt(json, "padding", "numbering", 1, 12));
    return policy;
  } catch (const kit::FormatError&) {
    // Gives one message whichever field was wrong; exceptions of other types pass through
    // unchanged.
    throw kit::FormatError("Invalid numbering policy");
  }
}

bool isValidNumberingPrefix(const std::string& prefix) {
  // Counts bytes. An empty prefix passes, since the loop then has nothing to refuse.
  if (prefix.size() > 24) return false;
  for (char c : prefix) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '.' || c == '/' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace talvaris
