// The strict reader of an assigned project's card. The order of the checks decides the message.
#include "src/modules/project_documents/model/assigned_project_card.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "kit/core/errors.h"
#include "src/backend_adapters/document_records.h"

namespace talvaris::project_documents {
namespace {

// Reads an assigned project's card from JSON and refuses it whole at the first broken rule.
// `fromJson` checks the envelope and the project's keys, hands the parts to their own readers, and
// then applies the rules that need the finished lists: order, page size, scope, visibility and
// cursors. The helpers above it each answer one of these questions. Moving a step changes which
// message a card with several faults produces.
constexpr std::array<std::string_view, 6> kCardKeys = {"schemaVersion", "project",  "workItems",
                                                       "documents",     "nextWork", "nextDocument"};
// A project key missing from this list makes the reader refuse the card, so a new field must be
// added here before it may be sent. `categoryRef` and `siteAddressComponents` are refused this
// way.
constexpr std::array<std::string_view, 15> kOperationalKeys = {
    "schemaVersion", "projectId",   "organizationId", "number",      "revision",
    "title",         "description", "purpose",        "siteAddress", "status",
    "startsOn",      "dueOn",       "archivedAt",     "createdAt",   "updatedAt"};

// Refuses extra keys only. A missing key passes, as does an empty object, so required members need
// their own checks.
template <std::size_t N>
bool onlyKeys(const kit::Json& object, const std::array<std::string_view, N>& allowed) {
  const auto members = object.members();
  return std::all_of(members.begin(), members.end(), [&](const kit::JsonMember& member) {
    return std::find(allowed.begin(), allowed.end(), member.key) != allowed.end();
  });
}

// Missing and null both mean no further page; anything else must pass `documentId`, which throws
// for a value that is no id.
std::optional<std::string> cursorOf(const kit::Json* value) {
  if (value == nullptr || value->isNull()) return std::nullopt;
  return documentId(*value);
}

// Strictly ascending by text, so no id repeats either.
template <class Item, class Id>
bool ascending(const std::vector<Item>& items, Id id) {
  // Starts at the second item, so empty and single-item lists pass. Ids 1, 1 fail, because the
  // first is not less than the second.
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (!(id(items[i - 1]) < id(items[i]))) return false;
  }
  return true;
}

// The version's presence is tested before its `verified` flag is read, so a document without a
// version is simply not shown.
bool isShownDocument(const ProjectDocument& document) {
  return document.sharedWithAssignees && !document.isArchived() &&
         document.kind != ProjectDocumentKind::agreement && document.currentVersion &&
         document.currentVersion->verified;
}

}  // namespace

AssignedProjectCard AssignedProjectCard::fromJson(const kit::Json& value) {
  // 1.
  const kit::Json card = documentObject(value);
  // 2.
  const kit::Json* schema = card.find("schemaVersion");
  const kit::Json* workItems = card.find("workItems");
  const kit::Json* documents = card.find("documents");
  // The kind is tested before `asInt`, so the text "1" is refused as a wrong envelope. The null
  // tests likewise come before each pointer is used. The cursors are not required here.
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1 ||
      !onlyKeys(card, kCardKeys) || workItems == nullptr || !workItems->isArray() || documents == nullptr ||
      !documents->isArray())
    throw kit::FormatError("Invalid assigned card");
  // 3.
  const kit::Json project = documentObject(card["project"]);
  // Presence alone counts: a `customerRef` of null is refused too. This runs before the project's
  // own reader, so its message comes first even if other fields are broken.
  if (project.contains("customerRef") || !onlyKeys(project, kOperationalKeys))
    throw kit::FormatError("Invalid operational project fields");
  // 4.
  AssignedProjectCard result{.project = projects::OrganizationProject::fromJson(project),
                             .workItems = {},
                             .documents = {},
                             .nextWork = {},
                             .nextDocument = {}};
  // 5.
  result.workItems.reserve(workItems->size());
  // The page limit is applied only in step 8, so a broken item on an oversized page reports its
  // reader's message, not the page's.
  for (const kit::Json& item : workItems->elements())
    result.workItems.push_back(projects::ProjectWorkItem::fromJson(item));
  result.documents.reserve(documents->size());
  for (const kit::Json& document : documents->elements())
    result.documents.push_back(ProjectDocument::fromJson(documentObject(document)));
  // 6.
  result.nextWork = cursorOf(card.find("nextWork"));
  // The document cursor is stored as a typed id, while the work cursor stays text.
  if (std::optional<std::string> next = cursorOf(card.find("nextDocument")))
    result.nextDocument = ProjectDocumentId::require(*next);
  // 7.
  if (!ascending(result.workItems, [](const projects::ProjectWorkItem& item) { return item.itemId; }) ||
      !ascending(result.documents, [](const ProjectDocument& document) { return document.documentId; }))
    throw kit::FormatError("Invalid assigned page order");
  // 8.
  const auto& organizationId = result.project.organizationId;
  const auto& projectId = result.project.projectId;
  // A list of 50 passes the limit and 51 does not; an empty list passes both tests. Each item must
  // match the ids of the project in the same card, so a foreign or archived one refuses the card.
  const bool itemsInScope =
      result.workItems.size() <= kAssignedPageLimit &&
      std::all_of(
          result.workItems.begin(), result.workItems.end(), [&](const projects::ProjectWorkItem& item) {
            return item.organizationId == organizationId && item.projectId == projectId && !item.isArchived();
          });
  const bool documentsInScope =
      result.documents.size() <= kAssignedPageLimit &&
      std::all_of(result.documents.begin(), result.documents.end(), [&](const ProjectDocument& document) {
        // The scope is not enough for documents: each must also be one an assignee may be shown.
        return document.organizationId == organizationId && document.projectId == projectId &&
               isShownDocument(document);
      });
  if (!itemsInScope || !documentsInScope) throw kit::FormatError("Invalid assigned page scope");
  // 9.
  const bool workCursorFits = !result.nextWork || (result.workItems.size() == kAssignedPageLimit &&
                                                   *result.nextWork == result.workItems.back().itemId);
  // A cursor needs a full page of 50 and must name its last entry; the size is tested first, so
  // `back()` is never called on an empty list. A full page without a cursor is accepted, since the
  // list may end exactly there.
  const bool documentCursorFits =
      !result.nextDocument || (result.documents.size() == kAssignedPageLimit &&
                               *result.nextDocument == result.documents.back().documentId);
  if (!workCursorFits || !documentCursorFits) throw kit::FormatError("Invalid assigned page scope");
  return result;
}

}  // namespace talvaris::project_documents
