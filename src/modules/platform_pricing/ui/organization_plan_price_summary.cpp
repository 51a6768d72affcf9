// The organization prices of one base plan.
#include "src/modules/platform_pricing/ui/organization_plan_price_summary.h"

#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {

using namespace kit::ui::widget_names;

// Lists the organization prices that belong to one base plan, walking the price families in the
// administration data. A family counts when one of its versions carries the plan's id and preset
// version; its published version and then its draft are each turned into a block of text lines. A
// published version with public visibility is also looked up in the public offer versions
// provider, which decides whether its limits can be previewed. The lines collect in one column,
// and a single fallback text stands there when no family belongs to the plan.
WidgetPtr OrganizationPlanPriceSummary::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const PricingTexts texts = PricingTexts::of(context);
  const std::string presetVersion = plan.presetVersionId ? plan.presetVersionId->value() : std::string();
  // Both ids have to agree, so a price made for the same plan id under another preset version is
  // left out.
  const auto matches = [&](const kit::Json& version) {
    return textAt(version, "basePlanId") == plan.id.value() &&
           textAt(version, "presetVersionId") == presetVersion;
  };
  WidgetList column;
  const auto block = [&](const kit::Json& version, bool published) {
    const kit::Json definition = mapOf(version["definition"]);
    const std::optional<std::int64_t> revision = kit::json::intIfWithin(version["revision"]);
    kit::ui::TextStyle label = material::Theme::of(context).textTheme.labelLarge;
    column.push_back(
        make<kit::ui::Text>(texts.text(published ? "offerCurrentPrice" : "offerUnpublishedDraft") + " · " +
                                texts.text("version") + " " + (revision ? std::to_string(*revision) : "—"),
                            kit::ui::TextOptions{.style = label}));
    std::string line = offerPriceText(&definition, texts);
    // A free price has no billing cadence to add.
    if (textAt(definition, "chargeMode") != "free") {
      line += " · " + commerce::commerceBillingCadence(texts.language(), definition);
    }
    column.push_back(make<kit::ui::Text>(line));
    const std::optional<std::string> id = version["id"].isString() ? textAt(version, "id") : std::nullopt;
    // Drafts and non-public versions end here, so the provider below is watched only when a block
    // needs its answer.
    if (!published || textAt(definition, "visibility") != "public" || !id) return;
    const auto& pairs = ref.watch(commerce::publicOfferVersionsProvider);
    if (pairs.isLoading()) {
      column.push_back(make<material::LinearProgressIndicator>());
      return;
    }
    if (!pairs.hasValue()) {
      column.push_back(make<kit::ui::Text>(texts.text("offerPresetReadFailed")));
      return;
    }
    const std::optional<PresetVersionId> preset = PresetVersionId::from(presetVersion);
    const std::optional<PriceVersionId> price = PriceVersionId::from(*id);
    // The catalogue is asked for the exact pair of preset version and price version; an id that
    // does not parse counts as not listed.
    if (!preset || !price || !pairs.requireValue().contains({.preset = *preset, .price = *price})) {
      column.push_back(make<kit::ui::Text>(texts.text("priceNotPubliclyVisible")));
      return;
    }
    WidgetList limits;
    const kit::Json limitMap = mapOf(definition["limits"]);
    for (const auto& [key, labelKey] :
         {std::pair{"maxUsers", "priceAccessAccounts"}, std::pair{"maxEmployees", "priceWorkerCards"},
          std::pair{"maxCustomers", "maxCustomers"}, std::pair{"maxDevices", "maxDevices"}}) {
      // An absent key gives no line, while a present key without a readable integer is shown as
      // unlimited. A map holding just maxUsers 5 gives one line ending in "5".
      if (!limitMap.contains(key)) continue;
      const std::optional<std::int64_t> value = kit::json::intIfWithin(limitMap[key]);
      limits.push_back(make<kit::ui::Text>(texts.text(labelKey) + ": " +
                                           (value ? std::to_string(*value) : texts.text("unlimited"))));
    }
    column.push_back(kit::ui::keyed<material::ExpansionTile>(
        Key("plan-price-public-" + *id), texts.text("pricePublicPreview"), std::move(limits)));
  };
  bool any = false;
  for (const kit::Json& family : rowsOf(administration["organizationPriceFamilies"])) {
    bool belongs = false;
    for (const kit::Json& version : rowsOf(family["versions"])) belongs = belongs || matches(version);
    if (!belongs) continue;
    any = true;
    // Tested again because the family may have matched through another of its versions while the
    // published one belongs to a different plan.
    if (std::optional<kit::Json> published = publishedOfferVersion(family);
        published && matches(*published)) {
      block(*published, true);
    }
    if (std::optional<kit::Json> draft = draftOfferVersion(family); draft && matches(*draft))
      block(*draft, false);
  }
  if (!any) column.push_back(make<kit::ui::Text>(texts.text("offerPriceNotPublished")));
  return shared::controls::spacedColumn(std::move(column), 4);
}

}  // namespace talvaris::platform_pricing
