// The reconstruction review screen.
#include "src/tools/drawing_to_dxf/view/reconstruction_input.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/reused_widgets.h"
#include "kit/ui/semantics.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/visibility.h"
#include "kit/ui/wrap.h"
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_import_draft.h"
#include "src/tools/drawing_to_dxf/view/drawing_metadata_editor.h"
#include "src/tools/drawing_to_dxf/view/drawing_model_preview.h"
#include "src/tools/drawing_to_dxf/view/drawing_question_editor.h"
#include "src/tools/drawing_to_dxf/view/drawing_readings_review.h"
#include "src/tools/drawing_to_dxf/view/drawing_review_panel.h"
#include "src/tools/drawing_to_dxf/view/drawing_review_state.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/drawing_to_dxf/view/drawing_visual_workspace.h"
#include "src/tools/drawing_to_dxf/view/geometry_binding_editor.h"
#include "src/tools/drawing_to_dxf/view/geometry_inspection.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/geometry_value_inspection.h"
#include "src/tools/drawing_to_dxf/view/grouped_review_supports.h"
#include "src/tools/drawing_to_dxf/view/hole_pattern_review.h"
#include "src/tools/drawing_to_dxf/view/parts_summary.h"
#include "src/tools/drawing_to_dxf/view/reconstruction_result.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/drawing_to_dxf/view/shape_form.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

// Builds the drawing review screen and joins its widgets to DrawingReviewState, which holds the
// document, the stage and the edit locks. Data goes down in build, where the stage picks which
// blocks appear; user actions come back through callbacks that call the state, and the state
// answers through the Effects functions, which rebuild the screen, open tiles or raise scroll
// tokens. Editors are keyed by form generation and document identity, and they report changes
// under an owner name that must match the one asked of mayEdit. The free functions here turn
// service issues into text and form the guide's address.
std::string drawingGuideUri(const std::string& languageCode, const std::string& host) {
  const std::string prefix = languageCode == "en" || languageCode == "de" ? "/" + languageCode : "";
  return "https://" + host + prefix + "/narzedzia/szkic-cad";
}

bool openDrawingGuide(const std::string&) {
  return false;
}

// Turns service issues into lines for the user, in the order they came. Issues are compared by
// their finished text, so two codes with the same wording give one line. The result is never
// empty: an empty list, or one with unknown codes only, yields the general service error.
std::vector<std::string> drawingRefusalLines(const std::vector<ToolValidationIssue>& issues,
                                             const std::string& locale) {
  std::vector<std::string> lines;
  for (const ToolValidationIssue& issue : issues) {
    std::string line;
    // The execution messages are tried first, so a code known there does not reach the prefix test
    // below.
    if (std::optional<std::string> key = executionMessageKey(issue.failureCode)) {
      line = reconstructionText(*key, locale);
    } else if (issue.failureCode.starts_with("drawing.reconstruct.")) {
      line = reconstructionText(reconstructCodeKey(issue.failureCode), locale);
    } else {
      // An unknown code adds no line, so raw codes are not shown to the user.
      continue;
    }
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
  }
  if (lines.empty()) lines.push_back(reconstructionText("serviceError", locale));
  return lines;
}

namespace {

using namespace screen_names;
using geometry::GeometryDocument;
using Layer = DrawingReviewState::Layer;

// Indexed by the stage number, 0 to 3. The order is fixed by the code below, which compares stages
// with plain numbers: 1 shows the questions, 2 the part data and 3 the export.
constexpr const char* kSteps[] = {"stepSource", "stepDimensions", "stepPart", "stepExport"};

// Works on its own copy of the style, so the theme's text style is left as it was.
ui::TextStyle colored(ui::TextStyle style, ui::Color color) {
  style.color = color;
  return style;
}

// Takes no pointer input and no focus while locked.
ui::WidgetPtr locked(bool lock, ui::WidgetPtr child) {
  // The same two wrappers are built whether locked or not and only their flags differ, so the tree
  // around the child keeps its shape when the lock changes.
  return make<ui::IgnorePointer>(
      lock, make<ui::FocusScope>(std::move(child),
                                 ui::FocusScope::Options{.active = !lock, .trapsTraversal = false}));
}

// Owns the review state and the few things that belong to the screen alone: tile controllers,
// scroll tokens and kept widgets. Nearly all callbacks capture `this`, so work that runs after a
// frame or a dialog must hold the object through retain().
class ReconstructionInputState final : public ui::State<ReconstructionInput> {
 public:
  // ready_ is set last, so a change reported while the review state is being constructed does not
  // ask for a rebuild; the first build follows anyway. An importer given by the widget wins over
  // the one created here.
  void initState() override {
    auto draft = std::make_shared<DrawingImportDraft>(widget().in.importer ? widget().in.importer
                                                                           : createDrawingImporter());
    state_ = std::make_unique<DrawingReviewState>(widget().in.binding, effects(), std::move(draft));
    ready_ = true;
  }

  // Kept parts are dropped first, because they may have been built from the former widget's
  // inputs. The new binding then goes to the review state, which stays the same object, so the
  // user's place in the review is not lost by a new widget.
  void didUpdateWidget(const ReconstructionInput&) override {
    reused_.clear();
    state_->update(widget().in.binding);
  }

  // Inherited values such as the theme are not part of the kept parts' signatures, so a change
  // there has to empty the cache.
  void didChangeDependencies() override { reused_.clear(); }

  // ready_ goes down before the state is disposed, so a change it reports on the way out does not
  // reach setState.
  void dispose() override {
    ready_ = false;
    state_->dispose();
  }

  ui::WidgetPtr build(ui::BuildContext& context) override;

 private:
  // The functions through which the review state acts on the screen. They capture `this`, which is
  // sound because this object owns the state that holds them. Most steps wait for the next frame,
  // since the tile or card they aim at may only appear in the build that the same change causes.
  DrawingReviewState::Effects effects() {
    return {.onChanged = [this] { refresh(); },
            .scrollToQuestion = [this] { setState([&] { ++questionToken_; }); },
            .scrollToReview =
                [this](const std::string&) { later([this] { setState([&] { ++reviewToken_; }); }); },
            .openFeatureEditor =
                [this](const std::string& id) {
                  // Two frames are needed: after the first the selected feature's tile exists and
                  // can be expanded, and after the second its form is laid out and can take the
                  // focus.
                  later([this, id] {
                    // The user may have chosen another feature in the meantime; then the old one's
                    // editor is left closed.
                    if (state_->selectedFeatureId() != id) return;
                    featureTile(id)->expand();
                    later([this, id] { state_->raiseEditorFocus(id); });
                  });
                },
            .scrollToTop = [this] { later([this] { setState([&] { ++topToken_; }); }); },
            .expandSourceTile = [this] { later([this] { sourceTile_->expand(); }); },
            .confirmReplacement = [this](bool reset) { return confirm(reset); },
            .collapseTiles =
                [this] {
                  // Covers the controllers of all features met so far, including those whose tile
                  // is not in the present build.
                  for (auto& [id, tile] : featureTiles_) tile->collapse();
                  manualTile_->collapse();
                  newShapeTile_->collapse();
                },
            .groupedReview =
                [](const Json& document) {
                  return drawingGroupedReview(document) != DrawingGroupedReview::none;
                }};
  }

  // Asks for a rebuild with an empty change, as the data itself lives in the review state. Before
  // initState ends and after dispose begins this does nothing.
  void refresh() {
    if (ready_ && mounted()) setState([] {});
  }

  // Runs a step after the coming frame. The captured `self` keeps this object alive until then,
  // and the checks skip the step if the screen was taken down in the meantime. Both are needed:
  // one guards the memory, the other the meaning of the step.
  void later(std::function<void()> step) {
    auto self = retain();
    ui::frameSchedulerOf(context()).addPostFrameCallback([this, self, step = std::move(step)](kit::Duration) {
      if (mounted() && ready_) step();
    });
  }

  // Gives the same controller for the same feature id in every build, creating it on first use, so
  // a tile can be opened from outside the build. The returned reference stays valid when more are
  // added, because std::map does not move its elements.
  const std::shared_ptr<material::ExpansionTileController>& featureTile(const std::string& id) {
    auto found = featureTiles_.find(id);
    if (found == featureTiles_.end())
      found = featureTiles_.emplace(id, std::make_shared<material::ExpansionTileController>()).first;
    return found->second;
  }

  std::string t(const std::string& key) const { return reconstructionText(key, widget().in.locale); }

  // Help text for the review panel. Readings get none, while the default branch covers both source
  // readings and a document with no grouped review.
  std::optional<std::string> groupedHelp(const Json& document) const {
    switch (drawingGroupedReview(document)) {
      case DrawingGroupedReview::holePattern:
        return t("patternHelp");
      case DrawingGroupedReview::readings:
        return std::nullopt;
      default:
        return t("reviewAllReadingsHelp");
    }
  }

  // The first grouped review that takes the document, keyed by the form generation and the revision.
  ui::WidgetPtr groupedReview(const GeometryDocument& document) {
    DrawingReviewState& s = *state_;
    // The three grouped reviews share the owner name "readings-review", also used by the pattern
    // editor in build, so they count as one editor for the edit lock.
    const bool may = s.mayEdit("readings-review");
    // Part of the widget key: generation 2 of document "d" at revision 5 gives "2:d:5". A new
    // revision or form generation therefore gets a fresh editor and not one still holding entries
    // for the former document.
    const std::string identity = std::to_string(s.formGeneration()) + ":" +
                                 std::string(document.documentId()) + ":" +
                                 std::to_string(document.revision());
    // One inputs object serves all three widgets. It is moved in whichever case is taken, and
    // those cases return at once, so it is not used after the move.
    DrawingHolePatternReview::Inputs in{
        .document = document.document(),
        .locale = widget().in.locale,
        .submit = submitFutureIf(may),
        .onChanged = [this] { state_->changed("readings-review"); },
        .onHighlight = [this](const std::string& f, const std::string& p,
                              const std::optional<std::string>&) { state_->highlight(f, p); }};
    switch (drawingGroupedReview(document.document())) {
      case DrawingGroupedReview::holePattern:
        return locked(!may,
                      ui::keyed<DrawingHolePatternReview>(Key("hole-pattern:" + identity), std::move(in)));
      case DrawingGroupedReview::readings:
        return locked(!may,
                      ui::keyed<DrawingReadingsReview>(Key("readings-review:" + identity), std::move(in)));
      case DrawingGroupedReview::sourceReadings:
        return locked(
            !may, ui::keyed<DrawingSourceReadingsReview>(Key("source-readings:" + identity), std::move(in)));
      case DrawingGroupedReview::none:
        break;
    }
    // Null tells reviewArea that there is nothing to add.
    return nullptr;
  }

  // Gives an empty function when editing is not allowed, so an editor receives no way to submit,
  // in addition to the lock drawn around it.
  std::function<void(const Json&)> submitIf(bool allowed) {
    if (!allowed) return {};
    return [this](const Json& envelope) { state_->submit(envelope); };
  }
  // Like submitIf, but hands back the future of submitAndSettle, for editors that wait until their
  // submission has settled.
  std::function<kit::Future<void>(const Json&)> submitFutureIf(bool allowed) {
    if (!allowed) return {};
    return [this](const Json& envelope) { return state_->submitAndSettle(envelope); };
  }

  // Asks before work is replaced; `reset` selects the wording for a new drawing over that for a
  // new source. Only the accept button gives true. Closing the dialog without an answer gives an
  // empty optional, which counts as a refusal.
  kit::Future<bool> confirm(bool reset) {
    // Held in the coroutine's frame, so this object outlives the wait for the answer even if the
    // screen goes away.
    auto self = retain();
    // Copied, because the widget may be replaced while the dialog is open. The lambda below takes
    // its own copy for the same reason.
    const std::string locale = widget().in.locale;
    const auto text = [locale](const char* key) { return reconstructionText(key, locale); };
    material::Route::Builder builder = [text, reset](ui::BuildContext& c) -> ui::WidgetPtr {
      // The buttons close the dialog through the context it was built with, not through that of
      // the review screen.
      ui::BuildContext* at = &c;
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .title = text(reset ? "newDrawingConfirm" : "sourceReplaceTitle"),
          .contentText = text(reset ? "newDrawingBody" : "sourceReplaceBody"),
          .actions = {
              ui::keyed<material::TextButton>(
                  Key("drawing-replace-cancel"), text("draftCancel"),
                  material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); }}),
              ui::keyed<material::FilledButton>(
                  Key("drawing-replace-accept"), text(reset ? "newDrawing" : "sourceReplaceAccept"),
                  material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); }})}});
    };
    const std::optional<bool> answer = co_await material::showDialog<bool>(context(), std::move(builder));
    co_return answer == true;
  }

  // Shows the guide's address as selectable text in a dialog. The result of openDrawingGuide is
  // not used, so the dialog appears in either case.
  void showGuide() {
    // Keeps the language part of the locale: "en-US" and "en_US" become "en", and a locale with no
    // separator is taken whole, since substr then runs to the end. With "de" the address gets the
    // path prefix "/de", with "pl" none.
    const std::string language = widget().in.locale.substr(0, widget().in.locale.find_first_of("-_"));
    (void)openDrawingGuide(language);
    const std::string address = drawingGuideUri(language, widget().in.guideHost);
    const std::string title = t("guide");
    material::Route::Builder builder = [title, address](ui::BuildContext&) -> ui::WidgetPtr {
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .title = title,
          .content = ui::keyed<material::SelectableText>(Key("drawing-guide-address"), address)});
    };
    // The future is passed as a parameter and not captured. Parameters are moved into the
    // coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement, before the dialog closes.
    kit::spawn([](kit::Future<std::optional<bool>> shown) -> kit::Future<void> {
      co_await shown;
    }(material::showDialog<bool>(context(), std::move(builder))));
  }

  ui::WidgetPtr header(const material::ThemeData& theme);
  ui::WidgetPtr sourceControls();
  ui::WidgetPtr refusalCard(const material::ThemeData& theme);
  ui::WidgetPtr reviewArea(const GeometryDocument& document, const material::ThemeData& theme);
  ui::WidgetPtr recognisedColumn(const GeometryDocument& document, const material::ThemeData& theme);
  ui::WidgetPtr workspaceColumn(const GeometryDocument& document, const material::ThemeData& theme);
  ui::WidgetPtr statusBlock(const GeometryDocument& document, const material::ThemeData& theme);
  ui::WidgetPtr sheetCard(const GeometryDocument& document);
  ui::WidgetPtr exportBlock(const GeometryDocument& document, const material::ThemeData& theme);
  ui::WidgetPtr questionCard(const Json& question, const GeometryDocument& document,
                             const material::ThemeData& theme);

  // A signature of what a kept part shows for the current document: its content, the language, the
  // state's enabled flags.
  std::string keptSignature() const;
  // Whether the document has a hole on a rectangle a placement can be picked for; an outline corner.
  struct DocumentFacts {
    std::string documentHash;
    bool holeEligible = false;
    bool outlineCorner = false;
  };
  const DocumentFacts& facts(const GeometryDocument& document);

  // Created in initState and kept until this object is destroyed, so callbacks and references
  // taken during a build may rely on it.
  std::unique_ptr<DrawingReviewState> state_;
  // The parts a keystroke elsewhere leaves as they were (the question chips, the feature chips, the
  // summaries), kept across builds.
  ui::ReusedWidgets reused_;
  // The result for the last document asked about, recognised by its hash; see facts().
  DocumentFacts facts_;
  // True between the end of initState and the start of dispose. refresh() and later() do nothing
  // outside that span.
  bool ready_ = false;
  // These three counters are handed to the RevealOnShow widgets. Raising one requests a scroll;
  // the value itself has no meaning, so a repeated request for the same place still counts as new.
  int topToken_ = 0;
  int reviewToken_ = 0;
  int questionToken_ = 0;
  // Controllers live here and not in build, because the effects expand and collapse tiles between
  // builds.
  std::shared_ptr<material::ExpansionTileController> manualTile_ =
      std::make_shared<material::ExpansionTileController>();
  std::shared_ptr<material::ExpansionTileController> newShapeTile_ =
      std::make_shared<material::ExpansionTileController>();
  std::shared_ptr<material::ExpansionTileController> sourceTile_ =
      std::make_shared<material::ExpansionTileController>();
  // Entries are added on first use and not removed, so a feature that disappears and comes back
  // finds the same controller.
  std::map<std::string, std::shared_ptr<material::ExpansionTileController>> featureTiles_;
};

// The part common to the keys of all kept widgets; callers append what is special to theirs. With
// editing allowed and nothing unsaved it ends in "e-". A value that a kept part shows or that
// decides its callbacks must be in the signature, or the part goes on showing the old one.
std::string ReconstructionInputState::keptSignature() const {
  const DrawingReviewState& s = *state_;
  std::string out = widget().in.locale + "\n";
  if (s.document()) out += std::string(s.document()->documentHash());
  out += s.canEdit() ? "e" : "-";
  out += s.unsavedChanges() ? "u" : "-";
  return out;
}

const ReconstructionInputState::DocumentFacts& ReconstructionInputState::facts(
    const GeometryDocument& document) {
  // Several blocks ask for the facts in one build, so the features are walked once per document
  // hash.
  if (facts_.documentHash == document.documentHash()) return facts_;
  // Both flags start from false again, since the loop below can only switch them on.
  facts_ = DocumentFacts{.documentHash = std::string(document.documentHash())};
  const Json& doc = document.document();
  for (const Json& f : doc["features"].elements()) {
    const Json& kind = f["kind"];
    // Corners are features of their own with the role "outer"; one fillet or chamfer is enough to
    // bring up the outline note.
    facts_.outlineCorner = facts_.outlineCorner || (f["role"] == Json("outer") &&
                                                    (kind == Json("fillet") || kind == Json("chamfer")));
    // Only a hole, circle or slot in the role of a hole can be placed, and a rejected one no
    // longer counts.
    if (f["role"] != Json("hole") ||
        !(kind == Json("hole") || kind == Json("circle") || kind == Json("slot")) ||
        f["options"]["rejected"] == Json(true))
      continue;
    // The distance is measured to an edge of the base, so the base must be a rectangle that has
    // not been rejected. In a plate of 120 x 80 a circle based on that rectangle qualifies; the
    // same circle on a polygon does not.
    const Json& base = drawingFeatureById(doc, f["baseFeatureId"]);
    if (base["kind"] == Json("rectangle") && base["options"]["rejected"] != Json(true))
      facts_.holeEligible = true;
  }
  return facts_;
}

// Title card with the current stage and four chips to jump between stages. The stage line is a
// live region, so a screen reader can announce a change of stage without the focus moving there.
ui::WidgetPtr ReconstructionInputState::header(const material::ThemeData& theme) {
  const DrawingReviewState& s = *state_;
  const int stage = s.stage();
  const std::string title = reviewStageTitle(t(kSteps[stage]));
  std::string line = t("workflowStage");
  // 9 and 7 are the lengths of the two placeholders. Each translation of this text must contain
  // both: find would otherwise give npos, and replace throws for a position past the end. Stage 1
  // is shown as "2".
  line.replace(line.find("{current}"), 9, std::to_string(stage + 1));
  line.replace(line.find("{title}"), 7, title);
  ui::WidgetList chips;
  for (int i = 0; i < 4; ++i) {
    // Unsaved changes block all four chips, so leaving a stage cannot drop them. Without a
    // document only the source stage can be chosen, since the others have nothing to show.
    const bool enabled = s.canEdit() && !s.unsavedChanges() && (i == 0 || s.document());
    chips.push_back(ui::keyed<material::ChoiceChip>(
        Key("drawing-stage:" + std::to_string(i)), t(kSteps[i]),
        material::ChipOptions{
            .selected = i == stage,
            .onSelected = enabled ? std::function<void(bool)>([this, i](bool) { state_->selectStage(i); })
                                  : std::function<void(bool)>()}));
  }
  ui::WidgetList column{
      make<ui::Text>(t("editorTitle"), ui::TextOptions{.style = theme.textTheme.titleLarge}),
      ui::SizedBox::ofHeight(8),
      make<ui::Text>(t("editorHelp"), ui::TextOptions{.style = theme.textTheme.bodyMedium}),
      ui::SizedBox::ofHeight(12),
      make<ui::Semantics>(
          ui::SemanticsProperties{.identifier = "drawing-stage-line", .label = line, .liveRegion = true},
          ui::keyed<ui::Text>(Key("drawing-stage-line"), line,
                              ui::TextOptions{.style = theme.textTheme.titleSmall})),
      ui::SizedBox::ofHeight(8),
      make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
  // The scrollToTop effect raises this token, which makes the card the target of a scroll to the
  // top of the screen.
  return make<material::RevealOnShow>(
      ui::keyed<material::Card>(Key("drawing-stage-card"), reviewColumn(std::move(column)),
                                material::CardOptions{.padding = ui::EdgeInsets::all(16)}),
      topToken_);
}

// Used in two places of build: directly when there is no document, and inside a tile when there is
// one. The two conditions exclude each other, so the keys below occur once in a build.
ui::WidgetPtr ReconstructionInputState::sourceControls() {
  const DrawingReviewState& s = *state_;
  ui::WidgetList children;
  const bool available = s.importAvailable();
  // An empty function stands for a disabled button throughout this class. The pick runs as a
  // spawned task, and its progress comes back through picking() in a later build.
  children.push_back(ui::keyed<material::OutlinedButton>(
      Key("drawing-choose"), t("choose"),
      material::ButtonOptions{.onPressed = s.canEdit() && available
                                               ? std::function<void()>([this] { kit::spawn(state_->pick()); })
                                               : std::function<void()>(),
                              .icon = make<ui::Icon>("upload", ui::IconOptions{.size = 18})}));
  // The reason is put next to the button, so it does not stay disabled without an explanation.
  if (!available) {
    children.push_back(ui::SizedBox::ofHeight(4));
    children.push_back(ui::keyed<ui::Text>(Key("drawing-import-unavailable"), t("sourceImportUnavailable")));
  }
  if (s.picking()) children.push_back(make<material::LinearProgressIndicator>());
  return reviewColumn(std::move(children));
}

// Shown when the binding carries issues. drawingRefusalLines gives at least one line, so the card
// is not left with a title alone even if all codes are unknown.
ui::WidgetPtr ReconstructionInputState::refusalCard(const material::ThemeData& theme) {
  ui::WidgetList lines{make<ui::Text>(
      t("operationFailedTitle"),
      ui::TextOptions{.style = colored(theme.textTheme.titleSmall, theme.colorScheme.onErrorContainer)})};
  for (const std::string& line : drawingRefusalLines(widget().in.binding.issues, widget().in.locale)) {
    lines.push_back(ui::SizedBox::ofHeight(4));
    lines.push_back(make<ui::Text>(
        line,
        ui::TextOptions{.style = colored(theme.textTheme.bodyMedium, theme.colorScheme.onErrorContainer)}));
  }
  return make<ui::Semantics>(
      ui::SemanticsProperties{.identifier = "drawing-service-refusal", .liveRegion = true},
      ui::keyed<material::Card>(Key("drawing-service-refusal"), reviewColumn(std::move(lines)),
                                material::CardOptions{.color = theme.colorScheme.errorContainer,
                                                      .padding = ui::EdgeInsets::all(16)}));
}

// One question's editor, used for the current question in the review area and for source-detail
// questions at the export. Callers wrap it in locked() with the same "question:" owner it uses
// here. The callbacks copy the ids, as the question and document references do not outlast the
// build.
ui::WidgetPtr ReconstructionInputState::questionCard(const Json& question, const GeometryDocument& document,
                                                     const material::ThemeData&) {
  DrawingReviewState& s = *state_;
  const std::string id = reviewJsonText(question["id"]);
  // The name under which mayEdit and changed() know this editor. If the two strings differed, the
  // editor's own change could lock it out.
  const std::string owner = "question:" + id;
  const std::string featureId = reviewJsonText(question["featureId"]);
  const std::string parameter = reviewJsonText(question["parameter"]);
  // A preview is taken only for the document this build showed.
  const std::string builtId(document.documentId());
  const std::int64_t builtRevision = document.revision();
  // The key holds form generation, document id, revision and question id, so moving to another
  // question or revision starts with empty fields.
  return ui::keyed<DrawingQuestionEditor>(
      Key("question-editor:" + std::to_string(s.formGeneration()) + ":" + builtId + ":" +
          std::to_string(builtRevision) + ":" + id),
      DrawingQuestionEditor::Inputs{
          .document = document.document(),
          .question = question,
          .locale = widget().in.locale,
          .onSubmit = submitFutureIf(s.mayEdit(owner)),
          .onFocus = [this, featureId, parameter] { state_->highlight(featureId, parameter, true, true); },
          .onChanged = [this, owner] { state_->changed(owner); },
          .onEvidence =
              [this](const std::optional<std::string>&) {
                state_->setLayer(DrawingReviewState::Layer::original, true);
              },
          .placementPreview = s.placementPreview(),
          .onPlacementPreviewChanged =
              [this, builtId, builtRevision](const DrawingPlacementPreview& preview) {
                // The document is tested before it is compared, because by the time the editor
                // reports there may be none. Late reports are dropped without a message.
                const auto& d = state_->document();
                if (d && d->documentId() == builtId && d->revision() == builtRevision)
                  state_->placementPreviewChanged(preview);
              },
          .onPlacementPick = [this, featureId] { state_->startPlacementPick(featureId); },
          .bindingGeneration = s.bindingGeneration()});
}

// Lists what was recognised: a chip per feature, then the selected one's detail line, measured
// values and form. With no selection or an unknown one the column ends after the chips and any
// notices.
ui::WidgetPtr ReconstructionInputState::recognisedColumn(const GeometryDocument& document,
                                                         const material::ThemeData& theme) {
  DrawingReviewState& s = *state_;
  const Json& doc = document.document();
  ui::WidgetList children{
      make<ui::Text>(t("reviewRecognizedTitle"), ui::TextOptions{.style = theme.textTheme.titleSmall}),
      make<ui::Text>(t("reviewRecognizedHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}),
      ui::SizedBox::ofHeight(8)};
  const std::optional<std::string>& selectedId = s.selectedFeatureId();
  // The selected id is added to the signature because the chips show it. The trailing "+" or "-"
  // keeps no selection apart from a selection whose id is empty.
  children.push_back(reused_.get(
      "feature-chips", keptSignature() + "\n" + selectedId.value_or("") + (selectedId ? "+" : "-"), [&] {
        ui::WidgetList chips;
        bool outlineSeen = false;
        for (const Json& f : doc["features"].elements()) {
          const std::string id = reviewJsonText(f["id"]);
          std::string label;
          if (f["role"] == Json("outer")) {
            // The outline gets a single chip. Outer features with a base, such as rounded corners,
            // belong to it and are passed over, and so is a second outline. A passed-over corner
            // does not set outlineSeen, so the order of features does not matter.
            if (outlineSeen || f["baseFeatureId"].isString()) continue;
            outlineSeen = true;
            label = t("sketchOutline");
          } else {
            label = drawingFeatureLabel(doc, f, widget().in.locale);
          }
          chips.push_back(ui::keyed<material::ChoiceChip>(
              Key("drawing-feature-chip:" + id), label,
              material::ChipOptions{.selected = selectedId == id,
                                    .onSelected = s.canEdit() ? std::function<void(bool)>([this, id](bool) {
                                      state_->selectFeature(id);
                                    })
                                                              : std::function<void(bool)>()}));
        }
        return make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8});
      }));
  // A missing selection is carried on as JSON null, so the code below needs just one test for
  // "nothing selected".
  const Json& selected =
      s.selectedFeatureId() ? drawingFeatureById(doc, Json(*s.selectedFeatureId())) : reviewNull();
  if (const auto& sketch = s.sketchSelection()) {
    // A corner wins over an edge when both are set. Indexes count from zero and the text from one,
    // so vertex 0 is shown as number 1.
    const std::size_t index = sketch->vertexIndex.value_or(sketch->segmentIndex.value_or(0));
    std::string line = t(sketch->vertexIndex ? "sketchVertex" : "sketchEdge") + " " +
                       std::to_string(index + 1) + " \u00b7 " +
                       (selected.isNull() ? "" : t(reviewJsonText(selected["kind"])));
    children.push_back(ui::keyed<ui::Text>(Key("drawing-selection-detail"), line));
  }
  // Tells the user that unsaved entries are in the way and offers the road back to the editor that
  // holds them.
  if (s.unsavedNotice()) {
    children.push_back(ui::keyed<material::Card>(
        Key("drawing-unsaved-banner"),
        reviewColumn({make<ui::Text>(t("sketchUnsaved")),
                      ui::keyed<material::TextButton>(
                          Key("drawing-return-edit"), t("sketchReturnEdit"),
                          material::ButtonOptions{.onPressed = [this] { state_->returnToEditor(); }})}),
        material::CardOptions{.color = theme.colorScheme.secondaryContainer,
                              .padding = ui::EdgeInsets::all(8)}));
  }
  if (!selected.isNull()) {
    const std::string id = reviewJsonText(selected["id"]);
    if (selected["parameters"].isObject()) {
      // Shows measurements only: names outside the six listed, values that are not numbers and
      // rejected readings are skipped. Members come in the document's order, not in that of the
      // list.
      for (const kit::JsonMember& p : selected["parameters"].members()) {
        static const char* kShown[] = {"length", "angle", "width", "height", "radius", "diameter"};
        if (std::find_if(std::begin(kShown), std::end(kShown), [&](const char* n) { return p.key == n; }) ==
                std::end(kShown) ||
            !p.value["value"].isNumber() || p.value["reviewStatus"] == Json("rejected"))
          continue;
        // A width of 120 with the unit "mm" gives the translated name, ": ", the number written
        // for the locale and " mm". Without a text unit the number stands alone.
        std::string line =
            t(std::string(p.key)) + ": " + geometryPreviewNumber(p.value["value"], widget().in.locale);
        if (p.value["unit"].isString()) line += " " + std::string(p.value["unit"].asString());
        children.push_back(
            ui::keyed<ui::Text>(Key("drawing-feature-value-line:" + std::string(p.key)), line));
      }
    }
    // The owner carries the feature id, so unsaved entries in one feature's form are told apart
    // from those of another.
    const bool may = s.mayEdit("feature:" + id);
    ShapeForm::Inputs form{
        .document = doc,
        .feature = selected,
        .existing = true,
        .locale = widget().in.locale,
        .onSubmit = submitIf(may),
        .onChanged = [this, id] { state_->changed("feature:" + id); },
        .onFocus = [this](const std::string& parameter) { state_->highlight(std::nullopt, parameter); },
        .focusParameter = s.selectedParameter(),
        .focusRequest = s.editorFocusRequest(),
        .bindingGeneration = s.bindingGeneration()};
    // Includes the revision, so after an accepted change the form is filled from the new document
    // and not from what was typed before.
    const std::string formKey = "feature-form:" + std::to_string(s.formGeneration()) + ":" +
                                std::string(document.documentId()) + ":" +
                                std::to_string(document.revision()) + ":" + id;
    // The tile uses the controller that openFeatureEditor expands, while maintainState keeps the
    // form and its entries when the tile is closed. The lock lies inside the tile, so a locked
    // form can still be opened and read.
    children.push_back(ui::keyed<material::ExpansionTile>(
        Key("drawing-advanced:" + id), t("sketchEditSelection"),
        ui::WidgetList{locked(!may, ui::keyed<ShapeForm>(Key(formKey), std::move(form)))},
        material::ExpansionTileOptions{.controller = featureTile(id), .maintainState = true}));
  }
  return reviewColumn(std::move(children));
}

// The drawing workspace with the placement tool. It appears inside the review panel at stage 1 and
// directly on the page at stages 2 and 3. Picking goes in two steps, first the hole and then the
// edge, and the instruction follows from whether a placement feature is already known.
ui::WidgetPtr ReconstructionInputState::workspaceColumn(const GeometryDocument& document,
                                                        const material::ThemeData& theme) {
  DrawingReviewState& s = *state_;
  // The tool is offered only if at least one hole can be placed; otherwise a pick could not be
  // completed.
  const bool holeEligible = facts(document).holeEligible;
  const std::optional<DrawingPlacementPreview>& preview = s.placementPreview();
  // Text for the drawn dimension: "15 mm" once a value is entered, and "? mm" while there is no
  // preview or its value is still empty.
  const std::string distance = (preview && !preview->value.empty() ? preview->value : "?") + " mm";
  ui::WidgetList tools{ui::keyed<material::OutlinedButton>(
      Key("drawing-dimension-tool"), t("placementPick"),
      material::ButtonOptions{.onPressed = s.canEdit() && holeEligible ? std::function<void()>([this] {
                                state_->startPlacementPick();
                              })
                                                                       : std::function<void()>(),
                              .icon = make<ui::Icon>("straighten", ui::IconOptions{.size = 18})})};
  // The way out does not depend on canEdit, so a pick that was started can be left even if editing
  // has been blocked since.
  if (s.placementPicking()) {
    tools.push_back(ui::keyed<material::TextButton>(
        Key("drawing-dimension-cancel"), t("placementPickCancel"),
        material::ButtonOptions{.onPressed = [this] { state_->cancelPlacementPick(); }}));
  }
  ui::WidgetList children{make<ui::Wrap>(std::move(tools), ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
  if (s.placementPicking()) {
    children.push_back(
        ui::keyed<ui::Text>(Key("drawing-dimension-instruction"),
                            t(s.placementFeatureId() ? "placementPickEdge" : "placementPickHole")));
  }
  // The state holds a text key, not a finished message, so the error follows the current language.
  if (s.placementError()) {
    children.push_back(ui::keyed<ui::Text>(
        Key("drawing-dimension-error"), t(*s.placementError()),
        ui::TextOptions{.style = colored(theme.textTheme.bodyMedium, theme.colorScheme.error)}));
  }
  std::string label = t("placementPick");
  // Describes the preview for assistive technology: how it is measured, to which edge, and the
  // distance. The edge name forms the text key, so "right" needs a text under
  // "placementEdge_right".
  if (preview) {
    label = t(preview->reference == "center" ? "placementCenterEdge" : "placementEdgeEdge") + " \u00b7 " +
            t("placementEdge_" + preview->edge) + " \u00b7 " + distance;
  }
  // A pick or a preview change is taken only for the document this build showed.
  const std::string builtId(document.documentId());
  const std::int64_t builtRevision = document.revision();
  const std::optional<std::string> builtSession = widget().in.binding.sessionFingerprint;
  // Compares the session as well as id and revision, so a pick made on a page of another session
  // is refused even when the document numbers agree.
  const auto currentPreview = [this, builtId, builtRevision, builtSession] {
    const auto& d = state_->document();
    return d && d->documentId() == builtId && d->revision() == builtRevision &&
           state_->binding().sessionFingerprint == builtSession;
  };
  DrawingVisualWorkspace::Inputs workspace{
      .placementPreview = preview,
      .placementFeatureId = s.placementFeatureId(),
      .placementLabel = distance,
      .modelPane = [this, document, &s](ui::WidgetPtr column) -> ui::WidgetPtr {
        // The workspace calls this builder later, so the document is captured by value; `s` may be
        // a reference, as the state lives as long as this object. Loading a 3D preview waits until
        // entries are saved, since it would otherwise show a model without them.
        const bool canLoad = s.canEdit() && !s.unsavedChanges();
        return ui::keyed<DrawingModelPreview>(
            Key("drawing-model:" + std::string(document.documentId())),
            DrawingModelPreview::Inputs{
                .document = document,
                .locale = widget().in.locale,
                .flatView = std::move(column),
                .preview = s.preview3d().isObject() ? std::make_shared<const Json>(s.preview3d()) : nullptr,
                .onLoad = canLoad ? std::function<void()>([this] { kit::spawn(state_->loadPreview()); })
                                  : std::function<void()>(),
                .threeDLocked = s.placementPicking() || s.placementPreview().has_value(),
                .unsavedChanges = s.unsavedChanges(),
                .loading = s.previewLoading(),
                .errorText = s.previewError() ? std::optional(t(*s.previewError())) : std::nullopt});
      },
      .showSource = s.stage() == 1,
      .sourcePane =
          make<ui::SizedBox>(-1.0, 240.0, make<ui::Center>(make<ui::Text>(t("workspaceOpenSource")))),
      .document = document,
      .locale = widget().in.locale,
      .selectedFeatureId = s.selectedFeatureId(),
      .onFeatureSelected = [this](const std::string& id) { state_->selectFeature(id); },
      .sketchSelection = s.sketchSelection()};
  // Choosing corners, edges and contours is wired only while editing is allowed. Selecting a whole
  // feature is wired in any case.
  if (s.canEdit()) {
    workspace.onDetailSelected = [this](const DrawingSketchSelection& d) { state_->selectDetail(d); };
    workspace.onContourSelected = [this](const std::string& id) { state_->selectContour(id); };
  }
  // With this callback absent, a click on the drawing means selection and not a placement pick.
  if (s.placementPicking()) {
    workspace.onPlacementPick = [this, currentPreview](const std::optional<DrawingPlacementPick>& pick) {
      if (currentPreview()) state_->placementPicked(pick);
    };
  }
  children.push_back(
      make<ui::Semantics>(ui::SemanticsProperties{.identifier = "drawing-workspace", .label = label},
                          make<DrawingVisualWorkspace>(std::move(workspace))));
  return reviewColumn(std::move(children));
}

// Assembles the review panel for stage 1. What fills the question area is decided in order: a
// placement preview replaces the selected question, and a grouped review takes the area only when
// neither a placement nor a sketch selection is active.
ui::WidgetPtr ReconstructionInputState::reviewArea(const GeometryDocument& document,
                                                   const material::ThemeData& theme) {
  DrawingReviewState& s = *state_;
  const DrawingReviewQuestions& rows = s.reviewQuestionRows(widget().in.locale);
  const std::vector<DrawingReviewQuestion>& questions = *rows;
  // A copy, since the placement question below is made on the spot and is not part of the
  // document. It stays null when nothing is selected or the selected id is no longer found.
  Json current;
  if (s.selectedQuestionId()) {
    if (const Json* q = s.documentQuestion(*s.selectedQuestionId())) current = *q;
  }
  if (s.placementShown() && s.placementPreview()) current = s.placementQuestion(*s.placementPreview());
  // A sketch selection or a placement is about one place on the drawing, so it pushes the grouped
  // review aside until it is cleared.
  const bool grouped = !s.sketchSelection() && !s.placementShown() && s.hasGroupedReview();
  ui::WidgetList area;
  if (s.placementPicking()) area.push_back(make<ui::Text>(t("placementPickAwaiting")));
  ui::WidgetPtr content;
  if (grouped) content = groupedReview(document);
  if (!grouped && current.isObject()) {
    // This pair marks a document in which no shape was found. There is no value to ask for, so a
    // card with ways to go on replaces the question editor.
    if (current["featureId"] == Json("document") && current["parameter"] == Json("segmentation")) {
      content = ui::keyed<material::Card>(
          Key("drawing-segmentation"),
          reviewColumn(
              {make<ui::Text>(t("noShape"), ui::TextOptions{.style = theme.textTheme.titleSmall}),
               make<ui::Text>(t("backgroundMask")), make<ui::Text>(t("sourceNotLoaded")),
               make<ui::Wrap>(
                   ui::WidgetList{
                       make<material::OutlinedButton>(t("crop"), material::ButtonOptions{}),
                       make<material::OutlinedButton>(t("analyze"), material::ButtonOptions{}),
                       ui::keyed<material::OutlinedButton>(
                           Key("drawing-segmentation-manual"), t("manual"),
                           material::ButtonOptions{.onPressed = s.canEdit() ? std::function<void()>([this] {
                                                     // Clears the highlight, then opens the new-shape
                                                     // tile that statusBlock adds further down the same
                                                     // page.
                                                     state_->highlight(std::nullopt, std::nullopt);
                                                     newShapeTile_->expand();
                                                   })
                                                                            : std::function<void()>()})},
                   ui::WrapOptions{.spacing = 8, .runSpacing = 8})}),
          material::CardOptions{.padding = ui::EdgeInsets::all(12)});
    } else {
      const std::string owner = "question:" + reviewJsonText(current["id"]);
      content = locked(!s.mayEdit(owner), questionCard(current, document, theme));
    }
  }
  if (content) {
    // While picking, the content is hidden and not removed, so the question's editor is there
    // again when the pick ends. The token lets the scrollToQuestion effect bring it into view.
    area.push_back(make<material::RevealOnShow>(
        make<ui::Visibility>(!s.placementPicking(), std::move(content), true), questionToken_));
  }
  std::optional<std::string> title;
  // Picking is tested first, so its title wins while a placement is shown too. With neither, the
  // panel gets no title of its own.
  if (s.placementPicking())
    title = t("placementPick");
  else if (s.placementShown())
    title = t("placementTitle");
  const bool outline = facts(document).outlineCorner;
  const bool chipsEnabled = s.canEdit() && !s.placementPicking();
  // Stays -1 when no question is selected or the selected one is not among the rows, for instance
  // after it was answered; then no chip is marked.
  int currentIndex = -1;
  for (std::size_t i = 0; s.selectedQuestionId() && i < questions.size(); ++i) {
    if (questions[i].id == *s.selectedQuestionId()) currentIndex = static_cast<int>(i);
  }
  // The rows themselves are not in the signature: they follow from the document and language it
  // holds. The marked index and the enabled flag are added, because both change without a new
  // document.
  ui::WidgetPtr chips = reused_.get(
      "question-chips", keptSignature() + "\n" + std::to_string(currentIndex) + (chipsEnabled ? "+" : "-"),
      [&] {
        return drawingQuestionChips(questions, currentIndex, chipsEnabled,
                                    [this](const std::string& id) { state_->selectQuestion(id); });
      });
  // The parts built above are passed in finished; the panel arranges them. Questions are disabled
  // during a pick, so the current one cannot change under the hole being placed.
  DrawingReviewPanel::Inputs panel{
      .locale = widget().in.locale,
      .questions = rows,
      .currentId = s.selectedQuestionId(),
      .onSelect = [this](const std::string& id) { state_->selectQuestion(id); },
      .questionBody = reviewColumn(std::move(area)),
      .enabled = s.canEdit() && !s.placementPicking(),
      .workspaceSection = workspaceColumn(document, theme),
      .unsavedNotice = s.unsavedNotice() ? std::optional(t("sketchUnsaved")) : std::nullopt,
      .outlineNote = outline ? std::optional(t("outlineTogether")) : std::nullopt,
      .statusTitle = title,
      .groupedReview = grouped,
      .groupedHelp = groupedHelp(document.document()),
      .remaining = static_cast<int>(questions.size()),
      .dimensionsReady = s.dimensionsReady(),
      .canExportPrecise = document.canExportPrecise(),
      .recognisedSection = recognisedColumn(document, theme),
      .questionChips = std::move(chips)};
  return make<material::RevealOnShow>(ui::keyed<DrawingReviewPanel>(Key("drawing-review"), std::move(panel)),
                                      reviewToken_);
}

// The lower part of stage 1: status, warnings, and the views switched on by the layer chips,
// ending with the form for a new shape.
ui::WidgetPtr ReconstructionInputState::statusBlock(const GeometryDocument& document,
                                                    const material::ThemeData& theme) {
  DrawingReviewState& s = *state_;
  const Json& doc = document.document();
  const std::string status(document.status());
  ui::WidgetList children{ui::keyed<ui::Text>(
      Key("drawing-status-title"), s.dimensionsReady() ? t("workflowDimensionsReady") : t("status_" + status),
      ui::TextOptions{.style = theme.textTheme.titleLarge})};
  // A timed-out solve can be asked for again with the same document. The closure holds its own
  // copy of it, and unsaved entries block the button because the request would not contain them.
  if (status == "timed_out") {
    children.push_back(ui::keyed<material::FilledButton>(
        Key("drawing-retry-solve"), t("retrySolve"),
        material::ButtonOptions{
            .onPressed = s.canEdit() && !s.unsavedChanges() ? std::function<void()>([this, doc] {
              state_->submit(drawingRequest("solve", Json::object({{"document", doc}})));
            })
                                                            : std::function<void()>(),
            .icon = make<ui::Icon>("refresh", ui::IconOptions{.size = 18})}));
  }
  if (s.layer(Layer::recognition)) {
    for (const std::string& key : s.sourceDiagnosis()) children.push_back(make<ui::Text>(t(key)));
  }
  // reviewed starts as true and falls with the first feature whose review is missing or out of
  // date. It is read only if reviewRequired is set, so a document without such features shows
  // neither text.
  bool reviewRequired = false, reviewed = true;
  for (const Json& f : doc["features"].elements()) {
    const Json& options = f["options"];
    if (options["sourceReviewRequired"] != Json(true)) continue;
    reviewRequired = true;
    // The revision noted under the recognition wins over the one directly in the options. A review
    // noted for revision 5 no longer counts when the document is at 6, so the warning returns
    // after a change.
    const Json& revision = options["recognition"].contains("sourceReviewRevision")
                               ? options["recognition"]["sourceReviewRevision"]
                               : options["sourceReviewRevision"];
    reviewed = reviewed && revision == doc["revision"];
  }
  if (reviewRequired)
    children.push_back(make<ui::Text>(t(reviewed ? "sourceReviewed" : "sourceReviewWarning")));
  children.push_back(make<ui::Text>(t("estimate"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
  // Said only while questions remain, so the text does not point to open points that do not exist.
  if (!document.canExportPrecise() && !s.reviewQuestions().empty())
    children.push_back(make<ui::Text>(t("notReady")));
  if (s.unsavedChanges()) children.push_back(ui::keyed<ui::Text>(Key("drawing-unsaved"), t("unsaved")));
  if (s.layer(Layer::recognition)) children.push_back(make<SourceGraphSummary>(doc, widget().in.locale));
  // An empty drawing has no points to inspect, so the layer then adds nothing.
  if (s.layer(Layer::model) && !document.entities().empty()) {
    GeometryInspection::Inputs inspection{
        .document = document,
        .locale = widget().in.locale,
        .selectedFeatureId = s.selectedFeatureId(),
        .onFeatureSelected = [this](const std::string& id) { state_->highlight(id, std::nullopt); },
        .onSubmit = submitIf(s.mayEdit("geometry")),
        .onChanged = [this](const std::string& owner) { state_->changed(owner); },
        .bindingEditor =
            [generation = s.bindingGeneration()](GeometryInspection::BindingEditorInputs in) {
              // The generation is captured by value when this block is built; the inspection
              // creates the editor later, when anchors have been collected.
              return make<GeometryBindingEditor>(
                  GeometryBindingEditor::Inputs{.document = std::move(in.document),
                                                .anchors = std::move(in.anchors),
                                                .locale = std::move(in.locale),
                                                .onSubmit = std::move(in.onSubmit),
                                                .onChanged = std::move(in.onChanged),
                                                .bindingGeneration = generation});
            }};
    // Unlike the form keys, this one leaves out the revision, so the inspection and its collected
    // points are not thrown away by each accepted change. A new form generation or another
    // document does replace it.
    children.push_back(make<material::ExpansionTile>(
        t("advancedGeometry"),
        ui::WidgetList{locked(
            !s.mayEdit("geometry"),
            ui::keyed<GeometryInspection>(Key("geometry-preview:" + std::to_string(s.formGeneration()) + ":" +
                                              std::string(document.documentId())),
                                          std::move(inspection)))}));
  }
  if (s.layer(Layer::values)) {
    // Keyed without the revision too, so the view stays in place while values change.
    children.push_back(ui::keyed<GeometryValueInspection>(
        Key("geometry-values:" + std::to_string(s.formGeneration()) + ":" +
            std::string(document.documentId())),
        document, widget().in.locale, [this](const std::string& id) { state_->selectValue(id); }));
  }
  // No feature is given, so the form starts a new shape instead of editing one.
  ShapeForm::Inputs form{.document = doc,
                         .locale = widget().in.locale,
                         .onSubmit = submitIf(s.canEdit()),
                         .onChanged = [this] { state_->changed("geometry"); },
                         .bindingGeneration = s.bindingGeneration()};
  // Shares its controller with the manual button of the segmentation card. The form's key holds
  // the revision, so once a shape is accepted the next one starts from a blank form.
  children.push_back(ui::keyed<material::ExpansionTile>(
      Key("drawing-new-shape"), t("newshape"),
      ui::WidgetList{locked(!s.mayEdit("geometry"),
                            ui::keyed<ShapeForm>(Key("new:" + std::to_string(s.formGeneration()) + ":" +
                                                     std::to_string(document.revision())),
                                                 std::move(form)))},
      material::ExpansionTileOptions{.controller = newShapeTile_, .maintainState = true}));
  return reviewColumn(std::move(children));
}

// Material, thickness and output formats. At stage 2 it has a heading and shows the part fields;
// at stage 3 the same editor shows the formats instead. partFields and formats are opposites, so a
// field appears at one of the two stages.
ui::WidgetPtr ReconstructionInputState::sheetCard(const GeometryDocument& document) {
  DrawingReviewState& s = *state_;
  const Json& doc = document.document();
  const bool partStage = s.stage() == 2;
  const material::ThemeData& theme = material::Theme::of(context());
  // At the export the editor's format section carries the same title and help: shown once.
  ui::WidgetList children;
  if (partStage) {
    children = {
        make<ui::Text>(t("reviewOptionalSheetTitle"), ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<ui::Text>(t("reviewOptionalSheetHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}),
        ui::SizedBox::ofHeight(8)};
  }
  // Both keys are always present; a null one holds no fact.
  const bool hasFacts = !doc["material"].isNull() || !doc["thickness"].isNull();
  // The sheet data is optional, so stage 2 starts with a button. The editor opens at once if
  // material or thickness is known, so existing facts are not hidden behind it.
  if (partStage && !s.sheetEditorOpen() && !hasFacts) {
    children.push_back(make<ui::Align>(
        ui::keyed<material::OutlinedButton>(
            Key("drawing-open-sheet"), t("reviewOpenSheet"),
            material::ButtonOptions{
                .onPressed = s.canEdit() ? std::function<void()>([this] { state_->setSheetEditorOpen(); })
                                         : std::function<void()>()}),
        ui::Alignment::centerLeft()));
  } else {
    // Keyed by the document's hash, so any change of content gives an editor filled from the new
    // document. Saving with nothing changed goes to unchanged() and sends no request.
    children.push_back(ui::keyed<DrawingMetadataEditor>(
        Key("drawing-metadata:" + std::to_string(s.formGeneration()) + ":" +
            std::string(document.documentHash())),
        DrawingMetadataEditor::Inputs{.document = doc,
                                      .locale = widget().in.locale,
                                      .submit = submitFutureIf(s.mayEdit("metadata")),
                                      .onChanged = [this] { state_->changed("metadata"); },
                                      .onNothingToSave = [this] { state_->unchanged(); },
                                      .partFields = partStage,
                                      .formats = !partStage}));
  }
  return ui::keyed<material::Card>(Key("drawing-optional-sheet"), reviewColumn(std::move(children)),
                                   material::CardOptions{.padding = ui::EdgeInsets::all(16)});
}

// The last stage. Questions about source details are answered right here; other open points send
// the user back, and the generate button appears only for a document that can be exported
// precisely.
ui::WidgetPtr ReconstructionInputState::exportBlock(const GeometryDocument& document,
                                                    const material::ThemeData& theme) {
  DrawingReviewState& s = *state_;
  const Json& doc = document.document();
  ui::WidgetList children;
  // Also stays true when there are no questions at all, which is why the test below asks for an
  // empty list separately.
  bool onlyDetails = true;
  const Json& questions = document.questions();
  for (const Json& q : questions.elements()) {
    if (q["parameter"] == Json("sourceDetails")) {
      const std::string owner = "question:" + reviewJsonText(q["id"]);
      children.push_back(locked(!s.mayEdit(owner), questionCard(q, document, theme)));
    } else {
      onlyDetails = false;
    }
  }
  const bool move = s.canEdit() && !s.unsavedChanges();
  // With nothing but source-detail questions left, their cards above already show what to do, so
  // the notice is left out. One other question, or a block without any question, brings it up.
  if (!document.canExportPrecise() && (questions.empty() || !onlyDetails)) {
    // Leads to where the block can be cleared: the dimensions at stage 1 if review questions are
    // left, otherwise the part at stage 2. The count shown below covers all the document's
    // questions, source details included.
    const bool toQuestions = !s.reviewQuestions().empty();
    children.push_back(ui::keyed<ui::Text>(Key("drawing-export-blocked"), t("workflowExportBlocked")));
    children.push_back(make<ui::Text>(std::to_string(questions.size()) + " " + t("workflowRemaining")));
    children.push_back(make<ui::Align>(
        ui::keyed<material::OutlinedButton>(
            Key("drawing-export-back"), t(toQuestions ? "workflowBackDimensions" : "stepPart"),
            material::ButtonOptions{.onPressed = move ? std::function<void()>([this, toQuestions] {
                                      state_->selectStage(toQuestions ? 1 : 2);
                                    })
                                                      : std::function<void()>()}),
        ui::Alignment::centerLeft()));
  }
  // Excludes the notice above, which needs the opposite. The document is copied into the closure,
  // so what is delivered is the one this build showed.
  if (document.canExportPrecise()) {
    children.push_back(make<ui::Align>(
        ui::keyed<material::FilledButton>(
            Key("drawing-generate"), t("generate"),
            material::ButtonOptions{
                .onPressed = move ? std::function<void()>([this, doc] {
                  state_->submit(drawingRequest("deliver", Json::object({{"document", doc}})));
                })
                                  : std::function<void()>()}),
        ui::Alignment::centerLeft()));
  }
  return reviewColumn(std::move(children));
}

// Puts the page together from the stage and the presence of a document. Without a document the
// source controls and the manual form are shown; with one, stage 1 adds the review, stages 2 and 3
// the workspace and sheet card, and stage 3 the export as well.
ui::WidgetPtr ReconstructionInputState::build(ui::BuildContext& context) {
  // Must come before the first reused_.get of the build, which happens in the review area.
  reused_.beginBuild();
  const material::ThemeData& theme = material::Theme::of(context);
  DrawingReviewState& s = *state_;
  const std::optional<GeometryDocument>& document = s.document();
  const int stage = s.stage();
  ui::WidgetList children{header(theme), ui::SizedBox::ofHeight(8)};
  // Makes the same button for the top and the foot of the page; the key is a parameter because
  // both can be present in one build. It is blocked only while a file is being picked, not by
  // unsaved changes, as the state can ask for confirmation.
  const auto newDrawing = [this](const char* key) {
    return ui::keyed<material::TextButton>(
        Key(key), t("newDrawing"),
        material::ButtonOptions{
            .onPressed = state_->picking() ? std::function<void()>() : std::function<void()>([this] {
              kit::spawn(state_->newDrawing());
            }),
            .icon = make<ui::Icon>("note_add", ui::IconOptions{.size = 18})});
  };
  children.push_back(make<ui::Row>(ui::WidgetList{
      newDrawing("drawing-new"), make<ui::Spacer>(),
      ui::keyed<material::TextButton>(Key("drawing-guide"), t("guide"),
                                      material::ButtonOptions{.onPressed = [this] { showGuide(); }})}));
  // Taken now and handed back with the opened draft, so the state can tell whether the review was
  // edited in between. An open document counts as work to lose even when nothing in it is unsaved.
  const std::int64_t builtGeneration = s.editGeneration();
  // A project opens only into the review this build showed, and replacing work is asked first.
  children.push_back(make<SavedDraftPicker>(SavedDraftPicker::Config{
      .binding = widget().in.binding,
      .kind = drawingDraftKind(),
      .editCount = builtGeneration,
      .hasUnsavedChanges = s.unsavedChanges() || document.has_value(),
      .text = [locale = widget().in.locale](std::string_view key) { return reconstructionText(key, locale); },
      .normalize = [](const Json& map) { return GeometryDocument::fromJson(map).document(); },
      .onOpen =
          [this, builtGeneration](const Json& map, const Json& ref) {
            // The picker may answer after this screen was taken down; the draft is then ignored.
            if (mounted()) state_->openDraft(map, ref, builtGeneration);
          },
      .locale = widget().in.locale}));
  if (stage == 0) {
    children.push_back(ui::keyed<ui::Text>(Key("drawing-privacy"),
                                           t(s.importAvailable() ? "privacy" : "privacyLocal"),
                                           ui::TextOptions{.style = theme.textTheme.bodySmall}));
  }
  if (document && stage == 1) {
    ui::WidgetList layers;
    // The layers are independent switches, not a choice of one. They change what is shown and not
    // the document, so they work while editing is blocked.
    const std::pair<const char*, Layer> chips[] = {{"previewLayerOriginal", Layer::original},
                                                   {"previewLayerRecognition", Layer::recognition},
                                                   {"previewLayerValues", Layer::values},
                                                   {"previewLayerModel", Layer::model}};
    for (const auto& chip : chips) {
      const char* key = chip.first;
      const Layer layer = chip.second;
      layers.push_back(ui::keyed<material::FilterChip>(
          Key(key), t(key),
          material::ChipOptions{.selected = s.layer(layer),
                                .onSelected = [this, layer](bool on) { state_->setLayer(layer, on); }}));
    }
    children.push_back(make<ui::Wrap>(std::move(layers), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    children.push_back(reviewArea(*document, theme));
    // The way forward is offered here as soon as the dimensions are complete, beside the general
    // next button at the foot of the page.
    if (s.dimensionsReady()) {
      children.push_back(make<ui::Align>(
          ui::keyed<material::FilledButton>(
              Key("drawing-dimensions-next"), t("workflowDimensionsNext"),
              material::ButtonOptions{.onPressed =
                                          s.canEdit() && !s.unsavedChanges()
                                              ? std::function<void()>([this] { state_->selectStage(2); })
                                              : std::function<void()>()}),
          ui::Alignment::centerLeft()));
    }
    // Whether a hole pattern was recognised is read from the first feature alone.
    const Json& recognition = document->document()["features"][0]["options"]["recognition"];
    if (recognition.isObject() && recognition.contains("holePattern")) {
      const bool may = s.mayEdit("readings-review");
      // Lets a pattern be edited after its grouped review is over. The key has another prefix than
      // the grouped widget's, while the owner name is the same, so both obey one edit lock.
      children.push_back(make<material::ExpansionTile>(
          t("patternEdit"),
          ui::WidgetList{locked(
              !may, ui::keyed<DrawingHolePatternReview>(
                        Key("edit-pattern:" + std::to_string(s.formGeneration()) + ":" +
                            std::string(document->documentId()) + ":" + std::to_string(document->revision())),
                        DrawingHolePatternReview::Inputs{
                            .document = document->document(),
                            .locale = widget().in.locale,
                            .submit = submitFutureIf(may),
                            .onChanged = [this] { state_->changed("readings-review"); },
                            .onHighlight =
                                [this](const std::string& f, const std::string& p,
                                       const std::optional<std::string>&) { state_->highlight(f, p); }}))}));
    }
    children.push_back(make<DrawingPartsSummary>(document->document(), widget().in.locale));
  }
  if (document && (stage == 2 || stage == 3)) {
    children.push_back(workspaceColumn(*document, theme));
    children.push_back(sheetCard(*document));
  }
  // Without a document the controls stand open, as choosing a source is the next step. From then
  // on they move into a tile, and they leave the page from stage 2.
  if (!document) children.push_back(sourceControls());
  if (document && stage <= 1) {
    children.push_back(ui::keyed<material::ExpansionTile>(
        Key("drawing-source-controls"), t("reviewSourceTitle"), ui::WidgetList{sourceControls()},
        material::ExpansionTileOptions{.controller = sourceTile_, .subtitle = t("reviewSourceHelp")}));
  }
  if (!widget().in.binding.issues.empty()) children.push_back(refusalCard(theme));
  // A failure found by the review state itself, as opposed to the service's issues in the card
  // above; both can be shown together.
  if (s.failureKey()) {
    children.push_back(ui::keyed<ui::Text>(
        Key("drawing-source-error"), t(*s.failureKey()),
        ui::TextOptions{.style = colored(theme.textTheme.bodyMedium, theme.colorScheme.error)}));
  }
  // Offers to draw a shape by hand when no source has been read. The form gets no document, and
  // its key no revision, since there is none yet.
  if (!document) {
    ShapeForm::Inputs form{.locale = widget().in.locale,
                           .onSubmit = submitIf(s.canEdit()),
                           .onChanged = [this] { state_->changed("geometry"); },
                           .bindingGeneration = s.bindingGeneration()};
    // Here the lock surrounds the whole tile, so it cannot even be opened while locked, unlike the
    // new-shape tile in statusBlock.
    children.push_back(
        locked(!s.mayEdit("geometry"),
               ui::keyed<material::ExpansionTile>(
                   Key("drawing-manual"), t("manual"),
                   ui::WidgetList{ui::keyed<ShapeForm>(Key("manual:" + std::to_string(s.formGeneration())),
                                                       std::move(form))},
                   material::ExpansionTileOptions{.controller = manualTile_, .maintainState = true})));
  }
  if (document && stage == 1) children.push_back(statusBlock(*document, theme));
  if (document && stage == 3) children.push_back(exportBlock(*document, theme));
  if (document) {
    // Both buttons wait for unsaved entries. The stage limits keep the calls within 0 to 3: no
    // step back from 0 and none forward from 3.
    const bool move = s.canEdit() && !s.unsavedChanges();
    children.push_back(make<ui::Row>(ui::WidgetList{
        make<ui::Expanded>(ui::keyed<material::OutlinedButton>(
            Key("drawing-stage-previous"), t("workflowPrevious"),
            material::ButtonOptions{.onPressed = move && stage >= 1 ? std::function<void()>([this, stage] {
                                      state_->selectStage(stage - 1);
                                    })
                                                                    : std::function<void()>(),
                                    .icon = make<ui::Icon>("arrow_back", ui::IconOptions{.size = 18})})),
        ui::SizedBox::ofWidth(12),
        make<ui::Expanded>(ui::keyed<material::FilledButton>(
            Key("drawing-stage-next"), t("workflowNext"),
            material::ButtonOptions{
                .onPressed = move && stage <= 2
                                 ? std::function<void()>([this, stage] { state_->selectStage(stage + 1); })
                                 : std::function<void()>(),
                .icon = make<ui::Icon>("arrow_forward", ui::IconOptions{.size = 18})}))}));
    children.push_back(make<ui::Align>(newDrawing("drawing-new-footer"), ui::Alignment::centerLeft()));
  }
  // Explains why the stage buttons are disabled.
  if (s.unsavedChanges())
    children.push_back(ui::keyed<ui::Text>(Key("drawing-save-first"), t("workflowSaveFirst")));
  // Puts 12 px between neighbours but none before the first child. The children are moved out, so
  // the old list must not be used after this loop.
  ui::WidgetList spaced;
  for (ui::WidgetPtr& child : children) {
    if (!spaced.empty()) spaced.push_back(ui::SizedBox::ofHeight(12));
    spaced.push_back(std::move(child));
  }
  return ui::keyed<ui::Column>(Key("drawing-review-screen"), std::move(spaced),
                               ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                               .mainAxisSize = ui::MainAxisSize::min});
}

}  // namespace

// The framework asks for the state through this function. The state is set up in its initState and
// not here, because it needs the widget's inputs.
std::unique_ptr<ui::StateBase> ReconstructionInput::createState() const {
  return std::make_unique<ReconstructionInputState>();
}

}  // namespace talvaris::drawing_to_dxf
