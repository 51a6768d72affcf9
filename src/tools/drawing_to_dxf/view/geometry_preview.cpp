// The review's 2D preview core.
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "kit/intl/language.h"
#include "kit/json/document.h"
#include "kit/paint/path.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"

namespace talvaris::drawing_to_dxf {

namespace {

namespace ui = kit::ui;
using kit::Json;
using ui::Offset;

constexpr double kTurn = 2 * std::numbers::pi;
// A sampled curve gets 97 points, because both ends are included; on a full circle that is one
// point every 3.75 degrees.
constexpr int kCurveSegments = 96;
// The total for both sides of an axis, so a drawing that fills the width keeps 16 units free on
// the left and 16 on the right.
constexpr double kMargin = 32;

Offset jsonPoint(const Json& value) {
  return {value[0].asDouble(), value[1].asDouble()};
}

// Anything that is not a number counts as 0, so an arc without a start angle begins at angle 0.
double jsonNumber(const Json& value) {
  return value.isNumber() ? value.asDouble() : 0;
}

// The non-negative remainder modulo 2π.
double turnRemainder(double start, double end) {
  // std::fmod keeps the sign of its first argument, hence the added turn: from 3π/2 to π/2 the
  // difference is -π and the result π. Angles that are equal or whole turns apart give 0.
  const double sweep = std::fmod(end - start, kTurn);
  return sweep < 0 ? sweep + kTurn : sweep;
}

Offset onCircle(Offset center, double radius, double angle) {
  return {center.dx + radius * std::cos(angle), center.dy + radius * std::sin(angle)};
}

std::vector<Offset> sampledCurve(double start, double sweep, auto&& at) {
  std::vector<Offset> points;
  points.reserve(kCurveSegments + 1);
  for (int i = 0; i <= kCurveSegments; ++i) points.push_back(at(start + i * sweep / kCurveSegments));
  return points;
}

// The major axis turned a quarter turn counter-clockwise and scaled by the ratio: major (10, 0)
// with ratio 0.5 gives (0, 5).
Offset ellipseMinor(const Json& geometry) {
  const Offset major = jsonPoint(geometry["major"]);
  const double ratio = jsonNumber(geometry["ratio"]);
  return {-major.dy * ratio, major.dx * ratio};
}

bool finitePoint(Offset p) {
  return std::isfinite(p.dx) && std::isfinite(p.dy);
}

double squaredPixels(Offset a, Offset b) {
  const double dx = a.dx - b.dx, dy = a.dy - b.dy;
  return dx * dx + dy * dy;
}

}  // namespace

// Returns model coordinates, to be joined by straight segments. An unknown kind yields no points;
// the layout still keeps such an entity, and the painter skips it.
std::vector<Offset> geometryPreviewPoints(const Json& entity) {
  const std::string_view kind = entity["kind"].isString() ? entity["kind"].asString() : "";
  const Json& geometry = entity["geometry"];
  if (kind == "line") return {jsonPoint(geometry["start"]), jsonPoint(geometry["end"])};
  if (kind == "polyline") {
    std::vector<Offset> points;
    for (const Json& vertex : geometry["vertices"].elements()) points.push_back(jsonPoint(vertex));
    // The painter only joins consecutive points, so the closing edge exists only if the first
    // vertex is repeated at the end.
    if (geometry["closed"] == Json(true) && !points.empty()) points.push_back(points.front());
    return points;
  }
  if (kind == "circle" || kind == "arc") {
    const Offset center = jsonPoint(geometry["center"]);
    const double radius = jsonNumber(geometry["radius"]);
    const double start = kind == "arc" ? jsonNumber(geometry["startAngle"]) : 0;
    // A circle takes the full turn directly, since turnRemainder would reduce it to 0.
    const double sweep = kind == "arc" ? turnRemainder(start, jsonNumber(geometry["endAngle"])) : kTurn;
    return sampledCurve(start, sweep, [&](double a) { return onCircle(center, radius, a); });
  }
  if (kind == "ellipse") {
    const Offset center = jsonPoint(geometry["center"]);
    const Offset major = jsonPoint(geometry["major"]);
    const Offset minor = ellipseMinor(geometry);
    const double start = jsonNumber(geometry["startParam"]);
    const double end = jsonNumber(geometry["endParam"]);
    double sweep = turnRemainder(start, end);
    // Parameters 0 and 2π leave a remainder of 0 although they differ; that means the whole
    // ellipse, not an empty sweep.
    if (sweep == 0 && end != start) sweep = kTurn;
    return sampledCurve(start, sweep,
                        [&](double t) { return center + major * std::cos(t) + minor * std::sin(t); });
  }
  return {};
}

// Anchors are computed from the entity's own geometry, not from the sampled points. Their ids are
// the entity id plus a fixed key, so the same entity gives the same ids on each call, and
// shouldRepaint can tell anchors apart by id alone.
std::vector<GeometryPreviewAnchor> geometryPreviewAnchors(const Json& entity) {
  const std::string entityId = reviewJsonText(entity["id"]);
  const std::string featureId = reviewJsonText(entity["featureId"]);
  const std::string_view kind = entity["kind"].isString() ? entity["kind"].asString() : "";
  const Json& geometry = entity["geometry"];
  std::vector<GeometryPreviewAnchor> anchors;
  const auto add = [&](const std::string& key, const char* label, Offset point) {
    anchors.push_back({entityId + "/" + key, featureId, entityId, label, point});
  };
  if (kind == "line") {
    const Offset start = jsonPoint(geometry["start"]), end = jsonPoint(geometry["end"]);
    add("start", "previewVertex", start);
    add("end", "previewVertex", end);
    add("midpoint", "previewEdgeMidpoint", (start + end) * 0.5);
  } else if (kind == "polyline") {
    const auto vertices = geometry["vertices"].elements();
    const bool closed = geometry["closed"] == Json(true);
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Offset vertex = jsonPoint(vertices[i]);
      add("vertex/" + std::to_string(i), "previewVertex", vertex);
      // Edge i runs from vertex i to the next one. Three open vertices give edges 0 and 1; when
      // closed, edge 2 is added and the modulo leads it from vertex 2 back to vertex 0.
      if (i + 1 < n || closed) {
        add("edge/" + std::to_string(i) + "/midpoint", "previewEdgeMidpoint",
            (vertex + jsonPoint(vertices[(i + 1) % n])) * 0.5);
      }
    }
  } else if (kind == "circle") {
    const Offset center = jsonPoint(geometry["center"]);
    const double radius = jsonNumber(geometry["radius"]);
    add("center", "previewCenter", center);
    // Exact quarter turns: right, up, left, down.
    constexpr Offset kAxes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0; i < 4; ++i) add("axis/" + std::to_string(i), "previewAxis", center + kAxes[i] * radius);
  } else if (kind == "arc") {
    const Offset center = jsonPoint(geometry["center"]);
    const double radius = jsonNumber(geometry["radius"]);
    const double start = jsonNumber(geometry["startAngle"]), end = jsonNumber(geometry["endAngle"]);
    add("center", "previewCenter", center);
    add("start", "previewVertex", onCircle(center, radius, start));
    add("end", "previewVertex", onCircle(center, radius, end));
    // Half the sweep is added to the start because averaging the angles fails across angle 0: from
    // 3π/2 to π/2 the average π lies opposite the arc, while this gives 2π, which is on it.
    add("midpoint", "previewEdgeMidpoint", onCircle(center, radius, start + turnRemainder(start, end) / 2));
  } else if (kind == "ellipse") {
    const Offset center = jsonPoint(geometry["center"]);
    const Offset major = jsonPoint(geometry["major"]);
    const Offset minor = ellipseMinor(geometry);
    add("center", "previewCenter", center);
    add("major/positive", "previewAxis", center + major);
    add("major/negative", "previewAxis", center - major);
    add("minor/positive", "previewAxis", center + minor);
    add("minor/negative", "previewAxis", center - minor);
  }
  return anchors;
}

// Collects the paths first, then fits their common bounds into the size. valid_ is assigned only
// in the last statement, so each early return leaves a layout that nearest and the painter must
// not project with; both check it.
GeometryPreviewLayout::GeometryPreviewLayout(geometry::GeometryDocument document, ui::Size size)
    : document_(std::move(document)), size_(size) {
  bool anyPoint = false;
  for (const Json& entity : document_.entities().elements()) {
    paths_.push_back({entity, geometryPreviewPoints(entity)});
    anyPoint = anyPoint || !paths_.back().points.empty();
  }
  const double w = size.width, h = size.height;
  if (!anyPoint || !std::isfinite(w) || !std::isfinite(h) || w <= kMargin || h <= kMargin) {
    origin_ = {std::isfinite(w) ? w / 2 : 0, std::isfinite(h) ? h / 2 : 0};
    return;
  }
  bool first = true;
  for (const GeometryPreviewPath& path : paths_) {
    for (const Offset p : path.points) {
      if (!finitePoint(p)) {
        bounds_ = {};
        return;
      }
      if (first) {
        bounds_ = {p.dx, p.dy, p.dx, p.dy};
        first = false;
      }
      bounds_ = {std::min(bounds_.minX, p.dx), std::min(bounds_.minY, p.dy), std::max(bounds_.maxX, p.dx),
                 std::max(bounds_.maxY, p.dy)};
    }
  }
  const double modelWidth = bounds_.maxX - bounds_.minX, modelHeight = bounds_.maxY - bounds_.minY;
  // Finite points can still have an infinite extent: from -1e308 to 1e308 the subtraction
  // overflows.
  if (!std::isfinite(modelWidth) || !std::isfinite(modelHeight)) return;
  // One scale for both axes keeps the proportions. Extents below 1 count as 1, so a horizontal
  // line or a single point does not divide by zero. A 100 by 35 model in 400 by 280 gets min(368 /
  // 100, 248 / 35) = 3.68 and the origin (16, 75.6).
  scale_ = std::min((w - kMargin) / std::max(modelWidth, 1.0), (h - kMargin) / std::max(modelHeight, 1.0));
  origin_ = {(w - modelWidth * scale_) / 2, (h - modelHeight * scale_) / 2};
  valid_ = std::isfinite(scale_) && scale_ > 0 && finitePoint(origin_);
}

// Model y grows upwards and canvas y downwards, hence the subtraction from the height. With the
// bounds 0 to 100 by 0 to 35 in 400 by 280, model (0, 0) lands on (16, 204.4).
Offset GeometryPreviewLayout::project(Offset model) const {
  return {origin_.dx + (model.dx - bounds_.minX) * scale_,
          size_.height - origin_.dy - (model.dy - bounds_.minY) * scale_};
}

// Both the position and the radius are in the layout's unzoomed canvas units, so a caller with a
// zoom has to convert first: 20 screen pixels at zoom 4 are a radius of 5.
std::optional<GeometryPreviewAnchor> GeometryPreviewLayout::nearest(Offset screen, double radius) const {
  if (!valid_) return std::nullopt;
  double limit = radius * radius;
  std::optional<GeometryPreviewAnchor> best;
  for (const GeometryPreviewPath& path : paths_) {
    for (GeometryPreviewAnchor& anchor : geometryPreviewAnchors(path.entity)) {
      const double d = squaredPixels(project(anchor.point), screen);
      // The first hit may lie exactly on the radius; later ones must be strictly closer, so on a
      // tie the earlier anchor in document order stays.
      if (d <= limit && (!best || d < limit)) {
        best = std::move(anchor);
        limit = d;
      }
    }
  }
  return best;
}

void GeometryPainter::paint(ui::Canvas& canvas, ui::Size size) const {
  std::optional<GeometryPreviewLayout> fresh;
  // The prepared layout is reused only if it fits this document and this canvas size. Otherwise a
  // local one is built for this call, declared outside the block so that the reference below stays
  // valid.
  if (layout_.document().documentHash() != document_.documentHash() || layout_.size() != size) {
    fresh.emplace(document_, size);
  }
  const GeometryPreviewLayout& layout = fresh ? *fresh : layout_;
  if (!layout.valid()) return;
  for (const GeometryPreviewPath& path : layout.paths()) {
    if (path.points.empty()) continue;
    ui::Path stroke;
    stroke.moveTo(layout.project(path.points.front()));
    for (std::size_t i = 1; i < path.points.size(); ++i) stroke.lineTo(layout.project(path.points[i]));
    const Json& role = path.entity["role"];
    const bool selected = selectedFeatureId_ && path.entity["featureId"] == Json(*selectedFeatureId_);
    const bool accent = role == Json("hole") || role == Json("cutout");
    canvas.drawPath(stroke, reviewStroke(accent ? accentColor_ : strokeColor_, selected ? 5 : 2));
  }
  // Drawn after the paths so that the marker lies on top of them.
  if (!anchor_) return;
  const Offset p = layout.project(anchor_->point);
  const ui::Paint marker = reviewStroke(accentColor_, 2);
  canvas.drawRect(ui::Rect::fromLTWH(p.dx - 6, p.dy - 6, 12, 12), marker);
  canvas.drawLine(p - Offset{10, 0}, p + Offset{10, 0}, marker);
  canvas.drawLine(p - Offset{0, 10}, p + Offset{0, 10}, marker);
}

// Documents are compared by hash. layout_ is left out because paint checks it against the document
// and the size itself.
bool GeometryPainter::shouldRepaint(const ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const GeometryPainter*>(&old);
  if (before == nullptr) return true;
  const auto anchorId = [](const GeometryPainter& p) { return p.anchor_ ? p.anchor_->id : std::string(); };
  // Presence is compared apart from the id, because a missing anchor and one with an empty id both
  // read as an empty string.
  return before->document_.documentHash() != document_.documentHash() ||
         before->strokeColor_ != strokeColor_ || before->accentColor_ != accentColor_ ||
         before->selectedFeatureId_ != selectedFeatureId_ ||
         before->anchor_.has_value() != anchor_.has_value() || anchorId(*before) != anchorId(*this);
}

// Needs a finite number: the text for infinity has no exponent, and std::stoi would throw.
// geometryPreviewNumber checks this first.
std::string geometryPlainNumber(const Json& value) {
  if (value.isInteger()) return kit::json::compact(value);
  const double number = value.asDouble();
  // The shortest digits and their exponent, laid out as decimal or exponent text.
  char buffer[40];
  // The sign is dropped here and put back through std::signbit, which also keeps it for negative
  // zero.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, std::abs(number), std::chars_format::scientific);
  const std::string scientific(buffer, error == std::errc() ? end : buffer);
  const std::size_t e = scientific.find('e');
  std::string digits = scientific.substr(0, e);
  std::erase(digits, '.');
  const int exponent = std::stoi(scientific.substr(e + 1));
  const int k = static_cast<int>(digits.size());
  // 12.5 is written as 1.25e+01, which gives the digits 125, k = 3 and n = 2.
  const int n = exponent + 1;  // digits before the point
  std::string text = std::signbit(number) ? "-" : "";
  // Whole values are padded with zeros: 1500 has the digits 15 and n = 4, giving 1500.0.
  if (k <= n && n <= 21) {
    text += digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
  } else if (0 < n && n <= 21) {
    text += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 0.00125 has n = -2, so two zeros go between the point and the digits 125.
    text += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    // Very large or small values keep an exponent: 1e21 has n = 22 and reads 1e+21, 1e-7 has n =
    // -6 and reads 1e-7.
    text += digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + (n - 1 >= 0 ? "+" : "-") +
            std::to_string(std::abs(n - 1));
  }
  return text;
}

std::string geometryPreviewNumber(const Json& value, std::string_view locale) {
  if (!value.isNumber() || !std::isfinite(value.asDouble()))
    return reconstructionText("previewUnknown", locale);
  std::string text = geometryPlainNumber(value);
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  // Only the decimal sign depends on the language; digits are not grouped. 12.5 becomes 12,5 in
  // Polish and German.
  if (language == "pl" || language == "de") std::ranges::replace(text, '.', ',');
  return text;
}

}  // namespace talvaris::drawing_to_dxf
