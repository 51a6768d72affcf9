// The reconstruction review screen, the drawing tool's input side in its reconstruct mode: four stages
// (drawing; dimensions and questions; material and thickness; DXF / 3D model) over one DrawingReviewState.
// It draws the stage chips and line, the new-drawing, guide and saved-draft controls, the stage's area,
// the service refusal card and the navigation row; every action is the state's. Also the drawing guide's
// address and dialog.
//
//   make<ReconstructionInput>(ReconstructionInput::Inputs{.binding = binding, .locale = "de"});
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::drawing_to_dxf {

class DrawingImporter;

// The maker's public web site, where the drawing guide lives (a setting of the screen).
inline constexpr const char* kDrawingGuideHost = "talvaris.pl";

// https://<host>/narzedzia/szkic-cad, under "/en" or "/de" for those languages.
std::string drawingGuideUri(const std::string& languageCode, const std::string& host = kDrawingGuideHost);
// This application opens no browser for the guide: false, and the dialog shows the address.
bool openDrawingGuide(const std::string& languageCode);

// The refusal card's lines: one per distinct text, first produced first; "serviceError" when none.
std::vector<std::string> drawingRefusalLines(const std::vector<ToolValidationIssue>& issues,
                                             const std::string& locale);

class ReconstructionInput final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    ToolInputBinding binding;
    std::string locale;
    // The platform's file importer; none: this application's, which cannot pick.
    std::shared_ptr<DrawingImporter> importer;
    std::string guideHost = kDrawingGuideHost;
  };
  explicit ReconstructionInput(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
