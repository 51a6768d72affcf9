// ProjectDocumentsSection: the documents and photos of one project: pages of documents with their current
// versions, filters by purpose, work-plan stage, specialty and archived state (which also decide where a
// new upload is filed), uploads of files and photos (a camera JPEG is shrunk first) and of new versions
// read from the picked file's stream with a hard stop at its announced size, downloads of verified
// versions through the save dialog, a document's version history, its metadata dialog, archive and
// restore, and the organization's storage budget. One write at a time: a write whose outcome is
// unconfirmed stays pending (filters and writes blocked) until "retryWrite" resends it unchanged or the
// context changes. The section shows nothing while its scope is not current.
//
//   make<ProjectDocumentsSection>(ProjectDocumentsSectionOptions{.scope = scope, .projectId = id,
//                                                                .canWrite = !archived, .showSpecialties =
//                                                                true});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/project_work_item.h"

namespace talvaris::project_documents {

struct ProjectDocumentsSectionOptions {
  projects::ProjectScope scope{};
  ProjectId projectId;
  bool canWrite = false;
  bool showSpecialties = false;
  // Given: the budget and quota texts carry "configure", which calls it; it completes with true when the
  // budget was changed.
  std::function<kit::Future<bool>(kit::ui::BuildContext&)> onConfigureStorage{};
  // Given: only this stage's documents, new ones filed under it, no stage filter.
  std::optional<projects::ProjectStageRef> stage{};
};

class ProjectDocumentsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProjectDocumentsSection(ProjectDocumentsSectionOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectDocumentsSectionOptions options;
};

}  // namespace talvaris::project_documents
