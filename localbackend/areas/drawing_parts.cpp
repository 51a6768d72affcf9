// The stand-in's part writer.
#include "localbackend/areas/drawing_parts.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Interface_Static.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "localbackend/areas/area_support.h"
#include "localbackend/areas/pdf_font.h"
#include "localbackend/temporary_folder.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;

// Largest distance in mm between a curved hole wall and its mesh. plateSolid meshes with it and
// solidPreview reports it as chordErrorMm, so the reported error follows any change here.
constexpr double kPlateChordError = 0.05;

// Gives the numbers in the DXF, PDF, SVG and STL text. Fixed notation avoids exponents, which PDF
// number syntax does not accept. The decimal point stops the zero trimming: 12.500000 becomes
// "12.5" and 100.000000 becomes "100", not "1". A tiny negative such as -0.0000001 prints as
// "-0.000000", trims to "-0" and leaves as "0".
std::string plateNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string out(text);
  while (out.size() > 1 && out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out == "-0" ? "0" : out;
}

// A missing or non-numeric value counts as 0, so reading a document's geometry does not fail on
// it.
double plateValueOf(const Json& value) {
  return value.isNumber() ? value.asDouble() : 0;
}

struct PlateBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Measures the outline alone; holes do not widen the box. The box starts inside out, so the first
// point sets all four sides.
PlateBox plateBoxOf(const DrawingPlate& plate) {
  PlateBox box{1e300, 1e300, -1e300, -1e300};
  for (const auto& [x, y] : plate.outline) {
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
  }
  // Without points the inverted start values would remain and give huge negative sizes; an
  // all-zero box is returned instead.
  if (plate.outline.empty()) box = {};
  return box;
}

// A circle as four cubic Béziers in PDF path operators.
std::string pdfCirclePath(double cx, double cy, double r) {
  // Handle length with which one cubic Bézier closely follows a quarter circle: 5.522847 for a
  // radius of 10.
  const double k = 0.5522847498 * r;
  // Starts at the rightmost point and goes counterclockwise over top, left and bottom back to the
  // start. The final S strokes with whatever colour and line width the caller has already set.
  return plateNumber(cx + r) + " " + plateNumber(cy) + " m " + plateNumber(cx + r) + " " +
         plateNumber(cy + k) + " " + plateNumber(cx + k) + " " + plateNumber(cy + r) + " " + plateNumber(cx) +
         " " + plateNumber(cy + r) + " c " + plateNumber(cx - k) + " " + plateNumber(cy + r) + " " +
         plateNumber(cx - r) + " " + plateNumber(cy + k) + " " + plateNumber(cx - r) + " " + plateNumber(cy) +
         " c " + plateNumber(cx - r) + " " + plateNumber(cy - k) + " " + plateNumber(cx - k) + " " +
         plateNumber(cy - r) + " " + plateNumber(cx) + " " + plateNumber(cy - r) + " c " +
         plateNumber(cx + k) + " " + plateNumber(cy - r) + " " + plateNumber(cx + r) + " " +
         plateNumber(cy - k) + " " + plateNumber(cx + r) + " " + plateNumber(cy) + " c S\n";
}

}  // namespace

// Reduces a geometry document to what the writers below need: one outline, the round holes and
// perhaps a thickness. Entities of other kinds or roles are passed over.
DrawingPlate plateOfDocument(const Json& document) {
  DrawingPlate plate;
  for (const Json& entity : document["entities"].elements()) {
    const Json& geometry = entity["geometry"];
    // The first outer polyline that has vertices wins. One with an empty vertex list leaves the
    // outline empty, so a later one can still fill it.
    if (entity["kind"] == Json("polyline") && entity["role"] == Json("outer") && plate.outline.empty()) {
      for (const Json& vertex : geometry["vertices"].elements())
        plate.outline.push_back({plateValueOf(vertex[0]), plateValueOf(vertex[1])});
    } else if (entity["kind"] == Json("circle") && entity["role"] == Json("hole")) {
      plate.holes.push_back({plateValueOf(geometry["center"][0]), plateValueOf(geometry["center"][1]),
                             plateValueOf(geometry["radius"])});
    }
  }
  // Only a positive number in mm is taken. A value of 2 with unit "mm" sets 2; 0, or any other
  // unit, leaves the thickness unset, and plateSolid then returns nothing.
  const Json& thickness = document["thickness"];
  if (thickness.isObject() && thickness["value"].isNumber() && thickness["value"].asDouble() > 0 &&
      thickness["unit"] == Json("mm")) {
    plate.thickness = thickness["value"].asDouble();
  }
  return plate;
}

std::string plateDxf(const DrawingPlate& plate) {
  // R12 has no lightweight polyline, so the outline is a POLYLINE with a VERTEX for each point and
  // a closing SEQEND. Group 66 announces the vertices and 70 = 1 closes the loop, so the first
  // point need not be repeated.
  std::string entities = dxfGroup(0, "POLYLINE") + dxfGroup(8, "OUTLINE") + dxfGroup(66, "1") +
                         dxfGroup(10, "0.0") + dxfGroup(20, "0.0") + dxfGroup(30, "0.0") + dxfGroup(70, "1");
  for (const auto& [x, y] : plate.outline)
    entities += dxfGroup(0, "VERTEX") + dxfGroup(8, "OUTLINE") + dxfGroup(10, plateNumber(x)) +
                dxfGroup(20, plateNumber(y)) + dxfGroup(30, "0.0");
  entities += dxfGroup(0, "SEQEND") + dxfGroup(8, "OUTLINE");
  for (const PlateHole& hole : plate.holes)
    entities += dxfGroup(0, "CIRCLE") + dxfGroup(8, "HOLES") + dxfGroup(10, plateNumber(hole.x)) +
                dxfGroup(20, plateNumber(hole.y)) + dxfGroup(30, "0.0") +
                dxfGroup(40, plateNumber(hole.radius));
  // The layer names must match those written as group 8 above.
  return r12DxfFile({{"OUTLINE", 7}, {"HOLES", 1}}, entities);
}

std::string platePdf(const DrawingPlate& plate, const std::string& title) {
  const PlateBox box = plateBoxOf(plate);
  // At least 1, so that a flat or empty outline cannot divide by zero in the scale.
  const double width = std::max(box.maxX - box.minX, 1.0);
  const double height = std::max(box.maxY - box.minY, 1.0);
  // One scale for both axes keeps holes round; the tighter side decides. A 200 x 100 plate gets
  // min(2.415, 6) = 2.415 and is drawn 483 wide and 241.5 high. The drawing starts at y = 120 and
  // is at most 600 high, so it ends by 720, below the text lines at 772 and 790.
  const double scale = std::min(483 / width, 600 / height);
  const auto px = [&](double x) { return 56 + (x - box.minX) * scale; };
  const auto py = [&](double y) { return 120 + (y - box.minY) * scale; };
  std::string content = "BT /F1 14 Tf 56 790 Td " + pdfText(title) + " Tj ET\n";
  // The size and the holes as a drawing writes them, in no language: "200 × 100 mm   2 × Ø 10".
  std::map<std::string, int> diameters;
  // Holes are grouped by their printed diameter, so differences beyond six decimals do not split a
  // group. The map sorts as text, which puts "10" before "8".
  for (const PlateHole& hole : plate.holes) ++diameters[plateNumber(2 * hole.radius)];
  std::string data = plateNumber(width) + " \u00d7 " + plateNumber(height) + " mm";
  for (const auto& [diameter, count] : diameters)
    data += "   " + std::to_string(count) + " \u00d7 \u00d8 " + diameter;
  content += "BT /F1 10 Tf 56 772 Td " + pdfText(data) + " Tj ET\n";
  content += "0 0 0 RG 1 w\n";
  for (std::size_t i = 0; i < plate.outline.size(); ++i)
    content += plateNumber(px(plate.outline[i][0])) + " " + plateNumber(py(plate.outline[i][1])) +
               (i == 0 ? " m\n" : " l\n");
  // The h operator draws the closing edge back to the first point. The new stroke colour comes
  // after S, so the outline stays black and all the circles that follow are red.
  content += "h S\n0.8 0 0 RG\n";
  for (const PlateHole& hole : plate.holes)
    content += pdfCirclePath(px(hole.x), py(hole.y), hole.radius * scale);
  return onePagePdf(content);
}

// The viewBox has the same numbers as the size in mm, so one user unit is one millimetre and the
// file is true to scale.
std::string plateSvg(const DrawingPlate& plate) {
  const PlateBox box = plateBoxOf(plate);
  const double height = box.maxY - box.minY;
  const auto sx = [&](double x) { return plateNumber(x - box.minX); };
  // SVG's y axis points down, so heights are measured from the top of the box: with maxY = 80, a
  // hole at y = 20 is drawn at 60.
  const auto sy = [&](double y) { return plateNumber(box.maxY - y); };
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      plateNumber(box.maxX - box.minX) + "mm\" height=\"" + plateNumber(height) + "mm\" viewBox=\"0 0 " +
      plateNumber(box.maxX - box.minX) + " " + plateNumber(height) + "\">\n<path d=\"";
  for (std::size_t i = 0; i < plate.outline.size(); ++i)
    svg += std::string(i == 0 ? "M" : " L") + sx(plate.outline[i][0]) + " " + sy(plate.outline[i][1]);
  svg += " Z\" fill=\"none\" stroke=\"black\" stroke-width=\"0.25\"/>\n";
  for (const PlateHole& hole : plate.holes)
    svg += "<circle cx=\"" + sx(hole.x) + "\" cy=\"" + sy(hole.y) + "\" r=\"" + plateNumber(hole.radius) +
           "\" fill=\"none\" stroke=\"#c00000\" stroke-width=\"0.25\"/>\n";
  return svg + "</svg>\n";
}

// Builds the flat face with its holes, extrudes it, checks it, then takes both the mesh and the
// STEP text from the same solid. Every failure gives an empty result with no reason, and never a
// partly filled PlateSolid.
std::optional<PlateSolid> plateSolid(const DrawingPlate& plate) {
  if (!plate.thickness || plate.outline.size() < 3) return std::nullopt;
  try {
    BRepBuilderAPI_MakePolygon polygon;
    for (const auto& [x, y] : plate.outline) polygon.Add(gp_Pnt(x, y, 0));
    polygon.Close();
    BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
    for (const PlateHole& hole : plate.holes) {
      TopoDS_Wire wire = BRepBuilderAPI_MakeWire(
          BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(hole.x, hole.y, 0), gp::DZ()), hole.radius)));
      // The circle runs counterclockwise about +Z. An inner wire has to run against the outer one
      // to bound a hole, hence the reversal.
      wire.Reverse();
      face.Add(wire);
    }
    if (!face.IsDone()) return std::nullopt;
    // The plate stands on z = 0 and grows upwards, so a 2 mm plate spans z = 0 to 2.
    const TopoDS_Shape solid = BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, *plate.thickness)).Shape();
    if (!BRepCheck_Analyzer(solid).IsValid()) return std::nullopt;
    // Stores the triangles in the solid's own faces, where the loop below reads them, so it must
    // run first. The false makes the chord error an absolute length; 0.3 is the angular limit in
    // radians.
    BRepMesh_IncrementalMesh mesh(solid, kPlateChordError, false, 0.3);
    PlateSolid out;
    for (TopExp_Explorer explorer(solid, TopAbs_FACE); explorer.More(); explorer.Next()) {
      const TopoDS_Face& f = TopoDS::Face(explorer.Current());
      TopLoc_Location location;
      const Handle(Poly_Triangulation) triangles = BRep_Tool::Triangulation(f, location);
      if (triangles.IsNull()) return std::nullopt;
      // Each face appends its own nodes, so points on shared edges occur more than once. The
      // library counts nodes from 1: if 8 vertices are already stored, node 1 of this face becomes
      // index 8.
      const int base = static_cast<int>(out.vertices.size());
      for (int i = 1; i <= triangles->NbNodes(); ++i) {
        // Nodes are stored in the face's local frame; its location moves them into the solid's.
        const gp_Pnt p = triangles->Node(i).Transformed(location.Transformation());
        out.vertices.push_back({p.X(), p.Y(), p.Z()});
      }
      const bool reversed = f.Orientation() == TopAbs_REVERSED;
      for (int i = 1; i <= triangles->NbTriangles(); ++i) {
        int a = 0, b = 0, c = 0;
        triangles->Triangle(i).Get(a, b, c);
        // Triangles follow the underlying surface, not the face's orientation. Swapping two
        // corners on a reversed face keeps the winding outward, from which solidStl computes its
        // normals.
        if (reversed) std::swap(b, c);
        out.faces.push_back({base + a - 1, base + b - 1, base + c - 1});
      }
    }
    // The writer's file lives in a folder of its own, removed on every path out.
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "plate.step";
    STEPControl_Writer writer;
    // Constructing the writer registers the STEP parameters, so the unit is set after that and
    // before Transfer. It is a process-wide setting.
    Interface_Static::SetCVal("write.step.unit", "MM");
    if (writer.Transfer(solid, STEPControl_AsIs) != IFSelect_RetDone ||
        writer.Write(path.string().c_str()) != IFSelect_RetDone) {
      return std::nullopt;
    }
    // The text is read into memory here because the file disappears with its folder when this
    // block ends.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    out.step = text.str();
    return out;
  } catch (const Standard_Failure&) {
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;  // no temporary folder
  }
}

std::string solidDxf(const PlateSolid& solid) {
  std::string entities;
  for (const auto& face : solid.faces) {
    entities += dxfGroup(0, "3DFACE") + dxfGroup(8, "SOLID");
    // A 3DFACE has four corners, so a triangle repeats its third: corner 3 uses index 2 again. The
    // corner number is also added to the group codes, giving 10 to 13 for x, 20 to 23 for y and 30
    // to 33 for z.
    for (int corner = 0; corner < 4; ++corner) {
      const auto& v = solid.vertices[face[std::min(corner, 2)]];
      entities += dxfGroup(10 + corner, plateNumber(v[0])) + dxfGroup(20 + corner, plateNumber(v[1])) +
                  dxfGroup(30 + corner, plateNumber(v[2]));
    }
  }
  return r12DxfFile({{"SOLID", 5}}, entities);
}

std::string solidStl(const PlateSolid& solid) {
  std::string out = "solid sheet_metal\n";
  for (const auto& face : solid.faces) {
    const auto& a = solid.vertices[face[0]];
    const auto& b = solid.vertices[face[1]];
    const auto& c = solid.vertices[face[2]];
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    // The cross product of the edges a-b and a-c points outward because plateSolid keeps the
    // winding outward.
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A triangle without area keeps the normal 0 0 0 instead of dividing by zero.
    if (length > 0) nx /= length, ny /= length, nz /= length;
    out += "  facet normal " + plateNumber(nx) + " " + plateNumber(ny) + " " + plateNumber(nz) +
           "\n    outer loop\n";
    for (const auto* v : {&a, &b, &c})
      out += "      vertex " + plateNumber((*v)[0]) + " " + plateNumber((*v)[1]) + " " +
             plateNumber((*v)[2]) + "\n";
    out += "    endloop\n  endfacet\n";
  }
  return out + "endsolid sheet_metal\n";
}

// Expects the plate from which the solid was made, since thickness and hole count come from the
// plate and not the mesh. Vertices keep their order because the faces refer to them by zero-based
// index.
Json solidPreview(const PlateSolid& solid, const DrawingPlate& plate) {
  kit::JsonArrayBuilder vertices;
  for (const auto& [x, y, z] : solid.vertices) vertices.push(Json::array({x, y, z}));
  kit::JsonArrayBuilder faces;
  for (const auto& [a, b, c] : solid.faces) faces.push(Json::array({a, b, c}));
  return Json::object({{"status", "ready"},
                       {"vertices", std::move(vertices).build()},
                       {"faces", std::move(faces).build()},
                       {"metadata", Json::object({{"units", "mm"},
                                                  {"thicknessMm", plate.thickness.value_or(0)},
                                                  {"holes", static_cast<std::int64_t>(plate.holes.size())},
                                                  {"chordErrorMm", kPlateChordError}})}});
}

}  // namespace talvaris::localbackend
