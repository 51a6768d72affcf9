// The data side of the review's editors.
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "kit/json/shortest_decimal.h"
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

// 12, 12.5, 3000: whole numbers without a decimal part.
std::string plainNumber(double value) {
  std::string out;
  kit::json::appendShortestDecimal(out, value, kit::json::kEcmaScriptDecimalLayout);
  return out;
}

bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\n\r") == std::string::npos;
}

// Every map entry of the feature's reading pool.
std::vector<const Json*> poolEntries(const Json& feature) {
  // The pointers lead into `feature` itself, so they may be used only while the document that
  // holds it stays alive and unchanged.
  std::vector<const Json*> out;
  for (const Json& entry : feature["options"]["recognition"]["dimensionReadingPool"].elements()) {
    if (entry.isObject()) out.push_back(&entry);
  }
  return out;
}

}  // namespace

// --- placement ---

DrawingPlacementState::DrawingPlacementState(Json document, Json question,
                                             const std::optional<DrawingPlacementPreview>& initial)
    : document_(std::move(document)), question_(std::move(question)) {
  // The axis has to be known before readings() runs below, because readings() filters on `axis_`.
  // A question without an axis leaves the edge empty too, which keeps preview() silent.
  axis_ = drawingPlacementAxis(document_, question_);
  axisFixed_ = !axis_.empty();
  edge_ = axis_ == "x" ? "left" : axis_ == "y" ? "bottom" : "";
  // Only a sole offer is adopted. With two or more, the choice stays with the user.
  if (const std::vector<Json> offered = readings(); offered.size() == 1) selectReading(offered[0]);
  // The restored preview overwrites whatever the single reading set above, and it fixes the axis
  // even when the question names none. Its reading id is not checked here; preview() publishes it
  // only while readingMatches() holds.
  if (initial) {
    axis_ = initial->axis;
    edge_ = initial->edge;
    reference_ = initial->reference;
    distance_ = initial->value;
    explicit_ = true;
    axisFixed_ = true;
    readingId_ = initial->readingId;
    readingChosen_ = initial->readingId.has_value();
  }
}

Json DrawingPlacementState::relation() const {
  return drawingSourceRelation(document_, question_);
}

Json DrawingPlacementState::mapping() const {
  const Json found = relation();
  // Without a binding object the result is null, so the kind test in centering() simply fails.
  return found["semanticBinding"].isObject() ? found["semanticBinding"] : Json();
}

std::vector<Json> DrawingPlacementState::readings() const {
  std::vector<Json> out;
  const Json& feature = drawingFeatureById(document_, question_["featureId"]);
  for (const Json& reading : feature["options"]["placementReadings"].elements()) {
    if (!reading.isObject() || reading["status"] != Json("proposed")) continue;
    // The filter uses the current axis, not the question's, so the list can shrink after
    // selectReading() or chooseAxis(). With proposed readings on x and y, an open axis offers both
    // and axis "x" offers one.
    if (!axis_.empty() && reading["axis"] != Json(axis_)) continue;
    out.push_back(reading);
  }
  return out;
}

std::optional<Json> DrawingPlacementState::selectedReading() const {
  if (!readingId_) return std::nullopt;
  // The search covers the offered readings only, so a remembered id yields nothing once its
  // reading is no longer proposed or lies on another axis.
  for (const Json& reading : readings()) {
    if (reading["id"] == Json(*readingId_)) return reading;
  }
  return std::nullopt;
}

bool DrawingPlacementState::readingMatches() const {
  const std::optional<Json> reading = selectedReading();
  // The distance is not compared. An edited distance is tracked by typeDistance(), which clears
  // `readingChosen_`.
  return reading && (*reading)["axis"] == Json(axis_) && (*reading)["edge"] == Json(edge_) &&
         (*reading)["reference"] == Json(reference_);
}

bool DrawingPlacementState::centering() const {
  // Offered readings take precedence over the centre question, so it applies only when there are
  // none on the current axis.
  return mapping()["kind"] == Json("centerAxis") && readings().empty();
}

std::optional<DrawingPlacementPreview> DrawingPlacementState::preview() const {
  if (axis_.empty() || edge_.empty()) return std::nullopt;
  // `explicit_` is set by enterDistance(), by adopting a reading or by an initial preview; until
  // then a centre question publishes nothing, although axis and edge may already be filled.
  if (!explicit_ && centering()) return std::nullopt;
  return DrawingPlacementPreview{.featureId = reviewJsonText(question_["featureId"]),
                                 .axis = axis_,
                                 .edge = edge_,
                                 .reference = reference_,
                                 .value = distance_,
                                 .readingId = readingChosen_ && readingMatches() ? readingId_ : std::nullopt};
}

void DrawingPlacementState::selectReading(const Json& reading) {
  axis_ = reviewJsonText(reading["axis"]);
  edge_ = reviewJsonText(reading["edge"]);
  reference_ = reviewJsonText(reading["reference"]);
  readingId_ = reviewJsonText(reading["id"]);
  readingChosen_ = true;
  // Adopting a reading counts as an explicit distance, so preview() is not held back by the centre
  // question.
  explicit_ = true;
  const Json& value = reading["value"];
  const Json& unit = value["unit"];
  // The factor converts to millimetres: 1.25 cm becomes "12.5" and 3 m becomes "3000". Any other
  // unit, or none, keeps the number as it is.
  const double factor = unit == Json("cm") ? 10 : unit == Json("m") ? 1000 : unit == Json("in") ? 25.4 : 1;
  // A reading without a finite value is still selected, but leaves the distance empty.
  distance_ = reviewFinite(value["value"]) ? plainNumber(value["value"].asDouble() * factor) : "";
}

void DrawingPlacementState::chooseAxis(const std::string& axis) {
  axis_ = axis;
  edge_ = axis == "x" ? "left" : "bottom";
  // A distance belonging to a reading on the old axis must not carry over to the new one, while
  // one typed without a reading is kept. The test has to come before the id is reset below.
  if (readingId_) distance_.clear();
  readingChosen_ = false;
  readingId_.reset();
}

void DrawingPlacementState::typeDistance(std::string text) {
  distance_ = std::move(text);
  // The id itself stays, so the editor still knows which reading the user started from, but
  // preview() no longer publishes it.
  readingChosen_ = false;
}

// --- questions ---

DrawingQuestionState::DrawingQuestionState(Json document, Json question, std::string locale)
    : document_(std::move(document)), question_(std::move(question)), locale_(std::move(locale)) {
  std::vector<Json> candidates;
  if (intentAngle()) {
    // This may be null when no intent angle has the id; offered() drops it as unreadable.
    candidates.push_back(intentReading());
  } else if (parameter() == "thickness") {
    candidates.push_back(document_["thickness"]);
  } else {
    candidates.push_back(proposed()["parameters"][parameter()]);
    // The same reading can be both the feature's parameter and a dimension's value. offered()
    // merges them by id, so they still count as one candidate below.
    for (const Json& dimension : document_["dimensions"].elements()) {
      if (dimension["featureId"] == question_["featureId"] &&
          dimension["parameter"] == question_["parameter"])
        candidates.push_back(dimension["value"]);
    }
  }
  const std::vector<Json> prefill = offered(candidates);
  // Two different readings leave the answer empty, so neither is silently preferred.
  if (prefill.size() == 1) {
    const Json& record = prefill[0];
    answer_ = geometryPreviewNumber(record["value"], locale_);
    if (record["unit"].isString()) unit_ = std::string(record["unit"].asString());
    // The answer can be filled without a selection: a height of 40 with origin "user_input"
    // prefills "40", but annotations() does not list it from the parameters.
    for (const Json& annotation : annotations()) {
      if (annotation["id"] == record["id"]) selectedReadingId_ = std::string(record["id"].asString());
    }
  }
  const Json& kind = proposed()["kind"];
  if (kind.isString()) {
    for (const std::string& choice : choices()) {
      if (choice == kind.asString()) selectedChoice_ = choice;
    }
  }
}

std::string DrawingQuestionState::parameter() const {
  return reviewJsonText(question_["parameter"]);
}

bool DrawingQuestionState::intentAngle() const {
  return parameter().starts_with("intentAngle:");
}

std::vector<std::string> DrawingQuestionState::choices() const {
  std::vector<std::string> out;
  for (const Json& choice : question_["choices"].elements()) {
    if (choice.isString()) out.emplace_back(choice.asString());
  }
  return out;
}

const Json& DrawingQuestionState::proposed() const {
  return drawingFeatureById(document_, question_["featureId"]);
}

Json DrawingQuestionState::intentReading() const {
  if (!intentAngle()) return Json();
  // 12 is the length of "intentAngle:", so "intentAngle:a7" looks up "a7". The guard above
  // matters, as substr throws when the text is shorter than that.
  const Json id(parameter().substr(12));
  for (const Json& entry : proposed()["options"]["intentAngles"].elements()) {
    if (entry.isObject() && entry["id"] == id) return entry["reading"];
  }
  return Json();
}

bool DrawingQuestionState::angular() const {
  const std::string p = parameter();
  return question_["answerUnit"] == Json("deg") || intentAngle() || p == "angle" || p == "rotation" ||
         p == "startAngle" || p == "endAngle";
}

bool DrawingQuestionState::readable(const Json& record) {
  // The id must be a non-empty string because offered() uses it both to find pool entries and to
  // remove duplicates.
  return record.isObject() && record["id"].isString() && !record["id"].asString().empty() &&
         record["reviewStatus"] != Json("rejected") && reviewFinite(record["value"]);
}

namespace {

// The pool entries that name a reading (with a parameter), by the reading's id.
std::unordered_map<std::string, std::vector<const Json*>> poolByReading(const Json& document) {
  std::unordered_map<std::string, std::vector<const Json*>> out;
  for (const Json& feature : document["features"].elements()) {
    if (!feature.isObject()) continue;
    for (const Json* entry : poolEntries(feature)) {
      // Entries without a parameter are left out, so a reading pooled only that way is not tied to
      // any question and is judged by its unit alone.
      if ((*entry)["value"]["id"].isString() && (*entry)["parameter"].isString())
        out[std::string((*entry)["value"]["id"].asString())].push_back(entry);
    }
  }
  return out;
}

// Every pool entry of the reading asks this parameter of a list naming this feature, and the unit is of
// the question's kind (an angle or a length).
bool compatibleWith(const Json& record, const std::vector<const Json*>& entries, const Json& featureId,
                    const Json& wanted, bool angular) {
  // One entry that disagrees is enough to refuse the reading. If "p-h" is pooled once for height
  // and once for width, it answers neither question. A reading with no entries passes straight to
  // the unit check.
  for (const Json* entry : entries) {
    if ((*entry)["parameter"] != wanted) return false;
    const auto candidates = (*entry)["candidateFeatureIds"].elements();
    if (std::ranges::find(candidates, featureId) == candidates.end()) return false;
  }
  // A missing unit counts as a length, so such a reading can answer a width question but not an
  // angle.
  const bool angleUnit = record["unit"] == Json("deg") || record["unit"] == Json("rad");
  return angular ? angleUnit : !angleUnit;
}

}  // namespace

bool DrawingQuestionState::compatibleReading(const Json& record) const {
  const auto pool = poolByReading(document_);
  // A record without a string id is treated as unpooled. This method does not test readable(), and
  // it rebuilds the pool map on each call; offered() is the one to use for many records.
  const auto found = record["id"].isString() ? pool.find(std::string(record["id"].asString())) : pool.end();
  return compatibleWith(record, found == pool.end() ? std::vector<const Json*>() : found->second,
                        question_["featureId"], question_["parameter"], angular());
}

std::vector<Json> DrawingQuestionState::offered(const std::vector<Json>& candidates) const {
  // The pool is read once for all candidates: a document may hold thousands of pooled readings.
  const auto pool = poolByReading(document_);
  const bool angle = angular();
  std::vector<Json> out;
  std::set<std::string> seen;
  for (const Json& record : candidates) {
    if (!readable(record)) continue;
    const auto found = pool.find(std::string(record["id"].asString()));
    if (!compatibleWith(record, found == pool.end() ? std::vector<const Json*>() : found->second,
                        question_["featureId"], question_["parameter"], angle))
      continue;
    // The first record with an id wins, so the order in which callers add candidates decides both
    // the list order and which copy is kept.
    if (seen.insert(std::string(record["id"].asString())).second) out.push_back(record);
  }
  return out;
}

std::vector<Json> DrawingQuestionState::annotations() const {
  if (intentAngle()) return offered({intentReading()});
  if (parameter() == "thickness") return offered({document_["thickness"]});
  std::vector<Json> candidates;
  // Parameters of all features are gathered, not just the question's own; offered() then refuses
  // those whose pool entries point elsewhere. The origin test keeps values such as "user_input"
  // out.
  for (const Json& feature : document_["features"].elements()) {
    for (const kit::JsonMember& member : feature["parameters"].members()) {
      const Json& origin = member.value["origin"];
      if (member.value.isObject() &&
          (origin == Json("document_annotation") || origin == Json("photo_measurement")))
        candidates.push_back(member.value);
    }
  }
  for (const Json& dimension : document_["dimensions"].elements()) candidates.push_back(dimension["value"]);
  for (const Json& feature : document_["features"].elements()) {
    for (const Json* entry : poolEntries(feature)) candidates.push_back((*entry)["value"]);
  }
  return offered(candidates);
}

// --- metadata ---

DrawingMetadataState::DrawingMetadataState(Json document) : document_(std::move(document)) {
  material_ = reviewJsonText(document_["material"]);
  const Json& old = oldThickness();
  if (reviewFinite(old["value"])) thickness_ = plainNumber(old["value"].asDouble());
  if (old["unit"].isString()) unit_ = std::string(old["unit"].asString());
  const Json& options = primaryOptions();
  // A stored quantity wins over the proposal, which is only a starting value.
  const Json& quantity =
      reviewFinite(options["partQuantity"]) ? options["partQuantity"] : options["partQuantityProposal"];
  if (reviewFinite(quantity)) quantity_ = plainNumber(quantity.asDouble());
  for (const Json& id : options["exportFormats"].elements()) {
    if (id.isString()) formats_.insert(std::string(id.asString()));
  }
  if (!options["exportFormats"].isArray()) formats_ = {"dxf_2d"};
  // This copy is taken after the default is applied, so the default "dxf_2d" does not look like an
  // edit in savePayload().
  startFormats_ = formats_;
}

const Json& DrawingMetadataState::primaryOptions() const {
  for (const Json& feature : document_["features"].elements()) {
    if (feature["role"] == Json("outer") &&
        (!feature.contains("baseFeatureId") || feature["baseFeatureId"].isNull()))
      return feature["options"];
  }
  return reviewNull();
}

const Json& DrawingMetadataState::oldThickness() const {
  return document_["thickness"].isObject() ? document_["thickness"] : reviewNull();
}

std::optional<double> DrawingMetadataState::enteredThickness() const {
  return reviewDecimal(thickness_);
}

bool DrawingMetadataState::thicknessChanged() const {
  const Json& old = oldThickness();
  // Emptying the field is a change only if there was a number to remove.
  if (blank(thickness_)) return old.isObject() && reviewFinite(old["value"]);
  if (!old.isObject()) return true;
  // A rejected value has to be declared anew even if the same number and unit are entered again.
  if (old["reviewStatus"] == Json("rejected")) return true;
  const std::optional<double> entered = enteredThickness();
  // Text that is not a number also counts as a change. The comparison is exact, but on parsed
  // values, so "2,0" equals a stored 2.
  if (!entered || !old["value"].isNumber() || *entered != old["value"].asDouble()) return true;
  // The same number in another unit is a different thickness: 2 mm switched to cm is a change.
  return old["unit"] != Json(unit_);
}

bool DrawingMetadataState::confirmSource() const {
  // Confirming the source and declaring a new nominal exclude each other, which lets one checkbox
  // serve both.
  return !thicknessChanged() && oldThickness()["reviewStatus"] == Json("proposed");
}

bool DrawingMetadataState::showConfirmation() const {
  // An emptied thickness shows no box, and savePayload() accordingly asks for no confirmation of
  // it.
  return !blank(thickness_) && (thicknessChanged() || confirmSource());
}

std::string DrawingMetadataState::confirmationKey() const {
  return confirmSource() ? "metadataConfirmSource" : "metadataNewNominal";
}

bool DrawingMetadataState::quantityReview() const {
  for (const Json& note : primaryOptions()["technicalNotes"].elements()) {
    // Both conditions must hold on the same note.
    if (note["kind"] == Json("partQuantity") && note["labelReviewRequired"] == Json(true)) return true;
  }
  return false;
}

void DrawingMetadataState::setThickness(std::string text) {
  thickness_ = std::move(text);
  // A tick given for the previous value must not vouch for the new one.
  confirmed_ = false;
}

void DrawingMetadataState::setUnit(const std::string& unit) {
  if (unit.empty()) return;
  unit_ = unit;
  confirmed_ = false;
}

std::optional<Json> DrawingMetadataState::savePayload(bool partFields) const {
  const auto trim = [](const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\r");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
  };
  const std::string material = trim(material_);
  std::size_t characters = 0;
  // This counts UTF-8 characters rather than bytes by skipping continuation bytes (binary
  // 10xxxxxx), so a two-byte letter counts once towards the 256 limit.
  for (const char c : material) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  const bool clearedThickness = blank(thickness_);
  const std::optional<double> thickness = enteredThickness();
  const std::string quantityText = trim(quantity_);
  std::optional<std::int64_t> quantity;
  // An empty quantity is valid and means none.
  if (!quantityText.empty()) {
    std::int64_t n = 0;
    const auto [end, error] =
        std::from_chars(quantityText.data(), quantityText.data() + quantityText.size(), n);
    // The whole text must be consumed: "4.5" stops at the point and is refused, as are "0",
    // negative numbers and values too large for 64 bits. This check runs even when `partFields` is
    // false.
    if (error != std::errc() || end != quantityText.data() + quantityText.size() || n <= 0)
      return std::nullopt;
    quantity = n;
  }
  if (characters > 256) return std::nullopt;
  if (!clearedThickness && !(thickness && std::isfinite(*thickness) && *thickness > 0)) return std::nullopt;
  const bool changed = thicknessChanged();
  if (changed && !clearedThickness && !confirmed_) return std::nullopt;
  kit::JsonObjectBuilder payload;
  payload.set("document", document_);
  // The trimmed text is compared with the stored one, and a cleared material is sent as null.
  if (material != reviewJsonText(document_["material"]))
    payload.set("material", material.empty() ? Json() : Json(material));
  if (changed) {
    payload.set("thickness",
                clearedThickness ? Json() : Json::object({{"value", *thickness}, {"unit", unit_}}));
    payload.set("confirmNewNominal", confirmed_);
  }
  // The tick is sent as the id of the stored thickness here, whereas a changed thickness sends it
  // as `confirmNewNominal` above.
  if (confirmSource() && confirmed_) payload.set("confirmThicknessSource", oldThickness()["id"]);
  const Json& stored = primaryOptions()["partQuantity"];
  const Json entered = quantity ? Json(*quantity) : Json();
  // An empty field with no stored number is no change. A prefilled proposal does differ from the
  // missing stored quantity, so with a proposal of 4 the payload carries 4 even if the field was
  // never touched.
  if (partFields && !(entered == stored || (entered.isNull() && !stored.isNumber())))
    payload.set("quantity", entered);
  // Sets compare by content, so switching a format on and off again saves nothing. The ids are
  // written in sorted order.
  if (formats_ != startFormats_) {
    kit::JsonArrayBuilder ids;
    for (const std::string& id : formats_) ids.push(id);
    payload.set("exportFormats", std::move(ids).build());
  }
  return payload.build();
}

void DrawingMetadataState::toggleFormat(const std::string& id, bool on) {
  if (id == "dxf_2d") return;
  if (on)
    formats_.insert(id);
  else
    formats_.erase(id);
}

}  // namespace talvaris::drawing_to_dxf
