// The CAD review record and its reader.
#include "src/modules/project_parts/model/project_part_cad.h"

#include "kit/core/errors.h"
#include "src/backend_adapters/document_records.h"

namespace talvaris::project_parts {
namespace {

// Reads a CAD review from JSON into a struct and converts its states and layers between enum and
// text. kStates lists the states that can be read back, so a new state needs an entry here as well
// as a case in cadReviewStateName. The review reader takes the state first, since it decides
// whether the other fields are read at all, and builds the three document references through
// ProjectCadDocumentRef.
constexpr ProjectCadReviewState kStates[] = {ProjectCadReviewState::ready, ProjectCadReviewState::blocked,
                                             ProjectCadReviewState::approved, ProjectCadReviewState::stale,
                                             ProjectCadReviewState::unavailable};

// The returned view does not own its text, so callers copy or convert it at once.
std::string_view textMember(const kit::Json& object, std::string_view key, std::string_view what) {
  const kit::Json* value = object.find(key);
  if (value == nullptr || !value->isString()) throw kit::ArgumentError(std::string(what) + " must be text");
  return value->asString();
}

}  // namespace

std::string_view cadReviewStateName(ProjectCadReviewState state) {
  switch (state) {
    case ProjectCadReviewState::ready:
      return "ready";
    case ProjectCadReviewState::blocked:
      return "blocked";
    case ProjectCadReviewState::approved:
      return "approved";
    case ProjectCadReviewState::stale:
      return "stale";
    case ProjectCadReviewState::unavailable:
      return "unavailable";
  }
  // Reached by a value outside the enumerators; the switch has no default, so compilers can warn
  // about a state left out.
  return "unavailable";
}

ProjectCadReviewState cadReviewStateOf(std::string_view name) {
  // Compares against the names above, so each spelling is kept in one place.
  for (ProjectCadReviewState state : kStates)
    if (cadReviewStateName(state) == name) return state;
  // At most 40 bytes of the unknown name go into the message.
  throw kit::ArgumentError("Unknown CAD review state: " + std::string(name.substr(0, 40)));
}

std::string_view cadLayersName(ProjectCadLayers layers) {
  return layers == ProjectCadLayers::geometry ? "geometry" : "all";
}

ProjectCadLayers cadLayersOf(std::string_view name) {
  if (name == "all") return ProjectCadLayers::all;
  if (name == "geometry") return ProjectCadLayers::geometry;
  throw kit::ArgumentError("Unknown CAD layers: " + std::string(name.substr(0, 40)));
}

ProjectCadDocumentRef ProjectCadDocumentRef::fromJson(const kit::Json& value) {
  const kit::Json object = documentObject(value);
  ProjectCadDocumentRef ref{.versionId = typedDocumentId<DocumentVersionId>(object["versionId"])};
  ref.version = documentInteger(object.find("version"));
  ref.safeFileName = std::string(textMember(object, "safeFileName", "CAD document file name"));
  return ref;
}

ProjectPartCadReview ProjectPartCadReview::fromJson(const kit::Json& value) {
  const kit::Json object = documentObject(value);
  ProjectPartCadReview review;
  review.state = cadReviewStateOf(textMember(object, "state", "CAD review state"));
  // Nothing else is read for this state, so the remaining fields keep their defaults.
  if (review.state == ProjectCadReviewState::unavailable) return review;
  review.verdict = cadVerdictOf(textMember(object, "verdict", "CAD verdict"));
  const kit::Json& approvedAt = object["approvedAt"];
  const kit::Json& approvedBy = object["approvedBy"];
  if (!approvedAt.isNull()) review.approvedAt = documentDate(approvedAt);
  // The approver's id is checked but not stored.
  if (!approvedBy.isNull()) (void)documentId(approvedBy);
  const bool paired = approvedAt.isNull() == approvedBy.isNull();
  // A blocked or stale review may carry a verdict other than match.
  const bool needsMatch =
      review.state == ProjectCadReviewState::approved || review.state == ProjectCadReviewState::ready;
  // An approved review with both approval fields null is paired, yet fails for want of a time.
  if (!paired || (review.state == ProjectCadReviewState::approved && !review.approvedAt) ||
      (needsMatch && review.verdict != ProjectCadVerdict::match))
    throw kit::FormatError("Invalid CAD approval");
  // All three documents are required in each state that gets this far.
  review.dxf = ProjectCadDocumentRef::fromJson(object["dxf"]);
  review.step = ProjectCadDocumentRef::fromJson(object["step"]);
  review.report = ProjectCadDocumentRef::fromJson(object["report"]);
  review.layers = cadLayersOf(textMember(object, "layers", "CAD layers"));
  const kit::Json& name = object["approvedByName"];
  if (!name.isNull()) {
    if (!name.isString()) throw kit::ArgumentError("CAD approver name must be text");
    review.approvedByName = std::string(name.asString());
  }
  return review;
}

}  // namespace talvaris::project_parts
