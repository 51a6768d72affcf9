// SupabaseProjectPartStore: ProjectPartStore and ProjectPartCadComparator over the backend: the RPCs
// list_my_project_parts, apply_my_project_part_command and get_my_project_part_history, the
// "project-part-results" function for a result file and "project-documents" (operation compare-cad) for
// the CAD report (src/backend_adapters/part_result_file.h, cad_report.h). RPC refusals map by
// projectPartRefusalCodes; every history version is read as a ProjectPartVersion before it is handed out.
//
//   auto store = std::make_shared<SupabaseProjectPartStore>(client);   // bound as store and comparator
#pragma once

#include <memory>

#include "src/modules/project_parts/data/project_part_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::project_parts {

const RefusalCodeTable& projectPartRefusalCodes();

class SupabaseProjectPartStore final : public ProjectPartStore, public ProjectPartCadComparator {
 public:
  explicit SupabaseProjectPartStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<ProjectPartPage> list(OrganizationId organizationId, ProjectId projectId,
                                    std::optional<ProjectPartId> afterId, bool includeArchived) override;
  kit::Future<ProjectPart> command(ProjectPartCommand command) override;
  kit::Future<std::vector<ProjectPartVersion>> history(OrganizationId organizationId, ProjectId projectId,
                                                       ProjectPartId partId) override;
  kit::Future<ProjectPartFile> download(ProjectPartDownload download) override;
  kit::Future<ProjectCadReport> compareCad(ProjectCadComparison comparison) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::project_parts
