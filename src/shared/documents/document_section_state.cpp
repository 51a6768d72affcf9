// The part of a documents section every document family shares.
#include "src/shared/documents/document_section_state.h"

namespace talvaris::shared::documents {

std::string documentVersionSubtitle(const DocumentVersionRecord& version, std::string_view verifiedText) {
  return std::to_string(version.version) + " · " + std::to_string(version.byteSize) + " B · " +
         std::string(verifiedText);
}

std::string historyErrorKey(const std::string& errorKey) {
  return errorKey == "denied" ? "denied" : "loadFailed";
}

std::string downloadErrorKey(const std::string& errorKey) {
  return errorKey == "denied" || errorKey == "unverified" ? errorKey : "downloadFailed";
}

}  // namespace talvaris::shared::documents
