// The canvas interface and the recording canvas.
#include "kit/paint/canvas.h"

#include "kit/paint/recording_canvas.h"

namespace kit::ui {

// Logs drawing calls as a list of commands instead of painting them. save and saveLayer push the
// current transform and opacity, restore brings them back, and transform multiplies into the
// current state. Clip and draw calls go through record, which copies that state into a new
// command. Clips are only logged and do not narrow the rectangles of later commands.
Canvas::~Canvas() = default;

void RecordingCanvas::save() {
  stack_.push_back(state_);
}
void RecordingCanvas::saveLayer(double opacity) {
  stack_.push_back(state_);
  // Opacities multiply through nesting: a 0.5 layer inside a 0.5 layer records 0.25.
  state_.opacity *= opacity;
}
void RecordingCanvas::restore() {
  // A restore without a matching save leaves the state as it is.
  if (stack_.empty()) return;
  state_ = stack_.back();
  stack_.pop_back();
}
void RecordingCanvas::transform(const Affine& t) {
  // The new transform goes on the right, so it acts on points before the earlier ones:
  // translate(10, 0) then scale(2, 2) takes x = 3 to 16.
  state_.transform = state_.transform * t;
}

CanvasCommand& RecordingCanvas::record(CanvasCommand::Kind kind, const Rect& r) {
  CanvasCommand c{};
  c.kind = kind;
  c.rect = r;
  c.deviceRect = state_.transform.apply(r);
  c.transform = state_.transform;
  c.opacity = state_.opacity;
  commands_.push_back(std::move(c));
  // The reference points into commands_, so callers must fill in the extra fields before anything
  // else is recorded.
  return commands_.back();
}

void RecordingCanvas::clipRect(const Rect& r) {
  record(CanvasCommand::Kind::clipRect, r);
}
void RecordingCanvas::clipRRect(const RRect& r) {
  record(CanvasCommand::Kind::clipRRect, r.rect).radius = r.radius;
}
void RecordingCanvas::clipPath(const Path& p) {
  record(CanvasCommand::Kind::clipPath, p.bounds());
}

void RecordingCanvas::drawLine(Offset a, Offset b, const Paint& paint) {
  // Sorting the ends keeps the rectangle from being inverted when the line runs leftward or
  // upward.
  Rect r{std::min(a.dx, b.dx), std::min(a.dy, b.dy), std::max(a.dx, b.dx), std::max(a.dy, b.dy)};
  auto& c = record(CanvasCommand::Kind::line, r);
  c.points = {a, b};
  c.paint = paint;
}
void RecordingCanvas::drawRect(const Rect& r, const Paint& paint) {
  record(CanvasCommand::Kind::rect, r).paint = paint;
}
void RecordingCanvas::drawRRect(const RRect& r, const Paint& paint) {
  auto& c = record(CanvasCommand::Kind::rrect, r.rect);
  c.paint = paint;
  c.radius = r.radius;
}
void RecordingCanvas::drawOval(const Rect& r, const Paint& paint) {
  record(CanvasCommand::Kind::oval, r).paint = paint;
}
void RecordingCanvas::drawPath(const Path& p, const Paint& paint) {
  auto& c = record(CanvasCommand::Kind::path, p.bounds());
  c.paint = paint;
  // Contours are joined into one flat list, so where each begins and whether it was closed is not
  // kept.
  for (const auto& k : p.contours()) c.points.insert(c.points.end(), k.points.begin(), k.points.end());
}
void RecordingCanvas::drawText(const std::string& text, Offset topLeft, const TextStyle& style) {
  // Text is not measured here: its rectangle has zero size at the top left corner.
  auto& c = record(CanvasCommand::Kind::text, Rect{topLeft.dx, topLeft.dy, topLeft.dx, topLeft.dy});
  c.text = text;
  c.textStyle = style;
}
void RecordingCanvas::drawVertices(const Vertices& v, const Paint& paint) {
  Rect bounds;
  for (std::size_t i = 0; i < v.positions.size(); ++i) {
    Offset p = v.positions[i];
    Rect pr{p.dx, p.dy, p.dx, p.dy};
    // The first point replaces the default rectangle, which would otherwise pull the origin into
    // the bounds.
    bounds = i == 0 ? pr : bounds.expandToInclude(pr);
  }
  auto& c = record(CanvasCommand::Kind::vertices, bounds);
  c.paint = paint;
  c.triangles = v.triangleCount();
}

std::vector<std::string> RecordingCanvas::texts() const {
  std::vector<std::string> out;
  for (const auto& c : commands_) {
    if (c.kind == CanvasCommand::Kind::text) out.push_back(c.text);
  }
  return out;
}

}  // namespace kit::ui
