// The benchmarks' 16 MiB geometry document of the contract ("talvaris.geometry_document" v1): 200 closed
// polylines of random vertices (reals of every size, integers every fourth), the base document's other
// members, sealed with both hashes; the same bytes on every run (bench/geometry_document.h's generator).
//
//   const std::string text = talvaris::bench::makeGeometryContractText();
#pragma once

#include <string>

#include "bench/geometry_document.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::bench {

// Builds the entities first, then puts them into a small parsed skeleton and adds the two hashes
// last. The generator starts from its fixed seed on each call, so repeated calls draw the same
// numbers.
inline std::string makeGeometryContractText() {
  GeometryRandom random;
  // Splits the size target over 200 entities at 22 bytes a vertex: 16,777,216 / 200 = 83,886, and
  // 83,886 / 22 = 3,813 vertices each. The final length is a result of this estimate and is not
  // checked.
  const std::size_t verticesPerEntity = kGeometryBytes / 200 / 22;
  kit::JsonArrayBuilder entities;
  for (int e = 0; e < 200; ++e) {
    kit::JsonArrayBuilder vertices;
    vertices.reserve(verticesPerEntity);
    for (std::size_t v = 0; v < verticesPerEntity; ++v) {
      // Integer vertices have x from 0 to 4999 and y from -4999 to 0. Braced lists are evaluated
      // left to right, so x always takes the earlier draw and the output stays reproducible.
      if (v % 4 == 0) {
        vertices.push(kit::Json::array({static_cast<std::int64_t>(random.next() % 5000),
                                        -static_cast<std::int64_t>(random.next() % 5000)}));
      } else {
        vertices.push(kit::Json::array({random.unit() * 2000.0 - 1000.0, random.unit() * 1e6}));
      }
    }
    // Entity 0 is the outer contour and the other 199 are holes, all tied to the skeleton's one
    // feature, "plate". The labels mix non-ASCII text with quotes that need escaping.
    entities.push(kit::Json::object(
        {{"id", "entity-" + std::to_string(e)},
         {"featureId", "plate"},
         {"role", e == 0 ? "outer" : "hole"},
         {"kind", "polyline"},
         {"geometry", kit::Json::object({{"vertices", std::move(vertices).build()}, {"closed", true}})},
         {"label", e % 3 == 0 ? "Płyta ø12 — \xF0\x9F\x94\xA7" : "Blech \"A\""}}));
  }
  kit::Json document = kit::json::parseStrict(R"({
    "schemaId": "talvaris.geometry_document", "schemaVersion": 1, "documentId": "bench", "revision": 1,
    "parentRevision": 0, "units": "mm", "status": "complete", "accuracyClass": "nominal",
    "productionSuitability": "not_evaluated",
    "producer": {"toolKey": "drawing_to_dxf", "productVersion": "2.7.2", "engineVersion": "1.0.0"},
    "coordinateSystem": {"origin": [0, 0], "xAxis": [1, 0], "yAxis": [0, 1]},
    "calibration": null, "material": "S235", "thickness": null,
    "features": [{"id": "plate", "kind": "polygon", "role": "outer", "parameters": {}, "options": {}}],
    "dimensions": [], "constraints": [], "questions": [], "derivations": [], "sources": [], "answers": [],
    "history": []})",
                                              "bench document");
  document = kit::JsonObjectBuilder(document).set("entities", std::move(entities).build()).build();
  // Both hashes are taken after the entities are in place, and documentHash is computed from a
  // document that already carries geometryHash. A later change to the content would leave them
  // stale.
  document = kit::JsonObjectBuilder(document)
                 .set("geometryHash", talvaris::geometry::geometryContentHash(document))
                 .build();
  document = kit::JsonObjectBuilder(document)
                 .set("documentHash", talvaris::geometry::geometryDocumentHash(document))
                 .build();
  return kit::json::compact(document);
}

}  // namespace talvaris::bench
