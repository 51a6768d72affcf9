// The stand-in's drawing engine (the "drawing_engine" service of the drawing tool, reached through
// "tool-products") and its capability "drawing.reconstruct". The engine keeps each person's drafts in
// "tool_drawing_drafts" (a draft only to its owner). New drafts: "createDocument" (features of a plate: an
// outer rectangle and round holes), "importSource" (a drawing read with its open questions,
// drawing_review.h) and "importHandoff" (a verified geometry hand-off). Edits of the caller's draft at its
// revision: "setFeature", "setMetadata" (material, thickness, quantity, formats), "applyAnswer",
// "bindGeometry", "correct". Reads: "solve" (with `preview3d` the solid's mesh), "analyze", "getQuestions",
// "validate", "listDrafts" and "loadDraft". An edit whose material or feature id is "refuse:" + one of the
// documented refusal codes is refused with it (the review's refusal card on demand). Every answer is a
// geometry document made and hashed by the geometry contract. The capability delivers drawing.dxf,
// drawing.pdf and drawing.svg, and with a thickness sheet-metal-3d.dxf, sheet-metal.step and sheet-metal.stl.
#pragma once

#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

inline constexpr const char* kDrawingDrafts = "tool_drawing_drafts";
// The demo drafts: their ids differ in the first eight characters, the part the drafts list shows.
inline constexpr const char* kDrawingDemoDraft = "d7a00001-0000-4000-8000-000000000001";
inline constexpr const char* kDrawingDemoBracket = "d7a00002-0000-4000-8000-000000000002";
// The grouped reviews' demos: the hole pattern, the rounded end, the source review without units.
inline constexpr const char* kDrawingDemoPattern = "d7a00003-0000-4000-8000-000000000003";
inline constexpr const char* kDrawingDemoRoundedEnd = "d7a00004-0000-4000-8000-000000000004";
inline constexpr const char* kDrawingDemoSourceReview = "d7a00005-0000-4000-8000-000000000005";
// The question editors' demo: a conflict, an intent angle, the rounded end, a choice, readings, placements.
inline constexpr const char* kDrawingDemoQuestions = "d7a00006-0000-4000-8000-000000000006";

// The engine's reply to one request of the signed-in `caller`: {"ok": true, "apiVersion": 1, ...} or
// {"ok": false, "apiVersion": 1, "code"}.
kit::Json drawingEngineReply(kit::backend::testing::FakeBackend& backend, const kit::Json& request,
                             const std::string& caller);

struct DrawingDelivery {
  std::vector<kit::Json> files;  // {artifactId, safeFileName, mimeType, bytes}
  kit::Json sheetSolid;          // {"status": "ok"} or {"status": "unavailable", "code"}
};
// The files of a complete document; refuses (22023) any other input.
DrawingDelivery drawingDelivery(const kit::Json& document);

// The demo owner's drafts: a 120 x 80 plate with four holes and 2 mm thickness, a 200 x 100 bracket with
// two holes and no thickness, the three grouped reviews' drafts and the question editors' (drawing_review.h).
void seedDrawingDrafts(kit::backend::testing::FakeBackend& backend);

}  // namespace talvaris::localbackend
