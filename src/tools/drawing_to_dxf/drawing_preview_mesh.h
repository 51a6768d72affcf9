// DrawingPreviewMesh: the strict reader of the engine's 3D preview (`preview3d`): status "ready", 4 to
// 24,000 vertices of three finite numbers within ±1e9, 1 to 60,000 faces of three distinct integer indices,
// metadata in "mm" with a positive thickness, an integer hole count and a chord error. Anything else reads
// as no mesh; it never throws.
//
//   if (auto mesh = DrawingPreviewMesh::parse(reply["preview3d"])) paint(*mesh);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::drawing_to_dxf {

struct DrawingPreviewMesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<std::uint32_t, 3>> faces;
  kit::Json thicknessMm;  // as received (12 and 12.0 print differently)
  kit::Json holes;        // an integer, as received
  kit::Json chordErrorMm;

  static std::optional<DrawingPreviewMesh> parse(const kit::Json& object);
};

inline constexpr std::size_t kPreviewMeshMaxVertices = 24000;
inline constexpr std::size_t kPreviewMeshMaxFaces = 60000;

}  // namespace talvaris::drawing_to_dxf
