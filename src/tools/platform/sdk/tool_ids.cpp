// Checks of the capability run's ids.
#include "src/tools/platform/sdk/tool_ids.h"

#include <algorithm>

#include "src/tools/platform/sdk/tool_argument_error.h"

namespace talvaris {

namespace {

// Checks id texts character by character and wraps those that pass in typed ids. The throwing
// makers and the valid... variants share isToolUuid and isToolArtifactName, so they accept exactly
// the same texts.
bool isUuidDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isArtifactNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

template <class Id>
Id uuidId(std::string_view text) {
  if (!isToolUuid(text)) throw ToolArgumentError("Expected a UUID.");
  // A tool UUID has no surrounding space, so the id keeps the text as sent.
  return *Id::from(text);
}

}  // namespace

bool isToolUuid(std::string_view text) {
  // The fixed length comes first because the indexes 14 and 19 below rely on it.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!isUuidDigit(c)) {
      return false;
    }
  }
  // The third group starts at 8 + 1 + 4 + 1 = 14 and the fourth at 14 + 4 + 1 = 19. An id of zeros
  // alone fails here, as its digit at 14 is '0'.
  return text[14] >= '1' && text[14] <= '8' &&
         (text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b');
}

bool isToolArtifactName(std::string_view text) {
  // The emptiness test guards text[0]. A name of 128 characters passes, one of 129 does not.
  return !text.empty() && text.size() <= 128 && text[0] != '.' && text[0] != '_' && text[0] != '-' &&
         std::all_of(text.begin(), text.end(), isArtifactNameChar);
}

ToolOperationId toolOperationId(std::string_view text) {
  return uuidId<ToolOperationId>(text);
}

ToolResultId toolResultId(std::string_view text) {
  return uuidId<ToolResultId>(text);
}

ToolArtifactId toolArtifactId(std::string_view text) {
  if (!isToolArtifactName(text)) throw ToolArgumentError("Invalid artifact descriptor.");
  return *ToolArtifactId::from(text);
}

std::optional<ToolResultId> validToolResultId(std::string_view text) {
  if (!isToolUuid(text)) return std::nullopt;
  // The text has passed the check, so the repeated one inside toolResultId cannot throw.
  return toolResultId(text);
}

std::optional<ToolArtifactId> validToolArtifactId(std::string_view text) {
  if (!isToolArtifactName(text)) return std::nullopt;
  return toolArtifactId(text);
}

}  // namespace talvaris
