// The catalogue offer preview dialog.
#include "src/modules/commerce/ui/catalog_offer_preview.h"

#include <algorithm>

#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/commerce/logic/catalog_choices.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/texts/discount_strings.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/modules/commerce/ui/catalog_module_chips.h"
#include "src/modules/commerce/ui/commerce_ui_parts.h"

namespace talvaris::commerce {
namespace {

using namespace kit::ui::widget_names;
using kit::Json;

// Turns a prepared calculation into a confirmation dialog that answers with a bool.
// showCatalogOfferPreview reads the amounts, then hands them with both JSON values to a route
// builder, which calls catalogOfferPreviewDialog. That function appends lines and tiles to one
// list from top to bottom, so the order of the statements is the order on screen. Sections whose
// data is absent are left out. Nothing is bought here: the caller acts on the answer.
WidgetPtr moduleTile(const char* key, std::string title, std::vector<std::string> modules) {
  return kit::ui::keyed<material::ExpansionTile>(Key(std::string("preview-") + key), std::move(title),
                                                 WidgetList{make<CatalogModuleChips>(std::move(modules))});
}

}  // namespace

// Builds the widgets from its arguments and keeps no state, so it can be called again on a
// rebuild. The context has to lie inside a localisation scope, because DiscountStrings::of demands
// one.
WidgetPtr catalogOfferPreviewDialog(kit::ui::BuildContext& context, const Json& product,
                                    const Json& calculation, const CatalogOfferAmounts& amounts) {
  const OrganizationCommerceTexts b5 = OrganizationCommerceTexts::of(context);
  const DiscountStrings discounts = DiscountStrings::of(context);
  const std::string language = b5.languageCode();
  const material::ThemeData& theme = material::Theme::of(context);
  // Copies the looked-up view into a string, so that it can be joined with + and handed to widgets
  // that keep their text.
  const auto t = [&b5](std::string_view key) { return std::string(b5.text(key)); };
  const bool free = catalogProductIsFree(product);

  // The cadence and charge mode the calculation names, else the product's own.
  kit::JsonObjectBuilder terms(catalogMap(product["definition"]));
  // A key that is missing or null in the calculation leaves the product's value standing. With a
  // product period of "month" and a calculation period of "year" the heading uses "year"; with a
  // null there it stays "month".
  for (const char* key : {"period", "billingModel", "chargeMode"}) {
    if (calculation.contains(key) && !calculation[key].isNull()) terms.set(key, calculation[key]);
  }
  // The price revision takes one of three forms: a placeholder for null, the bare characters for a
  // string, and compact JSON for other values. A string sent through the JSON writer would appear
  // in quotes.
  WidgetList content{
      commerceLine(catalogName(catalogMap(product["definition"]), language), theme.textTheme.titleMedium),
      commerceLine(catalogPriceHeading(language, terms.build(), amounts.price), theme.textTheme.titleLarge),
      commerceLine(t("version") + ": " +
                   (calculation["priceRevision"].isNull() ? std::string(kNoValue)
                    : calculation["priceRevision"].isString()
                        ? std::string(calculation["priceRevision"].asString())
                        : kit::json::compact(calculation["priceRevision"])))};
  // Free products skip the whole tax tile, including the tax facts the calculation may carry.
  if (!free) {
    WidgetList tax{commerceLine(t("net") + ": " + commerceMoney(language, amounts.net)),
                   commerceLine(t("tax") + ": " + commerceMoney(language, amounts.tax))};
    for (std::string& fact : catalogTaxLines(language, calculation["taxFacts"]))
      tax.push_back(commerceLine(std::move(fact)));
    content.push_back(
        kit::ui::keyed<material::ExpansionTile>(Key("preview-taxes"), t("priceTaxes"), std::move(tax)));
  }
  // The snapshot object decides whether the discount block appears, not the size of the discount.
  // A snapshot with a discount of zero still shows the gross, discount and final lines.
  if (calculation["discountSnapshot"].isObject()) {
    content.push_back(commerceLine(std::string(discounts.text("grossPrice")) + ": " +
                                   commerceMoney(language, amounts.gross)));
    content.push_back(commerceLine(std::string(discounts.text("discountLine")) + ": " +
                                   commerceMoney(language, amounts.discount)));
    content.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("preview-final-price"),
        std::string(discounts.text("finalPrice")) + ": " + commerceMoney(language, amounts.final)));
    content.push_back(commerceLine(std::string(discounts.text("firstPaymentHint"))));
  }
  // The order of these tests matters. A free product with no end date gets the explanatory text,
  // while a free product with an end date falls through and can show its dates. The provider
  // anchor is tested before the dates, so its text replaces them even if they are present.
  if (free && calculation["periodEnd"].isNull()) {
    content.push_back(commerceLine(t("priceFreeHelp")));
  } else if (calculation["anchorPolicy"] == Json("provider_anchor")) {
    content.push_back(commerceLine(t("recurringAnchor")));
  } else {
    content.push_back(commerceLine(commerceDate(language, calculation["periodStart"]) + " — " +
                                   commerceDate(language, calculation["periodEnd"])));
  }
  // Proration concerns a charge, so a free product has no such line.
  if (!free)
    content.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("preview-proration"), t("proration") + ": " + prorationPercent(calculation["prorationRatio"])));
  content.push_back(commerceLine(t("limits"), theme.textTheme.titleMedium));
  for (const CatalogLimitLine& limit : catalogLimitLines(language, calculation["effectiveLimits"])) {
    content.push_back(commerceLine(limit.text));
    // The help text is optional and follows directly under the limit it explains.
    if (limit.help) content.push_back(commerceLine(*limit.help, theme.textTheme.bodySmall));
  }
  // Kept as a separate list because it serves twice: to filter the purchased modules below and to
  // fill the tile of owned ones.
  const std::vector<std::string> owned = commerceKeys(calculation["ownedModuleKeys"]);
  if (!calculation["purchasedModuleKeys"].empty()) {
    std::vector<std::string> purchased = commerceKeys(calculation["purchasedModuleKeys"]);
    // Leaves the modules that are really new. Purchased "devices" and "calendar" with "devices"
    // already owned gives a tile with "calendar" alone.
    std::erase_if(purchased, [&owned](const std::string& key) {
      return std::find(owned.begin(), owned.end(), key) != owned.end();
    });
    content.push_back(moduleTile("new-modules", t("newModules"), std::move(purchased)));
  }
  if (!calculation["resultingModuleKeys"].empty())
    content.push_back(moduleTile("resulting-modules", t("resultingModules"),
                                 commerceKeys(calculation["resultingModuleKeys"])));
  if (!owned.empty()) content.push_back(moduleTile("owned-modules", t("ownedModules"), owned));
  if (calculation["accessPolicy"] == Json("independent_addon_v1"))
    content.push_back(commerceLine(t("independentAddonHelp")));
  if (calculation["renewalNeedsConfirmation"] == Json(true))
    content.push_back(commerceLine(t("addonOneTime")));
  content.push_back(commerceLine(t("enableSeparately")));

  // The button callbacks run after this function has returned and dereference this pointer then,
  // so the context must still exist when a button is pressed.
  kit::ui::BuildContext* at = &context;
  // Both buttons pop a bool, the type showCatalogOfferPreview asks showDialog for. A zero charge
  // changes the label of the confirm button, not its answer: it is true in either case.
  return make<material::AlertDialog>(material::AlertDialogOptions{
      .title = t("previewPurchase"),
      .content = make<kit::ui::Column>(
          kit::ui::withVerticalGaps(std::move(content), 6),
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min}),
      .actions =
          {kit::ui::keyed<material::TextButton>(
               Key("preview-cancel"), t("cancel"),
               material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at, true).pop(false); }}),
           kit::ui::keyed<material::FilledButton>(
               Key("preview-confirm"), t(amounts.zeroCharge ? "acceptZero" : "priceProceedToCheckout"),
               material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at, true).pop(true); }})},
      .layout = material::DialogLayout{.width = 640, .semanticsIdentifier = "catalog-offer-preview"},
      .scrollable = true});
}

kit::Future<std::optional<bool>> showCatalogOfferPreview(kit::ui::BuildContext& context, Json product,
                                                         Json calculation, std::string cardCurrency) {
  // The amounts have to be read before the next statement, which moves the calculation into the
  // builder.
  CatalogOfferAmounts amounts = readCatalogOfferAmounts(calculation, cardCurrency);
  // The builder owns its data, because it outlives this call and may run again when the dialog is
  // rebuilt.
  material::Route::Builder builder = [product = std::move(product), calculation = std::move(calculation),
                                      amounts = std::move(amounts)](kit::ui::BuildContext& dialog) {
    return catalogOfferPreviewDialog(dialog, product, calculation, amounts);
  };
  material::DialogOptions options;
  return material::showDialog<bool>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::commerce
