// The review side of the stand-in's drawing engine: a drawing read into a plate with its open questions,
// and the answers, bindings and corrections that settle them. Each edit gives the next state of a draft
// (sealed into a geometry document by drawing_engine.cpp) or the refusal's issue code.
//
//   const DrawingEdit edit = answeredDrawing(storedDocument, payload);
//   if (edit.refusal == nullptr) build(edit.state);
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::localbackend {

// What a draft holds besides its identity, hashes and entities.
struct DrawingDraftState {
  kit::Json features = kit::Json::array();
  kit::Json material;
  kit::Json thickness;
  kit::Json units = kit::Json("mm");
  kit::Json dimensions = kit::Json::array();
  kit::Json constraints = kit::Json::array();
  kit::Json questions = kit::Json::array();
  kit::Json sources = kit::Json::array();
  kit::Json answers = kit::Json::array();
};
DrawingDraftState drawingStateOf(const kit::Json& document);

struct DrawingEdit {
  DrawingDraftState state;
  const char* refusal = nullptr;
};

// A confirmed nominal value the user entered.
kit::Json drawingValueRecord(const std::string& id, double value, const char* unit = "mm");

// A plate ("plate", an outer rectangle) with round holes hole-1, hole-2... on it ({x, y, diameter} each).
// `graph` adds the recognition graph; `read` makes every size an unconfirmed reading of the source without
// a unit, with the engine's proposal of a centred 2 x 2 hole pattern.
kit::Json drawingPlateFeatures(double width, double height, const std::vector<std::array<double, 3>>& holes,
                               bool graph, bool read);

// "importSource": the source (and its PDF) checked against its hashes, sizes and consent, then read. The
// stand-in reads every drawing as the demo plate: 120 x 80 with four holes of 8 in a 90 x 50 pattern, the
// unit unknown, and asks for the unit, the outline's width and height, the first hole's diameter and
// position, and whether the model holds every feature of the drawing.
DrawingEdit importedDrawing(const kit::Json& payload);
// "applyAnswer": {questionId, answer}; the answer settles its question ({"unit"} for the unit, {"choice"}
// "confirm"/"reject", {"annotationValueId"} a reading, {"value", "unit"} a value).
DrawingEdit answeredDrawing(const kit::Json& document, const kit::Json& payload);
// "bindGeometry" of kind "placement", "holePattern", "dismissHolePattern", "reviewReadings" (readings,
// feature interpretations, the thickness, the quantity, the formats and an end interpretation confirmed;
// readings rejected), "arcEnd" (the rounded end as one arc of a radius from the straight length, the
// estimate or a typed value), "dimension" (a shape parameter from a reading, a drawn dimension or a typed
// value, with a tolerance) or a constraint kind on the picked anchors.
DrawingEdit boundDrawing(const kit::Json& document, const kit::Json& payload);
// "setMetadata": material, thickness (a changed value only as a declared new nominal), the recognised
// thickness confirmed, the part quantity and the export formats.
DrawingEdit metadataDrawing(const kit::Json& document, const kit::Json& payload);

// The review's demo drafts, each with the open questions that keep its review on screen: a plate of five
// features with a proposed 2 x 2 hole pattern, a plate with a rounded right end (two readings of its length,
// two fillets and a slot; its end question settles once the end is decided) and a plate whose readings all
// await the source review, in a drawing without units.
DrawingDraftState drawingHolePatternDemo();
DrawingDraftState drawingRoundedEndDemo();
DrawingDraftState drawingSourceReviewDemo();
// The question editors' demo: a 200 x 100 plate with two holes asking a conflict of two width readings,
// an intent angle, the rounded end's radius, the hole a loose reading belongs to (a choice), a hole diameter
// with two readings and the placements of both holes.
DrawingDraftState drawingQuestionsDemo();
// "correct": {featureId, parameter, value {value, unit}}: a size replaced by the user's value.
DrawingEdit correctedDrawing(const kit::Json& document, const kit::Json& payload);

}  // namespace talvaris::localbackend
