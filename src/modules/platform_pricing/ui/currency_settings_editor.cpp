// The global currency card and the currency policy dialog.
#include "src/modules/platform_pricing/ui/currency_settings_editor.h"

#include "kit/async/helpers.h"
#include "kit/intl/date_format.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/platform_pricing/logic/currency_policy.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {
namespace {

using namespace kit::ui::widget_names;

// Shows the global currency policy as a summary card and edits it in a dialog. The dialog's state
// keeps the policy in form_, while the typed correction texts live in the frame's fields; a save
// or a preview combines the two into one definition. A preview runs as a coroutine under a ticket
// that records the currency and a snapshot of that definition. Its reply is shown only if both
// still match when it arrives, so an amount never appears beside inputs it was not computed from
// at that moment.
constexpr const char* kMethods[] = {"card", "sepa_debit", "blik"};

WidgetPtr styled(std::string text, const kit::ui::TextStyle& style) {
  return make<kit::ui::Text>(std::move(text), kit::ui::TextOptions{.style = style});
}

// A rate date as the day it names, not converted to local time.
std::string rateDateText(const std::optional<std::string>& value, const std::string& language) {
  if (!value) return "—";
  std::optional<kit::DateTime> time = kit::tryParseIso8601(*value);
  // A bare date such as 2026-12-28 has ten characters. If the parser does not take it alone,
  // midnight UTC is appended and it is parsed again as a full time.
  if (!time && value->size() == 10) time = kit::tryParseIso8601(*value + "T00:00:00Z");
  if (!time) return "—";
  return kit::intl::formatDate(time->date(), "yMMMd", language);
}

// Every change to form_ made by a control here goes through setState, because the selects, cards
// and buttons are derived from it on each build.
class CurrencySettingsEditorState final : public PricingEditorState<CommerceCurrencySettingsEditor> {
 public:
  void initState() override {
    PricingEditorState::initState();
    form_ = CurrencyPolicyForm::open(widget().settings);
    // The inputs are registered after the form is opened, since they come from the stored policy,
    // and after the base initState, which runs before the frame is used.
    form_.registerInputs(frame_.fields);
  }
  // Drops the outstanding ticket, so a reply that arrives after the dialog is gone is no longer
  // the latest one.
  void dispose() override { previews_.invalidate(); }

 protected:
  kit::Json draftState() override { return form_.draftState(frame_.fields); }
  SaveCallback persist() override { return widget().onPersist; }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const CurrencySettings& settings = form_.settings;
    WidgetList body;
    body.push_back(make<kit::ui::Text>(texts.text("currencyGlobalHelp")));
    body.push_back(styled(texts.text("currencyBase") + ": PLN", theme.textTheme.titleMedium));
    body.push_back(make<kit::ui::Text>(texts.text("currencyAutomaticList")));
    // Without currencies the dialog still works: only this list is replaced by a message, and the
    // corrections and payment methods below stay editable.
    if (settings.currencies.empty()) {
      body.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("currency-rates-missing"), texts.text("currencyRatesMissing")));
    } else {
      WidgetList chips;
      for (const MarketCurrency& currency : settings.currencies)
        chips.push_back(make<material::Chip>(currency.code));
      body.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("currency-supported"),
          std::to_string(settings.currencies.size()) + " " + texts.text("currencySupported"),
          WidgetList{
              make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4})}));
    }
    // A missing time leaves the line out here, whereas the card shows a dash for it.
    if (settings.observedAt) {
      body.push_back(make<kit::ui::Text>(texts.text("currencyLastRefresh") + ": " +
                                         currencyObservedTime(settings.observedAt, texts.language())));
    }
    body.push_back(make<kit::ui::Text>(texts.text("currencyRateExplanation")));
    body.push_back(make<material::Divider>());
    body.push_back(styled(texts.text("currencyCorrections"), theme.textTheme.titleMedium));
    body.push_back(make<kit::ui::Text>(texts.text("currencyCorrectionsHelp")));
    for (const std::string& code : form_.adjustments) body.push_back(correctionCard(texts, theme, code));
    // Choosing a code only remembers it as pending; the correction card appears when the add
    // button below is pressed.
    body.push_back(frame_.select(
        texts.text("currencyAddCorrection"), form_.pendingAdjustment, form_.addOptions(),
        [this](const std::string& code) { setState([&] { form_.pendingAdjustment = code; }); }, true, {},
        [](const std::string& code) { return std::optional<std::string>(code); }));
    // The button is disabled until a code is pending. Adding uses the pending code up, so the
    // button is disabled again until the next choice.
    body.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::TextButton>(
            Key("currency-add-adjustment"), texts.text("currencyAddAdjustmentButton"),
            material::ButtonOptions{.onPressed = shared::controls::enabledIf(
                                        form_.pendingAdjustment.has_value(),
                                        [this] { setState([this] { form_.addPending(); }); }),
                                    .icon = make<kit::ui::Icon>("add")}),
        kit::ui::Alignment::centerLeft()));
    body.push_back(make<material::Divider>());
    body.push_back(make<kit::ui::Text>(texts.text("currencyPreviewExample")));
    // The amount on screen belongs to the former currency, so choosing another one clears it. A
    // preview still running is not cancelled; its ticket names the old currency and its reply is
    // then left out.
    body.push_back(frame_.select(
        texts.text("currencies"), form_.previewCurrency, form_.previewOptions(),
        [this](const std::string& code) {
          setState([&] {
            form_.previewCurrency = code;
            previewResult_.reset();
          });
        },
        true, {}, [](const std::string& code) { return std::optional<std::string>(code); }));
    // One preview runs at a time: the button stays disabled until runPreview clears previewing_.
    body.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::OutlinedButton>(
            Key("currency-preview"), texts.text("currencyPreview"),
            material::ButtonOptions{
                .onPressed = shared::controls::enabledIf(!previewing_ && form_.previewCurrency.has_value(),
                                                         [this] { preview(); })}),
        kit::ui::Alignment::centerLeft()));
    if (previewing_)
      body.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("currency-previewing")));
    if (previewError_) {
      body.push_back(
          shared::controls::errorLine(context, texts.text(*previewError_), "currency-preview-error"));
    }
    // The amount is shown in the reply's own currency and decimals. For example, 2345 minor units
    // with exponent 2 in EUR read "23.45 EUR". The rate and its date may be missing and then show
    // a dash.
    if (previewResult_) {
      body.push_back(kit::ui::keyed<kit::ui::Text>(
          Key("currency-preview-amount"),
          kit::intl::formatAmount(previewResult_->amount, texts.language(), kOfferNumberShown) + " " +
              previewResult_->currency,
          kit::ui::TextOptions{.style = theme.textTheme.titleLarge}));
      body.push_back(make<kit::ui::Text>(texts.text("currencyRateDate") + ": " +
                                         rateDateText(previewResult_->rateDate, texts.language())));
      body.push_back(
          make<kit::ui::Text>(texts.text("currencyRate") + ": " + previewResult_->rate.value_or("—")));
    }
    body.push_back(make<material::Divider>());
    body.push_back(make<kit::ui::Text>(texts.text("currencyPaymentMethods")));
    WidgetList methods;
    // Only these methods get a chip. A stored method outside the list, such as "invoice", stays in
    // form_.methods untouched and is saved again. The callback may keep the plain pointer because
    // the literals live for the whole program.
    for (const char* method : kMethods) {
      methods.push_back(kit::ui::keyed<material::FilterChip>(
          Key(std::string("currency-method-") + method), texts.text(method),
          material::ChipOptions{
              .selected = form_.methods.count(method) != 0,
              .onSelected = [this, method](bool on) { setState([&] { form_.setMethod(method, on); }); }}));
    }
    body.push_back(
        make<kit::ui::Wrap>(std::move(methods), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    body.push_back(make<kit::ui::Text>(texts.text("currencyPaymentMethodsHelp")));
    body.push_back(make<kit::ui::Text>(texts.text("currencyProrationHelp")));
    if (settings.hasRates)
      body.push_back(make<kit::ui::Text>(texts.text("currencyRateSource") + ": Frankfurter"));
    body.push_back(make<kit::ui::Text>(texts.text("currencyHistoryUnaffected")));
    // payload runs inside the callback passed to finish, so the inputs are read when Save is
    // pressed, and a missing revision or an unreadable amount stops the save before anything is
    // persisted.
    return shell(
        texts.text("currencyGlobalTitle"), std::move(body),
        [this] { kit::spawn(finish([this] { return payload(); })); }, true,
        texts.text("currencySaveSettings"));
  }

 private:
  // No integer revision: the save cannot say what it replaces.
  kit::Json payload() {
    // The check comes before the inputs are read, so a missing revision is reported even when an
    // amount is unreadable too.
    if (!form_.settings.revision) throw kit::StateError("currency settings without a revision");
    return form_.payload(frame_.fields);
  }

  // The input names "percent_" and "fixed_" plus the code tie the two texts to their currency in
  // the frame's fields, so they must match the names the form reads. The delete callback copies
  // the code, because the reference passed in does not outlive the build and may point into the
  // list that remove changes.
  WidgetPtr correctionCard(const PricingTexts& texts, const material::ThemeData& theme,
                           const std::string& code) {
    // A card added now starts at "0"; one added again keeps its former texts.
    WidgetList column{
        make<kit::ui::Row>(
            WidgetList{make<kit::ui::Expanded>(styled(code, theme.textTheme.titleMedium)),
                       kit::ui::keyed<material::IconButton>(
                           Key("currency-remove-" + code), "delete",
                           material::IconButtonOptions{
                               .onPressed = [this, code] { setState([&] { form_.remove(code); }); },
                               .tooltip = texts.text("remove")})}),
        frame_.input("percent_" + code, texts.text("currencyPercent"), 1, std::string("0")),
        frame_.input("fixed_" + code, texts.text("currencyFixed") + " (" + code + ")", 1, std::string("0"))};
    return kit::ui::keyed<material::Card>(Key("currency-adjustment-" + code),
                                          shared::controls::spacedColumn(std::move(column), 4),
                                          material::CardOptions{.padding = kit::ui::EdgeInsets::all(12)});
  }

  // Takes the inputs as they are now, turns them into a definition, draws a ticket for it and
  // starts the request. The definition sent and the one in the ticket are the same, which is what
  // makes the later comparison meaningful.
  void preview() {
    if (!form_.previewCurrency) {
      previews_.invalidate();
      return;
    }
    kit::Json definition;
    // Unreadable inputs end the preview before any request. The older ticket is invalidated so
    // that no earlier reply can appear next to this error.
    try {
      definition = form_.definition(frame_.fields);
    } catch (...) {
      previews_.invalidate();
      setState([this] { previewError_ = "priceAmountInvalid"; });
      return;
    }
    // The snapshot has to be taken before the definition is moved into runPreview below.
    const auto ticket = previews_.begin({*form_.previewCurrency, draftSnapshot(definition)});
    // The old amount and error are cleared at the start, so neither stands beside the progress
    // bar.
    setState([this] {
      previewing_ = true;
      previewError_.reset();
      previewResult_.reset();
    });
    kit::spawn(runPreview(ticket, std::move(definition)));
  }

  // The ticket and the definition are taken by value because the caller returns at the first
  // suspension, long before the reply is handled.
  kit::Future<void> runPreview(CurrencyPreviewClock::Ticket ticket, kit::Json definition) {
    // Keeps this state object alive across the await, so the mounted check afterwards can still
    // read it even if the dialog was closed.
    auto self = retain();
    std::optional<CurrencyPreview> reply;
    bool failed = false;
    try {
      // The request uses the currency in the ticket and not form_.previewCurrency, which may
      // change while the reply is awaited. Reading the reply is inside the try as well, so one
      // without an amount counts as a failure just like a failed call.
      kit::Future<kit::Json> asked =
          widget().onPreview(previewPriceInput(), ticket.fingerprint.first, definition);
      reply = readCurrencyPreview(co_await std::move(asked));
    } catch (...) {
      failed = true;
    }
    // This must come before setState, which needs a mounted state. A superseded run also leaves
    // previewing_ alone, since the flag then belongs to the newer one.
    if (!mounted() || frame_.closing() || !previews_.isLatest(ticket)) co_return;
    bool shown = false;
    // Builds the definition again from the inputs as they are now and compares it with the ticket.
    // If the percent text was "-2.50" at the start and is "1" now, the snapshots differ and shown
    // stays false. Inputs that can no longer be read throw here and turn the result into a
    // failure.
    try {
      shown = previews_.isCurrent(
          ticket, {form_.previewCurrency.value_or(""), draftSnapshot(form_.definition(frame_.fields))});
    } catch (...) {
      failed = true;
    }
    // There are three endings: a failure shows its message even if the form has changed, a
    // matching reply shows the amount, and an outdated reply shows nothing. The running flag is
    // cleared in all three, otherwise the preview button would stay disabled.
    setState([&] {
      if (failed) {
        previewError_ = "currencyPreviewFailure";
      } else if (shown) {
        previewResult_ = reply;
      }
      previewing_ = false;
    });
  }

  CurrencyPolicyForm form_{};
  // Decides whether a reply is still the latest and still fits the form; a new preview replaces
  // the ticket before it.
  CurrencyPreviewClock previews_;
  bool previewing_ = false;
  // A text key, not the text itself, so it is looked up in the current language on each build.
  std::optional<std::string> previewError_;
  std::optional<CurrencyPreview> previewResult_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CommerceCurrencySettingsEditor::createState() const {
  return std::make_unique<CurrencySettingsEditorState>();
}

std::string currencyObservedTime(const std::optional<std::string>& value, const std::string& language) {
  const std::optional<kit::DateTime> time = value ? kit::tryParseIso8601(*value) : std::nullopt;
  if (!time) return "—";
  // The date follows the language's own order and month names, while the time is given as a fixed
  // pattern to stay in 24-hour form.
  return kit::intl::formatDateTime(*time, "yMMMd", language) + " " +
         kit::intl::formatDateTime(*time, "HH:mm", language, kit::intl::pattern);
}

// The card keeps no state: it reads the settings from the administration data on each build and
// leaves editing and refreshing to the callbacks in the options.
WidgetPtr globalCurrencyCard(kit::ui::BuildContext& context, const GlobalCurrencyCardOptions& options) {
  const PricingTexts texts = PricingTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  const CurrencySettings settings = CurrencySettings::read(options.administration["currencySettings"]);
  WidgetList column{styled(texts.text("currencyGlobalTitle"), theme.textTheme.titleMedium),
                    make<kit::ui::Text>(texts.text("currencyGlobalHelp"))};
  // Settings that the backend does not support get a message in place of the rest, including both
  // buttons, so the dialog cannot be opened from this card.
  if (!settings.supported) {
    column.push_back(kit::ui::keyed<kit::ui::Text>(Key("currency-backend-required"),
                                                   texts.text("basePriceBackendRequired")));
  } else {
    column.push_back(make<kit::ui::Text>(texts.text("currencyBase") + ": PLN"));
    // An empty market replaces only the time line. Both buttons stay, because a refresh is the way
    // to fetch the first rates.
    if (settings.market.empty()) {
      column.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("currency-rates-missing"), texts.text("currencyRatesMissing")));
    } else {
      column.push_back(kit::ui::keyed<kit::ui::Text>(
          Key("currency-last-refresh"), texts.text("currencyLastRefresh") + ": " +
                                            currencyObservedTime(settings.observedAt, texts.language())));
    }
    // While the section is busy both buttons are disabled together, so an edit cannot start during
    // a refresh or the other way round.
    column.push_back(make<kit::ui::Wrap>(
        WidgetList{kit::ui::keyed<material::TextButton>(
                       Key("currency-edit"), texts.text("edit"),
                       material::ButtonOptions{
                           .onPressed = shared::controls::enabledIf(!options.busy, options.onEdit),
                           .icon = make<kit::ui::Icon>("edit")}),
                   kit::ui::keyed<material::TextButton>(
                       Key("currency-refresh"), texts.text("currencyRefresh"),
                       material::ButtonOptions{
                           .onPressed = shared::controls::enabledIf(!options.busy, options.onRefresh),
                           .icon = make<kit::ui::Icon>("sync")})},
        kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
  }
  return kit::ui::keyed<material::Card>(Key("owner-currency-card"),
                                        shared::controls::spacedColumn(std::move(column), 8),
                                        material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
}

}  // namespace talvaris::platform_pricing
