// The trace mode's DXF: a minimal ASCII R2000 (AC1015) file, a pure function of its arguments: header
// ($ACADVER, $INSUNITS 4 for millimetres or 0, $HANDSEED), the LTYPE, LAYER and BLOCK_RECORD tables, the
// model and paper space blocks and one closed LWPOLYLINE per contour on layer TRACE (handles from 100 hex),
// LF line ends, coordinates with nine decimals. Fails with DrawingException "empty" (no contour) or
// "geometry" (a non-finite coordinate, a zero-length edge, fewer than 3 points or no area once rounded).
//
//   std::string dxf = writeDxf(contours, /*millimetres=*/true);
#pragma once

#include <string>
#include <vector>

#include "src/tools/drawing_to_dxf/contour_tracer.h"

namespace talvaris::drawing_to_dxf {

std::string writeDxf(const std::vector<Contour>& contours, bool millimetres);

// A coordinate's text: nine decimals; from 10^21 on the shortest exponent form; "NaN" for no number.
std::string dxfCoordinate(double value);

}  // namespace talvaris::drawing_to_dxf
