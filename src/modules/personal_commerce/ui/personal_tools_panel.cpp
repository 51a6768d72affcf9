// The personal commerce panel: loads, sections, the guarded actions, purchase and order review.
#include "src/modules/personal_commerce/ui/personal_tools_panel.h"

#include <map>
#include <set>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/intl/number_format.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/personal_commerce/data/personal_commerce_readers.h"
#include "src/modules/personal_commerce/data/personal_panel_amounts.h"
#include "src/modules/personal_commerce/texts/invoice_strings.h"
#include "src/modules/personal_commerce/ui/order_request_dialogs.h"
#include "src/modules/personal_commerce/ui/personal_commerce_shortcuts.h"
#include "src/tools/platform/catalogue/personal_tools_strings.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_ids.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris::personal_commerce {

namespace {

using kit::Json;
using namespace kit::ui::widget_names;
using Section = PersonalToolCommerceSection;
using IsCurrent = std::function<bool()>;

// Shows and drives personal commerce in two shapes: a compact face with shortcuts and the wallet
// balance, and a full view with section chips, loaded content and actions. Data flows from the
// store through one load at a time into a LoadState that the build methods render; a reply whose
// clock ticket has been overtaken is dropped. Actions also run one at a time, with a check that
// goes false when the session, the ticket or the widget changes, so it has to be asked again after
// a wait. Starting a load thereby also ends the action in progress.
constexpr std::size_t kHistoryPage = 50;

// A purchase the person has confirmed but whose outcome is not yet known. It freezes what was
// agreed, so that a retry sends the same request id, code and calculation hash instead of starting
// a second purchase. It lives in intents_ from the confirmation until createOrder succeeds, fails
// with a discount code, or forget() clears the session's state.
struct PurchaseIntent {
  Json preview;
  PersonalPriceBreakdown breakdown;
  PersonalSkuVersionId skuVersionId;
  std::string currency;
  std::string providerMode;
  // Taken from the preview and sent back as the expected hash when the order is created.
  std::string calculationHash;
  std::string requestId;
  std::optional<std::string> discountCode;
};

// One load from start to end: running until runLoad publishes, after which either error or data is
// set. The section is kept here as well as in section_, so the content is drawn for the section
// this load was started with.
struct LoadState {
  Section section = Section::offers;
  bool compact = false;
  bool running = true;
  std::optional<PersonalCommerceSlots> data{};
  std::exception_ptr error{};
};

std::string text(const PersonalToolsStrings& t, std::string_view key) {
  return std::string(t.text(key));
}

// Any value that is not a string becomes an empty text, so callers test for emptiness and not for
// the type.
std::string jsonText(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

WidgetPtr panelColumn(WidgetList children, double gap = 8) {
  return make<kit::ui::Column>(
      kit::ui::withVerticalGaps(std::move(children), gap),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

WidgetPtr label(std::string value) {
  return make<kit::ui::Text>(std::move(value));
}

WidgetPtr titled(kit::ui::BuildContext& context, std::string value) {
  return make<kit::ui::Text>(
      std::move(value), kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium});
}

// Formats a timestamp in the person's language. A value that is no string gives an empty text, and
// a string that cannot be parsed or formatted is shown as it came, so one bad date does not take
// the whole section down.
std::string moment(const Json& value, const std::string& language, bool withTime) {
  if (!value.isString()) return "";
  try {
    const kit::DateTime at = kit::parseIso8601(value.asString());
    return kit::intl::formatDateTime(at, withTime ? "yMdHm" : "yMd", language);
  } catch (const std::exception&) {
    return std::string(value.asString());
  }
}

// Returns the upper-cased text after the first separator: "de_at" gives "AT". With no separator,
// as in "de", or nothing after it, as in "de-", there is no region, and the offer has no regional
// currency to suggest.
std::optional<std::string> regionOf(const std::string& locale) {
  const std::size_t cut = locale.find_first_of("-_");
  if (cut == std::string::npos || cut + 1 >= locale.size()) return std::nullopt;
  return kit::text::asciiUpper(std::string_view(locale).substr(cut + 1));
}

// The failure codes that concern the discount. buy() drops the pending purchase on these and keeps
// it on others, so adding a code here changes which failures can be retried with the same request
// id.
bool discountCode(std::string_view code) {
  return code == "tool.discount.invalid" || code == "tool.discount.unavailable" ||
         code == "tool.discount.unsupported" || code == "tool.discount.changed";
}

// Wraps the content of a confirmation and replaces it, once its session or action is out of date,
// by a message with a single button that answers false. Callers still check isCurrent after the
// answer, because a tap can come before the rebuild.
class BoundPersonalConfirmationState final : public kit::ui::State<BoundPersonalConfirmation> {
 public:
  void initState() override {
    // The future can complete after the dialog is gone, so the callback holds a weak reference and
    // checks mounted before it calls setState.
    kit::WeakRef<BoundPersonalConfirmationState> weak = weak_.get();
    widget().invalidated.onComplete([weak](const kit::Future<void>&) {
      if (auto* self = weak.get(); self && self->mounted()) self->setState([&] { self->invalid_ = true; });
    });
  }
  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Each test catches a case of its own: the flag set by the callback, a future that is complete
    // though its callback has not run yet, and an action that went stale without completing the
    // future. A missing isCurrent counts as out of date too.
    if (!invalid_ && !widget().invalidated.isReady() && widget().isCurrent && widget().isCurrent())
      return widget().builder(context);
    kit::ui::BuildContext* dialogContext = &context;
    return make<material::AlertDialog>(
        material::AlertDialogOptions{.contentText = widget().message,
                                     .actions = {kit::ui::keyed<material::TextButton>(
                                         Key("personal-confirmation-close"), widget().closeLabel,
                                         material::ButtonOptions{.onPressed = [dialogContext] {
                                           material::Navigator::of(*dialogContext, true).pop(false);
                                         }})}});
  }

 private:
  // Goes from false to true and is not reset, so an outdated dialog stays outdated.
  bool invalid_ = false;
  kit::WeakFactory<BoundPersonalConfirmationState> weak_{this};
};

// The state behind both shapes of the panel. Its coroutines are static and take a weak reference,
// because the state can be destroyed while they wait; after a co_await they have to fetch the
// pointer again and check it before they touch members.
class PersonalToolsPanelState final : public kit::ui::State<PersonalToolsPanel> {
 public:
  using Action = std::function<kit::Future<void>(IsCurrent)>;

  void initState() override {
    // Must be set before bind(), which starts loading this section at once.
    section_ = widget().options.initialSection;
    bind();
  }

  // Starts over when something changes that decides what is loaded or shown, and bind() then drops
  // choices, typed codes and pending purchases. New callbacks or a new export port need nothing
  // here, since they are read from the widget when they are used.
  void didUpdateWidget(const PersonalToolsPanel& old) override {
    const PersonalToolsPanelOptions& now = widget().options;
    const PersonalToolsPanelOptions& was = old.options;
    if (now.sessionPort != was.sessionPort || now.store != was.store || now.compact != was.compact ||
        now.initialSection != was.initialSection || now.toolKey != was.toolKey) {
      section_ = now.initialSection;
      bind();
    }
  }

  // Open dialogs can outlive the panel, so they are told first that their action is over. Then the
  // clock is invalidated and the subscription cancelled, so that neither a late reply nor a
  // session change has work left to do here.
  void dispose() override {
    completeConfirmations();
    clock_.invalidate();
    subscription_.cancel();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PersonalToolsStrings texts = PersonalToolsStrings::of(context);
    const auto& options = widget().options;
    // A missing store, a missing session port and any status other than signed in all lead to the
    // signed-out view.
    if (!options.store || !signedIn()) {
      WidgetList children{label(text(texts, "anonymous"))};
      const bool loading =
          options.sessionPort && options.sessionPort->current().status == ToolSessionStatus::loading;
      // While the session is still being read, a progress bar takes the place of the sign-in
      // button, so that a person who is in fact signed in is not sent to sign in again.
      if (loading) {
        children.push_back(make<material::LinearProgressIndicator>());
      } else {
        children.push_back(
            kit::ui::keyed<material::TextButton>(Key("personal-sign-in"), text(texts, "signIn"),
                                                 material::ButtonOptions{.onPressed = options.onSignIn}));
      }
      return kit::ui::keyed<kit::ui::Container>(Key("personal-tools-signed-out"), kit::ui::ContainerOptions{},
                                                panelColumn(std::move(children)));
    }
    return options.compact ? compactView(context, texts) : fullView(context, texts);
  }

  // --- loading ---

  void bind() {
    // The old subscription goes first: the widget may carry another session port now, and events
    // from the former one would otherwise keep reloading the panel.
    subscription_.cancel();
    forget();
    if (widget().options.sessionPort) {
      kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
      // A session event clears the pending state even on an unmounted panel, but starts a load
      // only on a mounted one. section_ is kept, so the same section is loaded again for the new
      // session.
      subscription_ = widget().options.sessionPort->changes().listen([weak](const ToolSessionSnapshot&) {
        auto* self = weak.get();
        if (!self) return;
        self->forget();
        if (self->mounted()) self->reload();
      });
    }
    // Loads straight away, without waiting for a first event from the port.
    reload();
  }

  // Clears what belongs to one session: choices, typed codes, pending purchases, cancellation ids
  // and extra history pages. busy_ is reset as well, since an action overtaken by the next reload
  // no longer clears it itself. load_ and the open confirmations are left to reload(), which the
  // callers run afterwards.
  void forget() {
    currencyChoices_.clear();
    cancelRequestIds_.clear();
    discountCodes_.clear();
    discountErrors_.clear();
    intents_.clear();
    extraHistory_.clear();
    hasMoreHistory_ = true;
    busy_ = false;
  }

  bool compact() const { return widget().options.compact; }

  bool signedIn() const {
    const auto& port = widget().options.sessionPort;
    return port && port->current().status == ToolSessionStatus::signedIn;
  }

  // Taken before a wait and compared after it, to tell whether the session is still the same one.
  std::string fingerprint() const {
    const auto& port = widget().options.sessionPort;
    return port ? port->current().fingerprint() : std::string();
  }

  // Tells each open confirmation that it is out of date. The completers stay listed until
  // confirm() sees their dialogs close, so a second reload can meet one that is already completed;
  // the test keeps it from being completed twice.
  void completeConfirmations() {
    for (const auto& completer : openConfirmations_) {
      if (!completer->isCompleted()) completer->complete();
    }
  }

  // Starts a fresh load of the current section. The new ticket makes earlier loads and the running
  // action stale, so an action that calls this has to clear busy_ itself beforehand. Without a
  // store or a signed-in session load_ becomes empty and nothing is fetched.
  void reload() {
    completeConfirmations();
    // The ticket is taken ahead of the mounted check, so older work goes stale even when no new
    // load follows.
    const kit::RequestClock<>::Ticket ticket = clock_.begin();
    if (!mounted()) return;
    std::optional<LoadState> next;
    std::shared_ptr<PersonalCommerceStore> store = widget().options.store;
    if (store && signedIn()) {
      next = LoadState{.section = section_, .compact = compact()};
    }
    // The state is in place before the load starts: a store's ready reply completes it at once.
    setState([&] { load_ = std::move(next); });
    // The compact face needs the wallet for its balance, whatever section_ says.
    if (load_)
      kit::spawn(runLoad(weak_.get(), ticket, store, compact() ? Section::wallet : section_,
                         widget().options.toolKey));
  }

  // Fetches what one section needs into local slots, checks the reply and publishes it in a single
  // setState. Nothing is written to the panel before the end, so an overtaken load leaves no
  // trace. The slots of other sections stay at their defaults.
  static kit::Future<void> runLoad(kit::WeakRef<PersonalToolsPanelState> weak,
                                   kit::RequestClock<>::Ticket ticket,
                                   std::shared_ptr<PersonalCommerceStore> store, Section section,
                                   std::optional<std::string> toolKey) {
    PersonalCommerceSlots slots;
    std::exception_ptr error;
    try {
      switch (section) {
        // Offers and credit packs come out of the same catalogue reply; the filter passed further
        // down picks the ones for this section.
        case Section::offers:
        case Section::credits:
          slots.catalog = co_await store->catalog();
          break;
        case Section::orders:
          slots.orders = co_await store->orders();
          break;
        case Section::wallet:
        case Section::ledger:
          slots.wallet = co_await store->wallet();
          break;
        case Section::history: {
          // Both calls are made before either is awaited, so neither has to wait for the other to
          // finish. The quota is a side fact: if it fails, a marker takes its place and
          // historyContent shows a note, while a failure of the page itself fails the whole load.
          kit::Future<std::vector<Json>> page = store->history(std::nullopt);
          kit::Future<Json> quota = store->historyQuota();
          try {
            slots.quota = co_await quota;
          } catch (...) {
            slots.quota = Json{{"unavailable", true}};
          }
          slots.history = co_await page;
          break;
        }
        case Section::subscriptions:
          slots.subscriptions = co_await store->subscriptions();
          break;
      }
      // Checking the reply and reading its amounts both happen inside the try block, so a
      // malformed reply becomes this load's error instead of an exception in the middle of a
      // build.
      checkSectionReply(section, slots, toolKey);
      slots.amounts =
          readPersonalPanelAmounts(slots.catalog, slots.orders, sectionOfferFilter(section, toolKey));
    } catch (...) {
      error = std::current_exception();
    }
    auto* self = weak.get();
    // The result is dropped when a newer load has begun or when load_ has been emptied, for
    // instance by signing out during the wait.
    if (!self || !self->mounted() || !self->load_ || !self->clock_.isLatest(ticket)) co_return;
    self->setState([&] {
      self->load_->running = false;
      if (error) {
        self->load_->error = error;
      } else {
        self->load_->data = std::move(slots);
      }
    });
  }

  // --- actions ---

  void run(Action action) {
    // One action at a time: a second tap that arrives before the rebuild has disabled the buttons
    // ends here.
    if (busy_) return;
    const std::string taken = fingerprint();
    const kit::RequestClock<>::Ticket generation = clock_.current();
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    // Evaluated anew on each call against the session and the ticket remembered above. A reload
    // makes it false even when the session is the same, and a destroyed panel counts as not
    // current.
    IsCurrent isCurrent = [weak, taken, generation] {
      auto* self = weak.get();
      return self && self->mounted() && self->fingerprint() == taken && self->clock_.isLatest(generation);
    };
    setState([&] { busy_ = true; });
    material::ScaffoldMessengerState* messenger = nullptr;
    try {
      // Looked up before the action starts. With no messenger above this widget the pointer stays
      // null, and a failure then ends the action without a message.
      messenger = &material::ScaffoldMessenger::of(context());
    } catch (const kit::StateError&) {
    }
    kit::spawn(runAction(weak, std::move(action), std::move(isCurrent), messenger));
  }

  // Awaits the action and catches whatever it throws, which lets an action report a failure to the
  // person simply by throwing. Then it frees the panel for the next one.
  static kit::Future<void> runAction(kit::WeakRef<PersonalToolsPanelState> weak, Action action,
                                     IsCurrent isCurrent, material::ScaffoldMessengerState* messenger) {
    std::exception_ptr failure;
    try {
      co_await action(isCurrent);
    } catch (...) {
      failure = std::current_exception();
    }
    auto* self = weak.get();
    // An action that was overtaken, or that ended by reloading the panel itself, stops here: it
    // shows no message and leaves busy_ alone, since the flag may already belong to a later
    // action.
    if (!self || !isCurrent()) co_return;
    if (failure && messenger) {
      material::SnackBar bar;
      bar.content = std::string(PersonalToolsStrings::of(self->context()).failure(failure));
      bar.semanticsIdentifier = "personal-commerce-failure";
      kit::spawn(messenger->showSnackBar(std::move(bar)));
    }
    self->setState([&] { self->busy_ = false; });
  }

  // A session-bound confirmation: false without a dialog when the action is no longer current.
  kit::Future<std::optional<bool>> confirm(std::function<WidgetPtr(kit::ui::BuildContext&)> builder,
                                           IsCurrent isCurrent) {
    if (!mounted() || !isCurrent())
      return kit::Future<std::optional<bool>>::ready(std::optional<bool>(false));
    // One completer for each dialog: completing it is how reload() and dispose() reach a dialog
    // that is already open.
    auto completer = std::make_shared<kit::Completer<void>>();
    // While the person reads a confirmation nothing runs: the busy bar waits with them.
    setState([&] { openConfirmations_.push_back(completer); });
    const PersonalToolsStrings texts = PersonalToolsStrings::of(context());
    WidgetPtr dialog =
        make<BoundPersonalConfirmation>(completer->future(), isCurrent, text(texts, "sessionChanged"),
                                        text(texts, "cancel"), std::move(builder));
    material::DialogOptions options;
    kit::Future<std::optional<bool>> shown =
        material::showDialog<bool>(context(), dialog, std::move(options));
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    kit::Completer<std::optional<bool>> answer;
    // Runs however the dialog closes. The completer is taken off the list, inside setState while
    // mounted so that the busy bar can come back. An error yields an empty optional, and the
    // callers treat everything but true as a no.
    shown.onComplete([weak, completer, answer](const kit::Future<std::optional<bool>>& done) {
      if (auto* self = weak.get()) {
        if (self->mounted()) {
          self->setState([&] { std::erase(self->openConfirmations_, completer); });
        } else {
          std::erase(self->openConfirmations_, completer);
        }
      }
      answer.complete(done.hasError() ? std::optional<bool>() : done.value());
    });
    return answer.future();
  }

  // Scrollable, because a price breakdown with its notes can be taller than a small screen.
  static WidgetPtr confirmDialog(std::string title, WidgetPtr content, WidgetList actions) {
    return make<material::AlertDialog>(material::AlertDialogOptions{.title = std::move(title),
                                                                    .content = std::move(content),
                                                                    .actions = std::move(actions),
                                                                    .scrollable = true});
  }

  // The value popped here is what confirm() hands back to the waiting action, so true belongs on
  // the one button that goes ahead.
  static WidgetPtr answerButton(kit::ui::BuildContext& context, const char* key, std::string labelText,
                                bool value, bool filled) {
    kit::ui::BuildContext* dialogContext = &context;
    material::ButtonOptions options{
        .onPressed = [dialogContext, value] { material::Navigator::of(*dialogContext, true).pop(value); },
        .semanticsIdentifier = key};
    if (filled) return kit::ui::keyed<material::FilledButton>(Key(key), std::move(labelText), options);
    return kit::ui::keyed<material::TextButton>(Key(key), std::move(labelText), options);
  }

  // Works in two stages. With no pending purchase for the offer it previews the price, lets the
  // person confirm it and stores an intent; with one it goes straight to creating the order from
  // that intent, and the currency and mode passed in no longer count. A created order is then
  // handed to reviewOrder, where the checkout begins.
  static kit::Future<void> buy(kit::WeakRef<PersonalToolsPanelState> weak, Json row, std::string currency,
                               std::string providerMode, IsCurrent isCurrent) {
    auto* self = weak.get();
    if (!self) co_return;
    // Held for the whole purchase, so the preview and the order go to the same store even if the
    // widget is given another one meanwhile.
    std::shared_ptr<PersonalCommerceStore> store = self->widget().options.store;
    const std::string sku = jsonText(row["skuVersionId"]);
    auto found = self->intents_.find(sku);
    // A pending purchase is found by its offer version, so a retry skips the code check, the
    // preview and the confirmation.
    if (found == self->intents_.end()) {
      std::string code = self->typedCode(sku);
      const auto first = code.find_first_not_of(" \t\r\n");
      // Trims blanks at both ends: in "  AB12 " the first other character is at 2 and the last at
      // 5, which gives 5 - 2 + 1 = 4 characters. A text of nothing but blanks counts as no code.
      code =
          first == std::string::npos ? "" : code.substr(first, code.find_last_not_of(" \t\r\n") - first + 1);
      // A code of the wrong form is refused without asking the store. The error shows under the
      // field, and editing the text clears it.
      if (!code.empty() && !isPersonalDiscountCode(code)) {
        self->setState([&] { self->discountErrors_[sku] = "discountInvalid"; });
        co_return;
      }
      // No code is sent as an absent value and not as an empty text; the comparison with the
      // preview below uses the same distinction.
      const std::optional<std::string> sent = code.empty() ? std::nullopt : std::optional<std::string>(code);
      // The offers were checked when their section was read; an offer without a version is never sent.
      const std::optional<PersonalSkuVersionId> skuId = PersonalSkuVersionId::from(sku);
      if (!skuId) throw kit::FormatError("personal commerce reply: skuVersionId must not be blank");
      PersonalOrderRequest ask{
          .skuVersionId = *skuId, .currency = currency, .providerMode = providerMode, .discountCode = sent};
      const Json preview = co_await store->previewOrder(std::move(ask));
      self = weak.get();
      if (!self || !isCurrent()) co_return;
      // The preview is compared with what was asked before the person sees it, so nobody confirms
      // the price of something else. No intent exists yet at this point, so the failure leaves
      // nothing to clean up and the next tap previews again.
      if (!personalPreviewMatches(preview, {.skuVersionId = *skuId,
                                            .currency = currency,
                                            .providerMode = providerMode,
                                            .withCode = sent.has_value()})) {
        throwToolFailure("tool.discount.changed");
      }
      const PersonalToolsStrings texts = PersonalToolsStrings::of(self->context());
      const Json definition = purchaseMap(row["definition"]);
      const std::string name = localizedName(definition["names"], texts.language());
      const PersonalPriceBreakdown breakdown = readPersonalPriceBreakdown(preview, currency);
      // The builder can run again whenever the dialog is rebuilt, so it captures its values by
      // copy and takes the texts from the dialog's own context.
      std::function<WidgetPtr(kit::ui::BuildContext&)> dialog =
          [name, preview, breakdown, providerMode](kit::ui::BuildContext& context) {
            const PersonalToolsStrings t = PersonalToolsStrings::of(context);
            WidgetList content{titled(context, name)};
            for (WidgetPtr& line : priceBreakdown(context, t, preview, breakdown)) content.push_back(line);
            content.push_back(label(text(t, "previewOrderNote")));
            // The test mode is pointed out before the confirmation, not just on the offers list.
            if (providerMode == "test") content.push_back(label(text(t, "sandbox")));
            return confirmDialog(
                text(t, "previewOrder"), panelColumn(std::move(content)),
                {answerButton(context, "personal-preview-cancel", text(t, "cancel"), false, false),
                 answerButton(context, "personal-preview-confirm", text(t, "confirmOrder"), true, true)});
          };
      std::optional<bool> answer = co_await self->confirm(std::move(dialog), isCurrent);
      self = weak.get();
      // Cancelling, dismissing the dialog and a change of session all end here, before anything is
      // stored or ordered.
      if (!self || !isCurrent() || answer != std::optional<bool>(true)) co_return;
      // The request id is made once, after the yes, and kept with the intent, so a retry carries
      // the same id as the first attempt.
      PurchaseIntent intent{.preview = preview,
                            .breakdown = breakdown,
                            .skuVersionId = *skuId,
                            .currency = currency,
                            .providerMode = providerMode,
                            .calculationHash = jsonText(preview["calculationHash"]),
                            .requestId = newOperationRequestId(),
                            .discountCode = sent};
      // Stored before the order is sent: if the reply gets lost, the offer card can show the
      // frozen price and a retry button.
      self->setState([&] { self->intents_.insert_or_assign(sku, intent); });
      found = self->intents_.find(sku);
    }
    // A copy and not a reference, because the map entry can be erased while createOrder is
    // awaited, for instance by forget() after a session change.
    const PurchaseIntent intent = found->second;
    Json order;
    try {
      PersonalOrderRequest request{.skuVersionId = intent.skuVersionId,
                                   .currency = intent.currency,
                                   .providerMode = intent.providerMode,
                                   .discountCode = intent.discountCode,
                                   .requestId = intent.requestId,
                                   .expectedCalculationHash = intent.calculationHash};
      order = co_await store->createOrder(std::move(request));
      self = weak.get();
      if (!self || !isCurrent()) co_return;
      // An order without an id or terms cannot be reviewed. The throw passes through the handler
      // below like a failure of the call itself.
      if (!order["orderId"].isString() || !order["terms"].isObject())
        throwToolFailure("tool.service.unavailable");
    } catch (...) {
      self = weak.get();
      // A discount failure voids the agreed price, so the intent goes and the next tap previews
      // afresh. Other failures leave it in place: the order may have been created although the
      // reply was lost, and a retry then has to reuse its request id.
      if (self && isCurrent() && discountCode(personalToolFailureCode(std::current_exception())))
        self->setState([&] { self->intents_.erase(sku); });
      // Passed on to runAction, which shows the message and frees the panel.
      throw;
    }
    // The order exists now and is paid through its review, so buying the same offer again starts
    // with a new preview and a new request id.
    self->setState([&] { self->intents_.erase(sku); });
    // reviewOrder reads the mode from the order to decide on its test note, so the mode agreed in
    // the intent is written into the reply first.
    kit::JsonObjectBuilder reviewed(order);
    reviewed.set("providerMode", intent.providerMode);
    co_await reviewOrder(weak, reviewed.build(), isCurrent);
  }

  // Shows an order's terms with access to support and invoice requests, and leads on to checkout
  // when the status allows it. Both a fresh purchase and the orders list end up here. After
  // checkout it closes the action itself by moving to the orders section; an earlier return leaves
  // the cleaning up to runAction.
  static kit::Future<void> reviewOrder(kit::WeakRef<PersonalToolsPanelState> weak, Json order,
                                       IsCurrent isCurrent) {
    auto* self = weak.get();
    if (!self || !self->mounted() || !isCurrent()) co_return;
    const Json terms = purchaseMap(order["terms"]);
    const Json sku = purchaseMap(terms["sku"]);
    const Json& status = order["status"];
    // Decided before the dialog opens and tested again after the answer, so checkout needs both a
    // resumable status and a yes.
    const bool resumes = personalOrderCanResume(status);
    // An order without an id can be neither reviewed nor paid.
    const std::optional<PersonalOrderId> reviewed = PersonalOrderId::from(jsonText(order["orderId"]));
    if (!reviewed) throwToolFailure("tool.service.unavailable");
    const PersonalOrderId orderId = *reviewed;
    // The store and the session port are captured by the closures below, so the support and
    // invoice dialogs stay with the ones this review began with.
    std::shared_ptr<PersonalCommerceStore> store = self->widget().options.store;
    std::shared_ptr<ToolSessionPort> session = self->widget().options.sessionPort;
    const PersonalPriceBreakdown breakdown = readPersonalOrderBreakdown(order);
    std::function<WidgetPtr(kit::ui::BuildContext&)> dialog = [order, terms, breakdown, sku, status, resumes,
                                                               orderId, store, session,
                                                               isCurrent](kit::ui::BuildContext& context) {
      const PersonalToolsStrings t = PersonalToolsStrings::of(context);
      const InvoiceStrings invoice = InvoiceStrings::of(context);
      WidgetList content{titled(context, localizedName(sku["names"], t.language()))};
      for (WidgetPtr& line : priceBreakdown(context, t, terms, breakdown)) content.push_back(line);
      content.push_back(
          label(std::string(t.status(status.isString() ? status.asString() : "review_required"))));
      for (WidgetPtr& line : skuFacts(t, sku)) content.push_back(line);
      const Json& tax = purchaseMap(terms["price"])["taxFacts"].isNull()
                            ? purchaseMap(terms["group"])["taxFacts"]
                            : purchaseMap(terms["price"])["taxFacts"];
      content.push_back(label(tax.isString() ? std::string(tax.asString())
                                             : (tax.isNull() ? std::string() : kit::json::compact(tax))));
      content.push_back(label(text(t, "frozen")));
      if (status == Json("paid")) content.push_back(label(text(t, "orderPaidFulfilled")));
      if (status == Json("pending")) content.push_back(label(text(t, "orderPendingNote")));
      if (order["providerMode"] == Json("test")) content.push_back(label(text(t, "sandbox")));
      // Turns the session's change stream into a plain listener, so the dialogs opened from here
      // learn of a change without knowing the port's types. Without a session port the function
      // stays empty.
      std::function<kit::Subscription(std::function<void()>)> invalidations;
      if (session) {
        invalidations = [session](std::function<void()> listener) {
          return session->changes().listen([listener](const ToolSessionSnapshot&) { listener(); });
        };
      }
      kit::ui::BuildContext* dialogContext = &context;
      // The order id is bound into the load and submit functions, so the dialogs supply the
      // request parameters and cannot pick another order.
      OrderRequestDialogOptions support{
          .load = [store, orderId]() { return store->supportContext(orderId); },
          .submit = [store, orderId](Json params) -> kit::Future<void> {
            return discardJson(store->requestSupport(orderId, std::move(params)));
          },
          .isCurrent = isCurrent,
          .invalidations = invalidations};
      OrderRequestDialogOptions invoiceOptions{
          .load = [store, orderId]() -> kit::Future<std::optional<Json>> {
            return someJson(store->invoiceContext(orderId));
          },
          .submit = [store, orderId](Json params) -> kit::Future<void> {
            return discardJson(store->requestInvoice(orderId, std::move(params)));
          },
          .isCurrent = isCurrent,
          .invalidations = invalidations};
      WidgetList actions{
          kit::ui::keyed<material::TextButton>(
              Key("personal-order-support"), std::string(invoice.text("support")),
              material::ButtonOptions{
                  .onPressed = [dialogContext,
                                support] { kit::spawn(showOrderSupportDialog(*dialogContext, support)); },
                  .icon = make<kit::ui::Icon>("support_agent")}),
          kit::ui::keyed<material::TextButton>(
              Key("personal-order-invoice"), std::string(invoice.text("title")),
              material::ButtonOptions{.onPressed =
                                          [dialogContext, invoiceOptions] {
                                            kit::spawn(
                                                showInvoiceRequestDialog(*dialogContext, invoiceOptions));
                                          },
                                      .icon = make<kit::ui::Icon>("receipt")}),
          answerButton(context, "personal-review-close", text(t, "close"), false, false)};
      // Without this button nothing in the review answers true, so the code after the confirmation
      // stops for an order that cannot be resumed.
      if (resumes)
        actions.push_back(answerButton(context, "personal-review-checkout", text(t, "checkout"), true, true));
      return confirmDialog(text(t, "review"), panelColumn(std::move(content)), std::move(actions));
    };
    std::optional<bool> answer = co_await self->confirm(std::move(dialog), isCurrent);
    // isCurrent covers a destroyed panel as well, since its weak reference then yields false; that
    // is why the pointer is not fetched again here.
    if (!isCurrent() || answer != std::optional<bool>(true) || !resumes) co_return;
    // The address is asked for after the yes, so merely looking at an order starts no checkout.
    const std::string address = co_await store->checkout(orderId);
    self = weak.get();
    if (!self || !isCurrent()) co_return;
    // The opener is optional; without one the panel goes on to the orders section all the same.
    if (self->widget().options.onOpenCheckout) co_await self->widget().options.onOpenCheckout(address);
    self = weak.get();
    if (!self || !isCurrent()) co_return;
    // The reload below takes a new ticket, after which runAction no longer counts this action as
    // current and leaves busy_ alone. It has to be cleared here, or the buttons would stay
    // disabled.
    self->busy_ = false;
    self->section_ = Section::orders;
    self->extraHistory_.clear();
    self->hasMoreHistory_ = true;
    self->reload();
  }

  // Adapts a reply to the void future that the submit functions return. The value is dropped, but
  // an error still reaches the dialog.
  static kit::Future<void> discardJson(kit::Future<Json> call) { (void)co_await call; }
  static kit::Future<std::optional<Json>> someJson(kit::Future<Json> call) {
    Json value = co_await call;
    kit::JsonObjectBuilder copy(value);  // a plain copy for the dialog
    co_return std::optional<Json>(copy.build());
  }

  // Fetches the order afresh instead of using the row from the list, so the review and its
  // checkout button go by the current status.
  static kit::Future<void> resumeOrder(kit::WeakRef<PersonalToolsPanelState> weak, PersonalOrderId orderId,
                                       IsCurrent isCurrent) {
    auto* self = weak.get();
    if (!self) co_return;
    const Json receipt = co_await self->widget().options.store->orderReceipt(orderId);
    if (!weak.get() || !isCurrent()) co_return;
    co_await reviewOrder(weak, receipt, isCurrent);
  }

  // Asks the person first, then sends the cancellation with an expected revision and a request id.
  // A cancellation that is already pending supplies both from its own record, so that sending it
  // again repeats the earlier request.
  static kit::Future<void> cancelRenewal(kit::WeakRef<PersonalToolsPanelState> weak, Json contract,
                                         IsCurrent isCurrent) {
    auto* self = weak.get();
    if (!self) co_return;
    const std::optional<PersonalContractId> contractId =
        PersonalContractId::from(jsonText(contract["contractId"]));
    // A contract without a usable id cannot be cancelled, so this fails before the person is asked
    // anything.
    if (!contractId) throwToolFailure("tool.service.unavailable");
    std::function<WidgetPtr(kit::ui::BuildContext&)> dialog = [](kit::ui::BuildContext& context) {
      const PersonalToolsStrings t = PersonalToolsStrings::of(context);
      return confirmDialog(
          text(t, "cancelRenewal"), label(text(t, "keepRights")),
          {answerButton(context, "personal-renewal-keep", text(t, "cancel"), false, false),
           answerButton(context, "personal-renewal-cancel", text(t, "cancelRenewal"), true, true)});
    };
    std::optional<bool> answer = co_await self->confirm(std::move(dialog), isCurrent);
    self = weak.get();
    if (!self || answer != std::optional<bool>(true) || !isCurrent()) co_return;
    const Json pending = purchaseMap(contract["cancellationRequest"]);
    // The pending request's revision comes first, then the contract's, then 0. With a pending
    // revision of 7 on a contract that now stands at 8, 7 is sent, in line with the request being
    // repeated.
    const std::int64_t expected = kit::json::intIfWithin(pending["expectedRevision"])
                                      .value_or(kit::json::intIfWithin(contract["revision"]).value_or(0));
    std::string requestId = jsonText(pending["requestId"]);
    if (requestId.empty()) {
      // The first use inserts an empty entry, which is filled with a new id. A second try after a
      // failure finds it and sends the same id again; forget() discards it along with the session.
      std::string& kept = self->cancelRequestIds_["cancel:" + contractId->value()];
      if (kept.empty()) kept = newOperationRequestId();
      requestId = kept;
    }
    co_await self->widget().options.store->cancelRenewal(*contractId, expected, requestId);
    self = weak.get();
    if (!self || !isCurrent()) co_return;
    // Needed before the reload, which makes this action stale and so keeps runAction from clearing
    // the flag.
    self->busy_ = false;
    self->reload();
  }

  // The port is read before the wait, but the file is saved only after the session has been
  // checked again, so a file fetched for one account is not handed over after a switch to another.
  static kit::Future<void> download(kit::WeakRef<PersonalToolsPanelState> weak, ToolResultId resultId,
                                    ToolArtifactId artifactId, IsCurrent isCurrent) {
    auto* self = weak.get();
    if (!self) co_return;
    std::shared_ptr<ToolExportPort> exportPort = self->widget().options.exportPort;
    const ToolExportFile file = co_await self->widget().options.store->download(resultId, artifactId);
    if (!weak.get() || !isCurrent() || !exportPort) co_return;
    co_await exportPort->save(file);
  }

  // Appends the page that follows lastId to extraHistory_. The first page inside load_ is left as
  // it is, and no reload takes place, so runAction clears the busy flag as usual.
  static kit::Future<void> more(kit::WeakRef<PersonalToolsPanelState> weak, ToolResultId lastId,
                                IsCurrent isCurrent) {
    auto* self = weak.get();
    if (!self) co_return;
    const std::vector<Json> page = co_await self->widget().options.store->history(lastId);
    self = weak.get();
    if (!self || !isCurrent()) co_return;
    self->setState([&] {
      for (const Json& entry : page) self->extraHistory_.push_back(entry);
      // A full page may have a successor, and a shorter one is taken as the last. With exactly 100
      // entries the second page is full too, so the button stays until a third, empty page turns
      // it off.
      self->hasMoreHistory_ = page.size() == kHistoryPage;
    });
  }

  // --- views ---

  WidgetPtr refreshButton(const PersonalToolsStrings& texts, bool disabled) {
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    return kit::ui::keyed<material::IconButton>(
        Key("personal-commerce-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = disabled ? std::function<void()>()
                                                          : [weak] {
                                                              if (auto* s = weak.get()) {
                                                                // The extra pages go along with the flag, because
                                                                // the reload fetches the first page anew and older
                                                                // pages behind it could overlap with it or leave a
                                                                // gap.
                                                                s->extraHistory_.clear();
                                                                s->hasMoreHistory_ = true;
                                                                s->reload();
                                                              }
                                                            },
                                    .tooltip = text(texts, "refreshStatus"),
                                    .semanticsIdentifier = "personal-commerce-refresh"});
  }

  // Picks among a progress bar, a failure text and the section's content. The content is reached
  // only with data in place, which sectionContent relies on when it reads load_.
  WidgetPtr loadStatus(kit::ui::BuildContext& context, const PersonalToolsStrings& texts) {
    if (!load_ || load_->running) return make<material::LinearProgressIndicator>();
    if (load_->error || !load_->data) {
      const std::string failure =
          load_->error ? std::string(texts.failure(load_->error)) : text(texts, "error");
      return kit::ui::keyed<kit::ui::Text>(Key("personal-commerce-failure-text"), failure);
    }
    return sectionContent(context, texts, *load_->data);
  }

  // Starts from the failure look, a dash with its caption, and improves on it: dots while loading,
  // an infinity sign for unlimited access, a formatted number when a credits row can be read. A
  // load error, a missing credits row and an unreadable amount therefore all end as the dash.
  WidgetPtr compactBalance(kit::ui::BuildContext& context, const PersonalToolsStrings& texts) {
    std::string value = "—";
    std::string caption = text(texts, "walletReadFailed");
    bool number = false;
    if (!load_ || load_->running) {
      value = "…";
      caption = text(texts, "walletLoading");
    } else if (load_->data) {
      const Json& wallet = load_->data->wallet;
      if (wallet["commercialAccess"]["unlimited"] == Json(true)) {
        value = "∞";
        caption = text(texts, "toolsUnlimited");
      } else {
        for (const Json& asset : purchaseRows(wallet["assets"])) {
          // The first credits row decides: the loop ends there even if its amount turns out to be
          // unreadable.
          if (asset["assetKey"] != Json("credits")) continue;
          try {
            // The assignment happens after both reading and formatting have succeeded, so an
            // exception leaves the dash and its caption untouched.
            value = kit::intl::formatDecimal(kit::json::decimalValue(asset["available"], "available"),
                                             texts.language());
            caption = text(texts, "credits") + ": " + value;
            number = true;
          } catch (const std::exception&) {
          }
          break;
        }
      }
    }
    kit::ui::TextStyle big = material::Theme::of(context).textTheme.headlineSmall;
    big.fontWeight = 700;
    big.color = kit::ui::Color::white();
    kit::ui::TextStyle small = material::Theme::of(context).textTheme.labelSmall;
    small.color = kit::ui::Color::white();
    WidgetList parts{
        kit::ui::keyed<kit::ui::Text>(Key("personal-compact-balance"), value,
                                      kit::ui::TextOptions{.style = big, .maxLines = 1, .ellipsis = true})};
    // The unit goes under a real number only, not under the dash, the dots or the infinity sign.
    if (number)
      parts.push_back(make<kit::ui::Text>(text(texts, "credits"), kit::ui::TextOptions{.style = small}));
    return make<material::Tooltip>(
        caption, make<kit::ui::Semantics>(
                     kit::ui::SemanticsProperties{.identifier = "personal-compact-balance", .label = caption},
                     make<kit::ui::Column>(
                         parts, kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                     .mainAxisSize = kit::ui::MainAxisSize::min})));
  }

  void openSection(Section section) { kit::spawn(runOpenSection(weak_.get(), section)); }

  // Opens the full panel in a dialog and waits until it is closed. The options are copied before
  // the wait, so the closing callback runs even if this panel has been removed in the meantime.
  static kit::Future<void> runOpenSection(kit::WeakRef<PersonalToolsPanelState> weak, Section section) {
    auto* self = weak.get();
    if (!self || !self->mounted()) co_return;
    const std::string taken = self->fingerprint();
    PersonalToolsPanelOptions options = self->widget().options;
    std::function<void()> closed = options.onCommerceClosed;
    co_await showPersonalToolCommerce(self->context(), options, section);
    if (closed) closed();
    self = weak.get();
    // The person may have spent or bought credits in the dialog, so the balance is read again. If
    // the session is another one by now this is skipped, since the session listener does its own
    // reload.
    if (self && self->mounted() && self->fingerprint() == taken) self->reload();
  }

  // The tiles stay usable while loading and after a failure, because the balance is the one part
  // of them that depends on the load.
  WidgetPtr compactView(kit::ui::BuildContext& context, const PersonalToolsStrings& texts) {
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    WidgetList children{make<PersonalCommerceShortcuts>(
        [weak](Section section) {
          if (auto* self = weak.get()) self->openSection(section);
        },
        compactBalance(context, texts))};
    WidgetList bar{make<kit::ui::Spacer>(), refreshButton(texts, !load_ || load_->running)};
    children.push_back(make<kit::ui::Row>(std::move(bar)));
    // A load that finished well adds nothing here, as its result is the balance shown above.
    if (!load_ || load_->running || load_->error || !load_->data) {
      if (!load_ || load_->running) {
        children.push_back(make<material::LinearProgressIndicator>());
      } else {
        // Reached only after a failed load or one without data, so loadStatus returns its failure
        // text here and no section content.
        children.push_back(loadStatus(context, texts));
      }
    }
    return kit::ui::keyed<kit::ui::Container>(Key("personal-tools-compact"), kit::ui::ContainerOptions{},
                                              panelColumn(std::move(children)));
  }

  // Puts the chips and the refresh button above the content of the section. Both are disabled
  // while an action is busy, because switching or refreshing would reload and thereby make the
  // action stale.
  WidgetPtr fullView(kit::ui::BuildContext& context, const PersonalToolsStrings& texts) {
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    WidgetList chips;
    for (Section section : kPersonalCommerceSections) {
      const std::string key = "personal-section-" + std::string(sectionName(section));
      chips.push_back(kit::ui::keyed<material::ChoiceChip>(
          Key(key), text(texts, sectionChipKey(section)),
          material::ChipOptions{.selected = section == section_,
                                .onSelected = busy_ ? std::function<void(bool)>()
                                                    : [weak, section](bool) {
                                                        auto* self = weak.get();
                                                        if (!self) return;
                                                        // Set ahead of the reload, which reads it to decide
                                                        // what to fetch.
                                                        self->section_ = section;
                                                        self->extraHistory_.clear();
                                                        self->hasMoreHistory_ = true;
                                                        self->reload();
                                                      },
                                .semanticsIdentifier = key}));
    }
    chips.push_back(refreshButton(texts, busy_));
    WidgetList children{
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
    if (busy_ && openConfirmations_.empty())
      children.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("personal-tools-busy")));
    children.push_back(loadStatus(context, texts));
    return kit::ui::keyed<kit::ui::Container>(Key("personal-tools-full"), kit::ui::ContainerOptions{},
                                              panelColumn(std::move(children), 12));
  }

  // The preview's amounts, then its discount's label and code as the preview names them.
  static WidgetList priceBreakdown(kit::ui::BuildContext& context, const PersonalToolsStrings& t,
                                   const Json& price, const PersonalPriceBreakdown& amounts) {
    const auto money = [&](const std::optional<PersonalAmount>& amount) {
      return personalMoney(amount, t.language());
    };
    WidgetList lines{label(text(t, "beforeDiscount") + ": " + money(amounts.beforeDiscount)),
                     label(text(t, "discount") + ": " + money(amounts.discount))};
    const Json snapshot = purchaseMap(price["discountSnapshot"]);
    if (snapshot["label"].isString() && !snapshot["label"].asString().empty())
      lines.push_back(label(std::string(snapshot["label"].asString())));
    if (snapshot["code"].isString()) lines.push_back(label(std::string(snapshot["code"].asString())));
    lines.push_back(titled(context, text(t, "finalAmount") + ": " + money(amounts.final)));
    return lines;
  }

  // The billing model and the units are listed for every definition, the validity of units for
  // recurring ones, and a period only when it is complete: a count of 3 gives "3 × " and the
  // translated unit. The offer card and the order review share this.
  static WidgetList skuFacts(const PersonalToolsStrings& t, const Json& definition) {
    const Json& billing = definition["billingModel"];
    WidgetList lines{label(std::string(t.status(billing.isString() ? billing.asString() : ""))),
                     label(text(t, "units") + ": " + plainNumber(definition["unitsPerPack"]))};
    if (billing == Json("recurring")) {
      const Json period = purchaseMap(definition["period"]);
      if (period["count"].isNumber() && period["unit"].isString())  // else no renewal period line
        lines.push_back(
            label(plainNumber(period["count"]) + " × " + std::string(t.status(period["unit"].asString()))));
      const Json& expiry = definition["unitExpiry"];
      // An expiry that is no string is passed on as no value, so the text table chooses the
      // wording for that case.
      lines.push_back(label(std::string(t.unitValidity(
          expiry.isString() ? std::optional<std::string_view>(expiry.asString()) : std::nullopt))));
    }
    return lines;
  }

  // Reads the field's live text. An offer whose card has not created a controller counts as having
  // no code typed.
  std::string typedCode(const std::string& sku) {
    auto found = discountCodes_.find(sku);
    return found == discountCodes_.end() ? std::string() : found->second->text();
  }

  // Builds one offer card. A pending purchase changes it: the frozen price takes the place of the
  // currency choice, the code field is locked, and the button retries instead of previewing.
  WidgetPtr offer(kit::ui::BuildContext& context, const PersonalToolsStrings& t, const PersonalOffer& offered,
                  const std::string& providerMode) {
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    const Json& row = offered.row;
    const Json definition = purchaseMap(row["definition"]);
    const Json group = purchaseMap(row["group"]);
    std::vector<std::string> currencies;
    for (const PersonalOfferPrice& p : offered.prices) currencies.push_back(p.currency);
    const std::string sku = jsonText(row["skuVersionId"]);
    const auto intent = intents_.find(sku);
    const std::optional<std::string> region = regionOf(kit::ui::LocaleScope::of(context));
    const Json regionCurrencies = purchaseMap(group["regionCurrencies"]);
    const std::optional<std::string> regionCurrency =
        region && regionCurrencies[*region].isString()
            ? std::optional<std::string>(jsonText(regionCurrencies[*region]))
            : std::nullopt;
    const std::optional<std::string> defaultCurrency =
        group["defaultCurrency"].isString() ? std::optional<std::string>(jsonText(group["defaultCurrency"]))
                                            : std::nullopt;
    // A pending purchase fixes its currency; otherwise the person's own choice for this offer
    // counts. The region's and the group's currencies are passed on separately as further
    // candidates.
    std::optional<std::string> wanted;
    if (intent != intents_.end()) {
      wanted = intent->second.currency;
    } else if (auto chosen = currencyChoices_.find(sku); chosen != currencyChoices_.end()) {
      wanted = chosen->second;
    }
    // An empty result leaves the dropdown without a value and disables the buy button below.
    const std::optional<std::string> selected =
        selectedOfferCurrency(currencies, wanted, regionCurrency, defaultCurrency);

    WidgetList children{titled(context, localizedName(definition["names"], t.language()))};
    for (WidgetPtr& line : skuFacts(t, definition)) children.push_back(line);
    // An offer paid for with credits shows its cost and ends here, without a currency, a code
    // field or a buy button.
    if (definition["billingModel"] == Json("credits")) {
      children.push_back(label(text(t, "creditRate") + ": " + plainNumber(definition["creditCost"])));
      return cardOf("personal-offer-" + sku, panelColumn(std::move(children)));
    }
    if (intent == intents_.end()) {
      material::DropdownOptions<std::string> choice{
          .value = selected,
          .decoration = material::InputDecoration{.labelText = text(t, "currency")},
          .semanticsIdentifier = "personal-offer-currency-" + sku};
      // Each item carries the price in that currency as its label, so the person chooses between
      // prices and not between bare currency codes.
      for (const PersonalOfferPrice& p : offered.prices)
        choice.items.push_back({.value = p.currency, .label = personalMoney(p.amount, t.language())});
      // The change handler is left out while an action runs, so the choice cannot move away from
      // the currency being bought.
      if (!busy_) {
        choice.onChanged = [weak, sku](const std::string& value) {
          if (auto* self = weak.get()) self->setState([&] { self->currencyChoices_[sku] = value; });
        };
      }
      // The selected currency is part of the key, so a new selection creates a new dropdown
      // instead of updating one that may still hold the former value.
      children.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          Key("personal-offer-currency-" + sku + "|" + selected.value_or("")), choice));
    } else {
      // These amounts come from the preview the person confirmed, not from the catalogue, which
      // may have been reloaded with other prices since.
      for (WidgetPtr& line : priceBreakdown(context, t, intent->second.preview, intent->second.breakdown))
        children.push_back(line);
    }
    // The controller is created at the first build and kept for the offer, so typed text survives
    // rebuilds, reloads and a change of section. forget() drops it.
    auto& controller = discountCodes_[sku];
    if (!controller) controller = std::make_shared<kit::ui::TextEditingController>();
    const auto error = discountErrors_.find(sku);
    children.push_back(
        kit::ui::keyed<material::TextField>(
            Key("personal-offer-code-" + sku),
            material::TextFieldOptions{
                .controller = controller,
                .decoration = {.labelText = text(t, "discountCode"),
                               .helperText = text(t, "discountCodeHint"),
                               .errorText = error == discountErrors_.end()
                                                ? std::nullopt
                                                : std::optional<std::string>(text(t, error->second)),
                               .counterText = std::string()},
                .textInputAction = material::TextInputAction::done,
                .enabled = !busy_ && intent == intents_.end(),
                .maxLength = 48,
                .onChanged =
                    [weak, sku](const std::string&) {
                      auto* self = weak.get();
                      // The panel is rebuilt only when there is an error to remove, so ordinary
                      // typing causes no setState here.
                      if (self && self->discountErrors_.count(sku))
                        self->setState([&] { self->discountErrors_.erase(sku); });
                    },
                .semanticsIdentifier = "personal-offer-code-" + sku}));
    if (intent != intents_.end()) children.push_back(label(text(t, "purchaseUncertain")));
    // The click handler's capture reads *selected. It is evaluated only when enabled is true, and
    // this condition guarantees that a currency is there.
    const bool enabled = !busy_ && selected.has_value();
    children.push_back(kit::ui::keyed<material::FilledButton>(
        Key("personal-offer-buy-" + sku), text(t, intent == intents_.end() ? "previewOrder" : "retryOrder"),
        material::ButtonOptions{
            .onPressed = enabled ? std::function<void()>([weak, row, currency = *selected, providerMode] {
              if (auto* self = weak.get())
                self->run([weak, row, currency, providerMode](IsCurrent current) {
                  return buy(weak, row, currency, providerMode, current);
                });
            })
                                 : std::function<void()>(),
            .semanticsIdentifier = "personal-offer-buy-" + sku}));
    return cardOf("personal-offer-" + sku, panelColumn(std::move(children)));
  }

  static WidgetPtr cardOf(const std::string& key, WidgetPtr child) {
    return kit::ui::keyed<material::Card>(Key(key), std::move(child),
                                          material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
  }

  // Draws the result of a finished load. It switches on the load's own section, whose slots are
  // the ones that were filled, and dereferences load_ without a test, so the caller must have
  // checked it.
  WidgetPtr sectionContent(kit::ui::BuildContext& context, const PersonalToolsStrings& t,
                           const PersonalCommerceSlots& slots) {
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    WidgetList children;
    switch (load_->section) {
      case Section::offers:
      case Section::credits: {
        // Both sections use the same cards and the same catalogue reply and differ in their texts.
        // The offers were filtered and their prices read in runLoad, so nothing is parsed again
        // for the list.
        const bool credits = load_->section == Section::credits;
        const std::vector<PersonalOffer>& offers = slots.amounts.offers;
        // The mode travels from here into each purchase; "test" also brings up the sandbox note in
        // the preview and the review.
        const std::string providerMode = jsonText(slots.catalog["providerMode"]);
        if (providerMode == "test") children.push_back(label(text(t, "sandbox")));
        children.push_back(label(text(t, credits ? "creditPolicy" : "analysisBeforePayment")));
        if (offers.empty())
          children.push_back(label(text(t, credits ? "noCreditPacks" : "purchase_noPublishedOffer")));
        for (const PersonalOffer& row : offers) children.push_back(offer(context, t, row, providerMode));
        break;
      }
      case Section::orders: {
        children.push_back(label(text(t, "ordersAccountScope")));
        if (slots.amounts.orders.empty()) children.push_back(label(text(t, "empty")));
        for (const PersonalOrderLine& line : slots.amounts.orders) {
          const Json& order = line.row;
          const std::string orderId = jsonText(order["orderId"]);
          // An order without a usable id is still listed, but its review button is disabled. That
          // same condition is what makes the dereference in the button's capture valid.
          const std::optional<PersonalOrderId> reviewable = PersonalOrderId::from(orderId);
          WidgetList card{titled(context, personalMoney(line.amount, t.language())),
                          label(std::string(t.status(jsonText(order["status"]))))};
          // The offer's name as the order stored it, when it did.
          if (const std::string name = localizedName(order["terms"]["sku"]["names"], t.language());
              !name.empty())
            card.insert(card.begin() + 1, label(name));
          if (auto hint = orderHintKey(order["status"])) card.push_back(label(text(t, *hint)));
          // Decides the wording of the button and nothing else; on a tap the order is fetched
          // again and reviewOrder judges its status anew.
          const bool resumes = personalOrderCanResume(order["status"]);
          card.push_back(make<kit::ui::Wrap>(
              WidgetList{kit::ui::keyed<material::OutlinedButton>(
                             Key("personal-order-review-" + orderId), text(t, resumes ? "reviewAndResume" : "review"),
                             material::ButtonOptions{.onPressed = busy_ || !reviewable
                                                                        ? std::function<void()>()
                                                                        : [weak, id = *reviewable] {
                                                                            if (auto* s = weak.get())
                                                                              s->run([weak, id](IsCurrent c) {
                                                                                return resumeOrder(weak, id, c);
                                                                              });
                                                                          }}),
                         kit::ui::keyed<material::TextButton>(
                             Key("personal-order-refresh-" + orderId), text(t, "refreshStatus"),
                             material::ButtonOptions{.onPressed = busy_ ? std::function<void()>()
                                                                        : [weak] {
                                                                            // Reloads the whole section, not just this order.
                                                                            if (auto* s = weak.get()) s->reload();
                                                                          }})},
              kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
          children.push_back(cardOf("personal-order-" + orderId, panelColumn(std::move(card))));
        }
        break;
      }
      case Section::wallet: {
        children.push_back(label(text(t, "creditPolicy")));
        // Unlimited access adds a note above the assets; their rows are listed all the same.
        if (slots.wallet["commercialAccess"]["unlimited"] == Json(true))
          children.push_back(label(text(t, "toolsUnlimited")));
        for (const Json& asset : purchaseRows(slots.wallet["assets"])) {
          // There are two titles: one for credits, and the executions title for any other asset
          // key.
          const bool credits = asset["assetKey"] == Json("credits");
          children.push_back(
              cardOf("personal-wallet-" + jsonText(asset["assetKey"]),
                     panelColumn({titled(context, text(t, credits ? "credits" : "executions")),
                                  label(text(t, "available") + ": " + plainNumber(asset["available"]) +
                                        " · " + text(t, "reserved") + ": " + plainNumber(asset["reserved"]) +
                                        " · " + text(t, "held") + ": " + plainNumber(asset["held"]))})));
        }
        break;
      }
      case Section::ledger:
        // Shows both changes side by side: an available delta of -5 with a reserved delta of 5
        // means five units moved from available to reserved.
        for (const Json& entry : purchaseRows(slots.wallet["ledger"])) {
          children.push_back(
              cardOf("personal-ledger-entry",
                     panelColumn({titled(context, std::string(t.status(jsonText(entry["reason"])))),
                                  label(plainNumber(entry["availableDelta"]) + " / " +
                                        plainNumber(entry["reservedDelta"]))})));
        }
        // Nothing is put in front of the entries in this section, so an empty list of children
        // means an empty ledger.
        if (children.empty()) children.push_back(label(text(t, "empty")));
        break;
      case Section::history:
        historyContent(context, t, slots, children);
        break;
      case Section::subscriptions:
        for (const Json& contract : slots.subscriptions)
          children.push_back(subscription(context, t, contract));
        // As with the ledger, no heading comes first, so having no children means there are no
        // contracts.
        if (children.empty()) children.push_back(label(text(t, "empty")));
        break;
    }
    return kit::ui::keyed<kit::ui::Container>(
        Key("personal-section-content-" + std::string(sectionName(load_->section))),
        kit::ui::ContainerOptions{}, panelColumn(std::move(children), 12));
  }

  // Adds the quota lines, then the loaded page followed by the pages that more() has brought.
  // Without an export port the download buttons are still shown, but disabled.
  void historyContent(kit::ui::BuildContext& context, const PersonalToolsStrings& t,
                      const PersonalCommerceSlots& slots, WidgetList& children) {
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    children.push_back(label(text(t, "historyQuotaScope")));
    const Json& quota = slots.quota;
    // The marker that runLoad sets when the quota request failed. The entries below are listed
    // regardless.
    if (quota["unavailable"] == Json(true)) {
      children.push_back(label(text(t, "historyQuotaUnavailable")));
    } else {
      children.push_back(label(text(t, "historyRecords") + ": " + plainNumber(quota["records"]) + " / " +
                               plainNumber(quota["maxRecords"])));
      children.push_back(label(text(t, "historyStorage") + ": " + historyMegabytes(quota["bytes"]) + " / " +
                               historyMegabytes(quota["maxBytes"])));
      if (historyQuotaFull(quota)) children.push_back(label(text(t, "historyFull")));
    }
    // A copy of the loaded page, so the extra pages can be joined to it while the slots stay as
    // they were loaded.
    std::vector<Json> entries = slots.history;
    for (const Json& extra : extraHistory_) entries.push_back(extra);
    if (entries.empty()) children.push_back(label(text(t, "empty")));
    const bool canSave = widget().options.exportPort != nullptr;
    for (const Json& entry : entries) {
      const std::string resultId = jsonText(entry["resultId"]);
      // Ids enter here, checked as the tools SDK sends them; a file whose entry or own id fails the check
      // cannot be downloaded, so it is not offered.
      const std::optional<ToolResultId> result = validToolResultId(resultId);
      const std::string tool = jsonText(entry["toolKey"]);
      std::optional<std::string> title;
      // A title that cannot be resolved must not break the list, so the row falls back on the
      // general product text.
      try {
        title = widget().options.store->toolTitle(tool, t.language());
      } catch (const std::exception&) {
      }
      WidgetList row{
          make<kit::ui::Expanded>(panelColumn({titled(context, title.value_or(text(t, "product"))),
                                               label(moment(entry["createdAt"], t.language(), true))},
                                              4))};
      // A revoked result keeps its title and date but offers no files.
      if (entry["revoked"] == Json(true)) {
        row.push_back(label(text(t, "revoked")));
      } else {
        WidgetList downloads;
        for (const Json& artifact : purchaseRows(purchaseMap(entry["manifest"])["artifacts"])) {
          const std::string artifactId = jsonText(artifact["artifactId"]);
          const std::optional<ToolArtifactId> file = validToolArtifactId(artifactId);
          if (!result || !file) continue;
          downloads.push_back(kit::ui::keyed<material::TextButton>(
              Key("personal-history-download-" + resultId + "-" + artifactId), jsonText(artifact["safeFileName"]),
              material::ButtonOptions{
                  .onPressed = busy_ || !canSave ? std::function<void()>()
                                                 : [weak, result = *result, file = *file] {
                                                     if (auto* s = weak.get())
                                                       s->run([weak, result, file](IsCurrent c) {
                                                         return download(weak, result, file, c);
                                                       });
                                                   },
                  .icon = make<kit::ui::Icon>("download")}));
        }
        row.push_back(make<kit::ui::Wrap>(std::move(downloads), kit::ui::WrapOptions{.spacing = 4}));
      }
      children.push_back(cardOf("personal-history-" + resultId, make<kit::ui::Row>(std::move(row))));
    }
    // The next page follows the last entry, when its id names a result.
    const std::optional<ToolResultId> lastId =
        entries.empty() ? std::nullopt : validToolResultId(jsonText(entries.back()["resultId"]));
    // hasMoreHistory_ starts out true, so after the first load the button shows whatever that
    // page's length; pressing it finds out whether more follows.
    if (lastId && hasMoreHistory_) {
      children.push_back(kit::ui::keyed<material::TextButton>(
          Key("personal-history-more"), text(t, "more"),
          material::ButtonOptions{.onPressed = busy_ ? std::function<void()>() : [weak, last = *lastId] {
            if (auto* s = weak.get()) s->run([weak, last](IsCurrent c) { return more(weak, last, c); });
          }}));
    }
  }

  // Joins the contract's own facts with the provider's reported state, which can be absent. A
  // contract without a paid-through date reads as still processing.
  WidgetPtr subscription(kit::ui::BuildContext& context, const PersonalToolsStrings& t,
                         const Json& contract) {
    kit::WeakRef<PersonalToolsPanelState> weak = weak_.get();
    const std::string contractId = jsonText(contract["contractId"]);
    const Json state = purchaseMap(contract["providerState"]);
    WidgetList lines{
        titled(context, localizedName(contract["names"], t.language())),
        label(text(t, "paidThrough") + ": " +
              (contract["paidThrough"].isString() ? moment(contract["paidThrough"], t.language(), false)
                                                  : text(t, "processing")))};
    // A requested cancellation reads as pending until it is confirmed. A confirmation without the
    // request flag adds no line.
    if (contract["cancelRequested"] == Json(true))
      lines.push_back(
          label(text(t, contract["cancelConfirmed"] == Json(true) ? "cancelConfirmed" : "cancelPending")));
    // Tested on the raw field: without an object there the card says that the provider's state is
    // unverified instead of showing a blank status.
    if (!contract["providerState"].isObject()) {
      lines.push_back(label(text(t, "providerUnverified")));
    } else {
      lines.push_back(label(std::string(t.providerStatus(jsonText(state["status"])))));
      if (state["pauseCollection"] == Json(true)) lines.push_back(label(text(t, "providerpauseCollection")));
      if (state["cancelAtPeriodEnd"] == Json(true))
        lines.push_back(label(text(t, "providercancelScheduled")));
    }
    if (contract["providerObservedAt"].isString())
      lines.push_back(label(text(t, "providerObserved") + ": " +
                            moment(contract["providerObservedAt"], t.language(), true)));
    lines.push_back(label(text(t, "providerRightsNote")));
    const bool ended = state["cancelAtPeriodEnd"] == Json(true) ||
                       state["providerStatus"] == Json("canceled") ||
                       state["providerStatus"] == Json("incomplete_expired");
    WidgetList row{make<kit::ui::Expanded>(panelColumn(std::move(lines), 4))};
    // A cancellation that is requested but not confirmed keeps the button, so it can be sent
    // again; cancelRenewal then reuses the pending request's id when it has one.
    if (contract["cancelConfirmed"] != Json(true) && !ended) {
      row.push_back(kit::ui::keyed<material::TextButton>(
          Key("personal-renewal-" + contractId), text(t, "cancelRenewal"),
          material::ButtonOptions{.onPressed = busy_ ? std::function<void()>() : [weak, contract] {
            if (auto* s = weak.get())
              s->run([weak, contract](IsCurrent c) { return cancelRenewal(weak, contract, c); });
          }}));
    }
    return cardOf("personal-contract-" + contractId, make<kit::ui::Row>(std::move(row)));
  }

  // The section the person asked for; the one on screen is load_->section.
  Section section_ = Section::offers;
  // Empty when there is nothing to load: no store, or nobody signed in.
  std::optional<LoadState> load_;
  // One clock for loads and actions, so a new load also outdates the action in progress.
  kit::RequestClock<> clock_;
  // Set by run() and cleared by runAction, by forget(), or by an action that reloads the panel
  // itself.
  bool busy_ = false;
  // Set back to true wherever extraHistory_ is cleared; more() sets it from the length of each
  // page.
  bool hasMoreHistory_ = true;
  // The pages after the first, in the order they were fetched. Cleared when the person refreshes
  // or picks a section, and by forget().
  std::vector<Json> extraHistory_;
  // This map and the next three are keyed by the offer's skuVersionId. They are cleared together
  // in forget() and not by a plain reload, so they survive a change of section.
  std::map<std::string, std::string> currencyChoices_;
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> discountCodes_;
  std::map<std::string, std::string> discountErrors_;
  std::map<std::string, PurchaseIntent> intents_;
  // Keyed by "cancel:" and the contract id; filled only for contracts that bring no pending
  // request id of their own.
  std::map<std::string, std::string> cancelRequestIds_;
  // The invalidation signals of the confirmations now open. While the list has entries the full
  // view hides its busy bar.
  std::vector<std::shared_ptr<kit::Completer<void>>> openConfirmations_;
  kit::Subscription subscription_;
  // Declared last, so it is destroyed first, ahead of the members that the weak callbacks touch.
  kit::WeakFactory<PersonalToolsPanelState> weak_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PersonalToolsPanel::createState() const {
  return std::make_unique<PersonalToolsPanelState>();
}

std::unique_ptr<kit::ui::StateBase> BoundPersonalConfirmation::createState() const {
  return std::make_unique<BoundPersonalConfirmationState>();
}

// Shows the full panel in a dialog and completes when that dialog closes. The answer is dropped,
// since the closing itself is what the caller waits for.
kit::Future<void> showPersonalToolCommerce(kit::ui::BuildContext& context, PersonalToolsPanelOptions options,
                                           PersonalToolCommerceSection section) {
  // The options can come straight from a compact panel; left compact, the dialog would show the
  // shortcuts again instead of the section.
  options.compact = false;
  options.initialSection = section;
  // The opener keeps its own copy of this callback and calls it after the dialog has closed, so
  // the inner panel does not carry it as well.
  options.onCommerceClosed = nullptr;
  // Uses the same factor as the dialog's own height limit: 774 on a screen 900 high. It is
  // measured once, when the dialog opens.
  const double height = kit::ui::MediaQuery::of(context).size.height * 0.86;
  // Made outside the route's builder, so a rebuild of the dialog reuses the same panel widget.
  WidgetPtr panel = make<PersonalToolsPanel>(std::move(options));
  material::DialogOptions dialogOptions;
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context, material::Route::Builder([panel, height](kit::ui::BuildContext& inner) -> WidgetPtr {
        const PersonalToolsStrings t = PersonalToolsStrings::of(inner);
        kit::ui::BuildContext* dialogContext = &inner;
        kit::ui::TextStyle title = material::Theme::of(inner).textTheme.titleLarge;
        WidgetPtr header = make<kit::ui::Row>(WidgetList{
            make<kit::ui::Expanded>(
                make<kit::ui::Text>(text(t, "title"), kit::ui::TextOptions{.style = title})),
            kit::ui::keyed<material::IconButton>(
                Key("personal-commerce-close"), "close",
                material::IconButtonOptions{
                    .onPressed =
                        [dialogContext] { material::Navigator::of(*dialogContext, true).pop(false); },
                    .tooltip = text(t, "close"),
                    .semanticsIdentifier = "personal-commerce-close"})});
        return kit::ui::keyed<material::Dialog>(
            Key("personal-commerce-dialog"),
            kit::ui::SizedBox::ofHeight(
                height,
                make<kit::ui::Padding>(
                    kit::ui::EdgeInsets::all(16),
                    make<kit::ui::Column>(
                        WidgetList{header, kit::ui::SizedBox::ofHeight(8),
                                   make<kit::ui::Expanded>(make<kit::ui::SingleChildScrollView>(panel))},
                        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}))),
            material::DialogLayout{.width = 920, .maxHeightFactor = 0.86});
      }),
      std::move(dialogOptions));
  (void)co_await shown;
}

}  // namespace talvaris::personal_commerce
