// Which grouped review takes a document in place of its single questions: the hole-pattern review (a
// plate of five features with a proposed 2×2 pattern), the readings review (an outer rectangle with a
// rounded end, two fillets and a slot on it) or the source readings review (every feature still to be
// checked against the drawing), tested in that order. The tests are pure and read the document's JSON
// map; a feature without an `options` or a `parameters` map makes each of them answer false.
//
//   switch (drawingGroupedReview(document)) { case DrawingGroupedReview::readings: ... }
#pragma once

#include "kit/json/json.h"

namespace talvaris::drawing_to_dxf {

enum class DrawingGroupedReview { none, holePattern, readings, sourceReadings };

// The outer feature of the rounded-end family: the first rectangle of role "outer" without a base whose
// options carry a `roundedEndCandidate` map; null without one.
const kit::Json& drawingRoundedEndOuter(const kit::Json& document);
// "height" when the candidate's edge is "top" or "bottom", else "width": the size through the end.
const char* drawingRoundedEndExtent(const kit::Json& outer);

// A declared reading awaiting confirmation: read from the drawing's annotation, proposed, a number with a
// text unit, a nominal declared value; `finite` also refuses an infinite or NaN value.
bool drawingReadingAwaitsConfirmation(const kit::Json& reading, bool finite = false);

bool holePatternReviewSupports(const kit::Json& document);
bool readingsReviewSupports(const kit::Json& document);
bool sourceReadingsReviewSupports(const kit::Json& document);
// The first of the three that takes the document.
DrawingGroupedReview drawingGroupedReview(const kit::Json& document);

}  // namespace talvaris::drawing_to_dxf
