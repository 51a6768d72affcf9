// Test documents of the geometry contract.
#include "src/tools/geometry/testing/geometry_test_documents.h"

#include <string>

#include "kit/json/document.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::geometry::testing {

using kit::Json;

// Supplies the geometry tests with JSON documents and with ways to vary them. baseDocument parses
// one literal and passes it through sealed, which sets the two hashes; tests then derive variants
// with edited. edited leaves its argument alone and rebuilds the containers along the path, so the
// shared base stays intact. An edit keeps the stored hashes as they were, so a variant meant to be
// valid has to go through sealed again.
Json valueObject(std::string_view id, double value) {
  // The evidence names "s1", the id of the single source in baseDocument, so the object fits into
  // that document.
  return Json::object({{"id", id},
                       {"value", value},
                       {"unit", "mm"},
                       {"origin", "document_annotation"},
                       {"reviewStatus", "confirmed"},
                       {"valueKind", "nominal_declared"},
                       {"parents", Json::array()},
                       {"evidence", Json::array({"s1"})},
                       {"uncertainty", nullptr}});
}

Json baseDocument() {
  // Parsed and sealed once, on the first call; later calls copy the finished value. The hashes
  // depend on the rest of the content and are computed here, so a change to the literal needs no
  // hash worked out by hand.
  static const Json base = sealed(kit::json::parseStrict(R"({
  "schemaId": "talvaris.geometry_document", "schemaVersion": 1, "documentId": "doc-1", "revision": 3,
  "parentRevision": 2, "units": "mm", "status": "complete", "accuracyClass": "nominal",
  "productionSuitability": "not_evaluated", "documentHash": "", "geometryHash": "",
  "producer": {"toolKey": "drawing_to_dxf", "productVersion": "2.7.2", "engineVersion": "1.0.0"},
  "coordinateSystem": {"origin": [0, 0], "xAxis": [1, 0], "yAxis": [0, 1]},
  "calibration": null, "material": "S235",
  "thickness": {"id": "t", "value": 2, "unit": "mm", "origin": "user_input", "reviewStatus": "confirmed",
                "valueKind": "nominal_declared", "parents": [], "evidence": [],
                "uncertainty": {"absolute": 0.1, "unit": "mm"}},
  "features": [
    {"id": "plate", "kind": "rectangle", "role": "outer", "options": {"corner": 0},
     "parameters": {"width": {"id": "w", "value": 100, "unit": "mm", "origin": "document_annotation",
                              "reviewStatus": "confirmed", "valueKind": "nominal_declared", "parents": [],
                              "evidence": ["s1"], "uncertainty": null}}},
    {"id": "hole", "kind": "hole", "role": "hole", "parameters": {}, "options": {}, "baseFeatureId": "plate"},
    {"id": "notch", "kind": "polygon", "role": "cutout", "parameters": {}, "options": {"vertexCount": 6, "edge": "top"},
     "baseFeatureId": "hole"}],
  "entities": [
    {"id": "e1", "featureId": "plate", "role": "outer", "kind": "polyline",
     "geometry": {"vertices": [[0, 0], [100, 0], [100, 60], [0, 60]], "closed": true}},
    {"id": "e2", "featureId": "hole", "role": "hole", "kind": "circle", "geometry": {"center": [50, 30], "radius": 5}},
    {"id": "e3", "featureId": "plate", "role": "construction", "kind": "arc",
     "geometry": {"center": [10, 10], "radius": 2, "startAngle": 0, "endAngle": 1.5, "ccw": true}},
    {"id": "e4", "featureId": "notch", "role": "cutout", "kind": "ellipse",
     "geometry": {"center": [80, 30], "major": [6, 0], "ratio": 0.5, "startParam": 0, "endParam": 3}},
    {"id": "e5", "featureId": "plate", "role": "construction", "kind": "line",
     "geometry": {"start": [0, 0], "end": [100, 60]}}],
  "dimensions": [{"id": "d1", "featureId": "plate", "parameter": "width",
                  "value": {"id": "w", "value": 100, "origin": "document_annotation", "reviewStatus": "confirmed",
                            "valueKind": "nominal_declared", "parents": [], "evidence": [], "uncertainty": null}}],
  "constraints": [{"id": "c1", "kind": "horizontal", "targets": ["e1"], "strength": "hard",
                   "reviewStatus": "confirmed", "value": null}],
  "questions": [],
  "derivations": [{"id": "r1", "value": {"id": "r", "origin": "constraint_derivation", "reviewStatus": "proposed",
                                         "valueKind": "estimated", "parents": ["w"], "evidence": [],
                                         "uncertainty": null}}],
  "sources": [{"id": "s1", "sha256": "0000000000000000000000000000000000000000000000000000000000000000",
               "mimeType": "application/pdf", "page": 1, "transform": [1, 0, 0, 0, 1, 0, 0, 0, 1]}],
  "answers": [], "history": []
})",
                                                         "base document"));
  return base;
}

// Handles one path segment per call and recurses on the rest: "resources.0.byteLength" first takes
// "resources", then element 0, then the member byteLength, and each level returns a rebuilt copy
// around the changed part.
Json edited(const Json& root, std::string_view path, const std::optional<Json>& value) {
  const std::size_t dot = path.find('.');
  const std::string_view head = path.substr(0, dot);
  // Without a dot, substr has returned the whole path as `head`. The recursion below must stay
  // behind this flag, since npos + 1 wraps to 0 and would pass the same path on again.
  const bool last = dot == std::string_view::npos;
  if (root.isArray()) {
    // A head that is no number makes std::stoul throw. An index past the end matches no element,
    // so the list comes back unchanged and nothing is added.
    const std::size_t index = std::stoul(std::string(head));
    kit::JsonArrayBuilder out;
    for (std::size_t i = 0; i < root.size(); ++i) {
      if (i != index) {
        out.push(root[i]);
      } else if (!last) {
        out.push(edited(root[i], path.substr(dot + 1), value));
      } else if (value) {
        // With no value the element is skipped, and those after it move down by one index.
        out.push(*value);
      }
    }
    return std::move(out).build();
  }
  kit::JsonObjectBuilder out(root);
  if (!last) {
    out.set(head, edited(root[head], path.substr(dot + 1), value));
  } else if (value) {
    // This also adds a member that was not there, as the nesting test does with "note".
    out.set(head, *value);
  } else {
    out.remove(head);
  }
  return out.build();
}

Json sealed(const Json& document) {
  const Json withGeometry = edited(document, "geometryHash", Json(geometryContentHash(document)));
  return edited(withGeometry, "documentHash", Json(geometryDocumentHash(withGeometry)));
}

}  // namespace talvaris::geometry::testing
