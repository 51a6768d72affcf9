// The stand-in's part writer for the drawing engine and "drawing.reconstruct": a flat plate (a closed
// outline in millimetres with round holes, an optional thickness) as a 2D DXF, a PDF and an SVG of the
// flat, and, with a thickness, the solid (OpenCascade: the face with its holes extruded) as STEP, STL,
// a 3D DXF of 3DFACE triangles and the engine's preview mesh.
//
//   const DrawingPlate plate = plateOfDocument(document);
//   const std::optional<PlateSolid> solid = plateSolid(plate);
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::localbackend {

struct PlateHole {
  double x = 0;
  double y = 0;
  double radius = 0;
};

struct DrawingPlate {
  std::vector<std::array<double, 2>> outline;  // counter-clockwise, not closed by a repeat
  std::vector<PlateHole> holes;
  std::optional<double> thickness;  // mm
};

// The outer polyline and the hole circles of a geometry document's entities, and its thickness in mm.
DrawingPlate plateOfDocument(const kit::Json& document);

// DXF R12 (AC1009, millimetres): the outline as a closed POLYLINE on OUTLINE, each hole a CIRCLE on HOLES.
std::string plateDxf(const DrawingPlate& plate);
std::string platePdf(const DrawingPlate& plate, const std::string& title);
std::string plateSvg(const DrawingPlate& plate);

struct PlateSolid {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> faces;  // outward, counter-clockwise
  std::string step;                       // AP214 text of the one solid
};

// None without a thickness or when the face cannot be made (an open outline, a hole outside).
std::optional<PlateSolid> plateSolid(const DrawingPlate& plate);
// DXF R12 of the solid's triangles as 3DFACE entities on SOLID.
std::string solidDxf(const PlateSolid& solid);
// ASCII STL of the triangles.
std::string solidStl(const PlateSolid& solid);
// The engine's preview mesh: status "ready", vertices, faces, metadata {units, thicknessMm, holes,
// chordErrorMm}.
kit::Json solidPreview(const PlateSolid& solid, const DrawingPlate& plate);

}  // namespace talvaris::localbackend
