// The openers' decisions.
#include "src/modules/platform_pricing/logic/price_openers.h"

#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {

// Reads the administration's JSON and decides what a pricing opener may offer. For an individual
// offer the path is family, published version, organization, commercial context, and then the
// currency choices; the resulting preparation later builds the command and words the reply. A link
// that is simply absent yields no preparation, whereas one that exists but is malformed throws.
// The remaining functions are independent decisions that keep no state.
PricingCommand IndividualPreparation::command(const std::string& currency,
                                              const std::string& requestId) const {
  return {.name = "organization.offer_prepare",
          .target = organizationId,
          .expectedRevision = renewalRevision,
          .payload = kit::Json::object({{"organization_id_input", organizationId},
                                        {"price_version_id_input", versionId},
                                        {"currency_input", currency},
                                        {"expected_snapshot_id_input", snapshotId},
                                        {"request_id_input", requestId}})};
}

std::optional<IndividualPreparation> individualPreparation(const kit::Json& family,
                                                           const kit::Json& administration) {
  const std::optional<std::string> publishedId = textAt(family, "publishedVersionId");
  std::optional<kit::Json> published;
  for (const kit::Json& version : rowsOf(family["versions"])) {
    // The check on `publishedId` matters because two empty optionals compare equal: without it, a
    // version lacking an id would match a family that has published nothing.
    if (publishedId && textAt(version, "id") == publishedId) {
      published = version;
      break;
    }
  }
  if (!published) return std::nullopt;
  const std::optional<std::string> organizationId = textAt(*published, "organizationId");
  if (!organizationId) throw kit::FormatError("a published individual offer without its organization");
  for (const kit::Json& context : rowsOf(administration["organizationCommercialContexts"])) {
    // The wanted id is known to be set here, so a context without a text `organizationId` is
    // passed over.
    if (textAt(context, "organizationId") != organizationId) continue;
    const std::optional<std::int64_t> renewal = integerAt(context, "renewalRevision");
    // The command sends this number as its expected revision, so it is required and not replaced
    // by a default.
    if (!renewal) throw kit::FormatError("a commercial context without its renewal revision");
    IndividualPreparation preparation{.organizationId = *organizationId,
                                      .organizationName = textAt(context, "name").value_or(""),
                                      .versionId = *publishedId,
                                      .renewalRevision = *renewal,
                                      .snapshotId = context["currentSnapshotId"]};
    for (const kit::Json& price : rowsOf(mapOf((*published)["definition"])["prices"])) {
      const std::optional<OfferPrice> listed = offerPriceOf(price);
      // One unreadable price stops the whole preparation, so a choice is not silently left out of
      // the list.
      if (!listed) throw kit::FormatError("a price without its currency or amount");
      preparation.choices.push_back(
          {listed->currency, listed->currency + " · " + kit::intl::formatAmount(listed->amount, "")});
    }
    return preparation;
  }
  // The published version is in order, but no context belongs to its organization.
  return std::nullopt;
}

std::string preparedOfferText(const IndividualPreparation& preparation, const kit::Json& reply,
                              const PricingTexts&) {
  // The amount comes from the reply and not from `choices`, since the reply may state a different
  // one than the listed price.
  const std::optional<OfferPrice> calculation = offerPriceOf(mapOf(mapOf(reply)["calculation"]));
  if (!calculation) throw kit::FormatError("a prepared offer without its calculation");
  return preparation.organizationName + " · " + kit::intl::formatAmount(calculation->amount, "") + " " +
         calculation->currency;
}

SkuRoute skuRoute(const kit::Json& family) {
  const std::vector<kit::Json> versions = rowsOf(family["versions"]);
  // Only the first listed version decides. A family without versions gets an empty definition, in
  // which neither text is found, and so routes to the information dialog.
  const kit::Json offer = versions.empty() ? kit::Json::object() : mapOf(versions.front()["definition"]);
  const std::optional<std::string> kind = textAt(offer, "kind");
  const std::optional<std::string> billing = textAt(offer, "billingModel");
  const bool quickKind = kind == "capability_units" || kind == "credit_pack";
  const bool quickBilling = billing == "one_time" || billing == "recurring" || billing == "credits";
  // Both must match: "capability_units" with "usage" billing still opens the information dialog.
  return quickKind && quickBilling ? SkuRoute::quickEditor : SkuRoute::information;
}

std::optional<std::string> moduleScopeOf(PersonalCommerceSurface surface) {
  if (surface == PersonalCommerceSurface::organizationIntegrations) return "integration";
  if (surface == PersonalCommerceSurface::organizationModules) return "non_integration";
  return std::nullopt;
}

std::vector<std::string> workingModuleKeys(const std::vector<PlatformOwnerModuleCatalogItem>& catalog) {
  std::vector<std::string> keys;
  for (const PlatformOwnerModuleCatalogItem& item : catalog) {
    // The four conditions hold together; an item with a commercial definition is still left out
    // when it is a preset or its offer is not a working one.
    if (item.isModule && !item.isPreset && item.hasCommercialDefinition && item.isWorkingOffer())
      keys.push_back(item.key);
  }
  return keys;
}

bool matchesToolSearch(std::string_view text, std::string_view query) {
  const std::string wanted = kit::text::toLower(kit::text::trim(query));
  // An empty or blank query becomes empty text, which is found at position 0, so it matches every
  // text. Blanks inside the query stay and must occur in the text too.
  return kit::text::toLower(text).find(wanted) != std::string::npos;
}

}  // namespace talvaris::platform_pricing
