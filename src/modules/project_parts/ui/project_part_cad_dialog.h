// ProjectPartCadDialog: the CAD hand-off of one part. The member picks a DXF, a STEP and a report PDF
// among the project's active, verified documents (each version once across the pages it loads), compares
// the drawing with the model (the PDF report is stored at once as the project document
// "dxf-step-preflight.pdf" under a request id of its own; an unconfirmed save is resent with the same
// bytes and id, never compared again) and closes with {"dxfVersionId", "stepVersionId",
// "reportVersionId"}, which the parts section saves as "attach_cad". Another DXF or STEP, or the GEOMETRY
// toggle, asks for a new report. While a comparison runs the dialog cannot be closed.
//
//   make<ProjectPartCadDialog>(part, [=] { return stillCurrent(); });
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/consumer.h"
#include "src/modules/project_parts/model/project_part.h"

namespace talvaris::project_parts {

inline constexpr const char* kCadReportFileName = "dxf-step-preflight.pdf";

class ProjectPartCadDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectPartCadDialog(ProjectPart part, std::function<bool()> isValid)
      : part(std::move(part)), isValid(std::move(isValid)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectPart part;
  const std::function<bool()> isValid;
};

}  // namespace talvaris::project_parts
