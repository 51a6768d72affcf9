// The two grouped reviews of readings read from a drawing.
// - DrawingReadingsReview, for a rectangular outline with one rounded end: step 1 confirms the declared
//   readings, the feature interpretations, the thickness and the quantity; step 2 decides what the end is
//   (one curved edge, a semicircle, two filleted corners), which reading is the overall dimension and how
//   the arc radius is defined (the sketch estimate, a typed radius, the straight length up to the arc).
//   DrawingReadingsState is its data.
// - DrawingSourceReadingsReview, for documents whose every feature awaits the source review: the
//   recognised features and readings, the source unit when the document has none, one confirmation.
// Each step is one bindGeometry request through the screen's submission; without one the review is
// inactive (its reading buttons still highlight).
//
//   DrawingReadingsState s(document);
//   s.pickOverall("r-overall"); s.chooseEnd("semicircle");
//   if (s.end().canApply) submit(drawingRequest("bindGeometry", s.endPayload()));
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/drawing_to_dxf/view/end_shape_diagram.h"
#include "src/tools/drawing_to_dxf/view/hole_pattern_review.h"

namespace talvaris::drawing_to_dxf {

// A parameter reading of a feature awaiting confirmation, in document order.
struct DrawingBoundReading {
  const kit::Json* feature;
  std::string parameter;
  const kit::Json* reading;
};

class DrawingReadingsState {
 public:
  explicit DrawingReadingsState(kit::Json document);

  // The outer feature (the support test's) and its options; null without one.
  const kit::Json& outer() const;
  const kit::Json& options() const;
  std::string extent() const;
  // The outer feature's dimensions along the extent that are not rejected and carry a number and a unit.
  std::vector<kit::Json> extentReadings() const;
  std::vector<DrawingBoundReading> boundReadings() const;
  bool thicknessReadable() const;
  bool quantityProposed() const;
  bool needsReview() const;
  bool endResolved() const;
  std::optional<double> parsedRadius() const;
  // The proposal for the overall reading; null without one or without a finite estimate.
  kit::Json arcProposal(const std::optional<std::string>& readingId) const;

  // Step 2 as the build computes it; the method falls back to "radius" without an estimate.
  struct End {
    kit::Json overall, straight;  // dimension maps or null
    std::vector<kit::Json> others;
    kit::Json estimate;  // the proposal's value map, or null
    std::optional<double> width, height, chord, sagitta, radius;
    std::optional<EndArcPreviewGeometry> preview;
    bool radiusValid = false;
    bool canApply = false;
  };
  End end();

  void pickOverall(const std::string& id);
  void chooseEnd(const std::string& choice);
  void chooseMethod(const std::string& method);
  void useEstimate() { method_ = "estimate"; }
  void typeRadius(std::string text) { radiusText_ = std::move(text); }
  void pickStraight(const std::string& id) { straightId_ = id; }
  void setRejectOther(bool on) { rejectOther_ = on; }

  // The bindGeometry payloads (without "document"): step 1's confirmation and step 2's decision.
  kit::Json confirmPayload() const;
  kit::Json endPayload();

  const kit::Json& document() const { return document_; }
  const std::optional<std::string>& overallId() const { return overallId_; }
  const std::optional<std::string>& straightId() const { return straightId_; }
  const std::optional<std::string>& choice() const { return choice_; }
  const std::string& method() const { return method_; }
  const std::string& radiusText() const { return radiusText_; }
  bool rejectOther() const { return rejectOther_; }

 private:
  kit::Json document_;
  std::optional<std::string> overallId_, straightId_, choice_;
  bool rejectOther_ = false;
  std::string method_ = "radius";
  std::string radiusText_;
};

// The inputs every grouped review takes.
using DrawingGroupedReviewInputs = DrawingHolePatternReview::Inputs;

// ("drawing-bounded-review")
class DrawingReadingsReview final : public kit::ui::StatefulWidget {
 public:
  explicit DrawingReadingsReview(DrawingGroupedReviewInputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const DrawingGroupedReviewInputs in;
};

// The source review's confirmation payload (without "document") for the chosen unit.
kit::Json drawingSourceReadingsPayload(const kit::Json& document, const std::string& units);

// ("drawing-source-readings-review")
class DrawingSourceReadingsReview final : public kit::ui::StatefulWidget {
 public:
  explicit DrawingSourceReadingsReview(DrawingGroupedReviewInputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const DrawingGroupedReviewInputs in;
};

}  // namespace talvaris::drawing_to_dxf
