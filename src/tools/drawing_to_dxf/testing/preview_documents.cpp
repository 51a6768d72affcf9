// Small geometry documents for the review's preview tests.
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"

#include "kit/json/document.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"

namespace talvaris::drawing_to_dxf::testing {

using kit::Json;

namespace {

// Builds small geometry documents out of JSON entities and features. Each shape function writes
// its own geometry map and hands it to entity, which adds the id, feature, role and kind;
// rectangle goes through polyline. previewDocument then puts the finished entities, and features
// if given, into the base test document, seals it and parses it into a GeometryDocument. The shape
// functions check nothing themselves, so a wrong value travels on to that last step.
Json point(std::pair<double, double> p) {
  return Json::array({p.first, p.second});
}

Json entity(const std::string& id, const std::string& featureId, const char* role, const char* kind,
            Json geometry) {
  return Json::object({{"id", id},
                       {"featureId", featureId},
                       {"role", role},
                       {"kind", kind},
                       {"geometry", std::move(geometry)}});
}

}  // namespace

Json line(const std::string& id, const std::string& featureId, std::pair<double, double> start,
          std::pair<double, double> end, const char* role) {
  return entity(id, featureId, role, "line", Json::object({{"start", point(start)}, {"end", point(end)}}));
}

Json polyline(const std::string& id, const std::string& featureId,
              const std::vector<std::pair<double, double>>& vertices, bool closed, const char* role) {
  kit::JsonArrayBuilder list;
  for (const auto& v : vertices) list.push(point(v));
  return entity(id, featureId, role, "polyline",
                Json::object({{"vertices", std::move(list).build()}, {"closed", closed}}));
}

Json rectangle(const std::string& id, const std::string& featureId, double x0, double y0, double x1,
               double y1, const char* role) {
  // The four corners go round in order and the closed flag supplies the last side, so the first
  // corner is not repeated: (0, 0) to (4, 2) gives (0, 0), (4, 0), (4, 2), (0, 2).
  return polyline(id, featureId, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true, role);
}

Json circle(const std::string& id, const std::string& featureId, std::pair<double, double> center,
            double radius, const char* role) {
  return entity(id, featureId, role, "circle", Json::object({{"center", point(center)}, {"radius", radius}}));
}

// The direction is fixed as counterclockwise, so swapping the two angles gives the complementary
// arc, not the same arc reversed. Angles are passed on without conversion.
Json arc(const std::string& id, const std::string& featureId, std::pair<double, double> center, double radius,
         double startAngle, double endAngle, const char* role) {
  return entity(id, featureId, role, "arc",
                Json::object({{"center", point(center)},
                              {"radius", radius},
                              {"startAngle", startAngle},
                              {"endAngle", endAngle},
                              {"ccw", true}}));
}

Json feature(const std::string& id, const char* kind, const char* role, std::optional<std::string> base,
             bool rejected) {
  kit::JsonObjectBuilder out;
  out.set("id", id).set("kind", kind).set("role", role).set("parameters", Json::object());
  // The options map is present either way; its rejected key appears only when true.
  out.set("options", rejected ? Json::object({{"rejected", true}}) : Json::object());
  if (base) out.set("baseFeatureId", *base);
  return std::move(out).build();
}

geometry::GeometryDocument previewDocument(std::vector<Json> entities,
                                           std::optional<std::vector<Json>> features) {
  using geometry::testing::edited;
  // Read before the move on the next line, after which the vector's content can't be relied on.
  const bool none = entities.empty();
  Json document = edited(geometry::testing::baseDocument(), "entities", Json::array(std::move(entities)));
  // The base document's dimensions, constraints and derivations name its own entities and features.
  document = edited(document, "dimensions", Json::array());
  document = edited(document, "constraints", Json::array());
  document = edited(document, "derivations", Json::array());
  // A complete document has entities.
  if (none) document = edited(document, "status", Json("underconstrained"));
  // No value keeps the base document's features, while an empty vector replaces them with an empty
  // list. The entities' featureId values should name features from whichever list ends up here.
  if (features) document = edited(document, "features", Json::array(std::move(*features)));
  // Sealing follows the last edit, so that it covers the whole edited document.
  return geometry::GeometryDocument::fromJson(geometry::testing::sealed(document));
}

}  // namespace talvaris::drawing_to_dxf::testing
