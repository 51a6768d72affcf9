// The quick tool offer editor.
#include "src/modules/platform_pricing/ui/quick_tool_offer_editor.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/modules/platform_pricing/ui/organization_price_editor.h"
#include "src/modules/platform_pricing/ui/price_input_fields.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {
namespace {

using namespace kit::ui::widget_names;

// Runs the quick offer dialog on a QuickToolOfferDraft, which holds the choices and the rules,
// while typed texts live in the frame's fields. Choices change the draft inside setState, and
// build then derives the visible inputs from it. Save first asks the draft for a refusal and, if
// there is none, gives the draft's payload function to the frame's finish, which gets the callback
// through persist. The draft must exist before draftState, build or save runs, since they use it
// without a check; initState creates it.
class QuickToolOfferEditorState final : public PricingEditorState<QuickToolOfferEditor> {
 public:
  void initState() override {
    PricingEditorState::initState();
    draft_ = std::make_unique<QuickToolOfferDraft>(QuickToolOfferDraft::open(widget().inputs));
    // The opening values are entered before the first build because a field can matter without its
    // input on screen: the period count is drawn only for a custom cycle, yet chooseFrequency
    // works on it for other cycles too.
    if (draft_->quantity()) frame_.fields.field("units", draft_->initialUnits());
    if (draft_->recurring()) frame_.fields.field("periodCount", draft_->initialPeriodCount());
  }

 protected:
  // Combines the draft's choices with the typed texts; either one alone would miss some of what
  // can be edited here.
  kit::Json draftState() override { return draft_->draftState(frame_.fields); }
  SaveCallback persist() override { return widget().onPersist; }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PricingTexts texts = PricingTexts::of(context);
    QuickToolOfferDraft& d = *draft_;
    WidgetList body;
    const auto line = [&](const std::string& key) { body.push_back(make<kit::ui::Text>(texts.text(key))); };
    if (std::optional<std::string> name = d.name(texts))
      body.push_back(make<kit::ui::Text>(
          *name, kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleMedium}));
    // These hints do not end the build: the inputs below are still drawn, and the publish checkbox
    // is locked for the first two.
    if (!d.compatible()) line("quickOfferUnsupported");
    if (!d.backendReady()) line("basePriceBackendRequired");
    if (d.plnMissing()) line("basePricePlnMissing");
    if (d.recurring()) recurringTerms(texts, body);
    // A credit pack is asked for units and a price in any case. Other offers branch twice: without
    // quantity they sell a single execution and show no units input, and without money they cost
    // credits instead of PLN.
    const bool pack = d.inputs().creditPack;
    if (pack) {
      body.push_back(unitsInput(texts));
      body.push_back(priceFields(texts.text("creditPackPrice")));
      if (d.creditDetailsRequired())
        body.push_back(kit::ui::keyed<kit::ui::Text>(Key("credit-pack-details-required"),
                                                     texts.text("creditPackDetailsRequired")));
      // Both branches give their tile the same controller. That works because one build creates
      // only one of the two tiles.
      body.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("credit-pack-details"), texts.text("creditPackDetails"), environments(context),
          material::ExpansionTileOptions{.controller = advanced_}));
    } else {
      if (d.quantity()) {
        body.push_back(unitsInput(texts));
      } else {
        line("toolExecutionOne");
      }
      if (d.money()) {
        line("basePricePlnHelp");
        body.push_back(priceFields(d.quantity() ? std::optional<std::string>(texts.text("toolPackPrice"))
                                                : std::nullopt));
      } else {
        body.push_back(frame_.input("creditCost", texts.text("creditCost"), 1, d.initialCreditCost()));
      }
      if (!d.saleAllowed()) line("noSale");
      body.push_back(kit::ui::keyed<material::ExpansionTile>(
          Key("quick-offer-advanced"), texts.text("advancedPrice"), environments(context),
          material::ExpansionTileOptions{.controller = advanced_}));
    }
    // Unless all three hold, the checkbox gets no handler and cannot be switched, though it still
    // shows the draft's value.
    const bool publishable = d.compatible() && d.saleAllowed() && d.backendReady();
    body.push_back(kit::ui::keyed<material::CheckboxListTile>(
        Key("quick-offer-publish"), texts.text("publish"),
        material::CheckboxOptions{
            .value = d.reviewPublish,
            .onChanged = publishable
                             ? std::function<void(std::optional<bool>)>([this](std::optional<bool> on) {
                                 // The new value is optional; an empty one counts as not ticked.
                                 setState([&] { draft_->reviewPublish = on == true; });
                               })
                             : nullptr}));
    // Shows what saveRefusal reported before the save began; it is separate from the error state
    // that the frame keeps.
    if (errorKey_)
      body.push_back(shared::controls::errorLine(context, texts.text(*errorKey_), "quick-offer-error"));
    // The last argument follows backendReady alone, while publishing also needs a compatible shape
    // and an allowed sale.
    return shell(
        texts.text(d.titleKey()), std::move(body), [this] { save(); }, d.backendReady());
  }

 private:
  void recurringTerms(const PricingTexts& texts, WidgetList& body) {
    QuickToolOfferDraft& d = *draft_;
    body.push_back(make<kit::ui::Text>(texts.text("recurringPriceHelp")));
    body.push_back(frame_.select(texts.text("priceBillingCycle"), d.frequency(),
                                 {"priceCycleMonthly", "priceCycleYearly", "priceCycleCustom"},
                                 [this](const std::string& cycle) {
                                   setState([&] { draft_->chooseFrequency(cycle, frame_.fields); });
                                   // chooseFrequency works on the stored field, not on the text
                                   // controller, so the two can differ afterwards. The controller
                                   // is brought in line here, or a custom cycle could open with an
                                   // outdated count.
                                   if (auto periodCount = frame_.controller("periodCount");
                                       periodCount->text() != frame_.fields.field("periodCount"))
                                     periodCount->setText(frame_.fields.field("periodCount"));
                                 }));
    // With a monthly or yearly cycle the count keeps its stored field but has no input.
    if (d.customCycle) {
      body.push_back(
          frame_.select(texts.text("periodUnit"), d.periodUnit, {"month", "year"},
                        [this](const std::string& unit) { setState([&] { draft_->periodUnit = unit; }); }));
      body.push_back(frame_.input("periodCount", texts.text("periodCount"), 1, d.initialPeriodCount()));
    }
    body.push_back(
        frame_.select(texts.text("unitExpiry"), d.unitExpiry, {"never", "period_end"},
                      [this](const std::string& expiry) { setState([&] { draft_->unitExpiry = expiry; }); }));
  }

  WidgetPtr unitsInput(const PricingTexts& texts) {
    QuickToolOfferDraft& d = *draft_;
    // Built here rather than through frame_.input because it carries its own error text. It still
    // uses the frame's "units" controller, so the typed value stays with the other fields.
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(0, 6),
        kit::ui::keyed<material::TextField>(
            Key("credit-pack-quantity"),
            material::TextFieldOptions{
                .controller = frame_.controller("units", d.initialUnits()),
                .decoration = {.labelText = texts.text(d.inputs().creditPack ? "creditPackQuantity"
                                                                             : "toolPackQuantity"),
                               .errorText = d.unitsInvalid ? std::optional<std::string>(
                                                                 texts.text("priceCreditsInvalid"))
                                                           : std::nullopt},
                .keyboardType = kit::ui::TextInputType::number,
                .textInputAction = material::TextInputAction::next,
                .onChanged =
                    [this](const std::string&) {
                      // Typing needs a rebuild only after a refusal: the first change clears the
                      // mark and the frame's error, and later ones return here.
                      if (!draft_->unitsInvalid) return;
                      setState([this] {
                        draft_->unitsInvalid = false;
                        frame_.clearError();
                      });
                    },
                .semanticsIdentifier = "editor-input-units"}));
  }

  WidgetPtr priceFields(std::optional<std::string> label) {
    // The fields are given the draft's own price object and edit it directly, so the callback has
    // nothing to store and its empty setState just asks for a rebuild.
    return kit::ui::keyed<PriceInputFields>(
        priceInputKey(*draft_->price),
        PriceInputFieldsOptions{
            .price = draft_->price, .label = std::move(label), .onChanged = [this] { setState([] {}); }});
  }

  WidgetList environments(kit::ui::BuildContext& context) {
    return environmentChoice(
        context, "quick-offer-mode-",
        [this](const std::string& mode) { return draft_->modes.count(mode) != 0; },
        [this](const std::string& mode, bool on) {
          setState([&] {
            if (on) {
              draft_->modes.insert(mode);
            } else {
              draft_->modes.erase(mode);
            }
          });
        });
  }

  void save() {
    // Drops a further tap while a save runs or the dialog closes, so one offer is not sent twice.
    if (frame_.closing() || frame_.saving()) return;
    QuickToolOfferDraft& d = *draft_;
    // The sale environments of a credit pack sit in a tile that may be collapsed. It is opened
    // when none is chosen, and before the refusal check, because a refusal returns early.
    if (d.inputs().creditPack && d.modes.empty()) advanced_->expand();
    // The refusal is a text key that build translates; finish is not started, so the dialog stays
    // as it was.
    if (std::optional<std::string> refused = d.saveRefusal()) {
      setState([&] { errorKey_ = refused; });
      return;
    }
    // Clears the marks of the previous attempt first, so that what shows up afterwards belongs to
    // this one.
    setState([&] {
      errorKey_.reset();
      d.unitsInvalid = false;
    });
    kit::spawn(finish([this] { return draft_->payload(frame_.fields); }));
  }

  std::unique_ptr<QuickToolOfferDraft> draft_;
  // Kept in the state so that it survives rebuilds and save can open the tile that build created.
  std::shared_ptr<material::ExpansionTileController> advanced_ =
      std::make_shared<material::ExpansionTileController>();
  std::optional<std::string> errorKey_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> QuickToolOfferEditor::createState() const {
  return std::make_unique<QuickToolOfferEditorState>();
}

}  // namespace talvaris::platform_pricing
