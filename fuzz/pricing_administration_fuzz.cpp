// The pricing administration reply from any JSON: the offer lists of every surface, the family versions
// and price texts of each card, the requested price, and an organization price draft opened from each
// family and saved. Each reader maps the value or refuses it with a FormatError; a draft's save may also
// refuse an incomplete draft with a StateError. The same reply read as the currency settings (the policy
// form opened, its definition built) and as a conversion preview, the preset base price rows opened as
// drafts, and each individual offer's preparation; the tool rows, summaries, credit packs and history
// limits, and each tool family in the quick and the bulk editor.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/platform_pricing/logic/bulk_tool_prices.h"
#include "src/modules/platform_pricing/logic/currency_policy.h"
#include "src/modules/platform_pricing/logic/editor_fields.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/logic/organization_offer_lists.h"
#include "src/modules/platform_pricing/logic/organization_price_draft.h"
#include "src/modules/platform_pricing/logic/preset_base_price.h"
#include "src/modules/platform_pricing/logic/price_openers.h"
#include "src/modules/platform_pricing/logic/quick_tool_offer.h"
#include "src/modules/platform_pricing/logic/tool_offers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace {

using namespace talvaris::platform_pricing;

template <class Read>
void refusedOnlyAsFormatError(Read read) {
  try {
    read();
  } catch (const kit::FormatError&) {
  } catch (const kit::StateError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  static const PricingTexts texts("en");
  refusedOnlyAsFormatError([&] {
    PricingData pricing;
    pricing.administration = mapOf(*reply);
    for (PersonalCommerceSurface surface :
         {PersonalCommerceSurface::organizationModules, PersonalCommerceSurface::organizationIntegrations,
          PersonalCommerceSurface::presetPrices, PersonalCommerceSurface::individualPrices}) {
      const OfferLists lists =
          offerLists(pricing, surface, std::make_pair(std::string("i-1"), std::string("org-1")));
      for (const auto& [preset, families] : lists.variantGroups) (void)families.size();
    }
    (void)requestedPriceAction(pricing.administration, {.moduleKey = "devices"});
    for (const kit::Json& family : rowsOf(pricing.administration["organizationPriceFamilies"])) {
      for (const auto& version :
           {publishedOfferVersion(family), draftOfferVersion(family), withdrawnOfferVersion(family)}) {
        if (!version) continue;
        const kit::Json definition = mapOf((*version)["definition"]);
        (void)offerPriceText(&definition, texts);
        (void)offerProductName(definition, texts);
      }
      refusedOnlyAsFormatError([&] {
        if (auto preparation = individualPreparation(family, pricing.administration)) {
          (void)preparation->command("EUR", "r");
          (void)preparedOfferText(*preparation, pricing.administration, texts);
        }
      });
      refusedOnlyAsFormatError([&] {
        OrganizationPriceDraft draft = OrganizationPriceDraft::open(
            {.family = family, .administration = pricing.administration, .requestId = [] {
               return std::string("r");
             }});
        (void)draftSnapshot(draft.draftState());
        (void)draft.payload();
      });
    }
  });
  refusedOnlyAsFormatError([&] {
    CurrencyPolicyForm form = CurrencyPolicyForm::open(mapOf(*reply)["currencySettings"]);
    EditorFields fields;
    form.registerInputs(fields);
    (void)form.definition(fields);
  });
  refusedOnlyAsFormatError([&] {
    const CurrencyPreview preview = readCurrencyPreview(*reply);
    (void)kit::intl::formatAmount(preview.amount, "en", kOfferNumberShown);
  });
  refusedOnlyAsFormatError([&] {
    for (const kit::Json& row : rowsOf(mapOf(*reply)["presetBasePrices"])) {
      PresetBasePriceDraft draft = PresetBasePriceDraft::open("pv-1", row);
      (void)draftSnapshot(draft.draftState());
      refusedOnlyAsFormatError([&] { (void)draft.payload(); });
    }
  });
  // The tools and credits surfaces: the tool rows, their lines and summaries, the shortcut, the credit
  // packs, the history limits, and each tool family opened in the quick and the bulk editor and saved.
  refusedOnlyAsFormatError([&] {
    const kit::Json administration = mapOf(*reply);
    const std::vector<RegistryTool> registry{{.key = "sheet_metal", .location = "server"},
                                             {.key = "static_qr", .anonymous = true, .location = "browser"}};
    for (const ToolRow& row : toolRows(administration, registry)) {
      (void)toolStatusLine(row, texts);
      (void)toolRowMatches(row, "en", "dxf");
      (void)toolPriceSummary(administration, row.toolKey, false, texts);
      (void)toolPriceSummary(administration, row.toolKey, true, texts);
      (void)chooseToolPrice(administration, row.toolKey, "one_time");
    }
    for (const kit::Json& family : creditPacks(administration))
      (void)creditPackText(latestOffer(family), texts);
    (void)historyLimits(administration, std::string("p-1"));
    for (const kit::Json& family : rowsOf(administration["skuFamilies"])) {
      refusedOnlyAsFormatError([&] {
        const kit::Json offer = latestOffer(family);
        QuickToolOfferDraft draft =
            QuickToolOfferDraft::open({.family = family,
                                       .administration = administration,
                                       .capabilityKey = textAt(offer, "capabilityKey"),
                                       .billingModel = textAt(offer, "billingModel").value_or(""),
                                       .creditPack = textAt(offer, "kind") == "credit_pack",
                                       .requestId = [] { return std::string("r"); }});
        EditorFields fields;
        fields.set("units", draft.initialUnits());
        fields.set("periodCount", draft.initialPeriodCount());
        fields.set("creditCost", draft.initialCreditCost());
        (void)draftSnapshot(draft.draftState(fields));
        if (!draft.saveRefusal()) (void)draft.payload(fields);
      });
    }
    BulkToolPriceDraft bulk = BulkToolPriceDraft::open(bulkToolFamilies(administration, {"sheet_metal"}));
    for (BulkPriceRow& row : bulk.rows) row.selected = true;
    (void)draftSnapshot(bulk.draftState());
    (void)bulk.payload();
  });
  return 0;
}
