// The saved draft picker and the import holder.
#include "src/tools/drawing_to_dxf/view/drawing_draft_picker.h"

#include <regex>
#include <set>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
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
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "src/core/request_ids.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::drawing_to_dxf {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using kit::Json;
using kit::ui::Key;
using kit::ui::make;

// Ends a failed check with a kit::FormatError whose text names that check, so refuse("hash") gives
// "drawing.draft.hash". Being [[noreturn]], it lets the code after a refusal rely on the check
// having passed.
[[noreturn]] void refuse(const char* what) {
  throw kit::FormatError(std::string("drawing.draft.") + what);
}

// Accepts the hyphenated UUID form in either letter case, with a version digit of 1 to 8 and a
// variant digit of 8, 9, a or b. The kind is tested first, so asString is reached only for a
// string.
bool draftId(const Json& value) {
  static const std::regex pattern("^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$",
                                  std::regex::icase);
  return value.isString() && std::regex_match(std::string(value.asString()), pattern);
}

// isInteger turns away 1.0 as well as text, so the later asInt calls on an accepted entry read a
// whole number. Revision 0 is accepted.
bool revisionOf(const Json& value) {
  return value.isInteger() && value.asInt() >= 0;
}

// Tries the parse and keeps only whether it worked. rowTitle parses the same field again without a
// catch, so a bad date let through here would throw while the rows are being built.
bool dateTime(const Json& value) {
  if (!value.isString()) return false;
  try {
    kit::parseIso8601(value.asString());
    return true;
  } catch (const kit::Error&) {
    return false;
  }
}

// "Mon, Dec 1 · Revision 3" in the UI's language.
std::string rowTitle(const Json& entry, const std::string& locale) {
  const kit::DateTime updated = kit::parseIso8601(entry["updatedAt"].asString());
  return kit::intl::formatDateTime(updated, "MMMEd", locale) + " \u00b7 " +
         reconstructionText("draftRevision", locale) + " " + std::to_string(entry["revision"].asInt());
}

// Hands back failed futures rather than throwing from the call, so the failure surfaces at the
// caller's co_await. DrawingImportDraft::load catches it there and stores the code.
class UnsupportedImporter final : public DrawingImporter {
 public:
  kit::Future<std::optional<std::string>> pick() override {
    return kit::Future<std::optional<std::string>>::failed(
        std::make_exception_ptr(DrawingException("browser")));
  }
  kit::Future<Json> decode(std::string) override {
    return kit::Future<Json>::failed(std::make_exception_ptr(DrawingException("browser")));
  }
};

}  // namespace

// Takes the reply whole or not at all: one bad entry throws and the entries collected so far are
// dropped. An empty drafts array is valid and gives an empty vector.
std::vector<Json> readDraftList(const Json& reply) {
  if (!reply.isObject() || reply["apiVersion"] != Json(1) || !reply["apiVersion"].isInteger())
    refuse("api_version");
  const Json& drafts = reply["drafts"];
  // The size is tested before any entry is read: 100 entries go on to the loop, 101 are refused at
  // once.
  if (!drafts.isArray() || drafts.size() > kDraftListLimit) refuse("drafts");
  std::vector<Json> out;
  std::set<std::string> seen;
  for (const Json& entry : drafts.elements()) {
    if (!entry.isObject() || entry["toolKey"] != Json("drawing_to_dxf") || !draftId(entry["draftId"]) ||
        !revisionOf(entry["revision"]) || !dateTime(entry["updatedAt"])) {
      refuse("entry");
    }
    // insert reports false for an id already seen. The picker builds each row's key from the id,
    // so a repeated id would give two rows the same key.
    if (!seen.insert(std::string(entry["draftId"].asString())).second) refuse("repeated");
    out.push_back(immutableJsonObject(entry));
  }
  return out;
}

// Checks the shape first, then the content hash, then the reference, and returns the frozen copies
// only when all of them hold.
std::pair<Json, Json> readLoadedDraft(const Json& reply, const Json& entry) {
  if (!reply.isObject() || reply["apiVersion"] != Json(1) || !reply["apiVersion"].isInteger())
    refuse("api_version");
  if (!reply["document"].isObject() || !reply["draftRef"].isObject()) refuse("document");
  Json document = immutableJsonObject(reply["document"]);
  Json draftRef = immutableJsonObject(reply["draftRef"]);
  // The hash is computed again from the document as received, so a reply whose document and
  // draftHash disagree is refused before a caller sees its content.
  if (!reply["draftHash"].isString() || reply["draftHash"].asString() != toolInputHash(document))
    refuse("hash");
  // The row's revision must still be the one delivered: a row listed at revision 2 and a reply
  // carrying revision 3 end in a refusal, not in a silently newer document.
  if (draftRef["draftId"] != entry["draftId"] || !draftRef["revision"].isInteger() ||
      draftRef["revision"] != entry["revision"]) {
    refuse("reference");
  }
  return {std::move(document), std::move(draftRef)};
}

DrawingDraftList::DrawingDraftList(Settings settings, std::function<void()> changed)
    : settings_(std::move(settings)), changed_(std::move(changed)) {}

void DrawingDraftList::notify() const {
  if (changed_) changed_();
}

// Callbacks, confirmReplace and a switch from disabled to enabled can change without losing the
// list or a running request. A request that carries on then uses the new callbacks, because open
// reads settings_ again after each wait.
void DrawingDraftList::reconfigure(Settings settings) {
  const bool keep = settings.sessionFingerprint == settings_.sessionFingerprint &&
                    settings.documentEpoch == settings_.documentEpoch &&
                    settings.engine == settings_.engine && !(settings_.enabled && !settings.enabled);
  // Replaced before reset, whose notify lets the element rebuild from the new settings rather than
  // the old ones.
  settings_ = std::move(settings);
  if (!keep) reset();
}

// Raising the generation makes every ticket handed out so far stale, so a reply still on its way
// is dropped even if the engine ignores the cancelled token. Clearing busy_ here lets a new
// request start without waiting for the old one, whose finish no longer has any effect.
void DrawingDraftList::reset() {
  ++generation_;
  if (token_) token_->cancel();
  token_.reset();
  busy_ = loaded_ = false;
  errorKey_.reset();
  drafts_.clear();
  notify();
}

// Starts a request: a fresh token, the busy state, no old error, and a ticket to compare with
// after each wait. list and open return early while busy_ is set, so a token still held here
// belongs to a request that has already ended.
DrawingDraftList::Ticket DrawingDraftList::begin() {
  if (token_) token_->cancel();
  token_ = std::make_shared<ToolCancellationToken>();
  busy_ = true;
  errorKey_.reset();
  notify();
  return {++generation_, settings_.sessionFingerprint};
}

// Tells whether the request that owns the ticket may still change the state. To be asked again
// after every co_await, since a reset can happen during the wait.
bool DrawingDraftList::current(const Ticket& ticket) const {
  return ticket.generation == generation_ && ticket.fingerprint == settings_.sessionFingerprint;
}

// A stale ticket is ignored entirely: busy_ may by then belong to a newer request, and the old
// one's failure must not be shown for it.
void DrawingDraftList::finish(const Ticket& ticket, bool failed) {
  if (!current(ticket)) return;
  if (failed) errorKey_ = "draftLoadFailed";
  busy_ = false;
  notify();
}

// Sends one engine request and gives back the raw reply; checking it is the caller's work. It must
// follow begin, which creates the token used here. The same requestId goes into the request and
// the run context, and inputHash covers the payload alone.
kit::Future<Json> DrawingDraftList::read(std::string_view operation, Json payload, std::int64_t revision) {
  auto self = shared_from_this();
  const std::shared_ptr<ToolExternalServicePort> engine = settings_.engine;
  // Thrown inside the coroutine, so it reaches the catch in list or open and ends as the ordinary
  // load failure.
  if (engine == nullptr) throw kit::FormatError("drawing.draft.no_engine");
  const std::string requestId = newOperationRequestId();
  const std::string hash = toolInputHash(payload);
  const Json request{{"apiVersion", 1},    {"operation", std::string(operation)},
                     {"payload", payload}, {"requestId", requestId},
                     {"inputHash", hash},  {"expectedRevision", revision}};
  // A copy of this request's own token: token_ may be empty or belong to a newer request by the
  // time the timeout strikes.
  const std::shared_ptr<ToolCancellationToken> token = token_;
  ToolRunContext context;
  context.requestId = requestId;
  context.cancellation = token;
  context.reportProgress = [](double) {};
  context.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  try {
    co_return co_await kit::timeout(engine->invoke(request, context), kDraftRequestLimit);
  } catch (const kit::TimeoutError&) {
    // The timeout ends only the waiting here, so the engine is told through the token to stop, and
    // the rethrow lets the caller record the failure.
    token->cancel();
    throw;
  }
}

// A call while busy or disabled does nothing and reports nothing. A failure keeps the earlier
// drafts and adds the error key, because readDraftList throws before drafts_ is assigned.
kit::Future<void> DrawingDraftList::list() {
  auto self = shared_from_this();
  if (busy_ || !settings_.enabled) co_return;
  const Ticket ticket = begin();
  bool failed = false;
  try {
    const Json reply = co_await read("listDrafts", Json::object(), 0);
    if (current(ticket)) {
      drafts_ = readDraftList(reply);
      loaded_ = true;
    }
  } catch (...) {
    failed = true;
  }
  finish(ticket, failed);
}

// Runs confirm, load, check, prepare and hand over in that order under a single ticket. The list
// counts as busy during the confirmation too, so a second tap cannot start another request.
kit::Future<void> DrawingDraftList::open(const Json& entry, std::function<kit::Future<bool>()> confirm) {
  auto self = shared_from_this();
  if (busy_ || !settings_.enabled) co_return;
  const Ticket ticket = begin();
  // Copied before the first co_await, because entry is a reference and the caller's object need
  // not last through the waits.
  const Json chosen = entry;
  bool failed = false;
  try {
    if (settings_.confirmReplace) {
      // Without a confirm callback the answer counts as no, so work is not replaced unasked. An
      // answer that comes after a reset is treated the same way.
      const bool yes = confirm ? co_await confirm() : false;
      if (!yes || !current(ticket)) {
        finish(ticket, false);
        co_return;
      }
    }
    Json payload = Json::object({{"draftId", chosen["draftId"]}});
    // The revision shown in the row travels as expectedRevision, and readLoadedDraft compares the
    // reply with the same copy.
    const Json reply = co_await read("loadDraft", std::move(payload), chosen["revision"].asInt());
    if (current(ticket)) {
      auto [document, draftRef] = readLoadedDraft(reply, chosen);
      // Prepared before invalidateInput runs: if prepareDocument throws, the present input stays
      // untouched and the load counts as failed.
      const Json prepared = settings_.prepareDocument ? settings_.prepareDocument(document) : document;
      // Asked again because prepareDocument is outside code that may itself have led to a reset.
      if (current(ticket)) {
        if (settings_.invalidateInput) settings_.invalidateInput();
        if (settings_.onLoaded) settings_.onLoaded(prepared, draftRef);
      }
    }
  } catch (...) {
    failed = true;
  }
  finish(ticket, failed);
}

namespace {

class DrawingDraftPickerState final : public ui::State<DrawingDraftPicker> {
 public:
  // The list is shared, not owned outright, since its running coroutines hold it through
  // shared_from_this and can outlast this state. The mounted test guards the raw this in the
  // callback.
  void initState() override {
    list_ = std::make_shared<DrawingDraftList>(widget().in.settings, [this] {
      if (mounted()) setState([] {});
    });
  }
  void didUpdateWidget(const DrawingDraftPicker&) override { list_->reconfigure(widget().in.settings); }
  // detach must come first: reset ends with notify, which would otherwise call back into a state
  // that is being disposed.
  void dispose() override {
    list_->detach();
    list_->reset();
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string locale = widget().in.locale;
    const auto t = [&](std::string_view key) { return reconstructionText(key, locale); };
    auto list = list_;
    ui::WidgetList children;
    children.push_back(make<ui::Align>(
        ui::keyed<material::TextButton>(
            Key("drawing-drafts-list"), t("savedDrafts"),
            material::ButtonOptions{
                .onPressed = list->canList() ? std::function<void()>([list] { kit::spawn(list->list()); })
                                             : std::function<void()>(),
                .icon = make<ui::Icon>("folder_open", ui::IconOptions{.size = 18})}),
        ui::Alignment::centerLeft()));
    if (list->busy())
      children.push_back(ui::keyed<material::LinearProgressIndicator>(Key("drawing-drafts-busy")));
    if (list->errorKey()) {
      ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      children.push_back(ui::keyed<ui::Text>(Key("drawing-drafts-error"), t(*list->errorKey()),
                                             ui::TextOptions{.style = error}));
    }
    if (list->loaded() && list->drafts().empty()) {
      children.push_back(ui::keyed<ui::Text>(Key("drawing-drafts-empty"), t("draftsEmpty"),
                                             ui::TextOptions{.style = theme.textTheme.bodyMedium}));
    }
    if (!list->drafts().empty()) {
      // Copied for the row builder, which runs later by index, so a reset that empties the list
      // cannot leave an index without its entry.
      const std::vector<Json> drafts = list->drafts();
      const bool enabled = list->rowsEnabled();
      auto rows = make<ui::ListView>(
          static_cast<int>(drafts.size()),
          [drafts, enabled, locale, list, this](ui::BuildContext&, int i) -> ui::WidgetPtr {
            const Json entry = drafts[static_cast<std::size_t>(i)];
            const std::string id(entry["draftId"].asString());
            return ui::keyed<material::ListTile>(
                Key("drawing-draft:" + id),
                material::ListTileOptions{.leading = make<ui::Icon>("description"),
                                          .title = rowTitle(entry, locale),
                                          .subtitle = id.substr(0, 8),
                                          .onTap = enabled ? std::function<void()>([list, entry, this] {
                                            kit::spawn(list->open(entry, [this] { return confirm(); }));
                                          })
                                                           : std::function<void()>(),
                                          .enabled = enabled});
          },
          ui::ListViewOptions{.itemExtent = 64});
      // Rows are 64 high, so three drafts take 192, while four would need 256 and are held to 240,
      // where the list scrolls.
      children.push_back(
          make<ui::ConstrainedBox>(ui::BoxConstraints{.maxHeight = 240},
                                   ui::SizedBox::ofHeight(std::min(240.0, 64.0 * drafts.size()), rows)));
    }
    return reviewColumn(std::move(children));
  }

 private:
  // retain keeps this state alive while the dialog is open. A dialog closed without an answer
  // gives an empty optional, which counts as no, and so does a picker that has left the screen
  // meanwhile.
  kit::Future<bool> confirm() {
    auto self = retain();
    const std::string locale = widget().in.locale;
    const auto t = [locale](std::string_view key) { return reconstructionText(key, locale); };
    material::Route::Builder builder = [t](ui::BuildContext& c) -> ui::WidgetPtr {
      // The dialog's own context, so that pop closes the dialog and hands its value to showDialog.
      ui::BuildContext* at = &c;
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .title = t("draftDiscard"),
          .actions = {
              ui::keyed<material::TextButton>(
                  Key("drawing-draft-cancel"), t("draftCancel"),
                  material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); }}),
              ui::keyed<material::FilledButton>(
                  Key("drawing-draft-open"), t("draftOpen"),
                  material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); }})}});
    };
    const std::optional<bool> answer = co_await material::showDialog<bool>(context(), std::move(builder));
    co_return mounted() && answer == true;
  }

  std::shared_ptr<DrawingDraftList> list_;
};

}  // namespace

std::unique_ptr<ui::StateBase> DrawingDraftPicker::createState() const {
  return std::make_unique<DrawingDraftPickerState>();
}

std::shared_ptr<DrawingImporter> createDrawingImporter() {
  return std::make_shared<UnsupportedImporter>();
}

// Each call supersedes the one before by taking a new generation, which is compared again after
// decoding on both the success and the failure path. A failure also returns true, because its code
// is then the stored outcome.
kit::Future<bool> DrawingImportDraft::load(std::string bytes) {
  auto self = shared_from_this();
  const std::int64_t generation = ++generation_;
  error_.reset();
  std::optional<std::string> code;
  try {
    Json drawing = co_await importer_->decode(std::move(bytes));
    if (disposed_ || generation != generation_) co_return false;
    imported_ = std::move(drawing);
    co_return true;
  } catch (const DrawingException& failure) {
    code = failure.key();
  } catch (...) {
    // Anything other than a DrawingException is reported under this one code, so no exception
    // leaves load.
    code = "corrupt";
  }
  if (disposed_ || generation != generation_) co_return false;
  error_ = code;
  co_return true;
}

// The raised generation makes a load still decoding return false and store nothing.
void DrawingImportDraft::clear() {
  ++generation_;
  imported_.reset();
  error_.reset();
}

// disposed_ is not lowered again, so even a load started after this returns false.
void DrawingImportDraft::dispose() {
  disposed_ = true;
  clear();
}

}  // namespace talvaris::drawing_to_dxf
