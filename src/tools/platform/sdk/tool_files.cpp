// Checks of export files and artifact descriptors.
#include "src/tools/platform/sdk/tool_files.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/text/safe_file_name.h"
#include "src/tools/platform/sdk/tool_argument_error.h"

namespace talvaris {

namespace {

// Keeps badly named or badly described files from becoming objects, because both constructors
// throw when a check fails. JSON enters through toolArtifactDescriptorOf and toolExportFilesOf,
// which test the member types first and leave the values to toolArtifactId and the constructors. A
// member of the wrong type therefore ends in kit::FormatError, a value that breaks a rule in
// ToolArgumentError.
bool isAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isFileNameChar(char c) {
  return isAlnum(c) || c == '.' || c == '_' || c == '-';
}

// ^[a-z0-9.+-]+/[a-z0-9.+-]+$
bool isMimeType(const std::string& text) {
  const std::size_t slash = text.find('/');
  // Both sides of the slash must hold text: "/png" has it at 0, and "image/" has it at 5 with size
  // 6.
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the first slash is skipped, so the second one in "a/b/c" fails the character test.
    if (i == slash) continue;
    const char c = text[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-')) return false;
  }
  return true;
}

bool isLowerSha256(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

ToolExportFile::ToolExportFile(std::vector<std::uint8_t> bytes, std::string mimeType,
                               std::string safeFileName)
    : bytes_(std::move(bytes)), mimeType_(std::move(mimeType)), safeFileName_(std::move(safeFileName)) {
  // Neither test covers the other: ".." has only allowed characters but is no safe name. The
  // member is read because the parameter was moved from.
  if (!kit::isSafeFileName(safeFileName_) ||
      !std::all_of(safeFileName_.begin(), safeFileName_.end(), isFileNameChar)) {
    throw ToolArgumentError("safeFileName", safeFileName_, "safeFileName must match ^[a-zA-Z0-9._-]+$");
  }
}

ToolArtifactDescriptor::ToolArtifactDescriptor(Fields fields) : fields_(std::move(fields)) {
  // Tested first, so a descriptor with several faults reports the hash.
  if (!isLowerSha256(fields_.sha256)) throw ToolArgumentError("Invalid SHA-256.");
  // The artifact name rule lets "a..b" through, hence the separate search for "..". An empty file
  // is refused, as byteLength must be at least 1.
  if (!isToolArtifactName(fields_.artifactId.value()) || !isToolArtifactName(fields_.safeFileName) ||
      !kit::isSafeFileName(fields_.safeFileName) || fields_.safeFileName.find("..") != std::string::npos ||
      fields_.byteLength <= 0 || !isMimeType(fields_.mimeType)) {
    throw ToolArgumentError("Invalid artifact descriptor.");
  }
}

kit::Json ToolArtifactDescriptor::toJson() const {
  kit::JsonObjectBuilder out;
  out.set("artifactId", fields_.artifactId.value());
  out.set("safeFileName", fields_.safeFileName);
  out.set("mimeType", fields_.mimeType);
  out.set("sha256", fields_.sha256);
  out.set("byteLength", fields_.byteLength);
  return out.build();
}

ToolArtifactDescriptor toolArtifactDescriptorOf(const kit::Json& value) {
  const auto text = [&](std::string_view key) {
    const kit::Json& member = value[key];
    if (!member.isString()) throw kit::FormatError("artifact descriptor: " + std::string(key));
    return std::string(member.asString());
  };
  // Runs before any text is read, so a value that is no object is reported as byteLength.
  if (!value.isObject() || value["byteLength"].kind() != kit::Json::Kind::integer)
    throw kit::FormatError("artifact descriptor: byteLength");
  // Braced initializers are evaluated in order, so a bad artifactId throws before safeFileName is
  // looked at.
  return ToolArtifactDescriptor({.artifactId = toolArtifactId(text("artifactId")),
                                 .safeFileName = text("safeFileName"),
                                 .mimeType = text("mimeType"),
                                 .sha256 = text("sha256"),
                                 .byteLength = value["byteLength"].asInt()});
}

std::vector<ToolExportFile> toolExportFilesOf(const kit::Json& artifacts) {
  std::vector<ToolExportFile> files;
  if (!artifacts.isArray()) return files;
  for (const kit::Json& artifact : artifacts.elements()) {
    const kit::Json& descriptor = artifact["descriptor"];
    const kit::Json& encoded = artifact["bytesBase64"];
    // One bad entry throws and discards the files already gathered; the caller gets the full list
    // or none.
    if (!descriptor["safeFileName"].isString() || !descriptor["mimeType"].isString() || !encoded.isString())
      throw kit::FormatError("artifact entry: descriptor or bytes");
    const std::string bytes = kit::base64Decode(encoded.asString());
    // Decoding yields chars, and the conversion to uint8_t keeps each bit pattern: a signed char
    // of -1 becomes 255.
    files.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                       std::string(descriptor["mimeType"].asString()),
                       std::string(descriptor["safeFileName"].asString()));
  }
  return files;
}

}  // namespace talvaris
