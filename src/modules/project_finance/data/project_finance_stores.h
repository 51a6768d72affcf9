// The ports of a project's finance and materials. Failures: ProjectFailure codes ("projects.access_denied",
// "projects.revision_conflict", "projects.invalid_input", "projects.unavailable", and for materials
// "materials.insufficient_quantity" and "materials.unit_locked"); a reply that breaks a rule is a
// kit::FormatError. The adapters are in supabase_project_finance_stores.h.
//
//   ProjectFinanceOverview overview = co_await finance->overview(org, projectId);
//   ProjectMaterialListQuery query{.organizationId = org, .projectId = projectId};
//   ProjectMaterialPage page = co_await materials->list(std::move(query));
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/modules/project_finance/model/project_finance_ids.h"
#include "src/modules/project_finance/model/project_finance_records.h"
#include "src/modules/project_finance/model/project_material.h"

namespace talvaris::project_finance {

class ProjectFinanceStore {
 public:
  virtual ~ProjectFinanceStore() = default;
  virtual kit::Future<ProjectFinanceOverview> overview(OrganizationId organizationId,
                                                       ProjectId projectId) = 0;
  // The terms as saved: revision expectedRevision + 1. Payload: agreedAmountMinor, costBudgetMinor (texts
  // or null), currency (or null), amountBasis.
  virtual kit::Future<ProjectFinanceTerms> setTerms(std::int64_t expectedRevision,
                                                    OrganizationId organizationId, kit::Json payload,
                                                    ProjectId projectId, std::string requestId) = 0;
  // One page of earlier terms before the given revision (none: the newest).
  virtual kit::Future<ProjectFinanceHistory> history(std::optional<std::int64_t> beforeRevision,
                                                     OrganizationId organizationId, ProjectId projectId) = 0;
};

// afterId: the last material of the page before.
struct ProjectMaterialListQuery {
  std::optional<ProjectMaterialId> afterId{};
  OrganizationId organizationId;
  ProjectId projectId;
  bool purchaseOnly = false;  // only purchase materials, not archived, still short
  bool includeArchived = false;
};

// "create" (no material id, expected revision 0), "update", "archive", "restore" (empty payload).
struct ProjectMaterialCommand {
  std::string command{};
  std::int64_t expectedRevision = 0;
  std::optional<ProjectMaterialId> materialId{};
  OrganizationId organizationId;
  kit::Json payload = kit::Json::object();
  ProjectId projectId;
  std::string requestId{};
  friend bool operator==(const ProjectMaterialCommand&, const ProjectMaterialCommand&) = default;
};

// "delivery", "consumption" (no event id) and "correct" (the event's id); expectedRevision is the
// material's.
struct ProjectMaterialEventCommand {
  std::string command{};
  std::optional<ProjectMaterialEventId> eventId{};
  std::int64_t expectedRevision = 0;
  ProjectMaterialId materialId;
  OrganizationId organizationId;
  kit::Json payload = kit::Json::object();
  ProjectId projectId;
  std::string requestId{};
  friend bool operator==(const ProjectMaterialEventCommand&, const ProjectMaterialEventCommand&) = default;
};

class ProjectMaterialStore {
 public:
  virtual ~ProjectMaterialStore() = default;
  virtual kit::Future<ProjectMaterialPage> list(ProjectMaterialListQuery query) = 0;
  virtual kit::Future<ProjectMaterial> get(ProjectMaterialId materialId, OrganizationId organizationId,
                                           ProjectId projectId) = 0;
  virtual kit::Future<ProjectMaterial> command(ProjectMaterialCommand command) = 0;
  virtual kit::Future<ProjectMaterialEventPage> events(std::optional<ProjectMaterialEventId> afterId,
                                                       ProjectMaterialId materialId,
                                                       OrganizationId organizationId,
                                                       ProjectId projectId) = 0;
  virtual kit::Future<ProjectMaterialEventResult> eventCommand(ProjectMaterialEventCommand command) = 0;
  virtual kit::Future<ProjectMaterialHistoryPage> history(std::optional<std::int64_t> beforeRevision,
                                                          ProjectMaterialId materialId,
                                                          OrganizationId organizationId,
                                                          ProjectId projectId) = 0;
};

}  // namespace talvaris::project_finance
