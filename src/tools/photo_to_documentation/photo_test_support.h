// Test values of the photo tool: a sealed photo document (a plate with one hole, calibrated, every size
// measured with its uncertainty), a small photo payload and a delivery's three files with their hand-off.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/geometry/geometry_handoff.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"

namespace talvaris::photo_to_documentation::testing {

// A measured size with its uncertainty.
inline kit::Json measured(const char* id, double value) {
  // The uncertainty is 0.4 mm whatever the value. The fields are the same as those of the
  // outline's "width" parameter in `photoDocument`, so a change to the shape of a measured size
  // belongs in both places.
  return kit::Json{{"id", id},
                   {"value", value},
                   {"unit", "mm"},
                   {"origin", "photo_measurement"},
                   {"reviewStatus", "proposed"},
                   {"valueKind", "measured"},
                   {"parents", kit::Json::array()},
                   {"evidence", kit::Json::array()},
                   {"uncertainty", kit::Json{{"absolute", 0.4}, {"unit", "mm"}}}};
}

// The parent is the revision before: revision 1 names parent 0, and revision 0, the first, has
// null. The outline is 120 x 80 mm and its "width" parameter repeats the 120, so the two must
// change together. The hole is a 20 mm square from (50, 30) to (70, 50), centred on the plate.
// Both hashes are empty in the text, which is parsed before it goes to `sealed`.
inline kit::Json photoDocument(std::int64_t revision = 1) {
  return geometry::testing::sealed(kit::json::parseStrict(
      R"({"schemaId": "talvaris.geometry_document", "schemaVersion": 1, "documentId": "photo-doc-1",
  "revision": )" +
          std::to_string(revision) + R"(, "parentRevision": )" +
          (revision == 0 ? std::string("null") : std::to_string(revision - 1)) +
          R"(, "units": "mm", "status": "complete",
  "accuracyClass": "measurement_estimate", "productionSuitability": "not_evaluated", "documentHash": "",
  "geometryHash": "",
  "producer": {"toolKey": "photo_to_documentation", "productVersion": "1.0.6", "engineVersion": "0.1.0"},
  "coordinateSystem": {"origin": [0, 0], "xAxis": [1, 0], "yAxis": [0, 1]},
  "calibration": {"method": "similarity", "coplanarConfirmed": true, "mmPerPx": 0.5},
  "material": null, "thickness": null,
  "features": [
    {"id": "outline", "kind": "polygon", "role": "outer", "options": {},
     "parameters": {"width": {"id": "w", "value": 120, "unit": "mm", "origin": "photo_measurement",
                              "reviewStatus": "proposed", "valueKind": "measured", "parents": [],
                              "evidence": [], "uncertainty": {"absolute": 0.4, "unit": "mm"}}}},
    {"id": "hole-1", "kind": "hole", "role": "hole", "options": {}, "parameters": {}}],
  "entities": [
    {"id": "e-outline", "featureId": "outline", "role": "outer", "kind": "polyline",
     "geometry": {"vertices": [[0, 0], [120, 0], [120, 80], [0, 80]], "closed": true}},
    {"id": "e-hole-1", "featureId": "hole-1", "role": "hole", "kind": "polyline",
     "geometry": {"vertices": [[50, 30], [70, 30], [70, 50], [50, 50]], "closed": true}}],
  "dimensions": [], "constraints": [], "questions": [], "derivations": [], "sources": [],
  "answers": [], "history": []})",
      "photo document"));
}

// Bytes that stand for the working PNG.
inline const std::string& photoBytes() {
  // Only the signature is that of a PNG; no header chunk follows, so these bytes suit tests that
  // carry or hash a photo, not ones that read its size. The static string makes the returned
  // reference valid for later calls.
  static const std::string bytes = "\x89PNG\r\n\x1a\n working photo";
  return bytes;
}

// The payload of "analyze" over photoBytes().
inline kit::Json photoPayload(const std::string& bytes = photoBytes()) {
  // The Base64 text and the hash come from the same argument, so they agree for any bytes passed
  // in; a test of a mismatch has to alter a field afterwards. The hash covers the raw bytes, not
  // their Base64 form.
  return kit::Json{
      {"bytesBase64", kit::base64Encode(bytes)},
      {"sourceSha256", kit::sha256Hex(std::string_view(bytes))},
      {"foreground", "dark"},
      {"crop", nullptr},
      {"consent", kit::Json{{"accepted", true}, {"purpose", "photo.documentation"}, {"version", 1}}}};
}

struct DeliveryFile {
  std::string artifactId;
  std::string safeFileName;
  std::string mimeType;
  std::string bytes;
};

// The three files of a delivery of `document`: its PDF, geometry.json and handoff.json.
inline std::vector<DeliveryFile> deliveryFiles(const kit::Json& document) {
  const std::string pdf = "%PDF-1.4\n% photo documentation\n%%EOF\n";
  // This one string goes both into the manifest's input and into the delivery. Writing the
  // document out a second time could let the two differ.
  const std::string geometryJson = kit::json::compact(document);
  geometry::HandoffFiles files;
  // Only the PDF and the geometry are listed, since handoff.json is itself made from them.
  files["photo-documentation.pdf"] = std::vector<std::uint8_t>(pdf.begin(), pdf.end());
  files["geometry.json"] = std::vector<std::uint8_t>(geometryJson.begin(), geometryJson.end());
  const kit::Json manifest = geometry::geometryHandoffManifest(
      geometry::GeometryDocument::fromJson(document), "geometry.json", "photo-documentation.pdf", files);
  // The hand-off has to stay last, because `handoffOf` finds it by position.
  return {{"pdf", "photo-documentation.pdf", "application/pdf", pdf},
          {"geometry", "geometry.json", "application/json", geometryJson},
          {"handoff", "handoff.json", "application/json", kit::json::compact(manifest)}};
}

// The hand-off manifest within those files.
inline kit::Json handoffOf(const std::vector<DeliveryFile>& files) {
  // The list must not be empty, and its last entry is taken as the manifest without a look at its
  // id.
  return kit::json::parseStrict(files.back().bytes, "handoff");
}

}  // namespace talvaris::photo_to_documentation::testing
