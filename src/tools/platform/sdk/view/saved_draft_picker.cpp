// The saved-project panel of a tool.
#include "src/tools/platform/sdk/view/saved_draft_picker.h"

#include "src/tools/platform/sdk/tool_service_call.h"

#include <algorithm>
#include <set>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
#include "kit/json/readers.h"
#include "kit/text/uuid_text.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris {

namespace {

using namespace screen_names;

// Serves both as the list's itemExtent and as the factor of the panel's height, so the two can't
// drift apart: three rows make a box of exactly 192.
constexpr double kRowHeight = 64;
// A fourth row would need 256, so from there on the box stays at 240 and the list scrolls.
constexpr double kListHeight = 240;

// Each failed check in the readers ends here. SavedDraftList catches the exception and shows one
// fixed text key, so `what` doesn't reach the panel.
[[noreturn]] void refused(const char* what) {
  throw kit::FormatError(std::string("saved projects: ") + what);
}

// A value of another type becomes an empty string, which lets callers go straight to their check
// of the text without a type test of their own.
std::string textOf(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

// Folds A to Z only and leaves other bytes alone, whatever the locale. That is enough for the hex
// digits of a UUID.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

// The parse is run only to see whether it throws. The row builder parses the same text again
// without a catch, so this check is what keeps that later parse from failing in the middle of a
// build.
bool isDateTime(const Json& value) {
  if (!value.isString()) return false;
  try {
    (void)kit::parseIso8601(value.asString());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Either every entry passes or nothing is returned, so the caller can assign the result over its
// old list without ever holding half an answer.
std::vector<Json> readDraftSummaries(const Json& answer, std::string_view toolKey) {
  // The integer test stands beside the comparison, so the check doesn't depend on how Json
  // compares 1 with 1.0.
  if (!answer.isObject() || !answer["apiVersion"].isInteger() || answer["apiVersion"] != Json(1) ||
      !answer["drafts"].isArray())
    refused("not a list answer");
  // Tested before the loop, so an oversized answer is refused without freezing or parsing its
  // entries. 100 passes, 101 doesn't.
  if (answer["drafts"].size() > kDraftListLimit) refused("too many projects");
  std::vector<Json> out;
  std::set<std::string> ids;
  for (const Json& entry : answer["drafts"].elements()) {
    if (!entry.isObject()) refused("not an object");
    // The checks below read the frozen copy and the same copy is returned, so what was checked is
    // what the caller gets.
    const Json summary = immutableJsonObject(entry);
    if (summary["toolKey"] != Json(std::string(toolKey))) refused("another tool");
    const std::string id = textOf(summary["draftId"]);
    if (!kit::isVersionedUuid(id)) refused("draftId");
    // Only the key in the set is lowered: the summary keeps its id as sent, because a load must
    // send back and match that exact text.
    if (!ids.insert(lowered(id)).second) refused("repeated draftId");
    if (!kit::json::intIfWithin(summary["revision"], 0)) refused("revision");
    if (!isDateTime(summary["updatedAt"])) refused("updatedAt");
    out.push_back(summary);
  }
  return out;
}

// Checks the shapes first, then the hash, then the reference. The summary is the one the user
// picked, so an answer for another project or a later revision is refused even if its own hash is
// right.
std::pair<Json, Json> readLoadedDraft(const Json& answer, const Json& summary, std::string_view bodyKey) {
  if (!answer.isObject()) refused("not a load answer");
  const Json& draft = answer[std::string(bodyKey)];
  const Json& reference = answer["draftRef"];
  if (!draft.isObject() || !reference.isObject()) refused("no project body");
  // Frozen before hashing, so the value that is hashed is the value that is returned.
  const Json body = immutableJsonObject(draft);
  const Json ref = immutableJsonObject(reference);
  if (!answer["apiVersion"].isInteger() || answer["apiVersion"] != Json(1)) refused("not a load answer");
  if (!answer["draftHash"].isString() || answer["draftHash"] != Json(toolInputHash(body))) refused("hash");
  // The ids are compared as they stand, case included, unlike the check for repeated ids in a
  // list.
  if (ref["draftId"] != summary["draftId"] || !ref["revision"].isInteger() ||
      ref["revision"] != summary["revision"])
    refused("reference");
  return {body, ref};
}

Json draftPickerRequest(std::string operation, Json payload, std::int64_t expectedRevision) {
  // Must come before the return: braced initializers are evaluated in order, and the payload is
  // moved into the object ahead of "inputHash".
  const std::string hash = toolInputHash(payload);
  return Json{{"apiVersion", 1},
              {"operation", std::move(operation)},
              {"payload", std::move(payload)},
              {"requestId", newOperationRequestId()},
              {"inputHash", hash},
              {"expectedRevision", expectedRevision}};
}

SavedDraftList::SavedDraftList(Settings settings, std::function<void()> changed)
    : settings_(std::move(settings)), changed_(std::move(changed)) {}

// The callback is empty after detach(), so requests that end later change the state without
// reporting it.
void SavedDraftList::notify() const {
  if (changed_) changed_();
}

void SavedDraftList::reconfigure(Settings settings) {
  // Worked out before settings_ is overwritten, since it compares old with new. Only the step from
  // enabled to disabled counts; being enabled again keeps the list. The engine is compared by
  // pointer, and the callbacks, which can't be compared, are simply replaced.
  const bool keep = settings.sessionFingerprint == settings_.sessionFingerprint &&
                    settings.editCount == settings_.editCount && settings.engine == settings_.engine &&
                    settings.kind.toolKey == settings_.kind.toolKey &&
                    !(settings_.enabled && !settings.enabled);
  // Stored before the reset, so a listener told by notify() already reads the new settings.
  settings_ = std::move(settings);
  if (!keep) reset();
}

// Makes the request in flight stale, cancels it and forgets what was shown. The settings stay.
void SavedDraftList::reset() {
  // Raised before the cancel, so code that runs because of the cancel already finds its ticket
  // stale. With ticket 3 out, the count goes to 4 and the answer to 3 is ignored.
  ++generation_;
  if (token_) token_->cancel();
  token_.reset();
  // Cleared here because finish() returns early for the stale ticket and would leave the panel
  // busy.
  busy_ = false;
  // Only a list that came back empty says so.
  listed_ = false;
  errorKey_.reset();
  drafts_.clear();
  notify();
}

// Starts a request; callers test busy_ first. The old failure text goes, but the drafts stay, so
// the earlier rows remain visible while the new request runs.
SavedDraftList::Ticket SavedDraftList::begin() {
  if (token_) token_->cancel();
  // Each request needs its own token, as a cancelled one would stop the next request too.
  token_ = std::make_shared<ToolCancellationToken>();
  busy_ = true;
  errorKey_.reset();
  notify();
  return {++generation_, settings_.sessionFingerprint};
}

// Must be asked again after each wait and after each call into host code, since either may let a
// reset in. Two absent fingerprints compare equal, so a panel without a session still takes its
// answers.
bool SavedDraftList::current(const Ticket& ticket) const {
  return ticket.generation == generation_ && ticket.fingerprint == settings_.sessionFingerprint;
}

void SavedDraftList::finish(const Ticket& ticket, bool failed) {
  // A stale request must not clear busy_, which may belong to a newer one by now, nor show its
  // cancellation as a failure.
  if (!current(ticket)) return;
  if (failed) errorKey_ = "draftLoadFailed";
  busy_ = false;
  notify();
}

// Sends one request under the token that begin() made, so callers run it only while their ticket
// is current.
kit::Future<Json> SavedDraftList::read(std::string operation, Json payload, std::int64_t revision) {
  auto self = shared_from_this();
  // A copy of the pointer keeps this engine alive during the call, even if reconfigure() puts
  // another in settings_.
  const std::shared_ptr<ToolExternalServicePort> engine = settings_.engine;
  // Thrown inside a coroutine, so it reaches the caller at its co_await and ends as the usual load
  // failure.
  if (engine == nullptr) throw kit::FormatError("saved projects: no engine service");
  const Json request = draftPickerRequest(std::move(operation), std::move(payload), revision);
  co_return co_await invokeToolService(engine, request, token_, settings_.kind.requestLimit);
}

kit::Future<void> SavedDraftList::list() {
  // The running coroutine owns the list through this pointer, so the panel may drop its own while
  // an answer is awaited.
  auto self = shared_from_this();
  // A call made while another is out is dropped, not queued.
  if (busy_ || !settings_.enabled) co_return;
  const Ticket ticket = begin();
  bool failed = false;
  try {
    const Json reply = co_await read("listDrafts", Json::object(), 0);
    if (current(ticket)) {
      // If the reader throws, neither this assignment nor listed_ happens, and the previous list
      // stays as it was.
      drafts_ = readDraftSummaries(reply, settings_.kind.toolKey);
      listed_ = true;
    }
  } catch (...) {
    failed = true;
  }
  finish(ticket, failed);
}

kit::Future<void> SavedDraftList::open(const Json& summary, std::function<kit::Future<bool>()> confirm) {
  auto self = shared_from_this();
  if (busy_ || !settings_.enabled) co_return;
  const Ticket ticket = begin();
  // Copied before the first wait: the argument may be an element of drafts_, which a reset clears,
  // or a value of the caller that ends sooner.
  const Json chosen = summary;
  bool failed = false;
  try {
    // The question is asked with the ticket already taken, so the panel is busy and no second
    // request can start while the dialog is open.
    if (settings_.confirmReplace) {
      // Without a function to ask with, the answer is no, and unsaved work is kept.
      const bool yes = confirm ? co_await confirm() : false;
      if (!yes || !current(ticket)) {
        finish(ticket, false);
        co_return;
      }
    }
    const std::int64_t revision = kit::json::intValue(
        &chosen["revision"], [](std::string_view, kit::json::Broken) { refused("revision"); });
    Json payload = Json::object({{"draftId", chosen["draftId"]}});
    const Json reply = co_await read("loadDraft", std::move(payload), revision);
    if (current(ticket)) {
      auto [body, reference] = readLoadedDraft(reply, chosen, settings_.kind.bodyKey);
      // Copied because the callbacks below run host code, which may call reconfigure() and replace
      // settings_, along with the function being run.
      const Settings settings = settings_;
      // Runs before the host is touched: if it throws, the current input and result stay as they
      // were.
      if (settings.normalize) body = settings.normalize(body);
      // Asked a second time because normalize is host code and may have changed the session or
      // emptied the panel.
      if (current(ticket)) {
        // The old input is invalidated first, so that onOpen hands the new body to a host already
        // cleared of it.
        if (settings.invalidateInput) settings.invalidateInput();
        if (settings.onOpen) settings.onOpen(body, reference);
      }
    }
  } catch (...) {
    failed = true;
  }
  // If opening the project changed the edit count and so reset the list, the ticket is stale by
  // now and this does nothing.
  finish(ticket, failed);
}

std::unique_ptr<kit::ui::StateBase> SavedDraftPicker::createState() const {
  return std::make_unique<SavedDraftPickerState>();
}

SavedDraftList::Settings SavedDraftPickerState::settings() const {
  const SavedDraftPicker::Config& config = widget().config;
  const ToolInputBinding& binding = config.binding;
  // Designated initializers must follow the order of the fields in Settings. Without a service
  // registry the engine is null, which disables the list button.
  return SavedDraftList::Settings{
      .kind = config.kind,
      .enabled = binding.enabled,
      .invalidateInput = binding.invalidateInput,
      .sessionFingerprint = binding.sessionFingerprint,
      .engine = binding.externalServices ? binding.externalServices->find(config.kind.serviceKey) : nullptr,
      .editCount = config.editCount,
      .confirmReplace = config.hasUnsavedChanges,
      .normalize = config.normalize,
      .onOpen = config.onOpen};
}

void SavedDraftPickerState::initState() {
  // The callback holds a plain `this`, which is why dispose() must detach it. The setState body is
  // empty because the data lives in the list; the call only asks for a rebuild.
  list_ = std::make_shared<SavedDraftList>(settings(), [this] {
    if (mounted()) setState([] {});
  });
}

void SavedDraftPickerState::didUpdateWidget(const SavedDraftPicker&) {
  list_->reconfigure(settings());
}

void SavedDraftPickerState::dispose() {
  // Detached before the reset, whose notify() would otherwise call into a state that is going
  // away. The reset then cancels a request still out.
  list_->detach();
  list_->reset();
}

std::optional<std::string> SavedDraftPickerState::failureText() const {
  if (!list_->errorKey()) return std::nullopt;
  return widget().config.text(*list_->errorKey());
}

kit::Future<void> SavedDraftPickerState::list() {
  return list_->list();
}

kit::Future<void> SavedDraftPickerState::load(Json summary) {
  return list_->open(summary, [this] { return askDiscard(); });
}

kit::Future<bool> SavedDraftPickerState::askDiscard() {
  // Keeps this state alive until the dialog closes, so mounted() can still be asked afterwards.
  auto self = retain();
  const auto text = widget().config.text;
  material::Route::Builder builder = [text](kit::ui::BuildContext& c) -> WidgetPtr {
    // The dialog's own context, so the buttons pop the dialog's route.
    kit::ui::BuildContext* at = &c;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = text("draftDiscard"),
        .actions = {
            kit::ui::keyed<material::TextButton>(
                Key("draft-discard-cancel"), text("draftCancel"),
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); },
                                        .semanticsIdentifier = "draft-discard-cancel"}),
            kit::ui::keyed<material::FilledButton>(
                Key("draft-discard-open"), text("draftOpen"),
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); },
                                        .semanticsIdentifier = "draft-discard-open"})}});
  };
  const std::optional<bool> answer = co_await material::showDialog<bool>(context(), std::move(builder));
  // A dialog closed without a button gives no value, which isn't equal to true and so counts as
  // no. So does a yes that comes after the panel has left the tree.
  co_return mounted() && answer == true;
}

WidgetPtr SavedDraftPickerState::build(kit::ui::BuildContext& context) {
  const SavedDraftPicker::Config& config = widget().config;
  const material::ThemeData& theme = material::Theme::of(context);
  const std::shared_ptr<SavedDraftList> list = list_;
  WidgetList children;
  material::ButtonOptions open{.icon = make<kit::ui::Icon>("folder_open", kit::ui::IconOptions{.size = 18}),
                               .semanticsIdentifier = "drafts-list"};
  // Left unset otherwise, which is what disables the button.
  if (list->canList()) open.onPressed = [this] { kit::spawn(list_->list()); };
  children.push_back(make<kit::ui::Align>(
      kit::ui::keyed<material::TextButton>(Key("drafts-list"), config.text("savedDrafts"), std::move(open)),
      kit::ui::Alignment::centerLeft()));
  if (list->busy()) children.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("drafts-busy")));
  // Shown together with the rows, since a failed request leaves the earlier list in place.
  if (list->errorKey()) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    children.push_back(kit::ui::keyed<kit::ui::Text>(Key("drafts-failure"), config.text(*list->errorKey()),
                                                     kit::ui::TextOptions{.style = style}));
  }
  // An empty vector alone isn't enough: it is also empty before the first listing and after a
  // reset.
  if (list->listed() && list->drafts().empty())
    children.push_back(
        kit::ui::keyed<kit::ui::Text>(Key("drafts-empty"), config.text("draftsEmpty"),
                                      kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
  if (!list->drafts().empty()) {
    // The row builder is called later, as rows come into view, so it gets its own copy rather than
    // a reference into a list that may have been emptied.
    const std::vector<Json> drafts = list->drafts();
    const std::string locale = config.locale;
    const std::string revision = config.text("draftRevision");
    const bool enabled = list->rowsEnabled();
    const auto row = [this, drafts, locale, revision, enabled](kit::ui::BuildContext&,
                                                               int index) -> WidgetPtr {
      const Json summary = drafts[static_cast<std::size_t>(index)];
      const std::string id = textOf(summary["draftId"]);
      // The date is that of the user's time zone: 23:30 UTC on 1 December shows as 2 December at
      // UTC+1.
      const std::string when = kit::intl::formatDateTime(
          kit::parseIso8601(textOf(summary["updatedAt"])).toLocal(), "MMMEd", locale);
      material::ListTileOptions tile{
          .leading = make<kit::ui::Icon>("description"),
          .title = when + " \u00b7 " + revision + " " + std::to_string(summary["revision"].asInt()),
          .subtitle = id.substr(0, 8),
          .enabled = enabled,
          .semanticsIdentifier = "draft:" + id};
      if (enabled) tile.onTap = [this, summary] { kit::spawn(load(summary)); };
      return kit::ui::keyed<material::ListTile>(Key("draft:" + id), std::move(tile));
    };
    // Minimum and maximum are set to the same value below, which gives the scrolling list a
    // definite height inside a column that otherwise takes only what its children need.
    const double height = std::min(kListHeight, kRowHeight * static_cast<double>(drafts.size()));
    children.push_back(make<kit::ui::ConstrainedBox>(
        kit::ui::BoxConstraints{.minHeight = height, .maxHeight = height},
        make<kit::ui::ListView>(static_cast<int>(drafts.size()), row,
                                kit::ui::ListViewOptions{.itemExtent = kRowHeight})));
  }
  return kit::ui::keyed<kit::ui::Column>(
      Key("drafts-panel"), std::move(children),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris
