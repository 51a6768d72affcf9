// The history-offer wrapper tool and its card.
#include "src/tools/platform/catalogue/personal_history_offers.h"

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/semantics.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/catalogue/personal_tools_strings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_session_port.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris {

namespace {

using namespace screen_names;

// Wraps each tool of a registry so that a result from a signed-in run is shown with a card
// offering to keep it in the personal history. The executor notes session and run before the
// wrapped tool starts; the presentation adds the card only if the result and the present session
// match that note. The card first looks up whether the result is already kept, then offers to save
// it. Both halves share one state object per tool, so a later run of the same tool replaces the
// note and ends the earlier offer. Everything else goes straight to the wrapped tool.
struct SignedRun {
  // The session's fingerprint when the run began; a different one later means that the offer no
  // longer applies.
  std::string fingerprint;
  // Taken from the request id of the run's context and compared later with the run id of the
  // result.
  std::string runId;
  friend bool operator==(const SignedRun&, const SignedRun&) = default;
};

// Shared by the wrapper tool, its executor and its presentation, which own it together. The offer
// cards hold it only weakly.
struct HistoryToolState {
  std::shared_ptr<const TalvarisTool> tool;
  std::shared_ptr<ToolSessionPort> sessionPort;
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  HistoryLookup lookup;
  // Empty before the first run and after a run that can't be offered. There is one slot, so only
  // the latest run counts.
  std::optional<SignedRun> lastSignedRun;
};

// A subject that is missing or consists only of blanks counts as not signed in, even if the status
// says otherwise.
bool signedIn(const ToolSessionPort& port) {
  const ToolSessionSnapshot s = port.current();
  return s.status == ToolSessionStatus::signedIn && s.subject &&
         s.subject->find_first_not_of(" \t\r\n") != std::string::npos;
}

class HistoryExecutor final : public ToolExecutor {
 public:
  explicit HistoryExecutor(std::shared_ptr<HistoryToolState> state) : state_(std::move(state)) {}
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override {
    const std::shared_ptr<ToolResultLibraryPort> adapter = state_->adapter;
    // The run must also have been given this very adapter as its library, since the card saves
    // through it.
    if (signedIn(*state_->sessionPort) && context.personalLibrary == adapter) {
      // Noted before the tool starts: if the account changes while it runs, the fingerprints
      // differ and the result isn't offered to the new account.
      state_->lastSignedRun = SignedRun{state_->sessionPort->current().fingerprint(), context.requestId};
    } else {
      // Without this the note of an earlier signed-in run would stay current, and its card could
      // still save.
      state_->lastSignedRun.reset();
    }
    return state_->tool->executor()->execute(input, context);
  }

 private:
  std::shared_ptr<HistoryToolState> state_;
};

class HistoryPresentation final : public ToolPresentationAdapter {
 public:
  explicit HistoryPresentation(std::shared_ptr<HistoryToolState> state) : state_(std::move(state)) {}

  WidgetPtr buildInput(const ToolInputBinding& binding, const std::string& language) const override {
    return state_->tool->presentation()->buildInput(binding, language);
  }

  WidgetPtr buildResult(const ToolResultBinding& binding, const std::string& language) const override {
    WidgetPtr view = state_->tool->presentation()->buildResult(binding, language);
    const std::optional<SignedRun> run = state_->lastSignedRun;
    // The plain view is returned unless the result belongs to the noted run, the session is still
    // the same and the tool allows the result to be exported.
    if (!run || !binding.result || run->runId != binding.result->runId() ||
        run->fingerprint != state_->sessionPort->current().fingerprint() ||
        !state_->tool->canExportResult(*binding.result)) {
      return view;
    }
    // The callbacks live in the widget, so they hold the state weakly and don't prolong its life.
    std::weak_ptr<HistoryToolState> weak = state_;
    // The card keeps its own copy of the note, because the shared slot changes with the next run.
    const SignedRun record = *run;
    const std::shared_ptr<const ToolRunResult> result = binding.result;
    HistoryOfferOptions options{
        .isCurrent =
            [weak, record] {
              auto state = weak.lock();
              // The first comparison fails as soon as another run is noted or the note is cleared,
              // the second when the session changes.
              return state && state->lastSignedRun == record &&
                     state->sessionPort->current().fingerprint() == record.fingerprint;
            },
        .lookup = [weak, result]() -> kit::Future<std::optional<ToolResultId>> {
          auto state = weak.lock();
          // Thrown by the call itself and not through the future; the card calls it inside its try
          // block and so takes both as a failure.
          if (!state) throw kit::StateError("The history offer has ended.");
          return state->lookup(*result);
        },
        .save = [weak, result](const std::string& requestId) -> kit::Future<ToolResultId> {
          auto state = weak.lock();
          if (!state) throw kit::StateError("The history offer has ended.");
          return state->adapter->archive(requestId, *result);
        },
    };
    return make<kit::ui::Column>(
        WidgetList{view, kit::ui::keyed<HistoryOffer>(kit::ui::Key(record.fingerprint + "|" + record.runId),
                                                      std::move(options))},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  std::string localize(const std::string& key, const std::string& language) const override {
    return state_->tool->presentation()->localize(key, language);
  }

 private:
  std::shared_ptr<HistoryToolState> state_;
};

// Replaces only the executor and the presentation. Manifest, validation, policy, export and guide
// come from the wrapped tool, so the wrapper has the same key and the same limits.
class HistoryTool final : public TalvarisTool {
 public:
  // The state is copied and not moved, since all three members need it. Executor and presentation
  // are made once, so every caller gets the same ones.
  explicit HistoryTool(std::shared_ptr<HistoryToolState> state)
      : state_(state),
        executor_(std::make_shared<HistoryExecutor>(state)),
        presentation_(std::make_shared<HistoryPresentation>(state)) {}

  ToolManifest manifest() const override { return state_->tool->manifest(); }
  std::shared_ptr<ToolExecutor> executor() const override { return executor_; }
  std::shared_ptr<const ToolPresentationAdapter> presentation() const override { return presentation_; }
  ToolValidationResult validateInput(const kit::Json& input) const override {
    return state_->tool->validateInput(input);
  }
  ToolValidationResult validateOutput(const kit::Json& output) const override {
    return state_->tool->validateOutput(output);
  }
  bool canExportResult(const ToolRunResult& result) const override {
    return state_->tool->canExportResult(result);
  }
  ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const override {
    return state_->tool->executionPolicyForInput(input);
  }
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override {
    return state_->tool->createExportFiles(result);
  }
  ToolExportFile createExportFile(const ToolRunResult& result) const override {
    return state_->tool->createExportFile(result);
  }
  std::optional<std::string> guideUri(std::string_view publicSiteUrl,
                                      std::string_view languageCode) const override {
    return state_->tool->guideUri(publicSiteUrl, languageCode);
  }

 private:
  std::shared_ptr<HistoryToolState> state_;
  std::shared_ptr<ToolExecutor> executor_;
  std::shared_ptr<const ToolPresentationAdapter> presentation_;
};

// Goes from checking to saved, offer or checkFailed, and from offer through saving to saved or
// saveFailed. A failed check can be repeated, a failed save too, and skipping hides the card.
class HistoryOfferState final : public kit::ui::State<HistoryOffer> {
 public:
  void initState() override {
    // Made once per card, so a retry after a failed save sends the same request id as the first
    // attempt.
    requestId_ = newOperationRequestId();
    // The check changes the status through setState, so it waits until the first frame is done.
    // The card may be gone by then, hence the weak reference.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([weak = weak_.get()](kit::Duration) {
      if (auto* self = weak.get()) self->check();
    });
  }

  // mounted() comes first so that the widget is read only while the card is in the tree. A missing
  // callback counts as not current.
  bool isCurrent() const { return mounted() && widget().options.isCurrent && widget().options.isCurrent(); }

  void setStatus(HistoryOfferStatus status) {
    if (!mounted()) return;
    setState([&] { status_ = status; });
  }

  void check() {
    if (!isCurrent()) return;
    setStatus(HistoryOfferStatus::checking);
    // The callback is copied into the coroutine, which may outlive both this widget and its state.
    kit::spawn(runCheck(weak_.get(), widget().options.lookup));
  }

  void save() {
    // A second press while saving finds neither status and does nothing, so one card never has two
    // saves under way.
    if (!isCurrent() || (status_ != HistoryOfferStatus::offer && status_ != HistoryOfferStatus::saveFailed))
      return;
    setStatus(HistoryOfferStatus::saving);
    kit::spawn(runSave(weak_.get(), widget().options.save, requestId_));
  }

  // Static, with all it needs passed by value, because the card can be destroyed during the wait.
  // The weak reference is resolved only after it.
  static kit::Future<void> runCheck(kit::WeakRef<HistoryOfferState> weak,
                                    std::function<kit::Future<std::optional<ToolResultId>>()> lookup) {
    bool failed = false;
    std::optional<ToolResultId> id;
    try {
      id = co_await lookup();
    } catch (...) {
      // A failed lookup is kept apart from an empty one: it leads to checkFailed, where the offer
      // to save isn't made until a check succeeds.
      failed = true;
    }
    HistoryOfferState* self = weak.get();
    // An answer that arrives after a new run or a change of session is dropped.
    if (!self || !self->isCurrent()) co_return;
    self->setStatus(failed ? HistoryOfferStatus::checkFailed
                    : id   ? HistoryOfferStatus::saved
                           : HistoryOfferStatus::offer);
  }

  static kit::Future<void> runSave(kit::WeakRef<HistoryOfferState> weak,
                                   std::function<kit::Future<ToolResultId>(const std::string&)> save,
                                   std::string requestId) {
    bool saved = false;
    try {
      (void)co_await save(requestId);
      // Reached only if the save didn't throw; the id it returns isn't needed here.
      saved = true;
    } catch (...) {
    }
    HistoryOfferState* self = weak.get();
    // This drops only the display of the outcome; the save itself has already ended.
    if (!self || !self->isCurrent()) co_return;
    self->setStatus(saved ? HistoryOfferStatus::saved : HistoryOfferStatus::saveFailed);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Currency is tested again at each build, so an outdated card takes no space from its next
    // rebuild on, even if its status never changed.
    if (!isCurrent() || status_ == HistoryOfferStatus::skipped) return kit::ui::SizedBox::shrink();
    const PersonalToolsStrings strings = PersonalToolsStrings::of(context);
    std::string_view textKey;
    switch (status_) {
      case HistoryOfferStatus::checking:
        textKey = "historyChecking";
        break;
      case HistoryOfferStatus::offer:
        textKey = "historyOffer";
        break;
      case HistoryOfferStatus::saving:
        textKey = "historySaving";
        break;
      case HistoryOfferStatus::saved:
        textKey = "historyRetained";
        break;
      case HistoryOfferStatus::checkFailed:
        textKey = "historyCheckFailed";
        break;
      case HistoryOfferStatus::saveFailed:
        textKey = "historyRetainFailed";
        break;
      case HistoryOfferStatus::skipped:
        break;
    }
    const std::string label(strings.text(textKey));
    // As a live region the text is announced by screen readers when the status changes.
    WidgetList column{make<kit::ui::Semantics>(
        kit::ui::SemanticsProperties{
            .identifier = "personal-result-history-status", .label = label, .liveRegion = true},
        make<kit::ui::Text>(label))};
    // While checking or saving there is nothing to press, so the status can't turn to skipped
    // under a pending answer. A saved result needs no buttons either.
    const bool withButtons = status_ == HistoryOfferStatus::offer ||
                             status_ == HistoryOfferStatus::checkFailed ||
                             status_ == HistoryOfferStatus::saveFailed;
    if (withButtons) {
      kit::WeakRef<HistoryOfferState> weak = weak_.get();
      // The main button has two meanings: after a failed check it looks up again, otherwise it
      // saves. The choice is fixed when the button is built, together with its label.
      const bool retryCheck = status_ == HistoryOfferStatus::checkFailed;
      column.push_back(kit::ui::SizedBox::ofHeight(8));
      column.push_back(make<kit::ui::Wrap>(
          WidgetList{
              kit::ui::keyed<material::FilledButton>(
                  kit::ui::Key("personal-result-history-save"),
                  std::string(strings.text(status_ == HistoryOfferStatus::offer ? "historySave" : "retry")),
                  material::ButtonOptions{.onPressed =
                                              [weak, retryCheck] {
                                                if (auto* self = weak.get())
                                                  retryCheck ? self->check() : self->save();
                                              },
                                          .semanticsIdentifier = "personal-result-history-save"}),
              kit::ui::keyed<material::TextButton>(
                  kit::ui::Key("personal-result-history-skip"), std::string(strings.text("historySkip")),
                  material::ButtonOptions{.onPressed =
                                              [weak] {
                                                // Skipping sets only this card's status and stores
                                                // nothing, so the next run makes its offer again.
                                                if (auto* self = weak.get())
                                                  self->setStatus(HistoryOfferStatus::skipped);
                                              },
                                          .semanticsIdentifier = "personal-result-history-skip"})},
          kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    }
    return kit::ui::keyed<material::Card>(
        kit::ui::Key("personal-result-history-offer"),
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::CardOptions{.padding = kit::ui::EdgeInsets::all(12)});
  }

 private:
  HistoryOfferStatus status_ = HistoryOfferStatus::checking;
  std::string requestId_;
  kit::WeakFactory<HistoryOfferState> weak_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> HistoryOffer::createState() const {
  return std::make_unique<HistoryOfferState>();
}

// Returns a new registry with the tools in the same order. Adapter, lookup and session are common
// to all, but each tool has its own note of the last run, so running one tool doesn't end the
// offer of another.
ToolRegistry withPersonalHistoryOffers(const ToolRegistry& registry,
                                       std::shared_ptr<TalvarisPersonalToolsAdapter> adapter,
                                       HistoryLookup lookup, std::shared_ptr<ToolSessionPort> sessionPort) {
  std::vector<std::shared_ptr<const TalvarisTool>> wrapped;
  for (const auto& tool : registry.tools()) {
    auto state = std::make_shared<HistoryToolState>(HistoryToolState{.tool = tool,
                                                                     .sessionPort = sessionPort,
                                                                     .adapter = adapter,
                                                                     .lookup = lookup,
                                                                     .lastSignedRun = std::nullopt});
    wrapped.push_back(std::make_shared<HistoryTool>(std::move(state)));
  }
  return ToolRegistry(std::move(wrapped));
}

}  // namespace talvaris
