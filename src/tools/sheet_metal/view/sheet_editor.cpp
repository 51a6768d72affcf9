// The sheet-metal designer's input screen.
#include "src/tools/sheet_metal/view/sheet_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/intl/language.h"
#include "kit/intl/number_format.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/slider.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_launch_service.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/sheet_metal/sheet_live_edit.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"
#include "src/tools/sheet_metal/sheet_requests.h"
#include "src/tools/sheet_metal/sheet_templates.h"
#include "src/tools/sheet_metal/sheet_text.h"
#include "src/tools/sheet_metal/view/sheet_history.h"
#include "src/tools/sheet_metal/view/sheet_painters.h"

namespace talvaris::sheet_metal {

namespace {

using namespace screen_names;

// Each name serves as the sheetTemplate argument, as the ending of the text key ("preset_foot")
// and as the ending of the widget key ("sheet-preset-foot"). Renaming one affects all three uses.
constexpr const char* kTemplates[] = {"foot", "flange", "fence", "washer", "grid", "l", "t", "u", "triangle"};

// Returns a new object and leaves `object` as it was, so calls can be nested to set several keys
// in one expression.
Json with(const Json& object, std::string_view key, Json value) {
  return kit::JsonObjectBuilder(object).set(key, std::move(value)).build();
}

// A refusal of a STEP import by the engine or the file's checks.
bool isSheetStepIssue(std::string_view code) {
  // build() uses this test twice, once plain for the issues under the import buttons and once
  // negated for those at the end of the page, so an issue shows in one of the two places.
  return code.starts_with("sheet.import_step.") || code == "sheet.invalid_step_source" ||
         code == "sheet.step_unsupported";
}

// "26 B", "18,7 kB": a file's size in units no language translates, its figures in the language's.
std::string fileSizeText(std::size_t bytes, const std::string& locale) {
  // A locale outside the supported languages falls back to English figures.
  const std::string language = kit::intl::supportedLanguage(locale, "en");
  // Below 1024 bytes the count is shown whole. From there on it is divided by 1024 with at most
  // one decimal: 2048 gives "2 kB", and 19149 gives 18.7.
  if (bytes < 1024) return kit::intl::formatInteger(static_cast<std::int64_t>(bytes), language) + " B";
  return kit::intl::formatDecimal(static_cast<double>(bytes) / 1024, language,
                                  {.minFractionDigits = 0, .maxFractionDigits = 1}) +
         " kB";
}

// Integers come first and need no trimming. Null and other types give empty text, which is what an
// unset field shows.
std::string numberText(const Json& value) {
  if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(value)) return std::to_string(*whole);
  if (value.isReal()) {
    // A field's own text: figures as the field reads them back.
    std::string text = sheetTwoDecimals(value.asDouble(), "en");
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    // With "12.50" the loop leaves "12.5"; with "3.00" it stops at "3." and this line removes the
    // point. The loop stops at one character, so a plain "0" survives.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  return value.isString() ? std::string(value.asString()) : std::string();
}

// The draft with the selected feature replaced by `feature`.
Json withFeature(const Json& data, const std::string& selectedId, const Json& feature) {
  // "outer" is the reserved id of the outline, which is stored beside the cuts and not among them.
  if (selectedId == "outer") return with(data, "outer", feature);
  kit::JsonArrayBuilder cuts;
  // Cuts keep their order, and with it the numbers on their chips. An id that matches no cut
  // leaves the list with the same content.
  for (const Json& cut : data["cuts"].elements()) cuts.push(cut["id"] == Json(selectedId) ? feature : cut);
  return with(data, "cuts", std::move(cuts).build());
}

// Returns a reference into `data`, valid while that data lives and is not replaced. An unknown id
// gives null, which callers test before they use the result.
const Json& featureOf(const Json& data, const std::string& selectedId) {
  // Static, so that the returned reference to "nothing found" outlives the call.
  static const Json none;
  if (selectedId == "outer") return data["outer"];
  if (!data["cuts"].isArray()) return none;
  for (const Json& cut : data["cuts"].elements()) {
    if (cut["id"] == Json(selectedId)) return cut;
  }
  return none;
}

// The draft with the cut `id` at (x, y), its placement rule detached first so that the rule does not
// move it back.
Json withCutAt(const Json& data, const std::string& id, double x, double y) {
  const Json detached = withoutSheetRule(data, id);
  kit::JsonArrayBuilder cuts;
  for (const Json& cut : detached["cuts"].elements())
    cuts.push(cut["id"] == Json(id) ? with(with(cut, "x", Json(x)), "y", Json(y)) : cut);
  // The new list is set into `detached` and not into `data`, which would bring the removed rule
  // back.
  return with(detached, "cuts", std::move(cuts).build());
}

// The draft with the pattern `id`'s origin at (x, y), its placement rule detached first.
Json withPatternAt(const Json& data, const std::string& id, double x, double y) {
  // Works like withCutAt, except that a pattern stores its place as one pair, "origin": [x, y],
  // where a cut has separate "x" and "y" keys.
  const Json detached = withoutSheetRule(data, id);
  kit::JsonArrayBuilder patterns;
  for (const Json& pattern : detached["patterns"].elements())
    patterns.push(pattern["id"] == Json(id) ? with(pattern, "origin", Json::array({x, y})) : pattern);
  return with(detached, "patterns", std::move(patterns).build());
}

// Values that would round to zero are printed as plain zero, so -0.0002 gives "0.000" and not
// "-0.000".
std::string threeDecimals(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", std::fabs(value) < 5e-4 ? 0.0 : value);
  return text;
}

// A typed number ("," or "."), or a format error.
double typedNumber(const std::string& text) {
  // Meant to be called from the callbacks given to transformImported, whose catch turns the
  // exception into the message on screen.
  const Json value = parseSheetNumber(text);
  if (!value.isNumber()) throw kit::FormatError("sheet.invalid_profile");
  return value.asDouble();
}

kit::ui::WidgetPtr gap(double height) {
  return kit::ui::SizedBox::ofHeight(height);
}

}  // namespace

// Below 700 the preview stands above an editor of full width. At 700 the editor is 300 wide beside
// the preview, and from 900 on it is 340, so at exactly 900 the preview gets 900 - 340 - 12 = 548.
SheetWorkspaceLayout SheetWorkspaceLayout::forWidth(double width) {
  if (width < 700) return {.sideBySide = false, .editorWidth = width};
  return {.sideBySide = true, .editorWidth = width >= 900 ? 340.0 : 300.0};
}

std::shared_ptr<const kit::ui::Widget> makeSheetEditor(const ToolInputBinding& binding,
                                                       const std::string& languageCode) {
  return make<SheetEditor>(binding, languageCode);
}

std::unique_ptr<kit::ui::StateBase> SheetEditor::createState() const {
  return std::make_unique<SheetEditorState>();
}

// Looked up on each call and not cached, so a binding that brings other services is followed. The
// result is null without services, without an entry of that name, or when the entry has another
// type; callers check for it.
std::shared_ptr<SheetLaunchService> SheetEditorState::launch() const {
  const auto& services = widget().binding.externalServices;
  return services ? std::dynamic_pointer_cast<SheetLaunchService>(services->find("sheet_launch")) : nullptr;
}

// No service gives an empty stamp. Two empty stamps compare equal in current(), so an editor
// without the service still counts as current.
std::optional<std::string> SheetEditorState::launchStamp() const {
  const std::shared_ptr<SheetLaunchService> service = launch();
  if (!service) return std::nullopt;
  return service->contextStamp();
}

// Reads the locale from the widget at the time of the call, so a change of language shows at the
// next build. Messages stored in errorMessage_ keep the language they were made in.
std::string SheetEditorState::t(std::string_view key) const {
  return sheetText(key, widget().locale);
}

// Starts over for a session: takes the service's specification or a blank one, adopts the
// binding's fingerprint and stamp, and drops everything that referred to the earlier draft. It
// runs at start and whenever didUpdateWidget finds that the draft is no longer current.
void SheetEditorState::reset() {
  const std::shared_ptr<SheetLaunchService> service = launch();
  const SheetSpecification start = service && service->specification()
                                       ? *service->specification()
                                       : SheetSpecification::blank().asVersion4();
  // The first call creates the draft; later calls reset the existing object.
  if (draft_) {
    draft_->reset(start);
  } else {
    draft_.emplace(start);
  }
  // From these two assignments on, current() is true again. Work begun earlier still holds the old
  // values and recognises by them that its answer has come too late.
  sessionFingerprint_ = widget().binding.sessionFingerprint;
  contextStamp_ = launchStamp();
  thicknessHint_ = false;
  errorMessage_.reset();
  stepSource_.reset();
  pendingImport_.reset();
  // A file choice or an upload of the earlier session returns without touching the flags, so they
  // must be cleared here or canEdit() would stay false. attaching_ is not among them: attach()
  // clears it on completion, whatever the session.
  stepBusy_ = uploading_ = uploadRan_ = false;
  retainInputHash_.reset();
  descriptionProposal_.reset();
  if (descriptionController_) descriptionController_->clear();
  liveMode_ = "shape";
  focusedDimension_.reset();
  livePick_.reset();
  pickedPatternItem_.reset();
  pickingReference_ = false;
  referencePickMessage_.reset();
  placingMode_.reset();
  outlineDraft_.reset();
  dragStartPoint_.reset();
  dragStartOrigin_.reset();
}

// The controller is created before reset(), which clears its text, and draft_ gets its first value
// there. The other methods rely on draft_ being set.
void SheetEditorState::initState() {
  thicknessFocus_ = std::make_shared<kit::ui::FocusNode>();
  descriptionController_ = std::make_shared<kit::ui::TextEditingController>();
  reset();
}

// Handles three things in order: a changed session, the end of a running upload, and a result that
// may be the awaited import. After a reset there is nothing left to follow, so the method returns.
void SheetEditorState::didUpdateWidget(const SheetEditor&) {
  if (!current()) return reset();
  // The end of an upload is read from the binding. The usual course is enabled, then disabled
  // while running, which sets uploadRan_, then enabled again, which ends it. A new result also
  // ends it, in case no update with a disabled binding was seen.
  if (uploading_) {
    if (!widget().binding.enabled) {
      uploadRan_ = true;
    } else if (uploadRan_ || widget().binding.result != uploadResult_) {
      uploading_ = stepBusy_ = false;
    }
  }
  // Called after the busy flags are settled. It returns early unless an import is pending and a
  // new result has come.
  adoptImport();
}

// Tells whether the draft still belongs to the session and launch context of the present binding.
// The editor's own copies are set in reset() and nowhere else here.
bool SheetEditorState::current() const {
  return sessionFingerprint_ == widget().binding.sessionFingerprint && contextStamp_ == launchStamp();
}

// The common gate of the editing methods. It closes while the binding is disabled, during an
// attachment and while a STEP file is being chosen or uploaded, so those operations find the draft
// as they left it.
bool SheetEditorState::canEdit() const {
  return current() && widget().binding.enabled && !attaching_ && !stepBusy_;
}

// The path for edits of the draft's data: check the gate, let the draft apply the mutation, clear
// the old message, then tell the binding. The result is false both for a refused edit and for one
// that changed nothing.
bool SheetEditorState::change(const std::function<void(SheetEdit&)>& mutation) {
  if (!canEdit()) return false;
  bool changed = false;
  setState([&] {
    changed = draft_->change(mutation);
    // Cleared whether or not the mutation changed something, so a caller with a message of its own
    // must set it after change() returns.
    errorMessage_.reset();
    if (changed) pendingImport_.reset();  // a late import no longer answers this draft
  });
  // Sent after the state is updated and just for a real change, since it tells the binding that
  // the input behind its result is no longer the same. The callback may be unset.
  if (changed && widget().binding.invalidateInput) widget().binding.invalidateInput();
  return changed;
}

// Accepts "outer" as well and then returns the outline. The reference points into the draft's
// data, so it must not be kept across an edit.
const Json& SheetEditorState::cutOf(const std::string& id) const {
  return featureOf(draft_->data(), id);
}

// `edit` receives the present shape and returns its replacement. The shape is looked up inside the
// mutation, so the edit builds on the latest data and not on what the form showed.
bool SheetEditorState::changeShape(const std::string& id, const std::function<Json(const Json&)>& edit,
                                   bool structural) {
  return change([&](SheetEdit& draft) {
    const Json& shape = featureOf(draft.data, id);
    // The id may have gone by now, for instance when a cut was removed before a late handler ran.
    // Throwing here keeps withFeature from running with nothing to replace.
    if (shape.isNull()) throw kit::FormatError("sheet.shape_options");
    // `shape` refers into draft.data. That is fine here because the whole right side is evaluated
    // before the assignment replaces the data.
    draft.data = withFeature(draft.data, id, edit(shape));
    // The flag is set and not assigned, so a mutation that is already structural keeps its mark.
    if (structural) draft.structural = true;
  });
}

// Drops the picks and modes tied to the canvas but keeps the selection, the snapping and the view.
// It does not call setState itself, so it has to be called inside one.
void SheetEditorState::clearCanvasContext() {
  livePick_.reset();
  pickedPatternItem_.reset();
  focusedDimension_.reset();
  pickingReference_ = false;
  placingMode_.reset();
  outlineDraft_.reset();
}

// Goes to the draft's own history and not through change(), so it repeats the follow-up done
// there: drop the pending import and tell the binding.
void SheetEditorState::undo() {
  if (!canEdit()) return;
  bool changed = false;
  setState([&] {
    changed = draft_->undo();
    if (!changed) return;
    // The restored draft may lack the picked dimension or pattern item, so the picks go with it.
    // With nothing to undo, the return above leaves them in place.
    clearCanvasContext();
    pendingImport_.reset();
  });
  if (changed && widget().binding.invalidateInput) widget().binding.invalidateInput();
}

// Mirrors undo(), with the same clean-up for the same reasons.
void SheetEditorState::redo() {
  if (!canEdit()) return;
  bool changed = false;
  setState([&] {
    changed = draft_->redo();
    if (!changed) return;
    clearCanvasContext();
    pendingImport_.reset();
  });
  if (changed && widget().binding.invalidateInput) widget().binding.invalidateInput();
}

// A result counts when the specification in its payload has the same hash as the draft's. An
// edited or invalid draft therefore makes an older result stop matching, without the result having
// to be removed.
bool SheetEditorState::resultMatches() const {
  const auto& result = widget().binding.result;
  const std::optional<SheetSpecification>& spec = draft_->spec();
  if (!result || !spec) return false;
  const Json& sent = result->payload()["specification"];
  return sent.isObject() && toolInputHash(sent) == toolInputHash(spec->toJson());
}

// A matching result without an "artifacts" array means that the input was found valid but no files
// came with it; build() then shows the "valid" text. resultMatches() must come first, as it
// ensures that there is a result to read.
bool SheetEditorState::filesReady() const {
  return resultMatches() && widget().binding.result->payload()["artifacts"].isArray();
}

// Sends the draft to the binding as "preview" or "deliver". It does nothing while the draft has no
// valid specification, the session has changed or no run callback is set.
void SheetEditorState::submit(const std::string& kind) {
  const std::optional<SheetSpecification>& spec = draft_->spec();
  if (!spec || !current() || !widget().binding.run) return;
  if (kind == "deliver") {
    // A solid format needs a thickness. Instead of running, the delivery then leads the user to
    // the missing field; a preview is not held up by this.
    if (draft_->wantsSolid() && !draft_->hasThickness()) {
      setState([this] {
        thicknessHint_ = true;
        // The counter goes to RevealOnShow as its token. Raising it makes a second attempt a new
        // request, where a plain flag would already be set.
        ++thicknessReveal_;
      });
      // For live parts the thickness field sits inside the metadata tile, which has to be opened
      // before the field can take the focus. Older and imported parts show the field directly in
      // the column.
      const bool live =
          (draft_->data()["schemaVersion"] == Json(3) || draft_->data()["schemaVersion"] == Json(4)) &&
          !draft_->imported();
      if (live) metadataExpansion_->expand();
      focusThicknessAfterFrame();
      return;
    }
    // The files of this very draft are already there, so no second run is started.
    if (filesReady()) return;
  }
  if (kind == "deliver") {
    // build() passes this hash to the history panel along with the binding. It is emptied when
    // keeping is switched off, so the hash of an earlier delivery does not remain, and it is set
    // before the run starts.
    retainInputHash_ =
        retainInHistory_ ? std::optional<std::string>(toolInputHash(spec->toJson())) : std::nullopt;
  }
  widget().binding.run(sheetRequest(kind, *spec));
}

void SheetEditorState::focusThicknessAfterFrame() {
  // The field may only be built in the next frame (the tile just opened).
  std::weak_ptr<kit::ui::StateBase> self = retain();
  // Asks at once for a field that is already built, and again after the next frame for one that
  // appears with the tile.
  thicknessFocus_->requestFocus();
  // The state may be gone when the frame arrives, so the callback checks the weak reference before
  // it touches a member.
  kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, self](kit::Duration) {
    if (!self.expired() && mounted()) thicknessFocus_->requestFocus();
  });
}

// Replaces the draft with a saved specification, after asking if there is something to lose.
// Whatever fails while the copy is prepared ends in one message, and the draft stays untouched.
void SheetEditorState::openSaved(const Json& specification) {
  if (!current()) return;
  Json opened;
  try {
    // The opened copy gets a new part id and revision 0, so it goes on as a part of its own and
    // not as a later revision of the saved one.
    opened = kit::JsonObjectBuilder(upgradeSheetLive(copySheet(specification)))
                 .set("partId", newOperationRequestId())
                 .set("revision", 0)
                 .build();
  } catch (const std::exception&) {
    return setState([&] { errorMessage_ = t("sheet.invalid_specification"); });
  }
  // If the draft moves on while the question is open, the answer was given about another state and
  // is dropped.
  const std::int64_t revision = draft_->revision();
  std::weak_ptr<kit::ui::StateBase> self = retain();
  confirmReplace().onComplete([this, self, opened, revision](const kit::Future<bool>& answer) {
    if (self.expired() || !mounted() || answer.hasError() || !answer.value() ||
        draft_->revision() != revision)
      return;
    change([&opened](SheetEdit& edit) {
      edit.data = opened;
      // The ids of the former draft's cuts need not exist in the opened one, so the selection
      // returns to the outline.
      edit.selectedId = "outer";
      edit.structural = true;
    });
    // The hash belonged to a delivery of the draft just replaced.
    retainInputHash_.reset();
  });
}

// Attaches the present result through the launch service. Editing is closed while this runs, and
// the outcome is written back even when the session has changed, at least as far as reopening the
// form.
void SheetEditorState::attach() {
  const auto& result = widget().binding.result;
  const std::shared_ptr<SheetLaunchService> service = launch();
  if (!result || !service || !current()) return;
  const Json& resultId = result->payload()["resultId"];
  // The id comes out of a payload, so both its type and its form are checked; without a valid id
  // nothing starts.
  const std::optional<ToolResultId> id =
      resultId.isString() ? validToolResultId(resultId.asString()) : std::nullopt;
  if (!id) return;
  const std::int64_t revision = draft_->revision();
  setState([this] {
    attaching_ = true;
    errorMessage_.reset();
  });
  std::weak_ptr<kit::ui::StateBase> self = retain();
  kit::Future<void> attached = service->attachResult(*id);
  attached.onComplete([this, self, revision](const kit::Future<void>& done) {
    if (self.expired() || !mounted()) return;
    setState([&] {
      // Cleared before the session test below. In the other order, a change of session during the
      // attachment would leave canEdit() false.
      attaching_ = false;
      if (!current()) return;
      if (!done.hasError()) {
        // The draft is marked as attached just when it still has the revision for which the
        // attachment began.
        if (draft_->revision() == revision) draft_->markAttached();
        return;
      }
      // The future carries the failure as an exception pointer. Rethrowing it lets the handlers
      // sort it by type: a tool failure shows the text of its first issue.
      try {
        std::rethrow_exception(done.error());
      } catch (const ToolExecutionFailure& failure) {
        errorMessage_ = t(failure.issues().front().failureCode);
      } catch (...) {
        // Any other failure of the host's attachment has the one generic text.
        errorMessage_ = t("attachFailed");
      }
    });
  });
}

// Takes new description text. The proposal was read from the former text, so it is dropped and has
// to be read again before it can be applied.
void SheetEditorState::describe(std::string text) {
  if (!canEdit()) return;
  // Typing arrives here through onChanged; the controller is written just when its text differs,
  // as with a text that comes from elsewhere.
  if (descriptionController_->text() != text) descriptionController_->setText(std::move(text));
  setState([&] {
    descriptionProposal_.reset();
    draft_->markDirty();
  });
  // The binding is told although the sheet's own data has not changed, since the draft now counts
  // as dirty.
  if (widget().binding.invalidateInput) widget().binding.invalidateInput();
}

// Parses the text into a proposal and leaves the draft alone. The user sees its issues and summary
// first; applyDescription() then makes the edit.
void SheetEditorState::readDescription() {
  if (!canEdit()) return;
  setState([&] { descriptionProposal_ = parseSheetDescription(descriptionController_->text()); });
}

void SheetEditorState::applyDescription() {
  if (!descriptionProposal_ || !descriptionProposal_->applicable() || !canEdit()) return;
  // Copied, because the answer to the question comes later and describe() may have dropped the
  // member by then.
  const SheetDescriptionProposal proposal = *descriptionProposal_;
  const std::int64_t revision = draft_->revision();
  std::weak_ptr<kit::ui::StateBase> self = retain();
  confirmReplace().onComplete([this, self, proposal, revision](const kit::Future<bool>& answer) {
    if (self.expired() || !mounted() || answer.hasError() || !answer.value() ||
        draft_->revision() != revision)
      return;
    change([&proposal](SheetEdit& edit) {
      edit.data = withSheetDescription(edit.data, proposal);
      edit.selectedId = "outer";
      edit.structural = true;
    });
  });
}

// Loads an example part. The edit itself is the `apply` closure, which runs at once for a clean
// draft and otherwise after a yes to the question.
void SheetEditorState::applyTemplate(const std::string& name) {
  if (!canEdit()) return;
  // Captures by value, as it can run from the dialog's completion, long after this call has
  // returned.
  const auto apply = [this, name] {
    const std::string partName = t("preset_" + name);
    if (change([&name, &partName](SheetEdit& edit) {
          // The template receives the present data as well, and its result replaces that data
          // within the same mutation. The rule, the name and the selection below are thus part of
          // one edit.
          edit.data = sheetTemplate(name, edit.data);
          // The example's pattern keeps its place through a rule: centred on a flange, symmetric
          // on a foot or fence.
          const Json& patterns = edit.data["patterns"];
          // Placement rules are added for version 4 data and for the three named templates, and
          // need a first pattern to refer to. Other templates keep the fixed position of their
          // pattern.
          if (edit.data["schemaVersion"] == Json(4) && patterns.isArray() && !patterns.empty() &&
              (name == "foot" || name == "fence" || name == "flange")) {
            const Json& pattern = patterns[0];
            kit::JsonArrayBuilder rules(edit.data["placements"].isArray() ? edit.data["placements"]
                                                                          : Json::array());
            // A flange's pattern is tied to the centre with offset [0, 0]. A foot's or fence's
            // pattern uses its own origin as the offset, so an origin of [30, 20] becomes the
            // offset [30, 20]. Rules already in the data stay in front of the new one.
            rules.push(
                Json{{"targetId", pattern["id"]},
                     {"kind", name == "flange" ? "center" : "symmetric"},
                     {"reference", "center"},
                     {"offset", name == "flange" ? Json::array({0, 0}) : copySheet(pattern["origin"])}});
            edit.data = with(edit.data, "placements", std::move(rules).build());
          }
          edit.data = with(edit.data, "name", partName);
          edit.selectedId = "outer";
          edit.selectedPatternId.reset();
          edit.structural = true;
        }))
      setState([&] { clearCanvasContext(); });
  };
  // A clean draft takes the template at once, an imported outline too.
  if (!draft_->dirty()) return apply();
  // The revision is compared after the answer, so a yes does not overwrite edits made since the
  // question was asked.
  const std::int64_t revision = draft_->revision();
  std::weak_ptr<kit::ui::StateBase> self = retain();
  confirmReplace("replaceTemplate")
      .onComplete([this, self, apply, revision](const kit::Future<bool>& answer) {
        if (!self.expired() && mounted() && !answer.hasError() && answer.value() &&
            draft_->revision() == revision)
          apply();
      });
}

// Gives a future that is already true when the draft is neither dirty nor imported, so callers use
// one path with or without a question. Cancelling, dismissing, a failed dialog and a changed
// session all give false.
kit::Future<bool> SheetEditorState::confirmReplace(std::string titleKey) {
  if (!draft_->dirty() && !draft_->imported()) return kit::Future<bool>::ready(true);
  const std::optional<std::string> session = sessionFingerprint_;
  const std::optional<std::string> stamp = contextStamp_;
  const std::string title = t(titleKey);
  const std::string cancel = t("cancel");
  const std::string apply = t("applyDescription");
  material::Route::Builder builder = [title, cancel, apply](kit::ui::BuildContext& c) -> WidgetPtr {
    // The buttons pop through the dialog's own context and not the editor's, so the pop closes the
    // dialog with the value for showDialog.
    kit::ui::BuildContext* at = &c;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = title,
        .actions = {
            keyed<material::TextButton>(
                Key("sheet-confirm-cancel"), cancel,
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); },
                                        .semanticsIdentifier = "sheet-confirm-cancel"}),
            keyed<material::FilledButton>(
                Key("sheet-confirm-apply"), apply,
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); },
                                        .semanticsIdentifier = "sheet-confirm-apply"})}});
  };
  // Turns the dialog's optional answer into a plain bool. The callback completes it in each
  // outcome, since a future left open would keep the caller waiting.
  kit::Completer<bool> answer;
  std::weak_ptr<kit::ui::StateBase> self = retain();
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(context(), std::move(builder));
  shown.onComplete([this, self, answer, session, stamp](const kit::Future<std::optional<bool>>& done) {
    // An empty optional does not equal true, so a dialog closed without a choice counts as no. The
    // && chain tests the weak reference before it reads members.
    answer.complete(!self.expired() && mounted() && !done.hasError() && done.value() == true && current() &&
                    sessionFingerprint_ == session && contextStamp_ == stamp);
  });
  return answer.future();
}

// Runs when the page was asked to close but PopScope held it back. A yes marks the draft clean and
// then closes the page in a second step.
void SheetEditorState::confirmLeave() {
  if (!current()) return;
  const std::optional<std::string> session = sessionFingerprint_;
  const std::optional<std::string> stamp = contextStamp_;
  const std::string title = t("discard");
  const std::string cancel = t("cancel");
  const std::string leave = t("leave");
  material::Route::Builder builder = [title, cancel, leave](kit::ui::BuildContext& c) -> WidgetPtr {
    kit::ui::BuildContext* at = &c;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = title,
        .actions = {
            keyed<material::TextButton>(
                Key("sheet-leave-cancel"), cancel,
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); },
                                        .semanticsIdentifier = "sheet-leave-cancel"}),
            keyed<material::FilledButton>(
                Key("sheet-leave"), leave,
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); },
                                        .semanticsIdentifier = "sheet-leave"})}});
  };
  std::weak_ptr<kit::ui::StateBase> self = retain();
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(context(), std::move(builder));
  shown.onComplete([this, self, session, stamp](const kit::Future<std::optional<bool>>& done) {
    // Used twice, right after the dialog and again in the next frame, because the session or the
    // page can change in between.
    const auto stillHere = [this, self, session, stamp] {
      return !self.expired() && mounted() && current() && sessionFingerprint_ == session &&
             contextStamp_ == stamp;
    };
    if (done.hasError() || done.value() != true || !stillHere()) return;
    // This makes canPop true, but just in the PopScope that the coming rebuild creates.
    setState([&] { draft_->markClean(); });
    // Popping waits for that rebuild. Done at once, it would meet the old PopScope, still with
    // canPop false, and the question would come up again.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, stillHere](kit::Duration) {
      if (!stillHere()) return;
      if (material::NavigatorState* navigator = material::Navigator::maybeOf(context()))
        navigator->maybePop();
    });
  });
}

// Lets the user choose a file and holds it in stepSource_; nothing is passed to the binding's run
// callback until uploadStep().
void SheetEditorState::importStep() {
  if (!canEdit()) return;
  const std::int64_t revision = draft_->revision();
  const std::optional<std::string> session = sessionFingerprint_;
  const std::optional<std::string> stamp = contextStamp_;
  setState([&] {
    // Closes canEdit(), so a second choice cannot start while the first is open.
    stepBusy_ = true;
    errorMessage_.reset();
  });
  const auto& services = widget().binding.externalServices;
  // The picker service is optional. Without it pickSheetStep gets a null picker, and a failure of
  // its future ends in one of the messages below.
  const auto dialog =
      services ? std::dynamic_pointer_cast<ToolFilePickerService>(services->find("sheet_step_picker"))
               : nullptr;
  std::weak_ptr<kit::ui::StateBase> self = retain();
  stepPick_ = pickSheetStep(dialog ? dialog->picker() : nullptr);
  stepPick_.onComplete([this, self, revision, session, stamp](const auto& picked) {
    // Returning here without clearing stepBusy_ does not lock the form: when the session changes,
    // reset() has cleared the flag or will do so.
    if (self.expired() || !mounted() || !current() || sessionFingerprint_ != session ||
        contextStamp_ != stamp)
      return;
    bool chosen = false;
    setState([&] {
      // Cleared before the outcome is looked at, so a failure, a dropped choice and a good file
      // alike reopen the form.
      stepBusy_ = false;
      if (picked.hasError()) {
        try {
          std::rethrow_exception(picked.error());
        } catch (const kit::FormatError& error) {
          // The exception's text is itself a text key, so it is looked up like other codes.
          errorMessage_ = t(error.what());
        } catch (...) {
          // No dialog, or one that failed: the import is unavailable here.
          errorMessage_ = t("sheet.import_unavailable");
        }
        // Remembers which message came from the import, so that build() can show it beside the
        // import buttons and leave it out of the general messages.
        stepErrorMessage_ = errorMessage_;
        return;
      }
      if (draft_->revision() != revision) return;  // the draft moved on: the choice is dropped
      // Cancelling gives an empty value, which also removes a file chosen earlier.
      stepSource_ = picked.value();
      if (stepSource_) {
        draft_->markDirty();
        chosen = true;
      }
    });
    if (chosen && widget().binding.invalidateInput) widget().binding.invalidateInput();
  });
}

// Builds the import request, records what the answer must look like, and starts the run. The form
// stays busy until didUpdateWidget or adoptImport sees the end.
void SheetEditorState::uploadStep() {
  const std::optional<SheetSpecification>& spec = draft_->spec();
  if (!spec || !stepSource_ || !canEdit() || !widget().binding.run) return;
  Json input;
  try {
    // The request is built before a flag is set, so a file that is refused here leaves the form
    // usable.
    input = sheetImportRequest(*spec, *stepSource_);
  } catch (const kit::FormatError& error) {
    return setState([&] { stepErrorMessage_ = errorMessage_ = t(error.what()); });
  } catch (const std::exception&) {
    return setState([&] { stepErrorMessage_ = errorMessage_ = t("sheet.step_unsupported"); });
  }
  setState([&] {
    stepBusy_ = uploading_ = true;
    uploadRan_ = false;
    // The result present now cannot be the import's answer. adoptImport() and didUpdateWidget()
    // compare with it to recognise a new one.
    uploadResult_ = widget().binding.result;
    errorMessage_.reset();
    // Part id, revision and file hash together tie the answer to this draft and this file.
    // change(), undo() and redo() clear the record when they alter the draft, so a late answer is
    // then ignored.
    pendingImport_ = PendingImport{.partId = std::string(spec->toJson()["partId"].asString()),
                                   .revision = spec->revision(),
                                   .sha256 = std::string(stepSource_->toJson()["sha256"].asString())};
  });
  widget().binding.run(input);
  // Covers a run that has already put its result into the binding when it returns; otherwise this
  // does nothing and a later widget update brings the result.
  setState([&] { adoptImport(); });
}

// Takes over the imported part when the binding's result answers the pending request. Returns true
// when the draft or the message changed, false when there is nothing to take or the result belongs
// to something else.
bool SheetEditorState::adoptImport() {
  if (!pendingImport_ || !current() || draft_->revision() != pendingImport_->revision) return false;
  const auto& result = widget().binding.result;
  if (!result || result == uploadResult_) return false;
  const Json& sent = result->payload()["specification"];
  if (!sent.isObject()) return false;
  std::optional<SheetSpecification> imported;
  // A result that cannot be read as a specification gives a message; the draft is left as it was,
  // and so is the pending record.
  try {
    imported = SheetSpecification::fromJson(copySheet(sent));
  } catch (const std::exception&) {
    errorMessage_ = t("sheet.invalid_profile");
    return true;
  }
  const Json& document = imported->toJson();
  const Json& source = document["importedProfile"]["source"];
  // An imported outline must name its source, because the file hash compared below is read from
  // it.
  if (imported->isImported() && !source.isObject()) {
    errorMessage_ = t("sheet.invalid_profile");
    return true;
  }
  // The answer must be the direct successor of what was sent: revision 4 sent means revision 5
  // expected, with the same part id and file hash. Anything else is passed over without a message.
  if (!imported->isImported() || imported->revision() != pendingImport_->revision + 1 ||
      document["partId"] != Json(pendingImport_->partId) || source["sha256"] != Json(pendingImport_->sha256))
    return false;
  draft_->setSpecification(*imported);
  draft_->setSelection("outer");
  // The file has served its purpose, and with it go the pending record and the busy flags, so the
  // form opens on the new outline.
  stepSource_.reset();
  pendingImport_.reset();
  uploading_ = stepBusy_ = false;
  errorMessage_.reset();
  return true;
}

// Gives the middle of the bounding box, not the centre of area. A selection that names no contour
// falls back to the first one, the outline; without contours the point is (0, 0).
kit::ui::Offset SheetEditorState::importedCentre(const std::vector<SheetContour>& contours) const {
  const SheetContour* selected = contours.empty() ? nullptr : &contours.front();
  for (const SheetContour& contour : contours) {
    if (contour.id == draft_->selectedId()) {
      selected = &contour;
      break;
    }
  }
  if (!selected) return {0, 0};
  return selected->path.bounds().center();
}

// The common frame for moving and scaling an imported outline. `make` gets the contours and the
// selected centre and returns the transform, or throws to refuse it.
void SheetEditorState::transformImported(const std::function<SheetSpecification::ProfileTransform(
                                             const std::vector<SheetContour>&, kit::ui::Offset)>& make) {
  if (!canEdit()) return;
  bool changed = false;
  setState([&] {
    try {
      const std::optional<SheetSpecification>& spec = draft_->spec();
      if (!spec || !spec->isImported()) throw kit::FormatError("sheet.invalid_profile");
      const std::vector<SheetContour> contours = sheetContours(spec->toJson());
      const SheetSpecification moved =
          spec->transformImportedProfile(make(contours, importedCentre(contours)));
      // Reached just when reading the input and transforming have both succeeded, so a failure
      // leaves the specification as it was.
      draft_->setSpecification(moved);
      pendingImport_.reset();
      errorMessage_.reset();
      changed = true;
    } catch (const std::exception&) {
      errorMessage_ = t("sheet.invalid_profile");
    }
    // The typed values are used up after either outcome. Without this, a second press would apply
    // the same factor or move once more.
    scaleText_ = "1";
    moveXText_.clear();
    moveYText_.clear();
  });
  if (changed && widget().binding.invalidateInput) widget().binding.invalidateInput();
}

// The fields hold the wanted centre, while the transform takes a shift. With the centre at (10,
// 20), "15" for x and nothing for y, the shift is (5, 0).
void SheetEditorState::moveImportedHole() {
  const std::string id = draft_->selectedId();
  const std::string x = moveXText_;
  const std::string y = moveYText_;
  transformImported([&](const std::vector<SheetContour>&, kit::ui::Offset centre) {
    // Just a hole can be moved this way; the outline is refused through the same message as a bad
    // number.
    if (id == "outer") throw kit::FormatError("sheet.invalid_profile");
    // A blank field means that this axis stays where it is.
    const double tx = kit::text::isBlank(x) ? centre.dx : typedNumber(x);
    const double ty = kit::text::isBlank(y) ? centre.dy : typedNumber(y);
    return SheetSpecification::ProfileTransform{.holeId = id, .dx = tx - centre.dx, .dy = ty - centre.dy};
  });
}

// Scales one hole or the whole outline, depending on the selection.
void SheetEditorState::scaleImported() {
  const std::string id = draft_->selectedId();
  const std::string typed = scaleText_;
  transformImported([&](const std::vector<SheetContour>& contours, kit::ui::Offset centre) {
    const double factor = typedNumber(typed);
    // Contour 0 is the outline, so the search starts behind it; the condition keeps the iterator
    // within an empty list.
    const bool hole = std::any_of(contours.begin() + (contours.empty() ? 0 : 1), contours.end(),
                                  [&](const SheetContour& c) { return c.id == id; });
    if (!hole) return SheetSpecification::ProfileTransform{.scale = factor};
    // The hole's own centre is the pivot, so a factor of 2 doubles its size without moving it. The
    // whole-outline case above gives no pivot.
    return SheetSpecification::ProfileTransform{
        .holeId = id, .pivotX = centre.dx, .pivotY = centre.dy, .scale = factor};
  });
}

// Converts a canvas position to sheet coordinates. The painter must use the data that is on
// screen, the last valid one while the draft is invalid, or the point would land beside what the
// user sees.
kit::ui::Offset SheetEditorState::canvasPoint(kit::ui::Offset point, kit::ui::Size size) const {
  const SheetPainter painter(SheetPreview::of(draft_->spec() ? draft_->data() : draft_->lastValid()));
  const kit::ui::Offset at = painter.mapping(size).toSheet(point);
  // With snapping on, x and y are rounded separately, so the result may lie a little off the
  // touched position.
  if (!snap_) return at;
  return {snapSheetMillimetre(at.dx), snapSheetMillimetre(at.dy)};
}

// Names what the painter highlights, the most specific first: a picked pattern item, then the
// selected pattern with the prefix "pattern:", then the selected feature.
std::string SheetEditorState::paintSelection() const {
  if (pickedPatternItem_) return *pickedPatternItem_;
  if (draft_->selectedPatternId()) return "pattern:" + *draft_->selectedPatternId();
  return draft_->selectedId();
}

// Arms the next canvas tap with "add" or "move", the two modes canvasTap() knows. The draft does
// not change until that tap.
void SheetEditorState::startPlacing(std::string mode) {
  if (!canEdit()) return;
  setState([&] { placingMode_ = std::move(mode); });
}

void SheetEditorState::drawOutline() {
  if (!canEdit()) return;
  setState([&] {
    // An engaged but empty list is what switches the canvas to drawing; canvasTap() then appends
    // points to it. The placing mode ends, since both would claim the same tap.
    outlineDraft_.emplace();
    placingMode_.reset();
  });
}

// Leaves the draft alone, because neither mode has written to it yet. It works without canEdit(),
// so a mode can be left while editing is closed.
void SheetEditorState::cancelPlacing() {
  setState([&] {
    outlineDraft_.reset();
    placingMode_.reset();
  });
}

void SheetEditorState::setSnap(bool on) {
  setState([&] { snap_ = on; });
}

// Turns the tapped points into a polygon outline. Vertices are stored from the corner of the
// bounding box: taps at (10, 10), (60, 10) and (60, 40) give width 50, height 30 and vertices (0,
// 0), (50, 0), (50, 30).
void SheetEditorState::finishOutline() {
  if (!outlineDraft_ || outlineDraft_->size() < 3) return;
  const std::vector<kit::ui::Offset> points = *outlineDraft_;
  double minX = points.front().dx, maxX = minX, minY = points.front().dy, maxY = minY;
  for (const kit::ui::Offset& p : points) {
    minX = std::min(minX, p.dx);
    maxX = std::max(maxX, p.dx);
    minY = std::min(minY, p.dy);
    maxY = std::max(maxY, p.dy);
  }
  const double width = maxX - minX;
  const double height = maxY - minY;
  // Points on one horizontal or vertical line span no area. The drawn points are kept, so the user
  // can go on from them.
  if (!(width > 0 && height > 0)) return setState([&] { errorMessage_ = t("sheet.shape_dimensions"); });
  const bool done = change([&](SheetEdit& edit) {
    const Json& version = edit.data["schemaVersion"];
    // Data of another version is upgraded first, within the same edit, and then gets the new
    // outline.
    if (version != Json(3) && version != Json(4)) edit.data = upgradeSheet(edit.data);
    kit::JsonArrayBuilder vertices;
    for (const kit::ui::Offset& p : points) vertices.push(Json::array({p.dx - minX, p.dy - minY}));
    edit.data = with(
        edit.data, "outer",
        kit::JsonObjectBuilder()
            .set("kind", "polygon")
            .set("width", width)
            .set("height", height)
            .set("options", kit::JsonObjectBuilder().set("vertices", std::move(vertices).build()).build())
            .build());
    edit.selectedId = "outer";
    edit.selectedPatternId.reset();
    edit.structural = true;
  });
  // The points go just when the edit was taken. After a refusal they stay on the canvas and can be
  // added to.
  if (done) setState([&] { outlineDraft_.reset(); });
}

// One tap has one meaning, tested in this order: a point of the outline being drawn, adding a cut,
// moving the selection, a live pick, and last the selection of what was hit.
void SheetEditorState::canvasTap(kit::ui::Offset point, kit::ui::Size size) {
  if (!canEdit()) return;
  const std::shared_ptr<const SheetPreview> preview =
      SheetPreview::of(draft_->spec() ? draft_->data() : draft_->lastValid());
  const kit::ui::Offset at = canvasPoint(point, size);
  if (outlineDraft_) {
    // A second tap on practically the same spot is ignored, as it would add an edge without
    // length.
    if (!outlineDraft_->empty() &&
        std::hypot(at.dx - outlineDraft_->back().dx, at.dy - outlineDraft_->back().dy) <= 0.001)
      return;
    return setState([&] { outlineDraft_->push_back(at); });
  }
  if (placingMode_ == "add") {
    // The mode ends before the edit, so one arming gives at most one cut, also when the draft
    // refuses it.
    placingMode_.reset();
    change([at](SheetEdit& edit) {
      const std::string id = "cut_" + newSheetHexId();
      // The new cut starts from the small circle, with its own id and its position set before it
      // joins the list. It is then selected, so that its fields show next.
      Json cut =
          with(with(with(smallSheetCut("circle"), "id", Json(id)), "x", Json(at.dx)), "y", Json(at.dy));
      // A draft without a cuts array gets one here.
      kit::JsonArrayBuilder cuts(edit.data["cuts"].isArray() ? edit.data["cuts"] : Json::array());
      cuts.push(cut);
      edit.data = with(edit.data, "cuts", std::move(cuts).build());
      edit.selectedId = id;
      edit.selectedPatternId.reset();
      edit.structural = true;
    });
    return;
  }
  if (placingMode_ == "move") {
    placingMode_.reset();
    // A selected pattern takes precedence over the selected feature, as it does for the highlight
    // in paintSelection().
    if (const std::optional<std::string> pattern = draft_->selectedPatternId()) {
      change([&](SheetEdit& edit) {
        edit.data = withPatternAt(edit.data, *pattern, at.dx, at.dy);
        edit.structural = true;
      });
      return;
    }
    // There is nothing to move, but the mode has ended above; the empty setState rebuilds the page
    // so that its hint disappears.
    if (draft_->selectedId() == "outer" || draft_->feature().isNull()) return setState([] {});
    change([at](SheetEdit& edit) {
      edit.data = withCutAt(edit.data, edit.selectedId, at.dx, at.dy);
      edit.structural = true;
    });
    return;
  }
  if (handleLivePick(point, size)) return;
  const std::optional<std::string> hit = SheetPainter(preview).hit(point, size);
  // The picture may come from the last valid data, so the id that was hit is checked against the
  // present draft before it is selected.
  if (hit && (*hit == "outer" || !featureOf(draft_->data(), *hit).isNull()))
    setState([&] { selectContour(*hit); });
}

// Starts moving the cut or pattern under the pointer. Without a valid specification, or while
// placing or drawing, no drag begins.
void SheetEditorState::beginDrag(kit::ui::Offset point, kit::ui::Size size) {
  if (!canEdit() || !draft_->spec() || placingMode_ || outlineDraft_) return;
  // A pan is reported after the pointer has already travelled a little. The place where it went
  // down is preferred, so that the shape meant by the user is the one tested.
  const kit::ui::Offset down = panDownPosition_.value_or(point);
  const SheetPainter painter(SheetPreview::of(draft_->data()));
  const std::optional<std::string> hit = painter.hit(down, size);
  // Neither the outline nor the contour with the id "cut_ring" can be dragged.
  if (!hit || *hit == "outer" || *hit == "cut_ring") return;
  setState([&] {
    selectContour(*hit);
    // Stays empty when the position is missing or not numeric. The feature is then selected, but
    // the drag does not start.
    std::optional<kit::ui::Offset> origin;
    if (draft_->selectedPatternId()) {
      const Json& at = sheetPatternOf(draft_->data(), draft_->selectedPatternId())["origin"];
      if (at.isArray() && at.size() == 2 && at[0].isNumber() && at[1].isNumber())
        origin = kit::ui::Offset{at[0].asDouble(), at[1].asDouble()};
    } else {
      const Json& cut = draft_->feature();
      if (cut["x"].isNumber() && cut["y"].isNumber())
        origin = kit::ui::Offset{cut["x"].asDouble(), cut["y"].asDouble()};
    }
    if (!origin) return;
    draft_->beginDrag();
    // Start point and origin are both kept in sheet coordinates, so the steps can be worked out
    // from them without adding up rounding.
    dragStartPoint_ = canvasPoint(down, size);
    dragStartOrigin_ = origin;
  });
}

// The new position is the origin plus the way from start to present point. A cut at x 12.5,
// grabbed at 14 and now at 17, goes to 15.5, so it does not jump to the pointer.
void SheetEditorState::updateDrag(kit::ui::Offset point, kit::ui::Size size) {
  if (!draft_->dragging() || !dragStartPoint_ || !dragStartOrigin_ || !canEdit()) return;
  const kit::ui::Offset at = canvasPoint(point, size);
  const double x = dragStartOrigin_->dx + at.dx - dragStartPoint_->dx;
  const double y = dragStartOrigin_->dy + at.dy - dragStartPoint_->dy;
  const std::optional<std::string> pattern = draft_->selectedPatternId();
  // The pattern's origin or null, held by the reference until the end of the method. Nothing may
  // edit the draft between these reads and the comparison below.
  const Json& now = pattern ? sheetPatternOf(draft_->data(), pattern)["origin"] : Json();
  const Json& cut = draft_->feature();
  // With snapping, many pointer events give the same position. Leaving here avoids an empty drag
  // step and a needless notice to the binding.
  if (pattern ? now == Json::array({x, y}) : (cut["x"] == Json(x) && cut["y"] == Json(y))) return;
  bool moved = false;
  setState([&] {
    moved = draft_->dragStep([&](SheetEdit& edit) {
      // Both helpers detach the placement rule, so the first step of a drag frees the feature from
      // it.
      edit.data =
          pattern ? withPatternAt(edit.data, *pattern, x, y) : withCutAt(edit.data, edit.selectedId, x, y);
    });
  });
  if (moved && widget().binding.invalidateInput) widget().binding.invalidateInput();
}

// The remembered pointer position is cleared even when no drag began, for instance after a pan on
// the outline; otherwise the next pan could start from an old place.
void SheetEditorState::endDrag() {
  panDownPosition_.reset();
  if (!draft_->dragging()) return;
  setState([&] {
    draft_->endDrag();
    dragStartPoint_.reset();
    dragStartOrigin_.reset();
  });
}

// Builds the page from the draft and the binding: starting points, description, import, workspace,
// history, messages and actions. Local helpers capture by reference and serve this call; handlers
// that run later hold `this` and copies of what they need.
kit::ui::WidgetPtr SheetEditorState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const ToolInputBinding& binding = widget().binding;
  const SheetDraft& draft = *draft_;
  const Json& data = draft.data();
  const bool editable = canEdit();
  // Versions 3 and 4 get the live construction editor and the canvas tools. Other versions get the
  // short form with three kinds, and a tap on their preview does no more than select.
  const bool constructed = data["schemaVersion"] == Json(3) || data["schemaVersion"] == Json(4);
  kit::ui::TextStyle errorStyle = theme.textTheme.bodyMedium;
  errorStyle.color = theme.colorScheme.error;
  const auto text = [&](const std::string& value, std::optional<kit::ui::TextStyle> style = std::nullopt) {
    return make<kit::ui::Text>(value,
                               kit::ui::TextOptions{.style = style.value_or(theme.textTheme.bodyMedium)});
  };
  const auto wrap = [](WidgetList children, double spacing = 12) {
    return make<kit::ui::Wrap>(std::move(children),
                               kit::ui::WrapOptions{.spacing = spacing, .runSpacing = 8});
  };
  const auto column = [](WidgetList children) {
    return make<kit::ui::Column>(
        std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min});
  };
  const auto button = [&](const std::string& key, const std::string& label, bool enabled,
                          std::function<void()> action, bool filled = false) -> WidgetPtr {
    material::ButtonOptions options{.semanticsIdentifier = key};
    // A disabled button simply has no action, so `action` need not test the condition again.
    if (enabled) options.onPressed = std::move(action);
    if (filled) return keyed<material::FilledButton>(Key(key), label, std::move(options));
    return keyed<material::OutlinedButton>(Key(key), label, std::move(options));
  };

  // A text field bound to a key of the draft (name, material, thickness, quantity) or of the feature.
  const auto field = [&](const std::string& key, bool optional, bool plain) -> WidgetPtr {
    // These four keys are stored on the part itself; others belong to the selected feature.
    const bool top = key == "name" || key == "material" || key == "thickness" || key == "quantity";
    const Json& feature = draft.feature();
    const Json& value = top ? data[key] : feature[key];
    const std::string kind = feature["kind"].isString() ? std::string(feature["kind"].asString()) : "";
    std::string label = t(key);
    // Round shapes store their diameter under "width", so the label is the one thing that changes.
    if (key == "width" && !draft.imported() &&
        (kind == "circle" || kind == "ring" || kind == "regular_polygon"))
      label = t("diameter");
    material::TextFieldOptions options{
        .decoration = material::InputDecoration{.labelText = label},
        .keyboardType = plain ? kit::ui::TextInputType::text : kit::ui::TextInputType::decimal,
        .enabled = editable,
        .semanticsIdentifier = "sheet-field-" + key};
    if (key == "thickness") {
      options.focusNode = thicknessFocus_;
      // The error text goes away by itself once a thickness is there, even while the hint flag is
      // still set.
      if (thicknessHint_ && !draft.hasThickness()) options.decoration.errorText = t("stepThickness");
    }
    options.onChanged = [this, key, optional, plain, top, kind](const std::string& typed) {
      const std::string trimmed(kit::text::trim(typed));
      // Text is stored as typed, including spaces at its ends, and numbers are parsed.
      Json stored = plain ? Json(typed) : parseSheetNumber(typed);
      // A blank optional field is stored as null, so "no material" and "no thickness" are not
      // confused with an empty text.
      if (optional && trimmed.empty()) stored = Json();
      change([&](SheetEdit& edit) {
        if (top) {
          edit.data = with(edit.data, key, stored);
          return;
        }
        // The feature is read again inside the edit, so other fields changed since this build are
        // kept.
        Json feature = with(featureOf(edit.data, edit.selectedId), key, stored);
        // A circle keeps height equal to width, since its height field is not shown and could not
        // be corrected by the user.
        if (key == "width" && kind == "circle") feature = with(feature, "height", stored);
        edit.data = withFeature(edit.data, edit.selectedId, feature);
      });
    };
    // The same scheme as in numeric(): the key changes with the form generation or the selection,
    // and the field then starts again from the stored value.
    const std::string identity =
        std::to_string(draft.formGeneration()) + "|" + draft.selectedId() + "|" + key;
    WidgetPtr built = keyed<material::TextFormField>(
        Key("sheet-field:" + identity),
        material::TextFormFieldOptions{
            .field = std::move(options),
            .initialValue = plain && value.isString() ? std::string(value.asString()) : numberText(value)});
    // A delivery blocked by the missing thickness brings its field into view.
    if (key == "thickness") return make<material::RevealOnShow>(std::move(built), thicknessReveal_);
    return built;
  };

  WidgetList children;
  // Help.
  if (binding.externalServices && binding.externalServices->find("sheet_help")) {
    auto help = binding.externalServices->find("sheet_help");
    material::ButtonOptions options{
        .icon = make<kit::ui::Icon>("help_outline", kit::ui::IconOptions{.size = 18}),
        .semanticsIdentifier = "sheet-guide"};
    // The handler shares ownership of the help service, so it stays alive for the call. The call
    // is spawned, so the page does not wait for it.
    options.onPressed = [help] { kit::spawn(help->invoke(Json::object(), ToolRunContext{})); };
    children.push_back(
        make<kit::ui::Align>(keyed<material::TextButton>(Key("sheet-guide"), t("guide"), std::move(options)),
                             kit::ui::Alignment::centerRight()));
  }
  // Starting points.
  if (!draft.imported()) {
    children.push_back(text(t("presets"), theme.textTheme.titleSmall));
    children.push_back(gap(4));
    children.push_back(text(t("presetHint"), theme.textTheme.bodySmall));
    children.push_back(gap(8));
    WidgetList presets;
    for (const char* name : kTemplates) {
      // A template is an action and not a state, so its chip does not appear selected after use.
      material::ChipOptions options{.selected = false,
                                    .semanticsIdentifier = std::string("sheet-preset-") + name};
      if (editable) {
        options.onSelected = [this, name](bool) { applyTemplate(name); };
      }
      presets.push_back(keyed<material::ChoiceChip>(Key(std::string("sheet-preset-") + name),
                                                    t(std::string("preset_") + name), std::move(options)));
    }
    children.push_back(wrap(std::move(presets), 6));
    children.push_back(gap(16));
  }

  // The description field, its reading and the proposal's messages.
  {
    material::TextFieldOptions options{
        .decoration = material::InputDecoration{.labelText = t("descriptionInput"),
                                                .hintText = t("descriptionExample")},
        .keyboardType = kit::ui::TextInputType::multiline,
        .enabled = editable,
        .maxLines = 3,
        .minLines = 3,
        .maxLength = static_cast<int>(kSheetDescriptionLimit),
        .semanticsIdentifier = "sheet-description"};
    // Uses a controller and not an initial value, because reset() and describe() also write this
    // text.
    options.controller = descriptionController_;
    options.onChanged = [this](const std::string& typed) { describe(typed); };
    children.push_back(keyed<material::TextFormField>(
        Key("sheet-description"), material::TextFormFieldOptions{.field = std::move(options)}));
    children.push_back(gap(4));
    children.push_back(text(t("descriptionReview"), theme.textTheme.bodySmall));
    children.push_back(gap(8));
    WidgetList actions;
    actions.push_back(
        button("sheet-read-description", t("readDescription"), editable, [this] { readDescription(); }));
    // The apply button appears just for a proposal that can be applied; one with nothing but
    // issues shows their texts below.
    if (descriptionProposal_ && descriptionProposal_->applicable()) {
      actions.push_back(button(
          "sheet-apply-description", t("applyDescription"), editable, [this] { applyDescription(); }, true));
    }
    children.push_back(wrap(std::move(actions)));
    if (descriptionProposal_) {
      const SheetDescriptionProposal& proposal = *descriptionProposal_;
      // Issues and warnings are text codes. Issues have the error style and warnings the normal
      // one, and both are shown whether or not the proposal is applicable.
      for (const std::string& code : proposal.issues) children.push_back(text(t(code), errorStyle));
      for (const std::string& code : proposal.warnings) children.push_back(text(t(code)));
      if (proposal.applicable()) {
        const Json& outer = proposal.outer;
        children.push_back(keyed<kit::ui::Text>(Key("sheet-description-summary"),
                                                t(outer["kind"].asString()) + " " +
                                                    numberText(outer["width"]) + " × " +
                                                    numberText(outer["height"]) + " mm · " + t("cut") + ": " +
                                                    std::to_string(proposal.cuts.size()),
                                                kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
      }
    }
    children.push_back(gap(12));
  }

  // STEP import: choose, then upload with the consent shown beside the button.
  {
    // A spinner replaces the icon during both the choice and the upload, as both set stepBusy_.
    WidgetPtr icon = stepBusy_
                         ? WidgetPtr(make<kit::ui::SizedBox>(
                               18, 18,
                               make<material::CircularProgressIndicator>(
                                   std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 18})))
                         : WidgetPtr(make<kit::ui::Icon>("folder_open", kit::ui::IconOptions{.size = 18}));
    material::ButtonOptions options{.icon = std::move(icon), .semanticsIdentifier = "sheet-import-step"};
    if (editable) options.onPressed = [this] { importStep(); };
    children.push_back(make<kit::ui::Align>(
        keyed<material::OutlinedButton>(Key("sheet-import-step"), t("importStep"), std::move(options)),
        kit::ui::Alignment::centerLeft()));
    children.push_back(gap(4));
    children.push_back(text(t("importLimits"), theme.textTheme.bodySmall));
    // The import's own failures stand here, under its buttons.
    if (stepErrorShown())
      children.push_back(keyed<kit::ui::Text>(Key("sheet-step-error"), *errorMessage_,
                                              kit::ui::TextOptions{.style = errorStyle}));
    for (const ToolValidationIssue& issue : binding.issues) {
      if (isSheetStepIssue(issue.failureCode)) children.push_back(text(t(issue.failureCode), errorStyle));
    }
    // Name, size and consent text appear once a file is held, so the user sees what will be sent
    // before pressing upload.
    if (stepSource_) {
      children.push_back(gap(8));
      children.push_back(keyed<kit::ui::Text>(
          Key("sheet-step-file"),
          stepSource_->safeFileName() + " · " + fileSizeText(stepSource_->bytes().size(), widget().locale),
          kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
      children.push_back(text(t("uploadConsent"), theme.textTheme.bodySmall));
      children.push_back(gap(6));
      material::ButtonOptions upload{.icon = make<kit::ui::Icon>("upload", kit::ui::IconOptions{.size = 18}),
                                     .semanticsIdentifier = "sheet-upload-step"};
      if (editable) upload.onPressed = [this] { uploadStep(); };
      children.push_back(make<kit::ui::Align>(
          keyed<material::FilledButton>(Key("sheet-upload-step"), t("uploadStep"), std::move(upload)),
          kit::ui::Alignment::centerLeft()));
    }
    children.push_back(gap(16));
  }

  // The preview section.
  const std::shared_ptr<const SheetPreview> preview =
      SheetPreview::of(draft.spec() ? data : draft.lastValid());
  // Called twice below with different heights, giving the same section for the wide and the narrow
  // layout. Handlers keep the height by value, because it is needed again to convert pointer
  // positions.
  const auto previewSection = [&, preview](double height) -> WidgetPtr {
    WidgetList section;
    WidgetList modes;
    for (const bool solid : {false, true}) {
      material::ChipOptions options{
          .selected = solidPreview_ == solid,
          .onSelected = [this, solid](bool) { setState([&] { solidPreview_ = solid; }); },
          .semanticsIdentifier = solid ? "sheet-mode-3d" : "sheet-mode-2d"};
      modes.push_back(keyed<material::ChoiceChip>(Key(solid ? "sheet-mode-3d" : "sheet-mode-2d"),
                                                  solid ? "3D" : "2D", std::move(options)));
    }
    section.push_back(wrap(std::move(modes), 6));
    section.push_back(gap(6));
    section.push_back(keyed<kit::ui::Text>(Key("sheet-pick-hint"),
                                           t(pickingReference_ ? "pickOuterReference" : "livePickHint"),
                                           kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    if (!draft.spec())
      section.push_back(keyed<kit::ui::Text>(Key("sheet-last-valid"), t("lastValidPreview"),
                                             kit::ui::TextOptions{.style = errorStyle}));
    section.push_back(gap(6));
    if (!solidPreview_) {
      // The painter gets a snapshot of selection, picks and outline. A change to one of them shows
      // after setState has led to a new build.
      SheetPaintOptions paint{.selection = paintSelection(),
                              .edgeReference = positionReference_ == "edge",
                              .pick = livePick_,
                              .language = widget().locale};
      // The points drawn so far are copied into the options, so later taps do not alter a painter
      // already in use.
      if (outlineDraft_) paint.outline = *outlineDraft_;
      if (constructed && draft.spec() && !draft.imported())
        paint.dimensions = safeSheetLiveDimensions(draft.data(), liveView());
      auto painter = std::make_shared<const SheetPainter>(preview, std::move(paint));
      kit::ui::GestureDetector::Callbacks callbacks;
      callbacks.onTapDown = [this, height, constructed, preview](kit::ui::Offset local) {
        if (constructed) {
          // canvasDown() comes before canvasTap(), so the place where the pointer went down is on
          // record before the tap is judged.
          canvasDown(local);
          return canvasTap(local, {lastCanvasWidth_, height});
        }
        // An older part: a tap only selects, also while editing is not possible.
        const std::optional<std::string> hit = SheetPainter(preview).hit(local, {lastCanvasWidth_, height});
        if (hit && (*hit == "outer" || !featureOf(draft_->data(), *hit).isNull()))
          setState([&] { draft_->setSelection(*hit); });
      };
      if (constructed) {
        callbacks.onPanStart = [this, height](const kit::ui::DragStartDetails& d) {
          // The drag is begun and moved at once with the same position, so the way travelled
          // before the pan was recognised is not lost.
          beginDrag(d.localPosition, {lastCanvasWidth_, height});
          updateDrag(d.localPosition, {lastCanvasWidth_, height});
        };
        callbacks.onPanUpdate = [this, height](const kit::ui::DragUpdateDetails& d) {
          updateDrag(d.localPosition, {lastCanvasWidth_, height});
        };
        callbacks.onPanEnd = [this](const kit::ui::DragEndDetails&) { endDrag(); };
      }
      section.push_back(make<kit::ui::LayoutBuilder>(
          [this, painter, callbacks, height](kit::ui::BuildContext&, const kit::ui::BoxConstraints& box) {
            // The pointer handlers need the width that was really laid out. With another width,
            // the hit test and the painting would use different mappings.
            lastCanvasWidth_ = box.maxWidth;
            return keyed<kit::ui::GestureDetector>(
                Key("sheet-preview-2d"), callbacks,
                make<kit::ui::CustomPaint>(painter, kit::ui::Size{box.maxWidth, height}));
          }));
    } else if (draft.hasThickness()) {
      // The solid view needs a thickness. Without one, the branch below offers a button that leads
      // to the field instead.
      section.push_back(make<kit::ui::SizedBox>(
          -1, height,
          keyed<kit::ui::CustomPaint>(Key("sheet-preview-3d"),
                                      std::make_shared<const SheetSolidPainter>(preview, viewAngle_))));
      section.push_back(text(t("viewAngle"), theme.textTheme.bodySmall));
      section.push_back(keyed<material::Slider>(
          Key("sheet-view-angle"),
          material::SliderOptions{.value = viewAngle_,
                                  .min = -1.3,
                                  .max = 1.3,
                                  .onChanged = [this](double v) { setState([&] { viewAngle_ = v; }); },
                                  .semanticsIdentifier = "sheet-view-angle"}));
    } else {
      section.push_back(text(t("noThickness3d")));
      material::ButtonOptions options{.semanticsIdentifier = "sheet-enter-thickness"};
      options.onPressed = [this, live = constructed && !draft_->imported()] {
        // As in submit(), the tile must be open before the field inside it can take the focus.
        if (live) metadataExpansion_->expand();
        focusThicknessAfterFrame();
      };
      section.push_back(
          keyed<material::TextButton>(Key("sheet-enter-thickness"), t("enterThickness"), std::move(options)));
    }
    if (constructed) {
      // The canvas tools: add or move on the canvas, draw an outline, snapping.
      WidgetList tools;
      // The tools do no more than switch modes; the edits follow from taps on the canvas or from
      // the finish button.
      tools.push_back(
          button("sheet-add-on-canvas", t("addOnCanvas"), editable, [this] { startPlacing("add"); }));
      if (draft.selectedId() != "outer" || draft.selectedPatternId())
        tools.push_back(button("sheet-place-on-canvas", t("placeOnCanvas"), editable && !draft.imported(),
                               [this] { startPlacing("move"); }));
      tools.push_back(button("sheet-draw-outline", t("drawOutline"), editable, [this] { drawOutline(); }));
      if (outlineDraft_)
        tools.push_back(button("sheet-finish-outline", t("finishOutline"), outlineDraft_->size() >= 3,
                               [this] { finishOutline(); }));
      if (outlineDraft_ || placingMode_)
        tools.push_back(
            button("sheet-cancel-placing", t("cancelPlacing"), true, [this] { cancelPlacing(); }));
      // Within this block `column` is a list and hides the helper of the same name; the return
      // after the block uses the helper again.
      WidgetList column{text(t("canvasHint"), theme.textTheme.bodySmall), gap(6), wrap(std::move(tools), 4)};
      if (placingMode_) column.push_back(text(t("placing"), theme.textTheme.bodySmall));
      column.push_back(keyed<material::CheckboxListTile>(
          Key("sheet-snap"), t("snap"),
          material::CheckboxOptions{.value = snap_,
                                    .onChanged = [this](std::optional<bool> v) { setSnap(v.value_or(true)); },
                                    .semanticsIdentifier = "sheet-snap"}));
      column.push_back(text(t("limits"), theme.textTheme.bodySmall));
      section.push_back(make<material::ExpansionTile>(
          t("canvasOptions"), std::move(column),
          material::ExpansionTileOptions{.controller = canvasOptions_,
                                         .semanticsIdentifier = "sheet-canvas-options"}));
    }
    return column(std::move(section));
  };

  // The editor column.
  WidgetList editor;
  editor.push_back(field("name", false, true));
  editor.push_back(gap(8));
  WidgetList chips;
  // The outline comes first, so index 0 is the outline chip and the cuts are numbered from 1.
  std::vector<std::string> ids{"outer"};
  const std::vector<SheetContour> contours =
      draft.imported() ? sheetContours(data) : std::vector<SheetContour>();
  if (draft.imported()) {
    // In an imported part contour 0 is the outline itself, already present in the list as "outer".
    for (std::size_t i = 1; i < contours.size(); ++i) ids.push_back(contours[i].id);
  } else if (data["cuts"].isArray()) {
    for (const Json& cut : data["cuts"].elements()) {
      // A cut without a string id could not be selected, so it gets no chip.
      if (cut["id"].isString()) ids.emplace_back(cut["id"].asString());
    }
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string id = ids[i];
    material::ChipOptions options{.selected = draft.selectedId() == id,
                                  .semanticsIdentifier = "sheet-feature-" + id};
    if (editable) {
      options.onSelected = [this, id](bool) {
        setState([&] {
          selectContour(id);
          // The typed factor and centre belonged to the contour selected before, so they must not
          // reach the new one.
          scaleText_ = "1";
          moveXText_.clear();
          moveYText_.clear();
        });
      };
    }
    chips.push_back(keyed<material::ChoiceChip>(Key("sheet-feature-" + id),
                                                i == 0 ? t("outer") : t("cut") + " " + std::to_string(i),
                                                std::move(options)));
  }
  editor.push_back(wrap(std::move(chips), 6));
  editor.push_back(gap(8));
  if (draft.imported()) {
    // The imported outline: its bounds, the selected hole moved to typed centre values, a scale of the whole
    // outline about (0, 0) or of one hole about its centre.
    const kit::ui::Rect bounds = sheetBounds(contours);
    const kit::ui::Offset centre = importedCentre(contours);
    // True when the selection names none of the holes. The size test comes first and keeps begin()
    // + 1 within an empty or one-element list.
    const bool outer = draft.selectedId() == "outer" || contours.size() < 2 ||
                       std::none_of(contours.begin() + 1, contours.end(),
                                    [&](const SheetContour& c) { return c.id == draft.selectedId(); });
    editor.push_back(text(t("imported"), theme.textTheme.titleSmall));
    editor.push_back(keyed<kit::ui::Text>(
        Key("sheet-profile-bounds"),
        t("profileBounds") + ": " + threeDecimals(bounds.width()) + " × " + threeDecimals(bounds.height()),
        kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
    const std::string identity = std::to_string(draft.formGeneration()) + "|" + draft.selectedId() + "|";
    // These fields write to a member and not to the draft, so typing changes nothing until a
    // button applies it. `store` points at members of the state, which remain after this build.
    const auto numberField = [&](const std::string& key, std::string initial, std::string* store,
                                 kit::ui::TextInputType keyboard) -> WidgetPtr {
      material::TextFieldOptions options{.decoration = material::InputDecoration{.labelText = t(key)},
                                         .keyboardType = keyboard,
                                         .enabled = editable,
                                         .semanticsIdentifier = "sheet-field-" + key};
      options.onChanged = [store](const std::string& typed) { *store = typed; };
      return keyed<material::TextFormField>(
          Key("sheet-field:" + identity + key),
          material::TextFormFieldOptions{.field = std::move(options), .initialValue = std::move(initial)});
    };
    if (!outer) {
      editor.push_back(gap(8));
      // The field shows the present centre, but moveXText_ stays empty until something is typed.
      // An untouched field therefore counts as blank and keeps its axis.
      editor.push_back(
          numberField("centreX", threeDecimals(centre.dx), &moveXText_, kit::ui::TextInputType::decimal));
      editor.push_back(gap(8));
      editor.push_back(
          numberField("centreY", threeDecimals(centre.dy), &moveYText_, kit::ui::TextInputType::decimal));
      editor.push_back(button("sheet-move-hole", t("moveHole"), editable, [this] { moveImportedHole(); }));
    }
    editor.push_back(gap(8));
    editor.push_back(
        numberField(outer ? "scaleAll" : "scaleHole", "1", &scaleText_, kit::ui::TextInputType::decimal));
    editor.push_back(button("sheet-apply-scale", t("applyScale"), editable, [this] { scaleImported(); }));
  }
  if (!draft.imported() && constructed) editor.push_back(liveConstructionEditor(context));
  if (!draft.imported() && !constructed) {
    const Json& feature = draft.feature();
    const bool outer = draft.selectedId() == "outer";
    const std::vector<std::string> kinds{"rectangle", "circle", "slot"};
    material::DropdownOptions<std::string> kindOptions;
    for (const std::string& kind : kinds) kindOptions.items.push_back({kind, t(kind)});
    if (feature["kind"].isString()) kindOptions.value = std::string(feature["kind"].asString());
    kindOptions.decoration = material::InputDecoration{.labelText = outer ? t("outer") : t("cut")};
    if (editable) {
      kindOptions.onChanged = [this](const std::string& kind) {
        change([&](SheetEdit& edit) {
          const Json& old = featureOf(edit.data, edit.selectedId);
          Json next = with(old, "kind", kind);
          // Height follows width, so the circle is round from the start whatever the former shape
          // was.
          if (kind == "circle") next = with(next, "height", next["width"]);
          if (kind == "slot") {
            const double width = next["width"].isNumber() ? next["width"].asDouble() : 0;
            const double height = next["height"].isNumber() ? next["height"].asDouble() : 0;
            // A slot must be longer than it is wide. 30 × 40 becomes 80 × 40, and 10 × 10 becomes
            // 20 × 10; with neither size numeric, the width becomes 2 * 10 = 20.
            if (width <= height) next = with(next, "width", 2 * (next["height"].isNumber() ? height : 10));
          }
          edit.data = withFeature(edit.data, edit.selectedId, next);
          edit.structural = true;
        });
      };
    }
    editor.push_back(keyed<material::DropdownButton<std::string>>(
        Key("sheet-kind:" + std::to_string(draft.formGeneration()) + "|" + draft.selectedId()),
        std::move(kindOptions)));
    editor.push_back(gap(8));
    editor.push_back(field("width", false, false));
    // A circle's height is set together with its width, so a second field could contradict the
    // first.
    if (feature["kind"] != Json("circle")) {
      editor.push_back(gap(8));
      editor.push_back(field("height", false, false));
    }
    if (!outer) {
      editor.push_back(gap(8));
      editor.push_back(field("x", false, false));
      editor.push_back(gap(8));
      editor.push_back(field("y", false, false));
      editor.push_back(gap(8));
      editor.push_back(field("rotation", false, false));
    }
  }
  if (!draft.imported() && !constructed) {
    if (draft.selectedId() != "outer") {
      editor.push_back(button("sheet-remove", t("remove"), editable, [this] {
        // Filters the selected cut out of the list and returns the selection to the outline, both
        // in one edit, so the selection does not point at a cut that is gone.
        change([](SheetEdit& edit) {
          kit::JsonArrayBuilder cuts;
          for (const Json& cut : edit.data["cuts"].elements()) {
            if (cut["id"] != Json(edit.selectedId)) cuts.push(cut);
          }
          edit.data = with(edit.data, "cuts", std::move(cuts).build());
          edit.selectedId = "outer";
          edit.structural = true;
        });
      }));
    }
    editor.push_back(gap(8));
    // A missing cuts array counts as zero. At kSheetCutLimit the add button stays visible but has
    // no action.
    const std::size_t cutCount = data["cuts"].isArray() ? data["cuts"].size() : 0;
    editor.push_back(
        button("sheet-add", t("add"), editable && cutCount < kSheetCutLimit, [this] { addHole(); }));
  }
  const bool live = constructed && !draft.imported();
  WidgetList metadata;
  metadata.push_back(gap(12));
  metadata.push_back(field("quantity", false, false));
  metadata.push_back(gap(8));
  metadata.push_back(field("material", true, true));
  metadata.push_back(gap(8));
  metadata.push_back(field("thickness", true, false));
  metadata.push_back(gap(8));
  // Live parts have the metadata and the full list of export formats in one tile. Other parts have
  // the rows directly in the column, with a single STEP checkbox.
  if (live) {
    metadata.push_back(exportSettings(context));
    // The part's data and files in one tile, opened also by "enterThickness".
    editor.push_back(gap(8));
    editor.push_back(make<material::ExpansionTile>(
        t("metadataAndExports"), std::move(metadata),
        material::ExpansionTileOptions{.controller = metadataExpansion_,
                                       .semanticsIdentifier = "sheet-metadata-exports"}));
  } else {
    for (WidgetPtr& row : metadata) editor.push_back(std::move(row));
    material::CheckboxOptions step{.value = draft.wantsStep(), .semanticsIdentifier = "sheet-with-step"};
    if (editable) {
      step.onChanged = [this](std::optional<bool> value) {
        const bool ticked = value.value_or(false);
        change([ticked](SheetEdit& edit) {
          kit::JsonObjectBuilder next(edit.data);
          // Parts that are not of version 3 or 4 are written as version 2, with "importedProfile"
          // present as an object or as null.
          if (edit.data["schemaVersion"] != Json(3) && edit.data["schemaVersion"] != Json(4))
            next.set("schemaVersion", 2)
                .set("importedProfile",
                     edit.data["importedProfile"].isObject() ? edit.data["importedProfile"] : Json());
          // The list is replaced as a whole: the drawing format stays in both cases and STEP comes
          // or goes with the tick.
          next.set("exportFormats", ticked ? Json::array({"dxf_2d", "step"}) : Json::array({"dxf_2d"}));
          edit.data = next.build();
        });
        setState([&] { thicknessHint_ = ticked; });
      };
    }
    editor.push_back(make<kit::ui::Row>(
        WidgetList{keyed<material::Checkbox>(Key("sheet-with-step"), std::move(step)),
                   kit::ui::SizedBox::ofWidth(8), make<kit::ui::Flexible>(text(t("withStep")))},
        kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
  }

  // The workspace: the preview beside or above the editor.
  const double screenHeight = kit::ui::MediaQuery::of(context).size.height;
  // The workspace takes 84 percent of the screen height within limits: a screen of 800 gives 672,
  // one of 600 gives 520 and one of 1100 gives 850.
  const double workspaceHeight = std::clamp(screenHeight * 0.84, 520.0, 850.0);
  WidgetPtr editorColumn = column(std::move(editor));
  // Both forms of the preview are built now: the layout step only picks one, and nothing of this build's
  // stack may be used once it has returned.
  WidgetPtr previewBeside = previewSection(std::max(workspaceHeight - 145, 100.0));
  WidgetPtr previewAbove = previewSection(std::max(5 * workspaceHeight / 11 - 115, 100.0));
  children.push_back(make<kit::ui::LayoutBuilder>(
      [previewBeside, previewAbove, editorColumn](kit::ui::BuildContext&,
                                                  const kit::ui::BoxConstraints& box) -> WidgetPtr {
        // The choice depends on the width given to the workspace and not on that of the screen, so
        // it also follows a narrow panel on a wide screen.
        const SheetWorkspaceLayout layout = SheetWorkspaceLayout::forWidth(box.maxWidth);
        if (layout.sideBySide) {
          return keyed<kit::ui::Row>(
              Key("sheet-live-workspace"),
              WidgetList{make<kit::ui::Expanded>(previewBeside), kit::ui::SizedBox::ofWidth(12),
                         make<kit::ui::SizedBox>(layout.editorWidth, -1, editorColumn)},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
        }
        return keyed<kit::ui::Column>(
            Key("sheet-live-workspace"), WidgetList{previewAbove, gap(12), editorColumn},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                 .mainAxisSize = kit::ui::MainAxisSize::min});
      }));
  children.push_back(gap(12));
  // The panel's callbacks may come after this state is gone, so they check the weak reference
  // before they use `this`.
  std::weak_ptr<kit::ui::StateBase> self = retain();
  // Keyed: the rows above come and go, and the panel keeps its state across them.
  children.push_back(keyed<SheetHistoryPanel>(
      Key("sheet-history-panel"), binding, widget().locale,
      [this, self](const Json& specification) {
        if (!self.expired() && mounted()) openSaved(specification);
      },
      [this, self](bool on) {
        // A report of the value already held causes no rebuild.
        if (!self.expired() && mounted() && on != retainInHistory_) setState([&] { retainInHistory_ = on; });
      },
      retainInputHash_));
  children.push_back(gap(12));

  // Messages.
  if (draft.specificationIssue())
    children.push_back(keyed<kit::ui::Text>(Key("sheet-issue"), t(*draft.specificationIssue()),
                                            kit::ui::TextOptions{.style = errorStyle}));
  if (draft.errorCode())
    children.push_back(keyed<kit::ui::Text>(Key("sheet-edit-error"), t(*draft.errorCode()),
                                            kit::ui::TextOptions{.style = errorStyle}));
  // The same message is shown once: import failures stand at the import buttons and others here.
  if (errorMessage_ && !stepErrorShown())
    children.push_back(
        keyed<kit::ui::Text>(Key("sheet-error"), *errorMessage_, kit::ui::TextOptions{.style = errorStyle}));
  for (const ToolValidationIssue& issue : binding.issues) {
    if (!isSheetStepIssue(issue.failureCode)) children.push_back(text(t(issue.failureCode), errorStyle));
  }
  const bool ready = filesReady();
  // Says that the matching result accepted the draft but holds no files yet, as opposed to the
  // ready state.
  if (resultMatches() && !ready) children.push_back(keyed<kit::ui::Text>(Key("sheet-valid"), t("valid")));
  children.push_back(gap(8));

  // Actions.
  const bool runnable = editable && draft.spec().has_value() && !ready;
  std::string deliverLabel = "deliver";
  const Json& formats = data["exportFormats"];
  // Looks for a format besides the plain drawing and STEP, for which the button speaks of the
  // selected formats.
  const bool otherFormat = formats.isArray() && std::any_of(formats.elements().begin(),
                                                            formats.elements().end(), [](const Json& f) {
                                                              return f != Json("dxf_2d") && f != Json("step");
                                                            });
  // The first case that fits gives the label: files ready, then keeping in the history, then other
  // formats, then STEP, then the plain text. With keeping on and PDF chosen, the label is
  // "deliverAndKeep".
  if (ready) {
    deliverLabel = "filesReady";
  } else if (retainInHistory_) {
    deliverLabel = "deliverAndKeep";
  } else if (otherFormat) {
    deliverLabel = "deliverSelected";
  } else if (draft.wantsStep()) {
    deliverLabel = "deliverStep";
  }
  // Preview and deliver close once the files for this draft are ready. An edit makes the result
  // stop matching, which opens them again.
  WidgetList actions{button("sheet-undo", t("undo"), editable && draft.undoDepth() > 0, [this] { undo(); }),
                     button("sheet-redo", t("redo"), editable && draft.redoDepth() > 0, [this] { redo(); }),
                     button("sheet-preview", t("preview"), runnable, [this] { submit("preview"); }),
                     button(
                         "sheet-deliver", t(deliverLabel), runnable, [this] { submit("deliver"); }, true)};
  const std::shared_ptr<SheetLaunchService> service = launch();
  // Attaching needs both a finished result and the launch service. After success the button stays,
  // with another label and without an action.
  if (ready && service) {
    actions.push_back(button(
        "sheet-attach", t(draft.attached() ? "attached" : "attach"), editable && !draft.attached(),
        [this] { attach(); }, true));
  }
  children.push_back(wrap(std::move(actions)));
  // The leave guard: a dirty draft is not closed without asking.
  std::weak_ptr<kit::ui::StateBase> guard = retain();
  // A dirty draft gives canPop false, so a request to close arrives in the callback with didPop
  // false and leads to confirmLeave(). A page that did close needs no question.
  return make<material::PopScope>(
      column(std::move(children)),
      material::PopScope::Options{.canPop = !draft.dirty(), .onPopInvoked = [this, guard](bool didPop) {
                                    if (!didPop && !guard.expired() && mounted()) confirmLeave();
                                  }});
}

}  // namespace talvaris::sheet_metal
