// The stand-in's contract engine for the guided creator: one template per released type of the creator's
// registry (the tool's registry and label assets), the schema the creator's form reads, and the printed
// form of a document (its preview and the text of its export).
//
//   const kit::Json schema = creatorSchema("pl.civil.mandate");   // null for an unknown or planned type
//   const kit::Json ir = creatorPreview(document);                 // {"inputHash", "title", "sections", ...}
#pragma once

#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

// The registry's entry of the type ({"typeId", "category", "subcategoryId", "status"}); null when absent.
kit::Json creatorRegistryType(const std::string& typeId);

// The schema of a type that is not planned: {"type", "templateRelease" {"templateId", "version", "sha256",
// "status", "legalReview", "content" {"clauses"}}, "sections"}; null otherwise.
kit::Json creatorSchema(const std::string& typeId);

// {"templateId", "version", "sha256"} of the type's template; null when it has none.
kit::Json creatorTemplateRef(const std::string& typeId);

// The document's printed form: "inputHash" (of the document), "title", "modeLabel", "notice", "sections"
// (numbered, each with its "blocks"), "signatures", "annexes" and "validation" {"issues"}. Null when the
// document names no template of the engine.
kit::Json creatorPreview(const kit::Json& document);

// The preview as lines of text, the title first.
std::vector<std::string> creatorPreviewLines(const kit::Json& preview);

// Whether the template's release is a test fixture.
bool creatorTemplateIsTestOnly(const kit::Json& templateRef);

// The stored documents of the creator (one row per document: its owner scope, the document, every stored
// revision) and the kept replies of the requests that changed them (by caller and request id).
inline constexpr const char* kCreatorDocumentsTable = "tool_contract_documents";
inline constexpr const char* kCreatorRequestsTable = "tool_contract_requests";
// The uploads of creator documents: {"id", "document_id", "safe_file_name", "state" ("clean", "quarantined",
// "scanning", "scan_failed", "rejected"), "revision"}.
inline constexpr const char* kCreatorUploadsTable = "tool_contract_uploads";

// The demo organization's creator document with two clean annexes and one upload in quarantine.
void seedCreatorDemo(kit::backend::testing::FakeBackend& backend);

// Whether `caller` may read (`manage` false) or change (`manage` true) what belongs to an owner scope
// {"kind", "id"}: their own person; an organization's to its staff, changed only by its owner or a member
// granted "contracts.manage".
bool mayUseCreatorScope(const kit::backend::testing::FakeBackend& backend, const kit::Json& scope,
                        const std::string& caller, bool manage);

// The engine's answer to one creator envelope of a signed-in `caller` ({"apiVersion", "operation",
// "requestId", "expectedRevision", "payload", "inputHash"}): {"ok": true, "apiVersion": 1, "requestId",
// "data"} or {"ok": false, "apiVersion": 1, "code"}. A repeated request id of a changing operation answers
// with its first reply (another input under it: "contracts.idempotency_conflict").
kit::Json creatorEngineReply(kit::backend::testing::FakeBackend& backend, const kit::Json& request,
                             const std::string& caller);

// The stored document of a creator export input, when the input is exactly the stored revision the export
// was prepared from; null otherwise.
// True when the document holds a day that does not exist or a term that ends before it starts.
bool creatorDatesImpossible(const kit::Json& document);
kit::Json creatorStoredExport(const kit::backend::testing::FakeBackend& backend, const kit::Json& input);

}  // namespace talvaris::localbackend
