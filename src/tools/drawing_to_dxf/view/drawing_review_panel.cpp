// The guided review card.
#include "src/tools/drawing_to_dxf/view/drawing_review_panel.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/text_table.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

}  // namespace

// Turns one set of inputs into a widget tree: title and counter first, then a plain done line or
// the tinted question card, then the chips and the recognised section. The shown position is
// looked up again from the current id on each build, and -1 means no match; the step line,
// heading, buttons and chips each treat it in their own way. Controls that may not be used get an
// empty callback. Nothing here keeps a selection, so a press shows only after the caller builds
// the panel with a new current id.
ui::WidgetPtr drawingQuestionChips(const std::vector<DrawingReviewQuestion>& questions, int currentIndex,
                                   bool enabled, const std::function<void(const std::string&)>& onSelect) {
  ui::WidgetList chips;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const DrawingReviewQuestion& question = questions[i];
    std::function<void(bool)> chosen;
    if (enabled) {
      // The id is copied into the closure because the tap comes long after this loop. The bool is
      // ignored: whichever state the chip reports, its id is sent.
      chosen = [onSelect, id = question.id](bool) {
        if (onSelect) onSelect(id);
      };
    }
    // The key uses the id and the label uses the position, so a question keeps its key when the
    // ones before it are answered and its number drops.
    chips.push_back(ui::keyed<material::ChoiceChip>(
        Key("drawing-question-choice:" + question.id), std::to_string(i + 1) + ". " + question.label,
        material::ChipOptions{.selected = static_cast<int>(i) == currentIndex,
                              .onSelected = std::move(chosen)}));
  }
  return make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8});
}

// Hands out a static empty list when the pointer is null, so callers can loop and take a size
// without a null check and the reference stays valid.
const std::vector<DrawingReviewQuestion>& DrawingReviewPanel::questions() const {
  static const std::vector<DrawingReviewQuestion> none;
  return in.questions ? *in.questions : none;
}

// Linear search in which the first match wins; a missing current id and an unlisted one both give
// -1.
int DrawingReviewPanel::currentIndex() const {
  if (!in.currentId) return -1;
  for (std::size_t i = 0; i < questions().size(); ++i) {
    if (questions()[i].id == *in.currentId) return static_cast<int>(i);
  }
  return -1;
}

ui::WidgetPtr DrawingReviewPanel::build(ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const auto t = [&](std::string_view key) { return reconstructionText(key, in.locale); };
  const auto text = [](std::string key, std::string value, const ui::TextStyle& style) {
    return ui::keyed<ui::Text>(Key(std::move(key)), std::move(value), ui::TextOptions{.style = style});
  };
  const int index = currentIndex();
  const int count = static_cast<int>(questions().size());
  const bool hasQuestions = count > 0;
  // Makes a button callback that owns copies of onSelect and the id, so a press does not read this
  // panel again.
  const auto select = [this](std::string id) {
    return [onSelect = in.onSelect, id = std::move(id)] {
      if (onSelect) onSelect(id);
    };
  };

  ui::WidgetList children;
  children.push_back(
      make<ui::Text>(t("reviewQuestionsTitle"), ui::TextOptions{.style = theme.textTheme.titleMedium}));
  children.push_back(ui::SizedBox::ofHeight(4));
  children.push_back(
      make<ui::Text>(t("reviewGuidedHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
  children.push_back(ui::SizedBox::ofHeight(8));
  // In a grouped review the help text takes the counter's place and `remaining` is not shown.
  const std::string counter =
      in.groupedReview ? in.groupedHelp.value_or(t("reviewFourActionsHelp"))
                       : fillPlaceholder(t("remainingQuestions"), "count", std::to_string(in.remaining));
  children.push_back(text("drawing-review-remaining", counter, theme.textTheme.bodyMedium));
  if (in.outlineNote) {
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(text("drawing-review-outline-note", *in.outlineNote, theme.textTheme.bodySmall));
  }
  if (in.workspaceSection) {
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(in.workspaceSection);
  }
  children.push_back(ui::SizedBox::ofHeight(8));

  // A status title keeps the card even without questions, so a waiting tool can show its heading.
  // The unsaved notice and the question body live in the card, so this branch shows neither.
  if (!hasQuestions && !in.groupedReview && !in.statusTitle) {
    children.push_back(text(
        "drawing-review-done",
        t(in.dimensionsReady || in.canExportPrecise ? "workflowDimensionsReady" : "reviewStillNeedsCheck"),
        theme.textTheme.bodyMedium));
  } else {
    ui::WidgetList card;
    card.push_back(make<ui::Row>(ui::WidgetList{
        make<ui::Icon>("help", ui::IconOptions{.size = 20, .color = theme.colorScheme.primary}),
        ui::SizedBox::ofWidth(8),
        make<ui::Expanded>(
            make<ui::Text>(t("sketchQuestion"), ui::TextOptions{.style = theme.textTheme.titleSmall}))}));
    card.push_back(ui::SizedBox::ofHeight(4));
    // The stage number is fixed at 2, as the panel is not told the current stage.
    card.push_back(text("drawing-review-stage",
                        fillPlaceholder(fillPlaceholder(t("workflowStage"), "current", "2"), "title",
                                        reviewStageTitle(t("stepDimensions"))),
                        theme.textTheme.bodySmall));
    // Positions count from 0 and the text from 1: index 1 of 3 questions reads as 2 of 3. With -1
    // the line is left out.
    if (index >= 0 && !in.groupedReview) {
      card.push_back(
          text("drawing-review-step-number",
               fillPlaceholder(fillPlaceholder(t("reviewStepNumber"), "current", std::to_string(index + 1)),
                               "total", std::to_string(count)),
               theme.textTheme.bodySmall));
    }
    if (in.unsavedNotice) {
      ui::TextStyle bold = theme.textTheme.bodyMedium;
      bold.fontWeight = 700;
      card.push_back(ui::SizedBox::ofHeight(4));
      card.push_back(text("drawing-unsaved-notice", *in.unsavedNotice, bold));
    }
    card.push_back(ui::SizedBox::ofHeight(8));
    if (hasQuestions || in.statusTitle) {
      std::string heading;
      // Order of precedence: status title, grouped title, current question's label, then the
      // prompt to choose one.
      if (in.statusTitle)
        heading = *in.statusTitle;
      else if (in.groupedReview)
        heading = t("reviewFlowTitle");
      else
        heading = index >= 0 ? questions()[static_cast<std::size_t>(index)].label : t("reviewChooseQuestion");
      card.push_back(text("drawing-current-question", heading, theme.textTheme.titleSmall));
      if (in.questionBody) {
        card.push_back(ui::SizedBox::ofHeight(8));
        card.push_back(in.questionBody);
      }
    } else {
      // Reached only by a grouped review with neither questions nor a status title, since the
      // outer condition has taken the ungrouped case.
      card.push_back(text("drawing-review-readiness",
                          t(in.canExportPrecise ? "reviewReady" : "reviewStillNeedsCheck"),
                          theme.textTheme.bodyMedium));
    }
    if (!in.groupedReview && hasQuestions) {
      const bool previous = in.enabled && index > 0;
      // With index -1 and three questions, -1 < 2 holds, so Next is on and leads to position 0. At
      // index 2, 2 < 2 fails and Next is off.
      const bool next = in.enabled && index < count - 1;
      card.push_back(ui::SizedBox::ofHeight(8));
      // The neighbour is read only when its flag is true, which keeps index - 1 and index + 1
      // inside the list.
      card.push_back(make<ui::Row>(ui::WidgetList{
          ui::keyed<material::OutlinedButton>(
              Key("drawing-review-previous"), t("reviewPrevious"),
              material::ButtonOptions{
                  .onPressed = previous ? select(questions()[static_cast<std::size_t>(index - 1)].id)
                                        : std::function<void()>()}),
          ui::SizedBox::ofWidth(8),
          ui::keyed<material::FilledButton>(
              Key("drawing-review-next"), t("reviewNext"),
              material::ButtonOptions{.onPressed =
                                          next ? select(questions()[static_cast<std::size_t>(index + 1)].id)
                                               : std::function<void()>()})}));
    }
    children.push_back(
        ui::keyed<material::Card>(Key("drawing-question-card"), reviewColumn(std::move(card)),
                                  material::CardOptions{.color = theme.colorScheme.primaryContainer,
                                                        .margin = ui::EdgeInsets{},
                                                        .padding = ui::EdgeInsets::all(12)}));
  }

  // One question needs no chips, as there is nothing to switch to.
  if (!in.groupedReview && count >= 2) {
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(make<ui::Text>(t("sketchNext"), ui::TextOptions{.style = theme.textTheme.labelLarge}));
    children.push_back(ui::SizedBox::ofHeight(4));
    // A chip row kept by the caller is used as it is, so its selection and enabled state must
    // already match these inputs.
    children.push_back(in.questionChips ? in.questionChips
                                        : drawingQuestionChips(questions(), index, in.enabled, in.onSelect));
  }
  if (in.recognisedSection) {
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(in.recognisedSection);
  }
  return ui::keyed<material::Card>(Key("drawing-guided-review"), reviewColumn(std::move(children)),
                                   material::CardOptions{.padding = ui::EdgeInsets::all(16)});
}

}  // namespace talvaris::drawing_to_dxf
