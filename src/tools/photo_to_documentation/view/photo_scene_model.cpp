// The photo scene's state and the inputs it builds.
#include "src/tools/photo_to_documentation/view/photo_scene_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::photo_to_documentation {

namespace {

using kit::Json;

// Turns taps, number texts and confirmations into the requests for analysis, calibration and
// delivery, and takes run results back into the same state. The builders are const and return none
// while something they need is missing; source() supplies the photo part that the analysis and
// calibration requests share. Results come in through adopt(), which remembers the run id so that
// a result still held is not applied twice. takePhoto(), openDraft() and resetForSession() each
// replace a different part of the state, and the order of their steps matters because the private
// helpers they share clear fields too.
Json coords(const std::vector<PhotoPoint>& points) {
  kit::JsonArrayBuilder list;
  for (const PhotoPoint& p : points) list.push(Json::array({p.x, p.y}));
  return std::move(list).build();
}

// A missing box becomes a JSON null, so the "crop" key is present in the request either way.
Json cropJson(const std::optional<std::array<std::int64_t, 4>>& box) {
  if (!box) return Json();
  return Json::array({(*box)[0], (*box)[1], (*box)[2], (*box)[3]});
}

}  // namespace

PhotoPoint PhotoSceneModel::tapPoint(kit::ui::Offset tap, double previewWidth, int workingWidth,
                                     int workingHeight) {
  // A preview width below 1 counts as 1, which keeps the divisions below away from zero. The
  // height follows from the image's ratio: 720 wide for 2048 x 1536 gives 540.
  const double width = std::max(previewWidth, 1.0);
  const double height = width * workingHeight / std::max(workingWidth, 1);
  // The last pixel is the upper limit, not the size: a tap at 720 of 720 scales to 2048 and is cut
  // to 2047. std::clamp needs its upper bound not below the lower one, so both working sizes must
  // be at least 1.
  return {std::clamp(tap.dx / width * workingWidth, 0.0, static_cast<double>(workingWidth - 1)),
          std::clamp(tap.dy / height * workingHeight, 0.0, static_cast<double>(workingHeight - 1))};
}

std::optional<double> PhotoSceneModel::positive(std::string_view text) {
  std::string trimmed(text);
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!trimmed.empty() && blank(trimmed.back())) trimmed.pop_back();
  std::size_t start = 0;
  while (start < trimmed.size() && blank(trimmed[start])) ++start;
  trimmed.erase(0, start);
  // A comma is a decimal separator here, never a thousands separator: "12,5" becomes 12.5.
  // std::from_chars ignores the locale and accepts just the point.
  std::replace(trimmed.begin(), trimmed.end(), ',', '.');
  double value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [at, error] = std::from_chars(trimmed.data(), end, value);
  // Parsing must reach the end of the text, so "12 mm" fails although 12 was read. "1e999" fails
  // with a range error, while "nan" parses and is stopped by the finite check.
  if (trimmed.empty() || error != std::errc() || at != end || !std::isfinite(value) || value <= 0)
    return std::nullopt;
  return value;
}

void PhotoSceneModel::edited() {
  unsaved = true;
  ++editCount;
}

void PhotoSceneModel::addPoint(PhotoPoint point) {
  // A mode other than "reference" or "check" falls through to the crop set.
  std::vector<PhotoPoint>& set = pointMode == "reference" ? reference : pointMode == "check" ? check : crop;
  // The set is compared by address, so the four points of "homography" apply to the reference set
  // alone; check and crop stay at two.
  const std::size_t capacity = &set == &reference && method == "homography" ? 4 : 2;
  if (set.size() >= capacity) set.clear();
  set.push_back(point);
}

void PhotoSceneModel::clearPoints() {
  reference.clear();
  check.clear();
  crop.clear();
}

// The foreground is part of the analysis request, so an analysis made with the former value no
// longer fits, nor does an object index taken from it.
void PhotoSceneModel::chooseForeground(std::string value) {
  foreground = std::move(value);
  analysis.reset();
  objectIndex.reset();
  objectConfirmed = false;
}

// A confirmation belongs to one object, so it has to be given again even when the same index is
// chosen.
void PhotoSceneModel::chooseObject(std::int64_t index) {
  objectIndex = index;
  objectConfirmed = false;
}

// Reference points go even when the method stays the same; check and crop points are kept.
void PhotoSceneModel::chooseMethod(std::string value) {
  method = std::move(value);
  reference.clear();
}

// Rounding outwards keeps both points inside the box, whichever was tapped first: (9.5, 20.2) and
// (3.2, 4.9) give [3, 4, 10, 21].
std::optional<std::array<std::int64_t, 4>> PhotoSceneModel::cropBox() const {
  if (crop.size() != 2) return std::nullopt;
  return std::array<std::int64_t, 4>{static_cast<std::int64_t>(std::floor(std::min(crop[0].x, crop[1].x))),
                                     static_cast<std::int64_t>(std::floor(std::min(crop[0].y, crop[1].y))),
                                     static_cast<std::int64_t>(std::ceil(std::max(crop[0].x, crop[1].x))),
                                     static_cast<std::int64_t>(std::ceil(std::max(crop[0].y, crop[1].y)))};
}

Json PhotoSceneModel::source() const {
  // The conditional yields a temporary string, which the const reference keeps alive to the end of
  // the method. Without a photo the bytes are empty and the digest is that of empty input;
  // analyzeInput() and calibrateInput() check for a photo first.
  const std::string& bytes = prepared ? prepared->bytes : std::string();
  return kit::JsonObjectBuilder()
      .set("bytesBase64", kit::base64Encode(bytes))
      .set("sourceSha256", kit::sha256Hex(std::string_view(bytes)))
      .set("foreground", foreground)
      .set("crop", cropJson(cropBox()))
      .set("consent", Json{{"accepted", consent}, {"purpose", "photo.documentation"}, {"version", 1}})
      .build();
}

std::optional<Json> PhotoSceneModel::analyzeInput() const {
  if (!consent || !prepared) return std::nullopt;
  return photoRequest("analyze", source());
}

std::optional<Json> PhotoSceneModel::calibrateInput() const {
  const bool homography = method == "homography";
  if (!consent || !prepared || !flat || !coplanar || !unoccluded || !objectConfirmed ||
      !qualityAcknowledged || !objectIndex)
    return std::nullopt;
  if (reference.size() != (homography ? 4u : 2u) || check.size() != 2) return std::nullopt;
  // Each method has its own confirmation: the rectangle for "homography", the frontal view
  // otherwise.
  if (homography ? !rectangle : !frontal) return std::nullopt;
  std::map<std::string, double> value;
  // The method decides which sizes are required: width and height, or one length. Text left in a
  // field of the other method is not read, so it cannot block the request.
  for (const char* key :
       {"checkMm", "pixelUncertaintyPx", "referenceUncertaintyMm", "checkToleranceMm", "maxDeviationMm",
        homography ? "widthMm" : "lengthMm", homography ? "heightMm" : ""}) {
    if (*key == '\0') continue;
    const auto found = numbers.find(key);
    // A field that was never filled in reads as empty text, which positive() refuses just like a
    // zero.
    const std::optional<double> parsed =
        positive(found == numbers.end() ? std::string_view() : found->second);
    if (!parsed) return std::nullopt;
    value[key] = *parsed;
  }
  kit::JsonObjectBuilder calibration;
  // "occluded" is the inverse of the confirmation held here. "frontalConfirmed" is sent under
  // "homography" too, where it may be false. The lookups in value find their keys because the loop
  // above returned early on a missing one.
  calibration.set("method", method)
      .set("sourcePoints", coords(reference))
      .set("flatObjectConfirmed", flat)
      .set("coplanarConfirmed", coplanar)
      .set("occluded", !unoccluded)
      .set("frontalConfirmed", frontal)
      .set("pixelUncertaintyPx", value["pixelUncertaintyPx"])
      .set("referenceUncertaintyMm", value["referenceUncertaintyMm"])
      .set("checkToleranceMm", value["checkToleranceMm"])
      .set("independentChecks",
           Json::array({Json{{"sourcePoints", coords(check)}, {"lengthMm", value["checkMm"]}}}));
  if (homography) {
    const double w = value["widthMm"], h = value["heightMm"];
    // The corners run from the origin along the width, then the height: 200 by 100 gives (0,0),
    // (200,0), (200,100), (0,100). The source points are sent in the order they were tapped.
    calibration.set("targetPointsMm", Json::array({Json::array({0, 0}), Json::array({w, 0}),
                                                   Json::array({w, h}), Json::array({0, h})}));
  } else {
    calibration.set("lengthMm", value["lengthMm"]);
  }
  kit::JsonObjectBuilder payload(source());
  payload.set("spec", kit::JsonObjectBuilder()
                          .set("objectIndex", *objectIndex)
                          .set("objectConfirmed", objectConfirmed)
                          .set("qualityAcknowledged", qualityAcknowledged)
                          .set("foreground", foreground)
                          .set("crop", cropJson(cropBox()))
                          .set("maxDeviationMm", value["maxDeviationMm"])
                          .set("calibration", calibration.build())
                          .build());
  // An existing document goes along and also turns the operation from "createDocument" into
  // "calibrate".
  if (document) payload.set("document", *document);
  if (draftReference) payload.set("draftRef", *draftReference);
  return photoRequest(document ? "calibrate" : "createDocument", payload.build());
}

// Neither photo nor consent is needed, so an opened project can be delivered although openDraft()
// drops the photo.
std::optional<Json> PhotoSceneModel::deliverInput(std::string_view uiLocale) const {
  if (!document) return std::nullopt;
  return photoRequest(
      "deliver", Json{{"document", *document}, {"printMode", printMode}, {"locale", language(uiLocale)}});
}

std::string PhotoSceneModel::language(std::string_view uiLocale) const {
  if (documentLanguage) return *documentLanguage;
  // Only the part before the first "-" or "_" counts, and case matters: "de-DE" gives "de", "fr"
  // falls back to "en".
  const std::string_view code = uiLocale.substr(0, uiLocale.find_first_of("-_"));
  return code == "pl" || code == "de" ? std::string(code) : std::string("en");
}

void PhotoSceneModel::adopt(const ToolRunResult* result) {
  if (result == nullptr || result->runId() == adoptedRunId) return;
  // The id is stored before the payload is read, so a result with neither analysis nor document
  // counts as taken too.
  adoptedRunId = result->runId();
  const Json& payload = result->payload();
  if (payload.contains("analysis") && payload["analysis"].isObject()) {
    analysis = payload["analysis"];
    // An index refers to the objects of one analysis and means nothing in the next.
    objectIndex.reset();
    objectConfirmed = false;
  }
  // A result with just an analysis ends here and leaves unsaved as it was.
  if (!payload.contains("document")) return;
  document = validatePhotoDocument(payload["document"]).document();
  // Without a reference object in the payload, the former saved-project reference stays.
  if (payload["draftRef"].isObject()) draftReference = payload["draftRef"];
  unsaved = false;
}

void PhotoSceneModel::dropPhotoResults() {
  analysis.reset();
  document.reset();
  draftReference.reset();
  adoptedRunId.reset();
  clearPoints();
  objectIndex.reset();
  // The keys stay with empty texts, which positive() refuses, so calibration waits for new
  // numbers.
  for (auto& [key, text] : numbers) text.clear();
  errorKey.reset();
}

// dropPhotoResults() leaves objectConfirmed alone; its callers rely on this method to clear it.
void PhotoSceneModel::clearConfirmations() {
  consent = flat = coplanar = unoccluded = frontal = rectangle = objectConfirmed = qualityAcknowledged =
      false;
}

void PhotoSceneModel::takePhoto(PreparedPhotoSource photo) {
  // The sizes are held apart from the photo and remain after prepared is reset.
  workingWidth = photo.workingWidth;
  workingHeight = photo.workingHeight;
  prepared = std::move(photo);
  dropPhotoResults();
  // Consent is asked again for every new photo.
  clearConfirmations();
  edited();
}

void PhotoSceneModel::openDraft(const Json& opened, const Json& referenceJson) {
  document = validatePhotoDocument(opened).document();
  draftReference = referenceJson;
  adoptedRunId.reset();
  unsaved = false;
  // Counted directly, because edited() would mark the project just opened as unsaved.
  ++editCount;
  ++pickGeneration;
  analysis.reset();
  prepared.reset();
  objectIndex.reset();
}

void PhotoSceneModel::resetForSession(std::optional<std::string> heldRunId) {
  ++pickGeneration;
  prepared.reset();
  dropPhotoResults();
  // This must follow dropPhotoResults(), which clears the id. With the order reversed, adopt()
  // would take the old session's result as new.
  adoptedRunId = std::move(heldRunId);
  clearConfirmations();
  unsaved = false;
  busy = false;
}

}  // namespace talvaris::photo_to_documentation
