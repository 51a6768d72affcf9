// The photo documentation tool's request and checks: `photoRequest` builds a run input, `checkPhotoInput`
// refuses one that may not leave the device, `validatePhotoDocument` and `validatePhotoAnalysis` check what
// the engine answers, `checkPhotoOutput` a run output (a delivery's three files against their descriptors
// and the hand-off). The checks throw (kit::FormatError or the error of the reader that refused) and never
// say which rule failed; the tool turns any throw into one issue code.
//
//   kit::Json input = photoRequest("analyze", payload);
//   const geometry::GeometryDocument document = validatePhotoDocument(answer["document"]);
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/json/json.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/sdk/tool_files.h"

namespace talvaris::photo_to_documentation {

inline constexpr const char* kPhotoToolKey = "photo_to_documentation";
inline constexpr const char* kPhotoProductVersion = "1.0.6";
inline constexpr const char* kPhotoInputSchema = "photo_to_documentation.input";
inline constexpr const char* kPhotoOutputSchema = "photo_to_documentation.output";
inline constexpr const char* kPhotoEngineKey = "photo_engine";
inline constexpr const char* kPhotoCapability = "photo.document";
inline constexpr std::int64_t kPhotoAnalysisObjectLimit = 200;
inline constexpr std::size_t kPhotoDeliveryArtifacts = 3;

// {"request": {apiVersion 1, operation, requestId (new UUID v4), payload, inputHash of the payload,
// documentId (the payload document's, else null), expectedRevision (its revision, else 0)}}.
kit::Json photoRequest(std::string_view operation, const kit::Json& payload);

// The input check: the envelope, its hash, a document that parses, the photo of "analyze",
// "createDocument" and "calibrate" (1 to 10,485,760 bytes of base64, its SHA-256, the consent) and the
// photo document of "deliver".
void checkPhotoInput(const kit::Json& input);

// A geometry document of this tool: its producer, "measurement_estimate", a coplanar calibration, and every
// feature parameter measured or estimated with an uncertainty. kit::FormatError "Uncertainty required" or
// "Measurement provenance required", or the geometry document's own failure.
geometry::GeometryDocument validatePhotoDocument(const kit::Json& document);

// An "analyze" answer: "sourceSha256", at most 200 objects of unique "index", boxes of positive size,
// positive areas, and the quality block. kit::FormatError with an empty message.
void validatePhotoAnalysis(const kit::Json& analysis);

// A delivery's artifact descriptor (the platform's reader of the five members).
ToolArtifactDescriptor photoDescriptor(const kit::Json& descriptor);

// The output check: an analysis, a document with its draft reference, or a delivery of three verified
// files whose hand-off names the delivered document.
void checkPhotoOutput(const kit::Json& output);

}  // namespace talvaris::photo_to_documentation
