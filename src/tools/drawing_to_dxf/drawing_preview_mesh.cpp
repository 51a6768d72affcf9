// The engine's 3D preview mesh reader.
#include "src/tools/drawing_to_dxf/drawing_preview_mesh.h"

#include <cmath>

#include "kit/json/readers.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

// Turns the engine's JSON preview into plain vertex and index vectors, or into no mesh at the
// first broken rule. The container types and sizes are checked before any element is read, which
// also bounds the memory reserved. Vertices are read before faces, and the metadata values,
// checked early, are copied unconverted at the end.
constexpr double kCoordinateLimit = 1e9;

}  // namespace

std::optional<DrawingPreviewMesh> DrawingPreviewMesh::parse(const Json& object) {
  if (!object.isObject() || object["status"] != Json("ready")) return std::nullopt;
  const Json& vertices = object["vertices"];
  const Json& faces = object["faces"];
  const Json& metadata = object["metadata"];
  if (!vertices.isArray() || !faces.isArray() || !metadata.isObject()) return std::nullopt;
  if (vertices.size() < 4 || vertices.size() > kPreviewMeshMaxVertices) return std::nullopt;
  if (faces.empty() || faces.size() > kPreviewMeshMaxFaces) return std::nullopt;
  const Json& thickness = metadata["thicknessMm"];
  // The type test stands before asDouble, so the value is read from a number only. Thickness must
  // be above 0, whereas a chord error of 0 passes.
  if (metadata["units"] != Json("mm") || !thickness.isNumber() || !std::isfinite(thickness.asDouble()) ||
      !(thickness.asDouble() > 0) || !metadata["holes"].isInteger() || !metadata["chordErrorMm"].isNumber()) {
    return std::nullopt;
  }
  DrawingPreviewMesh mesh;
  mesh.vertices.reserve(vertices.size());
  for (const Json& vertex : vertices.elements()) {
    if (!vertex.isArray() || vertex.size() != 3) return std::nullopt;
    std::array<double, 3> point{};
    for (std::size_t i = 0; i < 3; ++i) {
      const Json& c = vertex.elements()[i];
      if (!c.isNumber()) return std::nullopt;
      const double value = c.asDouble();
      // The finite test is needed beside the limit, because a NaN compares false with everything
      // and would pass the second condition.
      if (!std::isfinite(value) || std::abs(value) > kCoordinateLimit) return std::nullopt;
      point[i] = value;
    }
    mesh.vertices.push_back(point);
  }
  const std::uint64_t count = vertices.size();
  mesh.faces.reserve(faces.size());
  for (const Json& face : faces.elements()) {
    if (!face.isArray() || face.size() != 3) return std::nullopt;
    std::array<std::uint32_t, 3> indices{};
    for (std::size_t i = 0; i < 3; ++i) {
      const std::optional<std::int64_t> at = kit::json::intIfWithin(face.elements()[i], 0);
      // With 4 vertices, index 3 passes and 4 is refused. The vertex count is at most 24,000, so
      // an accepted index fits the 32-bit cast below.
      if (!at || static_cast<std::uint64_t>(*at) >= count) return std::nullopt;
      indices[i] = static_cast<std::uint32_t>(*at);
    }
    // A triangle that names a corner twice has no area; one such face drops the whole mesh.
    if (indices[0] == indices[1] || indices[1] == indices[2] || indices[0] == indices[2]) return std::nullopt;
    mesh.faces.push_back(indices);
  }
  mesh.thicknessMm = thickness;
  mesh.holes = metadata["holes"];
  mesh.chordErrorMm = metadata["chordErrorMm"];
  return mesh;
}

}  // namespace talvaris::drawing_to_dxf
