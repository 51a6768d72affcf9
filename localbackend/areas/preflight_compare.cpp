// The stand-in's DXF/STEP comparison: reading, alignment, the outline and hole comparison, the report.
#include "localbackend/areas/preflight_compare.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <geos_c.h>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GProp_GProps.hxx>
#include <Interface_CheckIterator.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <XSControl_WorkSession.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/dxf_counts.h"
#include "src/tools/geometry/dxf_text.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// The aimed-at largest gap between a curve and the chords that replace it. Both sides use it, the
// DXF arcs through arcSegments and the STEP edges in wireRing, and the report states it.
constexpr double kCurveTolerance = 0.001;
// Counted over all layers of the preview together. Above it the preview is left out and
// previewOmitted is set, while the rest of the report stays complete.
constexpr std::size_t kPreviewPoints = 12000;
// 8 MiB (8 × 1024 × 1024), applied to the decoded bytes of each source and not to its Base64 text.
constexpr std::int64_t kFileLimit = 8388608;

using Pt = StepPoint;
using Ring = StepRing;

// Shoelace sum over a ring that repeats its first point at the end, positive when it runs
// counter-clockwise. The unit square (0,0), (1,0), (1,1), (0,1), (0,0) sums to 2 and gives 1. An
// empty ring gives 0.
double signedArea(const Ring& ring) {
  double a = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    a += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return a / 2;
}

// The distance is taken on each axis separately. An eps of 0 asks for exact equality, and a NaN
// coordinate matches nothing.
bool same(const Pt& a, const Pt& b, double eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

// The comparison is exact: ends that differ only by rounding still get a closing point, because
// GEOS accepts a linear ring only when its first and last points are identical.
void closeRing(Ring& ring) {
  if (!ring.empty() && !same(ring.front(), ring.back(), 0)) ring.push_back(ring.front());
}

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. An edge is
// taken only when its ends lie on different sides of p.y, so a shared corner is not counted twice,
// and horizontal edges drop out before the division by their height.
bool inside(const Pt& p, const Ring& ring) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x) {
      in = !in;
    }
  }
  return in;
}

// Segments of an arc of `sweep` radians at radius r within the curve tolerance.
int arcSegments(double r, double sweep) {
  // A radius this small is within tolerance as a single segment, and returning here also keeps the
  // quotient below under 1.
  if (r <= kCurveTolerance) return 1;
  // A chord over the angle step lies r(1 - cos(step/2)) from its arc, solved here for the
  // tolerance. With r = 10 the step is about 0.02828 rad, so a full circle needs 222.1, rounded up
  // to 223 segments.
  const double step = 2 * std::acos(std::max(-1.0, 1 - kCurveTolerance / r));
  const double n = std::ceil(std::fabs(sweep) / step);
  // Written as a negation so that NaN ends here too, along with a sweep of 0.
  if (!(n >= 1)) return 1;
  // The limit is tested before the cast, since casting a double that is too large to int is
  // undefined. For a huge radius the step can round to 0 and n becomes infinite, which also ends
  // as 1440.
  return n > 1440 ? 1440 : static_cast<int>(n);
}

// The arc's starting point is not appended; the caller has it in the ring already. A negative
// sweep runs clockwise.
void appendArc(Ring& out, Pt c, double r, double a0, double sweep) {
  const int n = arcSegments(r, sweep);
  for (int i = 1; i <= n; ++i) {
    const double a = a0 + sweep * i / n;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

// The points after `from` up to `to` along a polyline segment with a bulge.
void appendBulge(Ring& out, Pt from, Pt to, double bulge) {
  // A bulge of 0 is a straight segment. It must leave here, since its sweep of 0 would make the
  // tangent below 0 and the division infinite.
  if (std::fabs(bulge) < 1e-12) {
    out.push_back(to);
    return;
  }
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double chord = std::hypot(dx, dy);
  // Two equal points define no arc, and dividing by the chord would fail.
  if (chord == 0) return;
  // A DXF bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise.
  // Bulge 1 gives a half circle: from (0,0) to (2,0) the centre is (1,0) and the arc passes
  // through (1,-1).
  const double sweep = 4 * std::atan(bulge);
  // Signed distance from the middle of the chord to the centre, along the left-hand normal. For a
  // quarter circle over a chord of 2, tan(45°) is 1, so the centre lies 1 to the left.
  const double h = chord / 2 / std::tan(sweep / 2);
  const Pt c{(from.x + to.x) / 2 - dy / chord * h, (from.y + to.y) / 2 + dx / chord * h};
  const double r = std::hypot(from.x - c.x, from.y - c.y);
  appendArc(out, c, r, std::atan2(from.y - c.y, from.x - c.x), sweep);
  // Replaces the computed last point by the given one, so that rounding does not build up and a
  // ring can close on its first point. There is such a point, as arcSegments returns at least 1.
  out.back() = to;
}

// --- DXF ----------------------------------------------------------------------------------------------

struct DxfDrawing {
  // Closed rings in the drawing's own unit, their last point equal to the first; comparePreflight
  // scales them to millimetres.
  std::vector<Ring> rings;
  // What could not be closed. A single entry blocks the comparison.
  std::vector<Ring> openChains;
  std::optional<std::string> unit;  // declared by $INSUNITS
  std::set<std::string> layers;     // lower-cased, of the entities kept
};

// How near two ends of the drawing's pieces are to be joined, on each axis.
constexpr double kJoin = 1e-6;

// The ends of open pieces on a grid of cells twice the join distance wide, so that the ends near a point
// lie in its cell and the eight around it; ends too far out for the grid (or not finite) are kept apart
// and always looked at.
class PieceEnds {
 public:
  // The largest index possible, so that the first candidate in firstAt is smaller than it.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Every piece is entered under both its ends and by its index. It must have at least one point,
  // and the list must keep its order while the grid is in use.
  explicit PieceEnds(const std::vector<Ring>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (const Pt& end : {pieces[i].front(), pieces[i].back()}) {
        if (const std::optional<Cell> cell = cellOf(end)) {
          cells_.push_back({*cell, i});
        } else {
          outside_.push_back(i);
        }
      }
    }
    // firstAt finds a cell by binary search, which needs this order.
    std::sort(cells_.begin(), cells_.end());
  }

  // The first piece not taken with an end within kJoin of `p`, or kNone.
  std::size_t firstAt(const Pt& p, const std::vector<Ring>& pieces, const std::vector<bool>& taken) const {
    std::size_t first = kNone;
    auto consider = [&](std::size_t i) {
      // taken must be tested before the ends are read: finish() empties the pieces it has used,
      // and an empty ring has no front or back. The grid only narrows the search; the exact
      // distance is decided here.
      if (i < first && !taken[i] && (same(pieces[i].front(), p, kJoin) || same(pieces[i].back(), p, kJoin)))
        first = i;
    };
    for (const std::size_t i : outside_) consider(i);
    if (const std::optional<Cell> cell = cellOf(p)) {
      // Two ends within 1e-6 can still fall into neighbouring cells 2e-6 wide: x = 1.9e-6 lies in
      // cell 0 and x = 2.5e-6 in cell 1. Searching only the point's own cell would miss such a
      // joint.
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
          const Cell near{cell->first + dx, cell->second + dy};
          // Index 0 sorts before every other entry of this cell, so the search lands on the cell's
          // first entry and the loop walks on until the cell changes.
          auto at = std::lower_bound(cells_.begin(), cells_.end(), Entry{near, 0});
          for (; at != cells_.end() && at->first == near; ++at) consider(at->second);
        }
      }
    }
    return first;
  }

 private:
  using Cell = std::pair<std::int64_t, std::int64_t>;
  using Entry = std::pair<Cell, std::size_t>;
  static constexpr double kCell = 2 * kJoin;
  // At the limit a cell number is 1e12 / 2e-6 = 5e17, while int64 reaches about 9.2e18.
  static constexpr double kReach = 1e12;  // |coordinate| / kCell stays far inside int64

  static std::optional<Cell> cellOf(const Pt& p) {
    // The negated form also catches NaN, for which every comparison is false; casting it to an
    // integer would be undefined.
    if (!(std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach)) return std::nullopt;
    return Cell{static_cast<std::int64_t>(std::floor(p.x / kCell)),
                static_cast<std::int64_t>(std::floor(p.y / kCell))};
  }

  std::vector<Entry> cells_;
  std::vector<std::size_t> outside_;
};

// Receives the entities from dxflib in drawing order. Circles and closed polylines become rings at
// once; lines, arcs and open polylines wait as pieces until finish() joins them, so finish() has
// to be called once reading is over.
class DxfCollector final : public DL_CreationAdapter {
 public:
  explicit DxfCollector(std::set<std::string> wanted) : wanted_(std::move(wanted)) {}

  void setVariableInt(const std::string& key, int value, int) override {
    // Codes other than the four below leave the unit undeclared. comparePreflight then uses the
    // unit chosen in the options, or millimetres.
    if (key != "$INSUNITS") return;
    if (value == 1) drawing.unit = "in";
    if (value == 4) drawing.unit = "mm";
    if (value == 5) drawing.unit = "cm";
    if (value == 6) drawing.unit = "m";
  }
  void addPolyline(const DL_PolylineData& data) override {
    finishPolyline();
    // A polyline on an unwanted layer leaves polyline_ empty, which makes addVertex ignore the
    // vertices that follow it.
    if (!keep()) return;
    polyline_.emplace();
    // Bit 1 of the flags marks a polyline that returns to its first vertex without repeating it.
    closed_ = (data.flags & 1) != 0;
  }
  void addVertex(const DL_VertexData& data) override {
    if (!polyline_) return;
    // The bulge belongs to the segment that starts at this vertex, not to the one that ends there.
    vertices_.push_back({data.x, data.y, data.bulge});
  }
  void endSequence() override { finishPolyline(); }
  void addCircle(const DL_CircleData& data) override {
    finishPolyline();
    if (!keep() || data.radius <= 0) return;
    Ring ring{{data.cx + data.radius, data.cy}};
    appendArc(ring, {data.cx, data.cy}, data.radius, 0, 2 * std::numbers::pi);
    // The cosine and sine of a full turn are not exact, so the last point is set to the first to
    // close the ring.
    ring.back() = ring.front();
    drawing.rings.push_back(std::move(ring));
  }
  void addLine(const DL_LineData& data) override {
    finishPolyline();
    if (keep()) pieces_.push_back({{data.x1, data.y1}, {data.x2, data.y2}});
  }
  void addArc(const DL_ArcData& data) override {
    finishPolyline();
    if (!keep() || data.radius <= 0) return;
    const double a0 = data.angle1 * std::numbers::pi / 180;
    // DXF arcs run counter-clockwise from the first angle to the second. From 350° to 10° the
    // difference is -340°, raised below by a full turn to 20°; two equal angles become a full
    // circle.
    double sweep = (data.angle2 - data.angle1) * std::numbers::pi / 180;
    while (sweep <= 0) sweep += 2 * std::numbers::pi;
    Ring piece{{data.cx + data.radius * std::cos(a0), data.cy + data.radius * std::sin(a0)}};
    appendArc(piece, {data.cx, data.cy}, data.radius, a0, sweep);
    pieces_.push_back(std::move(piece));
  }

  // Ends the last polyline and joins the lines and arcs end to end: from the last piece left, each step
  // takes the first piece (in drawing order) with an end at the chain's end.
  void finish() {
    // The last polyline may add one more piece, so this has to come before the grid of ends is
    // built.
    finishPolyline();
    const PieceEnds ends(pieces_);
    std::vector<bool> taken(pieces_.size(), false);
    for (std::size_t last = pieces_.size(); last-- > 0;) {
      if (taken[last]) continue;
      taken[last] = true;
      Ring chain = std::move(pieces_[last]);
      // The chain grows only at its back. Four sides of a square, for example, become a chain of 2
      // + 1 + 1 + 1 = 5 points whose ends meet, which stops the loop.
      while (!same(chain.front(), chain.back(), kJoin)) {
        const std::size_t i = ends.firstAt(chain.back(), pieces_, taken);
        if (i == PieceEnds::kNone) break;
        Ring& piece = pieces_[i];
        // Lines and arcs may be drawn in either direction; the piece is turned so that it starts
        // where the chain ends.
        if (same(piece.back(), chain.back(), kJoin)) std::reverse(piece.begin(), piece.end());
        // The piece's first point is left out, as it is the chain's end to within the join
        // distance.
        chain.insert(chain.end(), piece.begin() + 1, piece.end());
        taken[i] = true;
        Ring().swap(piece);
      }
      // A ring needs three corners and the repeated first point. Two lines drawn back and forth
      // meet their start with only 3 points and count as open.
      if (chain.size() >= 4 && same(chain.front(), chain.back(), kJoin)) {
        chain.back() = chain.front();
        drawing.rings.push_back(std::move(chain));
      } else {
        drawing.openChains.push_back(std::move(chain));
      }
    }
    pieces_.clear();
  }

  DxfDrawing drawing;

 private:
  struct Vertex {
    double x, y, bulge;
  };
  // Compares lower-cased names, as comparePreflight lowers the wanted ones too. An empty list
  // takes every layer. Recording the layer here is what later tells which wanted layers held
  // nothing.
  bool keep() {
    const std::string layer = kit::text::toLower(getAttributes().getLayer());
    if (!wanted_.empty() && wanted_.count(layer) == 0) return false;
    drawing.layers.insert(layer);
    return true;
  }
  void finishPolyline() {
    // Called before each new entity, at the end of a sequence and from finish(), so finding no
    // open polyline is normal.
    if (!polyline_) return;
    Ring ring;
    if (!vertices_.empty()) ring.push_back({vertices_[0].x, vertices_[0].y});
    for (std::size_t i = 1; i < vertices_.size(); ++i)
      appendBulge(ring, {vertices_[i - 1].x, vertices_[i - 1].y}, {vertices_[i].x, vertices_[i].y},
                  vertices_[i - 1].bulge);
    // The closing segment takes the bulge of the last vertex, so a polyline may close with an arc.
    if (closed_ && vertices_.size() > 1)
      appendBulge(ring, {vertices_.back().x, vertices_.back().y}, {vertices_[0].x, vertices_[0].y},
                  vertices_.back().bulge);
    // The coordinates decide, not the flag: a polyline that returns to its start without being
    // marked closed is a ring as well. Anything else may still be closed by other lines and arcs.
    const bool isClosed = ring.size() >= 4 && same(ring.front(), ring.back(), 1e-9);
    if (isClosed) {
      ring.back() = ring.front();
      drawing.rings.push_back(std::move(ring));
    } else if (!ring.empty()) {
      pieces_.push_back(std::move(ring));
    }
    polyline_.reset();
    vertices_.clear();
  }

  std::set<std::string> wanted_;
  // Only whether it holds a value matters: it does between addPolyline and finishPolyline.
  std::optional<int> polyline_;
  bool closed_ = false;
  std::vector<Vertex> vertices_;
  std::vector<Ring> pieces_;
};

// --- STEP ---------------------------------------------------------------------------------------------

using StepModel = StepOutline;

// Drops the axis perpendicular to the plane. Any name other than xz and yz means xy, the same
// default that readStep uses for the face direction and the thickness.
Pt project(const gp_Pnt& p, const std::string& plane) {
  if (plane == "xz") return {p.X(), p.Z()};
  if (plane == "yz") return {p.Y(), p.Z()};
  return {p.X(), p.Y()};
}

Ring wireRing(const TopoDS_Wire& wire, const TopoDS_Face& face, const std::string& plane) {
  Ring ring;
  // This explorer follows the edges in the order in which they connect, which a plain search for
  // edges does not promise; the points would otherwise jump across the ring.
  for (BRepTools_WireExplorer edges(wire, face); edges.More(); edges.Next()) {
    const TopoDS_Edge& edge = edges.Current();
    BRepAdaptor_Curve curve(edge);
    GCPnts_QuasiUniformDeflection points(curve, kCurveTolerance);
    if (!points.IsDone()) continue;
    Ring piece;
    // OpenCascade numbers these points from 1.
    for (int i = 1; i <= points.NbPoints(); ++i) piece.push_back(project(points.Value(i), plane));
    // The curve is sampled in its own direction. An edge used in reverse has to be turned, or its
    // start would not meet the end of the previous one.
    if (edge.Orientation() == TopAbs_REVERSED) std::reverse(piece.begin(), piece.end());
    // Each edge after the first starts at the point where the last one ended, so that point is
    // skipped.
    ring.insert(ring.end(), piece.begin() + (ring.empty() ? 0 : 1), piece.end());
  }
  closeRing(ring);
  return ring;
}

// True when every entity reference of the STEP text (#n outside strings and comments) names an entity the
// file defines and no entity reaches itself through its references: OpenCascade's reader and translators
// follow references without such checks (an unresolved or circular one recursed until the stack ran out,
// found by fuzzing).
bool stepReferencesResolve(const std::string& text) {
  // The references of each entity under its number. A map keeps its elements in place as it grows,
  // so the pointer current stays valid.
  std::map<std::uint64_t, std::vector<std::uint64_t>> references;
  std::vector<std::uint64_t>* current = nullptr;
  bool statementStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {  // a string; '' is a quote inside it
      for (++i; i < text.size(); ++i) {
        if (text[i] != '\'') continue;
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          ++i;
        } else {
          break;
        }
      }
      statementStart = false;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      // A comment that is not closed makes the whole text unreadable.
      const std::size_t close = text.find("*/", i + 2);
      if (close == std::string::npos) return false;
      i = close + 1;
    } else if (c == ';') {
      statementStart = true;
      current = nullptr;
    } else if (c == '#') {
      std::size_t j = i + 1;
      std::uint64_t id = 0;
      // Stops before the number can overflow: below 2^56, ten times the number plus a digit still
      // fits into 64 bits.
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && id < (1ULL << 56))
        id = id * 10 + (text[j++] - '0');
      if (j == i + 1) return false;
      std::size_t k = j;
      while (k < text.size() && (text[k] == ' ' || text[k] == '\n' || text[k] == '\r' || text[k] == '\t'))
        ++k;
      // Only a number at the start of a statement and followed by an equals sign is a definition.
      // For "#5 = POINT(#7);" 5 is defined here and 7 becomes one of its references.
      if (statementStart && k < text.size() && text[k] == '=') {
        if (references.count(id) != 0) return false;  // defined twice
        current = &references[id];
        i = k;
      } else {
        // Numbers outside any definition have no entity to belong to and are not recorded.
        if (current != nullptr) current->push_back(id);
        // The loop's own increment then moves to the first character after the digits.
        i = j - 1;
      }
      statementStart = false;
    } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
      statementStart = false;
    }
  }
  // Every reference defined, and no cycle (depth-first, without recursion).
  std::map<std::uint64_t, int> state;  // 1 on the path, 2 done
  for (const auto& [root, unused] : references) {
    if (state[root] == 2) continue;
    std::vector<std::pair<std::uint64_t, std::size_t>> path{{root, 0}};
    state[root] = 1;
    while (!path.empty()) {
      auto& [id, next] = path.back();
      // Looking up with brackets adds nothing here: the root is a key of the map, and every other
      // id was found in it before it was put on the path. Adding would disturb the loop over the
      // same map.
      const std::vector<std::uint64_t>& out = references[id];
      if (next == out.size()) {
        state[id] = 2;
        path.pop_back();
        continue;
      }
      // The position is advanced before the path can grow, because growing may move its elements
      // and leave id and next dangling. Neither is used after that.
      const std::uint64_t to = out[next++];
      if (references.count(to) == 0) return false;
      int& seen = state[to];
      // The target lies on the current path, so it reaches itself: with #1 referring to #2 and #2
      // to #1, the second step meets #1 in state 1. An entity in state 2 is merely shared, which
      // is allowed, and is not walked again.
      if (seen == 1) return false;
      if (seen == 0) {
        seen = 1;
        path.emplace_back(to, 0);
      }
    }
  }
  return true;
}

StepModel readStep(const std::string& bytes, const std::string& plane) {
  silenceOpenCascade();
  StepModel model;
  // OpenCascade reports many errors by throwing. Both kinds caught below become a failure code in
  // the model, so the caller gets a blocked report instead of an exception.
  try {
    STEPControl_Reader reader;
    std::istringstream in(bytes);
    // A file with an unresolved or circular reference is refused before OpenCascade reads it, one whose
    // entities do not load cleanly (a reference that is no entity, a missing parameter) before the transfer:
    // OpenCascade follows such references without checking them.
    if (!stepReferencesResolve(bytes) || reader.ReadStream("model.step", in) != IFSelect_RetDone ||
        !reader.WS()->ModelCheckList().IsEmpty(Standard_True)) {
      model.failure = "STEP_READ";
      return model;
    }
    TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
    reader.FileUnits(lengths, angles, solidAngles);
    if (!lengths.IsEmpty()) {
      const std::string unit = kit::text::toLower(lengths.First().ToCString());
      // The unit is taken for the report and nothing here scales by it. Other names are passed on,
      // cut to 16 characters.
      model.unit = unit == "millimetre" || unit == "millimeter" ? "mm" : unit.substr(0, 16);
    }
    reader.TransferRoots();
    const TopoDS_Shape shape = reader.OneShape();
    int solids = 0;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) ++solids;
    if (solids != 1) {
      model.failure = "STEP_SOLID_COUNT";
      return model;
    }
    // The normal of the chosen plane: the axis that project() drops.
    const gp_Dir axis = plane == "xz" ? gp::DY() : plane == "yz" ? gp::DX() : gp::DZ();
    std::vector<std::pair<double, TopoDS_Face>> faces;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
      const TopoDS_Face face = TopoDS::Face(e.Current());
      BRepAdaptor_Surface surface(face);
      if (surface.GetType() != GeomAbs_Plane) continue;
      // The absolute value accepts faces looking either way along the axis. The limit of 1 - 1e-6
      // allows a tilt of about 0.08°.
      if (std::fabs(surface.Plane().Axis().Direction().Dot(axis)) < 1 - 1e-6) continue;
      GProp_GProps props;
      BRepGProp::SurfaceProperties(face, props);
      // The mass of surface properties is the face's area.
      faces.emplace_back(props.Mass(), face);
    }
    if (faces.empty()) {
      model.failure = "STEP_PLANE";
      return model;
    }
    // Only the areas are compared, since faces have no order of their own. The largest comes first
    // and supplies the outline.
    std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The two largest faces count as top and bottom of a flat part when their areas differ by at
    // most 0.1 %: 20000 and 19985 mm² pass, as 15 is below 20. A failed test makes the result
    // uncertain but does not block it.
    model.prism = faces.size() >= 2 && std::fabs(faces[0].first - faces[1].first) <= 1e-3 * faces[0].first;
    const TopoDS_Face& face = faces[0].second;
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    // The outline has to be entry 0: comparePreflight takes the entries from 1 on as holes.
    model.rings.push_back(wireRing(outer, face, plane));
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
      const TopoDS_Wire wire = TopoDS::Wire(w.Current());
      // IsSame ignores orientation, so the outer wire is recognised even if the explorer returns
      // it reversed.
      if (!wire.IsSame(outer)) model.rings.push_back(wireRing(wire, face, plane));
    }
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // The extent of the whole solid along the dropped axis, so anything standing out from the two
    // compared faces counts as well.
    model.thickness = plane == "xz" ? y1 - y0 : plane == "yz" ? x1 - x0 : z1 - z0;
    for (const Ring& ring : model.rings) {
      // wireRing skips edges that could not be sampled, so a ring may come out too short to
      // enclose an area.
      if (ring.size() < 4) model.failure = "STEP_READ";
    }
  } catch (const Standard_Failure&) {
    model.failure = "STEP_READ";
  } catch (const std::exception&) {
    model.failure = "STEP_READ";  // the library's own allocation failures
  }
  return model;
}

// The larger of the two one-sided distances: every vertex of one ring to the nearest segment of the other.
double segmentDistance(const Pt& p, const Pt& a, const Pt& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // length is the squared length, which makes t the position along the segment, held between 0 and
  // 1. For p = (5,3) and a segment from (0,0) to (4,0), t = 20/16 becomes 1 and the distance is
  // that to the end, 3.162. A segment without length counts as its first point.
  const double t = length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The work grows with the points of one ring times the segments of the other. A target of fewer
// than two points has no segment and gives infinity.
double oneSided(const Ring& from, const Ring& to) {
  double worst = 0;
  for (const Pt& p : from) {
    double best = HUGE_VAL;
    for (std::size_t i = 0; i + 1 < to.size(); ++i)
      best = std::min(best, segmentDistance(p, to[i], to[i + 1]));
    worst = std::max(worst, best);
  }
  return worst;
}

// One direction alone can miss a difference. The corners of a plain square all lie on the same
// square with a notch in one side, giving 0, while the corners at the bottom of a notch 2 deep lie
// 2 from the plain square.
double hausdorff(const Ring& a, const Ring& b) {
  return std::max(oneSided(a, b), oneSided(b, a));
}

// --- GEOS ---------------------------------------------------------------------------------------------

class Geos {
 public:
  // Every geometry is released through this context, so each must be gone before the Geos object
  // is. comparePreflight declares it ahead of its geometries, which are then destroyed first.
  Geos() : context_(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(context_); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  using Geometry = std::unique_ptr<GEOSGeometry, std::function<void(GEOSGeometry*)>>;
  Geometry own(GEOSGeometry* g) {
    return Geometry(g, [c = context_](GEOSGeometry* p) {
      if (p != nullptr) GEOSGeom_destroy_r(c, p);
    });
  }
  // The result is not owned yet; polygon() hands it on. GEOS takes over the coordinate sequence,
  // so it is not freed here.
  GEOSGeometry* ring(const Ring& points) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(context_, static_cast<unsigned>(points.size()), 2);
    for (std::size_t i = 0; i < points.size(); ++i)
      GEOSCoordSeq_setXY_r(context_, seq, static_cast<unsigned>(i), points[i].x, points[i].y);
    return GEOSGeom_createLinearRing_r(context_, seq);
  }
  // Outer ring and holes as one polygon, made valid.
  Geometry polygon(const std::vector<Ring>& rings) {
    GEOSGeometry* shell = ring(rings[0]);
    std::vector<GEOSGeometry*> holes;
    for (std::size_t i = 1; i < rings.size(); ++i) holes.push_back(ring(rings[i]));
    // The new polygon takes over the shell and the holes, so only the polygon is wrapped. The
    // array of pointers stays with the vector.
    Geometry raw =
        own(GEOSGeom_createPolygon_r(context_, shell, holes.data(), static_cast<unsigned>(holes.size())));
    // Difference needs valid operands. The repaired geometry is a new one, and raw is released on
    // return.
    return own(GEOSMakeValid_r(context_, raw.get()));
  }
  double area(const GEOSGeometry* g) {
    double a = 0;
    GEOSArea_r(context_, g, &a);
    return a;
  }
  Geometry difference(const GEOSGeometry* a, const GEOSGeometry* b) {
    return own(GEOSDifference_r(context_, a, b));
  }
  // The pieces of a difference wider than `width`, as polygons of rings; their total area.
  std::vector<std::vector<Ring>> pieces(const GEOSGeometry* g, double width, double& area) {
    std::vector<std::vector<Ring>> out;
    area = 0;
    const int n = GEOSGetNumGeometries_r(context_, g);
    for (int i = 0; i < n; ++i) {
      const GEOSGeometry* part = GEOSGetGeometryN_r(context_, g, i);
      // A difference can also leave lines or points where boundaries touch. They have no area and
      // are skipped.
      if (GEOSGeomTypeId_r(context_, part) != GEOS_POLYGON) continue;
      // Shrinking by half the width from all sides removes whatever is nowhere wider than it: at a
      // width of 0.1 a sliver of 0.08 vanishes. The test uses the shrunken copy, but area and
      // rings are taken from the piece itself.
      Geometry eroded = own(GEOSBuffer_r(context_, part, -width / 2, 8));
      if (!eroded || GEOSisEmpty_r(context_, eroded.get())) continue;
      area += this->area(part);
      // The rings still belong to the piece, so they are copied into points and not freed.
      std::vector<Ring> polygon{points(GEOSGetExteriorRing_r(context_, part))};
      for (int h = 0; h < GEOSGetNumInteriorRings_r(context_, part); ++h)
        polygon.push_back(points(GEOSGetInteriorRingN_r(context_, part, h)));
      out.push_back(std::move(polygon));
    }
    return out;
  }

 private:
  Ring points(const GEOSGeometry* ring) {
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(context_, ring);
    unsigned size = 0;
    GEOSCoordSeq_getSize_r(context_, seq, &size);
    Ring out(size);
    for (unsigned i = 0; i < size; ++i) GEOSCoordSeq_getXY_r(context_, seq, i, &out[i].x, &out[i].y);
    return out;
  }
  GEOSContextHandle_t context_;
};

// --- The input ----------------------------------------------------------------------------------------

struct Source {
  std::string name;
  std::string bytes;
  std::string sha256;
};

Source sourceOf(const Json& source) {
  // The object test comes first because the others look up members.
  if (!source.isObject() || !source["safeFileName"].isString() || !source["bytesBase64"].isString() ||
      !kit::json::intIfWithin(source["byteLength"]) || !source["sha256"].isString()) {
    refuse("22023", "input.sources malformed");
  }
  Source s{std::string(source["safeFileName"].asString()), {}, std::string(source["sha256"].asString())};
  try {
    s.bytes = kit::base64Decode(source["bytesBase64"].asString());
  } catch (const kit::FormatError&) {
    refuse("22023", "input.sources Base64");
  }
  const std::int64_t length = source["byteLength"].asInt();
  // The stated length, the decoded bytes and the digest all have to agree. The name must be a bare
  // file name without slashes, at most 480 bytes long.
  if (length < 1 || length > kFileLimit || static_cast<std::int64_t>(s.bytes.size()) != length ||
      kit::sha256Hex(std::string_view(s.bytes)) != s.sha256 || s.name.empty() || s.name.size() > 480 ||
      s.name.find_first_of("/\\") != std::string::npos) {
    refuse("22023", "input.sources do not match");
  }
  return s;
}

// --- The comparison -----------------------------------------------------------------------------------

double unitScale(const std::string& unit) {
  // Factors to millimetres, so 2 in becomes 50.8. Millimetres and any other text give 1.
  if (unit == "in") return 25.4;
  if (unit == "cm") return 10;
  if (unit == "m") return 1000;
  return 1;
}

// Starts inside out, so that the first point sets all four sides. The centre has a meaning only
// once a point has been added.
struct Box {
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  void add(const Ring& r) {
    for (const Pt& p : r)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  Pt center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

// Weighted by area, so the density of points along an arc does not pull it aside. The sum a is
// twice the area, hence 3a and not 6a, and its sign cancels out for clockwise rings. Without an
// area the first point is returned.
Pt centroid(const Ring& ring) {
  double a = 0, cx = 0, cy = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double f = ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    a += f;
    cx += (ring[i].x + ring[i + 1].x) * f;
    cy += (ring[i].y + ring[i + 1].y) * f;
  }
  if (a == 0) return ring.empty() ? Pt{} : ring[0];
  return {cx / (3 * a), cy / (3 * a)};
}

// Every point finite and within the preview's range of ±1,000,000.
bool withinRange(const std::vector<Ring>& rings) {
  for (const Ring& ring : rings) {
    for (const Pt& p : ring) {
      if (!(std::fabs(p.x) <= 1e6) || !(std::fabs(p.y) <= 1e6)) return false;
    }
  }
  return true;
}

double rounded(double x, double step = 1e-4) {
  const double r = std::round(x / step) * step;
  // Turns -0 into 0, so that no "-0" reaches the report: -0.00003 at the step 1e-4 rounds to -0.
  return r == 0 ? 0 : r;
}

Json ringJson(const Ring& ring) {
  kit::JsonArrayBuilder points;
  for (const Pt& p : ring) points.push(Json::array({rounded(p.x, 1e-5), rounded(p.y, 1e-5)}));
  return points.build();
}

std::size_t pointsOf(const std::vector<std::vector<Ring>>& polygons) {
  std::size_t count = 0;
  for (const auto& polygon : polygons) {
    for (const Ring& ring : polygon) count += ring.size();
  }
  return count;
}

Json polygonsJson(const std::vector<std::vector<Ring>>& polygons) {
  kit::JsonArrayBuilder list;
  for (const auto& polygon : polygons) {
    kit::JsonArrayBuilder rings;
    for (const Ring& ring : polygon) rings.push(ringJson(ring));
    list.push(rings.build());
  }
  return list.build();
}

// Collects the issues together with the flags that decide the status. Only an error sets
// different; a warning that should make the result uncertain needs uncertain set next to it.
struct Findings {
  kit::JsonArrayBuilder issues;
  bool blocked = false;
  bool different = false;
  bool uncertain = false;
  void add(const char* code, const std::string& detail, const char* severity) {
    issues.push(Json{{"code", code}, {"detail", detail}, {"severity", severity}});
    if (std::string_view(severity) == "error") different = true;
  }
  // An issue that prevents the comparison. Being an error it also sets different, but the status
  // looks at blocked first.
  void block(const char* code, const std::string& detail) {
    add(code, detail, "error");
    blocked = true;
  }
};

// Formats for the Polish texts: at most three decimals, without trailing zeros, with a decimal
// comma. 0.5 becomes "0,5 mm" and 2 becomes "2 mm"; the decimal point stops the stripping before
// it reaches the whole number.
std::string mm(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s(text);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  for (char& c : s) {
    if (c == '.') c = ',';
  }
  return s + " mm";
}

}  // namespace

void silenceOpenCascade() {
  // A local static is initialised once, also when several threads arrive together, so later calls
  // do nothing.
  static const bool quiet = [] {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)quiet;
}

StepOutline readStepOutline(const std::string& bytes, const std::string& plane) {
  return readStep(bytes, plane);
}

// Malformed input is refused outright. Files that read badly or cannot be compared still give a
// report, with the status "blocked" and its reasons. After reading come unit and ring checks, the
// alignment, the outline, the holes and the areas.
PreflightComparison comparePreflight(const Json& input) {
  const Json& options = input["options"];
  if (!input.isObject() || !input["sources"].isObject() || !options.isObject() ||
      !options["tolerance_mm"].isNumber() || !options["step_plane"].isString() ||
      !options["alignment"].isString() || !kit::json::intIfWithin(options["rotation_deg"]) ||
      !options["offset_x_mm"].isNumber() || !options["offset_y_mm"].isNumber() ||
      !options["assumed_dxf_unit"].isString() || !options["dxf_layers"].isArray()) {
    refuse("22023", "input.options malformed");
  }
  const Source dxfSource = sourceOf(input["sources"]["dxf"]);
  const Source stepSource = sourceOf(input["sources"]["step"]);
  // A DXF that cannot be read is refused before the operation holds any credits.
  if (!geometry::isCompleteTextDxf(dxfSource.bytes)) refuse("22023", "dxf_invalid");
  const double tolerance = options["tolerance_mm"].asDouble();
  const std::string plane(options["step_plane"].asString());
  std::set<std::string> wanted;
  for (const Json& layer : options["dxf_layers"].elements()) {
    if (layer.isString()) wanted.insert(kit::text::toLower(layer.asString()));
  }

  Findings findings;
  // The DXF.
  DxfCollector collector(wanted);
  std::istringstream dxfIn(dxfSource.bytes);
  DL_Dxf dxf;
  bool dxfRead = false;
  try {
    // The counts are checked before dxflib sees the bytes, and a failed check skips the parser.
    dxfRead = dxfCountsFit(dxfSource.bytes) && dxf.in(dxfIn, &collector);
    collector.finish();
  } catch (...) {
    // Any exception from the reader counts as an unreadable drawing, which is reported below.
    dxfRead = false;
  }
  DxfDrawing& drawing = collector.drawing;
  for (const std::string& layer : wanted) {
    if (drawing.layers.count(layer) == 0)
      findings.add("dxf_unknown_layer", "Warstwa \"" + layer + "\" nie zawiera obiektów.", "warning");
  }
  const std::string assumed(options["assumed_dxf_unit"].asString());
  std::optional<std::string> dxfUnit = drawing.unit;
  const bool dxfUsable = dxfRead && !(drawing.rings.empty() && drawing.openChains.empty());
  if (!dxfUsable) {
    // Nothing drawn: no unit to speak of.
  } else if (!dxfUnit && assumed.empty()) {
    findings.add("dxf_units_missing", "DXF nie deklaruje jednostki; przyjęto milimetry.", "warning");
    findings.uncertain = true;
  } else if (dxfUnit && !assumed.empty() && *dxfUnit != assumed) {
    // The conflict is only a warning: the unit declared in the file is still the one used.
    findings.add("dxf_units_conflict",
                 "DXF deklaruje " + *dxfUnit + ", w ustawieniach wybrano " + assumed + ".", "warning");
  }
  // A declared unit goes before the chosen one, and millimetres are the last resort. A file
  // declaring "in" with "mm" chosen is scaled by 25.4.
  const std::string usedUnit = dxfUnit ? *dxfUnit : assumed.empty() ? "mm" : assumed;
  const double scale = unitScale(usedUnit);
  std::vector<Ring> dxfRings;
  if (!dxfUsable) {
    findings.block("dxf_invalid", "Nie znaleziono obrysu w tekstowym DXF.");
  } else if (!drawing.openChains.empty()) {
    findings.block("dxf_open_contour",
                   "Liczba otwartych obrysów: " + std::to_string(drawing.openChains.size()) + ".");
  } else {
    for (Ring& ring : drawing.rings) {
      for (Pt& p : ring) p = {p.x * scale, p.y * scale};
      dxfRings.push_back(std::move(ring));
    }
    // Checked after scaling, because the limit is in millimetres: 2000 m are already 2,000,000 mm.
    if (!withinRange(dxfRings)) {
      findings.block("dxf_invalid", "Współrzędne DXF leżą poza zakresem ±1 000 000 mm.");
      // Without rings the checks below have nothing to do and the hole count in the metrics stays
      // null.
      dxfRings.clear();
    }
    // Puts the outline at index 0 and the holes after it. The absolute value is needed because
    // rings may run in either direction.
    std::sort(dxfRings.begin(), dxfRings.end(), [](const Ring& a, const Ring& b) {
      return std::fabs(signedArea(a)) > std::fabs(signedArea(b));
    });
    for (std::size_t i = 1; i < dxfRings.size(); ++i) {
      // One point per ring is enough to find a second part lying beside the first.
      if (!inside(dxfRings[i][0], dxfRings[0])) {
        findings.block("dxf_multiple_parts",
                       "Obrys " + std::to_string(i + 1) + " leży poza obrysem zewnętrznym.");
        break;
      }
    }
  }
  // The STEP.
  StepModel step = readStep(stepSource.bytes, plane);
  // Coordinates out of range or not finite are treated like an unreadable file, and the rings are
  // dropped so that no hole count is given for them.
  if (step.failure.empty() && (!withinRange(step.rings) || !std::isfinite(step.thickness))) {
    step.failure = "STEP_READ";
    step.rings.clear();
  }
  if (!step.failure.empty()) {
    findings.block(step.failure.c_str(),
                   step.failure == "STEP_PLANE"
                       ? "Brak płaskiej ściany równoległej do płaszczyzny " + plane + "."
                   : step.failure == "STEP_SOLID_COUNT" ? "Model nie zawiera dokładnie jednej bryły."
                                                        : "Nie udało się odczytać pliku STEP.");
  } else if (!step.prism) {
    findings.add("STEP_NOT_PRISM", "Największe ściany płaskie nie tworzą pary o równym polu.", "warning");
    findings.uncertain = true;
  }

  // Null stands for a value that is not known. The distance, the areas and the applied shift are
  // filled in later, and only when the comparison takes place.
  Json metrics = Json{
      {"dxf_unit", dxfUnit ? Json(*dxfUnit) : Json(nullptr)},
      {"step_unit", step.failure.empty() ? Json(step.unit) : Json(nullptr)},
      {"dxf_holes", dxfRings.empty() ? Json(nullptr) : Json(static_cast<std::int64_t>(dxfRings.size() - 1))},
      {"step_holes",
       step.rings.empty() ? Json(nullptr) : Json(static_cast<std::int64_t>(step.rings.size() - 1))},
      {"thickness_mm", step.failure.empty() ? Json(rounded(step.thickness)) : Json(nullptr)},
      {"tolerance_mm", tolerance},
      {"outline_distance_mm", nullptr},
      {"dxf_only_mm2", nullptr},
      {"step_only_mm2", nullptr},
      {"applied_x_mm", nullptr},
      {"applied_y_mm", nullptr}};
  Json preview = nullptr;
  bool previewOmitted = false;
  // Past this point both sides have an outline at index 0, since a missing one has blocked the
  // comparison above.
  if (!findings.blocked) {
    // The STEP's outline in the DXF's frame: rotation about the origin, then alignment and offsets.
    const double turn = static_cast<double>(options["rotation_deg"].asInt()) * std::numbers::pi / 180;
    for (Ring& ring : step.rings) {
      for (Pt& p : ring) {
        // The rounding removes the noise of the angle functions: (10, 0) turned by 90° has an x of
        // about 6e-16, which becomes 0.
        p = {rounded(p.x * std::cos(turn) - p.y * std::sin(turn), 1e-9),
             rounded(p.x * std::sin(turn) + p.y * std::cos(turn), 1e-9)};
      }
    }
    double dx = options["offset_x_mm"].asDouble();
    double dy = options["offset_y_mm"].asDouble();
    if (options["alignment"] == Json("center")) {
      Box a, b;
      a.add(dxfRings[0]);
      b.add(step.rings[0]);
      // Aligns the centres of the two outlines' boxes and adds the result to the user's offsets. A
      // DXF from 0 to 200 and a STEP from -100 to 100 give 100 - 0 = 100. Any other alignment
      // applies the offsets alone.
      dx += a.center().x - b.center().x;
      dy += a.center().y - b.center().y;
    }
    for (Ring& ring : step.rings) {
      for (Pt& p : ring) p = {p.x + dx, p.y + dy};
    }
    Geos geos;
    const double outline = hausdorff(dxfRings[0], step.rings[0]);
    if (outline > tolerance) {
      findings.add("OUTLINE_DIFFERENCE", "Największa odchyłka obrysu zewnętrznego: " + mm(outline) + ".",
                   "error");
      Box a, b;
      a.add(dxfRings[0]);
      b.add(step.rings[0]);
      const double ratio = (a.x1 - a.x0) / std::max(1e-9, b.x1 - b.x0);
      for (double factor : {25.4, 10.0, 1000.0}) {
        // The ratio is tried both ways, as either file may be the one in the wrong unit. Widths of
        // 200 and 5080 give 0.03937, and times 25.4 that is 1, so the hint is added.
        if (std::fabs(ratio / factor - 1) < 0.02 || std::fabs(ratio * factor - 1) < 0.02)
          findings.add("UNIT_SCALE_HINT", "Wymiary różnią się o czynnik jednostek.", "info");
      }
    } else if (outline > 0.8 * tolerance) {
      // Within the limit but above 80 % of it, such as 0.09 at a tolerance of 0.1. As information
      // it leaves the status alone.
      findings.add("OUTLINE_NEAR_LIMIT", "Odchyłka obrysu " + mm(outline) + " jest bliska tolerancji.",
                   "info");
    }
    // Holes: each DXF hole matched with the nearest STEP hole.
    std::vector<bool> used(step.rings.size(), false);
    const std::size_t dxfHoles = dxfRings.size() - 1, stepHoles = step.rings.size() - 1;
    if (dxfHoles != stepHoles) {
      findings.add("HOLE_COUNT",
                   "DXF: " + std::to_string(dxfHoles) + ", STEP: " + std::to_string(stepHoles) + ".",
                   "error");
    }
    // The holes are taken in order of area, the largest first, and each claims the nearest STEP
    // hole still free.
    for (std::size_t i = 1; i < dxfRings.size(); ++i) {
      const Pt c = centroid(dxfRings[i]);
      Box own;
      own.add(dxfRings[i]);
      // A hole may have moved by up to its own larger dimension and still count as the same one:
      // for a diameter of 20 a partner is accepted up to 20 mm away.
      const double reach = std::max(own.x1 - own.x0, own.y1 - own.y0);
      // 0 means that none was found, as that index is the outline and never a candidate.
      std::size_t best = 0;
      double bestDistance = HUGE_VAL;
      for (std::size_t j = 1; j < step.rings.size(); ++j) {
        if (used[j]) continue;
        const Pt d = centroid(step.rings[j]);
        const double distance = std::hypot(c.x - d.x, c.y - d.y);
        if (distance < bestDistance) bestDistance = distance, best = j;
      }
      if (best == 0 || bestDistance > reach) {
        findings.add("HOLE_MISSING_IN_STEP", "Otwór " + std::to_string(i) + " nie ma odpowiednika w STEP.",
                     "error");
        continue;
      }
      // Marked before the deviation is judged, so a hole that moved is reported once and not also
      // as an extra one in the STEP.
      used[best] = true;
      // Covers a shift and a change of size in one number; the shift of the centre is given
      // separately in the message.
      const double deviation = hausdorff(dxfRings[i], step.rings[best]);
      if (deviation > tolerance) {
        findings.add("HOLE_SHIFT_OR_SIZE",
                     "Otwór " + std::to_string(i) + " różni się o " + mm(deviation) +
                         " (środek przesunięty o " + mm(bestDistance) + ").",
                     "error");
      }
    }
    for (std::size_t j = 1; j < step.rings.size(); ++j) {
      if (!used[j])
        findings.add("HOLE_EXTRA_IN_STEP", "Otwór STEP " + std::to_string(j) + " nie występuje w DXF.",
                     "error");
    }
    // Areas only in one of the two, wider than the tolerance.
    Geos::Geometry a = geos.polygon(dxfRings);
    Geos::Geometry b = geos.polygon(step.rings);
    double dxfOnlyArea = 0, stepOnlyArea = 0;
    Geos::Geometry aOnly = geos.difference(a.get(), b.get());
    Geos::Geometry bOnly = geos.difference(b.get(), a.get());
    // The pieces and their areas go into the metrics and the preview. They add no issue, so they
    // do not change the status.
    const auto dxfOnly = geos.pieces(aOnly.get(), tolerance, dxfOnlyArea);
    const auto stepOnly = geos.pieces(bOnly.get(), tolerance, stepOnlyArea);
    metrics = kit::JsonObjectBuilder(metrics)
                  .set("outline_distance_mm", rounded(outline))
                  .set("dxf_only_mm2", rounded(dxfOnlyArea, 0.01))
                  .set("step_only_mm2", rounded(stepOnlyArea, 0.01))
                  .set("applied_x_mm", rounded(dx))
                  .set("applied_y_mm", rounded(dy))
                  .build();
    // The preview's points are counted before any of them is written.
    const std::size_t count =
        pointsOf({dxfRings}) + pointsOf({step.rings}) + pointsOf(dxfOnly) + pointsOf(stepOnly);
    // The range is checked once more because the alignment and the offsets may have moved the
    // outline out of it.
    if (count > kPreviewPoints || !withinRange(step.rings)) {
      previewOmitted = true;
    } else {
      kit::JsonArrayBuilder layers;
      layers.push(Json{{"id", "dxf"}, {"polygons", polygonsJson({dxfRings})}});
      layers.push(Json{{"id", "step"}, {"polygons", polygonsJson({step.rings})}});
      // The layers for differences appear only when there is a piece to show.
      if (!dxfOnly.empty()) layers.push(Json{{"id", "dxf_only"}, {"polygons", polygonsJson(dxfOnly)}});
      if (!stepOnly.empty()) layers.push(Json{{"id", "step_only"}, {"polygons", polygonsJson(stepOnly)}});
      preview = Json{{"layers", layers.build()}};
    }
  }
  // The order sets the priority: a blocked comparison may also carry errors, and a difference
  // outweighs doubts about the unit or the shape.
  const char* status = findings.blocked     ? "blocked"
                       : findings.different ? "different"
                       : findings.uncertain ? "uncertain"
                                            : "match";
  const std::string summary =
      findings.blocked     ? "Danych nie można porównać; popraw wskazane pliki lub ustawienia."
      : findings.different ? "Wykryto różnice między DXF i STEP przy tolerancji " + mm(tolerance) + "."
      : findings.uncertain ? "Obrysy porównano, ale wynik wymaga sprawdzenia jednostek lub geometrii."
                           : "Obrys i otwory są zgodne w tolerancji " + mm(tolerance) + ".";
  kit::JsonObjectBuilder report;
  report.set("schemaVersion", 1)
      .set("status", status)
      .set("summary", summary)
      .set("profile_version", "talvaris-local-flat-1")
      .set("curve_tolerance_mm", kCurveTolerance)
      .set("previewOmitted", previewOmitted)
      .set("options", options)
      .set("issues", findings.issues.build())
      .set("metrics", metrics)
      .set("sources", Json{{"dxf", Json{{"name", dxfSource.name},
                                        {"sha256", dxfSource.sha256},
                                        {"bytes", static_cast<std::int64_t>(dxfSource.bytes.size())}}},
                           {"step", Json{{"name", stepSource.name},
                                         {"sha256", stepSource.sha256},
                                         {"bytes", static_cast<std::int64_t>(stepSource.bytes.size())}}}});
  // The key is absent both when the comparison was blocked and when the preview was too large;
  // previewOmitted tells the two apart.
  if (!preview.isNull()) report.set("preview", preview);
  PreflightComparison comparison{report.build(), {}, {}};
  // PDF and CSV are made from the finished report, so it has to be built first and all three state
  // the same findings.
  comparison.pdf = preflightReportPdf(comparison.report);
  comparison.csv = preflightReportCsv(comparison.report);
  return comparison;
}

}  // namespace talvaris::localbackend
