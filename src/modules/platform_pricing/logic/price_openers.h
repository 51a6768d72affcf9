// What the pricing section's openers decide before they show anything: the individual offer's preparation
// (its published version, organization, commercial context, the currency choices and the command), the
// route of a tool offer family (the quick editor or the information dialog), the module scope of a
// surface, the working modules a new module price may name, and the tool search.
//
//   std::optional<IndividualPreparation> prepared = individualPreparation(family, administration);
//   if (prepared) command = prepared->command("EUR", randomRequestId());
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/commerce/platform_owner_module_catalog_projection.h"
#include "src/modules/platform_pricing/logic/pricing_command.h"
#include "src/modules/platform_pricing/logic/pricing_section_model.h"

namespace talvaris::platform_pricing {

class PricingTexts;

struct CurrencyChoice {
  std::string currency;
  std::string label;  // "EUR · 12.50"
};

struct IndividualPreparation {
  std::string organizationId;
  std::string organizationName;
  std::string versionId;
  std::int64_t renewalRevision = 0;
  kit::Json snapshotId;  // as the context states it (text or null)
  std::vector<CurrencyChoice> choices;

  // `organization.offer_prepare` for the organization at its renewal revision.
  PricingCommand command(const std::string& currency, const std::string& requestId) const;
};

// None when the family has no published version or its organization no commercial context; a published
// version without a text `organizationId` or a context without an integer `renewalRevision` is a
// kit::FormatError.
std::optional<IndividualPreparation> individualPreparation(const kit::Json& family,
                                                           const kit::Json& administration);

// The prepared offer's line: the organization's name, " · " and the calculated amount with its currency; a
// reply without a `calculation` of an integer `amountMinor` and a text `currency` is a kit::FormatError.
std::string preparedOfferText(const IndividualPreparation& preparation, const kit::Json& reply,
                              const PricingTexts& texts);

enum class SkuRoute { quickEditor, information };
// Credit packs and capability units of a one-time, recurring or credits billing open the quick editor.
SkuRoute skuRoute(const kit::Json& family);

// "integration" on the extensions surface, "non_integration" on the modules surface, none elsewhere.
std::optional<std::string> moduleScopeOf(PersonalCommerceSurface surface);

// The commercial definitions a new module price may name: catalogue items that are registry modules (not
// presets) and working offers, in catalogue order.
std::vector<std::string> workingModuleKeys(const std::vector<PlatformOwnerModuleCatalogItem>& catalog);

// The tool search: the text, lower-cased, contains the query trimmed and lower-cased.
bool matchesToolSearch(std::string_view text, std::string_view query);

}  // namespace talvaris::platform_pricing
