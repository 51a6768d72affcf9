// The DXF-to-document stand-in: sources kept per caller, the drawing read with libdxflib, laid out on the
// page and written as SVG and PDF.
#include "localbackend/areas/dxf_document.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <vector>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/dxf_counts.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"
#include "src/tools/geometry/dxf_text.h"

namespace talvaris::localbackend {

namespace dxfdoc {

using kit::Json;
using kit::backend::testing::FakeBackend;

// Reads a stored DXF into per-layer point chains, fits them on an A4 or A3 page and writes that
// page as SVG or PDF with a JSON report. Both entry points validate the request, get the source
// bytes, then run readDrawing, layOut, a writer and reportOf in that order. An inspection stores
// the bytes under the caller; the other operations and the export find them again by source id and
// hash, so an inspection has to come first. Problems with the drawing or page travel as a Refusal,
// which the entry points turn into an issue code.
constexpr std::size_t kEntityLimit = 100000;
// Compared with raw drawing units, before any conversion to millimetres; a coordinate of exactly
// 1e9 still passes.
constexpr double kCoordinateLimit = 1e9;

struct Point {
  double x = 0;
  double y = 0;
};

struct Layer {
  std::string name;
  bool off = false;
  bool frozen = false;
};

// The neutral form between libdxflib and the page. Chains are open point lists in drawing units; a
// closed shape repeats its first point at the end. Both maps are sorted by key, so the order of
// drawn chains and reported issues doesn't depend on the order in the file.
struct Drawing {
  std::vector<Layer> layers;
  std::map<std::string, std::vector<std::vector<Point>>> chains;   // per layer
  std::map<std::pair<std::string, std::string>, int> unsupported;  // (type, layer) -> count
  int insunits = 0;
  std::size_t entities = 0;
  bool coordinatesValid = true;
};

// Receives libdxflib's callbacks while it parses. Lines, arcs and circles come as one call, but a
// polyline comes as a header followed by vertices, so it is held in polyline_ until something ends
// it. Each entity callback here therefore calls finish() before doing its own work.
class Collector final : public DL_CreationAdapter {
 public:
  Drawing drawing;

  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$INSUNITS") drawing.insunits = value;
  }
  void addLayer(const DL_LayerData& data) override {
    // The first definition of a layer name wins; later duplicates are ignored.
    for (const Layer& l : drawing.layers) {
      if (l.name == data.name) return;
    }
    // A negative colour number marks a layer as switched off, and bit 1 of the flags marks it
    // frozen.
    drawing.layers.push_back({data.name, data.off || getAttributes().getColor() < 0, (data.flags & 1) != 0});
  }
  void addLine(const DL_LineData& data) override {
    finish();
    add({{data.x1, data.y1}, {data.x2, data.y2}});
  }
  void addArc(const DL_ArcData& data) override {
    finish();
    // Angles are in degrees, counterclockwise. An arc from 350 to 10 gives -340, which becomes a
    // sweep of 20; equal angles give 0, which becomes a full turn of 360.
    double sweep = data.angle2 - data.angle1;
    while (sweep <= 0) sweep += 360;
    add(arc(data.cx, data.cy, data.radius, data.angle1, sweep));
  }
  void addCircle(const DL_CircleData& data) override {
    finish();
    add(arc(data.cx, data.cy, data.radius, 0, 360));
  }
  void addPolyline(const DL_PolylineData& data) override {
    finish();
    polyline_.emplace();
    closed_ = (data.flags & 1) != 0;
  }
  void addVertex(const DL_VertexData& data) override {
    // A vertex that arrives with no polyline open is dropped.
    if (polyline_) polyline_->push_back({data.x, data.y});
  }
  void endSequence() override { finish(); }
  void addText(const DL_TextData&) override { skip("TEXT"); }
  void addMText(const DL_MTextData&) override { skip("MTEXT"); }
  void addInsert(const DL_InsertData&) override { skip("INSERT"); }
  void addSpline(const DL_SplineData&) override { skip("SPLINE"); }
  void addEllipse(const DL_EllipseData&) override { skip("ELLIPSE"); }
  void addHatch(const DL_HatchData&) override { skip("HATCH"); }
  void addImage(const DL_ImageData&) override { skip("IMAGE"); }

  // Ends a polyline still open (an LWPOLYLINE has no end marker).
  void finish() {
    if (!polyline_) return;
    std::vector<Point> points = std::move(*polyline_);
    // Moving the points out leaves the optional engaged, so it must be reset, or the next finish()
    // would handle the same polyline again.
    polyline_.reset();
    // Closing is done by repeating the first point: a closed square of four vertices becomes a
    // chain of five.
    if (closed_ && !points.empty()) points.push_back(points.front());
    if (points.size() >= 2) add(std::move(points));
  }

 private:
  static std::vector<Point> arc(double cx, double cy, double r, double startDegrees, double sweepDegrees) {
    std::vector<Point> points;
    // Written as a negation so that a NaN radius is caught along with zero and negative ones. The
    // empty result is then dropped by add() and not counted as an entity.
    if (!(r > 0)) return points;
    // One segment per 6 degrees, but at least 8: a circle gets 60 segments, a 90 degree arc 15,
    // and a 20 degree arc 8 instead of 4. The loop includes the last step, so there is one point
    // more than segments.
    const int steps = std::max(8, static_cast<int>(std::ceil(sweepDegrees / 6)));
    for (int i = 0; i <= steps; ++i) {
      const double a = (startDegrees + sweepDegrees * i / steps) * std::numbers::pi / 180;
      points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
  }
  void add(std::vector<Point> points) {
    if (points.size() < 2) return;
    ++drawing.entities;
    // Only a flag is set here. A Refusal thrown from inside a callback would be swallowed by the
    // catch-all in readDrawing and come out as invalid_dxf instead of coordinate_limit.
    for (const Point& p : points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > kCoordinateLimit ||
          std::abs(p.y) > kCoordinateLimit)
        drawing.coordinatesValid = false;
    }
    drawing.chains[getAttributes().getLayer()].push_back(std::move(points));
  }
  // Content that can't be drawn is still counted, towards the entity limit and per type and layer,
  // so that the report can list it and an export can refuse it.
  void skip(const std::string& type) {
    finish();
    ++drawing.entities;
    ++drawing.unsupported[{type, getAttributes().getLayer()}];
  }

  std::optional<std::vector<Point>> polyline_;
  bool closed_ = false;
};

struct Refusal {
  std::string code;
};

// The checks run from cheap to costly. The count check must precede the parse, because the library
// allocates memory by the counts it reads.
Drawing readDrawing(const std::string& bytes) {
  if (bytes.find("AutoCAD Binary DXF") == 0) throw Refusal{"dxf_document.binary_dxf_unsupported"};
  // A whole text DXF (its groups in pairs, its sections closed, its entities and its EOF) whose counts fit
  // in its bytes.
  if (!geometry::isCompleteTextDxf(bytes) || !dxfCountsFit(bytes)) throw Refusal{"dxf_document.invalid_dxf"};
  Collector collector;
  std::istringstream in(bytes);
  DL_Dxf dxf;
  bool read = false;
  try {
    read = dxf.in(in, &collector);
    // A polyline that is the last entity has no later callback to end it, so it would be lost
    // without this call.
    collector.finish();
  } catch (...) {
    read = false;
  }
  if (!read) throw Refusal{"dxf_document.invalid_dxf"};
  Drawing& drawing = collector.drawing;
  // Both limits are tested after the whole file is read, and the entity limit is reported first
  // when both are exceeded.
  if (drawing.entities > kEntityLimit) throw Refusal{"dxf_document.entity_limit"};
  if (!drawing.coordinatesValid) throw Refusal{"dxf_document.coordinate_limit"};
  // Layers used by entities but missing from the table still show.
  for (const auto& entry : drawing.chains) {
    const std::string& name = entry.first;
    // Such a layer is added as neither off nor frozen, so the default selection includes it. A
    // layer holding nothing but unsupported entities isn't added.
    if (std::none_of(drawing.layers.begin(), drawing.layers.end(),
                     [&](const Layer& l) { return l.name == name; }))
      drawing.layers.push_back({name, false, false});
  }
  return drawing;
}

// Any other unit name, millimetres included, counts as 1.
double millimetresPer(const std::string& unit) {
  if (unit == "in") return 25.4;
  if (unit == "ft") return 304.8;
  if (unit == "cm") return 10;
  if (unit == "m") return 1000;
  return 1;
}

std::optional<std::string> unitOfCode(int code) {
  return dxf_to_document::dxfUnitOfCode(Json(code));
}

std::string number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  return text;
}

// The drawing on its page: polylines in millimetres from the page's top left.
struct Layout {
  double pageWidth = 0;
  double pageHeight = 0;
  // Drawing millimetres per page millimetre: 50 means 1:50, and a value below 1 means the drawing
  // is enlarged.
  double denominator = 1;
  std::vector<std::vector<Point>> chains;
};

// An explicit list is taken as it stands, so it can name layers that are off or frozen, and an
// empty list selects nothing. Without a list, the visible layers are taken.
std::vector<std::string> selectedLayers(const Drawing& drawing, const Json& settings) {
  std::vector<std::string> selected;
  if (settings["layers"].isArray()) {
    for (const Json& name : settings["layers"].elements()) {
      if (name.isString()) selected.emplace_back(name.asString());
    }
    return selected;
  }
  for (const Layer& layer : drawing.layers) {
    if (!layer.off && !layer.frozen) selected.push_back(layer.name);
  }
  return selected;
}

Layout layOut(const Drawing& drawing, const Json& settings) {
  Layout layout;
  const bool a3 = settings["pageSize"] == Json("A3");
  const double shortSide = a3 ? 297 : 210;
  const double longSide = a3 ? 420 : 297;
  const bool landscape = settings["orientation"] == Json("landscape");
  layout.pageWidth = landscape ? longSide : shortSide;
  layout.pageHeight = landscape ? shortSide : longSide;
  const double margin = settings["margins"].asDouble();
  const std::optional<std::string> unit =
      settings["unitOverride"].isString()
          ? std::optional<std::string>(std::string(settings["unitOverride"].asString()))
          : unitOfCode(drawing.insunits);
  const bool explicitScale = settings["scaleMode"] == Json("explicit");
  // A fixed scale relates real sizes to the page, so it needs a unit. Fitting doesn't: the unit
  // factor cancels out, and 1 is used when the unit is unknown.
  if (explicitScale && !unit) throw Refusal{"dxf_document.units_required"};
  const double perUnit = unit ? millimetresPer(*unit) : 1;
  const std::vector<std::string> selected = selectedLayers(drawing, settings);
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  std::vector<std::vector<Point>> chains;
  for (const std::string& name : selected) {
    const auto found = drawing.chains.find(name);
    if (found == drawing.chains.end()) continue;
    for (const std::vector<Point>& chain : found->second) {
      chains.push_back(chain);
      for (const Point& p : chain) {
        minX = std::min(minX, p.x * perUnit), maxX = std::max(maxX, p.x * perUnit);
        minY = std::min(minY, p.y * perUnit), maxY = std::max(maxY, p.y * perUnit);
      }
    }
  }
  // With no chains the extents still hold their extreme starting values, so the layout returns
  // with its page size alone. Callers recognise an empty view by the empty chain list.
  if (chains.empty()) return layout;
  const double areaWidth = layout.pageWidth - 2 * margin;
  const double areaHeight = layout.pageHeight - 2 * margin;
  // A purely horizontal or vertical drawing has no extent in one direction; the floor keeps the
  // divisions below from dividing by zero.
  const double width = std::max(maxX - minX, 1e-9);
  const double height = std::max(maxY - minY, 1e-9);
  double factor = 0;
  if (explicitScale) {
    layout.denominator = settings["scale"].asDouble();
    factor = 1 / layout.denominator;
    // The small tolerance lets a drawing that fills the printable area exactly pass despite
    // rounding.
    if (width * factor > areaWidth + 1e-9 || height * factor > areaHeight + 1e-9)
      throw Refusal{"dxf_document.page_too_small"};
  } else {
    // The tighter direction decides. For 160 x 80 mm on upright A4 with margins of 10, the area is
    // 190 x 277, so the factor is min(1.1875, 3.4625) = 1.1875 and the denominator about 0.84.
    factor = std::min(areaWidth / width, areaHeight / height);
    layout.denominator = 1 / factor;
  }
  // Centred in the printable area, y up in the drawing and down on the page.
  const double left = margin + (areaWidth - width * factor) / 2;
  const double top = margin + (areaHeight - height * factor) / 2;
  for (const std::vector<Point>& chain : chains) {
    std::vector<Point> placed;
    // In that example left is 10 and top is 10 + (277 - 95) / 2 = 101, so the drawing's upper edge
    // lands at 101 and its lower edge at 196.
    for (const Point& p : chain)
      placed.push_back({left + (p.x * perUnit - minX) * factor, top + (maxY - p.y * perUnit) * factor});
    layout.chains.push_back(std::move(placed));
  }
  return layout;
}

// The viewBox has the same numbers as the page size in millimetres, so path coordinates and the
// stroke width are millimetres as well.
std::string svgOf(const Layout& layout) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(layout.pageWidth) + "mm\" height=\"" + number(layout.pageHeight) + "mm\" viewBox=\"0 0 " +
      number(layout.pageWidth) + " " + number(layout.pageHeight) +
      "\">\n<rect width=\"100%\" height=\"100%\" "
      "fill=\"#ffffff\"/>\n<g fill=\"none\" stroke=\"#000000\" stroke-width=\"0.25\" "
      "stroke-linecap=\"round\">\n";
  for (const std::vector<Point>& chain : layout.chains) {
    svg += "<path d=\"M";
    for (std::size_t i = 0; i < chain.size(); ++i)
      svg += (i ? " L" : "") + number(chain[i].x) + " " + number(chain[i].y);
    svg += "\"/>\n";
  }
  return svg + "</g>\n</svg>\n";
}

std::string pdfOf(const Layout& layout) {
  // PDF measures in points, 72 to the inch, so 210 mm becomes 595.276. The 0.7 point line below is
  // close to the SVG's 0.25 mm.
  constexpr double kPoints = 72 / 25.4;
  std::string content = "0.7 w 1 J 1 j 0 G\n";
  for (const std::vector<Point>& chain : layout.chains) {
    for (std::size_t i = 0; i < chain.size(); ++i) {
      // PDF's y axis runs up from the bottom edge, so the layout's downward y is flipped back.
      content += number(chain[i].x * kPoints) + " " + number((layout.pageHeight - chain[i].y) * kPoints) +
                 (i == 0 ? " m\n" : " l\n");
    }
    content += "S\n";
  }
  // The order is fixed: references such as 2 0 R and 4 0 R name objects by their position in this
  // list, starting at 1.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(layout.pageWidth * kPoints) + " " +
          number(layout.pageHeight * kPoints) + "] /Resources << >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  return pdfOfObjects(objects, "1.4");
}

// The layout is absent when an inspection could not place the drawing on the page; the report then
// has neither a scale nor an empty_view warning.
Json reportOf(const Drawing& drawing, const Json& payload, const std::string& inputHash,
              const std::string& requestId, const std::optional<Layout>& layout) {
  const std::vector<std::string> selected = selectedLayers(drawing, payload["settings"]);
  kit::JsonArrayBuilder layers;
  for (const Layer& layer : drawing.layers) {
    layers.push(
        Json{{"name", layer.name},
             {"off", layer.off},
             {"frozen", layer.frozen},
             {"selected", std::find(selected.begin(), selected.end(), layer.name) != selected.end()}});
  }
  kit::JsonArrayBuilder issues;
  for (const auto& [key, count] : drawing.unsupported) {
    issues.push(
        Json{{"code", "unsupported_entity"}, {"type", key.first}, {"count", count}, {"layer", key.second}});
  }
  kit::JsonArrayBuilder warnings;
  // Judged by the file's own unit code, so the warning stays even when the settings override the
  // unit.
  if (!unitOfCode(drawing.insunits)) warnings.push(Json{{"code", "units_unknown"}});
  if (layout && layout->chains.empty()) warnings.push(Json{{"code", "empty_view"}});
  kit::JsonObjectBuilder report;
  report.set("schemaVersion", 1)
      .set("implementationVersion", "0.1.1")
      .set("sourceHash", payload["sourceHash"])
      .set("sourceRef", payload["sourceRef"])
      .set("inputHash", inputHash)
      .set("requestId", requestId)
      .set("layers", layers.build())
      .set("issues", issues.build())
      .set("warnings", warnings.build())
      .set("units", Json{{"insunits", drawing.insunits}});
  if (layout && !layout->chains.empty()) report.set("scale", Json{{"denominator", layout->denominator}});
  return report.build();
}

// The caller's kept bytes of the source the payload names.
std::optional<std::string> keptSource(FakeBackend& backend, const std::string& caller, const Json& payload) {
  // Owner, source id and hash must all match, so another caller's source is simply not found, nor
  // is one whose content has since been replaced.
  for (const Json& row : selectRows(backend, kDxfDocumentSources, [&](const Json& r) {
         return textOf(r, "owner_id") == caller && r["source_id"] == payload["sourceRef"]["sourceId"] &&
                r["source_hash"] == payload["sourceHash"];
       })) {
    return kit::base64Decode(textOf(row, "bytes_base64"));
  }
  return std::nullopt;
}

Json refusal(const std::string& code) {
  return Json{{"ok", false}, {"code", code}};
}

}  // namespace dxfdoc

Json dxfDocumentEngine(FakeBackend& backend, const std::string& caller, const Json& request) {
  using namespace dxfdoc;
  try {
    dxf_to_document::validateDxfInput(Json{{"request", request}});
  } catch (...) {
    return refusal("dxf_document.invalid_request");
  }
  const Json& payload = request["payload"];
  const std::string operation(request["operation"].asString());
  // Exports go through dxfDocumentExport, which returns a file and applies stricter rules.
  if (operation == "export") return refusal("dxf_document.invalid_request");
  std::optional<std::string> bytes;
  if (operation == "inspect") {
    bytes = kit::base64Decode(payload["bytesBase64"].asString());
    const Json sourceId = payload["sourceRef"]["sourceId"];
    const Json row{{"owner_id", caller},
                   {"source_id", sourceId},
                   {"source_hash", payload["sourceHash"]},
                   {"bytes_base64", payload["bytesBase64"]},
                   {"created_at", nowIso()}};
    // One row is kept per caller and source id. Inspecting the same id with new content overwrites
    // the hash and bytes, after which a request naming the old hash gets source_unavailable. The
    // row is written before the drawing is read, so it stays even if the reading is refused.
    const int replaced = updateRows(
        backend, kDxfDocumentSources,
        [&](const Json& r) { return textOf(r, "owner_id") == caller && r["source_id"] == sourceId; },
        [&](Json r) {
          // Columns are copied one by one onto the existing row, which keeps its id; a new id is
          // made only when nothing was replaced.
          for (const auto& member : row.members())
            r = withColumn(std::move(r), std::string(member.key), member.value);
          return r;
        });
    if (replaced == 0) appendRow(backend, kDxfDocumentSources, withColumn(row, "id", kit::uuidV4()));
  } else {
    bytes = keptSource(backend, caller, payload);
    if (!bytes) return refusal("dxf_document.source_unavailable");
  }
  try {
    const Drawing drawing = readDrawing(*bytes);
    std::optional<Layout> layout;
    std::string svg;
    // Only the page layout gets this leniency. An unreadable drawing is refused by readDrawing
    // above, for an inspection too.
    try {
      layout = layOut(drawing, payload["settings"]);
      svg = svgOf(*layout);
    } catch (const Refusal&) {
      // An inspection reports the drawing even when this page cannot hold it.
      if (operation != "inspect") throw;
    }
    kit::JsonObjectBuilder answer;
    answer.set("ok", true)
        .set("report", reportOf(drawing, payload, std::string(request["inputHash"].asString()),
                                std::string(request["requestId"].asString()), layout));
    if (!svg.empty()) answer.set("previewSvgBase64", kit::base64Encode(svg));
    return answer.build();
  } catch (const Refusal& refused) {
    return refusal(refused.code);
  }
}

// Runs the same steps as the engine but tolerates less: failures end in refuse() rather than in an
// answer, and an empty page is not exported.
DxfDocumentExport dxfDocumentExport(FakeBackend& backend, const std::string& caller, const Json& payload,
                                    const std::string& inputHash, const std::string& operationId) {
  using namespace dxfdoc;
  try {
    // The payload is wrapped in a full request so that the same validator checks it as in the
    // engine.
    dxf_to_document::validateDxfInput(Json{{"request", Json{{"apiVersion", 1},
                                                            {"operation", "export"},
                                                            {"requestId", operationId},
                                                            {"inputHash", inputHash},
                                                            {"payload", payload}}}});
  } catch (...) {
    refuse("22023", "dxf_document.invalid_request");
  }
  const std::optional<std::string> bytes = keptSource(backend, caller, payload);
  if (!bytes) refuse("22023", "dxf_document.source_unavailable");
  try {
    const Drawing drawing = readDrawing(*bytes);
    const Json& settings = payload["settings"];
    // Unsupported content on any layer blocks the export, even on layers that aren't selected,
    // unless the caller explicitly allows a partial result.
    if (!drawing.unsupported.empty() && settings["allowPartial"] != Json(true))
      refuse("22023", "dxf_document.content_unsupported");
    const Layout layout = layOut(drawing, settings);
    if (layout.chains.empty()) refuse("22023", "dxf_document.empty_view");
    const bool svg = settings["format"] == Json("svg");
    return {reportOf(drawing, payload, inputHash, operationId, layout), svg ? "drawing.svg" : "drawing.pdf",
            svg ? "image/svg+xml" : "application/pdf", svg ? svgOf(layout) : pdfOf(layout)};
  } catch (const Refusal& refused) {
    refuse("22023", refused.code);
  }
}

// A 160 x 80 outline with its upper right corner rounded at radius 20, and two holes of radius 10.
// It sets no $INSUNITS, so the collector's unit code stays 0.
std::string demoDxfDrawing() {
  std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
  dxf += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n";
  // The negative colour switches NOTES off, so its line is read but left out of the default
  // selection.
  for (const auto& [name, color] :
       std::vector<std::pair<std::string, int>>{{"OUTLINE", 7}, {"HOLES", 1}, {"NOTES", -3}}) {
    dxf += "0\nLAYER\n2\n" + name + "\n70\n0\n62\n" + std::to_string(color) + "\n6\nCONTINUOUS\n";
  }
  dxf += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  const auto line = [&](const char* layer, double x1, double y1, double x2, double y2) {
    dxf += std::string("0\nLINE\n8\n") + layer + "\n10\n" + dxfdoc::number(x1) + "\n20\n" +
           dxfdoc::number(y1) + "\n11\n" + dxfdoc::number(x2) + "\n21\n" + dxfdoc::number(y2) + "\n";
  };
  line("OUTLINE", 0, 0, 160, 0);
  line("OUTLINE", 160, 0, 160, 60);
  // Runs from (160, 60) to (140, 80) around (140, 60), joining the ends of the two neighbouring
  // lines.
  dxf += "0\nARC\n8\nOUTLINE\n10\n140\n20\n60\n40\n20\n50\n0\n51\n90\n";
  line("OUTLINE", 140, 80, 0, 80);
  line("OUTLINE", 0, 80, 0, 0);
  dxf += "0\nCIRCLE\n8\nHOLES\n10\n30\n20\n40\n40\n10\n";
  dxf += "0\nCIRCLE\n8\nHOLES\n10\n110\n20\n40\n40\n10\n";
  line("NOTES", 20, 70, 60, 70);
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace talvaris::localbackend
