// The offer tab's section.
#include "src/modules/platform_offer/ui/platform_offer_section.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/wrap.h"
#include "src/modules/commerce/texts/discount_strings.h"
#include "src/modules/platform_admin/ui/internal_module_set_section.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_offer/logic/offer_navigation.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/modules/platform_offer/ui/brevanto_pricing_card.h"
#include "src/modules/platform_offer/ui/commerce_discounts_section.h"
#include "src/modules/platform_offer/ui/commercial_configuration_section.h"
#include "src/modules/platform_offer/ui/offer_pricing_slot.h"
#include "src/modules/platform_offer/ui/preset_catalog.h"
#include "src/shared/controls/section_parts.h"
#include "src/workspace/workspace_route_page.h"

namespace talvaris::platform_offer {
namespace {

using namespace kit::ui::widget_names;
using module_presets::PresetCatalogCategory;

// Draws the offer tab as a row of view chips above a body that one navigation object, nav_,
// selects. build() checks the operator, then lets pricing() or configuration() append to the same
// widget list, or adds the discounts section itself. Those two helpers put a second chip row on
// top and host the nested section that fits the chosen category. Chips and the callbacks handed to
// nested sections change nav_ inside setState, so a jump from a module to its price is a change of
// nav_ followed by a rebuild. No widget here keeps a selection of its own; what is drawn selected
// is read from nav_.
class PlatformOfferSectionState final : public kit::ui::ConsumerState<PlatformOfferSection> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Checked on each build before anything else, so without an operator neither the chips nor a
    // nested section are created.
    if (!platform_admin::captureOperator(ref())) return platform_admin::operatorAccessUnavailable(context);
    const std::string language = offerLanguage(context);
    // Refers to the local language, so it must not be stored in a callback. Labels are resolved
    // during the build, and the callbacks below capture `this` and plain values instead.
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    WidgetList body;
    body.push_back(chips({choice(
                              t("offerPrices"), nav_.view == PlatformOfferView::pricing,
                              [this] { nav_.showPricing(); }, "offer-pricing"),
                          choice(
                              t("offerConfiguration"), nav_.view == PlatformOfferView::configuration,
                              [this] { nav_.showConfiguration(); }, "offer-configuration"),
                          choice(
                              std::string(commerce::DiscountStrings(language).text("title")),
                              nav_.view == PlatformOfferView::discounts, [this] { nav_.showDiscounts(); },
                              "offer-discounts")}));
    // The cases append after the view chips, so the chips stay on top whichever view is shown.
    switch (nav_.view) {
      case PlatformOfferView::pricing:
        pricing(t, body);
        break;
      case PlatformOfferView::configuration:
        configuration(language, body);
        break;
      case PlatformOfferView::discounts:
        body.push_back(kit::ui::keyed<CommerceDiscountsSection>(Key("offer-discounts-section")));
        break;
    }
    return make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16),
                                  shared::controls::spacedColumn(std::move(body), 16));
  }

 private:
  // A filter chip that runs its action whether it becomes selected or not.
  WidgetPtr choice(std::string label, bool selected, std::function<void()> action, std::string key) {
    // The keys are fixed codes rather than labels, so a chip keeps its key when the language
    // changes.
    return kit::ui::keyed<material::FilterChip>(
        Key(std::move(key)), std::move(label),
        material::ChipOptions{.selected = selected, .onSelected = [this, action = std::move(action)](bool) {
                                // The chip's own new state is ignored: which chip looks selected
                                // comes from nav_ on the next build. Tapping the selected chip
                                // therefore runs its action again and does not by itself leave the
                                // row without a selection.
                                setState([&] { action(); });
                              }});
  }
  static WidgetPtr chips(WidgetList chips) {
    return make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8});
  }

  // A template because the caller's t is a lambda, whose type has no name to write here.
  template <class T>
  void pricing(const T& t, WidgetList& body) {
    WidgetList categories;
    for (OfferPriceCategory category : kOfferPriceCategories) {
      categories.push_back(choice(
          t(labelKey(category)), nav_.priceCategory == category,
          [this, category] { nav_.choosePriceCategory(category); },
          "offer-price-" + std::string(enumName(category))));
    }
    body.push_back(chips(std::move(categories)));
    // Specialist prices have their own section and leave here, so this category never reaches
    // priceSurface() below.
    if (nav_.priceCategory == OfferPriceCategory::specialist) {
      body.push_back(kit::ui::keyed<BrevantoAccessSettings>(Key("offer-specialist-section")));
      return;
    }
    // The presets category has two levels. Without a version in nav_ it shows the catalogue and
    // the individual prices; with one it falls through to the price surface of that version, under
    // a button leading back.
    if (nav_.priceCategory == OfferPriceCategory::presets && !nav_.presetVersionId) {
      body.push_back(kit::ui::keyed<PresetCatalog>(
          Key("preset-price-catalog"),
          PresetCatalogOptions{.pricing = true,
                               .category = PresetCatalogCategory::ready,
                               .onPlanPrice = [this](std::string version, std::string plan) {
                                 // The nested catalogue may call this late, so a tab no longer
                                 // mounted ignores the jump. Once nav_ holds a preset version, the
                                 // next build takes the other branch.
                                 if (mounted())
                                   setState([&] { nav_.setPlanPrice(std::move(version), std::move(plan)); });
                               }}));
      body.push_back(make<material::Divider>());
      // Individual prices share the page with the catalogue, below the divider, and disappear with
      // it once a version is opened.
      body.push_back(offerPricingSurface(ref(), {.surface = "individualPrices"},
                                         Key("offer-individual-prices"), t("offerConfigurationIndividual")));
      return;
    }
    // Reached with a version chosen, because the branch above has returned otherwise. The way back
    // works through nav_: the catalogue shows again when presetVersionId is empty.
    if (nav_.priceCategory == OfferPriceCategory::presets) {
      body.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("back-to-preset-prices"), t("offerBackToPresets"),
              material::ButtonOptions{.onPressed = [this] { setState([&] { nav_.backToPresets(); }); },
                                      .icon = make<kit::ui::Icon>("arrow_back")}),
          kit::ui::Alignment::centerLeft()));
    }
    // One call serves the remaining categories. The ids are passed just as nav_ holds them, and
    // the key comes from nav_ too, so the target of a jump and the identity of the section are
    // decided in the same place.
    body.push_back(offerPricingSurface(ref(),
                                       {.surface = priceSurface(nav_.priceCategory),
                                        .onOpenModuleConfiguration =
                                            [this] {
                                              if (mounted()) {
                                                // Both steps share one setState: the first switches
                                                // the view, the second names the category to open in
                                                // it, and a single rebuild shows the result.
                                                setState([&] {
                                                  nav_.showConfiguration();
                                                  nav_.chooseConfigurationCategory(
                                                      OfferConfigurationCategory::modules);
                                                });
                                              }
                                            },
                                        .presetVersionId = nav_.presetVersionId,
                                        .basePlanId = nav_.basePlanId,
                                        .moduleKey = nav_.moduleKey},
                                       Key(nav_.priceSectionKey()), t(labelKey(nav_.priceCategory))));
  }

  // The pricing section's surface of a price category.
  static std::string priceSurface(OfferPriceCategory category) {
    // The returned strings are the names the pricing surface is selected by, so they must match
    // what that surface expects. They are not texts for display.
    switch (category) {
      case OfferPriceCategory::modules:
        return "organizationModules";
      case OfferPriceCategory::presets:
        return "presetPrices";
      case OfferPriceCategory::extensions:
        return "organizationIntegrations";
      case OfferPriceCategory::credits:
        return "credits";
      // Takes whatever has no case above. A category added to the enum would silently get the
      // tools surface until it has its own case.
      default:
        return "tools";
    }
  }

  // Takes the language rather than t and makes its own lookup, which like the one in build() is
  // for use during this call.
  void configuration(const std::string& language, WidgetList& body) {
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    WidgetList categories;
    for (OfferConfigurationCategory category : kOfferConfigurationCategories) {
      categories.push_back(choice(
          t(labelKey(category)), nav_.configurationCategory == category,
          [this, category] { nav_.chooseConfigurationCategory(category); },
          "offer-configuration-" + std::string(enumName(category))));
    }
    body.push_back(chips(std::move(categories)));
    switch (nav_.configurationCategory) {
      case OfferConfigurationCategory::presets:
        // The two preset categories use the same widget under different keys and differ in the
        // category option. Leaving `pricing` unset gives the composition mode with its add button
        // and action menus.
        body.push_back(
            kit::ui::keyed<PresetCatalog>(Key("preset-ready-configuration"),
                                          PresetCatalogOptions{.category = PresetCatalogCategory::ready}));
        break;
      case OfferConfigurationCategory::individual:
        body.push_back(kit::ui::keyed<PresetCatalog>(
            Key("preset-individual-configuration"),
            PresetCatalogOptions{.category = PresetCatalogCategory::individual}));
        break;
      case OfferConfigurationCategory::modules:
        body.push_back(kit::ui::keyed<CommercialConfigurationSection>(
            Key("offer-module-configuration"),
            CommercialConfigurationOptions{
                .showModuleCatalog = true, .onOpenModulePricing = [this](std::string key, bool integration) {
                  // The jump opposite to onOpenModuleConfiguration: the module catalogue names a
                  // module and whether it is an integration, and pricing() later passes
                  // nav_.moduleKey on to the price surface.
                  if (mounted()) setState([&] { nav_.setModulePrice(std::move(key), integration); });
                }}));
        break;
      case OfferConfigurationCategory::billing:
        body.push_back(offerPricingSurface(ref(), {.surface = "currencyConfiguration"},
                                           Key("offer-billing-section"), t("currencyGlobalTitle")));
        break;
      case OfferConfigurationCategory::programs:
        // Programmes stack three parts in this order: the commercial configuration, its pricing
        // surface and the folded internal module set.
        body.push_back(kit::ui::keyed<CommercialConfigurationSection>(
            Key("offer-programs-section"),
            CommercialConfigurationOptions{.showCommercial = true, .showPrograms = true}));
        body.push_back(offerPricingSurface(ref(), {.surface = "configuration"}, Key("offer-programs-pricing"),
                                           t("offerConfiguration")));
        body.push_back(kit::ui::keyed<material::ExpansionTile>(
            Key("offer-internal-set"), t("offerInternalSet"),
            WidgetList{make<platform_admin::InternalModuleSetSection>()}));
        break;
    }
  }

  // Lives as long as this state object. A newly created section starts from the navigation's
  // defaults, so the last view and a chosen plan or module are not remembered.
  OfferNavigation nav_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PlatformOfferSection::createState() const {
  return std::make_unique<PlatformOfferSectionState>();
}

}  // namespace talvaris::platform_offer
