// The assigned project adapter.
#include "src/modules/project_documents/data/supabase_assigned_project_store.h"

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_documents {
namespace {

// A missing cursor is sent as an explicit JSON null, so the call carries the same four parameters
// on the first page and on later ones.
kit::Json cursorOrNull(const std::optional<std::string>& value) {
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

// No cursor means the first page and is valid; only a cursor that is present must be a UUID.
bool isIdOrNone(const std::optional<std::string>& value) {
  return !value || projects::isProjectUuid(*value);
}

template <class Tag>
bool isIdOrNone(const std::optional<TypedId<Tag>>& value) {
  return !value || projects::isProjectUuid(value->value());
}

// The comparison is strict: after cursor 4 an item 5 passes, while item 4 again fails. Without a
// cursor, or with an empty list, everything passes. The order of the items among themselves is not
// checked here.
template <class Item, class Cursor, class Id>
bool allAfter(const std::vector<Item>& items, const std::optional<Cursor>& cursor, Id id) {
  return !cursor ||
         std::all_of(items.begin(), items.end(), [&](const Item& item) { return *cursor < id(item); });
}

}  // namespace

const RefusalCodeTable& assignedProjectRefusalCodes() {
  static const RefusalCodeTable table({{{"42501", "PGRST301"}, "projects.access_denied"}},
                                      "projects.unavailable");
  return table;
}

kit::Future<AssignedProjectCard> SupabaseAssignedProjectStore::get(
    std::optional<ProjectDocumentId> afterDocument, std::optional<std::string> afterWork,
    OrganizationId organizationId, ProjectId projectId) {
  // Typed ids are checked too, since their type alone does not prove that the text is a UUID.
  if (!projects::isProjectUuid(organizationId.value()) || !projects::isProjectUuid(projectId.value()) ||
      !isIdOrNone(afterWork) || !isIdOrNone(afterDocument))
    throw kit::FormatError("Invalid assigned identity");
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("after_work_input", cursorOrNull(afterWork));
  params.set("after_document_input", idOrNull(afterDocument));
  kit::Json reply;
  std::string code;
  try {
    reply = co_await client_->rpc("get_my_assigned_project_card_v2", params.build());
  } catch (const kit::backend::BackendError& error) {
    code = assignedProjectRefusalCodes().map(error.code());
  }
  // An empty code means that the call succeeded. This holds because the table maps an unlisted
  // code to its fallback text, so a refusal does not leave the code empty.
  if (!code.empty()) throw projects::ProjectFailure(code);
  AssignedProjectCard card = AssignedProjectCard::fromJson(reply);
  // The card has been parsed by now, so a malformed reply fails earlier with the reader's own
  // error. This check stops a well-formed card of another project, or a page that repeats items,
  // from reaching the caller.
  if (card.project.organizationId != organizationId || card.project.projectId != projectId ||
      !allAfter(card.workItems, afterWork,
                [](const projects::ProjectWorkItem& item) { return item.itemId.value(); }) ||
      !allAfter(card.documents, afterDocument,
                [](const ProjectDocument& document) { return document.documentId; }))
    throw kit::FormatError("Assigned card scope mismatch");
  co_return card;
}

}  // namespace talvaris::project_documents
