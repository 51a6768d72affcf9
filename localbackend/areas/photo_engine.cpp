// The stand-in's photo engine and its capability.
#include "localbackend/areas/photo_engine.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/text/uuid_text.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/document_drafts.h"
#include "localbackend/areas/pdf_font.h"
#include "localbackend/demo_ids.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/geometry/geometry_handoff.h"
#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/photo_to_documentation/photo_source.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::localbackend {

namespace photoengine {

using kit::Json;
using kit::backend::testing::FakeBackend;

// Answers the photo tool's requests with real image processing. For a new or revised project,
// photoEngineReply has analyse decode the photo and find its objects, and calibratedDocument maps
// the chosen one to millimetres and hashes the document before it is saved. A refusal inside the
// image and calibration steps is thrown as PhotoRefusal and becomes a reply with a code.
// photoDelivery draws the PDF and makes the handoff from a document its caller has saved, so a
// project must be created first. The demo photo and its calibration feed both the tests and the
// seeded project.
constexpr int kWorkingSide = 2048;
// Applied to what is left after small specks and the background are dropped, so a noisy photo is
// refused only when it has more than 200 sizeable objects.
constexpr std::size_t kObjectLimit = 200;
// A value below this adds a note to the analysis and refuses nothing.
constexpr double kBlurReviewBelow = 50;

// Thrown from any depth of the analysis and calibration and caught in photoEngineReply. It holds a
// bare pointer, so the code has to be a string literal or other text that outlives the throw.
struct PhotoRefusal {
  const char* code;
};

// A refusal is an ordinary reply with ok false, so the caller reads its code from the body.
Json refusal(const char* code) {
  return Json{{"ok", false}, {"apiVersion", 1}, {"code", code}};
}

// One object the threshold found: its outline and holes in working pixels.
struct FoundObject {
  std::vector<cv::Point> outline;
  std::vector<std::vector<cv::Point>> holes;
  cv::Rect bounds;
  // The area inside the outline in square pixels, with the holes counted in.
  double area = 0;
};

// What one pass over the photo found. The place of an object in the list is the objectIndex that a
// later calibration names, so the order has to come out the same each time.
struct Analysis {
  int width = 0;
  int height = 0;
  std::vector<FoundObject> objects;
  double blurVariance = 0;
  bool backgroundRejected = false;
};

// Checks run from cheap to costly: text decoding, hash, declared size, completeness, and only then
// the image decoder. A new check belongs before the decoder if it can be made on the bytes.
cv::Mat decodedPhoto(const Json& payload) {
  std::string bytes;
  try {
    // A missing or non-text field is treated as an empty string and so falls under the check for
    // empty bytes below.
    bytes = kit::base64Decode(payload["bytesBase64"].isString() ? payload["bytesBase64"].asString() : "");
  } catch (const kit::FormatError&) {
    throw PhotoRefusal{"photo.invalid_source"};
  }
  // The hash ties the photo to the value that is later written into the document as its source, so
  // that value can be copied from the request without being computed again.
  if (bytes.empty() || payload["sourceSha256"] != Json(kit::sha256Hex(std::string_view(bytes))))
    throw PhotoRefusal{"photo.invalid_source"};
  // The header's size is checked before anything is decoded: a small file may declare a huge image.
  std::pair<std::int64_t, std::int64_t> declared;
  try {
    declared = photo_to_documentation::encodedPhotoSize(bytes);
  } catch (const photo_to_documentation::PhotoImportException&) {
    throw PhotoRefusal{"photo.invalid_source"};
  }
  // Zero sides count as an invalid source. They are caught before the upper limit so that 0 x 10
  // does not pass as a small image.
  if (declared.first < 1 || declared.second < 1) throw PhotoRefusal{"photo.invalid_source"};
  if (declared.first > kWorkingSide || declared.second > kWorkingSide)
    throw PhotoRefusal{"photo.source_resolution"};
  // Asked before decoding because an image decoder may fill the missing part of a cut file and
  // still return a picture.
  if (!photo_to_documentation::encodedPhotoWhole(bytes)) throw PhotoRefusal{"photo.invalid_source"};
  // The matrix only points at the string's bytes, so the string must live until the decoder is
  // done. The decoded picture has its own memory and can be returned.
  const cv::Mat encoded(1, static_cast<int>(bytes.size()), CV_8UC1, bytes.data());
  cv::Mat gray;
  try {
    gray = cv::imdecode(encoded, cv::IMREAD_GRAYSCALE);
  } catch (const cv::Exception&) {
    throw PhotoRefusal{"photo.invalid_source"};
  }
  if (gray.empty()) throw PhotoRefusal{"photo.invalid_source"};
  // The limit is applied again to the decoded picture, so that the later steps do not depend on
  // the header's word.
  if (gray.cols > kWorkingSide || gray.rows > kWorkingSide) throw PhotoRefusal{"photo.source_resolution"};
  return gray;
}

// The crop box [x0, y0, x1, y1] within the image, or the whole image.
cv::Rect cropOf(const Json& crop, const cv::Mat& image) {
  const cv::Rect whole(0, 0, image.cols, image.rows);
  // A crop of null, of another length or with a part that is not a number means the whole picture,
  // not an error.
  if (!crop.isArray() || crop.size() != 4) return whole;
  for (const Json& n : crop.elements()) {
    if (!n.isNumber()) return whole;
  }
  const int x0 = static_cast<int>(crop[0].asDouble()), y0 = static_cast<int>(crop[1].asDouble());
  const int x1 = static_cast<int>(crop[2].asDouble()), y1 = static_cast<int>(crop[3].asDouble());
  // The corners may come in either order, and the lower right one is outside the box. Cutting with
  // the picture keeps the box inside: [100, 100, 1500, 900] on 1200 x 800 becomes 1100 x 700 px
  // from (100, 100). A box that misses the picture gives the whole one.
  const cv::Rect box = cv::Rect(cv::Point(x0, y0), cv::Point(x1, y1)) & whole;
  return box.area() > 0 ? box : whole;
}

// Used by the analyze request and again by each calibration. Equal bytes, foreground and crop give
// equal objects, which is what lets a caller choose an object by its index from an earlier reply.
Analysis analyse(const Json& payload) {
  const cv::Mat gray = decodedPhoto(payload);
  Analysis analysis{.width = gray.cols, .height = gray.rows};
  cv::Mat laplacian;
  // The Laplacian reacts to sharp edges, so its variance over the picture is low when the photo is
  // blurred or plain. It needs a signed floating type because the response is negative on one side
  // of an edge.
  cv::Laplacian(gray, laplacian, CV_64F);
  cv::Scalar mean, deviation;
  cv::meanStdDev(laplacian, mean, deviation);
  // The variance is the square of the standard deviation, measured on the whole picture before the
  // crop.
  analysis.blurVariance = deviation[0] * deviation[0];

  const cv::Rect crop = cropOf(payload["crop"], gray);
  cv::Mat mask;
  const bool light = payload["foreground"] == Json("light");
  // Otsu's method picks the threshold from the crop's own brightness, so the 0 passed here is
  // ignored. The contour search takes white as the object, hence the inverted mask for a dark
  // object on a light ground.
  cv::threshold(gray(crop), mask, 0, 255,
                (light ? cv::THRESH_BINARY : cv::THRESH_BINARY_INV) | cv::THRESH_OTSU);
  std::vector<std::vector<cv::Point>> contours;
  std::vector<cv::Vec4i> hierarchy;
  // Two levels are enough: outer outlines and the holes directly inside them. The offset moves the
  // points from the crop back into whole-picture pixels, where the user's calibration points lie.
  cv::findContours(mask, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE, crop.tl());
  // Specks are dropped by area: on the whole 1200 x 800 demo photo the limit is 0.0005 x 960000 =
  // 480 square pixels. The floor of 16 matters for small crops.
  const double minimum = std::max(16.0, 0.0005 * crop.area());
  for (std::size_t i = 0; i < contours.size(); ++i) {
    // The four hierarchy numbers are next, previous, first child and parent. A parent marks a
    // contour as a hole.
    if (hierarchy[i][3] >= 0) continue;  // a hole, read with its outline
    FoundObject object{.outline = contours[i],
                       .bounds = cv::boundingRect(contours[i]),
                       .area = cv::contourArea(contours[i])};
    if (object.area < minimum) continue;
    // The background itself: touching the crop's edge and covering most of it.
    const bool touches = object.bounds.x <= crop.x || object.bounds.y <= crop.y ||
                         object.bounds.br().x >= crop.br().x || object.bounds.br().y >= crop.br().y;
    // Both signs are required. A large part in the middle is kept, and so is a small one cut by
    // the edge. Choosing a light foreground for the demo photo would make the ground itself such
    // an object.
    if (touches && object.area > 0.5 * crop.area()) {
      analysis.backgroundRejected = true;
      continue;
    }
    // Follows the chain of siblings from the first hole until the index turns negative. Holes may
    // be a quarter of the smallest object: from 120 square pixels when objects start at 480.
    for (int child = hierarchy[i][2]; child >= 0; child = hierarchy[child][0]) {
      if (cv::contourArea(contours[child]) >= minimum / 4) object.holes.push_back(contours[child]);
    }
    analysis.objects.push_back(std::move(object));
  }
  if (analysis.objects.size() > kObjectLimit) throw PhotoRefusal{"photo.complexity_limit"};
  // Left to right, then top to bottom, so an index does not depend on the order of the contour
  // search. In the demo photo the plate at x 120 is object 0 and the disc near x 790 is object 1.
  std::sort(analysis.objects.begin(), analysis.objects.end(), [](const FoundObject& a, const FoundObject& b) {
    return a.bounds.x != b.bounds.x ? a.bounds.x < b.bounds.x : a.bounds.y < b.bounds.y;
  });
  return analysis;
}

// The index is written out beside each object, because it is what the caller sends back as
// objectIndex.
Json analysisJson(const Analysis& analysis, const Json& sourceSha256) {
  kit::JsonArrayBuilder objects;
  for (std::size_t i = 0; i < analysis.objects.size(); ++i) {
    const FoundObject& o = analysis.objects[i];
    objects.push(Json{{"index", static_cast<std::int64_t>(i)},
                      {"boundsPx", Json::array({o.bounds.x, o.bounds.y, o.bounds.width, o.bounds.height})},
                      {"areaPx", o.area},
                      {"holes", static_cast<std::int64_t>(o.holes.size())}});
  }
  kit::JsonArrayBuilder limitations;
  // Blur is reported for the user to judge. A calibration must later carry qualityAcknowledged.
  if (analysis.blurVariance < kBlurReviewBelow) limitations.push(Json("photo.blur_review_required"));
  return Json{{"sourceSha256", sourceSha256},
              {"widthPx", analysis.width},
              {"heightPx", analysis.height},
              {"objects", std::move(objects).build()},
              {"quality", Json{{"limitations", std::move(limitations).build()},
                               {"blurVariance", analysis.blurVariance},
                               {"backgroundRejected", analysis.backgroundRejected}}}};
}

// --- Calibration -----------------------------------------------------------------------------------------

double positive(const Json& value) {
  if (!value.isNumber() || !std::isfinite(value.asDouble()) || value.asDouble() <= 0)
    throw PhotoRefusal{"photo.uncertainty_required"};
  return value.asDouble();
}

std::vector<cv::Point2d> pointsOf(const Json& list) {
  std::vector<cv::Point2d> points;
  // A missing list gives no points instead of a refusal, so the caller's own count check decides
  // the code: no corners at all answer like three corners.
  if (!list.isArray()) return points;
  for (const Json& p : list.elements()) {
    // A malformed point, unlike a missing list, is refused here with one code for reference,
    // target and check alike.
    if (!p.isArray() || p.size() != 2 || !p[0].isNumber() || !p[1].isNumber())
      throw PhotoRefusal{"photo.calibration_check_failed"};
    points.emplace_back(p[0].asDouble(), p[1].asDouble());
  }
  return points;
}

// Working pixels to millimetres, y up; `mmPerPx` the scale near the object (for the tolerances).
struct Mapping {
  cv::Matx33d pixelsToMm;
  double mmPerPx = 1;
  std::string method;

  cv::Point2d operator()(cv::Point2d p) const {
    // The division by the third component is what makes a perspective view flat again; for a
    // similarity it is 1. The y is negated because picture rows count downwards while the
    // document's y points up.
    const cv::Vec3d h = pixelsToMm * cv::Vec3d(p.x, p.y, 1);
    return {h[0] / h[2], -h[1] / h[2]};
  }
};

// Checks the user's confirmations, builds the mapping from the reference, then proves it on the
// independent lengths. A mapping is returned only if each check passes, so callers need no further
// test of it.
Mapping calibrated(const Json& calibration) {
  if (!calibration.isObject() || calibration["coplanarConfirmed"] != Json(true) ||
      calibration["flatObjectConfirmed"] != Json(true) || calibration["occluded"] != Json(false))
    throw PhotoRefusal{"photo.calibration_check_failed"};
  const double pixelUncertainty = positive(calibration["pixelUncertaintyPx"]);
  const double referenceUncertainty = positive(calibration["referenceUncertaintyMm"]);
  const double tolerance = positive(calibration["checkToleranceMm"]);
  double referenceMm = 0;  // the reference's shortest measured length
  const std::vector<cv::Point2d> reference = pointsOf(calibration["sourcePoints"]);
  // Any method other than homography is treated as a similarity and has to meet its rules: two
  // points, a length and a frontal view.
  Mapping mapping{.method = calibration["method"] == Json("homography") ? "homography" : "similarity"};
  if (mapping.method == "similarity") {
    if (calibration["frontalConfirmed"] != Json(true) || reference.size() != 2)
      throw PhotoRefusal{"photo.calibration_check_failed"};
    const double pixels = cv::norm(reference[1] - reference[0]);
    // Less than one pixel between the two taps would give a huge or infinite scale.
    if (pixels < 1) throw PhotoRefusal{"photo.calibration_check_failed"};
    referenceMm = positive(calibration["lengthMm"]);
    // Demo values: 240 mm / 479 px = 0.501 mm a pixel.
    mapping.mmPerPx = referenceMm / pixels;
    mapping.pixelsToMm = cv::Matx33d(mapping.mmPerPx, 0, 0, 0, mapping.mmPerPx, 0, 0, 0, 1);
  } else {
    if (reference.size() != 4) throw PhotoRefusal{"photo.perspective_needs_four_points"};
    const Json& target = calibration["targetPointsMm"];
    const std::vector<cv::Point2d> corners = pointsOf(target);
    if (corners.size() != 4) throw PhotoRefusal{"photo.perspective_needs_four_points"};
    // The transform takes single-precision points, and pairs them by position: the first tap goes
    // to the first target corner, and so on.
    std::vector<cv::Point2f> from, to;
    for (const cv::Point2d& p : reference)
      from.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    for (const cv::Point2d& p : corners) to.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    // The four taps must go round the rectangle: a convex quadrilateral.
    std::vector<cv::Point2f> ring = from;
    // Taps in crossed order make a bow tie, which is not convex. The area test also catches four
    // points nearly on one line, for which no usable transform exists.
    if (!cv::isContourConvex(ring) || std::abs(cv::contourArea(ring)) < 4)
      throw PhotoRefusal{"photo.reference_order"};
    mapping.pixelsToMm = cv::getPerspectiveTransform(from, to);
    const double perimeterPx = cv::arcLength(ring, true);
    // A perspective has no single scale, so the two perimeters give an average: 800 mm / 1596 px =
    // 0.501 for the demo plate. Only the tolerances use it, the points go through the matrix.
    mapping.mmPerPx = cv::arcLength(to, true) / perimeterPx;
    // The shorter of the first two sides, 160 for a 240 x 160 target. Dividing by the smaller
    // length makes the allowance for the reference's error the larger one.
    referenceMm = std::min(cv::norm(to[1] - to[0]), cv::norm(to[2] - to[1]));
    // Two equal target corners give a side of zero, which would otherwise be divided by below.
    if (referenceMm <= 0) throw PhotoRefusal{"photo.calibration_check_failed"};
  }
  // A tap may be off by the declared pixel uncertainty at each end of the check and of the reference, and
  // the reference by its own uncertainty: the check allows for them on top of its tolerance.
  const double tapMm = std::sqrt(2.0) * pixelUncertainty * mapping.mmPerPx;
  const auto allowedDifference = [&](double lengthMm) {
    // The reference's error grows with the length measured by it. Demo: 2 + 0.71 + 110 x (0.71 +
    // 0.2) / 240 = 3.1 mm for the 110 mm disc, which measures 110.2.
    return tolerance + tapMm + lengthMm * (tapMm + referenceUncertainty) / referenceMm;
  };
  const Json& checks = calibration["independentChecks"];
  // Without a second length nothing would show that the reference was tapped and typed correctly,
  // so at least one is demanded.
  if (!checks.isArray() || checks.empty()) throw PhotoRefusal{"photo.independent_check_required"};
  for (const Json& check : checks.elements()) {
    const std::vector<cv::Point2d> segment = pointsOf(check["sourcePoints"]);
    if (segment.size() != 2) throw PhotoRefusal{"photo.independent_check_required"};
    // The check may not reuse the reference's own points.
    const auto nearReference = [&](const cv::Point2d& p) {
      return std::any_of(reference.begin(), reference.end(),
                         [&](const cv::Point2d& r) { return cv::norm(r - p) < 3; });
    };
    // Only when both ends lie within 3 px of reference points is it the same length again, or one
    // between the same corners. A check that shares one corner and runs along another side is
    // accepted.
    if (nearReference(segment[0]) && nearReference(segment[1]))
      throw PhotoRefusal{"photo.independent_check_not_independent"};
    const double measured = cv::norm(mapping(segment[1]) - mapping(segment[0]));
    const double lengthMm = positive(check["lengthMm"]);
    // Both directions count: a check that measures too long is refused like one that is too short.
    // The first check that fails ends the calibration.
    if (std::abs(measured - lengthMm) > allowedDifference(lengthMm))
      throw PhotoRefusal{"photo.calibration_check_failed"};
  }
  return mapping;
}

// Values are rounded to thousandths of a millimetre. They are marked as a proposed photo
// measurement, with the evidence naming the source entry called photo that calibratedDocument
// writes.
Json measuredValue(const std::string& id, double value, double uncertainty) {
  return Json{{"id", id},
              {"value", std::round(value * 1000) / 1000},
              {"unit", "mm"},
              {"origin", "photo_measurement"},
              {"reviewStatus", "proposed"},
              {"valueKind", "measured"},
              {"parents", Json::array()},
              {"evidence", Json::array({"photo"})},
              {"uncertainty", Json{{"absolute", std::round(uncertainty * 1000) / 1000}, {"unit", "mm"}}}};
}

// One closed ring on its way from pixels to the document. Its id names the feature, and the entity
// takes the same id with a prefix.
struct Contour {
  std::string id;
  std::string role;
  std::vector<cv::Point2d> vertices;  // mm, y up
};

// The chosen object's outline and holes, simplified to the allowed deviation and in millimetres from the
// outline's lower left corner.
std::vector<Contour> contoursOf(const FoundObject& object, const Mapping& mapping, double maxDeviationMm) {
  // The allowed deviation is given in millimetres but the simplification works in pixels: 0.5 mm
  // at 0.501 mm a pixel is about 1 px. Half a pixel is the least, since finer detail is only the
  // pixel steps.
  const double epsilon = std::max(0.5, maxDeviationMm / mapping.mmPerPx);
  std::vector<Contour> contours;
  const auto add = [&](const std::vector<cv::Point>& pixels, const std::string& id, const std::string& role) {
    std::vector<cv::Point> simple;
    cv::approxPolyDP(pixels, simple, epsilon, true);
    // Fewer than three points enclose no area, which happens when a shape is smaller than the
    // allowed deviation.
    if (simple.size() < 3) throw PhotoRefusal{"photo.contour_limit"};
    if (simple.size() > 10000) throw PhotoRefusal{"photo.contour_limit"};
    Contour contour{id, role, {}};
    // Simplified first and mapped afterwards, so the perspective is worked out for the corner
    // points alone.
    for (const cv::Point& p : simple) contour.vertices.push_back(mapping(cv::Point2d(p.x, p.y)));
    contours.push_back(std::move(contour));
  };
  // The outline goes first, and readers of the document rely on that place. Holes are numbered
  // from 1 in the order the analysis found them.
  add(object.outline, "outline", "outer");
  for (std::size_t i = 0; i < object.holes.size(); ++i)
    add(object.holes[i], "hole-" + std::to_string(i + 1), "hole");
  if (contours.size() > 200) throw PhotoRefusal{"photo.contour_limit"};
  double minX = 1e300, minY = 1e300;
  // One shift is found over the outline and the holes together. Moving each ring by its own corner
  // would lose where the holes lie in the part.
  for (const Contour& c : contours) {
    for (const cv::Point2d& p : c.vertices) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
  }
  for (Contour& c : contours) {
    for (cv::Point2d& p : c.vertices)
      p = {std::round((p.x - minX) * 1000) / 1000, std::round((p.y - minY) * 1000) / 1000};
  }
  return contours;
}

// Makes a complete document or throws; nothing is saved here. The caller supplies the id and
// revision, so new projects, revisions and the seeded demo share this path.
Json calibratedDocument(const std::string& documentId, std::int64_t revision, const Json& payload,
                        const Analysis& analysis) {
  const Json& spec = payload["spec"];
  // The user must have confirmed both the chosen object and the photo's quality, and only the
  // value true counts.
  if (!spec.isObject() || spec["objectConfirmed"] != Json(true) || spec["qualityAcknowledged"] != Json(true))
    throw PhotoRefusal{"photo.calibration_check_failed"};
  const Json& calibration = spec["calibration"];
  const Mapping mapping = calibrated(calibration);
  // Asked after the calibration, so when both are wrong the calibration's code is the one
  // reported. With two objects the valid indices are 0 and 1.
  const std::optional<std::int64_t> index = kit::json::intIfWithin(spec["objectIndex"], 0);
  if (!index || *index >= static_cast<std::int64_t>(analysis.objects.size()))
    throw PhotoRefusal{"photo.calibration_check_failed"};
  // A missing, zero or negative deviation is refused instead of replaced by a default, because it
  // enters the uncertainty that the document states.
  const double maxDeviation = spec["maxDeviationMm"].isNumber() && spec["maxDeviationMm"].asDouble() > 0
                                  ? spec["maxDeviationMm"].asDouble()
                                  : throw PhotoRefusal{"photo.contour_limit"};
  const std::vector<Contour> contours =
      contoursOf(analysis.objects[static_cast<std::size_t>(*index)], mapping, maxDeviation);
  // A plain sum of the worst cases: taps, reference and simplification. Demo: 0.709 + 0.2 + 0.5 =
  // 1.409 mm, the same for each width and height.
  const double uncertainty = calibration["pixelUncertaintyPx"].asDouble() * mapping.mmPerPx * std::sqrt(2.0) +
                             calibration["referenceUncertaintyMm"].asDouble() + maxDeviation;
  kit::JsonArrayBuilder features, entities;
  for (const Contour& c : contours) {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    kit::JsonArrayBuilder vertices;
    for (const cv::Point2d& p : c.vertices) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
      maxY = std::max(maxY, p.y);
      // Taken from the same points as the minimum and maximum, so the stated width and height
      // agree with the drawn contour.
      vertices.push(Json::array({p.x, p.y}));
    }
    features.push(
        Json{{"id", c.id},
             {"kind", c.role == "hole" ? "hole" : "polygon"},
             {"role", c.role},
             {"options", Json::object()},
             {"parameters", Json{{"width", measuredValue(c.id + "-width", maxX - minX, uncertainty)},
                                 {"height", measuredValue(c.id + "-height", maxY - minY, uncertainty)}}}});
    // Feature and entity are written in pairs in the same order, tied by featureId, with the
    // outline at index 0.
    entities.push(Json{{"id", "e-" + c.id},
                       {"featureId", c.id},
                       {"role", c.role},
                       {"kind", "polyline"},
                       {"geometry", Json{{"vertices", std::move(vertices).build()}, {"closed", true}}}});
  }
  // The matrix is kept as the source's transform. It is the bare pixel-to-millimetre step: the
  // turn of the y axis and the shift to the lower left corner, which the vertices have, are not in
  // it.
  const cv::Matx33d& m = mapping.pixelsToMm;
  // A first revision has no parent; otherwise the parent is one less. Both hashes start empty so
  // that the fields exist while the hashes are computed.
  Json document{
      {"schemaId", "talvaris.geometry_document"},
      {"schemaVersion", 1},
      {"documentId", documentId},
      {"revision", revision},
      {"parentRevision", revision == 0 ? Json() : Json(revision - 1)},
      {"units", "mm"},
      {"status", "complete"},
      {"accuracyClass", "measurement_estimate"},
      {"productionSuitability", "not_evaluated"},
      {"documentHash", ""},
      {"geometryHash", ""},
      {"producer",
       Json{{"toolKey", "photo_to_documentation"}, {"productVersion", "1.0.6"}, {"engineVersion", "0.1.0"}}},
      {"coordinateSystem",
       Json{{"origin", Json::array({0, 0})}, {"xAxis", Json::array({1, 0})}, {"yAxis", Json::array({0, 1})}}},
      {"calibration", Json{{"method", mapping.method},
                           {"coplanarConfirmed", true},
                           {"flatObjectConfirmed", true},
                           {"frontalConfirmed", calibration["frontalConfirmed"]},
                           {"mmPerPx", std::round(mapping.mmPerPx * 1e6) / 1e6},
                           {"pixelUncertaintyPx", calibration["pixelUncertaintyPx"]},
                           {"referenceUncertaintyMm", calibration["referenceUncertaintyMm"]},
                           {"checkToleranceMm", calibration["checkToleranceMm"]},
                           {"maxDeviationMm", maxDeviation},
                           {"objectIndex", *index},
                           {"foreground", spec["foreground"]},
                           {"crop", spec["crop"]},
                           {"sourceSha256", payload["sourceSha256"]}}},
      {"material", nullptr},
      {"thickness", nullptr},
      {"features", std::move(features).build()},
      {"entities", std::move(entities).build()},
      {"dimensions", Json::array()},
      {"constraints", Json::array()},
      {"questions", Json::array()},
      {"derivations", Json::array()},
      {"sources", Json::array({Json{{"id", "photo"},
                                    {"sha256", payload["sourceSha256"]},
                                    {"mimeType", "image/png"},
                                    {"page", 1},
                                    {"transform", Json::array({m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1),
                                                               m(1, 2), m(2, 0), m(2, 1), m(2, 2)})}}})},
      {"answers", Json::array()},
      {"history", Json::array()}};
  // The order matters: the document is hashed with its geometry hash already in place. Changing
  // any field after the second step would leave a hash that no longer fits.
  document =
      kit::JsonObjectBuilder(document).set("geometryHash", geometry::geometryContentHash(document)).build();
  document =
      kit::JsonObjectBuilder(document).set("documentHash", geometry::geometryDocumentHash(document)).build();
  // The finished document passes the same validation as one that arrives from a client. A failure
  // surfaces as a format error, which photoEngineReply turns into photo.contour_limit.
  return photo_to_documentation::validatePhotoDocument(document).document();
}

// --- Saved projects
// -----------------------------------------------------------------------------------------

Json projectReply(const Json& document, bool withHash = false) {
  // The draftRef is read from the document itself, so the two cannot disagree about id or
  // revision. The hash is added only when a draft is loaded.
  kit::JsonObjectBuilder reply;
  reply.set("ok", true)
      .set("apiVersion", 1)
      .set("document", document)
      .set("draftRef", Json{{"draftId", document["documentId"]}, {"revision", document["revision"]}});
  if (withHash) reply.set("draftHash", toolInputHash(document));
  return reply.build();
}

// The caller's project that the request's document is, at the revision the request expects.
std::optional<Json> editedProject(const FakeBackend& backend, const Json& request,
                                  const std::string& caller) {
  const Json& document = request["payload"]["document"];
  if (!document.isObject()) return std::nullopt;
  // The lookup is by owner as well as by id, so another person's project ends in the same empty
  // result as an unknown one.
  std::optional<Json> row = ownDocumentDraft(backend, kPhotoDrafts, document["documentId"], caller);
  // The saved row, the sent document and the expected revision must name one revision, and the
  // hashes must match. If a project has moved to revision 1, a client still holding revision 0
  // gets nothing and cannot overwrite it.
  if (!row || (*row)["revision"] != document["revision"] ||
      request["expectedRevision"] != document["revision"] ||
      (*row)["document"]["documentHash"] != document["documentHash"])
    return std::nullopt;
  return row;
}

// --- Delivery ---------------------------------------------------------------------------------------------

std::string number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  return text;
}

struct PageTexts {
  const char* title;
  const char* revision;
  const char* scale;
  const char* estimate;
};

PageTexts pageTexts(const Json& locale) {
  // Polish and German have their own texts; any other locale, also a missing one, gets English.
  // The estimate notice is part of each set, so no page goes out without it.
  if (locale == Json("pl"))
    return {"Dokumentacja ze zdjęcia", "Wersja", "Skala",
            "Wynik jest oszacowaniem z niepewnością. Nie jest certyfikacją cięcia."};
  if (locale == Json("de"))
    return {"Fotodokumentation", "Revision", "Maßstab",
            "Das Ergebnis ist eine Schätzung mit Unsicherheit, keine Schneidfreigabe."};
  return {"Photo documentation", "Revision", "Scale",
          "The result is an estimate with uncertainty. It does not certify cutting suitability."};
}

// The contours on A4 pages, landscape for a part wider than tall: fitted into the drawing area, at 1:1, or at
// 1:1 on as many pages as the part needs (tiles, left to right and top to bottom).
std::string deliveryPdf(const Json& document, const Json& printMode, const Json& locale) {
  // 72 points make an inch of 25.4 mm. Lengths below stay in millimetres and are multiplied by kPt
  // only when written into the page.
  constexpr double kPt = 72 / 25.4, kMargin = 10, kHeader = 20;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const Json& entity : document["entities"].elements()) {
    for (const Json& v : entity["geometry"]["vertices"].elements()) {
      minX = std::min(minX, v[0].asDouble()), maxX = std::max(maxX, v[0].asDouble());
      minY = std::min(minY, v[1].asDouble()), maxY = std::max(maxY, v[1].asDouble());
    }
  }
  // At least 1 mm on each side, so a degenerate part cannot cause a division by zero in the scale.
  const double width = std::max(maxX - minX, 1.0), height = std::max(maxY - minY, 1.0);
  const bool landscape = width > height;
  const double pageWidth = landscape ? 297 : 210, pageHeight = landscape ? 210 : 297;
  // Landscape leaves 297 - 20 = 277 mm by 210 - 20 - 20 = 170 mm for the drawing. The header's
  // band is taken off the height only.
  const double areaW = pageWidth - 2 * kMargin, areaH = pageHeight - 2 * kMargin - kHeader;
  const bool fit = printMode == Json("fit");
  // The tighter direction decides. For 240 x 160 mm on a landscape page: 277 / 240 = 1.154 and 170
  // / 160 = 1.0625, so 1.0625, which means small parts are enlarged.
  const double scale = fit ? std::min(areaW / width, areaH / height) : 1;
  // Rounded up, so a rest of a page gets its own page. The small subtraction keeps a part of
  // exactly 277 mm on one page when the division comes out a hair above 1.
  const int columns = fit ? 1 : static_cast<int>(std::ceil(width / areaW - 1e-9));
  const int rows = fit ? 1 : static_cast<int>(std::ceil(height / areaH - 1e-9));
  // Printing at 1:1 on a single page would cut the part off, so it is refused; tile mode is the
  // way to print it.
  if (printMode == Json("actual") && (columns > 1 || rows > 1)) refuse("22023", "photo.contour_limit");
  if (columns * rows > 50) refuse("22023", "photo.contour_limit");
  const PageTexts texts = pageTexts(locale);
  // An object's number is its place in this list plus one. The page tree, number 2, is left empty
  // because its list of pages is known only after the loop; the font starts at number 3, which
  // each page's /F1 names.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  for (std::string& object : pdfFontObjects(3)) objects.push_back(std::move(object));
  std::string kids;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Text is placed from the top of the page downwards, and its three lines stay above the
      // drawing area, whose top edge is at 180 mm in landscape.
      std::string content = "BT /F1 14 Tf " + number(kMargin * kPt) + " " +
                            number((pageHeight - kMargin - 6) * kPt) + " Td " + pdfText(texts.title) +
                            " Tj ET\n";
      // The scale is shown as paper to part: a factor of 1.0625 reads 1:0.941. The page count
      // appears only when there is more than one page.
      content += "BT /F1 9 Tf " + number(kMargin * kPt) + " " + number((pageHeight - kMargin - 11) * kPt) +
                 " Td " +
                 pdfText(std::string(texts.revision) + " " + std::to_string(document["revision"].asInt()) +
                         "   " + texts.scale + " " + (fit ? "1:" + number(1 / scale) : std::string("1:1")) +
                         (columns * rows > 1 ? "   " + std::to_string(row * columns + column + 1) + "/" +
                                                   std::to_string(columns * rows)
                                             : std::string())) +
                 " Tj ET\n";
      content += "BT /F1 8 Tf " + number(kMargin * kPt) + " " + number((pageHeight - kMargin - 16) * kPt) +
                 " Td " + pdfText(texts.estimate) + " Tj ET\n";
      // The tile's window of the part, clipped to the drawing area.
      const double left = kMargin, bottom = kMargin;
      // Saved state, clip box, then a 0.6 point line with round joins. Contours are written in
      // full on each tile and the clip box cuts them, so no line has to be split by hand.
      content += "q " + number(left * kPt) + " " + number(bottom * kPt) + " " + number(areaW * kPt) + " " +
                 number(areaH * kPt) + " re W n 0.6 w 1 j\n";
      for (const Json& entity : document["entities"].elements()) {
        content += entity["role"] == Json("hole") ? "0.85 0.45 0 RG\n" : "0 0.3 0.8 RG\n";
        const Json& vertices = entity["geometry"]["vertices"];
        for (std::size_t i = 0; i < vertices.size(); ++i) {
          // Each column moves the part one area width to the left: in column 1 the point at 277 mm
          // lands on the left margin.
          const double x = left + (vertices[i][0].asDouble() - minX - column * areaW) * scale;
          // Pages go from top to bottom while y points up, so row 0 takes the highest strip. With
          // three rows it subtracts 2 x 170 = 340 mm and shows the part from 340 mm upwards.
          const double y = bottom + (vertices[i][1].asDouble() - minY - (rows - 1 - row) * areaH) * scale;
          content += number(x * kPt) + " " + number(y * kPt) + (i == 0 ? " m\n" : " l\n");
        }
        // Closes the ring back to its first point, so the vertices do not repeat it, and strokes
        // it.
        content += "h S\n";
      }
      // Restores the state saved before the clip, so each saved state has its partner within the
      // page.
      content += "Q\n";
      // Must be read before the page is appended: it is the page's own number, and the content
      // stream that follows it gets the next one.
      const std::size_t page = objects.size() + 1;
      objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(pageWidth * kPt) + " " +
                        number(pageHeight * kPt) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                        std::to_string(page + 1) + " 0 R >>");
      objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                        "\nendstream");
      kids += std::to_string(page) + " 0 R ";
    }
  }
  // Filled in now that the page numbers are known. The count equals columns times rows because the
  // loop made one page for each.
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(columns * rows) + " >>";
  return pdfOfObjects(objects, "1.4");
}

}  // namespace photoengine

// The entry for the tool's engine requests. Problems with the photo or its calibration come back
// as a reply with a code, not as an exception. A project is saved only at the end, after analysis
// and calibration have passed, so a refusal leaves the saved projects as they were.
Json photoEngineReply(FakeBackend& backend, const Json& request, const std::string& caller) {
  using namespace photoengine;
  const std::string operation(request["operation"].isString() ? request["operation"].asString() : "");
  const Json& payload = request["payload"];
  if (request["apiVersion"] != Json(1) || !payload.isObject()) return refusal("photo.invalid_input");
  // Listing and loading come before the request id is checked, so these two reads work without
  // one.
  if (operation == "listDrafts")
    return documentDraftList(backend, kPhotoDrafts, "photo_to_documentation", caller);
  if (operation == "loadDraft") {
    // Another person's project answers as one that does not exist.
    const std::optional<Json> row = ownDocumentDraft(backend, kPhotoDrafts, payload["draftId"], caller);
    if (!row) return refusal("photo.draft_unavailable");
    return projectReply((*row)["document"], true);
  }
  if (!kit::isUuid(request["requestId"].isString() ? request["requestId"].asString() : ""))
    return refusal("photo.invalid_input");
  try {
    if (operation == "validate") {
      // Answers with the saved document, not the one sent, and touches neither photo nor
      // calibration.
      const std::optional<Json> row = editedProject(backend, request, caller);
      if (!row) return refusal("photo.revision_conflict");
      return projectReply((*row)["document"]);
    }
    // An unknown operation is turned away before the consent check and the costly image work.
    if (operation != "analyze" && operation != "createDocument" && operation != "calibrate")
      return refusal("photo.invalid_input");
    if (payload["consent"]["accepted"] != Json(true)) return refusal("photo.invalid_input");
    if (operation == "createDocument") {
      // A repeated createDocument with the same request id gets the project made the first time,
      // as it is saved now, and no second one. The caller is part of the match, so one person's id
      // cannot fetch another's project.
      for (const Json& kept : selectRows(backend, kPhotoDrafts, [&](const Json& r) {
             return textOf(r, "owner_id") == caller && r["request_id"] == request["requestId"];
           })) {
        return projectReply(kept["document"]);
      }
    }
    std::optional<Json> edited;
    // The conflict is found before the photo is analysed, and the row kept here supplies the id
    // and revision for the new document.
    if (operation == "calibrate") {
      edited = editedProject(backend, request, caller);
      if (!edited) return refusal("photo.revision_conflict");
    }
    const Analysis analysis = analyse(payload);
    // An analysis stops here: it saves nothing and needs no spec.
    if (operation == "analyze")
      return Json{
          {"ok", true}, {"apiVersion", 1}, {"analysis", analysisJson(analysis, payload["sourceSha256"])}};
    // A calibration keeps the documentId and raises the saved revision by one, 0 to 1. A new
    // project gets a random id and revision 0.
    const Json document = edited ? calibratedDocument(textOf((*edited)["document"], "documentId"),
                                                      (*edited)["revision"].asInt() + 1, payload, analysis)
                                 : calibratedDocument(kit::uuidV4(), 0, payload, analysis);
    // An edit passes on the request id its row already has, not the id of the request that edits
    // it, while a new project passes its own.
    keepDocumentDraft(backend, kPhotoDrafts, caller, document,
                      edited ? (*edited)["request_id"] : request["requestId"]);
    return projectReply(document);
  } catch (const PhotoRefusal& refused) {
    return refusal(refused.code);
  } catch (const kit::FormatError&) {
    // Such an error comes from a document that does not pass validation, so it is reported as a
    // problem of the contours.
    return refusal("photo.contour_limit");
  } catch (const cv::Exception&) {
    return refusal("photo.failed");  // the library's text stays here
  }
}

// Unlike the engine's replies, failures here leave through refuse, and the caller sees a failed
// call. Nothing is written to the backend, which is passed as const.
PhotoDelivery photoDelivery(const FakeBackend& backend, const std::string& caller, const Json& payload) {
  using namespace photoengine;
  const Json& document = payload["document"];
  try {
    (void)photo_to_documentation::validatePhotoDocument(document);
  } catch (const kit::FormatError& error) {
    refuse("22023", std::string("not a photo document: ") + error.what());
  }
  // Only the owner's saved project, as it was saved, is documented.
  const std::optional<Json> row = ownDocumentDraft(backend, kPhotoDrafts, document["documentId"], caller);
  // The hash must equal that of the saved revision. A copy from before the last calibration is
  // refused, even from its owner.
  if (!row || (*row)["document"]["documentHash"] != document["documentHash"])
    refuse("22023", "photo.draft_unavailable");
  const Json& printMode = payload["printMode"];
  // The locale has a fallback, the print mode has none: an unknown mode is refused because it
  // decides the size on paper.
  if (printMode != Json("fit") && printMode != Json("actual") && printMode != Json("tile"))
    refuse("22023", "printMode");
  const std::string pdf = deliveryPdf(document, printMode, payload["locale"]);
  const std::string geometryJson = kit::json::compact(document);
  // The manifest is made from the bytes that are delivered, under the names they are delivered
  // with. Formatting the JSON again later, or renaming a file, would make the handoff fail its
  // verification.
  geometry::HandoffFiles files;
  files["photo-documentation.pdf"] = std::vector<std::uint8_t>(pdf.begin(), pdf.end());
  files["geometry.json"] = std::vector<std::uint8_t>(geometryJson.begin(), geometryJson.end());
  const Json handoff = geometry::geometryHandoffManifest(geometry::GeometryDocument::fromJson(document),
                                                         "geometry.json", "photo-documentation.pdf", files);
  // The handoff itself is not among the files its manifest is made from, so it can be written
  // last, once the manifest exists.
  const auto file = [](const char* id, const char* name, const char* mime, std::string bytes) {
    return Json{{"artifactId", id}, {"safeFileName", name}, {"mimeType", mime}, {"bytes", std::move(bytes)}};
  };
  return {{file("pdf", "photo-documentation.pdf", "application/pdf", pdf),
           file("geometry", "geometry.json", "application/json", geometryJson),
           file("handoff", "handoff.json", "application/json", kit::json::compact(handoff))},
          Json{{"document", document}, {"handoff", handoff}}};
}

const std::string& demoPhotoPng() {
  // Drawn once, on the first call, and kept for the life of the process, so the returned reference
  // stays valid and repeated calls give identical bytes and one hash.
  static const std::string png = [] {
    // The ground is light at 222, plate and disc are dark at 38 and 52, so a single threshold
    // separates them. The hole is drawn over the plate in the ground's brightness, centred at
    // (360, 360), the middle of the 480 x 320 plate.
    cv::Mat image(800, 1200, CV_8UC1, cv::Scalar(222));
    cv::rectangle(image, cv::Rect(120, 200, 480, 320), cv::Scalar(38), cv::FILLED);
    cv::circle(image, cv::Point(360, 360), 50, cv::Scalar(222), cv::FILLED, cv::LINE_AA);
    cv::circle(image, cv::Point(900, 400), 110, cv::Scalar(52), cv::FILLED, cv::LINE_AA);
    std::vector<std::uint8_t> bytes;
    // PNG loses nothing, so the drawn brightness and edges are exactly what the analysis reads.
    cv::imencode(".png", image, bytes);
    return std::string(bytes.begin(), bytes.end());
  }();
  return png;
}

Json demoPhotoCalibration() {
  // Two points as nested arrays, the form pointsOf reads.
  const auto points = [](double x0, double y0, double x1, double y1) {
    return Json::array({Json::array({x0, y0}), Json::array({x1, y1})});
  };
  // The reference runs from the first to the last column of the plate, 479 px for 240 mm. The
  // check crosses the disc from 790 to 1010, 220 px or 110.2 mm, on another object and so far from
  // both reference points.
  return Json{{"method", "similarity"},
              {"sourcePoints", points(120, 200, 599, 200)},
              {"flatObjectConfirmed", true},
              {"coplanarConfirmed", true},
              {"occluded", false},
              {"frontalConfirmed", true},
              {"pixelUncertaintyPx", 1},
              {"referenceUncertaintyMm", 0.2},
              {"checkToleranceMm", 2},
              {"independentChecks",
               Json::array({Json{{"sourcePoints", points(790, 400, 1010, 400)}, {"lengthMm", 110}}})},
              {"lengthMm", 240}};
}

// The demo project is computed by the engine's own steps and not stored as text, so its hashes and
// sizes follow the code when it changes. If the demo calibration stopped passing, seeding would
// throw.
void seedPhotoDrafts(FakeBackend& backend) {
  using namespace photoengine;
  const std::string& png = demoPhotoPng();
  const Json payload{
      {"bytesBase64", kit::base64Encode(png)},
      {"sourceSha256", kit::sha256Hex(std::string_view(png))},
      {"foreground", "dark"},
      {"crop", nullptr},
      {"consent", Json{{"accepted", true}, {"purpose", "photo.documentation"}, {"version", 1}}},
      {"spec", Json{{"objectIndex", 0},
                    {"objectConfirmed", true},
                    {"qualityAcknowledged", true},
                    {"foreground", "dark"},
                    {"crop", nullptr},
                    {"maxDeviationMm", 0.5},
                    {"calibration", demoPhotoCalibration()}}}};
  const Json document = calibratedDocument(kPhotoDemoDraft, 0, payload, analyse(payload));
  // The row has no request id, so no createDocument can be mistaken for a repeat of it. Revision
  // and id repeat those given to the document, because edits compare the two.
  backend.setTable(kPhotoDrafts, Json::array({Json{{"id", kPhotoDemoDraft},
                                                   {"owner_id", demo::kOwnerId},
                                                   {"request_id", nullptr},
                                                   {"revision", 0},
                                                   {"document", document},
                                                   {"updated_at", "2026-12-03T10:15:00.000000Z"}}}));
}

}  // namespace talvaris::localbackend
