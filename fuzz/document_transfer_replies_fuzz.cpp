// The transfer replies from any JSON: a CAD report and a part result file are read or refused with a
// FormatError (an unknown verdict with an ArgumentError); what is accepted is exactly what was described.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/backend_adapters/cad_report.h"
#include "src/backend_adapters/part_result_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  try {
    const talvaris::CadReport report = talvaris::readCadReport(*reply);
    const kit::Json& file = (*reply)["file"];
    talvaris::fuzz::require(!report.pdf.empty() && report.pdf.size() <= 4194304,
                            "a report holds 1 byte to 4 MiB");
    talvaris::fuzz::require(kit::sha256Hex(report.pdf) == file["sha256"].asString(), "a report has its hash");
  } catch (const kit::FormatError&) {
  } catch (const kit::ArgumentError&) {
  }
  try {
    const talvaris::PartResultFile file =
        talvaris::readPartResult(*reply, talvaris::ToolArtifactId::require("artifact-1"));
    const kit::Json& descriptor = (*reply)["descriptor"];
    talvaris::fuzz::require(descriptor["artifactId"].asString() == "artifact-1", "the file asked for");
    talvaris::fuzz::require(kit::sha256Hex(file.bytes) == descriptor["sha256"].asString(),
                            "a file has its hash");
    bool known = false;
    for (const auto& [name, mime] : talvaris::partResultFileTypes())
      known |= name == file.safeFileName && mime == file.mimeType;
    talvaris::fuzz::require(known, "a file is one of the known names with its type");
  } catch (const kit::FormatError&) {
  }
  return 0;
}
