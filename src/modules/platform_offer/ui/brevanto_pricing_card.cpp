// The desktop product's access card, its pricing card, the variant list and the variant editor.
#include "src/modules/platform_offer/ui/brevanto_pricing_card.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_offer/data/brevanto_price_authoring_source.h"
#include "src/modules/platform_offer/texts/brevanto_texts.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_offer {
namespace {

using namespace kit::ui::widget_names;

// Draws the desktop product's price screens and runs the save behind them. The pricing state
// watches the authoring read, checks the reply and passes it down with a ProductPriceCalls bundle
// tied to the session epoch of that build. The variant list opens the editor dialog with this
// bundle, and the editor turns its draft and text controllers into one request. A dialog result of
// true invalidates the read, which loads the list again. Session and lifetime are checked again
// after a wait, since either can end while a dialog or a request is open.
kit::ui::FlexOptions brevantoColumn() {
  return kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                              .mainAxisSize = kit::ui::MainAxisSize::min};
}

// Choices are written to draft_ at once, while typed text stays in the controllers until save
// copies it over. The seat count is the exception: build copies it too, because it decides which
// fields are shown.
class ProductPriceEditorState final : public kit::ui::State<ProductPriceEditor> {
 public:
  // The draft is seeded first, since the four controllers take their starting text from it.
  void initState() override {
    draft_ = ProductPriceDraft::seed(widget().authoring, widget().entry);
    amount_->setText(draft_.amount);
    vat_->setText(draft_.vatRate);
    seats_->setText(draft_.seatCount);
    testPerson_->setText(draft_.testPersonId);
  }
  // A save still waiting for its answer then finds its weak reference empty and stops.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = offerLanguage(context);
    const auto t = [&language](std::string_view key) { return brevantoText(language, key); };
    const bool existing = widget().entry.has_value();
    // The seat count and the test person belong to what identifies a variant, so they are open
    // only for a new one, and not during a save.
    const bool editableIdentity = !existing && !busy_;
    std::vector<std::pair<std::string, std::string>> tiers;
    // Pairs the tier key kept in the draft with the name shown for it.
    for (const std::string& tier : brevantoPaidTiers(widget().authoring))
      tiers.emplace_back(tier, brevantoTierName(widget().authoring, tier, language));
    // The last argument marks a choice that identifies the variant and locks once it exists. An
    // unset tier goes in as an empty string, which choice turns into no selection.
    WidgetList fields{
        choice(
            "buyer", t("buyer"), draft_.buyer,
            {{"person", t("buyerPerson")}, {"organization", t("buyerOrganization")}},
            [this](const std::string& v) { draft_.buyer = v; }, true),
        choice(
            "tier", t("tier"), draft_.tier.value_or(""), tiers,
            [this](const std::string& v) { draft_.tier = v; }, true),
        choice(
            "period", t("period"), draft_.period, {{"month", t("periodMonth")}, {"year", t("periodYear")}},
            [this](const std::string& v) { draft_.period = v; }, true)};
    if (draft_.isOrganization()) {
      // The empty setState is there for the rebuild alone: with it the unit-rate switch below
      // comes and goes as the count is typed.
      fields.push_back(field("seats", seats_, t("namedPeople"), editableIdentity,
                             kit::ui::TextInputType::number,
                             [this](const std::string&) { setState([] {}); }));
    }
    fields.push_back(field("amount", amount_, t("amount"), !busy_, kit::ui::TextInputType::number));
    fields.push_back(choice(
        "basis", t("basis"), draft_.basis, {{"gross", t("basisGross")}, {"net", t("basisNet")}},
        [this](const std::string& v) { draft_.basis = v; }, false));
    fields.push_back(field("vat", vat_, t("vat"), !busy_, kit::ui::TextInputType::number));
    // The sales mode identifies a person's variant but not an organization's, so an existing
    // organization variant can still move between test and live while a person's cannot.
    fields.push_back(choice(
        "mode", t("salesMode"), draft_.mode, {{"test", t("modeTest")}, {"live", t("modeLive")}},
        [this](const std::string& v) { draft_.mode = v; }, !draft_.isOrganization()));
    // Must come before showsUnitRate, which would otherwise judge the count from the last seed or
    // save. With "2" typed over "1", the switch goes away in this same build.
    draft_.seatCount = seats_->text();
    // Hiding the switch does not clear draft_.unitRate. Switched on for one person and then hidden
    // by a count of 2, it is still true when save hands the draft to productPriceRequest.
    if (draft_.showsUnitRate()) {
      fields.push_back(kit::ui::keyed<material::SwitchListTile>(
          Key("brevanto-editor-unit-rate"), t("unitRate"),
          material::SwitchOptions{
              .value = draft_.unitRate,
              .onChanged = busy_ ? std::function<void(bool)>()
                                 : [this](bool on) { setState([&] { draft_.unitRate = on; }); },
              .semanticsIdentifier = "brevanto-editor-unit-rate"},
          t("unitRateHint")));
    }
    // Leaving test mode removes the field but not its text: the controller keeps the id, shows it
    // again on return, and save copies it either way.
    if (!draft_.isOrganization() && draft_.mode == "test")
      fields.push_back(field("test-person", testPerson_, t("testPerson"), editableIdentity));
    fields.push_back(make<kit::ui::Text>(t("coverage")));
    // error_ is a text key and not a sentence, so it is looked up again in the language of the
    // current build.
    if (error_) {
      kit::ui::TextStyle style = material::Theme::of(context).textTheme.bodyMedium;
      style.color = material::Theme::of(context).colorScheme.error;
      fields.push_back(kit::ui::keyed<kit::ui::Text>(Key("brevanto-editor-error"), t(*error_),
                                                     kit::ui::TextOptions{.style = style}));
    }
    // An empty onPressed disables a button, so while a save runs all three are off, Cancel
    // included.
    const auto action = [this](const char* key, std::string label, bool filled,
                               std::function<void()> press) -> WidgetPtr {
      material::ButtonOptions options{.onPressed = busy_ ? std::function<void()>() : std::move(press),
                                      .semanticsIdentifier = std::string("brevanto-editor-") + key};
      const Key k(std::string("brevanto-editor-") + key);
      if (filled) return kit::ui::keyed<material::FilledButton>(k, std::move(label), std::move(options));
      return kit::ui::keyed<material::TextButton>(k, std::move(label), std::move(options));
    };
    // Cancel pops without a value, which editVariant takes as nothing saved. The two saves are
    // spawned because a button callback cannot wait for a coroutine.
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = t("editorTitle"),
        .content = kit::ui::SizedBox::ofWidth(
            560, make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(fields), 12), brevantoColumn())),
        .actions = {action("cancel", t("cancel"), false,
                           [this] { material::Navigator::of(this->context()).pop(); }),
                    action("save-draft", t("saveDraft"), false, [this] { kit::spawn(save(false)); }),
                    action("publish", t("publish"), true, [this] { kit::spawn(save(true)); })},
        .icon = "sell",
        .maxWidth = 620});
  }

 private:
  WidgetPtr choice(const std::string& name, std::string label, const std::string& value,
                   std::vector<std::pair<std::string, std::string>> items,
                   std::function<void(const std::string&)> change, bool identity) {
    std::vector<material::DropdownMenuItem<std::string>> menu;
    for (auto& [v, shown] : items) menu.push_back({.value = v, .label = shown});
    // A choice with identity set locks for good once there is an entry; the others lock only
    // during a save.
    const bool enabled = !busy_ && !(identity && widget().entry);
    // Left empty for a locked dropdown, which disables it.
    std::function<void(const std::string&)> onChanged;
    if (enabled) {
      // The callbacks given by build only write the draft. Wrapping them in setState here also
      // rebuilds the form, so a new buyer or mode brings its own fields with it.
      onChanged = [this, change = std::move(change)](const std::string& v) { setState([&] { change(v); }); };
    }
    // The key holds the name, the value and the lock, so it changes with them: buyer "person" is
    // "brevanto-editor-buyer-person" for a new variant and "brevanto-editor-buyer-person-locked"
    // for an existing one. The semantics identifier stays "brevanto-editor-buyer" in both.
    return kit::ui::keyed<material::DropdownButtonFormField<std::string>>(
        Key("brevanto-editor-" + name + "-" + value + (enabled ? "" : "-locked")),
        material::DropdownFormFieldOptions<std::string>{
            .dropdown = {.items = std::move(menu),
                         .value = value.empty() ? std::nullopt : std::optional<std::string>(value),
                         .onChanged = std::move(onChanged),
                         .decoration = material::InputDecoration{.labelText = std::move(label)},
                         .semanticsIdentifier = "brevanto-editor-" + name}});
  }

  // Unlike choice, the key here does not follow the value, so it stays the same from one keystroke
  // to the next. The text itself lives in the controller, which the state owns across rebuilds.
  WidgetPtr field(const std::string& name, std::shared_ptr<kit::ui::TextEditingController> controller,
                  std::string label, bool enabled,
                  kit::ui::TextInputType keyboard = kit::ui::TextInputType::text,
                  std::function<void(const std::string&)> changed = {}) {
    return kit::ui::keyed<material::TextField>(
        Key("brevanto-editor-" + name),
        material::TextFieldOptions{.controller = std::move(controller),
                                   .decoration = {.labelText = std::move(label)},
                                   .keyboardType = keyboard,
                                   .enabled = enabled,
                                   .onChanged = std::move(changed),
                                   .semanticsIdentifier = "brevanto-editor-" + name});
  }

  // Checks the form, sends it and closes the dialog with true once it is saved. Otherwise the
  // dialog stays open with what was typed.
  kit::Future<void> save(bool publish) {
    // Holds the state for the length of the coroutine, because dispose can run during the wait and
    // the code after it still uses members.
    auto self = retain();
    const ProductPriceCalls& calls = widget().calls;
    // A second press during a save, or a press in a dialog from an earlier sign-in, ends here
    // without a message.
    if (busy_ || !calls.isCurrent()) co_return;
    // The controllers are the source for these four values, so they are copied just before the
    // check; a value left out here would be sent as it was seeded.
    draft_.amount = amount_->text();
    draft_.vatRate = vat_->text();
    draft_.seatCount = seats_->text();
    draft_.testPersonId = testPerson_->text();
    // Without a request the input did not pass: the reason is shown, busy_ is still false, and
    // neither the second factor nor the backend is reached.
    const ProductPriceCheck check = productPriceRequest(draft_, widget().authoring, widget().entry, publish);
    if (!check.request) {
      setState([&] { error_ = check.errorKey; });
      co_return;
    }
    // Done before sending, so the form is locked and the previous message is gone while the answer
    // is awaited.
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    const kit::WeakRef<ProductPriceEditorState> alive = alive_.get();
    // A copy, because calls refers into the widget, and a rebuild during the wait may replace that
    // widget.
    const ProductPriceCalls held = calls;
    kit::Future<ProductPriceSaveResult> saving = sendProductPrice(*check.request, held);
    const ProductPriceSaveResult result = co_await std::move(saving);
    // Nothing is touched once the editor has closed or the session has changed. In the second case
    // busy_ stays true, so the dialog remains locked.
    if (!alive || !mounted() || !held.isCurrent()) co_return;
    if (result.outcome == ProductPriceOutcome::saved) {
      // The true is what editVariant waits for before it reloads the list.
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    // An outcome that is neither saved nor failed, as when the second factor is refused, adds no
    // message and only unlocks the form.
    setState([&] {
      if (result.outcome == ProductPriceOutcome::failed) error_ = result.errorKey;
      busy_ = false;
    });
  }

  ProductPriceDraft draft_;
  std::shared_ptr<kit::ui::TextEditingController> amount_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> vat_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> seats_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> testPerson_ =
      std::make_shared<kit::ui::TextEditingController>();
  // Set once the input has passed the check, cleared by an answer that keeps the dialog open; the
  // fields, choices and buttons read it to lock themselves.
  bool busy_ = false;
  // The BrevantoTexts key of the message under the fields, or none.
  std::optional<std::string> error_;
  kit::WeakFactory<ProductPriceEditorState> alive_{this};  // last member, so it dies first
};

// Opens the editor while the card holds; a confirmed save reloads the card's data.
kit::Future<void> editVariant(kit::ui::BuildContext& context, kit::Json authoring,
                              std::optional<kit::Json> entry, ProductPriceCalls calls,
                              std::function<void()> onSaved) {
  // The JSON and the calls are taken by value, since the coroutine goes on after the press that
  // started it has returned.
  if (!calls.isCurrent()) co_return;
  // calls is copied into the dialog and not moved, because it is asked again after the dialog
  // closes.
  WidgetPtr dialog = make<ProductPriceEditor>(std::move(authoring), std::move(entry), calls);
  kit::Future<std::optional<bool>> editing = material::showDialog<bool>(context, std::move(dialog));
  const std::optional<bool> saved = co_await std::move(editing);
  // saved is empty when the dialog is closed without a save, and then the list is left alone. The
  // session is asked again because it can change while the dialog is open.
  if (saved == true && calls.isCurrent() && onSaved) onSaved();
}

// Keeps no price data of its own: what it shows comes from the watched read, so both the refresh
// button and a confirmed save work by invalidating the provider.
class BrevantoOrganizationPricingState final : public kit::ui::ConsumerState<BrevantoOrganizationPricing> {
 public:
  // An editor can outlast this card. Its isCurrent then turns false and its identity check fails,
  // instead of reaching for a ref or context that is gone.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = offerLanguage(context);
    const auto t = [&language](std::string_view key) { return brevantoText(language, key); };
    const kit::AsyncValue<kit::Json>& read = ref().watch(brevantoPriceAuthoringProvider);
    WidgetPtr child;
    // Loading is tested first, so a read in progress shows the progress line whatever else it
    // carries.
    if (read.isLoading()) {
      child = kit::ui::keyed<material::LinearProgressIndicator>(Key("brevanto-pricing-loading"));
    } else if (read.hasError() || !read.hasValue()) {
      child = failure(t);
    } else {
      child = data(read.requireValue(), language);
      // Null means the reply arrived but could not be shown. It gets the same row as a failed
      // read, so the user can still refresh.
      if (!child) child = failure(t);
    }
    return make<material::Card>(make<material::ExpansionTile>(
        t("subscriptionsTitle"),
        WidgetList{make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), std::move(child))},
        material::ExpansionTileOptions{.semanticsIdentifier = "brevanto-pricing"}));
  }

 private:
  // A template because t is the lambda made in build, whose type cannot be named.
  template <class T>
  WidgetPtr failure(const T& t) {
    return kit::ui::keyed<kit::ui::Row>(
        Key("brevanto-pricing-error"),
        WidgetList{make<kit::ui::Expanded>(make<kit::ui::Text>(t("loadFailed"))),
                   kit::ui::keyed<material::IconButton>(
                       Key("brevanto-pricing-refresh"), "refresh",
                       material::IconButtonOptions{
                           .onPressed = [this] { ref().invalidate(brevantoPriceAuthoringProvider); },
                           .tooltip = t("refresh"),
                           .semanticsIdentifier = "brevanto-pricing-refresh"})});
  }

  // The chips and the list, or none for a reply that cannot be shown.
  WidgetPtr data(const kit::Json& authoring, const std::string& language) {
    WidgetList chips;
    WidgetPtr list;
    // One bad tier or variant turns the whole section into the error row, so a partly readable
    // reply is never shown as if it were complete.
    try {
      for (const kit::JsonMember& tier : brevantoTiers(authoring).members()) {
        const std::string key(tier.key);
        chips.push_back(kit::ui::keyed<material::Chip>(Key("brevanto-tier-" + key),
                                                       brevantoTierName(authoring, key, language)));
      }
      brevantoPriceRows(authoring, language);  // checked here, so the list never meets a broken variant
    } catch (const std::exception&) {
      return nullptr;
    }
    // Fixed at build time and compared later. If the list was built under epoch 4 and another
    // sign-in makes it 5, an editor opened from that list no longer counts as current.
    const int epoch = ref().read(sessionAuthEpochProvider);
    const kit::WeakRef<BrevantoOrganizationPricingState> alive = alive_.get();
    // Captured by value in callRpc, which therefore needs neither this state nor its ref when it
    // runs.
    std::shared_ptr<kit::backend::Client> client = ref().read(backendClientProvider);
    const platform_admin::PlatformCommerceStepUp stepUp =
        ref().read(platform_admin::platformCommerceStepUpProvider);
    // Two of these lambdas capture this as a plain pointer, so alive has to be tested before ref()
    // or context() is used.
    ProductPriceCalls calls{
        .isCurrent = [this, alive, epoch] { return alive && sessionEpochIsCurrent(ref(), epoch); },
        .callRpc =
            [client](std::string name, kit::Json parameters) {
              return callBrevantoRpc(client, std::move(name), std::move(parameters));
            },
        .verifyIdentity = [this, alive, stepUp]() -> kit::Future<bool> {
          // A closed card or an absent step-up counts as not verified, which leaves the price
          // unsent.
          if (!alive || !stepUp) return kit::Future<bool>::ready(false);
          return stepUp(this->context());
        }};
    return make<kit::ui::Column>(
        WidgetList{
            make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 12, .runSpacing = 12}),
            kit::ui::SizedBox::ofHeight(12),
            make<BrevantoPriceAuthoring>(authoring, std::move(calls),
                                         [this, alive] {
                                           if (alive) ref().invalidate(brevantoPriceAuthoringProvider);
                                         })},
        brevantoColumn());
  }

  kit::WeakFactory<BrevantoOrganizationPricingState> alive_{this};  // last member, so it dies first
};

}  // namespace

// Reads no prices itself: the nested pricing card does, and it is there only while this section is
// open.
WidgetPtr BrevantoAccessSettings::build(kit::ui::BuildContext& context) const {
  const std::string language = offerLanguage(context);
  return kit::ui::keyed<material::Card>(
      Key("brevanto-access-settings"),
      make<material::ExpansionTile>(
          brevantoText(language, "accessTitle"),
          WidgetList{
              make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), make<BrevantoOrganizationPricing>())},
          material::ExpansionTileOptions{.subtitle = brevantoText(language, "accessSubtitle"),
                                         .semanticsIdentifier = "brevanto-access"}));
}

// Needs an authoring reply that brevantoPriceRows accepts, because a throw is not caught here; the
// pricing state has tried the same call before it makes this widget.
WidgetPtr BrevantoPriceAuthoring::build(kit::ui::BuildContext& context) const {
  const std::string language = offerLanguage(context);
  const auto t = [&language](std::string_view key) { return brevantoText(language, key); };
  WidgetList rows{
      make<kit::ui::Text>(t("listHeading"),
                          kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium}),
      make<kit::ui::Text>(t("listExplanation"))};
  // Makes the press handler for one entry, with std::nullopt for a new variant. The entry is
  // captured by value because the row it comes from lasts only for one turn of the loop.
  const auto edit = [this, &context](std::optional<kit::Json> entry) {
    return [this, &context, entry] { kit::spawn(editVariant(context, authoring, entry, calls, onSaved)); };
  };
  // Keys follow the position in the list and not the variant: the second row is "brevanto-price-1"
  // and its button "brevanto-price-1-edit".
  int index = 0;
  for (const BrevantoPriceRow& row : brevantoPriceRows(authoring, language)) {
    const std::string key = "brevanto-price-" + std::to_string(index++);
    rows.push_back(kit::ui::keyed<material::ListTile>(
        Key(key),
        material::ListTileOptions{.title = row.title,
                                  .subtitle = row.subtitle,
                                  .trailing = kit::ui::keyed<material::OutlinedButton>(
                                      Key(key + "-edit"), t("editPrice"),
                                      material::ButtonOptions{.onPressed = edit(row.entry),
                                                              .semanticsIdentifier = key + "-edit"})}));
  }
  // The column stretches its children, so Align is what keeps this button at its own width on the
  // left.
  rows.push_back(
      make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                               Key("brevanto-price-add"), t("addVariant"),
                               material::ButtonOptions{.onPressed = edit(std::nullopt),
                                                       .icon = make<kit::ui::Icon>("add"),
                                                       .semanticsIdentifier = "brevanto-price-add"}),
                           kit::ui::Alignment::centerLeft()));
  return make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(rows), 8), brevantoColumn());
}

std::unique_ptr<kit::ui::StateBase> BrevantoOrganizationPricing::createState() const {
  return std::make_unique<BrevantoOrganizationPricingState>();
}

std::unique_ptr<kit::ui::StateBase> ProductPriceEditor::createState() const {
  return std::make_unique<ProductPriceEditorState>();
}

}  // namespace talvaris::platform_offer
