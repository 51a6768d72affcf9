// The saved-project panel of a tool.
#include "src/tools/contracts_b2b/view/contract_draft_picker.h"

#include <algorithm>
#include <set>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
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

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;

constexpr double kRowHeight = 64;
constexpr double kListHeight = 240;

// Every broken rule in an answer ends here as an exception, so the readers below return either a
// fully checked result or nothing. `list()` and `load()` catch it and show the general failure
// text; the detail in `what` does not reach the panel.
[[noreturn]] void refused(const char* what) {
  throw kit::FormatError(std::string("saved projects: ") + what);
}

// A value that is not a string becomes an empty string instead of an error, so the format checks
// that follow also deal with a wrong type.
std::string textOf(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

// Gives null when the binding has no service registry. `build()` uses that to leave the button
// without an action, and `read()` turns it into an exception.
std::shared_ptr<ToolExternalServicePort> portOf(const ContractDraftPicker::Config& config) {
  return config.binding.externalServices ? config.binding.externalServices->find(config.serviceKey) : nullptr;
}

}  // namespace

// The list is accepted whole or not at all: one bad entry throws and discards the entries already
// read. Entries keep the order of the answer. A list of exactly `kDraftListLimit` entries still
// passes.
std::vector<Json> readDraftSummaries(const Json& answer, std::string_view toolKey) {
  if (!answer.isObject() || answer["apiVersion"] != Json(1) || !answer["drafts"].isArray())
    refused("not a list answer");
  if (answer["drafts"].size() > kDraftListLimit) refused("too many projects");
  std::vector<Json> out;
  std::set<std::string> ids;
  for (const Json& entry : answer["drafts"].elements()) {
    const Json summary = immutableJsonObject(entry);
    if (!summary.isObject() || summary["toolKey"] != Json(std::string(toolKey))) refused("another tool");
    std::string id = textOf(summary["draftId"]);
    if (!kit::isVersionedUuid(id)) refused("draftId");
    // Ids are folded to lower case only for the duplicate check, so "AB…" and "ab…" count as the
    // same project. The summary that is returned keeps its original spelling, which `load()` later
    // sends back.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    if (!ids.insert(id).second) refused("repeated draftId");
    if (!summary["revision"].isInteger() || summary["revision"].asInt() < 0) refused("revision");
    // The parsed time is thrown away; this is only a check. `build()` parses the same text again
    // for each row, so a bad date has to be stopped here rather than while the list is being
    // drawn.
    try {
      (void)kit::parseIso8601(textOf(summary["updatedAt"]));
    } catch (...) {
      refused("updatedAt");
    }
    out.push_back(summary);
  }
  return out;
}

// Ties a loaded draft to the row that was tapped. The hash is recomputed from the body and must
// equal `draftHash`, and both id and revision must match the summary exactly. If revision 3 was
// listed and the answer refers to revision 4, the load is refused and nothing is opened.
std::pair<Json, Json> readLoadedDraft(const Json& answer, const Json& summary) {
  if (!answer.isObject() || answer["apiVersion"] != Json(1)) refused("not a load answer");
  const Json& draft = answer["draft"];
  const Json& reference = answer["draftRef"];
  if (!draft.isObject() || !reference.isObject()) refused("no draft");
  const Json body = immutableJsonObject(draft);
  const Json ref = immutableJsonObject(reference);
  if (answer["draftHash"] != Json(toolInputHash(body))) refused("hash");
  if (ref["draftId"] != summary["draftId"] || ref["revision"] != summary["revision"]) refused("reference");
  return {body, ref};
}

Json draftPickerRequest(std::string operation, Json payload, std::int64_t expectedRevision) {
  // The hash has to be taken before the payload is moved into the request below; afterwards
  // `payload` no longer holds the data.
  const std::string hash = toolInputHash(payload);
  return Json{{"apiVersion", 1},
              {"operation", std::move(operation)},
              {"payload", std::move(payload)},
              {"requestId", newOperationRequestId()},
              {"inputHash", hash},
              {"expectedRevision", expectedRevision}};
}

std::unique_ptr<kit::ui::StateBase> ContractDraftPicker::createState() const {
  return std::make_unique<ContractDraftPickerState>();
}

void ContractDraftPickerState::didUpdateWidget(const ContractDraftPicker& oldWidget) {
  const ContractDraftPicker::Config& before = oldWidget.config;
  const ContractDraftPicker::Config& now = widget().config;
  // State survives a rebuild unless the session changes, the edit count changes, or the panel goes
  // from enabled to disabled. Going from disabled to enabled keeps it.
  if (before.binding.sessionFingerprint == now.binding.sessionFingerprint &&
      before.editCount == now.editCount && !(before.binding.enabled && !now.binding.enabled)) {
    return;
  }
  invalidate();
}

void ContractDraftPickerState::dispose() {
  invalidate();
}

// Raising the generation makes every outstanding stamp stale, so an answer that still arrives
// after the cancel is dropped by `current()`. `loading_` must be cleared here because the
// `finished()` call of the abandoned operation will then do nothing. There is no `setState` here,
// as this runs during a widget update or disposal.
void ContractDraftPickerState::invalidate() {
  ++generation_;
  if (cancellation_) cancellation_->cancel();
  cancellation_.reset();
  loading_ = false;
  failureText_.reset();
  drafts_.clear();
  // Only a list that came back empty says so.
  listed_ = false;
}

// Must be asked again after each `co_await`, since the widget may have been updated or removed
// meanwhile. `mounted()` comes first so that `widget()` is not read once the state is gone.
bool ContractDraftPickerState::current(const Stamp& stamp) const {
  return mounted() && stamp.generation == generation_ &&
         stamp.fingerprint == widget().config.binding.sessionFingerprint;
}

// Starts an operation, or returns nothing if one is running or the panel is disabled, so a second
// tap while busy has no effect. With the generation at 4, the new stamp carries 5, and any stamp
// holding 4 stops being current. Rows already listed stay in place.
std::optional<ContractDraftPickerState::Stamp> ContractDraftPickerState::begin() {
  if (loading_ || !widget().config.binding.enabled) return std::nullopt;
  Stamp stamp{.generation = ++generation_,
              .fingerprint = widget().config.binding.sessionFingerprint,
              .token = std::make_shared<ToolCancellationToken>()};
  if (cancellation_) cancellation_->cancel();
  cancellation_ = stamp.token;
  setState([this] {
    loading_ = true;
    failureText_.reset();
  });
  return stamp;
}

// Called before `finished()`, which clears the loading flag under the same stamp. A stale
// operation reports no failure, so cancelling one through `invalidate()` shows no error.
void ContractDraftPickerState::failed(const Stamp& stamp) {
  if (current(stamp)) setState([this] { failureText_ = widget().config.text("draftLoadFailed"); });
}

void ContractDraftPickerState::finished(const Stamp& stamp) {
  if (current(stamp)) setState([this] { loading_ = false; });
}

kit::Future<Json> ContractDraftPickerState::read(std::string operation, Json payload,
                                                 std::shared_ptr<ToolCancellationToken> token,
                                                 std::int64_t expectedRevision) {
  // The port is looked up for each call instead of being stored, so a changed binding takes effect
  // at once. A missing port throws, and the callers' `catch` blocks handle it.
  const std::shared_ptr<ToolExternalServicePort> port = portOf(widget().config);
  if (port == nullptr) throw kit::FormatError("contracts.service_unavailable");
  const Json request = draftPickerRequest(std::move(operation), std::move(payload), expectedRevision);
  ToolRunContext context;
  // The context carries the same request id as the request body, so both name one operation.
  context.requestId = textOf(request["requestId"]);
  context.cancellation = std::move(token);
  context.reportProgress = [](double) {};
  context.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  return port->invoke(request, context);
}

kit::Future<void> ContractDraftPickerState::list() {
  // Held in the coroutine frame so that the state outlives the waits below; `spawn` leaves no
  // caller to keep it alive.
  auto self = retain();
  const std::optional<Stamp> stamp = begin();
  if (!stamp) co_return;
  try {
    kit::Future<Json> pending = read("listDrafts", Json::object(), stamp->token, 0);
    const Json answer = co_await pending;
    if (current(*stamp)) {
      // Validation finishes before `drafts_` is touched. If it throws, the earlier rows remain and
      // the failure text appears above them.
      std::vector<Json> drafts = readDraftSummaries(answer, widget().config.toolKey);
      setState([this, &drafts] {
        drafts_ = std::move(drafts);
        listed_ = true;
      });
    }
  } catch (...) {
    failed(*stamp);
  }
  finished(*stamp);
}

kit::Future<bool> ContractDraftPickerState::askDiscard() {
  const auto text = widget().config.text;
  material::Route::Builder builder = [text](kit::ui::BuildContext& c) -> WidgetPtr {
    kit::ui::BuildContext* at = &c;
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = text("draftDiscard"),
        .actions = {
            make<material::TextButton>(
                text("draftCancel"),
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); },
                                        .semanticsIdentifier = "draft-discard-cancel"}),
            make<material::FilledButton>(
                text("draftOpen"),
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); },
                                        .semanticsIdentifier = "draft-discard-open"})}});
  };
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(context(), std::move(builder));
  const std::optional<bool> answer = co_await shown;
  // Closing the dialog without choosing gives an empty optional, which does not equal `true`, so
  // it counts as a refusal to discard.
  co_return answer == true;
}

kit::Future<void> ContractDraftPickerState::load(Json summary) {
  auto self = retain();
  const std::optional<Stamp> stamp = begin();
  if (!stamp) co_return;
  try {
    // Declining the dialog skips the load but still reaches `finished()`, which makes the panel
    // usable again. The loading flag is already set while the dialog is open, so no other row can
    // be started behind it.
    bool open = true;
    if (widget().config.hasUnsavedChanges) {
      kit::Future<bool> asked = askDiscard();
      open = co_await asked;
    }
    if (open && current(*stamp)) {
      if (!summary["revision"].isInteger()) refused("revision");
      kit::Future<Json> pending =
          read("loadDraft", Json{{"draftId", summary["draftId"]}}, stamp->token, summary["revision"].asInt());
      const Json answer = co_await pending;
      if (current(*stamp)) {
        auto [body, reference] = readLoadedDraft(answer, summary);
        // Copied because the callbacks below may cause a rebuild that replaces the widget's config
        // while it is still in use.
        const ContractDraftPicker::Config config = widget().config;
        if (config.normalize) body = config.normalize(body);
        // Checked again because `normalize` is outside code that may have changed the state.
        // `invalidateInput` runs before `onOpen`, so old input is dropped before the new draft is
        // handed over.
        if (current(*stamp)) {
          if (config.binding.invalidateInput) config.binding.invalidateInput();
          if (config.onOpen) config.onOpen(body, reference);
        }
      }
    }
  } catch (...) {
    failed(*stamp);
  }
  finished(*stamp);
}

WidgetPtr ContractDraftPickerState::build(kit::ui::BuildContext& context) {
  const ContractDraftPicker::Config& config = widget().config;
  const material::ThemeData& theme = material::Theme::of(context);
  const bool idle = !loading_ && config.binding.enabled;
  WidgetList children;
  material::ButtonOptions open{.icon = make<kit::ui::Icon>("folder_open", kit::ui::IconOptions{.size = 18}),
                               .semanticsIdentifier = "drafts-list"};
  if (idle && portOf(config) != nullptr) open.onPressed = [this] { kit::spawn(list()); };
  children.push_back(
      make<kit::ui::Align>(make<material::TextButton>(config.text("savedDrafts"), std::move(open)),
                           kit::ui::Alignment::centerLeft()));
  if (loading_) children.push_back(make<material::LinearProgressIndicator>());
  if (failureText_) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("drafts-failure"), *failureText_,
                                                     kit::ui::TextOptions{.style = style}));
  }
  if (listed_ && drafts_.empty())
    children.push_back(
        kit::ui::keyed<kit::ui::Text>(kit::ui::Key("drafts-empty"), config.text("draftsEmpty")));
  if (!drafts_.empty()) {
    // The list builds rows on demand, after this function has returned, so the row builder works
    // on copies. `invalidate()` may clear `drafts_` in between, and an index into it would then be
    // out of range.
    const std::vector<Json> drafts = drafts_;
    const std::string locale = config.locale;
    const std::string revision = config.text("draftRevision");
    const auto row = [this, drafts, locale, revision, idle](kit::ui::BuildContext&, int index) -> WidgetPtr {
      const Json summary = drafts[static_cast<std::size_t>(index)];
      const std::string when = kit::intl::formatDateTime(
          kit::parseIso8601(textOf(summary["updatedAt"])).toLocal(), "MMMEd", locale);
      material::ListTileOptions tile{
          .leading = make<kit::ui::Icon>("description"),
          .title = when + " · " + revision + " " + std::to_string(summary["revision"].asInt()),
          .subtitle = textOf(summary["draftId"]).substr(0, 8),
          .enabled = idle,
          .semanticsIdentifier = "draft:" + textOf(summary["draftId"])};
      // The summary is captured by value, so the tap loads the project shown in this row even if
      // the list changes later.
      if (idle) tile.onTap = [this, summary] { kit::spawn(load(summary)); };
      return make<material::ListTile>(std::move(tile));
    };
    // The box fits its rows up to a cap, after which it scrolls: 3 rows give 3 × 64 = 192, while 4
    // rows would need 256 and are held at 240. `itemExtent` must stay equal to `kRowHeight` for
    // this sum to match what is drawn.
    const double height = std::min(kListHeight, kRowHeight * static_cast<double>(drafts.size()));
    children.push_back(make<kit::ui::ConstrainedBox>(
        kit::ui::BoxConstraints{.minHeight = height, .maxHeight = height},
        make<kit::ui::ListView>(static_cast<int>(drafts.size()), row,
                                kit::ui::ListViewOptions{.itemExtent = kRowHeight})));
  }
  return kit::ui::keyed<kit::ui::Column>(
      kit::ui::Key("drafts-panel"), std::move(children),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::contracts_b2b
