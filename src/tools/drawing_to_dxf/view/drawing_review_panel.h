// The guided review card of the reconstruction screen: the open questions one at a time with the current
// question's editor, the counter, Previous and Next and a chip per question. It computes nothing: what it
// shows is handed in, and every control only calls `onSelect` with a question id.
//
//   make<DrawingReviewPanel>(DrawingReviewPanel::Inputs{.locale = "en", .questions = rows,
//                                                       .currentId = "q1", .onSelect = select});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/widget.h"

namespace talvaris::drawing_to_dxf {

struct DrawingReviewQuestion {
  std::string id;
  std::string label;
};
// Shared, so a screen hands its kept list to each build without copying it.
using DrawingReviewQuestions = std::shared_ptr<const std::vector<DrawingReviewQuestion>>;

// A chip per question ("<n>. <label>"), the current one selected; each chip calls onSelect unless disabled.
kit::ui::WidgetPtr drawingQuestionChips(const std::vector<DrawingReviewQuestion>& questions, int currentIndex,
                                        bool enabled,
                                        const std::function<void(const std::string&)>& onSelect);

class DrawingReviewPanel final : public kit::ui::StatelessWidget {
 public:
  struct Inputs {
    std::string locale;
    DrawingReviewQuestions questions;  // none: no questions
    std::optional<std::string> currentId;
    std::function<void(const std::string&)> onSelect;
    kit::ui::WidgetPtr questionBody;
    bool enabled = true;
    kit::ui::WidgetPtr workspaceSection;
    std::optional<std::string> unsavedNotice;
    std::optional<std::string> outlineNote;
    std::optional<std::string> statusTitle;
    bool groupedReview = false;
    std::optional<std::string> groupedHelp;
    int remaining = 0;
    bool dimensionsReady = false;
    bool canExportPrecise = false;
    kit::ui::WidgetPtr recognisedSection;
    // The chip row of drawingQuestionChips, when the caller keeps it across builds; none: made here.
    kit::ui::WidgetPtr questionChips;
  };
  explicit DrawingReviewPanel(Inputs inputs) : in(std::move(inputs)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  // The position of `currentId` among the questions; -1 when it is none of them.
  int currentIndex() const;
  const std::vector<DrawingReviewQuestion>& questions() const;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
