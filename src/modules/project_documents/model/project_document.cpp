// The strict readers of the project document records.
#include "src/modules/project_documents/model/project_document.h"

#include <set>

#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/text/uuid_text.h"

namespace talvaris::project_documents {
namespace {

// Turns backend JSON into typed document records and throws at the first rule a value breaks.
// ProjectDocument::fromJson drives the path: it checks sharing and title, builds the ids and
// revision, then passes kind, specialties, stage and current version to their own readers. The
// kind and purpose name functions hold the wire spellings, and the parsers find a member by
// comparing those names over the enum arrays. receipt() goes the other way and flattens a record
// into a StoredDocumentView. The order of the checks is part of the behaviour, because it decides
// which error a caller sees.
bool absentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

}  // namespace

// A new kind needs a case here and an entry in kProjectDocumentKinds. Without the array entry
// parseProjectDocumentKind rejects the name, and without the case it is written as "other".
std::string_view projectDocumentKindName(ProjectDocumentKind kind) {
  switch (kind) {
    case ProjectDocumentKind::documentation:
      return "documentation";
    case ProjectDocumentKind::agreement:
      return "agreement";
    case ProjectDocumentKind::protocol:
      return "protocol";
    case ProjectDocumentKind::photo:
      return "photo";
    case ProjectDocumentKind::other:
      return "other";
  }
  return "other";
}

// The match is exact and case-sensitive; a non-string and an unknown name such as "invoice" end in
// the same error.
ProjectDocumentKind parseProjectDocumentKind(const kit::Json& value) {
  if (value.isString()) {
    for (ProjectDocumentKind kind : kProjectDocumentKinds) {
      if (projectDocumentKindName(kind) == value.asString()) return kind;
    }
  }
  throw kit::FormatError("Invalid document kind");
}

std::string_view projectDocumentPurposeName(ProjectDocumentPurpose purpose) {
  switch (purpose) {
    case ProjectDocumentPurpose::project:
      return "project";
    case ProjectDocumentPurpose::visualization:
      return "visualization";
    case ProjectDocumentPurpose::offer:
      return "offer";
  }
  return "project";
}

// An unknown name is nullopt, not an exception, so the caller chooses the error.
std::optional<ProjectDocumentPurpose> projectDocumentPurposeNamed(std::string_view name) {
  for (ProjectDocumentPurpose purpose : kProjectDocumentPurposes) {
    if (projectDocumentPurposeName(purpose) == name) return purpose;
  }
  return std::nullopt;
}

ProjectDocumentSpecialty ProjectDocumentSpecialty::fromJson(const kit::Json& value) {
  const kit::Json& name = value["name"];
  const kit::Json& archived = value["archived"];
  // isString comes first because the later tests read the text. This limit counts code points
  // while the title's counts UTF-16 units, so an emoji is one here and two there.
  if (!name.isString() || kit::text::isBlank(name.asString()) ||
      kit::text::codePointLength(name.asString()) > 100 || !archived.isBool())
    throw kit::FormatError("Invalid document specialty");
  const kit::Json& id = value["specialtyId"];
  if (!id.isString() || !kit::isVersionedUuid(id.asString()))
    throw kit::FormatError("Invalid specialty identity");
  return ProjectDocumentSpecialty{.specialtyId = projects::ProjectSpecialtyId::require(id.asString()),
                                  .name = std::string(name.asString()),
                                  .archived = archived.asBool()};
}

std::vector<ProjectDocumentSpecialty> parseDocumentSpecialties(const kit::Json& value) {
  if (value.isNull()) return {};
  // The size is checked before an entry is read, so 41 entries fail as a list even when the first
  // one is malformed.
  if (!value.isArray() || value.size() > kDocumentSpecialtyLimit)
    throw kit::FormatError("Invalid document specialties");
  std::vector<ProjectDocumentSpecialty> specialties;
  std::set<projects::ProjectSpecialtyId> ids;
  for (const kit::Json& entry : value.elements()) {
    ProjectDocumentSpecialty specialty = ProjectDocumentSpecialty::fromJson(documentObject(entry));
    // insert reports false in second when the id is already in the set. Only the id counts: two
    // entries with one id and different names are still duplicates. The vector keeps the order
    // sent.
    if (!ids.insert(specialty.specialtyId).second) throw kit::FormatError("Duplicate document specialties");
    specialties.push_back(std::move(specialty));
  }
  return specialties;
}

ProjectDocumentVersion readProjectDocumentVersion(const kit::Json& value) {
  return readDocumentVersion(value, kProjectDocumentMimeTypes);
}

ProjectDocument ProjectDocument::fromJson(const kit::Json& value) {
  const kit::Json object = documentObject(value);
  const kit::Json* shared = object.find("sharedWithAssignees");
  if (!absentOrNull(shared) && !shared->isBool()) throw kit::FormatError("Invalid document sharing");
  const kit::Json& title = object["title"];
  if (!title.isString()) throw kit::FormatError("Invalid document title");
  const std::size_t titleLength = kit::text::utf16Length(title.asString());
  // Nothing is trimmed, so a title of three spaces has length 3 and passes.
  if (titleLength < 1 || titleLength > kDocumentTitleLimit) throw kit::FormatError("Invalid document title");
  // Braced initializers run in the order written, so a bad documentId is reported before a bad
  // organizationId, projectId or revision. Moving a line here changes which error wins.
  ProjectDocument document{.documentId = typedDocumentId<ProjectDocumentId>(object["documentId"]),
                           .organizationId = typedDocumentId<OrganizationId>(object["organizationId"]),
                           .projectId = typedDocumentId<ProjectId>(object["projectId"]),
                           .title = std::string(title.asString()),
                           .revision = documentInteger(object.find("revision")),
                           .sharedWithAssignees = !absentOrNull(shared) && shared->asBool()};
  document.kind = parseProjectDocumentKind(object["kind"]);
  document.specialties = parseDocumentSpecialties(object["specialties"]);
  const kit::Json* stage = object.find("stage");
  if (!absentOrNull(stage)) document.stage = projects::ProjectStageRef::fromJson(*stage);
  const kit::Json* purposes = object.find("purposes");
  if (!absentOrNull(purposes)) {
    // The purpose checks throw ArgumentError, which a handler for FormatError alone does not
    // catch.
    if (!purposes->isArray()) throw kit::ArgumentError("Document purposes must be a list");
    for (const kit::Json& purpose : purposes->elements()) {
      if (!purpose.isString()) throw kit::ArgumentError("Document purpose must be a text");
      const std::optional<ProjectDocumentPurpose> known = projectDocumentPurposeNamed(purpose.asString());
      if (!known) throw kit::ArgumentError("Unknown document purpose");
      // The set drops repeats and sorts by enum order: "offer", "project", "offer" becomes
      // project, offer.
      document.purposes.insert(*known);
    }
  }
  (void)documentDate(object["createdAt"]);
  (void)documentDate(object["updatedAt"]);
  // createdAt and updatedAt are parsed above only to be checked, and the record keeps neither.
  // archivedAt is kept, because isArchived() depends on it.
  const kit::Json* archivedAt = object.find("archivedAt");
  if (!absentOrNull(archivedAt)) document.archivedAt = documentDate(*archivedAt);
  const kit::Json* current = object.find("currentVersion");
  if (!absentOrNull(current)) document.currentVersion = readProjectDocumentVersion(documentObject(*current));
  return document;
}

// A missing version or stage leaves its field in the view unset. The project takes the parent's
// place.
StoredDocumentView ProjectDocument::receipt() const {
  StoredDocumentView view{
      .documentId = documentId.value(), .organizationId = organizationId, .parentId = projectId.value()};
  if (currentVersion) view.currentVersion = currentVersion->view();
  if (stage) view.stageId = stage->itemId.value();
  for (ProjectDocumentPurpose purpose : purposes)
    view.purposes.emplace_back(projectDocumentPurposeName(purpose));
  return view;
}

std::string projectDocumentErrorKey(const std::exception_ptr& error) {
  return documentErrorKey(error, "project_documents");
}

}  // namespace talvaris::project_documents
