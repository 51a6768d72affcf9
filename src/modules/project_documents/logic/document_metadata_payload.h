// What the metadata dialog sends as the "metadata" command's payload, and whether its choices differ from
// the document. The payload always holds "title" (trimmed), "kind" and "sharedWithAssignees" (false for
// an agreement); "stageId" only when the stage changed (null when removed); "purposes" only when the set
// changed (sorted wire values); "specialtyIds" whenever the dialog offered specialties (sorted).
//
//   kit::Json payload = buildMetadataPayload(document, choice, /*withSpecialties=*/true);
#pragma once

#include <optional>
#include <set>
#include <string>

#include "kit/json/json.h"
#include "src/modules/project_documents/model/project_document.h"

namespace talvaris::project_documents {

struct MetadataChoice {
  std::string title;  // as typed
  ProjectDocumentKind kind = ProjectDocumentKind::documentation;
  bool shared = false;
  std::optional<projects::ProjectStageRef> stage;
  std::set<ProjectDocumentPurpose> purposes;
  std::set<projects::ProjectSpecialtyId> specialtyIds;

  static MetadataChoice of(const ProjectDocument& document);
};

kit::Json buildMetadataPayload(const ProjectDocument& document, const MetadataChoice& choice,
                               bool withSpecialties);
// The title compared untrimmed, kind, sharing, stage id, purposes, linked specialties.
bool metadataIsDirty(const ProjectDocument& document, const MetadataChoice& choice);

}  // namespace talvaris::project_documents
