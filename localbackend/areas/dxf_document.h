// The stand-in converter of the DXF-to-document tool: the engine "dxf_document_engine" ("inspect" keeps the
// drawing as its caller's source and reports it, "preview" lays it out) and the capability
// "dxf.document_export" (the document as PDF or SVG). The DXF is read with libdxflib (GPL, the stand-in
// only): layers, $INSUNITS, lines, polylines, arcs and circles; the SVG and the PDF are written here.
//
//   Json answer = dxfDocumentEngine(backend, caller, request);    // {"ok": true, "report",
//   "previewSvgBase64"} DxfDocumentExport file = dxfDocumentExport(backend, caller, payload, inputHash,
//   operationId);
#pragma once

#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

inline constexpr const char* kDxfDocumentSources = "tool_dxf_sources";

// The engine's answer to one request envelope of `caller`: {"ok": false, "code"} when it is refused.
kit::Json dxfDocumentEngine(kit::backend::testing::FakeBackend& backend, const std::string& caller,
                            const kit::Json& request);

struct DxfDocumentExport {
  kit::Json report;
  std::string safeFileName;
  std::string mimeType;
  std::string bytes;
};

// The export of `caller`'s source named by `payload`; refuses (22023) what it cannot make.
DxfDocumentExport dxfDocumentExport(kit::backend::testing::FakeBackend& backend, const std::string& caller,
                                    const kit::Json& payload, const std::string& inputHash,
                                    const std::string& operationId);

// The demo drawing: three layers (one of them off), lines, a polyline, an arc and a circle, no unit.
std::string demoDxfDrawing();

}  // namespace talvaris::localbackend
