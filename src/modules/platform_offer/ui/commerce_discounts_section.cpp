// The discounts view: the section, the list and the editor.
#include "src/modules/platform_offer/ui/commerce_discounts_section.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/platform_surface_selection.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/commerce/texts/discount_strings.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_offer/logic/discounts.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Watched so that a screen draws again when the operator, the session or the acting context changes.
void watchOperatorContext(kit::ui::WidgetRef& ref) {
  // Called at the top of each build in these views, ahead of the early returns, so a view that
  // shows "changed" is also drawn again on the next context change.
  ref.watch(platformContextResolutionStateProvider);
  ref.watch(sessionAuthEpochProvider);
  ref.watch(platformSurfaceSelectionProvider);
}

std::string discountText(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(commerce::DiscountStrings::of(context).text(key));
}

// Hides the message on screen before showing the next one, so quick successive results replace
// each other instead of queueing.
void discountMessage(kit::ui::BuildContext& context, std::string_view key) {
  auto& messenger = material::ScaffoldMessenger::of(context);
  messenger.hideCurrentSnackBar();
  messenger.showSnackBar({.content = discountText(context, key)});
}

// Carries the operator capture that the list was opened for. The state compares it with the
// present context on each check, so it has to stay the value taken at opening and is const.
class DiscountBody final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit DiscountBody(platform_admin::OperatorCapture opened) : opened(std::move(opened)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const platform_admin::OperatorCapture opened;
};

// A reload goes back to loading and ends in failed or ready. An empty reply is ready with no rows,
// which gives a different view from a failed read.
enum class DiscountPhase { loading, failed, ready };

// Holds the loaded rows and runs the writes. Three guards work together: signal_ tells an open
// editor that the list is gone, generation_ tells a reply or dialog that a reload has happened
// since, and alive_ lets a coroutine find out after a suspension whether this object may still be
// touched.
class DiscountBodyState final : public kit::ui::ConsumerState<DiscountBody> {
 public:
  // No setState is needed here because nothing has been drawn yet. Later callers wrap reload in
  // setState, since it only changes fields and does not ask for a redraw itself.
  void initState() override { reload(false); }
  void dispose() override {
    // The editor dialog shares the signal and can still be open when the list goes away, so
    // closing it turns that editor to "changed". Invalidating alive_ then makes pending loads and
    // writes return without using this object.
    signal_->close();
    alive_.invalidate();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    watchOperatorContext(ref());
    // Checked on every draw, so the rows of one operator are not drawn under another. Once the
    // signal is closed this branch stays taken, even if the earlier context comes back; a fresh
    // list needs a new state.
    if (!current()) {
      // Another person or a signed-out session: the signal closes for good.
      if (!widget().opened.isCurrent(ref())) signal_->close();
      return kit::ui::keyed<kit::ui::Text>(Key("discount-changed"), discountText(context, "changed"));
    }
    const auto t = [&context](std::string_view key) { return discountText(context, key); };
    WidgetList body;
    body.push_back(make<kit::ui::Text>(
        t("title"), kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleLarge}));
    body.push_back(make<kit::ui::Text>(t("intro")));
    // While a write runs, busy_ leaves both buttons with an empty handler. A refresh at that time
    // would raise generation_, and the running write would then fail its own holds() checks.
    body.push_back(make<kit::ui::Wrap>(
        WidgetList{kit::ui::keyed<material::FilledButton>(
                       Key("discount-add"), t("add"),
                       material::ButtonOptions{
                           .onPressed = busy_ ? std::function<void()>() : std::function<void()>([this] {
                             kit::spawn(edit(Json(nullptr)));
                           }),
                           .icon = make<kit::ui::Icon>("add")}),
                   kit::ui::keyed<material::IconButton>(
                       Key("discount-refresh"), "refresh",
                       material::IconButtonOptions{
                           .onPressed = busy_ ? std::function<void()>() : std::function<void()>([this] {
                             setState([&] { reload(false); });
                           }),
                           .tooltip = t("retry")})},
        kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    body.push_back(kit::ui::keyed<material::TextField>(
        Key("discount-search"),
        material::TextFieldOptions{
            .controller = search_,
            .decoration = material::InputDecoration{.labelText = t("search"), .prefixIcon = "search"},
            .onChanged =
                [this](const std::string& text) {
                  // The query is stored trimmed and in lower case, so " Summer " becomes "summer".
                  // Only the drawing filters by it; typing does not read the list again.
                  setState([&] { query_ = kit::text::toLower(kit::text::trim(text)); });
                },
            .semanticsIdentifier = "discount-search"}));
    body.push_back(list(context));
    return controls::spacedColumn(std::move(body), 12);
  }

  // Shown, the signal open, and the same operator, session and acting context as when the list was built.
  bool current() { return mounted() && !signal_->closed() && widget().opened.isCurrent(ref()); }

 private:
  WidgetPtr list(kit::ui::BuildContext& context) {
    const auto t = [&context](std::string_view key) { return discountText(context, key); };
    // The previous rows stay in rows_ during a reload but are not drawn, so nobody can start an
    // edit from a row that is about to be replaced.
    if (phase_ == DiscountPhase::loading)
      return kit::ui::keyed<kit::ui::Center>(Key("discount-loading"),
                                             make<material::CircularProgressIndicator>());
    // The text depends on what led to the read. If a write went through and only the refresh after
    // it failed, the user is told so and does not take the write for lost. Retry calls
    // reload(false), so a second failure shows the plain load error.
    if (phase_ == DiscountPhase::failed) {
      return kit::ui::keyed<kit::ui::Column>(
          Key("discount-load-failed"),
          WidgetList{
              kit::ui::keyed<kit::ui::Text>(Key("discount-failure-text"),
                                            t(afterConfirmedWrite_ ? "savedRefreshFailed" : "loadError")),
              kit::ui::keyed<material::TextButton>(
                  Key("discount-retry"), t("retry"),
                  material::ButtonOptions{.onPressed = [this] { setState([&] { reload(false); }); }})});
    }
    // No rows at all and no rows matching the search are separate messages; the second is chosen
    // below, once the filter has run.
    if (rows_.empty()) return kit::ui::keyed<kit::ui::Text>(Key("discount-empty"), t("empty"));
    WidgetList cards;
    for (const Json& row : rows_) {
      if (!discountMatches(row, query_)) continue;
      const std::string id = discountTarget(row);
      const std::string status = row["status"].isString() ? std::string(row["status"].asString()) : "";
      const bool archived = status == "archived";
      // Only these three statuses have a text to look up. Another value, say "paused", is shown as
      // it came, and a missing or non-string status gives an empty string.
      const bool known = status == "draft" || status == "active" || archived;
      // For an active row with 3 redeemed and 1 reserved use this gives the texts for active,
      // redeemed and reserved in the form "active · redeemed: 3 · reserved: 1".
      const std::string subtitle = (known ? t(status) : status) + " · " + t("redeemed") + ": " +
                                   std::to_string(discountUses(row, "redeemedUses")) + " · " + t("reserved") +
                                   ": " + std::to_string(discountUses(row, "reservedUses"));
      // An archived row stays visible, but its edit and archive buttons get no handler. During a
      // write the same holds for all rows.
      const bool actionable = !busy_ && !archived;
      cards.push_back(make<material::Card>(kit::ui::keyed<material::ListTile>(
          Key("discount-row-" + id),
          material::ListTileOptions{.title = discountTitle(row),
                                    .subtitle = subtitle,
                                    .trailing = make<kit::ui::Row>(WidgetList{
                                        kit::ui::keyed<material::IconButton>(
                                            Key("discount-edit-" + id), "edit",
                                            material::IconButtonOptions{
                                                .onPressed = actionable ? std::function<void()>([this, row] {
                                                  // The row is captured by copy. A reference would
                                                  // point into rows_, which a later load replaces
                                                  // while the dialog may still be open.
                                                  kit::spawn(edit(row));
                                                })
                                                                        : std::function<void()>(),
                                                .tooltip = t("edit")}),
                                        kit::ui::keyed<material::IconButton>(
                                            Key("discount-archive-" + id), "archive",
                                            material::IconButtonOptions{
                                                .onPressed = actionable ? std::function<void()>([this, row] {
                                                  kit::spawn(archive(row));
                                                })
                                                                        : std::function<void()>(),
                                                .tooltip = t("archive")})})})));
    }
    if (cards.empty()) return kit::ui::keyed<kit::ui::Text>(Key("discount-no-match"), t("noMatch"));
    return controls::spacedColumn(std::move(cards), 8);
  }

  // Starts a read and returns at once; finishLoad applies the result. Raising generation_ makes
  // replies to earlier reads count as outdated, and likewise every check handed out by
  // stillCurrent() before this call.
  void reload(bool afterConfirmedWrite) {
    afterConfirmedWrite_ = afterConfirmedWrite;
    ++generation_;
    phase_ = DiscountPhase::loading;
    // A loader that throws before it returns a future is turned into a failed future, so both
    // kinds of failure reach finishLoad and end in the failed phase. Otherwise the exception would
    // leave reload with the phase stuck at loading.
    kit::Future<Json> reading = [&] {
      try {
        return ref().read(commerceDiscountLoaderProvider)();
      } catch (...) {
        return kit::Future<Json>::failed(std::current_exception());
      }
    }();
    kit::spawn(finishLoad(std::move(reading), alive_.get(), generation_));
  }

  // Static, with a weak reference, because the read can outlast the state; without `this` there is
  // nothing to use by mistake after the suspension.
  static kit::Future<void> finishLoad(kit::Future<Json> reading, kit::WeakRef<DiscountBodyState> alive,
                                      std::int64_t generation) {
    // Stays empty if the read fails or the reply cannot be turned into rows, and this is what
    // separates failed from ready below. A reply with zero rows still sets it.
    std::optional<std::vector<Json>> rows;
    try {
      Json reply = co_await std::move(reading);
      rows = discountRows(discountMap(reply)["discounts"]);
    } catch (...) {
    }
    DiscountBodyState* state = alive.get();
    // Drops late replies. Opening the list starts read 1; a refresh raises generation_ to 2, so if
    // reply 1 arrives afterwards, 1 is not 2 and it is ignored, whichever reply comes first.
    if (!state || !state->mounted() || state->generation_ != generation) co_return;
    state->setState([&] {
      state->phase_ = rows ? DiscountPhase::ready : DiscountPhase::failed;
      // A failed read leaves the old rows in place. They are not drawn in the failed phase, and
      // the next successful read replaces them.
      if (rows) state->rows_ = std::move(*rows);
    });
  }

  // A check for a dialog opened now: the list still current and no reload since.
  std::function<bool()> stillCurrent() {
    // The generation is copied at the time of the call and the state is held weakly, so the check
    // can be run after the list is gone. A check made at generation 4 turns false with the reload
    // to 5 and cannot become true again, even if that reload fails.
    return [alive = alive_.get(), generation = generation_] {
      DiscountBodyState* state = alive.get();
      return state && state->current() && state->generation_ == generation;
    };
  }

  // The row is taken by value so that it lives in the coroutine while the dialog is open. A null
  // row makes the editor start a new code.
  kit::Future<void> edit(Json row) {
    // Must be taken before the dialog opens. Taken afterwards, it would accept a reload that
    // happened while the user was editing an older row.
    const std::function<bool()> holds = stillCurrent();
    kit::Future<std::optional<Json>> editing =
        material::showDialog<Json>(context(), make<DiscountEditor>(row, signal_, holds),
                                   material::DialogOptions{.barrierDismissible = false});
    const std::optional<Json> parameters = co_await std::move(editing);
    // A cancelled editor returns nothing. holds() comes before any use of this object, because the
    // list may have been disposed while the dialog was open, and write() is a member call.
    if (!parameters || !holds()) co_return;
    kit::Future<void> writing = write("discount.save", row, *parameters);
    co_await std::move(writing);
  }

  kit::Future<void> archive(Json row) {
    const std::function<bool()> holds = stillCurrent();
    const auto t = [this](std::string_view key) { return discountText(context(), key); };
    kit::ui::BuildContext* ctx = &context();
    kit::Future<std::optional<bool>> asking = material::showDialog<bool>(
        context(),
        make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
            .title = t("archive"),
            .content = make<kit::ui::Text>(t("archivePrompt")),
            .actions = {kit::ui::keyed<material::TextButton>(
                            Key("discount-archive-cancel"), t("cancel"),
                            material::ButtonOptions{
                                .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                        kit::ui::keyed<material::FilledButton>(Key("discount-archive-confirm"), t("archive"),
                                                               material::ButtonOptions{.onPressed = [ctx] {
                                                                 material::Navigator::of(*ctx).pop(true);
                                                               }})}}));
    const std::optional<bool> confirmed = co_await std::move(asking);
    // Both a "no" (false) and a dialog closed without an answer (empty) differ from true, so
    // nothing is archived without an explicit confirmation.
    if (confirmed != true || !holds()) co_return;
    Json parameters = Json{{"discount_id_input", row["discountId"]}};
    kit::Future<void> writing = write("discount.archive", row, std::move(parameters));
    co_await std::move(writing);
  }

  // The common path of save and archive: block further writes, ask for the second factor, send the
  // command, reload, report, unblock. The list may change or vanish at each suspension, so the
  // state is checked again after each one before it is used.
  kit::Future<void> write(std::string command, Json row, Json parameters) {
    // The buttons are already disabled while busy, but a dialog opened earlier can still come back
    // here during another write; this check keeps it to one command at a time.
    if (busy_ || !current()) co_return;
    const std::function<bool()> holds = stillCurrent();
    // Taken before the first suspension, so the later steps can reach the state without relying on
    // `this`.
    const kit::WeakRef<DiscountBodyState> alive = alive_.get();
    setState([&] { busy_ = true; });
    const platform_admin::PlatformCommerceStepUp stepUp =
        ref().read(platform_admin::platformCommerceStepUpProvider);
    // Stays false when no step-up function is provided, so without a second factor the command is
    // not sent at all.
    bool verified = false;
    if (stepUp) {
      kit::Future<bool> verifying = stepUp(context());
      verified = co_await std::move(verifying);
    }
    // The user may have taken a while over the second factor. If the list was reloaded or the
    // context changed meanwhile, the command is dropped here, before the gateway is read.
    if (verified && holds()) {
      std::shared_ptr<CommerceCommandGateway> gateway = ref().read(commerceDiscountGatewayProvider);
      std::exception_ptr failure;
      try {
        // Target and expected revision come from the row the dialog was opened with, not from
        // whatever the list holds now.
        kit::Future<Json> executing =
            gateway->execute(command, parameters, discountTarget(row), discountExpectedRevision(row));
        co_await std::move(executing);
      } catch (...) {
        // Keeps the exception so that success and failure go through the same check below and the
        // message can be chosen from it.
        failure = std::current_exception();
      }
      if (holds()) {
        DiscountBodyState* state = alive.get();
        // Reloads only after success; a failed write leaves the rows as they are. The reload
        // raises generation_, so holds() is false from here on, which is why the next line uses
        // the state pointer already fetched.
        if (!failure) state->setState([&] { state->reload(true); });
        discountMessage(state->context(), failure ? discountWriteFailureKey(failure) : "saved");
      }
    }
    DiscountBodyState* state = alive.get();
    // Uses current() and not holds(): after a successful write the reload has already made holds()
    // false, and busy_ would stay set with the buttons disabled for good.
    if (state && state->current()) state->setState([&] { state->busy_ = false; });
  }

  // Shared with the editor, which can outlive this state and still has to read the signal.
  std::shared_ptr<DiscountListSignal> signal_ = std::make_shared<DiscountListSignal>();
  std::int64_t generation_ = 0;
  bool busy_ = false;
  bool afterConfirmedWrite_ = false;
  std::string query_;
  std::shared_ptr<kit::ui::TextEditingController> search_ =
      std::make_shared<kit::ui::TextEditingController>("");
  DiscountPhase phase_ = DiscountPhase::loading;
  // The rows of the last successful read, unfiltered; the search is applied when drawing.
  std::vector<Json> rows_;
  kit::WeakFactory<DiscountBodyState> alive_{this};
};

std::unique_ptr<kit::ui::StateBase> DiscountBody::createState() const {
  return std::make_unique<DiscountBodyState>();
}

// Takes a new operator capture on each build and ties the list's state to it through the key.
class DiscountsSectionState final : public kit::ui::ConsumerState<CommerceDiscountsSection> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    watchOperatorContext(ref());
    const std::optional<platform_admin::OperatorCapture> opened = platform_admin::captureOperator(ref());
    if (!opened)
      return kit::ui::keyed<kit::ui::Text>(Key("discount-changed"), discountText(context, "changed"));
    // The key is built from identity, session epoch and revision, for example
    // "discount-body-op7:3:12". If the epoch moves to 4 the key differs, so a new state with its
    // own read, search and busy flag takes over. With a constant key the old state would get the
    // new capture, pass its own check and keep showing the earlier rows.
    return kit::ui::keyed<DiscountBody>(
        Key("discount-body-" + opened->identity.value() + ":" + std::to_string(opened->authEpoch) + ":" +
            std::to_string(opened->revision)),
        *opened);
  }
};

// Gives the calendar day in the local time zone. An instant of 31 March 22:30 UTC is 1 April for a
// user two hours ahead, and that is the day shown and preselected.
std::optional<kit::Date> dayOf(const std::optional<kit::DateTime>& time) {
  if (!time) return std::nullopt;
  const kit::DateTime local = time->toLocal();
  return kit::Date(local.year(), local.month(), local.day());
}

// The form keeps its values in two places: typed text lives in the controllers, while kind,
// status, chips and dates go straight into fields_. The text members of fields_ hold the seeded
// values until save() copies the controllers over, so drawing code has to read typed text from the
// controllers.
class DiscountEditorState final : public kit::ui::ConsumerState<DiscountEditor> {
 public:
  void initState() override {
    // Seeded once, so later redraws do not overwrite what the user has entered.
    fields_ = seedDiscountEditor(widget().discount);
    code_ = controller(fields_.code);
    label_ = controller(fields_.label);
    value_ = controller(fields_.value);
    currency_ = controller(fields_.currency);
    uses_ = controller(fields_.uses);
    personUses_ = controller(fields_.personUses);
  }
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    watchOperatorContext(ref());
    const auto t = [&context](std::string_view key) { return discountText(context, key); };
    kit::ui::BuildContext* ctx = &context;
    const auto cancel = kit::ui::keyed<material::TextButton>(
        Key("discount-cancel"), t("cancel"),
        material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }});
    // Leaves only the cancel button, which pops without a value, so the list's edit() ends without
    // a write.
    if (!current()) {
      return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
          .title = t("title"),
          .content = kit::ui::keyed<kit::ui::Text>(Key("discount-editor-changed"), t("changed")),
          .actions = {cancel}});
    }
    const bool editing = widget().discount.isObject();
    WidgetList rows;
    // The code can be typed for a new discount but is read-only for an existing one.
    rows.push_back(field(code_, t("code"), "discount-code", editing, true,
                         [this](const std::string& text) { return keyed(discountCodeCheck(text)); }));
    rows.push_back(field(label_, t("name"), "discount-label", false, true, {}));
    rows.push_back(choice("discount-kind", t("kind"), fields_.kind,
                          {{"percent", t("percent")}, {"amount", t("amount")}},
                          [this](const std::string& kind) { fields_.kind = kind; }));
    // The suffix follows the kind: "%" for percent, otherwise the currency as typed so far. It
    // reads currency_, since fields_.currency would still be the seeded value.
    rows.push_back(field(value_, t("value"), "discount-value", false, true, {},
                         fields_.kind == "percent" ? "%" : currency_->text()));
    // For a percent discount the currency field is left out, but its controller keeps the text, so
    // switching the kind to percent and back loses nothing.
    if (fields_.kind == "amount")
      rows.push_back(field(currency_, t("currency"), "discount-currency", false, true, {}));
    rows.push_back(make<kit::ui::Text>(t("gross")));
    // Archived is not offered here; a code gets that status through the list's own archive
    // command.
    rows.push_back(choice("discount-status", t("status"), fields_.status,
                          {{"draft", t("draft")}, {"active", t("active")}},
                          [this](const std::string& status) { fields_.status = status; }));
    rows.push_back(
        kit::ui::keyed<material::ExpansionTile>(Key("discount-advanced"), t("advanced"), advanced(context),
                                                material::ExpansionTileOptions{.maintainState = true}));
    if (invalid_) rows.push_back(controls::errorLine(context, t("invalid"), "discount-invalid"));
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = editing ? t("edit") : t("add"),
        .content = make<material::Form>(controls::spacedColumn(std::move(rows), 12),
                                        material::FormOptions{.controller = form_}),
        .actions = {cancel, kit::ui::keyed<material::FilledButton>(
                                Key("discount-save"), t("save"),
                                material::ButtonOptions{.onPressed = [this] { save(); }})},
        .maxWidth = 560});
  }

 private:
  // isCurrent is the list's stillCurrent() check, so a reload of the list makes the editor stale
  // even when operator and session are unchanged.
  bool current() { return !widget().closed->closed() && widget().isCurrent(); }

  static std::shared_ptr<kit::ui::TextEditingController> controller(const std::string& text) {
    return std::make_shared<kit::ui::TextEditingController>(text);
  }

  // Checks return a text key; this turns it into the shown text. No key stays empty, which means
  // no error.
  std::optional<std::string> keyed(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    return discountText(context(), *key);
  }

  WidgetPtr field(std::shared_ptr<kit::ui::TextEditingController> controller, std::string label,
                  const std::string& key, bool readOnly, bool required, material::Validator validator,
                  std::string suffix = {}) {
    // The blank check runs first, so an empty required code reports the missing value rather than
    // a wrong format. An empty validator means there is no further check.
    material::Validator check = [this, required,
                                 validator](const std::string& text) -> std::optional<std::string> {
      if (required)
        if (auto blank = discountRequiredCheck(text)) return keyed(blank);
      return validator ? validator(text) : std::nullopt;
    };
    // The empty setState on each keystroke changes no data; it redraws the form so that the
    // currency suffix of the value field follows the typing.
    return kit::ui::keyed<material::TextFormField>(
        Key(key), material::TextFormFieldOptions{
                      .field =
                          material::TextFieldOptions{
                              .controller = std::move(controller),
                              .decoration = material::InputDecoration{.labelText = std::move(label),
                                                                      .suffixText = std::move(suffix)},
                              .readOnly = readOnly,
                              .onChanged = [this](const std::string&) { setState([] {}); },
                              .semanticsIdentifier = key},
                      .validator = std::move(check)});
  }

  // The apply callback runs inside setState, so choosing another kind redraws the form and shows
  // or hides the currency field at once.
  WidgetPtr choice(const std::string& key, std::string label, const std::string& value,
                   std::vector<std::pair<std::string, std::string>> items,
                   std::function<void(const std::string&)> apply) {
    material::DropdownOptions<std::string> options{
        .value = value,
        .onChanged = [this, apply](const std::string& chosen) { setState([&] { apply(chosen); }); },
        .decoration = material::InputDecoration{.labelText = std::move(label)},
        .semanticsIdentifier = key};
    // The first part is the stored value and the second the translated label, so fields_ holds
    // "percent" in every language.
    for (auto& [v, text] : items) options.items.push_back({v, std::move(text)});
    return kit::ui::keyed<material::DropdownButton<std::string>>(Key(key), std::move(options));
  }

  WidgetPtr toggle(const std::string& value, std::set<std::string>& set, std::string label) {
    // The chip's callback runs long after this call, and capturing the set itself would change a
    // copy. The pointer requires a set that lives as long as the state, as the ones in fields_ do.
    std::set<std::string>* target = &set;
    return kit::ui::keyed<material::FilterChip>(
        Key("discount-" + value), std::move(label),
        material::ChipOptions{.selected = set.contains(value), .onSelected = [this, target, value](bool on) {
                                setState([&] {
                                  if (on)
                                    target->insert(value);
                                  else
                                    target->erase(value);
                                });
                              }});
  }

  WidgetPtr dateRow(kit::ui::BuildContext& context, bool start) {
    const auto t = [&context](std::string_view key) { return discountText(context, key); };
    const std::optional<kit::DateTime>& shown = start ? fields_.startsAt : fields_.expiresAt;
    const std::optional<kit::Date> day = dayOf(shown);
    // Language index 0 gives Polish and 2 gives German; any other index formats the date in
    // English.
    const std::string language(commerce::DiscountStrings::of(context).languageIndex() == 0   ? "pl"
                               : commerce::DiscountStrings::of(context).languageIndex() == 2 ? "de"
                                                                                             : "en");
    const std::string name = start ? "discount-starts" : "discount-expires";
    return kit::ui::keyed<material::ListTile>(
        Key(name),
        material::ListTileOptions{
            .title = t(start ? "starts" : "expires"),
            .subtitle = day ? kit::intl::formatDate(*day, "yMMMd", language) : "—",
            .trailing = kit::ui::keyed<material::IconButton>(
                Key(name + "-clear"), "clear",
                material::IconButtonOptions{.onPressed =
                                                [this, start] {
                                                  // Clearing resets the optional, so the row shows a
                                                  // dash and save() passes on no date for this end.
                                                  setState([&] {
                                                    (start ? fields_.startsAt : fields_.expiresAt).reset();
                                                  });
                                                }}),
            .onTap = [this, start] { kit::spawn(pickDate(start)); }});
  }

  WidgetList advanced(kit::ui::BuildContext& context) {
    const auto t = [&context](std::string_view key) { return discountText(context, key); };
    WidgetList rows;
    rows.push_back(
        make<kit::ui::Wrap>(WidgetList{toggle("person", fields_.subjects, t("person")),
                                       toggle("organization", fields_.subjects, t("organization"))},
                            kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    rows.push_back(make<kit::ui::Text>(t("environment")));
    rows.push_back(make<kit::ui::Wrap>(
        WidgetList{toggle("test", fields_.modes, t("test")), toggle("live", fields_.modes, t("live"))},
        kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    rows.push_back(dateRow(context, true));
    rows.push_back(dateRow(context, false));
    rows.push_back(field(uses_, t("uses"), "discount-uses", false, false, {}));
    rows.push_back(field(personUses_, t("personUses"), "discount-person-uses", false, false, {}));
    // Application and scope are shown as plain text and cannot be changed here. Any application
    // other than "all_renewals" reads as first payment only, and any scope other than "selected"
    // as all products; fields_ keeps the seeded values for saving.
    rows.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("discount-application"),
        t(fields_.application == "all_renewals" ? "all_renewals" : "first_payment_only")));
    rows.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("discount-scope"), t(fields_.scopeKind == "selected" ? "selectedProducts" : "allProducts")));
    return {controls::spacedColumn(std::move(rows), 12)};
  }

  kit::Future<void> pickDate(bool start) {
    if (!current()) co_return;
    // The picker opens on the stored day or, if none is set, on today in local time.
    const std::optional<kit::Date> stored = dayOf(start ? fields_.startsAt : fields_.expiresAt);
    const kit::DateTime now = kit::SystemClock().now().toLocal();
    const kit::WeakRef<DiscountEditorState> alive = alive_.get();
    kit::Future<std::optional<kit::Date>> picking = material::showDatePicker(
        context(), material::DatePickerOptions{
                       .initialDate = stored.value_or(kit::Date(now.year(), now.month(), now.day())),
                       .firstDate = kit::Date(2020, 1, 1),
                       .lastDate = kit::Date(2100, 1, 1)});
    const std::optional<kit::Date> picked = co_await std::move(picking);
    // The editor may be closed while the picker is open, so the weak reference is tested before
    // any member is called. Cancelling the picker keeps the date that was set.
    if (!picked || !alive || !mounted() || !current()) co_return;
    setState([&] {
      (start ? fields_.startsAt : fields_.expiresAt) =
          discountDay(picked->year(), picked->month(), picked->day());
    });
  }

  // Sends no command itself: it hands the parameters to the list's edit(), which checks again and
  // writes.
  void save() {
    // A stale editor sends nothing and draws its "changed" view.
    if (!current()) {
      setState([] {});
      return;
    }
    // On a field error the form stays open with its messages, and fields_ keeps its previous text
    // values.
    if (!form_->validate()) return;
    fields_.code = code_->text();
    fields_.label = label_->text();
    fields_.value = value_->text();
    fields_.currency = currency_->text();
    fields_.uses = uses_->text();
    fields_.personUses = personUses_->text();
    // Covers what the single fields cannot decide alone. With no result the dialog stays open and
    // shows the general "invalid" line, keeping the input.
    std::optional<Json> parameters = discountSaveParameters(fields_, widget().discount);
    if (!parameters) {
      setState([&] { invalid_ = true; });
      return;
    }
    material::Navigator::of(context()).pop(std::move(*parameters));
  }

  DiscountEditorFields fields_;
  // Created in initState from the seeded fields, so they are null before that.
  std::shared_ptr<kit::ui::TextEditingController> code_, label_, value_, currency_, uses_, personUses_;
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  bool invalid_ = false;
  kit::WeakFactory<DiscountEditorState> alive_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CommerceDiscountsSection::createState() const {
  return std::make_unique<DiscountsSectionState>();
}

std::unique_ptr<kit::ui::StateBase> DiscountEditor::createState() const {
  return std::make_unique<DiscountEditorState>();
}

}  // namespace talvaris::platform_offer
