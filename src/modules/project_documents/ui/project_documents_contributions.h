// What the project documents add to other screens: the project page's "project_documents" section
// (module projects, sort order 100; writable while the project is not archived, specialties on, and for a
// platform owner the storage budget button: a fresh second factor, then the file budget editor, then the
// pages reload), and the work plan's documents of one stage in a dialog.
//
//   entry.slots.add(projects::projectDetailsSectionsSlot, std::make_shared<const ProjectDetailsSection>(
//       projectDocumentsDetailsSection()));
#pragma once

#include <functional>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/model/project_work_item.h"
#include "src/modules/projects/ui/project_details_sections.h"

namespace talvaris::project_documents {

projects::ProjectDetailsSection projectDocumentsDetailsSection();

// The documents of one stage (fixed, no specialties) in a dialog titled "stageDocuments".
kit::Future<void> showStageDocuments(kit::ui::BuildContext& context, projects::ProjectScope scope,
                                     ProjectId projectId, projects::ProjectStageRef stage, bool writable);

}  // namespace talvaris::project_documents
