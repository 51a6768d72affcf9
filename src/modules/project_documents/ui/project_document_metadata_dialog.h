// ProjectDocumentMetadataDialog: edits a project document's title, kind, stage, purposes, sharing with the
// project's assigned workers and linked specialties, and answers the "metadata" payload
// (buildMetadataPayload) or nothing. An agreement is never shared (choosing it unticks sharing); a CAD
// file's sharing is not offered; an archived specialty can be unlinked, not linked. Leaving a changed form
// asks first ("discardHint"), the second attempt discards; any edit asks anew.
//
//   std::optional<kit::Json> payload = co_await showProjectDocumentMetadataDialog(context(), options,
//   &route);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/project_documents/model/project_document.h"
#include "src/modules/projects/model/project_specialty.h"
#include "src/modules/projects/ui/project_stage_picker.h"

namespace kit::ui::material {
class Route;
}

namespace talvaris::project_documents {

using StagePickerOpener =
    std::function<kit::Future<std::optional<projects::ProjectStagePick>>(kit::ui::BuildContext& context)>;

struct ProjectDocumentMetadataOptions {
  ProjectDocument document;
  std::optional<std::vector<projects::ProjectSpecialty>> specialties{};  // none: no specialty links
  StagePickerOpener pickStage{};
};

class ProjectDocumentMetadataDialog final : public kit::ui::StatefulWidget {
 public:
  explicit ProjectDocumentMetadataDialog(ProjectDocumentMetadataOptions options)
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectDocumentMetadataOptions options;
};

// `route` receives the dialog's route while it is open, so that the caller can close it.
kit::Future<std::optional<kit::Json>> showProjectDocumentMetadataDialog(
    kit::ui::BuildContext& context, ProjectDocumentMetadataOptions options,
    std::shared_ptr<std::weak_ptr<kit::ui::material::Route>> route);

}  // namespace talvaris::project_documents
