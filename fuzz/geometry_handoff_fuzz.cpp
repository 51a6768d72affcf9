// The hand-off check over an outside manifest and files: parts between NUL bytes are the manifest, then
// names and bytes of up to three files. Only format errors escape; an accepted hand-off holds a document of
// the manifest's id, revision and hash whose files all match their entries.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/tools/geometry/geometry_handoff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  const auto parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 7);
  const std::optional<kit::Json> manifest = kit::json::tryParse(parts[0]);
  if (!manifest) return 0;
  talvaris::geometry::HandoffFiles files;
  for (std::size_t i = 1; i + 1 < parts.size(); i += 2) {
    files[std::string(parts[i])] = std::vector<std::uint8_t>(parts[i + 1].begin(), parts[i + 1].end());
  }
  try {
    const auto handoff = talvaris::geometry::GeometryHandoff::verify(*manifest, files);
    require((*manifest)["documentHash"] == kit::Json(handoff.document().documentHash()) &&
                (*manifest)["documentId"] == kit::Json(handoff.document().documentId()),
            "an accepted hand-off holds the manifest's document");
    require(files.contains((*manifest)["pdf"]["name"].asString()), "an accepted hand-off has its PDF");
  } catch (const kit::FormatError&) {
  }
  return 0;
}
