// The stand-in of the sheet designer's engine: previews and STEP imports answered in the engine's own reply
// ({"ok": false, "code"} for a refusal), and the files of "sheet.generate": part.dxf (R12, mm: round holes
// as CIRCLE, other contours as polylines with their arcs as bulges), part.step and part.stl (the outline's
// face of true lines, arcs and circles extruded by the thickness with OpenCascade), part.pdf (the drawing
// with its size and data on the document settings' page), part.svg, specification.json and geometry.json.
// SKP is refused.
//
//   kit::Json reply = sheetEngineReply(request);            // the envelope of a preview or import
//   SheetDelivery delivery = sheetDelivery(input);          // {specification}; refuses (22023) a bad one
#pragma once

#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::localbackend {

// The engine's reply to a "preview" or "import_step" envelope.
kit::Json sheetEngineReply(const kit::Json& request);

struct SheetDeliveryFile {
  std::string artifactId;
  std::string safeFileName;
  std::string mimeType;
  std::string bytes;
};

struct SheetDelivery {
  std::vector<SheetDeliveryFile> files;
  kit::Json specification;
  kit::Json document;
};

// The files of a delivery of the payload {specification}. Refuses (22023, the issue code as message) a
// specification that does not read, a solid without a thickness ("sheet.thickness_required") and SKP
// ("sheet.skp_native_unavailable").
SheetDelivery sheetDelivery(const kit::Json& payload);

// The engine's geometry document of a part: one closed polyline per contour, precise, in millimetres.
kit::Json sheetGeometryDocument(const kit::Json& specification);

}  // namespace talvaris::localbackend
