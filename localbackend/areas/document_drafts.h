// The saved geometry documents of an engine's users (the drawing and the photo engines): one row per
// document id in the engine's table, {id, owner_id, request_id, revision, document, updated_at}, each only
// its owner's.
#pragma once

#include <optional>
#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

// The caller's row of the draft id; another person's or none alike.
std::optional<kit::Json> ownDocumentDraft(const kit::backend::testing::FakeBackend& backend,
                                          const char* table, const kit::Json& draftId,
                                          const std::string& caller);
// The document as the caller's draft: its row updated at the document's id, or a new one.
void keepDocumentDraft(kit::backend::testing::FakeBackend& backend, const char* table,
                       const std::string& caller, const kit::Json& document, const kit::Json& requestId);
// The "listDrafts" answer of the caller's drafts: {"ok", "apiVersion" 1, "drafts": [{toolKey, draftId,
// revision, updatedAt}]}.
kit::Json documentDraftList(const kit::backend::testing::FakeBackend& backend, const char* table,
                            const char* toolKey, const std::string& caller);

}  // namespace talvaris::localbackend
