// SupabaseProjectPartResultSource: ProjectPartResultSource over the RPCs
// list_my_project_part_result_candidates and preview_my_project_part_result. It is the one adapter that
// guards its own scope: the scope test it is given (the composition's scopeRecordIsCurrent) runs before
// the call, after the reply and before a refusal is mapped, so that nothing of an organization or session
// the user has left is handed out (StaleActiveOrganizationContextException).
//
//   SupabaseProjectPartResultSource source(client, [ref](const ScopeRecord& s) {
//     return scopeRecordIsCurrent(ref, s); });
#pragma once

#include <functional>
#include <memory>

#include "src/modules/project_parts/data/project_part_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::project_parts {

inline constexpr const char* kDrawingToolKey = "drawing_to_dxf";
inline constexpr const char* kSheetMetalToolKey = "sheet_metal";

const RefusalCodeTable& projectPartSourceRefusalCodes();

class SupabaseProjectPartResultSource final : public ProjectPartResultSource {
 public:
  using ScopeTest = std::function<bool(const ScopeRecord&)>;
  SupabaseProjectPartResultSource(std::shared_ptr<kit::backend::Client> client, ScopeTest isCurrent)
      : client_(std::move(client)), isCurrent_(std::move(isCurrent)) {}
  kit::Future<ProjectPartCandidatePage> list(std::optional<ToolResultId> beforeId, ProjectId projectId,
                                             ScopeRecord scope) override;
  kit::Future<ProjectPartReusePreview> preview(ProjectId projectId, ToolResultId resultId,
                                               ScopeRecord scope) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  ScopeTest isCurrent_;
};

}  // namespace talvaris::project_parts
