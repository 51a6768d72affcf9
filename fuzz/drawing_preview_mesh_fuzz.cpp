// The engine's 3D preview reader over outside JSON: it never throws, and a mesh it accepts keeps its
// limits (4..24,000 vertices within ±1e9, 1..60,000 faces of distinct indices inside the vertex list).
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/tools/drawing_to_dxf/drawing_preview_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  namespace d = talvaris::drawing_to_dxf;
  const std::optional<kit::Json> value = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!value) return 0;
  std::optional<d::DrawingPreviewMesh> mesh;
  try {
    mesh = d::DrawingPreviewMesh::parse(*value);
  } catch (const std::exception&) {
    require(false, "the reader never throws");
  }
  if (!mesh) return 0;
  require(mesh->vertices.size() >= 4 && mesh->vertices.size() <= d::kPreviewMeshMaxVertices, "vertex count");
  require(!mesh->faces.empty() && mesh->faces.size() <= d::kPreviewMeshMaxFaces, "face count");
  for (const auto& v : mesh->vertices) {
    for (const double c : v) require(std::isfinite(c) && std::abs(c) <= 1e9, "coordinates within 1e9");
  }
  for (const auto& f : mesh->faces) {
    require(f[0] != f[1] && f[1] != f[2] && f[0] != f[2], "distinct indices");
    for (const auto i : f) require(i < mesh->vertices.size(), "indices inside the vertex list");
  }
  return 0;
}
