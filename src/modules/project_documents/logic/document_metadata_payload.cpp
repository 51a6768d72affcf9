// The metadata command's payload.
#include "src/modules/project_documents/logic/document_metadata_payload.h"

#include <algorithm>
#include <vector>

#include "kit/text/trim.h"

namespace talvaris::project_documents {
namespace {

// Turns the metadata choices made for a document into a JSON payload and tells whether they differ
// from that document. `MetadataChoice::of` copies the document's current values as the starting
// point, the caller edits the copy, and both `buildMetadataPayload` and `metadataIsDirty` compare
// the result with the same document. Stages are compared by item id alone, so a different title on
// the same stage is no change.
std::optional<projects::ProjectWorkItemId> stageIdOf(const std::optional<projects::ProjectStageRef>& stage) {
  return stage ? std::optional(stage->itemId) : std::nullopt;
}

}  // namespace

MetadataChoice MetadataChoice::of(const ProjectDocument& document) {
  MetadataChoice choice{.title = document.title,
                        .kind = document.kind,
                        .shared = document.sharedWithAssignees,
                        .stage = document.stage,
                        .purposes = document.purposes,
                        .specialtyIds = {}};
  for (const ProjectDocumentSpecialty& specialty : document.specialties)
    choice.specialtyIds.insert(specialty.specialtyId);
  return choice;
}

kit::Json buildMetadataPayload(const ProjectDocument& document, const MetadataChoice& choice,
                               bool withSpecialties) {
  kit::JsonObjectBuilder payload;
  payload.set("title", std::string(kit::text::trim(choice.title)));
  payload.set("kind", std::string(projectDocumentKindName(choice.kind)));
  // An agreement sends false even when `choice.shared` is true; the choice itself is left as it
  // was.
  payload.set("sharedWithAssignees", choice.kind != ProjectDocumentKind::agreement && choice.shared);
  const std::optional<projects::ProjectWorkItemId> stage = stageIdOf(choice.stage);
  // Two empty stages are equal, so nothing is sent for them. Going from stage 1 to none sends
  // null, from 1 to 2 sends the id of 2.
  if (stage != stageIdOf(document.stage))
    payload.set("stageId", stage ? kit::Json(stage->value()) : kit::Json(nullptr));
  if (choice.purposes != document.purposes) {
    std::vector<std::string> names;
    for (ProjectDocumentPurpose purpose : choice.purposes)
      names.emplace_back(projectDocumentPurposeName(purpose));
    // The set is ordered by enum value, so the names need their own sort to come out in text
    // order.
    std::sort(names.begin(), names.end());
    kit::JsonArrayBuilder list;
    for (const std::string& name : names) list.push(name);
    payload.set("purposes", std::move(list).build());
  }
  // Unlike the stage and purposes, this list is not compared with the document first; an empty set
  // still sends the key.
  if (withSpecialties) {
    kit::JsonArrayBuilder ids;
    for (const projects::ProjectSpecialtyId& id : choice.specialtyIds) ids.push(id.value());  // a set: sorted
    payload.set("specialtyIds", std::move(ids).build());
  }
  return std::move(payload).build();
}

bool metadataIsDirty(const ProjectDocument& document, const MetadataChoice& choice) {
  if (choice.title != document.title || choice.kind != document.kind ||
      choice.shared != document.sharedWithAssignees)
    return true;
  if (stageIdOf(choice.stage) != stageIdOf(document.stage)) return true;
  if (choice.purposes != document.purposes) return true;
  // Equal sizes let the one-way search below prove equality, provided the document names each
  // specialty once. Swapping {1, 2} for {2, 3} passes this line and is caught when 1 is not found.
  if (choice.specialtyIds.size() != document.specialties.size()) return true;
  for (const ProjectDocumentSpecialty& specialty : document.specialties) {
    if (!choice.specialtyIds.contains(specialty.specialtyId)) return true;
  }
  return false;
}

}  // namespace talvaris::project_documents
