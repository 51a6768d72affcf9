// The engines' saved geometry documents.
#include "localbackend/areas/document_drafts.h"

#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {

using kit::Json;
using kit::backend::testing::FakeBackend;

std::optional<Json> ownDocumentDraft(const FakeBackend& backend, const char* table, const Json& draftId,
                                     const std::string& caller) {
  if (!draftId.isString()) return std::nullopt;
  for (const Json& row : selectRows(backend, table, [&](const Json& r) { return r["id"] == draftId; })) {
    if (textOf(row, "owner_id") == caller) return row;
  }
  return std::nullopt;
}

void keepDocumentDraft(FakeBackend& backend, const char* table, const std::string& caller,
                       const Json& document, const Json& requestId) {
  const Json id = document["documentId"];
  const bool known = updateRows(
                         backend, table, [&](const Json& r) { return r["id"] == id; },
                         [&](Json r) {
                           r = withColumn(std::move(r), "revision", document["revision"]);
                           r = withColumn(std::move(r), "updated_at", nowIso());
                           return withColumn(std::move(r), "document", document);
                         }) > 0;
  if (!known) {
    appendRow(backend, table,
              Json::object({{"id", id},
                            {"owner_id", caller},
                            {"request_id", requestId},
                            {"revision", document["revision"]},
                            {"document", document},
                            {"updated_at", nowIso()}}));
  }
}

Json documentDraftList(const FakeBackend& backend, const char* table, const char* toolKey,
                       const std::string& caller) {
  kit::JsonArrayBuilder drafts;
  for (const Json& row :
       selectRows(backend, table, [&](const Json& r) { return textOf(r, "owner_id") == caller; })) {
    drafts.push(Json::object({{"toolKey", toolKey},
                              {"draftId", row["id"]},
                              {"revision", row["revision"]},
                              {"updatedAt", row["updated_at"]}}));
  }
  return Json::object({{"ok", true}, {"apiVersion", 1}, {"drafts", std::move(drafts).build()}});
}

}  // namespace talvaris::localbackend
