// A canvas that records what is drawn, for tests: every command with the transform and opacity in force.
//
//   RecordingCanvas canvas;
//   box.paint(canvas, {});
//   EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"Hello"}));
#pragma once

#include <string>
#include <vector>

#include "kit/paint/canvas.h"

namespace kit::ui {

struct CanvasCommand {
  enum class Kind { line, rect, rrect, oval, path, text, vertices, clipRect, clipRRect, clipPath };
  Kind kind;
  Rect rect;        // bounds of what was drawn, in the canvas's local coordinates
  Rect deviceRect;  // the same after the transform in force
  std::vector<Offset> points;
  std::string text;
  TextStyle textStyle;
  Paint paint;
  BorderRadius radius;
  Affine transform;
  double opacity = 1;  // product of the enclosing layers' opacities
  std::size_t triangles = 0;
};

class RecordingCanvas final : public Canvas {
 public:
  void save() override;
  void saveLayer(double opacity) override;
  void restore() override;
  void transform(const Affine& t) override;
  void clipRect(const Rect& r) override;
  void clipRRect(const RRect& r) override;
  void clipPath(const Path& p) override;
  void drawLine(Offset from, Offset to, const Paint& paint) override;
  void drawRect(const Rect& r, const Paint& paint) override;
  void drawRRect(const RRect& r, const Paint& paint) override;
  void drawOval(const Rect& r, const Paint& paint) override;
  void drawPath(const Path& p, const Paint& paint) override;
  void drawText(const std::string& text, Offset topLeft, const TextStyle& style) override;
  void drawVertices(const Vertices& v, const Paint& paint) override;

  const std::vector<CanvasCommand>& commands() const { return commands_; }
  std::vector<std::string> texts() const;
  int saveDepth() const { return static_cast<int>(stack_.size()); }

 private:
  struct Layer {
    Affine transform;
    double opacity = 1;
  };
  CanvasCommand& record(CanvasCommand::Kind kind, const Rect& r);
  Layer state_;
  std::vector<Layer> stack_;
  std::vector<CanvasCommand> commands_;
};

}  // namespace kit::ui
