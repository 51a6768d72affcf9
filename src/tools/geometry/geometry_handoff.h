// GeometryHandoff: a server delivery's manifest ("talvaris.geometry_handoff" version 1) checked against its
// files: every named file (geometry document, PDF, resources) present, non-empty, of the stated length and
// SHA-256, names safe and distinct, and the geometry file a valid document of the stated id, revision and
// hash. Fails with a kit::FormatError: a "geometry." code (geometry.invalid_json, geometry.nesting_limit,
// geometry.invalid_handoff_schema, geometry.handoff_artifact_mismatch, geometry.invalid_document,
// geometry.handoff_document_mismatch, or one of GeometryDocument::fromJson) or the JSON reader's error.
//
//   const auto handoff = talvaris::geometry::GeometryHandoff::verify(manifest, files);
//   handoff.document().documentHash();
//   kit::Json made = talvaris::geometry::geometryHandoffManifest(document, "geometry.json", "part.pdf",
//   files);
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::geometry {

using HandoffFiles = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

class GeometryHandoff {
 public:
  static GeometryHandoff verify(const kit::Json& manifest, const HandoffFiles& files);

  const GeometryDocument& document() const { return document_; }

 private:
  explicit GeometryHandoff(GeometryDocument document) : document_(std::move(document)) {}
  GeometryDocument document_;
};

// The manifest of a delivery: the named geometry file and PDF, every other file of `files` a resource (in
// name order), each {name, byteLength, sha256}, and the document's id, revision and hash. The names must be
// in `files` (kit::FormatError otherwise).
kit::Json geometryHandoffManifest(const GeometryDocument& document, const std::string& geometryName,
                                  const std::string& pdfName, const HandoffFiles& files);

}  // namespace talvaris::geometry
