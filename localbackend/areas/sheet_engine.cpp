// The stand-in's sheet engine: previews, STEP imports and the delivered part files.
#include "localbackend/areas/sheet_engine.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// Set only where the sanitizer's header was included, so that solidFiles uses its names only then.
// The feature test sits in an #if of its own because a compiler without __has_feature could not
// parse it on the same line as the defined check.
#define TALVARIS_SHEET_LSAN 1
#endif
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/pdf_font.h"
#include "localbackend/areas/preflight_compare.h"
#include "localbackend/temporary_folder.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using sheet_metal::SheetContour;
using sheet_metal::SheetCurve;
using sheet_metal::SheetSpecification;

// Bytes after base64 decoding, 2 * 1024 * 1024. A file of exactly this size is still accepted; one
// byte more is refused.
constexpr std::size_t kStepLimit = 2097152;

// A length with at most six decimals and no trailing zeros ("100", "12.5").
std::string lengthText(double value) {
  char text[40];
  // A value that would round to zero is made a plain zero first. Otherwise -0.0000001 would print
  // as "-0.000000" and end up as "-0".
  std::snprintf(text, sizeof text, "%.6f", std::fabs(value) < 5e-7 ? 0.0 : value);
  // The format always writes a decimal point, so stripping zeros stops there and cannot eat into
  // the whole part: 100 gives "100.000000", then "100.", then "100".
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

// Rounds to six decimals, so 1/3 becomes 0.333333. This keeps the noise of the arithmetic out of
// the documents and the hashes made from them.
Json pointJson(double x, double y) {
  return Json::array({std::round(x * 1e6) / 1e6, std::round(y * 1e6) / 1e6});
}

// The shoelace sum, positive for a counter-clockwise ring with y up. The corners (0,0), (2,0),
// (2,1), (0,1) give 4 / 2 = 2, and the reverse order gives -2. The last point is joined to the
// first, so the ring must not need its first point repeated.
double signedArea(const std::vector<kit::ui::Offset>& points) {
  double area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const kit::ui::Offset& a = points[i];
    const kit::ui::Offset& b = points[(i + 1) % points.size()];
    area += a.dx * b.dy - b.dx * a.dy;
  }
  return area / 2;
}

// Gives each contour in two forms: `curves` keep the true lines and arcs for the DXF and the
// solid, while `points` become the polygon used by the document, the SVG, the PDF and the area.
// The code below treats the first contour as the outline and the rest as holes.
std::vector<SheetContour> contoursOf(const Json& specification) {
  std::vector<SheetContour> contours = sheet_metal::sheetContours(specification);
  for (SheetContour& contour : contours) contour.points = sheet_metal::sheetPolygon(contour.points);
  return contours;
}

// What a delivery cannot be made of: no contours, or a contour of fewer than three points.
void requireDrawable(const std::vector<SheetContour>& contours) {
  if (contours.empty()) refuse("22023", "sheet.invalid_topology");
  for (const SheetContour& contour : contours) {
    if (contour.points.size() < 3) refuse("22023", "sheet.invalid_topology");
  }
}

// --- The geometry document --------------------------------------------------------------------------

Json sheetDocumentOf(const Json& spec, const std::vector<SheetContour>& contours) {
  // Each contour becomes a closed polyline of its polygon points, so a round hole is stored as
  // vertices here. The ids count from one: e1 is the outline and e2 the first hole. Every hole
  // belongs to the one "holes" feature.
  kit::JsonArrayBuilder entities;
  for (std::size_t i = 0; i < contours.size(); ++i) {
    kit::JsonArrayBuilder vertices;
    for (const kit::ui::Offset& p : contours[i].points) vertices.push(pointJson(p.dx, p.dy));
    entities.push(Json{{"id", "e" + std::to_string(i + 1)},
                       {"featureId", i == 0 ? "plate" : "holes"},
                       {"role", i == 0 ? "outer" : "hole"},
                       {"kind", "polyline"},
                       {"geometry", Json{{"vertices", std::move(vertices).build()}, {"closed", true}}}});
  }
  // The parent is simply the revision before: 3 names 2 as its parent, and 0 has none and gets
  // null.
  const std::int64_t revision = spec["revision"].asInt();
  const Json& thickness = spec["thickness"];
  // A missing, zero or negative thickness is written as null and not refused, so a sheet can be
  // previewed before its thickness is chosen. sheetDelivery asks for one only when a solid is
  // wanted.
  const Json thicknessValue = thickness.isNumber() && thickness.asDouble() > 0
                                  ? Json{{"id", "t"},
                                         {"value", thickness},
                                         {"unit", "mm"},
                                         {"origin", "user_input"},
                                         {"reviewStatus", "confirmed"},
                                         {"valueKind", "nominal_declared"},
                                         {"parents", Json::array()},
                                         {"evidence", Json::array()},
                                         {"uncertainty", nullptr}}
                                  : Json();
  kit::JsonObjectBuilder document;
  document.set("schemaId", "talvaris.geometry_document")
      .set("schemaVersion", 1)
      .set("documentId", spec["partId"])
      .set("revision", revision)
      .set("parentRevision", revision > 0 ? Json(revision - 1) : Json())
      .set("units", "mm")
      .set("status", "complete")
      .set("accuracyClass", "nominal")
      .set("productionSuitability", "not_evaluated")
      .set("documentHash", "")
      .set("geometryHash", "")
      .set("producer",
           Json{{"toolKey", "sheet_metal"}, {"productVersion", "2.1.2"}, {"engineVersion", "1.0.0"}})
      .set("coordinateSystem", Json{{"origin", Json::array({0, 0})},
                                    {"xAxis", Json::array({1, 0})},
                                    {"yAxis", Json::array({0, 1})}})
      .set("calibration", nullptr)
      .set("material", spec["material"].isString() ? spec["material"] : Json())
      .set("thickness", thicknessValue)
      .set("features", Json::array({Json{{"id", "plate"},
                                         {"kind", "polygon"},
                                         {"role", "outer"},
                                         {"parameters", Json::object()},
                                         {"options", Json::object()}},
                                    Json{{"id", "holes"},
                                         {"kind", "hole"},
                                         {"role", "hole"},
                                         {"parameters", Json::object()},
                                         {"options", Json::object()},
                                         {"baseFeatureId", "plate"}}}))
      .set("entities", std::move(entities).build())
      .set("dimensions", Json::array())
      .set("constraints", Json::array())
      .set("questions", Json::array())
      .set("derivations", Json::array())
      .set("sources", Json::array())
      .set("answers", Json::array())
      .set("history", Json::array());
  // The hashes are filled in last and in this order: the geometry hash is put into the document
  // before the document hash is computed from it. A field added after this point would not be
  // covered by either.
  Json built = document.build();
  built = kit::JsonObjectBuilder(built).set("geometryHash", geometry::geometryContentHash(built)).build();
  return kit::JsonObjectBuilder(built).set("documentHash", geometry::geometryDocumentHash(built)).build();
}

// --- The files --------------------------------------------------------------------------------------

// An R12 drawing: a hole that is one circle as a CIRCLE, every other contour as one closed POLYLINE whose
// arcs are bulges (an ellipse by its points); the outer on "OUTLINE", holes on "HOLES", units mm.
std::string partDxf(const std::vector<SheetContour>& contours) {
  std::string entities;
  for (std::size_t i = 0; i < contours.size(); ++i) {
    const std::string layer = i == 0 ? "OUTLINE" : "HOLES";
    // Works from the curves and not from the polygon, so arcs and circles stay exact in the
    // drawing.
    const std::vector<SheetCurve>& curves = contours[i].curves;
    // Only a contour made of a single circle can be a CIRCLE. It has no vertices, so the loop goes
    // on without the POLYLINE and SEQEND records.
    if (curves.size() == 1 && curves[0].kind == SheetCurve::Kind::circle) {
      entities += dxfGroup(0, "CIRCLE") + dxfGroup(8, layer) + dxfGroup(10, lengthText(curves[0].center.dx)) +
                  dxfGroup(20, lengthText(curves[0].center.dy)) + dxfGroup(30, "0.0") +
                  dxfGroup(40, lengthText(curves[0].radius));
      continue;
    }
    // Group 66 announces that vertices follow and group 70 marks the polyline as closed. The zero
    // point is required by the format and is not a corner of the part.
    entities += dxfGroup(0, "POLYLINE") + dxfGroup(8, layer) + dxfGroup(66, "1") + dxfGroup(10, "0.0") +
                dxfGroup(20, "0.0") + dxfGroup(30, "0.0") + dxfGroup(70, "1");
    // The bulge belongs to the vertex where an arc starts and describes the way to the next
    // vertex. It is left out for a straight side.
    const auto vertex = [&](kit::ui::Offset p, double bulge) {
      entities += dxfGroup(0, "VERTEX") + dxfGroup(8, layer) + dxfGroup(10, lengthText(p.dx)) +
                  dxfGroup(20, lengthText(p.dy)) + dxfGroup(30, "0.0");
      if (bulge != 0) entities += dxfGroup(42, lengthText(bulge));
    };
    // Each curve writes its start and not its end, because the end is the start of the next curve
    // and the closed flag joins the last one to the first. Curves must therefore follow one
    // another head to tail.
    for (const SheetCurve& curve : curves) {
      switch (curve.kind) {
        // A line of practically no length is skipped, as it would put two vertices on the same
        // spot.
        case SheetCurve::Kind::line:
          if (std::hypot(curve.end.dx - curve.start.dx, curve.end.dy - curve.start.dy) > 1e-7)
            vertex(curve.start, 0);
          break;
        case SheetCurve::Kind::arc:
          // The bulge is the tangent of a quarter of the sweep: a quarter turn gives tan(22.5°) =
          // 0.414214. A clockwise sweep is negative and so gives a negative bulge.
          vertex(curve.start, std::tan(curve.sweep / 4));
          break;
        case SheetCurve::Kind::circle:  // two half circles
          // A half circle has the bulge tan(45°) = 1. Two vertices, right and left of the centre,
          // make the full turn, since one vertex alone has no next point to bend towards.
          vertex({curve.center.dx + curve.radius, curve.center.dy}, 1);
          vertex({curve.center.dx - curve.radius, curve.center.dy}, 1);
          break;
        case SheetCurve::Kind::ellipse:
          for (const kit::ui::Offset& p : curve.samples) vertex(p, 0);
          break;
      }
    }
    entities += dxfGroup(0, "SEQEND") + dxfGroup(8, layer);
  }
  // Both layers are declared even when the part has no holes. Their names must match the ones
  // given to the entities above.
  return r12DxfFile({{"OUTLINE", 7}, {"HOLES", 1}}, entities);
}

// Moves the part to the corner of the view box and flips it, because y grows downwards in SVG:
// with y from 0 to 50, a point at 50 lands at 0. One unit of the view box is one millimetre. All
// contours share one path, so the even-odd rule leaves the holes open whichever way they run.
std::string partSvg(const std::vector<SheetContour>& contours, const kit::ui::Rect& box) {
  std::string path;
  for (const SheetContour& contour : contours) {
    for (std::size_t i = 0; i < contour.points.size(); ++i) {
      const kit::ui::Offset& p = contour.points[i];
      path += (i == 0 ? "M" : "L") + lengthText(p.dx - box.left) + " " + lengthText(box.bottom - p.dy) + " ";
    }
    path += "Z ";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         lengthText(box.width()) + "mm\" height=\"" + lengthText(box.height()) + "mm\" viewBox=\"0 0 " +
         lengthText(box.width()) + " " + lengthText(box.height()) +
         "\"><path fill=\"#e1ebf7\" fill-rule=\"evenodd\" " + "stroke=\"#34465c\" stroke-width=\"0.2\" d=\"" +
         path + "\"/></svg>\n";
}

// One page of the document settings' size and orientation: the part's name and data (material, thickness,
// quantity, size and scale, in figures and signs only: no language), then its contours within the margins
// below them, fitted or at the explicit scale (refused, "sheet.document_export_failed", when it overflows).
std::string partPdf(const Json& spec, const std::vector<SheetContour>& contours, const kit::ui::Rect& box) {
  // Points per millimetre, about 2.835, and the height in millimetres kept free for the three text
  // lines. Everything below is worked out in millimetres and converted only when written.
  constexpr double kPt = 72 / 25.4, kHeader = 22;
  // A value that is neither text nor a number, such as a thickness not yet set, is shown as a
  // dash.
  const auto text = [](const Json& value) {
    if (value.isString()) return std::string(value.asString());
    if (value.isNumber()) return lengthText(value.asDouble());
    return std::string("-");
  };
  const Json& settings = spec["documentSettings"];
  // Settings other than "A3" and "portrait" fall back to A4 and landscape, so missing settings
  // still give a page.
  const bool a3 = settings["pageSize"] == Json("A3");
  const bool portrait = settings["orientation"] == Json("portrait");
  const double shortSide = a3 ? 297 : 210, longSide = a3 ? 420 : 297;
  const double pageW = portrait ? shortSide : longSide, pageH = portrait ? longSide : shortSide;
  const double margin = settings["margins"].isNumber() ? settings["margins"].asDouble() : 10;
  // On a landscape A4 page with margins of 10 this leaves 297 - 20 = 277 by 210 - 20 - 22 = 168
  // mm.
  const double areaW = pageW - 2 * margin, areaH = pageH - 2 * margin - kHeader;
  // A part without width or height would otherwise divide by zero when fitted.
  const double partW = std::max(box.width(), 1e-6), partH = std::max(box.height(), 1e-6);
  const bool fit = settings["scaleMode"] != Json("explicit");
  // The tighter direction decides. A part of 554 by 100 mm on that A4 area gets the smaller of 0.5
  // and 1.68, so it is drawn at 0.5. A small part is enlarged in the same way.
  const double s = fit ? std::min(areaW / partW, areaH / partH) : settings["scale"].asDouble();
  // The small allowance lets a part that exactly fills the area pass despite rounding. A fitted
  // part needs no check, as its scale comes from the area.
  if (!fit && (partW * s > areaW + 1e-6 || partH * s > areaH + 1e-6))
    refuse("22023", "sheet.document_export_failed");
  // Written with the 1 on the smaller side: a scale of 2 reads "2 : 1" and 0.5 reads "1 : 2". The
  // figure is rounded to three decimals for the text only; the drawing uses the full value.
  const std::string scale = s >= 1 ? lengthText(std::round(s * 1000) / 1000) + " : 1"
                                   : "1 : " + lengthText(std::round(1000 / s) / 1000);
  const std::vector<std::string> lines{
      text(spec["name"]),
      text(spec["material"]) + "   t " + text(spec["thickness"]) + " mm   \u00d7 " + text(spec["quantity"]),
      lengthText(box.width()) + " \u00d7 " + lengthText(box.height()) + " mm   " + scale};
  // The first baseline lies 5 mm below the top margin and the lines are 16 points apart. The third
  // is then about 16.3 mm down, within the height kept for the header.
  std::string content =
      "BT /F1 12 Tf " + lengthText(margin * kPt) + " " + lengthText((pageH - margin - 5) * kPt) + " Td 16 TL";
  for (const std::string& line : lines) content += " " + pdfText(line, 100) + " Tj T*";
  content += " ET\n";
  // Centred in the drawing area, y up as drawn.
  const double left = margin + (areaW - partW * s) / 2, bottom = margin + (areaH - partH * s) / 2;
  // Sets the outline colour, the fill colour and the line width. They have to come before the path
  // is begun.
  content += "0.2 0.27 0.36 RG 0.88 0.92 0.97 rg 0.8 w\n";
  for (const SheetContour& contour : contours) {
    for (std::size_t i = 0; i < contour.points.size(); ++i) {
      const kit::ui::Offset& p = contour.points[i];
      // PDF has y pointing up like the part, so the smallest y, held in box.top, goes to the
      // bottom edge and nothing is flipped as it is for the SVG.
      content += lengthText((left + (p.dx - box.left) * s) * kPt) + " " +
                 lengthText((bottom + (p.dy - box.top) * s) * kPt) + (i == 0 ? " m\n" : " l\n");
    }
    content += "h\n";
  }
  // Paints all contours as one path with the even-odd rule, which keeps the holes open. Painting
  // inside the loop would fill each hole instead.
  content += "B*\n";
  return pdfOfPages({content}, pageW * kPt, pageH * kPt, "1.4");
}

// Opened as binary because the STL is not text and line-end translation would damage it.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A contour's wire of true lines, arcs and circles (an ellipse by its points), turned to run
// counter-clockwise or not.
TopoDS_Wire wireOf(const SheetContour& contour, bool counterClockwise) {
  // Collects loose edges first. Neighbours share no vertices until the fix step at the end joins
  // them.
  Handle(ShapeExtend_WireData) wire = new ShapeExtend_WireData;
  const auto point = [](kit::ui::Offset p) { return gp_Pnt(p.dx, p.dy, 0); };
  const auto line = [&](kit::ui::Offset a, kit::ui::Offset b) {
    // Coincident points give no edge in OpenCascade, so a side of practically no length is skipped
    // and the gap is left to the fix step.
    if (std::hypot(b.dx - a.dx, b.dy - a.dy) > 1e-7)
      wire->Add(BRepBuilderAPI_MakeEdge(point(a), point(b)).Edge());
  };
  for (const SheetCurve& curve : contour.curves) {
    switch (curve.kind) {
      case SheetCurve::Kind::line:
        line(curve.start, curve.end);
        break;
      case SheetCurve::Kind::arc: {
        // About -Z a clockwise sweep runs with the parameter.
        const bool clockwise = curve.sweep < 0;
        // An arc is built with its parameter growing, so a clockwise one is drawn on a circle seen
        // from below, where angles change sign. Start 30° and sweep -90° become -30° to 60° about
        // -Z, which is 30° to -60° seen from above.
        const gp_Circ circle(gp_Ax2(point(curve.center), clockwise ? -gp::DZ() : gp::DZ(), gp::DX()),
                             curve.radius);
        const double from = clockwise ? -curve.startAngle : curve.startAngle;
        wire->Add(BRepBuilderAPI_MakeEdge(circle, from, from + std::fabs(curve.sweep)).Edge());
        break;
      }
      case SheetCurve::Kind::circle:
        wire->Add(
            BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(point(curve.center), gp::DZ()), curve.radius)).Edge());
        break;
      case SheetCurve::Kind::ellipse:
        // The last sample is joined to the first, so the samples need not repeat their starting
        // point.
        for (std::size_t i = 0; i < curve.samples.size(); ++i)
          line(curve.samples[i], curve.samples[(i + 1) % curve.samples.size()]);
        break;
    }
  }
  // Ends written to a micrometre meet within a tenth of one.
  ShapeFix_Wire fix;
  fix.Load(wire);
  fix.FixConnected(1e-4);
  const TopoDS_Wire built = fix.WireAPIMake();
  if (built.IsNull()) refuse("22023", "sheet.invalid_topology");
  // The sign of the polygon's area tells which way the contour runs, and the wire is reversed only
  // when that is not the way asked for. This relies on the points and the curves running in the
  // same direction.
  if ((signedArea(contour.points) > 0) == counterClockwise) return built;
  return TopoDS::Wire(built.Reversed());
}

// Holds the contents and not paths, because the files are written to a temporary folder that is
// local to solidFiles.
struct SolidFiles {
  std::string step;
  std::string stl;
};

// The outline's face (holes open) extruded by the thickness, written as STEP (mm) and binary STL.
SolidFiles solidFiles(const std::vector<SheetContour>& contours, double thickness) {
  silenceOpenCascade();
#ifdef TALVARIS_SHEET_LSAN
  // OpenCascade's STEP and STL writers keep tables of their own for the life of the process.
  const __lsan::ScopedDisabler keptByOpenCascade;
#endif
  // Only OpenCascade's own failures are caught, and they become the same refusal as a shape that
  // cannot be built. The refusals made inside the block are not turned into something else.
  try {
    // The outline runs counter-clockwise and the holes clockwise. The opposite direction tells
    // OpenCascade that the material lies outside a hole, so the holes go right through the
    // extruded solid.
    BRepBuilderAPI_MakeFace face(gp_Pln(gp::XOY()), wireOf(contours[0], true));
    for (std::size_t i = 1; i < contours.size(); ++i) face.Add(wireOf(contours[i], false));
    if (!face.IsDone()) refuse("22023", "sheet.invalid_topology");
    // The plate lies on z = 0 and grows upwards to the thickness, which the caller has checked to
    // be positive.
    const TopoDS_Shape solid = BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, thickness)).Shape();
    TemporaryFolder folder;
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPControl_Writer writer;
    if (writer.Transfer(solid, STEPControl_AsIs) != IFSelect_RetDone ||
        writer.Write((folder.path() / "part.step").string().c_str()) != IFSelect_RetDone) {
      refuse("22023", "sheet.invalid_topology");
    }
    // The STL writer only writes triangles already stored on the shape, so the meshing must come
    // first. 0.02 is the allowed distance in millimetres between a triangle and the true surface.
    // The STEP file needs no mesh, as it carries the exact surfaces.
    BRepMesh_IncrementalMesh mesh(solid, 0.02);
    StlAPI_Writer stl;
    stl.ASCIIMode() = Standard_False;
    if (!stl.Write(solid, (folder.path() / "part.stl").string().c_str()))
      refuse("22023", "sheet.invalid_topology");
    return {readAll(folder.path() / "part.step"), readAll(folder.path() / "part.stl")};
  } catch (const Standard_Failure&) {
    refuse("22023", "sheet.invalid_topology");
  }
}

// A missing list counts as asking for nothing. The names are compared exactly, so "PDF" does not
// ask for "pdf".
bool asks(const Json& formats, std::string_view format) {
  return formats.isArray() && std::any_of(formats.elements().begin(), formats.elements().end(),
                                          [&](const Json& f) { return f == Json(format); });
}

// The parser's message becomes the refusal's code, so the caller learns which rule the
// specification broke. Nothing is returned after refuse, which is relied on not to come back.
SheetSpecification readOrRefuse(const Json& json) {
  try {
    return SheetSpecification::fromJson(json);
  } catch (const kit::FormatError& error) {
    refuse("22023", error.what());
  }
}

// --- Imports ----------------------------------------------------------------------------------------

Json engineRefusal(const std::string& code) {
  // Previews and imports answer a problem with a normal reply whose "ok" is false, whereas
  // deliveries go through refuse.
  return Json{{"ok", false}, {"apiVersion", 1}, {"code", code}};
}

// Douglas-Peucker: the points of [first, last] kept within `tolerance` of the polyline through them.
void simplify(const std::vector<StepPoint>& points, std::size_t first, std::size_t last, double tolerance,
              std::vector<StepPoint>& out) {
  const StepPoint& a = points[first];
  const StepPoint& b = points[last];
  // When both ends coincide there is no line to measure from, so the distance to that one point is
  // used.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  double farthest = 0;
  std::size_t at = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    const StepPoint& p = points[i];
    // The cross product divided by the chord's length is the distance to the line. For a chord
    // from (0,0) to (10,0) and the point (5,3) it is 30 / 10 = 3.
    const double d = length > 0 ? std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / length
                                : std::hypot(p.x - a.x, p.y - a.y);
    if (d > farthest) farthest = d, at = i;
  }
  // Adds only the first point of the stretch. The last one is added as the first point of the next
  // stretch, so a split point is not written twice, and the caller must see to the final end
  // itself.
  if (farthest <= tolerance) {
    out.push_back(a);
    return;
  }
  // The split point lies strictly between the ends, so both halves are shorter and the recursion
  // comes to an end.
  simplify(points, first, at, tolerance, out);
  simplify(points, at, last, tolerance, out);
}

// A closed ring with the points that lie within 0.02 mm of their neighbours' chord dropped.
std::vector<StepPoint> simplified(std::vector<StepPoint> points) {
  // With three points or fewer there is nothing to drop without losing the shape.
  if (points.size() < 4) return points;
  // A ring has no ends, so it is cut into two chains at its first point and the point farthest
  // from it. Starting and ending both at the first point would leave no chord to measure against.
  // These two points are kept even if they lie in the middle of a straight side.
  std::size_t opposite = 0;
  double farthest = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = std::hypot(points[i].x - points[0].x, points[i].y - points[0].y);
    if (d > farthest) farthest = d, opposite = i;
  }
  // Repeats the first point so the second chain can run back to it. simplify leaves out the end of
  // a chain, so the repeat does not reach the result.
  points.push_back(points.front());
  std::vector<StepPoint> out;
  simplify(points, 0, opposite, 0.02, out);
  simplify(points, opposite, points.size() - 1, 0.02, out);
  return out;
}

// A ring as profile segments: one circle when its points lie on one, else its edges (simplified) as lines.
Json profileContour(const std::string& id, const StepRing& ring, double dx, double dy) {
  // Neighbours closer than 1e-6 are merged first, as a repeated point would shift the mean and add
  // to the point count used to recognise a circle.
  std::vector<StepPoint> points;
  for (const StepPoint& p : ring) {
    if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > 1e-6)
      points.push_back(p);
  }
  // The ring may also repeat its first point at the end. One point is kept in any case, because
  // the mean below divides by the count.
  while (points.size() > 1 &&
         std::hypot(points.front().x - points.back().x, points.front().y - points.back().y) <= 1e-6)
    points.pop_back();
  // The mean of the points is the centre of a circle whose points are evenly spread. The spread of
  // the distances from it then tells whether the ring is round.
  double cx = 0, cy = 0;
  for (const StepPoint& p : points) cx += p.x, cy += p.y;
  cx /= static_cast<double>(points.size());
  cy /= static_cast<double>(points.size());
  double low = INFINITY, high = 0;
  for (const StepPoint& p : points) {
    const double r = std::hypot(p.x - cx, p.y - cy);
    low = std::min(low, r), high = std::max(high, r);
  }
  kit::JsonArrayBuilder segments;
  // The corners of a square or an octagon are also equally far from the centre, so at least 16
  // points are required. The radii may differ by 2 percent of the largest: with 5 mm the smallest
  // may be 4.9 mm, and the circle gets the middle, 4.95 mm.
  if (points.size() >= 16 && high - low <= 0.02 * high) {
    segments.push(Json{{"id", "s0"},
                       {"kind", "circle"},
                       {"center", pointJson(cx - dx, cy - dy)},
                       {"radius", (low + high) / 2}});
  } else {
    points = simplified(std::move(points));
    for (std::size_t i = 0; i < points.size(); ++i) {
      const StepPoint& a = points[i];
      // The last point is joined to the first, which closes the contour.
      const StepPoint& b = points[(i + 1) % points.size()];
      segments.push(Json{{"id", "s" + std::to_string(i)},
                         {"kind", "line"},
                         {"start", pointJson(a.x - dx, a.y - dy)},
                         {"end", pointJson(b.x - dx, b.y - dy)}});
    }
  }
  return Json{{"id", id}, {"segments", std::move(segments).build()}};
}

Json importReply(const Json& request) {
  const Json& payload = request["payload"];
  const Json& consent = payload["consent"];
  // Checked before the file is looked at. Only the boolean true counts as consent, not a text or a
  // number, and it must be given for this purpose.
  if (consent["accepted"] != Json(true) || consent["purpose"] != Json("sheet.step_import"))
    return engineRefusal("sheet.consent_required");
  const Json& source = payload["source"];
  std::string bytes;
  try {
    bytes = kit::base64Decode(source["bytesBase64"].isString() ? source["bytesBase64"].asString() : "");
  } catch (const kit::FormatError&) {
    return engineRefusal("sheet.invalid_step_source");
  }
  // The limit applies to the decoded file, which is smaller than its base64 text.
  if (bytes.empty() || bytes.size() > kStepLimit) return engineRefusal("sheet.input_limit");
  const std::string digest = kit::sha256Hex(std::string_view(bytes));
  // The digest sent along must match the bytes that arrived, so a file damaged or cut on the way
  // is not imported. It is compared as text in the form sha256Hex writes.
  if (source["sha256"] != Json(digest)) return engineRefusal("sheet.invalid_step_source");
  Json sent;
  try {
    // Reading the specification and writing it back gives its normal form, on which the imported
    // one is built.
    sent = SheetSpecification::fromJson(payload["specification"]).toJson();
  } catch (const kit::FormatError& error) {
    return engineRefusal(error.what());
  }
  const StepOutline outline = readStepOutline(bytes, "xy");
  if (!outline.failure.empty()) return engineRefusal("sheet.import_step.unreadable");
  // Only a flat plate in millimetres can become a sheet. With the first ring as the outline, 41
  // rings allow up to 40 holes. The thickness test is written as a negation so that a value that
  // is not a number is refused too.
  if (!outline.prism || outline.unit != "mm" || outline.rings.size() > 41 || !(outline.thickness > 0))
    return engineRefusal("sheet.import_step.not_flat");
  // The lower left corner of the outline becomes the origin. Holes are moved by the same amount
  // and so keep their place: with an outline starting at (15, 20), a hole at (40, 30) goes to (25,
  // 10).
  double dx = INFINITY, dy = INFINITY;
  for (const StepPoint& p : outline.rings[0]) dx = std::min(dx, p.x), dy = std::min(dy, p.y);
  kit::JsonArrayBuilder holes;
  for (std::size_t i = 1; i < outline.rings.size(); ++i)
    holes.push(profileContour("cut_h" + std::to_string(i), outline.rings[i], dx, dy));
  // Keeps where the profile came from: the size and digest of the file as received, and a frame
  // whose origin is the shift taken away above, so the position in the STEP file is not lost.
  const Json profile{{"schemaVersion", 1},
                     {"units", "mm"},
                     {"outer", profileContour("outer", outline.rings[0], dx, dy)},
                     {"holes", std::move(holes).build()},
                     {"source", Json{{"safeFileName", source["safeFileName"]},
                                     {"mimeType", "model/step"},
                                     {"byteLength", static_cast<std::int64_t>(bytes.size())},
                                     {"sha256", digest},
                                     {"sourceUnits", Json::array({"millimetre"})}}},
                     {"frame", Json{{"originMm", Json::array({dx, dy, 0})},
                                    {"xAxis", Json::array({1, 0, 0})},
                                    {"yAxis", Json::array({0, 1, 0})},
                                    {"normal", Json::array({0, 0, 1})}}}};
  kit::JsonObjectBuilder imported(sheet_metal::upgradeSheetLive(sent));
  // The import replaces the shape. The drawn outline, cuts, patterns and placements are cleared so
  // that the profile is the only geometry, and the thickness is taken from the file. The revision
  // goes up by one, so 4 becomes 5, and the document will name 4 as its parent.
  imported.set("revision", sent["revision"].asInt() + 1)
      .set("outer", nullptr)
      .set("cuts", Json::array())
      .set("patterns", Json::array())
      .set("placements", Json::array())
      .set("thickness", std::round(outline.thickness * 1e6) / 1e6)
      .set("importedProfile", profile);
  Json specification;
  try {
    // The built specification has to pass the same reading as one sent in. A shape that breaks its
    // rules is reported as not flat, because the sent part was accepted above and the fault lies
    // in the imported outline.
    specification = SheetSpecification::fromJson(imported.build()).toJson();
  } catch (const kit::FormatError&) {
    return engineRefusal("sheet.import_step.not_flat");
  }
  return Json{{"ok", true},
              {"apiVersion", 1},
              {"specification", specification},
              {"document", sheetDocumentOf(specification, contoursOf(specification))}};
}

}  // namespace

// Builds the document without reading or checking the specification first, so it expects one that
// is already in its normal form.
Json sheetGeometryDocument(const Json& specification) {
  return sheetDocumentOf(specification, contoursOf(specification));
}

Json sheetEngineReply(const Json& request) {
  // The version and the payload are checked first, as the fields read below depend on both.
  if (!request.isObject() || request["apiVersion"] != Json(1) || !request["payload"].isObject())
    return engineRefusal("sheet.invalid_specification");
  const Json& operation = request["operation"];
  if (operation == Json("import_step")) return importReply(request);
  if (operation != Json("preview")) return engineRefusal("sheet.invalid_specification");
  Json spec;
  try {
    // The reply carries the specification in its normal form, which may differ from the text that
    // was sent, and the document is built from that same form.
    spec = SheetSpecification::fromJson(request["payload"]["specification"]).toJson();
  } catch (const kit::FormatError& error) {
    return engineRefusal(error.what());
  }
  const std::vector<SheetContour> contours = contoursOf(spec);
  // A preview insists only on a drawable outline, while a delivery also refuses a hole of fewer
  // than three points.
  if (contours.empty() || contours[0].points.size() < 3) return engineRefusal("sheet.invalid_topology");
  return Json{{"ok", true},
              {"apiVersion", 1},
              {"specification", spec},
              {"document", sheetDocumentOf(spec, contours)}};
}

SheetDelivery sheetDelivery(const Json& payload) {
  const SheetSpecification spec = readOrRefuse(payload["specification"]);
  const Json& json = spec.toJson();
  const Json& formats = json["exportFormats"];
  // Refused before anything is built, so the caller gets no partial delivery with one format
  // silently left out.
  if (asks(formats, "skp")) refuse("22023", "sheet.skp_native_unavailable");
  const std::vector<SheetContour> contours = contoursOf(json);
  requireDrawable(contours);
  // One box for both the PDF and the SVG, so the size stated in each is the same.
  const kit::ui::Rect box = sheet_metal::sheetBounds(contours);
  SheetDelivery delivery{.specification = json, .document = sheetDocumentOf(json, contours)};
  // The outline drawing is delivered whatever formats are asked for, as are the two JSON files at
  // the end.
  delivery.files.push_back({"outline", "part.dxf", "application/dxf", partDxf(contours)});
  const bool solid = asks(formats, "step") || asks(formats, "stl");
  // STEP and STL come from one solid, so it is built once if either is asked for and not at all
  // otherwise.
  if (solid) {
    const Json& thickness = json["thickness"];
    // Flat files can do without a thickness, so its absence is refused only here, where there
    // would be nothing to extrude.
    if (!thickness.isNumber() || !(thickness.asDouble() > 0)) refuse("22023", "sheet.thickness_required");
    SolidFiles files = solidFiles(contours, thickness.asDouble());
    if (asks(formats, "step"))
      delivery.files.push_back({"part-step", "part.step", "model/step", std::move(files.step)});
    if (asks(formats, "stl"))
      delivery.files.push_back({"part-stl", "part.stl", "model/stl", std::move(files.stl)});
  }
  if (asks(formats, "pdf"))
    delivery.files.push_back({"part-pdf", "part.pdf", "application/pdf", partPdf(json, contours, box)});
  if (asks(formats, "svg"))
    delivery.files.push_back({"part-svg", "part.svg", "image/svg+xml", partSvg(contours, box)});
  delivery.files.push_back(
      {"specification", "specification.json", "application/json", kit::json::compact(json)});
  // Written from the document already held in the delivery, so the file and the returned document
  // carry the same hashes.
  delivery.files.push_back(
      {"geometry", "geometry.json", "application/json", kit::json::compact(delivery.document)});
  return delivery;
}

}  // namespace talvaris::localbackend
