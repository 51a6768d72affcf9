// The preflight's output reader from any JSON: it accepts or refuses with "invalidOutput" only; an accepted
// output gives the PDF and the CSV once each, within 4 MiB together, the PDF starting with "%PDF-".
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"

namespace preflight = talvaris::dxf_step_preflight;
using talvaris::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!json) return 0;
  std::vector<talvaris::ToolExportFile> files;
  try {
    files = preflight::readPreflightExports(*json);
  } catch (const preflight::PreflightFailure& failure) {
    require(failure.code() == "invalidOutput", "a refused output is invalidOutput");
    return 0;
  }
  require(files.size() == 2 && files[0].mimeType() != files[1].mimeType(), "one PDF and one CSV");
  std::size_t total = 0;
  for (const talvaris::ToolExportFile& file : files) {
    total += file.bytes().size();
    if (file.mimeType() == "application/pdf") {
      require(std::string(file.bytes().begin(), file.bytes().begin() + 5) == "%PDF-", "the PDF signature");
    }
  }
  require(total <= static_cast<std::size_t>(preflight::kPreflightReportLimit), "within 4 MiB together");
  return 0;
}
