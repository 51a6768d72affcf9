// Small geometry documents for the review's preview tests: entities of every kind and a sealed, validated
// document around them (the base test document's features unless others are given).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf::testing {

kit::Json line(const std::string& id, const std::string& featureId, std::pair<double, double> start,
               std::pair<double, double> end, const char* role = "construction");
kit::Json polyline(const std::string& id, const std::string& featureId,
                   const std::vector<std::pair<double, double>>& vertices, bool closed,
                   const char* role = "outer");
// A closed axis-aligned rectangle polyline from (x0, y0) to (x1, y1).
kit::Json rectangle(const std::string& id, const std::string& featureId, double x0, double y0, double x1,
                    double y1, const char* role = "outer");
kit::Json circle(const std::string& id, const std::string& featureId, std::pair<double, double> center,
                 double radius, const char* role = "hole");
kit::Json arc(const std::string& id, const std::string& featureId, std::pair<double, double> center,
              double radius, double startAngle, double endAngle, const char* role = "construction");
// A feature map; `base` sets baseFeatureId, `rejected` options.rejected.
kit::Json feature(const std::string& id, const char* kind, const char* role,
                  std::optional<std::string> base = std::nullopt, bool rejected = false);

// The base document with these entities (and features, when given), sealed and validated.
geometry::GeometryDocument previewDocument(std::vector<kit::Json> entities,
                                           std::optional<std::vector<kit::Json>> features = std::nullopt);

}  // namespace talvaris::drawing_to_dxf::testing
