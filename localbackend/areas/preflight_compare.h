// The stand-in of the server capability "dxf_step.compare": the DXF read with libdxflib (GPL, stand-in
// only), the STEP with OpenCascade (the largest planar face parallel to the chosen plane, its wires), the
// outlines compared with GEOS, and the report with its PDF and CSV files.
//
//   PreflightComparison c = comparePreflight(input);   // input: the tool input object
//   c.report["status"] == "match"
#pragma once

#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::localbackend {

struct StepPoint {
  double x = 0;
  double y = 0;
};
using StepRing = std::vector<StepPoint>;

// What a STEP file holds for a flat part: its length unit, the rings of the largest planar face parallel
// to the plane (outer first, closed), the one solid's extent across the plane, whether a second face of
// the same area faces it; `failure` an issue code ("STEP_READ", "STEP_SOLID_COUNT", "STEP_PLANE").
struct StepOutline {
  std::string failure;
  std::vector<StepRing> rings;
  double thickness = 0;
  std::string unit = "mm";
  bool prism = true;
};

// OpenCascade's messages off the standard output (once for the process).
void silenceOpenCascade();

// OpenCascade reads the bytes; `plane` is "xy", "xz" or "yz".
StepOutline readStepOutline(const std::string& bytes, const std::string& plane);

struct PreflightComparison {
  kit::Json report;
  std::string pdf;
  std::string csv;
};

// Refuses (22023) an input that is not the tool's: wrong keys, Base64, hash, size, names or options.
// Faults of the drawings themselves are the report's issues ("blocked" when nothing can be compared).
PreflightComparison comparePreflight(const kit::Json& input);

// The report as a one-page PDF (texts folded to ASCII, the outlines drawn) and as CSV (RFC 4180, UTF-8).
std::string preflightReportPdf(const kit::Json& report);
std::string preflightReportCsv(const kit::Json& report);

}  // namespace talvaris::localbackend
