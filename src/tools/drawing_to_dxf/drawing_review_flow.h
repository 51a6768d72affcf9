// The review's question flow over a geometry document: the order in which its open questions are asked,
// which of them place a hole on a rectangular plate (and along which axis), the relation a "relation:"
// question refers to, and the label of a feature.
//
//   for (const kit::Json& question : drawingOrderedQuestions(document.document())) ask(question);
#pragma once

#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::drawing_to_dxf {

// Units and segmentation first, then the part outline, the other features, the hole placements and last
// the completeness check with the other document-level questions; ties keep the document's order.
std::vector<kit::Json> drawingOrderedQuestions(const kit::Json& document);
// A question on the position of a round hole or slot on a rectangle that is not rejected.
bool drawingPlacementQuestion(const kit::Json& document, const kit::Json& question);
// The relation of the features' recognition graphs that a "relation:<id>" parameter names; null if none.
kit::Json drawingSourceRelation(const kit::Json& document, const kit::Json& question);
// "x", "y" or "" (no axis).
std::string drawingPlacementAxis(const kit::Json& document, const kit::Json& question);
// "Part outline · bottom-left corner", "Hole 2", "Polygon"...
std::string drawingFeatureLabel(const kit::Json& document, const kit::Json& feature,
                                const std::string& locale);
// The first feature with that id; null when there is none.
const kit::Json& drawingFeatureById(const kit::Json& document, const kit::Json& id);

}  // namespace talvaris::drawing_to_dxf
