// The grouped reviews' support tests: one pass over the features gathers what all three read.
#include "src/tools/drawing_to_dxf/view/grouped_review_supports.h"

#include <cmath>

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

// A value that is not a string never matches, so a number or a null simply answers false.
bool textIs(const Json& value, std::string_view text) {
  return value.isString() && value.asString() == text;
}

// A null pointer stands for a key the feature does not have. Together with isFalse this gives
// three outcomes: a missing or non-boolean value is neither true nor false.
bool isTrue(const Json* value) {
  return value != nullptr && value->isBool() && value->asBool();
}
bool isFalse(const Json* value) {
  return value != nullptr && value->isBool() && !value->asBool();
}

// The outer feature rule of the rounded-end family: a rectangle of role "outer" without a base whose
// options carry a rounded-end candidate.
bool roundedEndOuter(const Json& f) {
  return textIs(f["kind"], "rectangle") && textIs(f["role"], "outer") && f["baseFeatureId"].isNull() &&
         f["options"]["roundedEndCandidate"].isObject();
}

// One awaiting parameter is enough. Values that are not maps are skipped, and `finite` is handed
// on unchanged to the reading test.
bool anyParameterAwaits(const Json& parameters, bool finite) {
  for (const kit::JsonMember& p : parameters.members()) {
    if (p.value.isObject() && drawingReadingAwaitsConfirmation(p.value, finite)) return true;
  }
  return false;
}

bool knownSourceKind(const Json* kind) {
  if (kind == nullptr || !kind->isString()) return false;
  for (const char* k : {"rectangle", "hole", "circle", "ellipse", "slot", "fillet", "chamfer", "cutout"}) {
    if (kind->asString() == k) return true;
  }
  return false;
}

// What the three tests read of the features, in one pass (each feature's members read once).
struct FeatureSurvey {
  // Turns false at the first thing of the wrong shape, and the pass stops there. The other fields
  // then cover only the features before it, so each test must look at this flag before it relies
  // on them.
  bool wellFormed = true;
  std::size_t count = 0;
  int outers = 0;               // role "outer" without a base
  // Starts true and is only ever lowered, so an empty list leaves it true. The source readings
  // test therefore refuses a count of zero separately.
  bool allSourceReview = true;  // options.sourceReviewRequired true everywhere
  bool anyRejected = false;     // options.rejected true somewhere
  bool allSourceKinds = true;   // every kind among the source review's eight
  // Only an explicit `interpretationConfirmed: false` opens it; a feature without that option
  // leaves it as it was.
  bool interpretationOpen = false;
  // Both pointers refer into the surveyed document, so a survey must not outlive it or be used
  // after it changes. `first` is set whenever the count is above zero and the survey is well
  // formed.
  const Json* roundedOuter = nullptr;
  const Json* first = nullptr;
};

// Folds every feature into running totals. A list that is not an array, a feature that is not a
// map, or one without an options or parameters map ends the pass at once.
FeatureSurvey surveyFeatures(const Json& features) {
  FeatureSurvey s;
  if (!features.isArray()) {
    s.wellFormed = false;
    return s;
  }
  s.count = features.size();
  for (const Json& f : features.elements()) {
    if (!f.isObject()) {
      s.wellFormed = false;
      return s;
    }
    if (s.first == nullptr) s.first = &f;
    const Json *kind = nullptr, *role = nullptr, *base = nullptr, *options = nullptr, *parameters = nullptr;
    for (const kit::JsonMember& m : f.members()) {
      if (m.key == "kind")
        kind = &m.value;
      else if (m.key == "role")
        role = &m.value;
      else if (m.key == "baseFeatureId")
        base = &m.value;
      else if (m.key == "options")
        options = &m.value;
      else if (m.key == "parameters")
        parameters = &m.value;
    }
    // This check comes before the second loop because that loop dereferences `options`.
    if (options == nullptr || !options->isObject() || parameters == nullptr || !parameters->isObject()) {
      s.wellFormed = false;
      return s;
    }
    const Json *sourceReview = nullptr, *rejected = nullptr, *confirmed = nullptr;
    for (const kit::JsonMember& m : options->members()) {
      if (m.key == "sourceReviewRequired")
        sourceReview = &m.value;
      else if (m.key == "rejected")
        rejected = &m.value;
      else if (m.key == "interpretationConfirmed")
        confirmed = &m.value;
    }
    // A missing base and an explicit null base mean the same: the feature stands on its own.
    const bool unbased = base == nullptr || base->isNull();
    const bool outer = role != nullptr && textIs(*role, "outer");
    if (outer && unbased) ++s.outers;
    s.allSourceReview = s.allSourceReview && isTrue(sourceReview);
    s.anyRejected = s.anyRejected || isTrue(rejected);
    s.allSourceKinds = s.allSourceKinds && knownSourceKind(kind);
    s.interpretationOpen = s.interpretationOpen || isFalse(confirmed);
    // Keeps the first match only, the same feature drawingRoundedEndOuter returns. The flags
    // already at hand are tested first, so the full rule with its repeated lookups runs only for
    // outer features without a base.
    if (s.roundedOuter == nullptr && outer && unbased && roundedEndOuter(f)) s.roundedOuter = &f;
  }
  return s;
}

bool hasSegmentationQuestion(const Json& document) {
  for (const Json& q : document["questions"].elements()) {
    if (textIs(q["parameter"], "segmentation")) return true;
  }
  return false;
}

// Looks at parameters only; the document's thickness and dimensions are not part of it.
bool anyFeatureAwaits(const Json& features, bool finite) {
  for (const Json& f : features.elements()) {
    if (anyParameterAwaits(f["parameters"], finite)) return true;
  }
  return false;
}

// The count and shape tests must stay first: `s.first` is dereferenced right after them and is
// null for an empty list.
bool holePatternSupports(const Json& document, const FeatureSurvey& s) {
  if (s.count != 5 || !s.wellFormed) return false;
  const Json& recognition = (*s.first)["options"]["recognition"];
  const Json& proposal = recognition["holePatternProposal"];
  if (!proposal.isObject() || !textIs(proposal["status"], "proposed")) return false;
  // An explicit null counts as no adopted pattern, while any other value, even an empty map, means
  // the pattern was already taken and the proposal is no longer open.
  if (recognition.contains("holePattern") && !recognition["holePattern"].isNull()) return false;
  return !s.anyRejected && !hasSegmentationQuestion(document);
}

// Works in two stages: first the document must belong to the family (a measured outer, two fillets
// and one slot based on it), then something must still be open. A settled document of the family
// answers false.
bool readingsSupports(const Json& document, const FeatureSurvey& s) {
  if (!s.wellFormed || s.roundedOuter == nullptr || !s.allSourceReview) return false;
  const Json& outer = *s.roundedOuter;
  const Json& id = outer["id"];
  const std::string_view extent = drawingRoundedEndExtent(outer);
  bool measured = false, extentConfirmed = false, extentProposed = false;
  for (const Json& d : document["dimensions"].elements()) {
    if (d["featureId"] != id) continue;
    const Json& reading = d["value"];
    // A rejected reading is left out entirely: it neither measures the outer feature nor counts as
    // confirmed or proposed.
    if (!reading.isObject() || textIs(reading["reviewStatus"], "rejected")) continue;
    measured = measured || (reading["value"].isNumber() && reading["unit"].isString());
    // Only dimensions along the size through the end decide whether the end is settled. With edge
    // "top" that is "height", so a confirmed "width" has no effect here.
    if (textIs(d["parameter"], extent)) {
      extentConfirmed = extentConfirmed || textIs(reading["reviewStatus"], "confirmed");
      extentProposed = extentProposed || textIs(reading["reviewStatus"], "proposed");
    }
  }
  if (!measured) return false;
  int fillets = 0, slots = 0;
  for (const Json& f : document["features"].elements()) {
    if (f["baseFeatureId"] != id) continue;
    fillets += textIs(f["kind"], "fillet") ? 1 : 0;
    slots += textIs(f["kind"], "slot") ? 1 : 0;
  }
  if (fillets != 2 || slots != 1) return false;
  // `finite` is false, so an infinite reading still keeps this review open, unlike in the source
  // readings test.
  if (s.interpretationOpen || anyFeatureAwaits(document["features"], false)) return true;
  if (document["thickness"].isObject() && drawingReadingAwaitsConfirmation(document["thickness"]))
    return true;
  // Settled needs an interpretation, a confirmed extent and no competing proposal. With one
  // confirmed and one proposed width, extentProposed is true, so the document still goes to the
  // review.
  const bool resolved =
      outer["options"]["roundedEndInterpretation"].isString() && extentConfirmed && !extentProposed;
  return !resolved;
}

// Needs exactly one outer without a base. The thickness is not consulted, so a plate whose
// thickness alone is proposed is not taken.
bool sourceReadingsSupports(const Json& document, const FeatureSurvey& s) {
  if (!s.wellFormed || s.count == 0 || hasSegmentationQuestion(document)) return false;
  if (s.outers != 1 || !s.allSourceReview || s.anyRejected || !s.allSourceKinds) return false;
  return s.interpretationOpen || anyFeatureAwaits(document["features"], true);
}

}  // namespace

// The static null gives the fallback reference something that lives on after the call. A found
// feature is a reference into `document` and is valid only as long as that is.
const Json& drawingRoundedEndOuter(const Json& document) {
  static const Json none;
  for (const Json& f : document["features"].elements()) {
    if (roundedEndOuter(f)) return f;
  }
  return none;
}

// The `||` binds tighter than `?:`, so both edges lead to "height". A missing or unknown edge
// falls to "width".
const char* drawingRoundedEndExtent(const Json& outer) {
  const Json& edge = outer["options"]["roundedEndCandidate"]["edge"];
  return textIs(edge, "top") || textIs(edge, "bottom") ? "height" : "width";
}

// All conditions must hold together, so changing any one of them, such as the status to
// "confirmed", ends the wait.
bool drawingReadingAwaitsConfirmation(const Json& reading, bool finite) {
  return textIs(reading["origin"], "document_annotation") && textIs(reading["reviewStatus"], "proposed") &&
         reading["value"].isNumber() && (!finite || std::isfinite(reading["value"].asDouble())) &&
         reading["unit"].isString() && textIs(reading["valueKind"], "nominal_declared");
}

bool holePatternReviewSupports(const Json& document) {
  // Answers from the count alone before paying for the survey.
  if (document["features"].size() != 5) return false;
  return holePatternSupports(document, surveyFeatures(document["features"]));
}

bool readingsReviewSupports(const Json& document) {
  return readingsSupports(document, surveyFeatures(document["features"]));
}

bool sourceReadingsReviewSupports(const Json& document) {
  return sourceReadingsSupports(document, surveyFeatures(document["features"]));
}

// One survey serves all three tests. The order decides overlaps: a pattern document can also
// satisfy the source readings test, so the narrower pattern test has to come first.
DrawingGroupedReview drawingGroupedReview(const Json& document) {
  const FeatureSurvey s = surveyFeatures(document["features"]);
  if (holePatternSupports(document, s)) return DrawingGroupedReview::holePattern;
  if (readingsSupports(document, s)) return DrawingGroupedReview::readings;
  if (sourceReadingsSupports(document, s)) return DrawingGroupedReview::sourceReadings;
  return DrawingGroupedReview::none;
}

}  // namespace talvaris::drawing_to_dxf
