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

namespace talvaris::localbackend {

namespace {

using kit::Json;

constexpr std::size_t kReviewSourceLimit = 10485760;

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
  return 0;
}

bool reviewReadable(const Json& record) {
  return record.isObject() && record["id"].isString() && !record["id"].asString().empty() &&
         record["reviewStatus"] != Json("rejected") && record["value"].isNumber() &&
         std::isfinite(record["value"].asDouble());
}

// The record's value in millimetres: its own unit, else the document's.
std::optional<double> reviewMillimetres(const Json& record, const Json& units) {
  if (!reviewReadable(record)) return std::nullopt;
  const double factor = reviewLengthFactor(record["unit"].isNull() ? units : record["unit"]);
  if (factor == 0) return std::nullopt;
  return record["value"].asDouble() * factor;
}

// Every value record of the features (parameters and reading pools) through `change`.
Json reviewMapRecords(const Json& features, const std::function<Json(const Json&)>& change) {
  kit::JsonArrayBuilder next;
  for (const Json& feature : features.elements()) {
    kit::JsonObjectBuilder parameters;
    for (const kit::JsonMember& member : feature["parameters"].members())
      parameters.set(member.key, change(member.value));
    Json changed = reviewWith(feature, "parameters", parameters.build());
    const Json& recognition = feature["options"]["recognition"];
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

// The unit chosen for a drawing without one: every unitless record in millimetres.
void reviewSetUnits(DrawingDraftState& state, double factor) {
  state.features = reviewMapRecords(state.features, [factor](const Json& record) {
    if (!record.isObject() || !record["unit"].isNull() || !record["value"].isNumber()) return record;
    return kit::JsonObjectBuilder(record)
        .set("value", record["value"].asDouble() * factor)
        .set("unit", "mm")
        .build();
  });
  state.units = "mm";
}

std::optional<Json> reviewFeature(const Json& features, const Json& id) {
  if (!id.isString()) return std::nullopt;
  for (const Json& feature : features.elements())
    if (feature["id"] == id) return feature;
  return std::nullopt;
}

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
  reviewMapRecords(features, [&](const Json& record) {
    if (!found && record.isObject() && record["id"] == id) found = record;
    return record;
  });
  return found;
}

void reviewDropQuestions(DrawingDraftState& state, const std::function<bool(const Json&)>& settled) {
  kit::JsonArrayBuilder kept;
  for (const Json& question : state.questions.elements())
    if (!settled(question)) kept.push(question);
  state.questions = std::move(kept).build();
}

void reviewDropQuestionsOn(DrawingDraftState& state, const Json& featureId, std::string_view parameter) {
  reviewDropQuestions(state, [&](const Json& q) {
    return q["featureId"] == featureId && q["parameter"].isString() && q["parameter"].asString() == parameter;
  });
}

void reviewSetParameter(DrawingDraftState& state, const Json& feature, std::string_view parameter,
                        Json record) {
  state.features = reviewWithFeature(
      state.features,
      reviewWith(feature, "parameters", reviewWith(feature["parameters"], parameter, record)));
  reviewDropQuestionsOn(state, feature["id"], parameter);
}

struct ReviewLength {
  double mm = 0;
  const char* refusal = nullptr;
};

// An entered {value, unit} ("," read as "." in a text value): a length in millimetres above 0 (0 allowed
// for a distance).
ReviewLength reviewEntered(const Json& entered, bool allowZero) {
  double value = NAN;
  if (entered["value"].isNumber()) {
    value = entered["value"].asDouble();
  } else if (entered["value"].isString()) {
    std::string text(entered["value"].asString());
    for (char& c : text)
      if (c == ',') c = '.';
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) value = NAN;
  }
  if (!std::isfinite(value) || value < 0 || (value == 0 && !allowZero))
    return {0, "drawing.reconstruct.invalid_dimension"};
  if (entered["unit"] == Json("deg") || entered["unit"] == Json("rad"))
    return {0, "drawing.reconstruct.incompatible_unit"};
  const double factor = reviewLengthFactor(entered["unit"]);
  if (factor == 0) return {0, "drawing.reconstruct.unknown_unit"};
  return {value * factor};
}

Json reviewConfirmed(const Json& record, double mm) {
  return kit::JsonObjectBuilder(record)
      .set("value", mm)
      .set("unit", "mm")
      .set("reviewStatus", "confirmed")
      .build();
}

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

void reviewRecordAnswer(DrawingDraftState& state, Json entry) {
  state.answers = kit::JsonArrayBuilder(state.answers).push(std::move(entry)).build();
}

const char* reviewPlacement(DrawingDraftState& state, const Json& payload) {
  const std::optional<Json> hole = reviewFeature(state.features, payload["featureId"]);
  if (!hole || (*hole)["role"] != Json("hole")) return "drawing.reconstruct.placement_geometry_required";
  const std::optional<Json> plate = reviewFeature(state.features, (*hole)["baseFeatureId"]);
  if (!plate || (*plate)["kind"] != Json("rectangle") || (*plate)["options"]["rejected"] == Json(true))
    return "drawing.reconstruct.placement_geometry_required";
  if (payload["confirmValue"] != Json(true) || payload["replacePosition"] != Json(true))
    return "drawing.reconstruct.binding_confirmation_required";
  const Json& axis = payload["axis"];
  const Json& edge = payload["edge"];
  const bool low = edge == Json(axis == Json("x") ? "left" : "bottom");
  const bool high = edge == Json(axis == Json("x") ? "right" : "top");
  const Json reference = payload["reference"].isNull() ? Json("center") : payload["reference"];
  if ((axis != Json("x") && axis != Json("y")) || !(low || high) ||
      (reference != Json("center") && reference != Json("edge")))
    return "drawing.reconstruct.invalid_binding";
  ReviewLength distance;
  if (payload["readingId"].isString()) {
    const Json* reading = nullptr;
    for (const Json& entry : (*hole)["options"]["placementReadings"].elements())
      if (entry["id"] == payload["readingId"]) reading = &entry;
    if (reading == nullptr) return "drawing.reconstruct.stale_binding";
    distance = reviewEntered((*reading)["value"], true);
  } else {
    distance = reviewEntered(payload, true);
  }
  if (distance.refusal != nullptr) return distance.refusal;
  const std::optional<double> size =
      reviewMillimetres((*plate)["parameters"][axis == Json("x") ? "width" : "height"], state.units);
  const std::optional<double> diameter = reviewMillimetres((*hole)["parameters"]["diameter"], state.units);
  if (!size || (reference == Json("edge") && !diameter)) return "drawing.reconstruct.unknown_unit";
  const double offset = distance.mm + (reference == Json("edge") ? *diameter / 2 : 0);
  const std::string name(axis.asString());
  reviewSetParameter(
      state, *hole, name,
      drawingValueRecord(std::string((*hole)["id"].asString()) + "-" + name, low ? offset : *size - offset));
  return nullptr;
}

const char* reviewHolePattern(DrawingDraftState& state, const Json& payload) {
  if (state.features.empty() || payload["featureId"] != state.features[0]["id"])
    return "drawing.reconstruct.stale_binding";
  const Json plate = state.features[0];
  const Json& recognition = plate["options"]["recognition"];
  const Json& proposal = recognition["holePatternProposal"];
  if (plate["kind"] != Json("rectangle") || !proposal.isObject() || proposal["featureIds"].size() != 4)
    return "drawing.reconstruct.invalid_binding";
  if (payload["confirmPattern"] != Json(true) || payload["confirmRectangle"] != Json(true))
    return "drawing.reconstruct.binding_confirmation_required";
  std::array<Json, 5> records;
  std::array<double, 5> mm{};
  const char* names[] = {"width", "height", "diameter", "pitchX", "pitchY"};
  for (std::size_t i = 0; i < 5; ++i) {
    const Json& value = payload["values"][names[i]];
    const std::string id = std::string(plate["id"].asString()) + "-" + names[i];
    if (value["sourceValueId"].isString()) {
      const std::optional<Json> reading = reviewRecord(state.features, value["sourceValueId"]);
      if (!reading) return "drawing.reconstruct.stale_binding";
      const std::optional<double> length = reviewMillimetres(*reading, state.units);
      if (!length) return "drawing.reconstruct.unknown_unit";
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
  if (pitchX <= diameter || pitchY <= diameter) return "drawing.reconstruct.invalid_dimension";
  if (pitchX + diameter >= width || pitchY + diameter >= height) return "drawing.reconstruct.hole_outside";
  std::vector<Json> holes;
  for (const Json& id : proposal["featureIds"].elements()) {
    const std::optional<Json> hole = reviewFeature(state.features, id);
    if (!hole || (*hole)["role"] != Json("hole")) return "drawing.reconstruct.stale_binding";
    holes.push_back(*hole);
  }
  const double xs[] = {(width - pitchX) / 2, (width + pitchX) / 2, (width + pitchX) / 2,
                       (width - pitchX) / 2};
  const double ys[] = {(height - pitchY) / 2, (height - pitchY) / 2, (height + pitchY) / 2,
                       (height + pitchY) / 2};
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const std::string id(holes[i]["id"].asString());
    Json parameters = reviewWith(holes[i]["parameters"], "diameter", records[2]);
    parameters = reviewWith(parameters, "x", drawingValueRecord(id + "-x", xs[i]));
    parameters = reviewWith(parameters, "y", drawingValueRecord(id + "-y", ys[i]));
    state.features = reviewWithFeature(state.features, reviewWith(holes[i], "parameters", parameters));
  }
  Json applied =
      reviewWith(recognition, "holePattern", Json::object({{"pitchX", records[3]}, {"pitchY", records[4]}}));
  applied = reviewWith(applied, "holePatternProposal", reviewWith(proposal, "status", "applied"));
  Json outer = reviewWith(plate, "options", reviewWith(plate["options"], "recognition", applied));
  outer = reviewWith(outer, "parameters",
                     reviewWith(reviewWith(plate["parameters"], "width", records[0]), "height", records[1]));
  state.features = reviewWithFeature(state.features, outer);
  reviewDropQuestions(state, [&](const Json& q) {
    if (q["featureId"] == plate["id"]) return true;
    for (const Json& hole : holes)
      if (q["featureId"] == hole["id"]) return true;
    return false;
  });
  return nullptr;
}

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

bool reviewListed(const Json& list, const Json& id) {
  for (const Json& entry : list.elements())
    if (entry == id) return true;
  return false;
}

const char* reviewReadings(DrawingDraftState& state, const Json& payload) {
  if (payload.contains("units") && state.units.isNull()) {
    const double factor = reviewLengthFactor(payload["units"]);
    if (factor == 0) return "drawing.reconstruct.unknown_unit";
    reviewSetUnits(state, factor);
    reviewDropQuestions(state, [](const Json& q) {
      return q["featureId"] == Json("document") && q["parameter"] == Json("units");
    });
  }
  const Json& confirm = payload["valueIds"].isArray() ? payload["valueIds"] : Json::array();
  const Json& reject = payload["rejectValueIds"].isArray() ? payload["rejectValueIds"] : Json::array();
  for (const Json& id : confirm.elements())
    if (!reviewRecord(state.features, id) || reviewListed(reject, id))
      return "drawing.reconstruct.stale_binding";
  for (const Json& id : reject.elements())
    if (!reviewRecord(state.features, id)) return "drawing.reconstruct.stale_binding";
  const char* refusal = nullptr;
  state.features = reviewMapRecords(state.features, [&](const Json& record) {
    if (!record.isObject()) return record;
    if (reviewListed(reject, record["id"])) return reviewWith(record, "reviewStatus", "rejected");
    if (!reviewListed(confirm, record["id"])) return record;
    const std::optional<double> mm = reviewMillimetres(record, state.units);
    if (!mm) {
      refusal = "drawing.reconstruct.unknown_unit";
      return record;
    }
    return reviewConfirmed(record, *mm);
  });
  if (refusal != nullptr) return refusal;
  kit::JsonArrayBuilder features;
  for (const Json& feature : state.features.elements()) {
    const bool confirmed = reviewListed(payload["featureIds"], feature["id"]);
    features.push(confirmed ? reviewWith(feature, "options",
                                         reviewWith(feature["options"], "interpretationConfirmed", true))
                            : feature);
  }
  state.features = std::move(features).build();
  // A question whose size is now confirmed is settled.
  reviewDropQuestions(state, [&](const Json& q) {
    const std::optional<Json> feature = reviewFeature(state.features, q["featureId"]);
    if (!feature || !q["parameter"].isString()) return false;
    const Json& record = (*feature)["parameters"][q["parameter"].asString()];
    return record.isObject() && record["reviewStatus"] == Json("confirmed") &&
           reviewListed(confirm, record["id"]);
  });
  return nullptr;
}

}  // namespace

DrawingDraftState drawingStateOf(const Json& document) {
  return {.features = document["features"],
          .material = document["material"],
          .thickness = document["thickness"],
          .units = document["units"],
          .questions = document["questions"],
          .sources = document["sources"],
          .answers = document["answers"]};
}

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

Json drawingPlateFeatures(double width, double height, const std::vector<std::array<double, 3>>& holes,
                          bool graph, bool read) {
  const auto value = [read](const std::string& id, double v) {
    return read ? reviewReading(id, v) : drawingValueRecord(id, v);
  };
  kit::JsonObjectBuilder options;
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
  const bool withPdf = !payload["sourcePdf"].isNull();
  if (source.empty() || source.size() + pdf.size() > kReviewSourceLimit) {
    edit.refusal = "drawing.reconstruct.source_limit";
  } else if (payload["sourceSha256"] != Json(kit::sha256Hex(std::string_view(source))) ||
             (withPdf && payload["sourcePdf"]["sha256"] != Json(kit::sha256Hex(std::string_view(pdf))))) {
    edit.refusal = "drawing.reconstruct.source_mismatch";
  } else if (consent["accepted"] != Json(true) ||
             (withPdf &&
              (consent["purpose"] != Json("drawing.reconstruction") || consent["version"] != Json(2)))) {
    edit.refusal = "drawing.reconstruct.consent_required";
  } else if (withPdf && pdf.rfind("%PDF-", 0) != 0) {
    edit.refusal = "drawing.reconstruct.invalid_pdf";
  }
  const char* mime = nullptr;
  if (source.rfind("\x89PNG\r\n\x1a\n", 0) == 0) mime = "image/png";
  if (source.rfind("\xff\xd8\xff", 0) == 0) mime = "image/jpeg";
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
    sources.push(Json::object({{"id", "source-1"},
                               {"sha256", kit::sha256Hex(std::string_view(pdf))},
                               {"mimeType", "application/pdf"},
                               {"page", 1},
                               {"transform", transform}}));
  }
  edit.state.sources = std::move(sources).build();
  edit.state.units = nullptr;
  edit.state.features =
      drawingPlateFeatures(120, 80, {{15, 15, 8}, {105, 15, 8}, {105, 65, 8}, {15, 65, 8}}, true, true);
  const Json none = Json::array();
  const auto sized = [&](const char* id, const char* feature, const char* parameter, const char* reading) {
    return reviewWith(reviewQuestion(id, feature, parameter, "drawing.reconstruct.reading_review", "value",
                                     none, Json::array({reading})),
                      "answerUnit", "mm");
  };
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
  const Json& parameter = question["parameter"];
  return answer.contains("rejectId") || answer.contains("acceptArcEstimate") ||
         (parameter.isString() && parameter.asString().starts_with("intentAngle:")) ||
         (answer["choice"].isString() && answer["choice"] != Json("confirm") &&
          answer["choice"] != Json("reject"));
}

// The refusal of such an answer, or none.
const char* reviewSettlingAnswer(const Json& question, const Json& answer) {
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
  const Json& parameter = (*question)["parameter"];
  bool settled = true;
  if (parameter == Json("units")) {
    const double factor = reviewLengthFactor(answer["unit"]);
    if (factor == 0 || !reviewListed((*question)["choices"], answer["unit"])) {
      edit.refusal = "drawing.reconstruct.unknown_unit";
      return edit;
    }
    if (state.units.isNull()) reviewSetUnits(state, factor);
  } else if (parameter == Json("sourceDetails")) {
    if (answer["choice"] != Json("confirm") && answer["choice"] != Json("reject")) {
      edit.refusal = "drawing.reconstruct.invalid_answer";
      return edit;
    }
    settled = answer["choice"] == Json("confirm");
  } else if (const char* refusal = reviewSettlingAnswer(*question, answer); refusal != nullptr) {
    edit.refusal = refusal;
    return edit;
  } else if (reviewSettles(*question, answer)) {
    // Answers that change no size of the stand-in's plates: the question is settled.
  } else {
    const std::optional<Json> feature = reviewFeature(state.features, (*question)["featureId"]);
    if (!feature) {
      edit.refusal = "drawing.reconstruct.stale_binding";
      return edit;
    }
    const std::string name(parameter.asString());
    const Json& record = (*feature)["parameters"][name];
    const std::string id = record["id"].isString() ? std::string(record["id"].asString())
                                                   : std::string((*feature)["id"].asString()) + "-" + name;
    Json next;
    if (answer["choice"] == Json("confirm") || answer["annotationValueId"].isString()) {
      const std::optional<Json> reading = answer["choice"] == Json("confirm")
                                              ? std::optional<Json>(record)
                                              : reviewRecord(state.features, answer["annotationValueId"]);
      if (!reading || !reviewReadable(*reading)) {
        edit.refusal = "drawing.reconstruct.invalid_answer";
        return edit;
      }
      const std::optional<double> mm = reviewMillimetres(*reading, state.units);
      if (!mm) {
        edit.refusal = "drawing.reconstruct.unknown_unit";
        return edit;
      }
      next = reviewWith(reviewConfirmed(*reading, *mm), "id", id);
    } else if (answer["choice"] == Json("reject") && record.isObject()) {
      next = reviewWith(record, "reviewStatus", "rejected");
      settled = false;
    } else if (answer.contains("value")) {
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
    const Json questions = state.questions;
    reviewSetParameter(state, *feature, name, next);
    if (!settled) state.questions = questions;
  }
  if (settled) reviewDropQuestions(state, [&](const Json& q) { return q["id"] == (*question)["id"]; });
  reviewRecordAnswer(state, Json::object({{"questionId", (*question)["id"]}, {"answer", answer}}));
  return edit;
}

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
  } else {
    // The stand-in's plates have no arcs and no drawn dimensions to bind.
    edit.refusal = "drawing.reconstruct.invalid_binding";
  }
  if (edit.refusal == nullptr) reviewRecordAnswer(edit.state, Json::object({{"binding", kind}}));
  return edit;
}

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
  reviewSetParameter(
      edit.state, *feature, name,
      drawingValueRecord(record["id"].isString() ? std::string(record["id"].asString())
                                                 : std::string((*feature)["id"].asString()) + "-" + name,
                         entered.mm));
  reviewRecordAnswer(edit.state, Json::object({{"correction", payload["parameter"]}}));
  return edit;
}

}  // namespace talvaris::localbackend
