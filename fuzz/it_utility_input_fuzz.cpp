// The IT utilities' readers from any input: the first byte picks a utility, the rest is read as JSON once as
// a run input and once as an engine's output. A refused input carries one of the four input codes and an
// accepted one holds, per slot, the counted files with safe names within the size limits; an output is
// "invalidOutput" or a file of the utility within 8 MiB, whose preview is valid UTF-8 of at most 1,600 bytes
// and the ellipsis.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/utf8.h"
#include "src/tools/it_utilities/it_utility_checks.h"

namespace {

using talvaris::fuzz::require;
namespace it = talvaris::it_utilities;

void checkInput(const it::UtilityDefinition& definition, const kit::Json& input) {
  const std::optional<std::string> failure = it::utilityInputFailure(definition, input);
  if (failure) {
    require(*failure == "invalidInput" || *failure == "fileCount" || *failure == "fileLimit" ||
                *failure == "manifestSlot",
            "a refusal is one of the input codes");
    require(*failure != "manifestSlot" || definition.key == "file_checksums",
            "only checksums check a manifest");
    return;
  }
  require(input["groups"].size() == definition.slots.size(), "one group per slot");
  std::size_t total = 0;
  for (std::size_t slot = 0; slot < definition.slots.size(); ++slot) {
    const kit::Json& group = input["groups"][slot];
    require(group.size() <= static_cast<std::size_t>(definition.slots[slot].maxFiles),
            "within the slot's count");
    require(!group.empty() || definition.slots[slot].optional, "a required slot holds a file");
    for (const kit::Json& entry : group.elements()) {
      const std::string_view name = entry["name"].asString();
      require(!name.empty() && name.find('/') == std::string_view::npos &&
                  name.find('\\') == std::string_view::npos,
              "a name without separators");
      const std::string bytes = it::decodeUtilityBytes(entry["bytes"].asString(), it::kUtilityFileLimit);
      total += bytes.size();
    }
  }
  require(total <= it::kUtilityTotalLimit, "within the total");
}

void checkOutput(const it::UtilityDefinition& definition, const kit::Json& output) {
  try {
    const talvaris::ToolExportFile file = it::utilityOutputFile(definition, output);
    require(file.bytes().size() <= it::kUtilityOutputLimit, "an output within 8 MiB");
    require(std::find(definition.outputNames.begin(), definition.outputNames.end(), file.safeFileName()) !=
                definition.outputNames.end(),
            "an output name of the utility");
    const std::string preview = it::utilityPreview(file.bytes());
    require(kit::text::isValidUtf8(preview), "the preview is UTF-8");
    require(preview.size() <= 3 * it::kUtilityPreviewBytes + 3, "the preview is short");
  } catch (const kit::FormatError& error) {
    require(std::string(error.what()) == "invalidOutput", "a refused output is invalidOutput");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& definitions = it::utilityDefinitions();
  const it::UtilityDefinition& definition = definitions[data[0] % definitions.size()];
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data + 1, size - 1));
  if (!json) return 0;
  checkInput(definition, *json);
  checkOutput(definition, *json);
  return 0;
}
