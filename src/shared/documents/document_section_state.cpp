// The part of a documents section every document family shares.
#include "src/shared/documents/document_section_state.h"

#include "kit/ui/material/theme.h"

namespace talvaris::shared::documents {

// Turns version records, error keys and the theme into what a documents section shows; version 3
// of 2048 bytes reads "3 · 2048 B · " and the given text.
std::string documentVersionSubtitle(const DocumentVersionRecord& version, std::string_view verifiedText) {
  return std::to_string(version.version) + " · " + std::to_string(version.byteSize) + " B · " +
         std::string(verifiedText);
}

std::string historyErrorKey(const std::string& errorKey) {
  return errorKey == "denied" ? "denied" : "loadFailed";
}

std::string downloadErrorKey(const std::string& errorKey) {
  // "unverified" survives here, whereas `historyErrorKey` would turn it into "loadFailed".
  return errorKey == "denied" || errorKey == "unverified" ? errorKey : "downloadFailed";
}

kit::ui::TextStyle mutedTextStyle(kit::ui::BuildContext& context) {
  const kit::ui::material::ThemeData& theme = kit::ui::material::Theme::of(context);
  // A copy, so the colour change leaves the theme's own style alone.
  kit::ui::TextStyle muted = theme.textTheme.bodySmall;
  muted.color = theme.colorScheme.onSurfaceVariant;
  return muted;
}

}  // namespace talvaris::shared::documents
