// The drawing tool's input and output checks.
#include "src/tools/drawing_to_dxf/drawing_validation.h"

#include <cmath>
#include <set>
#include <string>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/readers.h"
#include "src/tools/drawing_to_dxf/contour_tracer.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/dxf_writer.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_ids.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::drawing_to_dxf {

namespace {

using geometry::GeometryDocument;
using kit::Json;

// Any fault of a check; the caller reports its one fixed issue.
struct Refused {};

// Each check below states its conditions through this throw and returns nothing. The whole
// condition is evaluated before the call, so inside one require the type test has to stand left of
// the && that reads the value.
void require(bool condition) {
  if (!condition) throw Refused{};
}

// A parent that is not an object and an absent key are refused alike. A member that is present but
// null passes, so callers that need a type test it themselves. The reference points into the given
// object and must not outlive it.
const Json& member(const Json& object, std::string_view key) {
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  require(value != nullptr);
  return *value;
}

const Json& objectAt(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  require(value.isObject());
  return value;
}

// The view does not own its text, so the JSON value has to stay alive while it is used.
std::string_view textAt(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  require(value.isString());
  return value.asString();
}

// Only the Base64 fault is translated here; the Refused of textAt passes through unchanged. Empty
// bytes are not refused, so a caller that needs content checks that on the result.
std::string decoded(const Json& object, std::string_view key) {
  try {
    return kit::base64Decode(textAt(object, key));
  } catch (const kit::FormatError&) {
    throw Refused{};
  }
}

// Parsing is itself the check of the document. Its format fault becomes a Refused, so callers
// handle one kind of failure.
GeometryDocument documentOf(const Json& value) {
  try {
    return GeometryDocument::fromJson(value);
  } catch (const kit::FormatError&) {
    throw Refused{};
  }
}

ToolValidationResult refusal(const char* code) {
  return ToolValidationResult::invalid({{code, std::nullopt}});
}

enum class Mode { trace, reconstruct, unknown };

// A value that is not an object counts as trace, so it goes on to the trace checks and not to the
// unknown mode. The comparison is exact: "Trace" and the number 1 are both unknown.
Mode modeOf(const Json& map) {
  const Json* mode = map.isObject() ? map.find("mode") : nullptr;
  if (mode == nullptr || mode->isNull() || *mode == Json("trace")) return Mode::trace;
  if (*mode == Json("reconstruct")) return Mode::reconstruct;
  return Mode::unknown;
}

// --- Trace -----------------------------------------------------------------------------------------------

ToolValidationResult validateTraceInput(const Json& input) {
  DrawingInput parsed;
  try {
    parsed = DrawingInput::parse(input);
  } catch (const DrawingException& failure) {
    // The parser's own key becomes the failure code, which is why this path does not use Refused:
    // that type carries no reason.
    return refusal(failure.key().c_str());
  }
  // The cast comes before the multiplication so that the product is formed in std::size_t and not
  // in the narrower type of the dimensions.
  const std::size_t pixels = static_cast<std::size_t>(parsed.width) * parsed.height;
  for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
    // One ink pixel is enough, so the scan stops at the first; only a raster without ink is read
    // to its end.
    if (parsed.isInk(pixel)) return ToolValidationResult::valid();
  }
  return refusal("empty");
}

// The input is rebuilt from the output first, since the scale, the raster bounds and the DXF
// comparison further down all depend on it.
void checkTraceOutput(const Json& output) {
  // This tests presence only. A null member passes here and is left to the type and value checks
  // that follow.
  for (const char* key :
       {"geometry", "bounds", "units", "calibration", "source", "rasterWidth", "rasterHeight", "scale",
        "parameters", "missingInformation", "warnings", "metrics", "dxfText", "raster"}) {
    (void)member(output, key);
  }
  const Json& parameters = objectAt(output, "parameters");
  require(parameters["algorithm"] == Json(kTraceAlgorithm));
  const std::string_view units = textAt(output, "units");
  require(units == "mm" || units == "unitless");
  // This one flag steers the rebuilt input, the expected missingInformation entry and the unit
  // argument of the DXF writer, so the three cannot disagree with the stated units.
  const bool unitless = units == "unitless";
  DrawingInput parsed;
  try {
    // Parsing applies the input rules to the output's own raster and parameters again, and yields
    // the width, height and scale that the stated ones are compared with.
    parsed = DrawingInput::parse(Json::object({{"raster", output["raster"]},
                                               {"source", output["source"]},
                                               {"threshold", parameters["threshold"]},
                                               {"simplificationPx", parameters["simplificationPx"]},
                                               {"unitless", unitless},
                                               {"calibration", output["calibration"]}}));
  } catch (const DrawingException&) {
    throw Refused{};
  }
  // A value that is no integer gives an empty optional, which never equals a number, so no
  // separate type test is needed.
  require(kit::json::intIfWithin(output["rasterWidth"]) == parsed.width);
  require(kit::json::intIfWithin(output["rasterHeight"]) == parsed.height);
  const Json& scale = output["scale"];
  // The comparison is exact, without a tolerance: the stated scale must be the very double that
  // parsing the same calibration gives.
  require(scale.isNumber() && std::isfinite(scale.asDouble()) && scale.asDouble() > 0 &&
          scale.asDouble() == parsed.scale);
  const Json& source = objectAt(output, "source");
  require(source["sha256"].isString());
  // A source that is not a PDF has a single page, so its page may be null or 1, while 2 is
  // refused.
  if (source["format"] != Json("pdf")) {
    const Json& page = source["page"];
    require(page.isNull() || kit::json::intIfWithin(page) == 1);
  }
  const Json& missing = member(output, "missingInformation");
  require(missing.isArray() && missing.size() == 1 && missing[0].isObject());
  // Status and source move together with the units: "mm" needs "resolved" and "user_calibration",
  // "unitless" needs "explicit_unitless" and "user_choice".
  require(missing[0]["code"] == Json("real_world_scale") &&
          missing[0]["requiredFor"] == Json("millimeter_export") &&
          missing[0]["status"] == Json(unitless ? "explicit_unitless" : "resolved") &&
          missing[0]["source"] == Json(unitless ? "user_choice" : "user_calibration"));
  const Json& warnings = member(output, "warnings");
  // Three entries, each one of three known texts and none repeated, mean that each text occurs
  // exactly once, in any order.
  require(warnings.isArray() && warnings.size() == 3);
  std::set<std::string_view> seen;
  for (const Json& warning : warnings.elements()) {
    require(warning.isString());
    const std::string_view text = warning.asString();
    require(text == "rasterized" || text == "stroke_outlines" || text == "perspective_uncorrected");
    require(seen.insert(text).second);
  }
  const Json& geometry = member(output, "geometry");
  require(geometry.isArray() && !geometry.empty() && geometry.size() <= kMaxContours);
  std::vector<Contour> contours;
  contours.reserve(geometry.size());
  std::size_t points = 0;
  for (const Json& entry : geometry.elements()) {
    require(entry.isObject() && entry["closed"] == Json(true));
    const Json& list = entry["points"];
    require(list.isArray() && list.size() >= 3);
    points += list.size();
    // The limit holds for the sum over the contours and is tested before the points of the current
    // one are copied.
    require(points <= kMaxTracedPoints);
    Contour contour;
    contour.reserve(list.size());
    for (const Json& point : list.elements()) {
      require(point.isArray() && point.size() == 2 && point[0].isNumber() && point[1].isNumber());
      const DrawingPoint p{point[0].asDouble(), point[1].asDouble()};
      require(std::isfinite(p.x) && std::isfinite(p.y));
      contour.push_back(p);
    }
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const DrawingPoint& a = contour[i];
      // The modulo joins the last point to the first: with 4 points, i = 3 compares point 3 with
      // point 0. The closing edge is therefore implied, and a contour that repeats its first point
      // at the end is refused.
      const DrawingPoint& b = contour[(i + 1) % contour.size()];
      require(std::hypot(a.x - b.x, a.y - b.y) != 0);
    }
    const double area = signedArea(contour);
    // Distinct points can still enclose nothing: (1,1), (2,2), (3,3) has area 0. Either sign is
    // accepted, so the direction of a contour is not restricted.
    require(std::isfinite(area) && area != 0);
    contours.push_back(std::move(contour));
  }
  const GeometryBounds bounds = geometryBounds(contours);
  // Points are in scaled units, so the raster's size is scaled too: 6 pixels at a scale of 0.5
  // allow x up to 3.
  require(bounds.minX >= 0 && bounds.minY >= 0 && bounds.maxX <= parsed.width * parsed.scale &&
          bounds.maxY <= parsed.height * parsed.scale);
  const Json& box = objectAt(output, "bounds");
  for (const auto& [key, value] : {std::pair<const char*, double>{"minX", bounds.minX},
                                   {"minY", bounds.minY},
                                   {"maxX", bounds.maxX},
                                   {"maxY", bounds.maxY}}) {
    require(box[key].isNumber() && box[key].asDouble() == value);
  }
  const std::string_view dxf = textAt(output, "dxfText");
  // The text is written again from the parsed contours and compared byte for byte, so their order
  // and exact coordinates matter. A change to writeDxf also changes which stored outputs pass.
  require(dxf == writeDxf(contours, !unitless));
  const Json& metrics = objectAt(output, "metrics");
  // The duration cannot be recomputed, so being an integer of at least 0 is all that is asked of
  // it; the other three are compared with their real counts below.
  for (const char* key : {"durationMs", "dxfBytes", "contours", "vertices"})
    require(kit::json::intIfWithin(metrics[key], 0).has_value());
  require(kit::json::intIfWithin(metrics["contours"]) == static_cast<std::int64_t>(contours.size()));
  require(kit::json::intIfWithin(metrics["vertices"]) == static_cast<std::int64_t>(points));
  require(kit::json::intIfWithin(metrics["dxfBytes"]) == static_cast<std::int64_t>(dxf.size()));
}

// --- Reconstruct -----------------------------------------------------------------------------------------

bool isOperation(std::string_view name) {
  // The set is built once, and its views refer to string literals, which live as long as the
  // program.
  static const std::set<std::string_view> operations = {
      "createDocument", "importSource", "importHandoff", "analyze",     "getQuestions",
      "applyAnswer",    "setFeature",   "bindGeometry",  "setMetadata", "solve",
      "correct",        "validate",     "deliver"};
  return operations.contains(name);
}

void checkReconstructionInput(const Json& input) {
  const Json& request = objectAt(input, "request");
  const Json& payload = objectAt(request, "payload");
  require(kit::json::intIfWithin(request["apiVersion"]) == 1);
  const std::string_view operation = textAt(request, "operation");
  require(isOperation(operation));
  // The hash covers the payload alone, so a change to the operation or the revision does not make
  // it stale. Hashing can itself throw for a payload it cannot write; validateDrawingInput catches
  // that.
  require(textAt(request, "inputHash") == toolInputHash(payload));
  require(request["requestId"].isString() && request["expectedRevision"].isInteger());
  const Json* document = payload.find("document");
  // A document is optional here, as for createDocument, but one that is given must parse whatever
  // the operation is.
  if (document != nullptr && !document->isNull()) (void)documentOf(*document);
  // An underconstrained document may be solved but not delivered. The null test stands first
  // because the pointer is dereferenced after it.
  if (operation == "deliver") require(document != nullptr && documentOf(*document).canExportPrecise());
  if (operation != "importSource") return;
  const std::string source = decoded(payload, "bytesBase64");
  // The limit applies to the decoded bytes, not to the longer Base64 text, and exactly
  // kMaxImportSourceBytes is still accepted.
  require(!source.empty() && static_cast<std::int64_t>(source.size()) <= kMaxImportSourceBytes);
  require(textAt(payload, "sourceSha256") == kit::sha256Hex(std::string_view(source)));
  const Json& consent = objectAt(payload, "consent");
  require(consent["accepted"] == Json(true));
  const Json* pdf = payload.find("sourcePdf");
  if (pdf == nullptr || pdf->isNull()) return;
  // The size of 2 leaves room for bytesBase64 and sha256, both read below, so a further member is
  // refused.
  require(pdf->isObject() && pdf->size() == 2);
  const std::string bytes = decoded(*pdf, "bytesBase64");
  // Source and PDF share one limit: a source of the full 10485760 bytes leaves no room for even a
  // 4 byte PDF.
  require(!bytes.empty() && static_cast<std::int64_t>(source.size() + bytes.size()) <= kMaxImportSourceBytes);
  require(textAt(*pdf, "sha256") == kit::sha256Hex(std::string_view(bytes)));
  // Purpose and version are asked for only when a PDF comes along; without one, the accepted flag
  // is enough.
  require(consent["purpose"] == Json("drawing.reconstruction") &&
          kit::json::intIfWithin(consent["version"]) == 2);
}

ToolArtifactDescriptor descriptorOf(const Json& value) {
  try {
    return toolArtifactDescriptorOf(value);
  } catch (const std::exception&) {
    throw Refused{};
  }
}

void requireBytesOf(const ToolArtifactDescriptor& descriptor, const std::string& bytes) {
  // The length is compared first, so bytes of the wrong length are refused without being hashed.
  require(static_cast<std::int64_t>(bytes.size()) == descriptor.byteLength() &&
          kit::sha256Hex(std::string_view(bytes)) == descriptor.sha256());
}

void checkReconstructionOutput(const Json& output) {
  const GeometryDocument document = documentOf(member(output, "document"));
  // Any one of the three members marks a delivery, and from then on all of them are required. An
  // answer with a resultId alone is therefore refused and not taken for a plain engine answer.
  if (!output.contains("artifact") && !output.contains("resultId") && !output.contains("dxfBase64")) return;
  const Json& artifactJson = objectAt(output, "artifact");
  require(document.canExportPrecise());
  (void)textAt(output, "resultId");
  (void)textAt(output, "operationId");
  const std::string dxf = decoded(output, "dxfBase64");
  require(!dxf.empty());
  const ToolArtifactDescriptor artifact = descriptorOf(artifactJson);
  requireBytesOf(artifact, dxf);
  // Both sets start with the main DXF, so an export that reuses its id fails at the insert in the
  // loop below.
  std::set<std::string> ids = {artifact.artifactId().value()};
  std::set<std::string> names = {"drawing.dxf"};
  // Either member of the pair brings in the checks of both, so a descriptor without bytes and
  // bytes without a descriptor are refused.
  if (output.contains("solidArtifact") || output.contains("solidBase64")) {
    const ToolArtifactDescriptor solid = descriptorOf(output["solidArtifact"]);
    require(solid.safeFileName() == "sheet-metal-3d.dxf" && solid.mimeType() == "application/dxf");
    requireBytesOf(solid, decoded(output, "solidBase64"));
    require(solid.artifactId() != artifact.artifactId());
    ids.insert(solid.artifactId().value());
    names.insert(solid.safeFileName());
  }
  const Json* exports = output.find("additionalExports");
  if (exports != nullptr && !exports->isNull()) {
    require(exports->isArray() && exports->size() <= 4);
    for (const Json& entry : exports->elements()) {
      require(entry.isObject());
      const std::string bytes = decoded(entry, "bytesBase64");
      const ToolArtifactDescriptor descriptor = descriptorOf(entry["artifact"]);
      const std::string_view expected = additionalExportMimeType(descriptor.safeFileName());
      // An empty expected type means an unlisted name, so this lookup also decides which file
      // names may be exported.
      require(!expected.empty() && descriptor.mimeType() == expected);
      require(ids.insert(descriptor.artifactId().value()).second &&
              names.insert(descriptor.safeFileName()).second);
      requireBytesOf(descriptor, bytes);
    }
  }
  require(artifact.mimeType() == "application/dxf");
}

}  // namespace

// The returned views refer to string literals, so they stay valid after the argument is gone.
std::string_view additionalExportMimeType(std::string_view safeFileName) {
  if (safeFileName == "sheet-metal.step") return "model/step";
  if (safeFileName == "sheet-metal.stl") return "model/stl";
  if (safeFileName == "drawing.pdf") return "application/pdf";
  if (safeFileName == "drawing.svg") return "image/svg+xml";
  return {};
}

ToolValidationResult validateDrawingInput(const Json& input) {
  switch (modeOf(input)) {
    case Mode::trace:
      return validateTraceInput(input);
    case Mode::reconstruct:
      try {
        checkReconstructionInput(input);
        return ToolValidationResult::valid();
      } catch (const Refused&) {
        // Refused does not derive from std::exception, so it needs its own handler beside the
        // general one.
        return refusal("invalidInput");
      } catch (const std::exception&) {
        // Any other fault of a check (a payload number canonical JSON cannot write, for one) alike.
        return refusal("invalidInput");
      }
    case Mode::unknown:
      break;
  }
  return refusal("invalidInput");
}

ToolValidationResult validateDrawingOutput(const Json& output) {
  const Mode mode = modeOf(output);
  if (mode == Mode::unknown) return refusal("invalidOutput");
  try {
    // Unknown modes have already returned, so the else branch can only be the reconstruct mode.
    if (mode == Mode::trace) {
      checkTraceOutput(output);
    } else {
      checkReconstructionOutput(output);
    }
    return ToolValidationResult::valid();
  } catch (const Refused&) {
    return refusal("invalidOutput");
  } catch (const std::exception&) {
    // Any other fault of the recomputation (a DrawingException of the bounds or the writer) alike.
    return refusal("invalidOutput");
  }
}

}  // namespace talvaris::drawing_to_dxf
