// The result choice dialog.
#include "src/modules/project_parts/ui/result_choice_dialog.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/modules/project_parts/model/project_part_output.h"
#include "src/modules/project_parts/texts/project_part_strings.h"
#include "src/modules/project_parts/ui/part_fields_form.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::project_parts {
namespace {

using namespace kit::ui::widget_names;

// The display name of a tool ("Sheet-metal tool"), the key itself for a tool the table does not name.
std::string toolName(const ProjectPartStrings& s, std::string_view key) {
  if (findTextEntry(projectPartTextTable(), key) == nullptr) return std::string(key);
  return std::string(s.text(key));
}

// Two requests drive this state: load fills candidates_ and nextCursor_, select fills selected_
// and preview_. Both take their ticket from the one clock_, so starting either makes the other's
// pending reply stale. build shows the preview once preview_ is set and the list until then, so a
// chosen candidate whose preview is pending or failed still appears in the list view, with a back
// button.
class ResultChoiceState final : public kit::ui::ConsumerState<ResultChoiceDialog> {
 public:
  const ResultChoiceOptions& options() const { return widget().options; }
  // mounted() is tested first, so the short circuit keeps ref() and options() from being used once
  // the state has left the tree.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), options().scope); }
  // Reads the permission at the moment of the call. build watches the same provider with the same
  // arguments, so a change of the permission also redraws the buttons.
  bool canWrite() {
    return current() &&
           ref().read(projects::projectCanWriteProvider({.archive = false, .scope = options().scope}));
  }

  // The first load waits for the first frame because load calls setState. The callback holds only
  // a weak pointer: if the dialog is gone by then, nothing is loaded.
  void initState() override {
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([weak = weak_.get()](kit::Duration) {
      if (ResultChoiceState* state = weak.get()) kit::spawn(state->load(false));
    });
  }

  // Turns a failure into the key of the text to show. An access denial is also passed on for the
  // whole scope. It calls setState, so callers check current() first, as load and select do.
  void report(const std::exception_ptr& error) {
    std::string key = "resultFailed";
    if (projects::isProjectFailure(error, "projects.access_denied")) {
      ref().read(projects::projectDenialReporterProvider)(options().scope);
      key = "resultDenied";
    }
    setState([this, key] { errorKey_ = key; });
  }

  // With more false the reply replaces the list; with more true it is appended after nextCursor_.
  // The old rows are cleared only when the reply arrives, so a failed request leaves the list and
  // its cursor as they were.
  kit::Future<void> load(bool more) {
    // Holds the state alive across the co_await, where the widget may be removed; the checks after
    // the wait read members of this object.
    auto self = retain();
    if (!current()) co_return;
    const auto ticket = clock_.begin();
    setState([this] {
      loading_ = true;
      errorKey_.reset();
    });
    std::exception_ptr failure;
    try {
      std::optional<ToolResultId> before = more ? nextCursor_ : std::nullopt;
      kit::Future<ProjectPartCandidatePage> listing =
          options().source->list(std::move(before), options().projectId, options().scope);
      ProjectPartCandidatePage page = co_await listing;
      // A newer request or back() has taken over if the ticket is outdated. This path leaves
      // loading_ alone, because the flag then belongs to whoever took over.
      if (!current() || !clock_.isLatest(ticket)) co_return;
      if (more) {
        // A page that repeats a row already shown is refused as a whole, before anything is
        // appended: with A and B in the list, a page of B and C adds neither. Each row's widget
        // key is built from its result id, so a repeat would also give two rows the same key.
        std::set<ToolResultId> known;
        for (const ProjectPartCandidate& c : candidates_) known.insert(c.resultId);
        for (const ProjectPartCandidate& c : page.items)
          if (known.count(c.resultId) != 0) throw kit::FormatError("Duplicate result page");
      }
      setState([this, more, &page] {
        if (!more) candidates_.clear();
        for (ProjectPartCandidate& c : page.items) candidates_.push_back(std::move(c));
        nextCursor_ = page.nextCursor;
      });
    } catch (...) {
      // The failure is kept until after the next check, so an error from an outdated request is
      // dropped just like an outdated reply.
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(ticket)) co_return;
    // The error is set before loading_ is cleared. The other way round, an empty list would for a
    // moment count as a finished load without results.
    if (failure) report(failure);
    setState([this] { loading_ = false; });
  }

  // The candidate is taken by value because the coroutine outlives its caller's arguments, and
  // because retry passes *selected_, which this method overwrites and back() resets during the
  // wait.
  kit::Future<void> select(ProjectPartCandidate candidate) {
    auto self = retain();
    if (!current()) co_return;
    const auto ticket = clock_.begin();
    // selected_ is set before the reply so that the list view can offer back and retry knows which
    // candidate to preview again.
    setState([this, &candidate] {
      selected_ = candidate;
      preview_.reset();
      errorKey_.reset();
      loading_ = true;
    });
    std::exception_ptr failure;
    try {
      kit::Future<ProjectPartReusePreview> previewing =
          options().source->preview(options().projectId, candidate.resultId, options().scope);
      ProjectPartReusePreview preview = co_await previewing;
      if (!current() || !clock_.isLatest(ticket)) co_return;
      const kit::Json& snapshot = preview.snapshot;
      // The preview must describe the candidate that was tapped, in id, tool and version; a
      // candidate of version 2 with a snapshot of version 3 ends as "resultFailed". previewView
      // relies on this when it builds the reference from selected_ but shows the snapshot's data.
      if (snapshot["resultId"] != kit::Json(candidate.resultId.value()) ||
          snapshot["sourceKey"] != kit::Json(candidate.sourceKey) ||
          snapshot["productVersion"] != kit::Json(candidate.productVersion))
        throw kit::FormatError("Result preview mismatch");
      setState([this, &preview] { preview_ = std::move(preview); });
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(ticket)) co_return;
    if (failure) report(failure);
    setState([this] { loading_ = false; });
  }

  // Invalidating the clock keeps a pending preview from opening after the person has gone back.
  // That dropped request no longer clears loading_, so it is cleared here. candidates_ and
  // nextCursor_ stay, and the list returns without a new request.
  void back() {
    clock_.invalidate();
    setState([this] {
      selected_.reset();
      preview_.reset();
      errorKey_.reset();
      loading_ = false;
    });
  }

  // The preview's lines: the tool and version, the result's date, the sharing hint, the files.
  WidgetPtr previewLines(kit::ui::BuildContext& context, const ProjectPartStrings& s) {
    const kit::Json& snapshot = preview_->snapshot;
    WidgetList lines{make<kit::ui::Text>(toolName(s, snapshot["sourceKey"].asString()) + " · " +
                                         std::string(snapshot["productVersion"].asString())),
                     make<kit::ui::Text>(selected_ ? projects::mediumDateTime(context, selected_->createdAt)
                                                   : std::string()),
                     kit::ui::keyed<kit::ui::Text>(
                         kit::ui::Key("result-share-hint"),
                         std::string(s.text(preview_->shareRequired ? "shareHint" : "retainedHint")))};
    for (const ProjectPartOutputFile& file : outputFiles(snapshot))
      lines.push_back(make<material::ListTile>(material::ListTileOptions{
          .leading = make<kit::ui::Icon>("description"),
          .title = file.safeFileName,
          .subtitle = file.mimeType + " · " + std::to_string(file.byteLength) + " B",
          .dense = true}));
    if (options().existing) lines.push_back(make<kit::ui::Text>(std::string(s.text("existingHint"))));
    return projects::spacedColumn(std::move(lines), 6, kit::ui::CrossAxisAlignment::start);
  }

  // A new part with write permission gets the fields form, with the preview lines as its header.
  // An existing part, or a new one without the permission, gets the plain dialog, where the attach
  // button is enabled only with the permission.
  WidgetPtr previewView(kit::ui::BuildContext& context, const ProjectPartStrings& s) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    // select() checked the preview against the selected candidate.
    const ToolResultId& resultId = selected_->resultId;
    const kit::Json reference = toolResultReference(resultId);
    const bool writable = canWrite();
    // The key carries the result id, so the fields of one result are not carried over to the form
    // of another.
    if (!options().existing && writable)
      return kit::ui::keyed<PartFieldsForm>(kit::ui::Key("result-fields-" + resultId.value()),
                                            PartFieldsFormOptions{.existing = std::nullopt,
                                                                  .initialValues = preview_->suggestedFields,
                                                                  .outputReference = reference,
                                                                  .header = previewLines(context, s),
                                                                  .back = [this] { back(); }});
    kit::ui::BuildContext* at = &context;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("resultPreview"),
        .content = previewLines(context, s),
        .actions = {kit::ui::keyed<material::TextButton>(
                        kit::ui::Key("result-back"), t("backResults"),
                        material::ButtonOptions{.onPressed = [this] { back(); }}),
                    kit::ui::keyed<material::TextButton>(
                        kit::ui::Key("result-cancel"), projects::projectText(context, "cancel"),
                        material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }}),
                    kit::ui::keyed<material::FilledButton>(
                        kit::ui::Key("result-attach"), t("shareAttach"),
                        material::ButtonOptions{
                            .onPressed = projects::enabledIf(
                                writable,
                                [at, reference] {
                                  // Closes with the reference alone as the payload; cancel pops
                                  // without a value, which is how the opener can tell the two
                                  // apart.
                                  material::Navigator::of(*at).pop(kit::Json{{"outputReference", reference}});
                                })})},
        .layout = {.width = 460, .maxHeightFactor = 0.9, .semanticsIdentifier = "result-preview"},
        .scrollable = true});
  }

  // Also serves while a request runs or after one has failed: the rows stay visible, but rows,
  // retry and more are disabled while loading_ is true.
  WidgetPtr listView(kit::ui::BuildContext& context, const ProjectPartStrings& s) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    WidgetList content;
    if (loading_)
      content.push_back(kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("result-loading")));
    if (errorKey_) {
      content.push_back(projects::errorLine(context, t(*errorKey_), "result-error"));
      content.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("result-retry"), projects::projectText(context, "retry"),
              material::ButtonOptions{.onPressed = projects::enabledIf(!loading_,
                                                                       [this] {
                                                                         // Retry repeats what failed by looking at selected_:
                                                                         // a preview for the chosen candidate, otherwise the
                                                                         // list. A failed "more" therefore starts again from
                                                                         // the first page.
                                                                         if (selected_) {
                                                                           kit::spawn(select(*selected_));
                                                                         } else {
                                                                           kit::spawn(load(false));
                                                                         }
                                                                       })}),
          kit::ui::Alignment::centerLeft()));
    }
    if (selected_)
      content.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("result-back"), t("backResults"),
                                               material::ButtonOptions{.onPressed = [this] { back(); }}),
          kit::ui::Alignment::centerLeft()));
    // Shown only after a load that ended without an error; otherwise a running or failed first
    // load would read as having no results.
    if (!loading_ && !errorKey_ && candidates_.empty())
      content.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("result-empty"), t("resultEmpty")));
    for (const ProjectPartCandidate& candidate : candidates_) {
      std::function<void()> open;
      // The tap handler copies the candidate, since candidates_ can be cleared or grow while the
      // row is on screen. During a request it stays empty.
      if (!loading_) open = [this, candidate] { kit::spawn(select(candidate)); };
      content.push_back(kit::ui::keyed<material::ListTile>(
          kit::ui::Key("result-" + candidate.resultId.value()),
          material::ListTileOptions{
              .title = toolName(s, candidate.sourceKey) + " · " + candidate.productVersion,
              .subtitle = projects::mediumDateTime(context, candidate.createdAt),
              .trailing = make<kit::ui::Icon>("chevron_right"),
              .onTap = std::move(open),
              .enabled = !loading_,
              .semanticsIdentifier = "result-" + candidate.resultId.value()}));
    }
    if (nextCursor_)
      content.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("result-more"), t("more"),
              material::ButtonOptions{
                  .onPressed = projects::enabledIf(!loading_, [this] { kit::spawn(load(true)); })}),
          kit::ui::Alignment::centerLeft()));
    kit::ui::BuildContext* at = &context;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = t("chooseResult"),
        .content = projects::spacedColumn(std::move(content), 4),
        .actions = {kit::ui::keyed<material::TextButton>(
            kit::ui::Key("result-cancel"), projects::projectText(context, "cancel"),
            material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})},
        .layout = {.width = 500, .maxHeightFactor = 0.9, .semanticsIdentifier = "result-choice"},
        .scrollable = true});
  }

  // The scope record is watched before current() is tested, so the subscription exists even when
  // nothing is drawn. A stale scope leaves an empty box in place of the dialog.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    if (!current()) return kit::ui::SizedBox::shrink();
    (void)ref().watch(projects::projectCanWriteProvider({.archive = false, .scope = options().scope}));
    const ProjectPartStrings s = ProjectPartStrings::of(context);
    if (preview_) return previewView(context, s);
    return listView(context, s);
  }

 private:
  std::vector<ProjectPartCandidate> candidates_;
  // Empty before the first page and after the last one; the more button follows it.
  std::optional<ToolResultId> nextCursor_;
  // A text key, not the text: listView looks it up at each build.
  std::optional<std::string> errorKey_;
  std::optional<ProjectPartCandidate> selected_;
  // Set only while selected_ is set: select fills selected_ first and back() clears both.
  // previewView dereferences the two without a check because of this.
  std::optional<ProjectPartReusePreview> preview_;
  // True from the start, so the frame before the first load shows progress and not the empty text.
  bool loading_ = true;
  kit::RequestClock<> clock_;
  // Declared last and so destroyed first, before the fields that a weak callback would use.
  kit::WeakFactory<ResultChoiceState> weak_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ResultChoiceDialog::createState() const {
  return std::make_unique<ResultChoiceState>();
}

}  // namespace talvaris::project_parts
