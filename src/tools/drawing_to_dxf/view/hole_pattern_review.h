// The combined review of a plate with four equal holes in a centred 2×2 arrangement: five numbers (plate
// width and height, hole diameter, the two centre spacings), each typed or picked from the drawing's
// readings, confirmed with one tick and applied as one bindGeometry request (or dismissed for the
// ordinary review). HolePatternState is its data; HolePatternPainter the live diagram.
//
//   HolePatternState state(document);
//   if (state.valid() && state.confirmed()) submit(state.applyRequest());
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/paint/canvas.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/widget.h"

namespace talvaris::drawing_to_dxf {

inline constexpr std::array<const char*, 5> kPatternParameters{"width", "height", "diameter", "pitchX",
                                                               "pitchY"};

class HolePatternState {
 public:
  // The first display: the applied arrangement's values, else a single offered reading, each preselected
  // when it was read from the drawing.
  explicit HolePatternState(kit::Json document);

  // The first feature's holePatternProposal; null when missing.
  static kit::Json proposal(const kit::Json& document);
  // The record's value in millimetres (mm, cm, m, in); none otherwise.
  static std::optional<double> mm(const kit::Json& record);
  // The field's text as a number ("," read as "."); none when it does not read.
  static std::optional<double> parseNumber(const std::string& text);

  const kit::Json& outer() const;
  bool applied() const;
  std::vector<kit::Json> choices(const std::string& parameter) const;
  std::optional<double> number(const std::string& parameter) const;
  bool valid() const;
  // The rectangle warning: the proposal wants a rectangle the outline is not.
  bool rectangleWarning() const;

  void type(const std::string& parameter, std::string text);
  void pick(const std::string& parameter, const kit::Json& reading);
  void setConfirmed(bool ticked) { confirmed_ = ticked; }
  void activate(const std::string& parameter) { active_ = parameter; }

  // The engine requests ({mode, request} envelopes).
  kit::Json applyRequest() const;
  kit::Json dismissRequest() const;
  // Where a parameter's highlight points: {feature id, parameter, evidence id}.
  std::tuple<std::string, std::string, std::optional<std::string>> highlight(
      const std::string& parameter, const std::optional<kit::Json>& reading) const;

  const std::string& text(const std::string& parameter) const { return texts_.at(parameter); }
  const std::optional<std::string>& selected(const std::string& parameter) const {
    return selected_.at(parameter);
  }
  // Whether the field shows a reading of its choices (the source hint) rather than the user's value.
  bool showsReading(const std::string& parameter) const;
  bool confirmed() const { return confirmed_; }
  const std::string& active() const { return active_; }

 private:
  kit::Json document_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::optional<std::string>> selected_;
  bool confirmed_ = false;
  std::string active_ = "width";
};

// The text of a millimetre value in a field or menu: the default decimal form (120.0, 12.5).
std::string patternDecimal(double value);

class HolePatternPainter final : public kit::ui::CustomPainter {
 public:
  struct Inputs {
    std::map<std::string, std::optional<double>> values;  // by parameter
    std::string active;
    kit::ui::Color color;
    kit::ui::TextStyle labelStyle;
  };
  explicit HolePatternPainter(Inputs inputs) : in_(std::move(inputs)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // The text form of the values, the active name, the colour or the label style.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;

 private:
  void arrow(kit::ui::Canvas& canvas, kit::ui::Size size, const std::string& name, kit::ui::Offset a,
             kit::ui::Offset b) const;
  Inputs in_;
};

// The element ("drawing-hole-pattern-review"): the five fields with their readings, the live diagram, the
// tick, dismiss (before an arrangement is applied) and apply. Without a submission it is read-only.
class DrawingHolePatternReview final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    kit::Json document;
    std::string locale;
    // Sends an engine request envelope; its failures are the screen's, so it raises none.
    std::function<kit::Future<void>(const kit::Json& envelope)> submit;
    std::function<void()> onChanged;
    std::function<void(const std::string& featureId, const std::string& parameter,
                       const std::optional<std::string>& evidenceId)>
        onHighlight;
  };
  explicit DrawingHolePatternReview(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
