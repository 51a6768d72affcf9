// The tool list, tool prices, credit packs and history limits.
#include "src/modules/platform_pricing/logic/tool_offers.h"

#include <algorithm>
#include <charconv>

#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "kit/text/trim.h"
#include "kit/text/whole_number.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/logic/price_openers.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {
namespace {

// 1024 × 1024. historyInput uses it in two roles, as the bytes in one MiB and as the largest
// number of MiB accepted, so changing it moves both.
constexpr std::int64_t kMebibyte = 1'048'576;

// Missing texts become empty and a missing revision 0. The tool pointer stays null here; toolRows
// sets it once the key is matched to a registry tool.
ToolRow policyRow(const kit::Json& row) {
  return {.toolKey = textAt(row, "toolKey").value_or(""),
          .accessMode = textAt(row, "accessMode").value_or(""),
          .revision = integerAt(row, "revision").value_or(0),
          .installed = flagAt(row, "installed"),
          .publicSaleAllowed = flagAt(row, "publicSaleAllowed")};
}

// Only the exact location "browser" counts as local. "server", "hybrid" and a tool without a
// location all become "unavailable", whatever `anonymous` says. The row points at the given tool
// and does not copy it.
ToolRow registryRow(const RegistryTool& tool) {
  const bool browser = tool.location == "browser";
  return {.toolKey = tool.key,
          .accessMode = !browser         ? "unavailable"
                        : tool.anonymous ? "public_free"
                                         : "account_free",
          .registryOnly = true,
          .localExecution = browser,
          .tool = &tool};
}

std::string nameIn(const std::map<std::string, std::string>& names, const std::string& language) {
  const auto found = names.find(language);
  return found == names.end() ? std::string() : found->second;
}

}  // namespace

// Any other model, including an unknown one, falls through to the one-time title.
std::string billingModelTitleKey(const std::string& billingModel) {
  if (billingModel == "credits") return "quickToolCreditCost";
  return billingModel == "recurring" ? "quickRecurringToolPrice" : "quickToolPrice";
}

// Rows hold pointers into `registry`, so that vector must outlive them and must not be resized
// while they are in use.
std::vector<ToolRow> toolRows(const kit::Json& administration, const std::vector<RegistryTool>& registry) {
  std::vector<ToolRow> policies;
  for (const kit::Json& row : rowsOf(administration["toolExecutionPolicies"])) {
    ToolRow read = policyRow(row);
    // A repeated key overwrites in place, so the order of first appearance is kept: rows A, B, A2
    // with A2 sharing the key of A give A2, B. This order later decides the order of the orphans.
    const auto same = std::find_if(policies.begin(), policies.end(),
                                   [&](const ToolRow& p) { return p.toolKey == read.toolKey; });
    if (same == policies.end()) {
      policies.push_back(std::move(read));
    } else {
      *same = std::move(read);
    }
  }
  std::vector<ToolRow> rows;
  for (const RegistryTool& tool : registry) {
    const auto policy = std::find_if(policies.begin(), policies.end(),
                                     [&](const ToolRow& p) { return p.toolKey == tool.key; });
    if (policy == policies.end()) {
      rows.push_back(registryRow(tool));
    } else {
      // Copied and not moved, because the last loop still compares the toolKey of each policy with
      // the registry; a moved-from key could make a registered tool look like an orphan.
      ToolRow row = *policy;
      row.tool = &tool;
      rows.push_back(std::move(row));
    }
  }
  for (ToolRow& policy : policies) {
    const bool registered = std::any_of(registry.begin(), registry.end(),
                                        [&](const RegistryTool& t) { return t.key == policy.toolKey; });
    if (registered) continue;
    policy.orphan = true;
    // Nothing reads this policy again, so it can be moved out.
    rows.push_back(std::move(policy));
  }
  return rows;
}

// An orphan row has no tool and a tool may lack the language; both give an empty name, and the key
// is still searched.
bool toolRowMatches(const ToolRow& row, const std::string& language, std::string_view query) {
  const std::string name = row.tool == nullptr ? std::string() : nameIn(row.tool->names, language);
  return matchesToolSearch(name, query) || matchesToolSearch(row.toolKey, query);
}

std::string toolStatusLine(const ToolRow& row, const PricingTexts& texts) {
  // The order matters. Registry rows have `installed` false by default, so if this test came later
  // they would be reported as not installed.
  if (row.registryOnly)
    return texts.text(row.localExecution ? "toolRegistryFree" : "toolRegistryBackendMissing");
  if (row.orphan) return texts.text("toolRegistryOrphan");
  // The text key is built from the mode, so "paid" looks up "toolMode_paid"; a new access mode
  // needs a text under such a key.
  const std::string mode = texts.textOrKey("toolMode_" + row.accessMode);
  if (!row.installed) return mode + " · " + texts.text("toolNotInstalled");
  if (!row.publicSaleAllowed) return mode + " · " + texts.text("toolSaleRestricted");
  return mode;
}

// Takes the first version as the newest without sorting, so it relies on the order in which the
// versions were received.
kit::Json latestOffer(const kit::Json& family) {
  const std::vector<kit::Json> versions = rowsOf(family["versions"]);
  return versions.empty() ? kit::Json::object() : mapOf(versions.front()["definition"]);
}

std::vector<std::string> toolCapabilities(const kit::Json& administration, const std::string& toolKey) {
  std::vector<std::string> keys;
  for (const kit::Json& row : rowsOf(administration["capabilities"])) {
    // A row without a toolKey compares unequal to every key and is skipped. A matching row without
    // a capabilityKey still adds an empty entry, which counts in chooseToolPrice.
    if (textAt(row, "toolKey") == toolKey) keys.push_back(textAt(row, "capabilityKey").value_or(""));
  }
  return keys;
}

std::vector<kit::Json> matchingFamilies(const kit::Json& administration, const std::string& capabilityKey,
                                        const std::string& billingModel) {
  std::vector<kit::Json> families;
  for (const kit::Json& family : rowsOf(administration["skuFamilies"])) {
    // Only the latest offer decides: a family whose earlier version sold this capability but whose
    // newest one does not is left out.
    const kit::Json offer = latestOffer(family);
    if (textAt(offer, "kind") == "capability_units" && textAt(offer, "capabilityKey") == capabilityKey &&
        textAt(offer, "billingModel") == billingModel) {
      families.push_back(family);
    }
  }
  return families;
}

std::optional<std::string> toolPriceSummary(const kit::Json& administration, const std::string& toolKey,
                                            bool draft, const PricingTexts& texts) {
  const std::vector<std::string> capabilities = toolCapabilities(administration, toolKey);
  std::vector<std::string> shown;
  for (const kit::Json& family : rowsOf(administration["skuFamilies"])) {
    // Looks at the draft or the published version, not at latestOffer, so a newer draft does not
    // change the published summary.
    const std::optional<kit::Json> version =
        draft ? draftOfferVersion(family) : publishedOfferVersion(family);
    if (!version) continue;
    const kit::Json definition = mapOf((*version)["definition"]);
    if (textAt(definition, "kind") != "capability_units" || textAt(definition, "visibility") != "public")
      continue;
    const std::optional<std::string> capability = textAt(definition, "capabilityKey");
    // A definition without a capability has to be dropped before the search dereferences it.
    if (!capability || std::find(capabilities.begin(), capabilities.end(), *capability) == capabilities.end())
      continue;
    std::string text = offerPriceText(&definition, texts);
    // Duplicates are judged by the finished text, so two families that both read "19.00 PLN" are
    // shown once. Order of first appearance is kept.
    if (std::find(shown.begin(), shown.end(), text) == shown.end()) shown.push_back(std::move(text));
  }
  if (shown.empty())
    return draft ? std::nullopt : std::optional<std::string>(texts.text("offerPriceNotPublished"));
  std::string joined;
  for (const std::string& text : shown) joined += (joined.empty() ? "" : " · ") + text;
  return joined;
}

std::string familyTitle(const kit::Json& family, const PricingTexts& texts) {
  std::optional<kit::Json> version = publishedOfferVersion(family);
  if (!version) version = draftOfferVersion(family);
  // The last fallback. A family with none of the three passes an empty definition on to
  // offerProductName, which then decides the title.
  if (!version) version = withdrawnOfferVersion(family);
  return offerProductName(version ? mapOf((*version)["definition"]) : kit::Json::object(), texts);
}

ToolPriceChoice chooseToolPrice(const kit::Json& administration, const std::string& toolKey,
                                const std::string& billingModel) {
  const std::vector<std::string> capabilities = toolCapabilities(administration, toolKey);
  // The shortcut opens something only when the target is unique. No capability, or two or more,
  // returns the default choice, which is `ambiguous`; so do several matching families below.
  if (capabilities.size() != 1) return {};
  std::vector<kit::Json> families = matchingFamilies(administration, capabilities.front(), billingModel);
  if (families.size() > 1) return {};
  // Nothing is sold under this model yet, so the quick editor opens without a family, to create
  // one for this capability.
  if (families.empty())
    return {.kind = ToolPriceChoice::Kind::quickEditor, .capabilityKey = capabilities.front()};
  // Read before the family is moved into the result. One unit per pack leads to the quick editor,
  // while five units, for example, lead to the `sku` kind.
  const bool quick = editsInQuickEditor(families.front());
  return {.kind = quick ? ToolPriceChoice::Kind::quickEditor : ToolPriceChoice::Kind::sku,
          .family = std::move(families.front()),
          .capabilityKey = capabilities.front()};
}

bool editsInQuickEditor(const kit::Json& family) {
  return latestOffer(family)["unitsPerPack"] == kit::Json(1);
}

// Each count is read once and kept beside its family, so sorting compares plain numbers and does
// not search the versions again.
std::vector<kit::Json> creditPacks(const kit::Json& administration) {
  std::vector<std::pair<std::int64_t, kit::Json>> packs;
  for (const kit::Json& family : rowsOf(administration["skuFamilies"])) {
    const kit::Json offer = latestOffer(family);
    if (textAt(offer, "kind") == "credit_pack")
      packs.emplace_back(integerAt(offer, "unitsPerPack").value_or(0), family);
  }
  // Stable, so packs of equal size stay in the order received: counts 100, 50, 50 become the two
  // 50s in their old order, then 100.
  std::stable_sort(packs.begin(), packs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<kit::Json> sorted;
  for (auto& [units, family] : packs) sorted.push_back(std::move(family));
  return sorted;
}

std::string creditPackText(const kit::Json& definition, const PricingTexts& texts) {
  const std::optional<std::int64_t> units = kit::json::intIfWithin(definition["unitsPerPack"]);
  std::string text = (units ? std::to_string(*units) : std::string()) + " " + texts.text("creditUnits") +
                     " · " + offerPriceText(&definition, texts);
  if (textAt(definition, "billingModel") == "recurring") {
    const kit::Json period = mapOf(definition["period"]);
    const std::optional<std::int64_t> count = integerAt(period, "count");
    const std::optional<std::string> unit = textAt(period, "unit");
    // A period without a known unit shows its count alone.
    text += " · " + (count ? std::to_string(*count) : std::string());
    // The unit itself serves as the text key, so only the two known values are looked up.
    if (unit == "month" || unit == "year") text += " " + texts.text(*unit);
  }
  return text;
}

HistoryLimits historyLimits(const kit::Json& administration, const std::optional<std::string>& personId) {
  const auto read = [](const kit::Json& map) {
    return HistoryLimits{.maxRecords = integerAt(map, "maxRecords").value_or(0),
                         .maxBytes = integerAt(map, "maxBytes").value_or(0),
                         .revision = integerAt(map, "revision").value_or(0)};
  };
  const HistoryLimits defaults = read(mapOf(administration["toolHistoryDefault"]));
  // Must come before the search: with no person, the comparison below would match an override row
  // that lacks a personId.
  if (!personId) return defaults;
  for (const kit::Json& row : rowsOf(administration["toolHistoryOverrides"])) {
    if (textAt(row, "personId") == personId) return read(row);
  }
  HistoryLimits inherited = defaults;
  // The limits are inherited but the revision is not. It belongs to the default row, and passing
  // it on would make it look like the revision of an override this person does not have.
  inherited.revision = 0;
  return inherited;
}

// Dividing by a power of two loses nothing while the byte count is below 2^53. 1572864 bytes give
// "1.5".
std::string mibText(std::int64_t bytes) {
  const double mebibytes = static_cast<double>(bytes) / static_cast<double>(kMebibyte);
  char buffer[64];
  // Fixed format avoids an exponent for small values: a single byte prints as
  // 0.00000095367431640625, which fits the buffer easily.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, mebibytes, std::chars_format::fixed).ptr;
  std::string text(buffer, end);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::optional<std::pair<std::int64_t, std::int64_t>> historyInput(std::string_view records,
                                                                  std::string_view mebibytes) {
  const std::optional<std::int64_t> count = kit::text::typedWholeNumber(records, 18);
  if (!count || *count > 1'000'000) return std::nullopt;
  std::string typed(kit::text::trim(mebibytes));
  // A comma is read as the decimal sign and never as a thousands separator: "1,5" is one and a
  // half, and "1,024" is a little over one MiB, not 1024.
  std::replace(typed.begin(), typed.end(), ',', '.');
  const std::optional<kit::Decimal> amount = kit::Decimal::tryParse(typed);
  // Checking the range before multiplying keeps the product at or below 2^40 bytes, far inside a
  // 64-bit integer.
  if (!amount || *amount < kit::Decimal(0) || *amount > kit::Decimal(kMebibyte)) return std::nullopt;
  const std::optional<std::int64_t> bytes =
      (*amount * kit::Decimal(kMebibyte)).rounded(0, kit::RoundingMode::halfUp).toInt64();
  if (!bytes) return std::nullopt;
  return std::make_pair(*count, *bytes);
}

std::string accountLabel(const std::string& firstName, const std::string& lastName, const std::string& email,
                         const PricingTexts& texts) {
  // Trimming the joined text covers each case at once: with one part missing the joining space
  // disappears, and with both missing nothing is left, so the fallback text is used.
  std::string name(kit::text::trim(firstName + " " + lastName));
  if (name.empty()) name = texts.text("toolHistoryUnnamed");
  return name + " · " + email;
}

}  // namespace talvaris::platform_pricing
