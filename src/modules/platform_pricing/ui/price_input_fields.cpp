// The price entry control and its live preview.
#include "src/modules/platform_pricing/ui/price_input_fields.h"

#include <cstdio>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {

using namespace kit::ui::widget_names;

// The key is made from the entry's address, so the same entry keeps its control across rebuilds,
// while two entries with equal contents still get separate ones. The buffer holds the 12
// characters of the prefix, a 64-bit pointer in hexadecimal and the closing zero.
Key priceInputKey(const PriceEntry& entry) {
  char text[40];
  std::snprintf(text, sizeof text, "price-input:%p", static_cast<const void*>(&entry));
  return Key(text);
}

namespace {

// The PriceEntry is the single source of truth; the two controllers only mirror its texts. They
// are bound once, in `initState`, to the entry the widget had then, which is why a different entry
// has to arrive under a different key.
class PriceInputFieldsState final : public kit::ui::State<PriceInputFields> {
 public:
  void initState() override {
    PriceEntry& price = *widget().options.price;
    // Runs before the first build, which reads the basis for both the dropdown's key and its
    // value.
    price.deriveBasis();
    amount_ = bind(price.amount);
    rate_ = bind(price.rate);
  }
  // The listeners capture this state and a reference into the entry, so they must be gone before
  // either can be.
  void dispose() override {
    amount_->removeListener(amountListener_);
    rate_->removeListener(rateListener_);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PriceInputFieldsOptions& options = widget().options;
    PriceEntry& price = *options.price;
    const PricingTexts texts = PricingTexts::of(context);
    // A refusal names one field, so the text lands under the matching input and the others get
    // none. The names compared here, `amount`, `basis` and `taxRate`, must match those the entry's
    // errors carry.
    const auto errorFor = [&](const char* field) -> std::optional<std::string> {
      if (!price.error || price.error->field() != field) return std::nullopt;
      return texts.textOrKey(price.error->key());
    };
    WidgetList column;
    column.push_back(kit::ui::keyed<material::TextField>(
        Key("price-input-amount"),
        material::TextFieldOptions{
            .controller = amount_,
            .decoration = {.labelText = options.label.value_or(texts.text("basePriceAmountPln")),
                           .errorText = errorFor("amount")},
            .keyboardType = kit::ui::TextInputType::decimal}));
    // The basis is part of the key, so a new value gives a new dropdown. This matters when the
    // value changes from outside it, as the exemption switch below can do.
    const std::string basis = price.basis.value_or("");
    column.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
        Key("price-input-basis:" + basis),
        material::DropdownOptions<std::string>{
            .items = {{.value = "gross", .label = texts.text("gross")},
                      {.value = "net", .label = texts.text("net")}},
            .value = price.basis,
            .onChanged =
                [this](const std::string& chosen) { changed([&](PriceEntry& p) { p.basis = chosen; }); },
            .decoration = material::InputDecoration{.labelText = texts.text("priceBasis"),
                                                    .errorText = errorFor("basis")}}));
    column.push_back(kit::ui::keyed<material::SwitchListTile>(
        Key("price-input-exempt"), texts.text("basePriceVatExempt"),
        material::SwitchOptions{.value = price.taxExempt, .onChanged = [this](bool exempt) {
                                  changed([&](PriceEntry& p) {
                                    p.taxExempt = exempt;
                                    // Without tax, net and gross are equal, so the user need not
                                    // choose. A basis already chosen is kept, and switching the
                                    // exemption off does not clear the one set here.
                                    if (exempt && !p.basis) p.basis = "gross";
                                  });
                                }}));
    // Only the input is left out. The controller and the entry's rate stay, so the typed rate is
    // back when the exemption is switched off.
    if (!price.taxExempt) {
      column.push_back(kit::ui::keyed<material::TextField>(
          Key("price-input-rate"),
          material::TextFieldOptions{
              .controller = rate_,
              .decoration = {.labelText = texts.text("vatRate"), .errorText = errorFor("taxRate")},
              .keyboardType = kit::ui::TextInputType::decimal}));
    }
    // Computed anew on each build from the entry as it stands; without a result the whole row is
    // omitted.
    if (std::optional<PricePreview> preview = pricePreview(price, options.allowZero)) {
      kit::ui::TextStyle strong = material::Theme::of(context).textTheme.bodyMedium;
      strong.fontWeight = 600;
      column.push_back(kit::ui::keyed<kit::ui::Wrap>(
          Key("price-input-preview"),
          WidgetList{
              make<kit::ui::Text>(texts.text("net") + ": " +
                                  kit::intl::formatAmount(preview->net, texts.language(), kOfferAmountShown)),
              make<kit::ui::Text>(texts.text("tax") + ": " +
                                  kit::intl::formatAmount(preview->tax, texts.language(), kOfferAmountShown)),
              make<kit::ui::Text>(
                  texts.text("gross") + ": " +
                      kit::intl::formatAmount(preview->gross, texts.language(), kOfferAmountShown),
                  kit::ui::TextOptions{.style = strong})},
          kit::ui::WrapOptions{.spacing = 16, .runSpacing = 4}));
    }
    column.push_back(make<kit::ui::Text>(texts.text("basePriceConversionHelp")));
    return shared::controls::spacedColumn(std::move(column), 8);
  }

 private:
  // Ties one text of the entry to a new controller and stores the listener id for `dispose`,
  // telling the two texts apart by address. `text` refers into the entry, which the widget's
  // options keep alive.
  std::shared_ptr<kit::ui::TextEditingController> bind(std::string& text) {
    auto controller = std::make_shared<kit::ui::TextEditingController>(text);
    // The controller owns this listener, so a shared pointer to it in here would keep it alive
    // forever; hence the weak one.
    const auto id = controller->addListener([this, &text, weak = std::weak_ptr(controller)] {
      auto c = weak.lock();
      // A notification without a new text stops here. Otherwise it would clear the refusal and
      // report a change that never happened.
      if (!c || c->text() == text) return;
      changed([&](PriceEntry&) { text = c->text(); });
    });
    (&text == &widget().options.price->amount ? amountListener_ : rateListener_) = id;
    return controller;
  }

  // Every edit goes through here. It also drops the last refusal, whichever field that named,
  // since it judged the earlier values. The owner is told after the state update, so it reads the
  // new values.
  template <class F>
  void changed(F mutation) {
    PriceEntry& price = *widget().options.price;
    setState([&] {
      mutation(price);
      price.error.reset();
    });
    if (widget().options.onChanged) widget().options.onChanged();
  }

  std::shared_ptr<kit::ui::TextEditingController> amount_;
  std::shared_ptr<kit::ui::TextEditingController> rate_;
  kit::ui::TextEditingController::ListenerId amountListener_{};
  kit::ui::TextEditingController::ListenerId rateListener_{};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PriceInputFields::createState() const {
  return std::make_unique<PriceInputFieldsState>();
}

}  // namespace talvaris::platform_pricing
