// The hook through which a tool that designs parts (the sheet-metal tool) makes or remakes a project
// part: given the screen, the part to remake (none for a new one) and the scope, it opens the tool and
// answers the durable result's values, or none when the tool was closed, the part cannot be remade there
// or the scope went stale. Unbound (the default) the parts section offers no designing tool; a binding
// pairs it with projectPartToolEditorSupportProvider (canEditProjectPartInSheet for the sheet-metal tool).
//
//   entry overrides: projectPartCreatorProvider.overrideWithValue(ProjectPartCreator(&createSheetPart));
#pragma once

#include <functional>
#include <optional>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/widget.h"
#include "src/modules/project_parts/model/project_part.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::project_parts {

using ProjectPartCreator = std::function<kit::Future<std::optional<ProjectPartCreation>>(
    kit::ui::BuildContext& context, std::optional<ProjectPart> existing, projects::ProjectScope scope)>;
extern const kit::Provider<ProjectPartCreator> projectPartCreatorProvider;

}  // namespace talvaris::project_parts
