// ProjectPartCadSummary: a part's CAD hand-off review as the part tile, the approval question and the
// history show it: the state, the verdict when it is not a match, the pinned DXF, STEP and report
// versions, the GEOMETRY layer note, and for an approved review when and by whom.
//
//   make<ProjectPartCadSummary>(*part.cadReview());
#pragma once

#include "kit/ui/widget.h"
#include "src/modules/project_parts/model/project_part_cad.h"

namespace talvaris::project_parts {

class ProjectPartCadSummary final : public kit::ui::StatelessWidget {
 public:
  explicit ProjectPartCadSummary(ProjectPartCadReview review) : review(std::move(review)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ProjectPartCadReview review;
};

}  // namespace talvaris::project_parts
