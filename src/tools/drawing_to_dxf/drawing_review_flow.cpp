// The review's question flow.
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"

#include <algorithm>

#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

// Sorts a geometry document's questions into asking order and works out what a question is about
// by looking up features and relations in that document, keeping nothing between calls. A
// question's phase depends on its feature's role and, for holes, on the placement test, which
// resolves "relation:" parameters through the relation search. kNone is the null that the feature
// lookup returns by reference when it finds nothing; its fields read as null, so callers compare
// them without a check.
const Json kNone;

int questionPhase(const Json& document, const Json& question) {
  const Json& parameter = question["parameter"];
  const bool documentLevel = question["featureId"] == Json("document");
  if (documentLevel && (parameter == Json("units") || parameter == Json("segmentation"))) return -1;
  // Stands before the role test, so that a "sourceDetails" question on the outer plate is asked
  // last and not with the outline.
  if (parameter == Json("sourceDetails") || documentLevel) return 3;
  if (drawingFeatureById(document, question["featureId"])["role"] == Json("outer")) return 0;
  if (drawingPlacementQuestion(document, question)) return 2;
  // Also the phase of a question whose feature does not exist, since its role is null.
  return 1;
}

bool textStartsWith(const Json& value, std::string_view prefix) {
  return value.isString() && value.asString().starts_with(prefix);
}

}  // namespace

const Json& drawingFeatureById(const Json& document, const Json& id) {
  // A missing id reads as null and would otherwise match the first feature that has no id. A found
  // feature is returned by reference, so it is valid only while the document is.
  if (!id.isString()) return kNone;
  for (const Json& feature : document["features"].elements()) {
    if (feature["id"] == id) return feature;
  }
  return kNone;
}

std::vector<Json> drawingOrderedQuestions(const Json& document) {
  std::vector<std::pair<int, Json>> phased;
  for (const Json& question : document["questions"].elements())
    phased.emplace_back(questionPhase(document, question), question);
  // Compares the phase alone; std::ranges::sort would be free to swap questions of the same phase.
  std::ranges::stable_sort(phased, {}, &std::pair<int, Json>::first);
  std::vector<Json> ordered;
  ordered.reserve(phased.size());
  for (auto& [phase, question] : phased) ordered.push_back(std::move(question));
  return ordered;
}

bool drawingPlacementQuestion(const Json& document, const Json& question) {
  const Json& hole = drawingFeatureById(document, question["featureId"]);
  const Json& kind = hole["kind"];
  if (hole["role"] != Json("hole") ||
      !(kind == Json("circle") || kind == Json("hole") || kind == Json("slot")))
    return false;
  const Json& base = drawingFeatureById(document, hole["baseFeatureId"]);
  if (base["kind"] != Json("rectangle") || base["options"]["rejected"] == Json(true)) return false;
  const Json& parameter = question["parameter"];
  if (parameter != Json("x") && parameter != Json("y")) {
    if (!textStartsWith(parameter, "relation:")) return false;
    const Json& binding = drawingSourceRelation(document, question)["semanticBinding"];
    // A relation that is not found is null, so its binding kind matches neither value and the
    // question is no placement.
    if (binding["kind"] != Json("centerAxis") && binding["kind"] != Json("ambiguous")) return false;
  }
  // A conflict on a hole's position is no placement, so it falls to phase 1 and comes before the
  // placements.
  return question["kind"] != Json("conflict");
}

Json drawingSourceRelation(const Json& document, const Json& question) {
  const Json& parameter = question["parameter"];
  if (!textStartsWith(parameter, "relation:")) return Json();
  // 9 is the length of "relation:", so "relation:r-axis" gives "r-axis"; the number has to change
  // with the prefix.
  const Json id(std::string(parameter.asString().substr(9)));
  for (const Json& feature : document["features"].elements()) {
    // Searches the graphs of all features, because the relation may be stored on another feature
    // than the question's, such as the plate under a hole. The first match wins.
    for (const Json& relation : feature["options"]["recognitionGraph"]["relations"].elements()) {
      if (relation["id"] == id) return relation;
    }
  }
  return Json();
}

std::string drawingPlacementAxis(const Json& document, const Json& question) {
  const Json& parameter = question["parameter"];
  const Json candidate = parameter == Json("x") || parameter == Json("y")
                             ? parameter
                             : drawingSourceRelation(document, question)["semanticBinding"]["axis"];
  return candidate == Json("x") || candidate == Json("y") ? std::string(candidate.asString()) : std::string();
}

std::string drawingFeatureLabel(const Json& document, const Json& feature, const std::string& locale) {
  const std::string kind(feature["kind"].isString() ? feature["kind"].asString() : "");
  const Json& role = feature["role"];
  if (role == Json("outer")) {
    if (kind == "fillet" || kind == "chamfer") {
      const Json& corner = feature["options"]["corner"];
      // Without a numeric corner the label names corner 0.
      const std::int64_t index = corner.isNumber() ? corner.asInt() : 0;
      return reconstructionText("sketchOutline", locale) + " \u00b7 " +
             reconstructionText("cornerName" + std::to_string(index), locale);
    }
    if (kind == "rectangle") return reconstructionText("sketchOutline", locale);
    return reconstructionText(kind, locale);
  }
  if (role == Json("hole")) {
    std::size_t position = 0;
    for (const Json& other : document["features"].elements()) {
      // Counts before the match is tested, so the feature itself is included and numbers start at
      // 1.
      if (other["role"] == Json("hole")) ++position;
      if (&other == &feature || other["id"] == feature["id"]) break;
    }
    return reconstructionText("hole", locale) + " " + std::to_string(position);
  }
  return reconstructionText(kind, locale);
}

}  // namespace talvaris::drawing_to_dxf
