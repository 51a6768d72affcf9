// The project document records as the backend sends them, each read strictly: a document (title, kind,
// sharing, linked specialties, purposes, stage, archive time, current version), one stored file version,
// a page of a project's documents with the organization's file budget, and one document with a page of its
// versions. A malformed value is a kit::FormatError naming the rule it broke ("Invalid document title",
// ...); the messages are diagnostics, screens show their own texts.
//
//   talvaris::project_documents::ProjectDocument document = ProjectDocument::fromJson(reply);
//   if (document.currentVersion && document.currentVersion->verified) ...
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/document_records.h"
#include "src/backend_adapters/document_upload.h"
#include "src/core/ids.h"
#include "src/modules/project_documents/model/project_document_ids.h"
#include "src/modules/projects/model/project_work_item.h"
#include "src/organizations/file_budget/organization_file_budget.h"

namespace talvaris::project_documents {

// In picker order; the wire value is the name.
enum class ProjectDocumentKind { documentation, agreement, protocol, photo, other };
inline constexpr ProjectDocumentKind kProjectDocumentKinds[] = {
    ProjectDocumentKind::documentation, ProjectDocumentKind::agreement, ProjectDocumentKind::protocol,
    ProjectDocumentKind::photo, ProjectDocumentKind::other};
std::string_view projectDocumentKindName(ProjectDocumentKind kind);
// The member of that name, else kit::FormatError "Invalid document kind".
ProjectDocumentKind parseProjectDocumentKind(const kit::Json& value);

enum class ProjectDocumentPurpose { project, visualization, offer };
inline constexpr ProjectDocumentPurpose kProjectDocumentPurposes[] = {
    ProjectDocumentPurpose::project, ProjectDocumentPurpose::visualization, ProjectDocumentPurpose::offer};
std::string_view projectDocumentPurposeName(ProjectDocumentPurpose purpose);
std::optional<ProjectDocumentPurpose> projectDocumentPurposeNamed(std::string_view name);

inline constexpr std::size_t kDocumentTitleLimit = 180;  // UTF-16 units
inline constexpr std::size_t kDocumentSpecialtyLimit = 40;

struct ProjectDocumentSpecialty {
  projects::ProjectSpecialtyId specialtyId;
  std::string name;  // as sent
  bool archived = false;
  // name (not blank, at most 100 code points) and archived: "Invalid document specialty"; then the id:
  // "Invalid specialty identity".
  static ProjectDocumentSpecialty fromJson(const kit::Json& value);
  friend bool operator==(const ProjectDocumentSpecialty&, const ProjectDocumentSpecialty&) = default;
};
// null: none; not a list or over 40: "Invalid document specialties"; an entry not an object: "Invalid
// document object"; a repeated id: "Duplicate document specialties".
std::vector<ProjectDocumentSpecialty> parseDocumentSpecialties(const kit::Json& value);

using ProjectDocumentVersion = DocumentVersionRecord;
ProjectDocumentVersion readProjectDocumentVersion(const kit::Json& value);

struct ProjectDocument {
  ProjectDocumentId documentId;
  OrganizationId organizationId;
  ProjectId projectId;
  std::string title;  // 1..180 UTF-16 units, as sent
  std::int64_t revision = 1;
  ProjectDocumentKind kind = ProjectDocumentKind::documentation;
  bool sharedWithAssignees = false;
  std::vector<ProjectDocumentSpecialty> specialties;
  std::set<ProjectDocumentPurpose> purposes;
  std::optional<projects::ProjectStageRef> stage;
  std::optional<kit::DateTime> archivedAt;
  std::optional<ProjectDocumentVersion> currentVersion;

  bool isArchived() const { return archivedAt.has_value(); }
  // The checks in the documented order; the first broken rule decides the message.
  static ProjectDocument fromJson(const kit::Json& value);
  // What the transfer checks of an upload receipt.
  StoredDocumentView receipt() const;
  friend bool operator==(const ProjectDocument&, const ProjectDocument&) = default;
};

struct ProjectDocumentPage {
  OrganizationFileBudget budget;
  std::vector<ProjectDocument> items;
  std::optional<ProjectDocumentId> nextCursor;  // the last item's id
};

using ProjectDocumentDetail = DocumentDetail<ProjectDocument>;
using ProjectDocumentDownload = DocumentDownload;

// "project_documents.<reason>", as DocumentFamilyFailure lists them.
class ProjectDocumentFailure : public DocumentFamilyFailure {
 public:
  using DocumentFamilyFailure::DocumentFamilyFailure;
};

// The text key a screen shows for any error (documentErrorKey).
std::string projectDocumentErrorKey(const std::exception_ptr& error);

}  // namespace talvaris::project_documents
