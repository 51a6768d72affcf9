// The preset base price card and editor.
#include "src/modules/platform_pricing/ui/preset_base_price_editor.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/logic/preset_base_price.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/price_input_fields.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {
namespace {

using namespace kit::ui::widget_names;

// Edits a preset's base price as a local draft: free or paid, a monthly price and an optional
// annual one. The draft is opened from the widget when the state starts, and the controls change
// it inside setState so that the form is rebuilt from it. Saving passes the draft's payload to the
// inherited finish, while persist and draftState supply the widget's save callback and the draft's
// current state to the base class.
class PresetBasePriceEditorState final : public PricingEditorState<PresetBasePriceEditor> {
 public:
  void initState() override {
    PricingEditorState::initState();
    // The draft is opened only here, after the base class has been set up. A later change of the
    // widget's current price therefore does not overwrite what the operator is editing.
    draft_ = PresetBasePriceDraft::open(widget().presetVersionId, widget().current);
  }

 protected:
  kit::Json draftState() override { return draft_.draftState(); }
  SaveCallback persist() override { return widget().onPersist; }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    WidgetList body;
    body.push_back(make<kit::ui::Text>(texts.text("presetBasePriceHelp")));
    body.push_back(kit::ui::keyed<material::SegmentedButton<bool>>(
        Key("preset-base-free"),
        material::SegmentedOptions<bool>{.segments = {{.value = false, .label = texts.text("pricePaid")},
                                                      {.value = true, .label = texts.text("priceFree")}},
                                         .selected = {draft_.free},
                                         .onSelectionChanged = [this](const std::set<bool>& chosen) {
                                           // An empty selection leaves the draft as it is; reading
                                           // the first element of an empty set would be undefined
                                           // behaviour.
                                           if (!chosen.empty())
                                             setState([&] { draft_.free = *chosen.begin(); });
                                         }}));
    // Choosing free changes only the flag. The monthly and annual prices stay in the draft, so
    // switching back to paid shows them again.
    if (draft_.free) {
      body.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("preset-base-free-help"), texts.text("priceFreeHelp")));
    } else {
      // The fields work on the draft's own price object, which is why onChanged carries no value
      // and the empty setState only asks for a rebuild. The key is derived from that object, which
      // ties the fields to the price they edit.
      body.push_back(kit::ui::keyed<PriceInputFields>(
          priceInputKey(*draft_.price), PriceInputFieldsOptions{.price = draft_.price,
                                                                .label = texts.text("presetBaseMonthly"),
                                                                .onChanged = [this] { setState([] {}); }}));
      // The switch sets the value it is given, while a tap on the rest of the row flips the
      // current one; both end in the same flag.
      WidgetList annual{kit::ui::keyed<material::ListTile>(
          Key("preset-base-annual-switch"),
          material::ListTileOptions{
              .title = texts.text("priceAnnualOptional"),
              .trailing = make<material::Switch>(material::SwitchOptions{
                  .value = draft_.annualEnabled,
                  .onChanged = [this](bool on) { setState([&] { draft_.annualEnabled = on; }); }}),
              .onTap = [this] { setState([this] { draft_.annualEnabled = !draft_.annualEnabled; }); }})};
      // Switching annual off removes its fields but leaves the annual price in the draft, so
      // switching it on again brings the amount back.
      if (draft_.annualEnabled) {
        annual.push_back(kit::ui::keyed<PriceInputFields>(
            priceInputKey(*draft_.annual),
            PriceInputFieldsOptions{.price = draft_.annual,
                                    .label = texts.text("priceAnnualAmount"),
                                    .onChanged = [this] { setState([] {}); }}));
      }
      // maintainState keeps the annual fields alive while the tile is collapsed, so their input
      // state is not lost.
      body.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("preset-base-annual"), texts.text("priceAnnualOptional"), std::move(annual),
          material::ExpansionTileOptions{.maintainState = true}));
    }
    // The payload is passed as a function, so it is built from the draft when finish calls it and
    // not when the button is built. The press callback returns nothing, so the asynchronous save
    // is started with spawn.
    return shell(
        texts.text("presetBasePriceTitle"), std::move(body),
        [this] { kit::spawn(finish([this] { return draft_.payload(); })); }, true,
        texts.text("presetBaseSave"));
  }

 private:
  PresetBasePriceDraft draft_{};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PresetBasePriceEditor::createState() const {
  return std::make_unique<PresetBasePriceEditorState>();
}

// Shows the current base price of one preset version with a button to edit it. The row is looked
// up by preset version id; without one the card says that no price is published and the button
// offers to set a price, otherwise it shows the price, its version and an edit button.
WidgetPtr presetBasePriceCard(kit::ui::BuildContext& context, const PresetBasePriceCardOptions& options) {
  const PricingTexts texts = PricingTexts::of(context);
  const std::optional<kit::Json> row = presetBasePriceRow(options.administration, options.presetVersionId);
  WidgetList column{
      make<kit::ui::Text>(options.title.value_or(texts.text("presetBasePriceTitle")),
                          kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium}),
      make<kit::ui::Text>(texts.text("presetBasePriceHelp"))};
  if (!row) {
    column.push_back(
        kit::ui::keyed<kit::ui::Text>(Key("preset-base-price-line"), texts.text("offerPriceNotPublished")));
  } else {
    // offerPriceText reads a list of prices from an offer, while the row holds a single price, so
    // the price is wrapped as a one-element list to reuse the same formatting.
    const kit::Json shown = kit::Json::object({{"prices", kit::Json::array({mapOf((*row)["price"])})}});
    column.push_back(
        kit::ui::keyed<kit::ui::Text>(Key("preset-base-price-line"), offerPriceText(&shown, texts)));
    // A revision that is missing or not an integer is shown as 0.
    column.push_back(make<kit::ui::Text>(texts.text("version") + ": " +
                                         std::to_string(integerAt(*row, "revision").value_or(0))));
  }
  // Editing needs the currency settings from the loaded data, so the button stays disabled until
  // they are an object, and also while another operation is running.
  const bool enabled = !options.busy && options.administration["currencySettings"].isObject();
  // The key contains the preset version id, for example set-preset-base-price-pv-1, so buttons of
  // different presets stay distinct.
  column.push_back(make<kit::ui::Align>(
      kit::ui::keyed<material::TextButton>(
          Key("set-preset-base-price-" + options.presetVersionId), texts.text(row ? "edit" : "offerSetPrice"),
          material::ButtonOptions{.onPressed = shared::controls::enabledIf(enabled, options.onEdit),
                                  .icon = make<kit::ui::Icon>("edit")}),
      kit::ui::Alignment::centerLeft()));
  return kit::ui::keyed<material::Card>(Key("owner-preset-base-price"),
                                        shared::controls::spacedColumn(std::move(column), 8),
                                        material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
}

}  // namespace talvaris::platform_pricing
