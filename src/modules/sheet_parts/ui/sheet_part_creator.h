// The sheet-metal designer as the project parts section's designing tool: createSheetPart opens it full
// screen for a new part (a blank sheet) or for one to remake (its sheet specification), and answers the part
// the designer's delivered durable result becomes, or none when the tool was closed, the part cannot be
// remade there, no personal tools adapter exists or the scope went stale; an organization switch, a new
// session or the loss of the projects write right while it is open closes it with none.
//
//   entry: rootOverrides = {sheetPartCreatorBinding()}   // the hook only once the designer is compiled in
#pragma once

#include <optional>

#include "kit/async/future.h"
#include "kit/state/provider_container.h"
#include "kit/state/ref.h"
#include "kit/ui/widget.h"
#include "src/modules/project_parts/model/project_part.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::sheet_parts {

// A stored specification that no longer reads fails the request with its issue code before any dialog.
// The designer's return: "Stale part launch" (the scope went stale before), "Stale part return" (while the
// result was read), "sheet.durable_required", "Invalid part result" and the specification's codes; each goes
// back to the designer, which reports it and stays open.
kit::Future<std::optional<project_parts::ProjectPartCreation>> createSheetPart(
    kit::ui::BuildContext& context, kit::Ref ref, std::optional<project_parts::ProjectPart> existing,
    projects::ProjectScope scope);

// projectPartCreatorProvider bound to createSheetPart while the tool registry holds "sheet_metal", else
// to none (the section offers no designing tool).
kit::Override sheetPartCreatorBinding();

}  // namespace talvaris::sheet_parts
