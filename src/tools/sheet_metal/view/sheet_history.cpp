// The saved-part history panel.
#include "src/tools/sheet_metal/view/sheet_history.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/intl/date_format.h"
#include "kit/intl/language.h"
#include "kit/json/document.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/sheet_metal/sheet_text.h"

namespace talvaris::sheet_metal {

namespace {

using namespace screen_names;

// A value that is no string counts as absent. For the list's cursor this means that there is no
// further page.
std::optional<std::string> textOf(const Json& value) {
  if (!value.isString()) return std::nullopt;
  return std::string(value.asString());
}

// Text comes without quotes, null as an empty string and other values as compact JSON, so the
// number 7 reads "7".
std::string shown(const Json& value) {
  if (value.isString()) return std::string(value.asString());
  return value.isNull() ? std::string() : kit::json::compact(value);
}

// When a result was kept, as the language writes a day and time ("1.12.2026, 11:00"); a text that is no
// time as it is.
std::string keptAt(const Json& value, const std::string& locale) {
  if (!value.isString()) return shown(value);
  const std::optional<kit::DateTime> time = kit::tryParseIso8601(value.asString());
  if (!time) return std::string(value.asString());
  // A locale the formatter does not support falls back to English.
  return kit::intl::formatDateTime(*time, "yMd Hm", kit::intl::supportedLanguage(locale, "en"));
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> SheetHistoryPanel::createState() const {
  return std::make_unique<SheetHistoryPanelState>();
}

// Uses the locale of the moment. Texts stored in error_ or notice_ are already translated and keep
// their language if the locale changes later.
std::string SheetHistoryPanelState::t(std::string_view key) const {
  return sheetText(key, widget().locale);
}

// Looked up at each call rather than stored, so it follows the current binding. Null means that
// there is no registry or no history service in it.
std::shared_ptr<ToolExternalServicePort> SheetHistoryPanelState::port() const {
  const auto& services = widget().binding.externalServices;
  return services ? services->find("sheet_history") : nullptr;
}

void SheetHistoryPanelState::initState() {
  status();
}

// The clock is invalidated before the token is cancelled, so an answer set off by the cancel
// already counts as stale.
void SheetHistoryPanelState::dispose() {
  clock_.invalidate();
  if (token_) token_->cancel();
  token_.reset();
}

void SheetHistoryPanelState::didUpdateWidget(const SheetHistoryPanel& old) {
  // The old port has to come from the old widget's binding, since port() reads the current one.
  const auto& services = old.binding.externalServices;
  const auto oldPort = services ? services->find("sheet_history") : nullptr;
  // With the same session and service the list stays, and the update is checked just for a new
  // result to keep. A change in either means the entries may belong to someone else, so all is
  // dropped and the status asked again.
  if (old.binding.sessionFingerprint == widget().binding.sessionFingerprint && oldPort == port()) {
    maybeRetain();
    return;
  }
  resetAll();
  status();
}

// Forgets what belongs to a session: entries, cursor, messages and the ids of kept runs. The
// keep-in-history choice is left as it is and applies to the next session too.
void SheetHistoryPanelState::resetAll() {
  clock_.invalidate();
  if (token_) token_->cancel();
  token_.reset();
  items_.clear();
  signedIn_ = false;
  loading_ = true;
  busy_ = false;
  nextCursor_.reset();
  notice_.reset();
  error_.reset();
  retainRequestId_.reset();
  retainRunId_.reset();
  savedResultId_.reset();
  savedRunId_.reset();
}

// Sends one request and reports back through one of two callbacks. `answered` gets the reply, or
// nothing when there is no service or a newer call has taken over; `failed` runs when the current
// call throws or times out. Neither runs once the state is gone or the session has changed, so
// callers need no such checks of their own.
void SheetHistoryPanelState::invoke(Json request, std::function<void(std::optional<Json>)> answered,
                                    std::function<void()> failed) {
  const std::shared_ptr<ToolExternalServicePort> service = port();
  // Without a service `answered` runs at once, before invoke returns, and no ticket is taken.
  if (!service) return answered(std::nullopt);
  // A new ticket makes the earlier ones stale; the handler below uses it to tell whether its call
  // is still the latest.
  const kit::RequestClock<>::Ticket ticket = clock_.begin();
  const std::optional<std::string> session = widget().binding.sessionFingerprint;
  auto token = std::make_shared<ToolCancellationToken>();
  // The latest call wins: the one before it is told to stop, and token_ then belongs to the new
  // one.
  if (token_) token_->cancel();
  token_ = token;
  ToolRunContext context{.requestId = newOperationRequestId(),
                         .cancellation = token,
                         .reportProgress = [](double) {},
                         .externalServices = widget().binding.externalServices};
  // Ended calls are dropped here, at the next request, and not from within their own completion
  // handler.
  std::erase_if(calls_, [](const kit::Future<Json>& call) { return call.isReady(); });
  kit::Future<Json> call;
  // A service that throws at once, instead of returning a failed future, is turned into one, so
  // both kinds of failure reach the same handler. The time limit ends there too.
  try {
    call = kit::timeout(service->invoke(request, context), kSheetHistoryCallLimit);
  } catch (...) {
    call = kit::Future<Json>::failed(std::current_exception());
  }
  calls_.push_back(call);
  // The handler can run after the state is destroyed. It holds a weak reference and must test it
  // before touching a member through `this`.
  std::weak_ptr<kit::ui::StateBase> self = retain();
  call.onComplete([this, self, ticket, session, token, answered = std::move(answered),
                   failed = std::move(failed)](const kit::Future<Json>& done) {
    if (self.expired()) return;
    // Also matters after a timeout: the future has ended, but the service may still be working and
    // is told to stop.
    token->cancel();
    // A newer call may have stored its own token by now; that one must stay.
    if (token_ == token) token_.reset();
    // The session is compared with the one at the time of asking, so one user's answer does not
    // appear in another's panel.
    if (!mounted() || widget().binding.sessionFingerprint != session) return;
    const bool stale = !clock_.isCurrent(ticket);
    if (done.hasError()) {
      // The error of a replaced call is passed on as no answer, so it shows no message.
      if (!stale) return failed();
      return answered(std::nullopt);
    }
    answered(stale ? std::nullopt : std::optional<Json>(done.value()));
  });
}

void SheetHistoryPanelState::status() {
  invoke(
      Json{{"operation", "status"}},
      [this](std::optional<Json> answer) {
        setState([&] {
          // Signed in takes an answer with a literal true; no answer, a missing field or another
          // value counts as signed out.
          signedIn_ = answer && (*answer)["signedIn"] == Json(true);
          loading_ = false;
        });
        // The owner is told the effective choice: a ticked box means nothing while signed out.
        if (widget().onRetainChanged) widget().onRetainChanged(signedIn_ && retainInHistory_);
        // A result may have been there before the sign-in was known, and maybeRetain refused it
        // then.
        if (signedIn_) maybeRetain();
      },
      [this] {
        setState([&] {
          loading_ = false;
          error_ = t("historyUnavailable");
        });
      });
}

// Keeps a new result without a press, once per run. It needs a signed-in user, the ticked box, no
// request under way and a result with an artifacts list, as a delivery gives.
void SheetHistoryPanelState::maybeRetain() {
  const auto& result = widget().binding.result;
  if (!signedIn_ || !retainInHistory_ || busy_ || !result) return;
  const Json& payload = result->payload();
  if (!payload["artifacts"].isArray() || !widget().retainInputHash) return;
  // A run already asked for is not asked for again here, even if its save failed; that is left to
  // the retry button. Without this, each widget update would send it once more.
  if (retainRunId_ == result->runId()) return;
  const Json& specification = payload["specification"];
  // The result must be of the part whose hash the owner names, so a result of another draft is not
  // kept by itself.
  if (!specification.isObject() || toolInputHash(specification) != *widget().retainInputHash) return;
  retainRunId_ = result->runId();
  // Made once per run and stored, so a retry sends the same id and can be recognised as the same
  // request.
  retainRequestId_ = newOperationRequestId();
  // After the current frame: the update that brought the result may be inside a build.
  std::weak_ptr<kit::ui::StateBase> self = retain();
  kit::Future<void> later = kit::delay(std::chrono::milliseconds(0));
  later.onComplete([this, self, later](const kit::Future<void>&) {
    if (!self.expired() && mounted()) keep();
  });
}

// Sends the save for the id already chosen. The conditions are tested again because it may run
// later than maybeRetain, when the result could be gone or another request under way.
void SheetHistoryPanelState::keep() {
  const auto& result = widget().binding.result;
  if (busy_ || !signedIn_ || !result || !retainRequestId_) return;
  // Copied now: the binding may hold another result when the answer comes, and the saved mark must
  // go to the run that was sent.
  const std::string runId = result->runId();
  setState([&] {
    busy_ = true;
    error_.reset();
    notice_.reset();
  });
  invoke(
      Json{{"operation", "retain"}, {"requestId", *retainRequestId_}, {"result", result->toJson()}},
      [this, runId](std::optional<Json> answer) {
        setState([&] {
          busy_ = false;
          if (!answer) return;
          // An answer alone is no proof of a save: the state must be "saved" and the result id a
          // string, or the failure text is shown.
          if ((*answer)["state"] != Json("saved") || !(*answer)["resultId"].isString()) {
            error_ = t("historySaveFailed");
            return;
          }
          savedRunId_ = runId;
          savedResultId_ = std::string((*answer)["resultId"].asString());
          notice_ = t("historySaved");
        });
      },
      [this] {
        setState([&] {
          busy_ = false;
          error_ = t("historySaveFailed");
        });
      });
}

// The button's way to save: it asks neither for the ticked box nor for a matching hash. If the run
// was already tried, its request id is kept; a run not yet tried gets a new one.
void SheetHistoryPanelState::retainCurrent() {
  const auto& result = widget().binding.result;
  if (!result || busy_) return;
  if (retainRunId_ != result->runId()) {
    retainRunId_ = result->runId();
    retainRequestId_ = newOperationRequestId();
  }
  keep();
}

void SheetHistoryPanelState::retryRetain() {
  keep();
}

// The bare choice is reported, without signedIn_, because the checkbox is built just for signed-in
// users.
void SheetHistoryPanelState::setRetainInHistory(bool on) {
  setState([&] { retainInHistory_ = on; });
  if (widget().onRetainChanged) widget().onRetainChanged(on);
}

// With `more` the next page is added to the list; without it the list starts again from the top.
void SheetHistoryPanelState::list(bool more) {
  if (busy_) return;
  setState([&] {
    busy_ = true;
    error_.reset();
  });
  Json request = Json{{"operation", "list"}};
  if (more && nextCursor_) request = Json{{"operation", "list"}, {"beforeId", *nextCursor_}};
  invoke(
      std::move(request),
      [this, more](std::optional<Json> answer) {
        setState([&] {
          busy_ = false;
          if (!answer) return;
          const Json& received = (*answer)["items"];
          // The whole page is checked before the list is touched, so one bad entry leaves the old
          // list standing. An empty page passes.
          if (!received.isArray() ||
              !std::all_of(received.elements().begin(), received.elements().end(),
                           [](const Json& item) { return item.isObject() && item["resultId"].isString(); })) {
            error_ = t("historyUnavailable");
            return;
          }
          if (!more) items_.clear();
          for (const Json& item : received.elements()) {
            // Pages can overlap when entries are added in between: a list of A and B followed by a
            // page of B and C becomes A, B, C.
            const bool listed = std::any_of(items_.begin(), items_.end(), [&](const Json& known) {
              return known["resultId"] == item["resultId"];
            });
            if (!listed) items_.push_back(item);
          }
          // An answer without a cursor clears the old one, which also removes the button for more.
          nextCursor_ = textOf((*answer)["nextCursor"]);
        });
      },
      [this] {
        setState([&] {
          busy_ = false;
          error_ = t("historyUnavailable");
        });
      });
}

void SheetHistoryPanelState::download(const Json& item, const Json& artifact) {
  if (busy_) return;
  setState([&] {
    busy_ = true;
    error_.reset();
  });
  // The request names the result and the artifact. The answer's content is not read; that there is
  // one is enough for the notice.
  invoke(
      Json{{"operation", "download"}, {"resultId", item["resultId"]}, {"artifactId", artifact["artifactId"]}},
      [this](std::optional<Json> answer) {
        setState([&] {
          busy_ = false;
          if (answer) notice_ = t("historyDownloaded");
        });
      },
      [this] {
        setState([&] {
          busy_ = false;
          error_ = t("historyUnavailable");
        });
      });
}

void SheetHistoryPanelState::open(const Json& item) {
  if (busy_ || !widget().binding.enabled) return;
  setState([&] {
    busy_ = true;
    error_.reset();
  });
  // A copy, since the entry may have left the list by the time the answer is compared with it.
  const Json resultId = item["resultId"];
  invoke(
      Json{{"operation", "get"}, {"resultId", resultId}},
      [this, resultId](std::optional<Json> answer) {
        // Filled inside setState but handed over after it, so the owner's callback does not run in
        // the middle of a state change.
        std::optional<Json> opened;
        setState([&] {
          busy_ = false;
          if (!answer) return;
          try {
            const Json& specification = (*answer)["specification"];
            // The answer must be for the entry that was asked for. The throw lands in the catch
            // just below, so a wrong id and an unreadable part show the same text.
            if (!specification.isObject() || (*answer)["resultId"] != resultId)
              throw kit::FormatError("sheet.invalid_specification");
            // Read and written out again, so the owner receives a part that has passed the parser
            // and not the service's raw JSON.
            opened = SheetSpecification::fromJson(specification).toJson();
          } catch (const std::exception&) {
            error_ = t("historyUnavailable");
          }
        });
        if (opened && widget().onOpen) widget().onOpen(*opened);
      },
      [this] {
        setState([&] {
          busy_ = false;
          error_ = t("historyUnavailable");
        });
      });
}

WidgetPtr SheetHistoryPanelState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const ToolInputBinding& binding = widget().binding;
  kit::ui::TextStyle errorStyle = theme.textTheme.bodyMedium;
  errorStyle.color = theme.colorScheme.error;
  const auto text = [&](const std::string& value, std::optional<kit::ui::TextStyle> style = std::nullopt) {
    return make<kit::ui::Text>(value,
                               kit::ui::TextOptions{.style = style.value_or(theme.textTheme.bodyMedium)});
  };
  // A button that is not enabled is built without its action. The key doubles as the semantics
  // identifier.
  const auto button = [&](const std::string& key, const std::string& label, bool enabled,
                          std::function<void()> action, std::optional<std::string> icon = std::nullopt,
                          bool outlined = false) -> WidgetPtr {
    material::ButtonOptions options{.semanticsIdentifier = key};
    if (icon) options.icon = make<kit::ui::Icon>(*icon, kit::ui::IconOptions{.size = 18});
    if (enabled) options.onPressed = std::move(action);
    if (outlined) return keyed<material::OutlinedButton>(Key(key), label, std::move(options));
    return keyed<material::TextButton>(Key(key), label, std::move(options));
  };

  WidgetList children;
  children.push_back(text(t("myPlates"), theme.textTheme.titleSmall));
  children.push_back(kit::ui::SizedBox::ofHeight(8));
  // Three views: a progress bar until the status is known, a hint when signed out, and the full
  // panel when signed in.
  if (loading_) {
    children.push_back(make<material::LinearProgressIndicator>());
  } else if (!signedIn_) {
    children.push_back(keyed<kit::ui::Text>(Key("sheet-history-signin"),
                                            port() ? t("historySignIn") : t("historyNotConnected"),
                                            kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
  } else {
    const auto& result = binding.result;
    material::CheckboxOptions box{.value = retainInHistory_, .semanticsIdentifier = "sheet-history-keep"};
    // While a request runs the box has no handler, so the choice cannot change under it. An
    // undetermined value counts as off.
    if (!busy_) box.onChanged = [this](std::optional<bool> on) { setRetainInHistory(on.value_or(false)); };
    children.push_back(keyed<material::CheckboxListTile>(Key("sheet-history-keep"), t("keepInHistory"),
                                                         std::move(box), t("historyReuseHint")));
    if (busy_) children.push_back(make<material::LinearProgressIndicator>());
    if (savedResultId_) children.push_back(text(t("historySaved")));
    if (error_)
      children.push_back(keyed<kit::ui::Text>(Key("sheet-history-error"), *error_,
                                              kit::ui::TextOptions{.style = errorStyle}));
    // Listing, opening and downloading set error_ too, so the error alone does not call for a
    // retry. The button also needs the shown result to be the one whose save was asked for and not
    // confirmed.
    if (error_ && result && retainRunId_ == result->runId() && savedRunId_ != retainRunId_)
      children.push_back(button("sheet-history-retry", t("historyRetry"), !busy_, [this] { retryRetain(); }));
    // Offered until this very run is saved; a save of an earlier run does not hide it.
    if (result && result->payload()["artifacts"].isArray() && savedRunId_ != result->runId()) {
      children.push_back(
          button("sheet-history-save-current", t("historySaveCurrent"), !busy_, [this] { retainCurrent(); }));
    }
    children.push_back(make<kit::ui::Align>(
        button(
            "sheet-history-refresh", t("showHistory"), !busy_, [this] { list(false); }, "history", true),
        kit::ui::Alignment::centerLeft()));
    for (const Json& item : items_) {
      const std::string id = shown(item["resultId"]);
      WidgetList block;
      block.push_back(
          text(keptAt(item["createdAt"], widget().locale) + " · " + shown(item["productVersion"])));
      // A revoked entry stays in the list with a note, but without buttons to open or download it.
      if (item["revoked"] == Json(true)) {
        block.push_back(keyed<kit::ui::Text>(Key("sheet-history-revoked-" + id), t("historyRevoked"),
                                             kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
      } else {
        WidgetList actions;
        // The handler takes its own copy of the entry, because a refresh can empty items_ while
        // the button still exists.
        actions.push_back(button("sheet-history-open-" + id, t("historyEditCopy"), !busy_ && binding.enabled,
                                 [this, item] { open(item); }));
        const Json& artifacts = item["artifacts"];
        // A missing artifacts list gives an empty span, so the entry keeps its open button and has
        // no downloads.
        for (const Json& artifact : artifacts.isArray() ? artifacts.elements() : std::span<const Json>()) {
          if (!artifact.isObject()) continue;
          const std::string name = shown(artifact["safeFileName"]);
          actions.push_back(button(
              "sheet-history-download-" + id + "-" + name, t("download") + " " + name, !busy_,
              [this, item, artifact] { download(item, artifact); }, "download"));
        }
        block.push_back(make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8}));
      }
      children.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::only(0, 8, 0, 0),
          make<kit::ui::Column>(std::move(block),
                                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                     .mainAxisSize = kit::ui::MainAxisSize::min})));
    }
    // Shown while the last page left a cursor, which the next request sends as beforeId.
    if (nextCursor_)
      children.push_back(button("sheet-history-more", t("historyMore"), !busy_, [this] { list(true); }));
    if (notice_ && !savedResultId_) children.push_back(text(*notice_));
  }
  return keyed<material::Card>(
      Key("sheet-history"),
      make<kit::ui::Column>(std::move(children),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}),
      material::CardOptions{.padding = kit::ui::EdgeInsets::all(16), .semanticsIdentifier = "sheet-history"});
}

}  // namespace talvaris::sheet_metal
