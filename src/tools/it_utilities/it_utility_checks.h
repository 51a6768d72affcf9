// The IT utilities' checks: the run input {"groups": one list of files per slot, "options": key -> value}
// against a definition, the output file {"name", "mime", "bytes"}, its preview, and the message texts.
// Every refusal is a kit::FormatError whose message is the failure code.
//
//   checkUtilityInput(*findUtilityDefinition("env_compare"), input);   // throws FormatError("fileCount")
//   ToolExportFile file = utilityOutputFile(definition, output);        // throws
//   FormatError("invalidOutput")
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "src/tools/it_utilities/it_utility_definitions.h"
#include "src/tools/platform/sdk/tool_files.h"

namespace talvaris::it_utilities {

inline constexpr std::size_t kUtilityFileLimit = 4194304;    // one input file, decoded
inline constexpr std::size_t kUtilityTotalLimit = 12582912;  // all input files together
inline constexpr std::size_t kUtilityOutputLimit = 8388608;  // the output file
inline constexpr std::size_t kUtilityNameLimit = 255;        // characters (UTF-16 units) of a file name
inline constexpr std::size_t kUtilityPreviewBytes = 1600;

// Standard padded Base64 of at most `limit` decoded bytes: "fileLimit" for a longer text (before decoding)
// or a longer decoding, "invalidInput" for text that is no Base64.
std::string decodeUtilityBytes(std::string_view base64, std::size_t limit);

// "invalidInput", "fileCount", "fileLimit" or "manifestSlot" (file_checksums only); the first that applies.
void checkUtilityInput(const UtilityDefinition& definition, const kit::Json& input);
// The failure code of checkUtilityInput, none for a valid input.
std::optional<std::string> utilityInputFailure(const UtilityDefinition& definition, const kit::Json& input);

// The output as its file: a name among the definition's, one of the five types, at most 8 MiB; otherwise
// "invalidOutput".
ToolExportFile utilityOutputFile(const UtilityDefinition& definition, const kit::Json& output);

// The first 1,600 bytes as UTF-8 (ill-formed parts replaced), and "…" when the file is longer.
std::string utilityPreview(const std::vector<std::uint8_t>& bytes);

// The text of a key: a "diagnostic:" key is the rest of it; "name" and "description" the definition's;
// the failure codes theirs; any other key the "invalidInput" text.
std::string utilityMessage(const UtilityDefinition& definition, std::string_view key,
                           std::string_view locale);

}  // namespace talvaris::it_utilities
