// The stand-in's photo engine (the "photo_engine" service of the photo documentation tool, reached through
// "tool-products") and its capability "photo.document". The engine reads the working PNG with OpenCV
// (Otsu's threshold, findContours: outer contours are objects, their children holes): "analyze" lists the
// objects; "createDocument" (once per request id) and "calibrate" (the caller's project at its revision)
// measure the chosen object by one length ("similarity") or four rectangle corners ("homography"), check
// the independent segment and keep the calibrated geometry document as the caller's saved project in
// "tool_photo_drafts"; "validate", "listDrafts" and "loadDraft" read them, a project only to its owner.
// The capability renders the caller's saved document as a PDF ("fit", "actual" or "tile" on A4 pages)
// with geometry.json and handoff.json.
#pragma once

#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

inline constexpr const char* kPhotoDrafts = "tool_photo_drafts";
inline constexpr const char* kPhotoDemoDraft = "f0700000-0000-4000-8000-000000000001";

// The engine's reply to one request of the signed-in `caller`: {"ok": true, "apiVersion": 1, ...} or
// {"ok": false, "apiVersion": 1, "code"}.
kit::Json photoEngineReply(kit::backend::testing::FakeBackend& backend, const kit::Json& request,
                           const std::string& caller);

struct PhotoDelivery {
  std::vector<kit::Json> files;  // {artifactId, safeFileName, mimeType, bytes}
  kit::Json provenance;          // {"document", "handoff"}
};
// The delivery of the caller's saved document the payload names; refuses (22023) any other input.
PhotoDelivery photoDelivery(const kit::backend::testing::FakeBackend& backend, const std::string& caller,
                            const kit::Json& payload);

// The demo photo (1200 x 800 PNG, light background): a dark 480 x 320 px plate with one round hole of
// 100 px and a dark disc of 220 px, at 2 px to the millimetre.
const std::string& demoPhotoPng();

// The calibration of the demo plate by its top edge (240 mm, "similarity"), checked by the disc's diameter
// (110 mm).
kit::Json demoPhotoCalibration();

// The demo owner's saved project: the demo plate calibrated by its 240 mm edge, checked by the disc.
void seedPhotoDrafts(kit::backend::testing::FakeBackend& backend);

}  // namespace talvaris::localbackend
