// The grouped reviews' support tests.
#include "src/tools/drawing_to_dxf/view/grouped_review_supports.h"

#include <cmath>

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

bool textIs(const Json& value, std::string_view text) {
  return value.isString() && value.asString() == text;
}

// Every feature a map with both maps; a rebuild reads them unguarded otherwise.
bool wellFormed(const Json& features) {
  if (!features.isArray()) return false;
  for (const Json& f : features.elements()) {
    if (!f.isObject() || !f["options"].isObject() || !f["parameters"].isObject()) return false;
  }
  return true;
}

bool hasSegmentationQuestion(const Json& document) {
  for (const Json& q : document["questions"].elements()) {
    if (textIs(q["parameter"], "segmentation")) return true;
  }
  return false;
}

bool anyParameterAwaits(const Json& feature, bool finite) {
  for (const kit::JsonMember& p : feature["parameters"].members()) {
    if (p.value.isObject() && drawingReadingAwaitsConfirmation(p.value, finite)) return true;
  }
  return false;
}

bool readable(const Json& reading) {
  return reading.isObject() && reading["value"].isNumber();
}

}  // namespace

const Json& drawingRoundedEndOuter(const Json& document) {
  static const Json none;
  for (const Json& f : document["features"].elements()) {
    if (textIs(f["kind"], "rectangle") && textIs(f["role"], "outer") && f["baseFeatureId"].isNull() &&
        f["options"]["roundedEndCandidate"].isObject())
      return f;
  }
  return none;
}

const char* drawingRoundedEndExtent(const Json& outer) {
  const Json& edge = outer["options"]["roundedEndCandidate"]["edge"];
  return textIs(edge, "top") || textIs(edge, "bottom") ? "height" : "width";
}

bool drawingReadingAwaitsConfirmation(const Json& reading, bool finite) {
  return textIs(reading["origin"], "document_annotation") && textIs(reading["reviewStatus"], "proposed") &&
         reading["value"].isNumber() && (!finite || std::isfinite(reading["value"].asDouble())) &&
         reading["unit"].isString() && textIs(reading["valueKind"], "nominal_declared");
}

bool holePatternReviewSupports(const Json& document) {
  const Json& features = document["features"];
  if (!features.isArray() || features.size() != 5 || !wellFormed(features)) return false;
  const Json& recognition = features[0]["options"]["recognition"];
  const Json& proposal = recognition["holePatternProposal"];
  if (!proposal.isObject() || !textIs(proposal["status"], "proposed")) return false;
  if (recognition.contains("holePattern") && !recognition["holePattern"].isNull()) return false;
  for (const Json& f : features.elements()) {
    if (f["options"]["rejected"] == Json(true)) return false;
  }
  return !hasSegmentationQuestion(document);
}

bool readingsReviewSupports(const Json& document) {
  const Json& features = document["features"];
  if (!wellFormed(features)) return false;
  const Json& outer = drawingRoundedEndOuter(document);
  if (!outer.isObject()) return false;
  const Json& id = outer["id"];
  const std::string_view extent = drawingRoundedEndExtent(outer);
  bool measured = false, extentConfirmed = false, extentProposed = false;
  for (const Json& d : document["dimensions"].elements()) {
    if (d["featureId"] != id) continue;
    const Json& reading = d["value"];
    if (!reading.isObject() || textIs(reading["reviewStatus"], "rejected")) continue;
    measured = measured || (readable(reading) && reading["unit"].isString());
    if (textIs(d["parameter"], extent)) {
      extentConfirmed = extentConfirmed || textIs(reading["reviewStatus"], "confirmed");
      extentProposed = extentProposed || textIs(reading["reviewStatus"], "proposed");
    }
  }
  if (!measured) return false;
  int fillets = 0, slots = 0;
  bool pending = false;
  for (const Json& f : features.elements()) {
    if (f["options"]["sourceReviewRequired"] != Json(true)) return false;
    if (f["baseFeatureId"] == id) {
      fillets += textIs(f["kind"], "fillet") ? 1 : 0;
      slots += textIs(f["kind"], "slot") ? 1 : 0;
    }
    pending =
        pending || f["options"]["interpretationConfirmed"] == Json(false) || anyParameterAwaits(f, false);
  }
  if (fillets != 2 || slots != 1) return false;
  if (pending) return true;
  if (document["thickness"].isObject() && drawingReadingAwaitsConfirmation(document["thickness"]))
    return true;
  const bool resolved =
      outer["options"]["roundedEndInterpretation"].isString() && extentConfirmed && !extentProposed;
  return !resolved;
}

bool sourceReadingsReviewSupports(const Json& document) {
  const Json& features = document["features"];
  if (!wellFormed(features) || hasSegmentationQuestion(document) || features.empty()) return false;
  int outers = 0;
  bool pending = false;
  for (const Json& f : features.elements()) {
    if (textIs(f["role"], "outer") && f["baseFeatureId"].isNull()) ++outers;
    const Json& options = f["options"];
    if (options["sourceReviewRequired"] != Json(true) || options["rejected"] == Json(true)) return false;
    const Json& kind = f["kind"];
    bool known = false;
    for (const char* k : {"rectangle", "hole", "circle", "ellipse", "slot", "fillet", "chamfer", "cutout"})
      known = known || textIs(kind, k);
    if (!known) return false;
    pending = pending || options["interpretationConfirmed"] == Json(false) || anyParameterAwaits(f, true);
  }
  return outers == 1 && pending;
}

DrawingGroupedReview drawingGroupedReview(const Json& document) {
  if (holePatternReviewSupports(document)) return DrawingGroupedReview::holePattern;
  if (readingsReviewSupports(document)) return DrawingGroupedReview::readings;
  if (sourceReadingsReviewSupports(document)) return DrawingGroupedReview::sourceReadings;
  return DrawingGroupedReview::none;
}

}  // namespace talvaris::drawing_to_dxf
