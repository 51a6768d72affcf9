// The tools and credits surfaces apart from their screens: the tool rows merged from the product's tool
// registry and the backend's execution policies, each row's status line and search test, a tool's
// capabilities and offer families, the price summaries, what the choose-price shortcut opens, the credit
// packs and their texts, and the account history limits (current limits, the MiB text, the exact check).
//
//   std::vector<ToolRow> rows = toolRows(administration, registryTools);
//   std::optional<std::string> draft = toolPriceSummary(administration, rows[0].toolKey, true, texts);
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::platform_pricing {

class PricingTexts;

inline constexpr const char* kToolAccessModes[] = {"unavailable", "public_free", "account_free", "paid"};
inline constexpr const char* kToolBillingModels[] = {"one_time", "credits", "recurring"};

// The title key of a billing model's price (quickToolPrice, quickToolCreditCost, quickRecurringToolPrice).
std::string billingModelTitleKey(const std::string& billingModel);

// One tool of the product's registry, as the tool list reads it.
struct RegistryTool {
  std::string key;
  // Display names by language ("pl", "en", "de"); an empty text when the tool has none.
  std::map<std::string, std::string> names{};
  std::map<std::string, std::string> descriptions{};
  bool anonymous = false;  // the manifest allows anonymous runs
  // Where its processing profile of this product version runs: none without a profile.
  std::optional<std::string> location{};  // "browser", "server", "hybrid"
};

// One card of the tool list: a policy row as received, a registry row, or an orphan policy row.
struct ToolRow {
  std::string toolKey;
  std::string accessMode;
  std::int64_t revision = 0;
  bool installed = false;
  bool publicSaleAllowed = false;
  bool registryOnly = false;
  bool localExecution = false;  // registry rows: the processing runs in the browser
  bool orphan = false;
  const RegistryTool* tool = nullptr;  // none for an orphan row
};

// Registry tools in registry order (policy row, else a registry row with its derived mode), then the
// policy rows no registry tool has, as orphans; a later policy row of a key replaces an earlier one.
std::vector<ToolRow> toolRows(const kit::Json& administration, const std::vector<RegistryTool>& registry);
// The search: the tool's name in `language`, failing that its key (matchesToolSearch).
bool toolRowMatches(const ToolRow& row, const std::string& language, std::string_view query);
// The card's status line.
std::string toolStatusLine(const ToolRow& row, const PricingTexts& texts);

// The definition of the family's newest version, an empty object without versions.
kit::Json latestOffer(const kit::Json& family);
// The capability keys of the tool, in list order.
std::vector<std::string> toolCapabilities(const kit::Json& administration, const std::string& toolKey);
// The families whose latest offer is "capability_units" of the capability and billing model.
std::vector<kit::Json> matchingFamilies(const kit::Json& administration, const std::string& capabilityKey,
                                        const std::string& billingModel);
// The price texts of public versions (drafts or published) of the tool's capability offers, each once,
// joined by " · "; none for drafts without any, `offerPriceNotPublished` for published ones.
std::optional<std::string> toolPriceSummary(const kit::Json& administration, const std::string& toolKey,
                                            bool draft, const PricingTexts& texts);
// The title of a family: the product name of its published, else draft, else withdrawn version.
std::string familyTitle(const kit::Json& family, const PricingTexts& texts);

// What the choose-price shortcut opens for a billing model.
struct ToolPriceChoice {
  enum class Kind { quickEditor, sku, ambiguous };
  Kind kind = Kind::ambiguous;
  std::optional<kit::Json> family{};
  std::string capabilityKey{};
};
ToolPriceChoice chooseToolPrice(const kit::Json& administration, const std::string& toolKey,
                                const std::string& billingModel);
// The quick editor edits a tool family directly when its latest offer sells one unit per purchase.
bool editsInQuickEditor(const kit::Json& family);

// The credit-pack families by their latest offer's `unitsPerPack` (a missing count as 0), stable.
std::vector<kit::Json> creditPacks(const kit::Json& administration);
// "100 credits · 49.00 PLN" and, recurring, " · 1 Month".
std::string creditPackText(const kit::Json& definition, const PricingTexts& texts);

// History limits of one scope.
struct HistoryLimits {
  std::int64_t maxRecords = 0;
  std::int64_t maxBytes = 0;
  std::int64_t revision = 0;
};
// The default (no person), the person's override, or the default at revision 0.
HistoryLimits historyLimits(const kit::Json& administration, const std::optional<std::string>& personId);
// Bytes in MiB as the shortest text of the exact quotient, ".0" for whole numbers (104857600: "100.0").
std::string mibText(std::int64_t bytes);
// Records 0..1,000,000 and MiB 0..1,048,576 (decimal text, "," as "."), converted to bytes exactly and
// rounded half away from zero; none when either is invalid.
std::optional<std::pair<std::int64_t, std::int64_t>> historyInput(std::string_view records,
                                                                  std::string_view mebibytes);
// An account's label: "First Last", else `toolHistoryUnnamed` ("Bez nazwy" in every language), then " · "
// and the e-mail.
std::string accountLabel(const std::string& firstName, const std::string& lastName, const std::string& email,
                         const PricingTexts& texts);

}  // namespace talvaris::platform_pricing
