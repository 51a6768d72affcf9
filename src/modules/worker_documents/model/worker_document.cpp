// The strict readers of the worker document records.
#include "src/modules/worker_documents/model/worker_document.h"

#include "kit/text/utf8.h"

namespace talvaris::worker_documents {
namespace {

// Reads a document record from JSON one rule at a time and throws at the first broken one, so the
// order of the statements decides which message a caller gets. Optional members may be absent or
// null, with the same result. The kind names serve both directions, since parsing compares against
// the names that are written out. A finished record can be reduced to the receipt view, and errors
// to text keys.
bool absentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

}  // namespace

std::string_view workerDocumentKindName(WorkerDocumentKind kind) {
  switch (kind) {
    case WorkerDocumentKind::documentation:
      return "documentation";
    case WorkerDocumentKind::agreement:
      return "agreement";
    case WorkerDocumentKind::protocol:
      return "protocol";
    case WorkerDocumentKind::photo:
      return "photo";
    case WorkerDocumentKind::other:
      return "other";
  }
  // Reached just for a value outside the enumerators, which a cast can produce.
  return "other";
}

// The match is exact, case included, and runs over kWorkerDocumentKinds: a new enumerator must be
// added to that array as well as to the switch, or its name is refused here.
WorkerDocumentKind parseWorkerDocumentKind(const kit::Json& value) {
  if (value.isString()) {
    for (WorkerDocumentKind kind : kWorkerDocumentKinds) {
      if (workerDocumentKindName(kind) == value.asString()) return kind;
    }
  }
  throw kit::FormatError("Invalid document kind");
}

WorkerDocumentVersion readWorkerDocumentVersion(const kit::Json& value) {
  return readDocumentVersion(value, kWorkerDocumentMimeTypes);
}

WorkerDocument WorkerDocument::fromJson(const kit::Json& value) {
  const kit::Json object = documentObject(value);
  const kit::Json& title = object["title"];
  if (!title.isString()) throw kit::FormatError("Invalid document title");
  // Counted in UTF-16 units, not bytes: 180 letters "ą" take 360 bytes but 180 units and pass, and
  // one more is refused.
  const std::size_t titleLength = kit::text::utf16Length(title.asString());
  if (titleLength < 1 || titleLength > kWorkerDocumentTitleLimit)
    throw kit::FormatError("Invalid document title");
  // Braced initializers are evaluated in written order, so a bad documentId is reported before a
  // bad workerId, and both before a bad revision.
  WorkerDocument document{.documentId = typedDocumentId<WorkerDocumentId>(object["documentId"]),
                          .organizationId = typedDocumentId<OrganizationId>(object["organizationId"]),
                          .workerId = typedDocumentId<workforce::WorkerId>(object["workerId"]),
                          .title = std::string(title.asString()),
                          .revision = documentInteger(object.find("revision"))};
  // The two dates after the kind are parsed for their rule alone; the record has no field for
  // them.
  document.kind = parseWorkerDocumentKind(object["kind"]);
  (void)documentDate(object["createdAt"]);
  (void)documentDate(object["updatedAt"]);
  const kit::Json* archivedAt = object.find("archivedAt");
  if (!absentOrNull(archivedAt)) document.archivedAt = documentDate(*archivedAt);
  const kit::Json* parent = object.find("parentDocumentId");
  if (!absentOrNull(parent)) document.parentDocumentId = typedDocumentId<WorkerDocumentId>(*parent);
  const kit::Json* current = object.find("currentVersion");
  if (!absentOrNull(current)) document.currentVersion = readWorkerDocumentVersion(documentObject(*current));
  return document;
}

// The two parents differ: parentId carries the worker's id, parentDocumentId the position's.
StoredDocumentView WorkerDocument::receipt() const {
  StoredDocumentView view{
      .documentId = documentId.value(), .organizationId = organizationId, .parentId = workerId.value()};
  if (currentVersion) view.currentVersion = currentVersion->view();
  if (parentDocumentId) view.parentDocumentId = parentDocumentId->value();
  return view;
}

// The family name matters: a "project_documents" code comes out as "unconfirmed" here.
std::string workerDocumentErrorKey(const std::exception_ptr& error) {
  return documentErrorKey(error, "worker_documents");
}

}  // namespace talvaris::worker_documents
