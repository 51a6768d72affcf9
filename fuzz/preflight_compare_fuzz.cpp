// The stand-in's DXF/STEP comparison from any pair of drawings (the input's first part the DXF, the second
// the STEP, split at a NUL byte): it answers a report that the tool's own report reader accepts, with a PDF
// and a CSV, and refuses only a DXF that is not a whole text DXF, never one for what the drawings hold.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "localbackend/areas/preflight_compare.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/geometry/dxf_text.h"

namespace preflight = talvaris::dxf_step_preflight;
using talvaris::fuzz::require;

// OpenCascade keeps its STEP session's tables for the life of the process, and its STEP entity readers drop
// the coordinates they had read of an entity that fails to load (a few hundred bytes in the library).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libTKernel.so\nleak:libTKXSBase.so\nleak:libTKSTEPBase.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 2);
  if (parts[0].empty() || parts[1].empty()) return 0;
  const kit::Json input = preflight::makePreflightInput(
      preflight::PreflightSource("part.dxf", std::string(parts[0])), preflight::defaultPreflightOptions(),
      preflight::PreflightSource("part.step", std::string(parts[1])));
  talvaris::localbackend::PreflightComparison comparison;
  try {
    comparison = talvaris::localbackend::comparePreflight(input);
  } catch (const kit::backend::BackendError&) {
    require(!talvaris::geometry::isCompleteTextDxf(std::string(parts[0])),
            "a well-formed input is never refused");
    return 0;
  }
  try {
    preflight::readPreflightReport(comparison.report);
  } catch (const preflight::PreflightFailure&) {
    require(false, "the report passes the tool's reader");
  }
  require(comparison.pdf.rfind("%PDF-", 0) == 0 && !comparison.csv.empty(), "both report files are written");
  return 0;
}
