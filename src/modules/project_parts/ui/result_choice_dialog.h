// ResultChoiceDialog: reuses one of the person's own finished tool results (drawing-to-DXF or sheet
// metal) for a project part, without running the tool again. It pages through the results, previews the
// chosen one (its files, and whether attaching first gives the organization its own copy) and closes with
// a part command's payload (kit::Json): for a new part the fields form's payload led by the output
// reference, for an existing part the reference alone. Only the newest request changes it: a reply after
// "back", after a newer request or after the scope went stale is dropped.
//
//   Route::Builder builder = [=](BuildContext&) { return make<ResultChoiceDialog>(ResultChoiceOptions{
//       .source = source, .scope = scope, .projectId = id}); };
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/project_parts/data/project_part_store.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::project_parts {

struct ResultChoiceOptions {
  std::shared_ptr<ProjectPartResultSource> source{};
  projects::ProjectScope scope{};
  ProjectId projectId;
  std::optional<ProjectPart> existing{};  // given: attach to it; none: a new part
};

class ResultChoiceDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ResultChoiceDialog(ResultChoiceOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ResultChoiceOptions options;
};

}  // namespace talvaris::project_parts
