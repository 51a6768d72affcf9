// The stand-in drawing engine's reading of a source and the edits of its review.
#include "localbackend/areas/drawing_review.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/readers.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;

// Ten mebibytes (10 * 1024 * 1024), compared in importedDrawing with the decoded bytes of the
// image and its PDF taken together. A sum of exactly this size still passes.
constexpr std::size_t kReviewSourceLimit = 10485760;

// A size as read off the sheet: proposed, and with a null unit, so reviewMillimetres falls back on
// the document's unit until one is written into the record. Its evidence names "source-1", the id
// importedDrawing gives to its sources.
Json reviewReading(const std::string& id, double value) {
  return Json::object({{"id", id},
                       {"value", value},
                       {"unit", nullptr},
                       {"origin", "document_annotation"},
                       {"reviewStatus", "proposed"},
                       {"valueKind", "nominal_declared"},
                       {"parents", Json::array()},
                       {"evidence", Json::array({"source-1"})},
                       {"uncertainty", nullptr}});
}

// Edits work on copies: the result is a new object and `object` stays as it was, so a caller must
// store what comes back. Anything that is not an object counts as an empty one, which lets nested
// calls build up "options" or "recognition" where a feature has none yet.
Json reviewWith(const Json& object, std::string_view key, Json value) {
  return kit::JsonObjectBuilder(object.isObject() ? object : Json::object())
      .set(key, std::move(value))
      .build();
}

// Millimetres per unit; 0 for anything that is not a length.
double reviewLengthFactor(const Json& unit) {
  if (unit == Json("mm")) return 1;
  if (unit == Json("cm")) return 10;
  if (unit == Json("m")) return 1000;
  if (unit == Json("in")) return 25.4;
  // Units are matched exactly, so "MM", an angle unit and a null unit all end here. Callers test
  // for 0 before multiplying; without that test an unknown unit would turn each size into 0 mm.
  return 0;
}

// The gate in front of each conversion by reviewMillimetres: a rejected record yields no length,
// and neither does a bare {value, unit} without an id. That is why reviewPlacement sends its
// placement readings through reviewEntered instead.
bool reviewReadable(const Json& record) {
  return record.isObject() && record["id"].isString() && !record["id"].asString().empty() &&
         record["reviewStatus"] != Json("rejected") && record["value"].isNumber() &&
         std::isfinite(record["value"].asDouble());
}

// The record's value in millimetres: its own unit, else the document's.
std::optional<double> reviewMillimetres(const Json& record, const Json& units) {
  if (!reviewReadable(record)) return std::nullopt;
  // A record's own unit wins over the document's. With a null unit and "cm" as the document's
  // unit, 1.6 becomes 16 mm; if the document's unit is null as well, the factor is 0 and there is
  // no length.
  const double factor = reviewLengthFactor(record["unit"].isNull() ? units : record["unit"]);
  // An empty result covers both an unreadable record and an unusable unit. Callers such as
  // reviewHolePattern answer either case with unknown_unit, so that code can also mean that the
  // reading was rejected.
  if (factor == 0) return std::nullopt;
  return record["value"].asDouble() * factor;
}

// Every value record of the features (parameters and reading pools) through `change`.
Json reviewMapRecords(const Json& features, const std::function<Json(const Json&)>& change) {
  // Builds a new array in the same feature order and, within a feature, visits the parameters
  // before the reading pool. reviewRecord relies on this walk, so the order also decides which of
  // two records with the same id it finds. Dimension records are not visited here;
  // reviewMapDimensions covers those.
  kit::JsonArrayBuilder next;
  for (const Json& feature : features.elements()) {
    kit::JsonObjectBuilder parameters;
    for (const kit::JsonMember& member : feature["parameters"].members())
      parameters.set(member.key, change(member.value));
    Json changed = reviewWith(feature, "parameters", parameters.build());
    const Json& recognition = feature["options"]["recognition"];
    // A pool entry wraps its record as {parameter, value}, so `change` gets the inner value and
    // the wrapper is kept. The nested reviewWith calls below rebuild each level around the new
    // pool and preserve its neighbours, such as holePatternProposal.
    if (recognition["dimensionReadingPool"].isArray()) {
      kit::JsonArrayBuilder pool;
      for (const Json& entry : recognition["dimensionReadingPool"].elements())
        pool.push(entry.isObject() ? reviewWith(entry, "value", change(entry["value"])) : entry);
      changed =
          reviewWith(changed, "options",
                     reviewWith(feature["options"], "recognition",
                                reviewWith(recognition, "dimensionReadingPool", std::move(pool).build())));
    }
    next.push(std::move(changed));
  }
  return std::move(next).build();
}

// A record the drawing's unit decides: unitless, or a proposed annotation whose unit is only provisional
// while the drawing has none.
bool reviewInDrawingUnit(const Json& record) {
  // With no unit on the drawing, a proposed annotation of 16 marked "mm" is still just the number
  // 16 and has to be scaled. A typed size such as 100 "mm" has origin user_input and is left
  // alone, because its unit was stated by the user.
  return record.isObject() && record["value"].isNumber() &&
         (record["unit"].isNull() ||
          (record["origin"] == Json("document_annotation") && record["reviewStatus"] == Json("proposed")));
}

// The unit chosen for a drawing without one: every record in the drawing's unit in millimetres.
void reviewSetUnits(DrawingDraftState& state, double factor) {
  // Multiplies the bare number and ignores any provisional unit in the record: 16 "mm" with "cm"
  // chosen (factor 10) becomes 160 mm. Going through reviewMillimetres would trust the provisional
  // "mm" and leave 16. The review status is untouched, so a proposed reading remains proposed.
  const auto scaled = [factor](const Json& record) {
    if (!reviewInDrawingUnit(record)) return record;
    return kit::JsonObjectBuilder(record)
        .set("value", record["value"].asDouble() * factor)
        .set("unit", "mm")
        .build();
  };
  state.features = reviewMapRecords(state.features, scaled);
  kit::JsonArrayBuilder dimensions;
  for (const Json& d : state.dimensions.elements())
    dimensions.push(reviewWith(d, "value", scaled(d["value"])));
  state.dimensions = std::move(dimensions).build();
  if (reviewInDrawingUnit(state.thickness)) state.thickness = scaled(state.thickness);
  // Scaled annotations can still be proposed afterwards, so a second run would scale them again.
  // Setting the unit here closes that door, as both callers run this function only while
  // state.units is null.
  state.units = "mm";
}

// Returns a copy, which does not follow later changes of the feature list. The string check
// matters because a missing id reads as null, and a null id would otherwise match a feature that
// has none.
std::optional<Json> reviewFeature(const Json& features, const Json& id) {
  if (!id.isString()) return std::nullopt;
  for (const Json& feature : features.elements())
    if (feature["id"] == id) return feature;
  return std::nullopt;
}

// Swaps in the whole feature by id and keeps its place in the list; reviewHolePattern depends on
// the plate staying first. An id that is not in the list changes nothing. Since nothing is merged,
// `feature` must derive from the current list, or edits made since it was fetched are lost.
Json reviewWithFeature(const Json& features, const Json& feature) {
  kit::JsonArrayBuilder next;
  for (const Json& existing : features.elements())
    next.push(existing["id"] == feature["id"] ? feature : existing);
  return std::move(next).build();
}

// The record of this id among the features' parameters and reading pools.
std::optional<Json> reviewRecord(const Json& features, const Json& id) {
  std::optional<Json> found;
  if (!id.isString()) return found;
  // Uses the mapping purely as a walk: each record is returned unchanged and the rebuilt array is
  // dropped. The first match wins. Readings attached to drawn dimensions are not seen here;
  // reviewDimensionOf finds those.
  reviewMapRecords(features, [&](const Json& record) {
    if (!found && record.isObject() && record["id"] == id) found = record;
    return record;
  });
  return found;
}

// Removes each question for which `settled` returns true and keeps the rest in order. The list is
// replaced after the loop, so the predicate sees the old state.questions throughout.
void reviewDropQuestions(DrawingDraftState& state, const std::function<bool(const Json&)>& settled) {
  kit::JsonArrayBuilder kept;
  for (const Json& question : state.questions.elements())
    if (!settled(question)) kept.push(question);
  state.questions = std::move(kept).build();
}

// Both feature and parameter must match: settling x of "hole-1" leaves the question on its y, and
// the one on x of "hole-2", open. All questions on the same pair go together, so a size review and
// a conflict about one width end at once.
void reviewDropQuestionsOn(DrawingDraftState& state, const Json& featureId, std::string_view parameter) {
  reviewDropQuestions(state, [&](const Json& q) {
    return q["featureId"] == featureId && q["parameter"].isString() && q["parameter"].asString() == parameter;
  });
}

// Stores one size and closes the questions about it in a single step, whatever the status of
// `record`. answeredDrawing therefore saves the questions first when a reading is rejected.
// `feature` is written back whole, so it has to be the current version.
void reviewSetParameter(DrawingDraftState& state, const Json& feature, std::string_view parameter,
                        Json record) {
  state.features = reviewWithFeature(
      state.features,
      reviewWith(feature, "parameters", reviewWith(feature["parameters"], parameter, record)));
  reviewDropQuestionsOn(state, feature["id"], parameter);
}

// The value `mm` counts only while `refusal` is null; with a refusal it is 0. The codes are string
// literals, so they can be handed up the call chain without anyone owning them.
struct ReviewLength {
  double mm = 0;
  const char* refusal = nullptr;
};

// An entered {value, unit} ("," read as "." in a text value): a length in millimetres above 0 (0 allowed
// for a distance).
ReviewLength reviewEntered(const Json& entered, bool allowZero) {
  // Starting from NAN gives one exit for every bad input: a missing value, another JSON type, or
  // text that does not parse all reach the finite check below.
  double value = NAN;
  if (entered["value"].isNumber()) {
    value = entered["value"].asDouble();
  } else if (entered["value"].isString()) {
    std::string text(entered["value"].asString());
    for (char& c : text)
      if (c == ',') c = '.';
    // The whole text must be consumed. "12,5" was turned into "12.5" and gives 12.5, while
    // "1,234.5" became "1.234.5", stops at the second point and is refused, as is "12 mm". The
    // parse does not depend on the locale.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) value = NAN;
  }
  if (!std::isfinite(value) || value < 0 || (value == 0 && !allowZero))
    return {0, "drawing.reconstruct.invalid_dimension"};
  // Angle units get their own code before the length lookup, which would otherwise report them as
  // unknown units.
  if (entered["unit"] == Json("deg") || entered["unit"] == Json("rad"))
    return {0, "drawing.reconstruct.incompatible_unit"};
  const double factor = reviewLengthFactor(entered["unit"]);
  if (factor == 0) return {0, "drawing.reconstruct.unknown_unit"};
  return {value * factor};
}

// Turns a reading into a confirmed size but keeps its id, origin and evidence, so it can still be
// traced to the sheet. `mm` must already be converted: a reading of 1.2 in "cm" is passed here as
// 12. For a size with no reading behind it, drawingValueRecord is used.
Json reviewConfirmed(const Json& record, double mm) {
  return kit::JsonObjectBuilder(record)
      .set("value", mm)
      .set("unit", "mm")
      .set("reviewStatus", "confirmed")
      .build();
}

// The pair of featureId and parameter ties a question to the size it asks about, and
// reviewDropQuestionsOn matches on it. Questions on the whole drawing use "document" as the
// feature, which is no real feature, so answeredDrawing handles their parameters before it looks
// one up.
Json reviewQuestion(const std::string& id, const std::string& featureId, const char* parameter,
                    const char* code, const char* kind, Json choices, Json related) {
  return Json::object({{"id", id},
                       {"featureId", featureId},
                       {"parameter", parameter},
                       {"code", code},
                       {"kind", kind},
                       {"choices", std::move(choices)},
                       {"relatedIds", std::move(related)}});
}

// The engine's review of a size it read: confirm the reading or correct it, in millimetres.
Json readingQuestion(const std::string& id, const std::string& featureId, const char* parameter,
                     const std::string& readingId) {
  // The choices stay empty although such a question takes "confirm" and "reject": reviewSettles
  // leaves those two words out, so they are not checked against the list.
  return reviewWith(reviewQuestion(id, featureId, parameter, "drawing.reconstruct.reading_review", "value",
                                   Json::array(), Json::array({readingId})),
                    "answerUnit", "mm");
}

void reviewRecordAnswer(DrawingDraftState& state, Json entry) {
  state.answers = kit::JsonArrayBuilder(state.answers).push(std::move(entry)).build();
}

// Moves a hole along one axis to a distance from a plate edge. The state is written in the last
// step, so a refusal here leaves it untouched.
const char* reviewPlacement(DrawingDraftState& state, const Json& payload) {
  const std::optional<Json> hole = reviewFeature(state.features, payload["featureId"]);
  // The hole must sit on a rectangle, since its width or height is needed below to measure from
  // the right or top edge.
  if (!hole || (*hole)["role"] != Json("hole")) return "drawing.reconstruct.placement_geometry_required";
  const std::optional<Json> plate = reviewFeature(state.features, (*hole)["baseFeatureId"]);
  if (!plate || (*plate)["kind"] != Json("rectangle") || (*plate)["options"]["rejected"] == Json(true))
    return "drawing.reconstruct.placement_geometry_required";
  if (payload["confirmValue"] != Json(true) || payload["replacePosition"] != Json(true))
    return "drawing.reconstruct.binding_confirmation_required";
  const Json& axis = payload["axis"];
  const Json& edge = payload["edge"];
  // An axis other than "x" is treated as y for the moment; the check below refuses it unless it
  // really is "y". An edge that does not belong to the axis, such as "left" with "y", leaves both
  // flags false and is refused there too.
  const bool low = edge == Json(axis == Json("x") ? "left" : "bottom");
  const bool high = edge == Json(axis == Json("x") ? "right" : "top");
  const Json reference = payload["reference"].isNull() ? Json("center") : payload["reference"];
  if ((axis != Json("x") && axis != Json("y")) || !(low || high) ||
      (reference != Json("center") && reference != Json("edge")))
    return "drawing.reconstruct.invalid_binding";
  ReviewLength distance;
  if (payload["readingId"].isString()) {
    // Points into the local copy `hole`, which has to outlive its use. If two readings share an
    // id, the later one is taken.
    const Json* reading = nullptr;
    for (const Json& entry : (*hole)["options"]["placementReadings"].elements())
      if (entry["id"] == payload["readingId"]) reading = &entry;
    if (reading == nullptr) return "drawing.reconstruct.stale_binding";
    // A placement reading holds a bare {value, unit} without id or status, so it goes through the
    // same check as typed input. Zero is allowed, as a distance from an edge may be 0.
    distance = reviewEntered((*reading)["value"], true);
  } else {
    distance = reviewEntered(payload, true);
  }
  if (distance.refusal != nullptr) return distance.refusal;
  // The plate size is required for all four edges, even though the left and bottom do not use it
  // in the result. The diameter is required just when the distance is measured to the rim of the
  // hole.
  const std::optional<double> size =
      reviewMillimetres((*plate)["parameters"][axis == Json("x") ? "width" : "height"], state.units);
  const std::optional<double> diameter = reviewMillimetres((*hole)["parameters"]["diameter"], state.units);
  if (!size || (reference == Json("edge") && !diameter)) return "drawing.reconstruct.unknown_unit";
  // The stored position is the centre, so a distance to the rim grows by the radius. On a plate
  // 200 wide, 34 mm from the right edge to the rim of a 12 mm hole gives an offset of 34 + 6 = 40
  // and x = 200 - 40 = 160.
  const double offset = distance.mm + (reference == Json("edge") ? *diameter / 2 : 0);
  const std::string name(axis.asString());
  reviewSetParameter(
      state, *hole, name,
      drawingValueRecord(std::string((*hole)["id"].asString()) + "-" + name, low ? offset : *size - offset));
  return nullptr;
}

// Applies a proposed pattern of four holes: it settles the plate's size, one shared diameter and
// two pitches, then works out the hole centres. All five sizes and all four holes are checked
// before the first write to the state.
const char* reviewHolePattern(DrawingDraftState& state, const Json& payload) {
  // The proposal is read from the first feature, which is where drawingPlateFeatures puts the
  // plate.
  if (state.features.empty() || payload["featureId"] != state.features[0]["id"])
    return "drawing.reconstruct.stale_binding";
  // A copy is needed: `recognition` and `proposal` refer into it, and state.features is replaced
  // while they are still in use.
  const Json plate = state.features[0];
  const Json& recognition = plate["options"]["recognition"];
  const Json& proposal = recognition["holePatternProposal"];
  if (plate["kind"] != Json("rectangle") || !proposal.isObject() || proposal["featureIds"].size() != 4)
    return "drawing.reconstruct.invalid_binding";
  if (payload["confirmPattern"] != Json(true) || payload["confirmRectangle"] != Json(true))
    return "drawing.reconstruct.binding_confirmation_required";
  std::array<Json, 5> records;
  std::array<double, 5> mm{};
  // The order is a contract: `records` is used by index below (0 width, 1 height, 2 diameter, 3
  // pitchX, 4 pitchY) and `mm` is unpacked in the same order.
  const char* names[] = {"width", "height", "diameter", "pitchX", "pitchY"};
  for (std::size_t i = 0; i < 5; ++i) {
    const Json& value = payload["values"][names[i]];
    const std::string id = std::string(plate["id"].asString()) + "-" + names[i];
    if (value["sourceValueId"].isString()) {
      // A size taken from a reading keeps the reading's id and evidence, while a typed one gets an
      // id from the plate and the name, such as "plate-pitchX".
      const std::optional<Json> reading = reviewRecord(state.features, value["sourceValueId"]);
      if (!reading) return "drawing.reconstruct.stale_binding";
      const std::optional<double> length = reviewMillimetres(*reading, state.units);
      if (!length) return "drawing.reconstruct.unknown_unit";
      // reviewMillimetres lets zero and negative readings through, so they are stopped here. Typed
      // sizes were already checked by reviewEntered.
      if (!(*length > 0)) return "drawing.reconstruct.invalid_dimension";
      mm[i] = *length;
      records[i] = reviewConfirmed(*reading, *length);
    } else {
      const ReviewLength entered = reviewEntered(value, false);
      if (entered.refusal != nullptr) return entered.refusal;
      mm[i] = entered.mm;
      records[i] = drawingValueRecord(id, entered.mm);
    }
  }
  const auto [width, height, diameter, pitchX, pitchY] = mm;
  // Neighbouring holes must not touch, and neither may a hole touch the plate's edge. With a plate
  // of 120 x 80 and 8 mm holes, pitches 90 and 50 pass (98 < 120, 58 < 80); a pitchX of 112 gives
  // exactly 120 and is refused.
  if (pitchX <= diameter || pitchY <= diameter) return "drawing.reconstruct.invalid_dimension";
  if (pitchX + diameter >= width || pitchY + diameter >= height) return "drawing.reconstruct.hole_outside";
  std::vector<Json> holes;
  for (const Json& id : proposal["featureIds"].elements()) {
    const std::optional<Json> hole = reviewFeature(state.features, id);
    if (!hole || (*hole)["role"] != Json("hole")) return "drawing.reconstruct.stale_binding";
    holes.push_back(*hole);
  }
  // The pattern is centred on the plate and the corners run counter-clockwise from the lower left.
  // For 120 x 80 with pitches 90 and 50 they are (15, 15), (105, 15), (105, 65) and (15, 65). The
  // holes take them in the order of the proposal's featureIds, so that list must follow the same
  // round.
  const double xs[] = {(width - pitchX) / 2, (width + pitchX) / 2, (width + pitchX) / 2,
                       (width - pitchX) / 2};
  const double ys[] = {(height - pitchY) / 2, (height - pitchY) / 2, (height + pitchY) / 2,
                       (height + pitchY) / 2};
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const std::string id(holes[i]["id"].asString());
    // All four holes share one diameter record and so one id. A later confirmation or rejection by
    // that id reaches each of them through reviewMapRecords.
    Json parameters = reviewWith(holes[i]["parameters"], "diameter", records[2]);
    parameters = reviewWith(parameters, "x", drawingValueRecord(id + "-x", xs[i]));
    parameters = reviewWith(parameters, "y", drawingValueRecord(id + "-y", ys[i]));
    state.features = reviewWithFeature(state.features, reviewWith(holes[i], "parameters", parameters));
  }
  // The plate is rebuilt from the copy taken at the start. That copy is still current, because the
  // loop above wrote back hole features alone.
  Json applied =
      reviewWith(recognition, "holePattern", Json::object({{"pitchX", records[3]}, {"pitchY", records[4]}}));
  applied = reviewWith(applied, "holePatternProposal", reviewWith(proposal, "status", "applied"));
  Json outer = reviewWith(plate, "options", reviewWith(plate["options"], "recognition", applied));
  outer = reviewWith(outer, "parameters",
                     reviewWith(reviewWith(plate["parameters"], "width", records[0]), "height", records[1]));
  state.features = reviewWithFeature(state.features, outer);
  // Clears every question on the plate and the four holes, not just those about the sizes set
  // here. Questions on "document", such as the unit, stay open.
  reviewDropQuestions(state, [&](const Json& q) {
    if (q["featureId"] == plate["id"]) return true;
    for (const Json& hole : holes)
      if (q["featureId"] == hole["id"]) return true;
    return false;
  });
  return nullptr;
}

// Marks the proposal as dismissed instead of removing it; its hole list remains, and no size or
// position changes.
const char* reviewDismissPattern(DrawingDraftState& state, const Json& payload) {
  const std::optional<Json> plate = reviewFeature(state.features, payload["featureId"]);
  if (!plate) return "drawing.reconstruct.stale_binding";
  const Json& recognition = (*plate)["options"]["recognition"];
  if (!recognition["holePatternProposal"].isObject()) return "drawing.reconstruct.invalid_binding";
  state.features = reviewWithFeature(
      state.features,
      reviewWith(
          *plate, "options",
          reviewWith((*plate)["options"], "recognition",
                     reviewWith(recognition, "holePatternProposal",
                                reviewWith(recognition["holePatternProposal"], "status", "dismissed")))));
  return nullptr;
}

// Compares whole JSON values, so the string "1" does not match the number 1.
bool reviewListed(const Json& list, const Json& id) {
  for (const Json& entry : list.elements())
    if (entry == id) return true;
  return false;
}

// The first outer feature without a base: where the part's facts (quantity, formats, the end) live.
std::optional<Json> reviewOuter(const Json& features) {
  // The test for a missing base matters because fillets can have the role "outer" too: in
  // drawingRoundedEndDemo they name "plate" as their base and must not be mistaken for the part
  // itself.
  for (const Json& feature : features.elements())
    if (feature["role"] == Json("outer") && feature["baseFeatureId"].isNull()) return feature;
  return std::nullopt;
}

void reviewSetOuterOption(DrawingDraftState& state, std::string_view key, Json value) {
  // Without an outer feature nothing is stored and the caller is not told. metadataDrawing looks
  // for the outer feature itself before it sets a quantity, so that it can refuse.
  const std::optional<Json> outer = reviewOuter(state.features);
  if (!outer) return;
  state.features = reviewWithFeature(
      state.features, reviewWith(*outer, "options", reviewWith((*outer)["options"], key, std::move(value))));
}

// The dimension whose reading has this id; none when there is none.
std::optional<Json> reviewDimensionOf(const Json& dimensions, const Json& readingId) {
  // The search goes by the id of the reading inside the dimension, such as "read-overall", and not
  // by the dimension's own id, "dim-overall". A missing id matches nothing, even where a
  // dimension's reading has no id either.
  for (const Json& d : dimensions.elements())
    if (readingId.isString() && d["value"]["id"] == readingId) return d;
  return std::nullopt;
}

// Every dimension's reading through `change`.
void reviewMapDimensions(DrawingDraftState& state, const std::function<Json(const Json&)>& change) {
  // Dimensions keep their records outside the features, so an edit that settles readings by id has
  // to run this next to reviewMapRecords.
  kit::JsonArrayBuilder next;
  for (const Json& d : state.dimensions.elements()) next.push(reviewWith(d, "value", change(d["value"])));
  state.dimensions = std::move(next).build();
}

const char* reviewThicknessSource(DrawingDraftState& state, const Json& id) {
  // No id means that no confirmation was asked for, which counts as success. Otherwise the id must
  // be that of the current thickness, so a confirmation given for an earlier reading is refused.
  if (id.isNull()) return nullptr;
  if (!state.thickness.isObject() || state.thickness["id"] != id) return "drawing.reconstruct.stale_binding";
  const std::optional<double> mm = reviewMillimetres(state.thickness, state.units);
  if (!mm) return "drawing.reconstruct.unknown_unit";
  state.thickness = reviewConfirmed(state.thickness, *mm);
  return nullptr;
}

constexpr const char* kReviewFormats[] = {"dxf_2d", "pdf", "svg", "step", "stl", "dxf_3d"};

// The export formats: known names, dxf_2d among them.
const char* reviewFormats(DrawingDraftState& state, const Json& formats) {
  if (!formats.isArray()) return "drawing.reconstruct.invalid_answer";
  // One unknown name refuses the whole list before anything is stored. An empty list is refused as
  // well, since it lacks dxf_2d. An accepted list is stored as given, with its order and any
  // repeats.
  bool flat = false;
  for (const Json& format : formats.elements()) {
    bool known = false;
    for (const char* name : kReviewFormats) known = known || format == Json(name);
    if (!known) return "drawing.reconstruct.invalid_answer";
    flat = flat || format == Json("dxf_2d");
  }
  if (!flat) return "drawing.reconstruct.invalid_answer";
  reviewSetOuterOption(state, "exportFormats", formats);
  return nullptr;
}

const char* reviewReadings(DrawingDraftState& state, const Json& payload) {
  // The unit has to come first, because the confirmations below convert with state.units. With
  // "cm" chosen, a proposed 16 is turned into 160 mm here and then confirmed as 160. If the
  // drawing already has a unit, the one in the payload is ignored.
  if (payload.contains("units") && state.units.isNull()) {
    const double factor = reviewLengthFactor(payload["units"]);
    if (factor == 0) return "drawing.reconstruct.unknown_unit";
    reviewSetUnits(state, factor);
    reviewDropQuestions(state, [](const Json& q) {
      return q["featureId"] == Json("document") && q["parameter"] == Json("units");
    });
  }
  // A missing or malformed list counts as empty. The array goes into a temporary whose life the
  // reference extends.
  const Json& confirm = payload["valueIds"].isArray() ? payload["valueIds"] : Json::array();
  const Json& reject = payload["rejectValueIds"].isArray() ? payload["rejectValueIds"] : Json::array();
  const auto known = [&](const Json& id) {
    return reviewRecord(state.features, id) || reviewDimensionOf(state.dimensions, id);
  };
  // Ids are checked before any record is touched: each must belong to a feature's record or a
  // dimension's reading, and none may be both confirmed and rejected. This also keeps null ids out
  // of the lists, which would otherwise match records that have no id.
  for (const Json& id : confirm.elements())
    if (!known(id) || reviewListed(reject, id)) return "drawing.reconstruct.stale_binding";
  for (const Json& id : reject.elements())
    if (!known(id)) return "drawing.reconstruct.stale_binding";
  // The mapping functions cannot stop halfway, so a failed conversion is noted here and reported
  // once both have run.
  const char* refusal = nullptr;
  const auto settle = [&](const Json& record) {
    if (!record.isObject()) return record;
    if (reviewListed(reject, record["id"])) return reviewWith(record, "reviewStatus", "rejected");
    if (!reviewListed(confirm, record["id"])) return record;
    const std::optional<double> mm = reviewMillimetres(record, state.units);
    if (!mm) {
      refusal = "drawing.reconstruct.unknown_unit";
      return record;
    }
    return reviewConfirmed(record, *mm);
  };
  // The same reading may sit in a parameter, a pool and a dimension. Both passes use the same
  // rule, so all copies end with the same status and value.
  state.features = reviewMapRecords(state.features, settle);
  reviewMapDimensions(state, settle);
  if (refusal != nullptr) return refusal;
  kit::JsonArrayBuilder features;
  for (const Json& feature : state.features.elements()) {
    // Confirming a feature's interpretation is separate from confirming its sizes: it sets a flag
    // in the options and leaves the parameters alone. Ids that match no feature have no effect.
    const bool confirmed = reviewListed(payload["featureIds"], feature["id"]);
    features.push(confirmed ? reviewWith(feature, "options",
                                         reviewWith(feature["options"], "interpretationConfirmed", true))
                            : feature);
  }
  state.features = std::move(features).build();
  if (const char* thickness = reviewThicknessSource(state, payload["confirmThicknessSource"]))
    return thickness;
  const std::optional<Json> outer = reviewOuter(state.features);
  // The quantity comes from the proposal stored with the part, not from the payload, which does no
  // more than agree to it. Without an integer proposal nothing is set.
  if (payload["confirmQuantity"] == Json(true) && outer &&
      (*outer)["options"]["partQuantityProposal"].isInteger())
    reviewSetOuterOption(state, "partQuantity", (*outer)["options"]["partQuantityProposal"]);
  if (payload.contains("exportFormats"))
    if (const char* formats = reviewFormats(state, payload["exportFormats"])) return formats;
  const Json& end = payload["endInterpretation"];
  if (end.isObject()) {
    // The feature is fetched afresh, since the steps above may have changed its options and it is
    // written back whole.
    const std::optional<Json> feature = reviewFeature(state.features, end["featureId"]);
    if (!feature) return "drawing.reconstruct.stale_binding";
    if (end["choice"] != Json("semicircle") && end["choice"] != Json("independent_radii") &&
        end["choice"] != Json("circular_arc"))
      return "drawing.reconstruct.invalid_answer";
    state.features = reviewWithFeature(
        state.features,
        reviewWith(*feature, "options",
                   reviewWith((*feature)["options"], "roundedEndInterpretation", end["choice"])));
    reviewDropQuestionsOn(state, (*feature)["id"], "endArcRadius");
  }
  // A question whose size is now confirmed is settled.
  reviewDropQuestions(state, [&](const Json& q) {
    // The size must be one confirmed by this very call. Questions on "document" find no feature
    // here and stay. Confirming a pool reading does not settle a question either, unless the
    // parameter's own record has that id.
    const std::optional<Json> feature = reviewFeature(state.features, q["featureId"]);
    if (!feature || !q["parameter"].isString()) return false;
    const Json& record = (*feature)["parameters"][q["parameter"].asString()];
    return record.isObject() && record["reviewStatus"] == Json("confirmed") &&
           reviewListed(confirm, record["id"]);
  });
  return nullptr;
}

// "arcEnd": the outer feature's end is one arc; the overall reading confirmed as the size through it, the
// radius from the straight length up to the arc, the sketch's estimate or the typed value.
const char* reviewArcEnd(DrawingDraftState& state, const Json& payload) {
  const std::optional<Json> outer = reviewFeature(state.features, payload["featureId"]);
  if (!outer || (*outer)["kind"] != Json("rectangle")) return "drawing.reconstruct.stale_binding";
  const Json& options = (*outer)["options"];
  const Json& edge = options["roundedEndCandidate"]["edge"];
  if (!edge.isString()) return "drawing.reconstruct.invalid_binding";
  if (payload["confirmValue"] != Json(true)) return "drawing.reconstruct.binding_confirmation_required";
  // An arc at the top or bottom adds to the height and spans the width; one at the left or right
  // adds to the width and spans the height. So `extent` is the direction of the overall size and
  // the other side is the chord.
  const bool across = edge == Json("top") || edge == Json("bottom");
  const char* extent = across ? "height" : "width";
  const std::optional<Json> overall = reviewDimensionOf(state.dimensions, payload["overallValueId"]);
  if (!overall || (*overall)["featureId"] != (*outer)["id"]) return "drawing.reconstruct.stale_binding";
  const std::optional<double> length = reviewMillimetres((*overall)["value"], state.units);
  // The arc is taken to run over the full side of the plate, so that side's size is its chord.
  const std::optional<double> chord =
      reviewMillimetres((*outer)["parameters"][across ? "width" : "height"], state.units);
  if (!length || !chord) return "drawing.reconstruct.unknown_unit";
  double radius = NAN;
  std::optional<Json> straight;
  if (payload.contains("straightValueId")) {
    straight = reviewDimensionOf(state.dimensions, payload["straightValueId"]);
    // The overall reading cannot serve as the straight length too: the arc would then have no
    // height.
    if (!straight || straight == overall) return "drawing.reconstruct.stale_binding";
    const std::optional<double> span = reviewMillimetres((*straight)["value"], state.units);
    if (!span) return "drawing.reconstruct.unknown_unit";
    const double sagitta = *length - *span;
    // A rise of more than half the chord would be more than a semicircle, and a rise of zero or
    // less is no outward arc.
    if (!(sagitta > 0) || sagitta > *chord / 2) return "drawing.reconstruct.invalid_dimension";
    // The radius of a circle from chord c and rise s: c² / (8s) + s / 2. In drawingRoundedEndDemo
    // the overall 200 and the straight 180 leave s = 20; with c = 100 that is 10000 / 160 + 10 =
    // 62.5 + 10 = 72.5 mm.
    radius = *chord * *chord / (8 * sagitta) + sagitta / 2;
  } else if (payload["acceptArcEstimate"] == Json(true)) {
    // Estimates are stored under the id of the overall reading they were made for, so another
    // overall reading does not pick up this one. The estimate must have its own length unit; the
    // document's unit is not used in its place.
    const Json& estimate = options["arcRadiusReviewProposals"][(*overall)["value"]["id"].asString()]["value"];
    const double factor = reviewLengthFactor(estimate["unit"]);
    if (!estimate["value"].isNumber() || factor == 0) return "drawing.reconstruct.invalid_binding";
    radius = estimate["value"].asDouble() * factor;
  } else {
    const ReviewLength entered = reviewEntered(payload["radius"], false);
    if (entered.refusal != nullptr) return entered.refusal;
    radius = entered.mm;
  }
  // A circle smaller than half the chord cannot reach both corners: for a chord of 100, a radius
  // of 50 is the semicircle and 49 is refused. Written with a negation, the test also refuses NaN.
  if (!(radius >= *chord / 2) || !std::isfinite(radius)) return "drawing.reconstruct.invalid_dimension";
  const Json& reject = payload["rejectValueIds"].isArray() ? payload["rejectValueIds"] : Json::array();
  for (const Json& id : reject.elements())
    if (!reviewDimensionOf(state.dimensions, id)) return "drawing.reconstruct.stale_binding";
  // Confirms the overall reading and, if one was used, the straight one, and rejects those listed.
  // Other dimensions keep their status.
  reviewMapDimensions(state, [&](const Json& record) {
    if (reviewListed(reject, record["id"])) return reviewWith(record, "reviewStatus", "rejected");
    const bool kept =
        record["id"] == (*overall)["value"]["id"] || (straight && record["id"] == (*straight)["value"]["id"]);
    if (!kept) return record;
    const std::optional<double> mm = reviewMillimetres(record, state.units);
    return mm ? reviewConfirmed(record, *mm) : record;
  });
  // The new extent and the new options go into one rebuilt feature. Two separate writes, both made
  // from `outer`, would let the second undo the first.
  Json next =
      reviewWith(*outer, "parameters",
                 reviewWith((*outer)["parameters"], extent, reviewConfirmed((*overall)["value"], *length)));
  Json nextOptions = reviewWith(options, "roundedEndInterpretation", "circular_arc");
  // The radius is kept in the options and not among the parameters, under an id such as
  // "plate-end-radius". answeredDrawing stores a typed radius in the same place.
  nextOptions =
      reviewWith(nextOptions, "endArcRadius",
                 drawingValueRecord(std::string((*outer)["id"].asString()) + "-end-radius", radius));
  state.features = reviewWithFeature(state.features, reviewWith(next, "options", nextOptions));
  // The feature was written without reviewSetParameter, so the questions on both sizes have to be
  // closed by hand.
  reviewDropQuestionsOn(state, (*outer)["id"], extent);
  reviewDropQuestionsOn(state, (*outer)["id"], "endArcRadius");
  return nullptr;
}

// Decides by the parameter's name whether a binding is in degrees or in millimetres. For these
// names reviewGeometryBinding also drops the rule that a typed value must be above zero.
bool reviewAngular(std::string_view parameter) {
  return parameter == "angle" || parameter == "rotation" || parameter == "startAngle" ||
         parameter == "endAngle";
}

// A binding's typed {value, unit}: a finite number in millimetres, or in degrees for an angle.
std::optional<double> reviewBindingValue(const Json& payload, bool angular) {
  const Json& value = payload["value"];
  // Stricter than reviewEntered in form, as text is not accepted, but looser in range: zero and
  // negative numbers pass, and the caller decides whether they make sense.
  if (!value.isNumber() || !std::isfinite(value.asDouble())) return std::nullopt;
  const double number = value.asDouble();
  if (angular) {
    if (payload["unit"] == Json("deg")) return number;
    // Angles are stored in degrees, so 0.5 rad becomes about 28.65. An angle given with a length
    // unit, or a length given with an angle unit, yields no value.
    if (payload["unit"] == Json("rad")) return number * 180 / M_PI;
    return std::nullopt;
  }
  const double factor = reviewLengthFactor(payload["unit"]);
  if (factor == 0) return std::nullopt;
  return number * factor;
}

// A binding of picked points to a shape parameter: "dimension" (from a reading, a drawn dimension or a
// typed nominal value, with an optional tolerance) or a constraint of that kind on the picked anchors.
const char* reviewGeometryBinding(DrawingDraftState& state, const Json& payload) {
  static constexpr const char* kConstraints[] = {"equal",      "distance", "position", "sum",
                                                 "horizontal", "vertical", "parallel", "perpendicular",
                                                 "concentric", "symmetric"};
  // boundDrawing sends every kind it does not handle itself to this function, so this is where an
  // unknown kind is refused.
  const Json& kind = payload["kind"];
  const bool dimension = kind == Json("dimension");
  bool constraint = false;
  for (const char* name : kConstraints) constraint = constraint || kind == Json(name);
  if (!dimension && !constraint) return "drawing.reconstruct.invalid_binding";
  if (payload["confirmValue"] != Json(true)) return "drawing.reconstruct.binding_confirmation_required";
  const std::optional<Json> feature = reviewFeature(state.features, payload["featureId"]);
  if (!feature || !payload["parameter"].isString() || payload["parameter"].asString().empty())
    return "drawing.reconstruct.stale_binding";
  const std::string parameter(payload["parameter"].asString());
  const bool angular = reviewAngular(parameter);
  // At least one anchor is required, and each must be a non-empty string. A constraint stores them
  // as its targets; for a dimension they are checked but not stored.
  const Json& anchors = payload["anchorIds"];
  if (!anchors.isArray() || anchors.empty()) return "drawing.reconstruct.stale_binding";
  for (const Json& anchor : anchors.elements())
    if (!anchor.isString() || anchor.asString().empty()) return "drawing.reconstruct.stale_binding";
  const std::string featureId((*feature)["id"].asString());
  if (constraint) {
    const Json& replaced = payload["constraintId"];
    // A new constraint is numbered after the current count: with two in the list it becomes "c-3".
    // If the payload names a constraint to replace, that one must exist and its id is reused.
    std::string id = "c-" + std::to_string(state.constraints.size() + 1);
    if (!replaced.isNull()) {
      bool found = false;
      for (const Json& c : state.constraints.elements()) found = found || c["id"] == replaced;
      if (!found) return "drawing.reconstruct.stale_binding";
      id = std::string(replaced.asString());
    }
    kit::JsonObjectBuilder made;
    made.set("id", id)
        .set("kind", kind)
        .set("targets", anchors)
        .set("strength", "hard")
        .set("reviewStatus", "confirmed");
    // A value is optional for all constraint kinds. When given, it becomes a record of its own
    // with an id such as "c-3-value".
    if (!payload["value"].isNull()) {
      const std::optional<double> value = reviewBindingValue(payload, angular);
      if (!value) return "drawing.reconstruct.invalid_dimension";
      made.set("value", drawingValueRecord(id + "-value", *value, angular ? "deg" : "mm"));
    }
    kit::JsonArrayBuilder next;
    // A replaced constraint keeps its place in the list; a new one goes to the end.
    bool placed = false;
    for (const Json& c : state.constraints.elements()) {
      const bool same = c["id"] == Json(id);
      next.push(same ? made.build() : c);
      placed = placed || same;
    }
    if (!placed) next.push(made.build());
    state.constraints = std::move(next).build();
    return nullptr;
  }
  // The size comes from the first source present, in this order: a reading among the features, a
  // drawn dimension, a typed value. The first two keep the id and evidence of the reading they
  // confirm.
  Json record;
  if (payload["sourceValueId"].isString()) {
    const std::optional<Json> reading = reviewRecord(state.features, payload["sourceValueId"]);
    if (!reading || (*reading)["reviewStatus"] == Json("rejected"))
      return "drawing.reconstruct.stale_binding";
    const std::optional<double> mm = reviewMillimetres(*reading, state.units);
    if (!mm) return "drawing.reconstruct.unknown_unit";
    record = reviewConfirmed(*reading, *mm);
  } else if (payload["dimensionId"].isString()) {
    std::optional<Json> drawn;
    // Here the dimension is named by its own id, unlike in reviewDimensionOf, which goes by the id
    // of its reading.
    for (const Json& d : state.dimensions.elements())
      if (d["id"] == payload["dimensionId"]) drawn = d;
    if (!drawn) return "drawing.reconstruct.stale_binding";
    const std::optional<double> mm = reviewMillimetres((*drawn)["value"], state.units);
    if (!mm) return "drawing.reconstruct.unknown_unit";
    record = reviewConfirmed((*drawn)["value"], *mm);
  } else {
    const std::optional<double> value = reviewBindingValue(payload, angular);
    // A size has to be above zero, but a position may be zero or negative, and so may an angle. A
    // typed x of -5 mm is accepted, a width of -5 mm is not.
    if (!value || (!angular && parameter != "x" && parameter != "y" && !(*value > 0)))
      return "drawing.reconstruct.invalid_dimension";
    record = drawingValueRecord(featureId + "-" + parameter, *value, angular ? "deg" : "mm");
  }
  reviewSetParameter(state, *feature, parameter, record);
  const Json& tolerance = payload["tolerance"];
  if (!tolerance.isNull()) {
    const Json& minus = tolerance["minus"];
    const Json& plus = tolerance["plus"];
    // The limits are signed deviations from the nominal size, for instance -0.1 and 0.2, so
    // `minus` may not be above zero nor `plus` below it. They are stored as given and labelled
    // with the unit of the size.
    if (!minus.isNumber() || !plus.isNumber() || !std::isfinite(minus.asDouble()) ||
        !std::isfinite(plus.asDouble()) || minus.asDouble() > 0 || plus.asDouble() < 0)
      return "drawing.reconstruct.invalid_dimension";
    // The id follows from feature and parameter, for example "dim-plate-width". The loop leaves
    // out an earlier entry with that id, so binding the same size again replaces its toleranced
    // dimension instead of adding a second.
    const std::string id = "dim-" + featureId + "-" + parameter;
    kit::JsonArrayBuilder next;
    for (const Json& d : state.dimensions.elements())
      if (d["id"] != Json(id)) next.push(d);
    next.push(Json::object(
        {{"id", id},
         {"featureId", featureId},
         {"parameter", parameter},
         {"value", record},
         {"tolerance", Json::object({{"minus", minus}, {"plus", plus}, {"unit", angular ? "deg" : "mm"}})}}));
    state.dimensions = std::move(next).build();
  }
  return nullptr;
}

}  // namespace

// The starting point of each edit of an existing document: the edit changes this separate state
// and the document stays as it was. The designated initialisers must follow the order in which
// DrawingDraftState declares its fields.
DrawingDraftState drawingStateOf(const Json& document) {
  return {.features = document["features"],
          .material = document["material"],
          .thickness = document["thickness"],
          .units = document["units"],
          .dimensions = document["dimensions"],
          .constraints = document["constraints"],
          .questions = document["questions"],
          .sources = document["sources"],
          .answers = document["answers"]};
}

// A size stated by the user: confirmed from the start and with no evidence from a sheet. `unit` is
// a label and nothing is converted, so a caller has to pass a value that is already in that unit.
Json drawingValueRecord(const std::string& id, double value, const char* unit) {
  return Json::object({{"id", id},
                       {"value", value},
                       {"unit", unit},
                       {"origin", "user_input"},
                       {"reviewStatus", "confirmed"},
                       {"valueKind", "nominal_declared"},
                       {"parents", Json::array()},
                       {"evidence", Json::array()},
                       {"uncertainty", nullptr}});
}

// Each hole is {x, y, diameter}. With `read` the sizes are proposed readings without a unit,
// otherwise confirmed input; `graph` adds the recognition graph. The plate comes first and the ids
// "plate", "hole-1" and so on are fixed, and the questions and the hole pattern refer to them.
Json drawingPlateFeatures(double width, double height, const std::vector<std::array<double, 3>>& holes,
                          bool graph, bool read) {
  const auto value = [read](const std::string& id, double v) {
    return read ? reviewReading(id, v) : drawingValueRecord(id, v);
  };
  kit::JsonObjectBuilder options;
  // The graph gives counts and kinds without coordinates: four vertices and four segments for the
  // outline, then one curve and one loop per hole. Four holes therefore make eight edges and four
  // loops.
  if (graph) {
    kit::JsonArrayBuilder nodes, edges, loops;
    for (int i = 0; i < 4; ++i) {
      nodes.push(Json::object({{"kind", "vertex"}}));
      edges.push(Json::object({{"kind", "segment_candidate"}}));
    }
    for (std::size_t i = 0; i < holes.size(); ++i) {
      edges.push(Json::object({{"kind", "curve_candidate"}}));
      loops.push(Json::object({{"role", "hole"}}));
    }
    options.set(
        "recognitionGraph",
        Json::object({{"nodes", std::move(nodes).build()},
                      {"edges", std::move(edges).build()},
                      {"loops", std::move(loops).build()},
                      {"relations", Json::array({Json::object({{"id", "r-1"}, {"kind", "parallel"}}),
                                                 Json::object({{"id", "r-2"}, {"kind", "perpendicular"}}),
                                                 Json::object({{"id", "r-3"}, {"kind", "parallel"}}),
                                                 Json::object({{"id", "r-4"}, {"kind", "inside"}})})}}));
  }
  // A pattern is proposed just for four holes that were read. The pitches are differences between
  // neighbours, so the holes must go round the rectangle from the lower left: with (15, 15), (105,
  // 15) and (105, 65) as the first three, pitchX is 105 - 15 = 90 and pitchY 65 - 15 = 50.
  if (read && holes.size() == 4) {
    kit::JsonArrayBuilder ids;
    for (std::size_t i = 0; i < holes.size(); ++i) ids.push("hole-" + std::to_string(i + 1));
    options.set(
        "recognition",
        Json::object(
            {{"holePatternProposal", Json::object({{"status", "proposed"},
                                                   {"requiresRectangleReview", false},
                                                   {"featureIds", std::move(ids).build()}})},
             {"dimensionReadingPool",
              Json::array(
                  {Json::object({{"parameter", "pitchX"},
                                 {"value", reviewReading("read-pitch-x", holes[1][0] - holes[0][0])}}),
                   Json::object({{"parameter", "pitchY"},
                                 {"value", reviewReading("read-pitch-y", holes[2][1] - holes[1][1])}})})},
             // What the reading found on the sheet: one outline with its holes.
             {"sourceLayout",
              Json::object(
                  {{"schemaVersion", 1},
                   {"inventoryStatus", "assessed"},
                   {"selectedCandidateId", "part-1"},
                   {"candidates",
                    Json::array({Json::object(
                        {{"candidateId", "part-1"},
                         {"shapeKind", "rectangle"},
                         {"holes", Json::array(std::vector<Json>(
                                       holes.size(), Json::object({{"kind", "circle"}})))}})})}})}}));
  }
  kit::JsonArrayBuilder features;
  features.push(Json::object({{"id", "plate"},
                              {"kind", "rectangle"},
                              {"role", "outer"},
                              {"parameters", Json::object({{"width", value("plate-width", width)},
                                                           {"height", value("plate-height", height)}})},
                              {"options", options.build()}}));
  // Ids count from one, in step with the featureIds listed above, and each size adds a suffix:
  // "hole-1-d", "hole-1-x", "hole-1-y".
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const std::string id = "hole-" + std::to_string(i + 1);
    features.push(Json::object({{"id", id},
                                {"kind", "circle"},
                                {"role", "hole"},
                                {"baseFeatureId", "plate"},
                                {"parameters", Json::object({{"diameter", value(id + "-d", holes[i][2])},
                                                             {"x", value(id + "-x", holes[i][0])},
                                                             {"y", value(id + "-y", holes[i][1])}})},
                                {"options", Json::object()}}));
  }
  return std::move(features).build();
}

// Checks the upload and its consent, then returns one fixed plate with its open questions. The
// image is decoded, hashed and recognised by its first bytes, but its content has no effect on the
// plate.
DrawingEdit importedDrawing(const Json& payload) {
  DrawingEdit edit;
  std::string source, pdf;
  try {
    source = kit::base64Decode(payload["bytesBase64"].isString() ? payload["bytesBase64"].asString() : "");
    if (payload["sourcePdf"].isObject())
      pdf = kit::base64Decode(payload["sourcePdf"]["bytesBase64"].isString()
                                  ? payload["sourcePdf"]["bytesBase64"].asString()
                                  : "");
  } catch (const kit::FormatError&) {
    edit.refusal = "drawing.reconstruct.invalid_source";
    return edit;
  }
  const Json& consent = payload["consent"];
  // Any sourcePdf other than null counts as a PDF. One that is not an object left `pdf` empty
  // above, and it has no digest to match, so it is refused as a mismatch.
  const bool withPdf = !payload["sourcePdf"].isNull();
  // The first failed check decides the code: size, then digests, then consent, then the PDF's
  // header. Both files count towards one limit, and a source that decodes to no bytes is refused
  // here too.
  if (source.empty() || source.size() + pdf.size() > kReviewSourceLimit) {
    edit.refusal = "drawing.reconstruct.source_limit";
  } else if (payload["sourceSha256"] != Json(kit::sha256Hex(std::string_view(source))) ||
             (withPdf && payload["sourcePdf"]["sha256"] != Json(kit::sha256Hex(std::string_view(pdf))))) {
    edit.refusal = "drawing.reconstruct.source_mismatch";
  } else if (consent["accepted"] != Json(true) ||
             (withPdf &&
              (consent["purpose"] != Json("drawing.reconstruction") || consent["version"] != Json(2)))) {
    // An image alone needs plain acceptance. As soon as a PDF comes with it, the consent must also
    // name this purpose and version 2.
    edit.refusal = "drawing.reconstruct.consent_required";
  } else if (withPdf && pdf.rfind("%PDF-", 0) != 0) {
    edit.refusal = "drawing.reconstruct.invalid_pdf";
  }
  const char* mime = nullptr;
  // The type is taken from the leading bytes, not from anything the payload claims. A search with
  // rfind from position 0 can match at the start and nowhere else, so it is a prefix test.
  if (source.rfind("\x89PNG\r\n\x1a\n", 0) == 0) mime = "image/png";
  if (source.rfind("\xff\xd8\xff", 0) == 0) mime = "image/jpeg";
  // A file that is neither PNG nor JPEG is refused, but a reason found earlier is kept.
  if (edit.refusal == nullptr && mime == nullptr) edit.refusal = "drawing.reconstruct.invalid_source";
  if (edit.refusal != nullptr) return edit;
  kit::JsonArrayBuilder sources;
  const Json transform = Json::array({1, 0, 0, 0, 1, 0, 0, 0, 1});
  sources.push(Json::object({{"id", "source-1"},
                             {"sha256", kit::sha256Hex(std::string_view(source))},
                             {"mimeType", mime},
                             {"page", 1},
                             {"transform", transform}}));
  if (withPdf) {
    // The PDF shares the id "source-1" with the image, so the evidence of the readings covers
    // both; digest and media type tell the two entries apart.
    sources.push(Json::object({{"id", "source-1"},
                               {"sha256", kit::sha256Hex(std::string_view(pdf))},
                               {"mimeType", "application/pdf"},
                               {"page", 1},
                               {"transform", transform}}));
  }
  edit.state.sources = std::move(sources).build();
  // No unit is known yet, which is the state reviewSetUnits needs. The question "q-units" below
  // asks for it, and until it is set the readings have no length in millimetres.
  edit.state.units = nullptr;
  edit.state.features =
      drawingPlateFeatures(120, 80, {{15, 15, 8}, {105, 15, 8}, {105, 65, 8}, {15, 65, 8}}, true, true);
  const Json none = Json::array();
  const auto& sized = readingQuestion;
  // One question asks for the unit, five review the sizes of the plate and of "hole-1", and one
  // asks about the source details. The other three holes get no question of their own.
  edit.state.questions = Json::array(
      {reviewQuestion("q-units", "document", "units", "drawing.reconstruct.unknown_unit", "choice",
                      Json::array({"mm", "cm", "m", "in"}), none),
       sized("q-plate-width", "plate", "width", "plate-width"),
       sized("q-plate-height", "plate", "height", "plate-height"),
       sized("q-hole-1-diameter", "hole-1", "diameter", "hole-1-d"),
       sized("q-hole-1-x", "hole-1", "x", "hole-1-x"), sized("q-hole-1-y", "hole-1", "y", "hole-1-y"),
       reviewQuestion("q-source-details", "document", "sourceDetails", "drawing.reconstruct.source_details",
                      "choice", Json::array({"confirm", "reject"}), none)});
  return edit;
}

namespace {

// Answers the stand-in settles without a size: a conflict's rejected evidence, an accepted arc estimate,
// an intent angle (in degrees or radians, with its side) and a listed choice of a choice question.
bool reviewSettles(const Json& question, const Json& answer) {
  // "confirm" and "reject" are left out because they act on a size and need the longer path in
  // answeredDrawing. The other choices are settled by being listed in the question.
  const Json& parameter = question["parameter"];
  return answer.contains("rejectId") || answer.contains("acceptArcEstimate") ||
         (parameter.isString() && parameter.asString().starts_with("intentAngle:")) ||
         (answer["choice"].isString() && answer["choice"] != Json("confirm") &&
          answer["choice"] != Json("reject"));
}

// The refusal of such an answer, or none.
const char* reviewSettlingAnswer(const Json& question, const Json& answer) {
  // A null result has two meanings: the answer is acceptable, or it is not of this sort at all.
  // The caller therefore asks reviewSettles again to tell them apart.
  if (!reviewSettles(question, answer)) return nullptr;
  if (answer.contains("rejectId")) {
    return question["kind"] == Json("conflict") && answer["rejectId"].isString()
               ? nullptr
               : "drawing.reconstruct.invalid_answer";
  }
  if (answer.contains("acceptArcEstimate")) {
    return question["parameter"] == Json("endArcRadius") && answer["acceptArcEstimate"] == Json(true)
               ? nullptr
               : "drawing.reconstruct.invalid_answer";
  }
  // An angle comes as a number or as the id of a reading, and in both cases the unit and the side
  // have to be given as well.
  if (question["parameter"].asString().starts_with("intentAngle:")) {
    if (!answer["value"].isNumber() && !answer["annotationValueId"].isString())
      return "drawing.reconstruct.invalid_answer";
    if (answer["unit"] != Json("deg") && answer["unit"] != Json("rad"))
      return "drawing.reconstruct.incompatible_unit";
    return answer["angleSide"] == Json("ccw") || answer["angleSide"] == Json("cw")
               ? nullptr
               : "drawing.reconstruct.invalid_answer";
  }
  return reviewListed(question["choices"], answer["choice"]) ? nullptr : "drawing.reconstruct.invalid_answer";
}

}  // namespace

DrawingEdit answeredDrawing(const Json& document, const Json& payload) {
  DrawingEdit edit{drawingStateOf(document)};
  DrawingDraftState& state = edit.state;
  std::optional<Json> question;
  // A settled question has been removed from the list, so answering it a second time finds nothing
  // and is refused as stale.
  for (const Json& q : state.questions.elements())
    if (payload["questionId"].isString() && q["id"] == payload["questionId"]) question = q;
  const Json& answer = payload["answer"];
  if (!question) {
    edit.refusal = "drawing.reconstruct.stale_binding";
    return edit;
  }
  if (!answer.isObject()) {
    edit.refusal = "drawing.reconstruct.invalid_answer";
    return edit;
  }
  // Refers into the local copy of the question, so it stays valid while state.questions is rebuilt
  // below.
  const Json& parameter = (*question)["parameter"];
  bool settled = true;
  if (parameter == Json("units")) {
    const double factor = reviewLengthFactor(answer["unit"]);
    if (factor == 0 || !reviewListed((*question)["choices"], answer["unit"])) {
      edit.refusal = "drawing.reconstruct.unknown_unit";
      return edit;
    }
    // If the drawing has a unit by now, the answer closes the question but scales nothing; a
    // second scaling would falsify the sizes.
    if (state.units.isNull()) reviewSetUnits(state, factor);
  } else if (parameter == Json("sourceDetails")) {
    if (answer["choice"] != Json("confirm") && answer["choice"] != Json("reject")) {
      edit.refusal = "drawing.reconstruct.invalid_answer";
      return edit;
    }
    // A rejection is recorded among the answers, but the question remains open.
    settled = answer["choice"] == Json("confirm");
  } else if (const char* refusal = reviewSettlingAnswer(*question, answer); refusal != nullptr) {
    edit.refusal = refusal;
    return edit;
  } else if (reviewSettles(*question, answer)) {
    // Answers that change no size of the stand-in's plates: the question is settled.
  } else if (parameter == Json("endArcRadius")) {
    // The end is one arc of the typed radius, kept in the outline's options as "arcEnd" keeps it.
    const std::optional<Json> outer = reviewFeature(state.features, (*question)["featureId"]);
    const ReviewLength radius = reviewEntered(answer, false);
    if (!outer || radius.refusal != nullptr) {
      edit.refusal = outer ? radius.refusal : "drawing.reconstruct.stale_binding";
      return edit;
    }
    const Json options = reviewWith(
        reviewWith((*outer)["options"], "roundedEndInterpretation", "circular_arc"), "endArcRadius",
        drawingValueRecord(std::string((*outer)["id"].asString()) + "-end-radius", radius.mm));
    state.features = reviewWithFeature(state.features, reviewWith(*outer, "options", options));
  } else {
    const std::optional<Json> feature = reviewFeature(state.features, (*question)["featureId"]);
    if (!feature) {
      edit.refusal = "drawing.reconstruct.stale_binding";
      return edit;
    }
    const std::string name(parameter.asString());
    // A parameter that has no record yet gets an id from feature and name, such as "hole-2-y". An
    // existing id is kept, so whatever refers to it still finds the size.
    const Json& record = (*feature)["parameters"][name];
    const std::string id = record["id"].isString() ? std::string(record["id"].asString())
                                                   : std::string((*feature)["id"].asString()) + "-" + name;
    Json next;
    if (answer["choice"] == Json("confirm") || answer["annotationValueId"].isString()) {
      // "confirm" takes the size as it stands in the feature. An annotationValueId picks another
      // reading, looked up first among the features' records and then among the drawn dimensions.
      std::optional<Json> reading = answer["choice"] == Json("confirm")
                                        ? std::optional<Json>(record)
                                        : reviewRecord(state.features, answer["annotationValueId"]);
      if (!reading) {
        // A reading of a drawn dimension.
        if (const std::optional<Json> dimension =
                reviewDimensionOf(state.dimensions, answer["annotationValueId"]))
          reading = (*dimension)["value"];
      }
      // A reading that was rejected earlier, or has no finite number, cannot be confirmed.
      if (!reading || !reviewReadable(*reading)) {
        edit.refusal = "drawing.reconstruct.invalid_answer";
        return edit;
      }
      const std::optional<double> mm = reviewMillimetres(*reading, state.units);
      if (!mm) {
        edit.refusal = "drawing.reconstruct.unknown_unit";
        return edit;
      }
      // The chosen reading supplies value and evidence, but the parameter's id stays. Taking
      // "read-hole-2-a" for the diameter of "hole-2" in drawingQuestionsDemo gives 12 mm under the
      // id "hole-2-d".
      next = reviewWith(reviewConfirmed(*reading, *mm), "id", id);
    } else if (answer["choice"] == Json("reject") && record.isObject()) {
      next = reviewWith(record, "reviewStatus", "rejected");
      settled = false;
    } else if (answer.contains("value")) {
      // Zero is allowed for a position, as a coordinate may be 0, but not for a size.
      const ReviewLength entered = reviewEntered(answer, name == "x" || name == "y");
      if (entered.refusal != nullptr) {
        edit.refusal = entered.refusal;
        return edit;
      }
      next = drawingValueRecord(id, entered.mm);
    } else {
      edit.refusal = "drawing.reconstruct.invalid_answer";
      return edit;
    }
    // reviewSetParameter drops all questions on this parameter. After a rejection the size is
    // still undecided, so the saved list is put back.
    const Json questions = state.questions;
    reviewSetParameter(state, *feature, name, next);
    if (!settled) state.questions = questions;
  }
  // Needed for the branches that did not go through reviewSetParameter, such as the unit, the end
  // radius or a listed choice.
  if (settled) reviewDropQuestions(state, [&](const Json& q) { return q["id"] == (*question)["id"]; });
  // Rejections are logged too; refused answers have returned before this point.
  reviewRecordAnswer(state, Json::object({{"questionId", (*question)["id"]}, {"answer", answer}}));
  return edit;
}

// Sends the payload to the edit for its kind. A refusal may come after part of an edit was made,
// for example when the unit was set before a later check failed, so the state counts as a result
// just when the refusal is null.
DrawingEdit boundDrawing(const Json& document, const Json& payload) {
  DrawingEdit edit{drawingStateOf(document)};
  const Json& kind = payload["kind"];
  if (kind == Json("placement")) {
    edit.refusal = reviewPlacement(edit.state, payload);
  } else if (kind == Json("holePattern")) {
    edit.refusal = reviewHolePattern(edit.state, payload);
  } else if (kind == Json("dismissHolePattern")) {
    edit.refusal = reviewDismissPattern(edit.state, payload);
  } else if (kind == Json("reviewReadings")) {
    edit.refusal = reviewReadings(edit.state, payload);
  } else if (kind == Json("arcEnd")) {
    edit.refusal = reviewArcEnd(edit.state, payload);
  } else {
    edit.refusal = reviewGeometryBinding(edit.state, payload);
  }
  // The log notes the kind of the binding and not its values, and it does so for successful edits
  // alone.
  if (edit.refusal == nullptr) reviewRecordAnswer(edit.state, Json::object({{"binding", kind}}));
  return edit;
}

// Replaces a size with a typed one, whatever its current record says. The parameter need not exist
// yet: an unknown name adds a new one, as long as the feature is found.
DrawingEdit correctedDrawing(const Json& document, const Json& payload) {
  DrawingEdit edit{drawingStateOf(document)};
  const std::optional<Json> feature = reviewFeature(edit.state.features, payload["featureId"]);
  if (!feature || !payload["parameter"].isString() || payload["parameter"].asString().empty()) {
    edit.refusal = "drawing.reconstruct.stale_binding";
    return edit;
  }
  const std::string name(payload["parameter"].asString());
  const ReviewLength entered = reviewEntered(payload["value"], name == "x" || name == "y");
  if (entered.refusal != nullptr) {
    edit.refusal = entered.refusal;
    return edit;
  }
  const Json& record = (*feature)["parameters"][name];
  // The new record is confirmed user input without the old reading's evidence, but it takes over
  // the old id. Open questions on the parameter are closed along with it.
  reviewSetParameter(
      edit.state, *feature, name,
      drawingValueRecord(record["id"].isString() ? std::string(record["id"].asString())
                                                 : std::string((*feature)["id"].asString()) + "-" + name,
                         entered.mm));
  reviewRecordAnswer(edit.state, Json::object({{"correction", payload["parameter"]}}));
  return edit;
}

// Each field is handled just when the payload contains it, so a missing field means "leave as is"
// while null clears the material, the thickness or the quantity. Unlike the other edits of a
// document, this one adds nothing to the answers.
DrawingEdit metadataDrawing(const Json& document, const Json& payload) {
  DrawingEdit edit{drawingStateOf(document)};
  DrawingDraftState& state = edit.state;
  const auto refuse = [&](const char* code) {
    edit.refusal = code;
    return edit;
  };
  if (payload.contains("material")) {
    const Json& material = payload["material"];
    if (!material.isNull() && (!material.isString() || material.asString().size() > 1024))
      return refuse("drawing.reconstruct.invalid_answer");
    state.material = material;
  }
  if (payload.contains("thickness")) {
    const Json& value = payload["thickness"];
    if (value.isNull()) {
      state.thickness = nullptr;
    } else {
      // Typed text is not accepted here, unlike in reviewEntered. The negated comparison refuses
      // zero, negative numbers and NaN; infinity needs the second test.
      if (!value.isObject() || !value["value"].isNumber() || !(value["value"].asDouble() > 0) ||
          !std::isfinite(value["value"].asDouble()))
        return refuse("drawing.reconstruct.invalid_dimension");
      // A changed thickness is the user's declared nominal value, never a silent edit of a reading.
      if (payload["confirmNewNominal"] != Json(true))
        return refuse("drawing.reconstruct.binding_confirmation_required");
      const double factor = reviewLengthFactor(value["unit"]);
      if (factor == 0) return refuse("drawing.reconstruct.incompatible_unit");
      state.thickness = drawingValueRecord("thickness", value["value"].asDouble() * factor);
    }
  }
  // A new thickness replaces the reading, so a request to confirm that reading is looked at just
  // when no thickness was sent.
  if (!payload.contains("thickness"))
    if (const char* refusal = reviewThicknessSource(state, payload["confirmThicknessSource"]))
      return refuse(refusal);
  if (payload.contains("quantity")) {
    const Json& quantity = payload["quantity"];
    if (!quantity.isNull() && !kit::json::intIfWithin(quantity, 1, 1000000))
      return refuse("drawing.reconstruct.invalid_dimension");
    const std::optional<Json> outer = reviewOuter(state.features);
    if (!outer) return refuse("drawing.reconstruct.stale_binding");
    // Clearing the quantity removes the key instead of storing null. The proposed quantity is a
    // separate option and stays.
    const Json options = quantity.isNull()
                             ? kit::JsonObjectBuilder((*outer)["options"]).remove("partQuantity").build()
                             : reviewWith((*outer)["options"], "partQuantity", quantity);
    state.features = reviewWithFeature(state.features, reviewWith(*outer, "options", options));
  }
  if (payload.contains("exportFormats"))
    if (const char* refusal = reviewFormats(state, payload["exportFormats"])) return refuse(refusal);
  return edit;
}

namespace {

// Like reviewReading, but with a unit and its own evidence id, "ev-" plus the reading's id. The
// status is still proposed, so on a drawing without a unit this "mm" is provisional and
// reviewSetUnits scales the number.
Json demoReading(const std::string& id, double value, const char* unit = "mm") {
  return reviewWith(reviewWith(reviewReading(id, value), "unit", unit), "evidence",
                    Json::array({"ev-" + id}));
}

// sourceReviewRequired is set last and so overrides the same key in `options`. Without `base` no
// baseFeatureId is written, which is how reviewOuter recognises the part's own outline.
Json demoFeature(const std::string& id, const char* kind, const char* role, Json parameters, Json options,
                 const char* base = nullptr) {
  kit::JsonObjectBuilder out;
  out.set("id", id).set("kind", kind).set("role", role).set("parameters", std::move(parameters));
  out.set("options", reviewWith(options, "sourceReviewRequired", true));
  if (base != nullptr) out.set("baseFeatureId", base);
  return std::move(out).build();
}

}  // namespace

// The same plate importedDrawing returns, with its proposed pattern of pitches 90 and 50, but with
// a single open question, so the pattern can be applied or dismissed directly.
DrawingDraftState drawingHolePatternDemo() {
  return {.features = drawingPlateFeatures(120, 80, {{15, 15, 8}, {105, 15, 8}, {105, 65, 8}, {15, 65, 8}},
                                           true, true),
          .material = Json("S235"),
          .questions = Json::array({readingQuestion("q-plate-width", "plate", "width", "plate-width")})};
}

// Set up for reviewArcEnd. The estimate is stored under "read-overall", the id of the reading it
// belongs to, and its 72.5 mm equals the radius worked out from the two dimensions, so both ways
// lead to the same arc.
DrawingDraftState drawingRoundedEndDemo() {
  // A 200 x 100 outline whose right end is one arc: the drawing gives 200 overall and 180 up to the arc.
  const Json plateOptions = Json::object(
      {{"interpretationConfirmed", false},
       {"roundedEndCandidate", Json::object({{"edge", "right"}})},
       {"arcRadiusReviewProposals",
        Json::object(
            {{"read-overall",
              Json::object({{"value", Json::object({{"value", 72.5},
                                                    {"unit", "mm"},
                                                    {"uncertainty",
                                                     Json::object({{"absolute", 3}, {"unit", "mm"}})}})},
                            {"status", "proposed"}})}})},
       {"candidateStrokePx", Json::array()},
       {"candidateBoundsPx", Json::array()},
       {"partQuantityProposal", 6},
       {"technicalNotes",
        Json::array({Json::object({{"kind", "partQuantity"}, {"labelReviewRequired", true}})})}});
  // The height is already confirmed and serves as the chord of the arc; the width is still a
  // reading. The fillets, with the role "outer", and the slot name "plate" as their base, which
  // keeps them from being taken for the part.
  const Json features = Json::array(
      {demoFeature("plate", "rectangle", "outer",
                   Json::object({{"width", demoReading("plate-width", 200)},
                                 {"height", drawingValueRecord("plate-height", 100)}}),
                   plateOptions),
       demoFeature("fillet-1", "fillet", "outer", Json::object({{"radius", demoReading("fillet-1-r", 10)}}),
                   Json::object({{"corner", 1}}), "plate"),
       demoFeature("fillet-2", "fillet", "outer", Json::object({{"radius", demoReading("fillet-2-r", 10)}}),
                   Json::object({{"corner", 2}}), "plate"),
       demoFeature(
           "slot-1", "slot", "cutout",
           Json::object({{"length", demoReading("slot-1-l", 40)}, {"width", demoReading("slot-1-w", 12)}}),
           Json::object(), "plate")});
  // Both dimensions belong to the plate, as reviewArcEnd requires for the overall one. Each has an
  // id of its own and another for its reading, and that function is given the reading's id.
  const auto dimension = [](const char* id, const char* reading, double value) {
    return Json::object(
        {{"id", id}, {"featureId", "plate"}, {"parameter", "width"}, {"value", demoReading(reading, value)}});
  };
  return {.features = features,
          .material = Json("DC01"),
          .thickness = demoReading("read-thickness", 3),
          .dimensions = Json::array({dimension("dim-overall", "read-overall", 200),
                                     dimension("dim-straight", "read-straight", 180)}),
          .questions = Json::array(
              {reviewQuestion("q-end", "plate", "endArcRadius", "drawing.reconstruct.rounded_end", "value",
                              Json::array(), Json::array({"dim-overall", "dim-straight"}))})};
}

DrawingDraftState drawingSourceReviewDemo() {
  // Read without a unit: the numbers are centimetres once the user says so.
  kit::JsonArrayBuilder features;
  features.push(demoFeature(
      "plate", "rectangle", "outer",
      Json::object({{"width", demoReading("src-width", 16)}, {"height", demoReading("src-height", 9)}}),
      Json::object({{"interpretationConfirmed", false}, {"partQuantityProposal", 2}})));
  int n = 0;
  // Once "cm" is chosen, the plate of 16 x 9 becomes 160 x 90 mm, the holes move to (20, 20) and
  // (140, 70), and their diameter of 1 becomes 10 mm.
  for (const auto& [x, y] : {std::pair{2.0, 2.0}, std::pair{14.0, 7.0}}) {
    const std::string id = "hole-" + std::to_string(++n);
    features.push(demoFeature(id, "circle", "hole",
                              Json::object({{"diameter", demoReading(id + "-d", 1)},
                                            {"x", demoReading(id + "-x", x)},
                                            {"y", demoReading(id + "-y", y)}}),
                              Json::object({{"interpretationConfirmed", false}}), "plate"));
  }
  return {.features = std::move(features).build(),
          .units = Json(),
          .questions =
              Json::array({reviewQuestion("q-units", "document", "units", "drawing.reconstruct.unknown_unit",
                                          "choice", Json::array({"mm", "cm", "m", "in"}), Json::array())})};
}

// The sizes here are confirmed already; what is open are questions that answeredDrawing handles
// along different paths: a conflict, an angle, an end radius, a listed choice, a reading to
// confirm and two positions.
DrawingDraftState drawingQuestionsDemo() {
  const auto confirmed = [](const std::string& id, double value) { return drawingValueRecord(id, value); };
  const Json plateOptions = Json::object(
      {{"roundedEndCandidate", Json::object({{"edge", "right"}})},
       {"arcRadiusProposal",
        Json::object(
            {{"value", Json::object({{"value", 60},
                                     {"unit", "mm"},
                                     {"uncertainty", Json::object({{"absolute", 2}, {"unit", "mm"}})}})},
             {"status", "proposed"}})},
       {"intentAngles",
        Json::array({Json::object({{"id", "a-1"}, {"reading", demoReading("read-angle", 30, "deg")}})})},
       // A number read beside both holes: which one it sizes is the user's choice.
       {"unassignedStrokeReadings",
        Json::array({Json::object({{"id", "loose-1"}, {"value", demoReading("read-loose", 12)}})})}});
  // Both holes lie at y = 50, halfway up the plate of height 100, and differ in x and in their
  // options.
  const auto hole = [&](const char* id, double x, Json options) {
    return Json::object({{"id", id},
                         {"kind", "circle"},
                         {"role", "hole"},
                         {"baseFeatureId", "plate"},
                         {"parameters", Json::object({{"diameter", confirmed(std::string(id) + "-d", 12)},
                                                      {"x", confirmed(std::string(id) + "-x", x)},
                                                      {"y", confirmed(std::string(id) + "-y", 50)}})},
                         {"options", std::move(options)}});
  };
  // The distance is a bare {value, unit} with no id of its own; the id belongs to the entry and is
  // what a placement names as readingId. Applied to "hole-1", 40 from the left to the centre gives
  // x = 40, where the hole already is.
  const Json placementReading = Json::object({{"id", "place-hole-1"},
                                              {"status", "proposed"},
                                              {"axis", "x"},
                                              {"edge", "left"},
                                              {"reference", "center"},
                                              {"value", Json::object({{"value", 40}, {"unit", "mm"}})}});
  const Json features =
      Json::array({Json::object({{"id", "plate"},
                                 {"kind", "rectangle"},
                                 {"role", "outer"},
                                 {"parameters", Json::object({{"width", confirmed("plate-width", 200)},
                                                              {"height", confirmed("plate-height", 100)}})},
                                 {"options", plateOptions}}),
                   hole("hole-1", 40, Json::object({{"placementReadings", Json::array({placementReading})}})),
                   hole("hole-2", 160, Json::object())});
  // Pairs of dimensions on one parameter disagree on purpose: 200 against 198 for the plate's
  // width and 12 against 12.5 for the second hole. The conflict question lists the first pair by
  // the dimensions' own ids.
  const auto dimension = [](const char* id, const char* feature, const char* parameter, const char* reading,
                            double value) {
    return Json::object({{"id", id},
                         {"featureId", feature},
                         {"parameter", parameter},
                         {"value", demoReading(reading, value)}});
  };
  const Json none = Json::array();
  return {.features = features,
          .material = Json("S235"),
          .dimensions = Json::array({dimension("dim-width-a", "plate", "width", "read-width-a", 200),
                                     dimension("dim-width-b", "plate", "width", "read-width-b", 198),
                                     dimension("dim-hole-2-a", "hole-2", "diameter", "read-hole-2-a", 12),
                                     dimension("dim-hole-2-b", "hole-2", "diameter", "read-hole-2-b", 12.5)}),
          .questions = Json::array(
              {reviewQuestion("q-width-conflict", "plate", "width", "drawing.reconstruct.dimension_conflict",
                              "conflict", none, Json::array({"dim-width-a", "dim-width-b"})),
               reviewQuestion("q-angle", "plate", "intentAngle:a-1", "drawing.reconstruct.intent_angle",
                              "value", none, none),
               reviewQuestion("q-end", "plate", "endArcRadius", "drawing.reconstruct.rounded_end", "value",
                              none, none),
               reviewQuestion("q-reading-target", "plate", "intentAnnotation:loose-1",
                              "drawing.reconstruct.intent_annotation", "choice",
                              Json::array({"hole-1", "hole-2", "ignore"}), none),
               readingQuestion("q-hole-2-diameter", "hole-2", "diameter", "read-hole-2-a"),
               reviewQuestion("q-place-1", "hole-1", "x", "drawing.reconstruct.unplaced_hole", "value", none,
                              none),
               reviewQuestion("q-place-2", "hole-2", "y", "drawing.reconstruct.unplaced_hole", "value", none,
                              none)})};
}

}  // namespace talvaris::localbackend
