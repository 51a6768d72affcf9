// The preset base price draft.
#include "src/modules/platform_pricing/logic/preset_base_price.h"

#include "src/modules/platform_pricing/logic/offer_readers.h"

namespace talvaris::platform_pricing {

// Finds the stored base price row of a preset version, turns it into an editable draft and turns
// the draft back into a command payload. Control runs from the row lookup to `open`, then through
// edits of the two entries to `payload`, which hands them to `priceInput` for checking. Copies of
// a draft share both entries through their pointers, while the two flags belong to each copy.
std::optional<kit::Json> presetBasePriceRow(const kit::Json& administration,
                                            const std::string& presetVersionId) {
  for (const kit::Json& row : rowsOf(administration["presetBasePrices"])) {
    if (textAt(row, "presetVersionId") == presetVersionId) return row;
  }
  return std::nullopt;
}

PresetBasePriceDraft PresetBasePriceDraft::open(std::string presetVersionId,
                                                const std::optional<kit::Json>& current) {
  // Both entries are created below whatever the row holds, since `draftState` and `payload`
  // dereference them without a null check.
  PresetBasePriceDraft draft{.presetVersionId = std::move(presetVersionId)};
  const kit::Json row = current ? mapOf(*current) : kit::Json::object();
  const kit::Json price = mapOf(row["price"]);
  draft.price = std::make_shared<PriceEntry>(price.empty() ? PriceEntry::pln() : PriceEntry::from(price));
  const std::optional<kit::Money> amount = price.empty() ? std::nullopt : priceAmountOf(price);
  // A stored price of zero opens as free; a row without a price has no amount and opens as not
  // free.
  draft.free = amount && amount->isZero();
  const kit::Json& annual = row["annualPrice"];
  draft.annualEnabled = annual.isObject();
  draft.annual =
      std::make_shared<PriceEntry>(annual.isObject() ? PriceEntry::from(annual) : PriceEntry::pln());
  // Null counts as no annual price, while text or a number in its place is refused.
  if (!annual.isNull() && !annual.isObject()) throw kit::FormatError("annualPrice must be a map");
  return draft;
}

std::int64_t PresetBasePriceDraft::expectedRevision(const std::optional<kit::Json>& current) {
  return current ? integerAt(*current, "revision").value_or(0) : 0;
}

kit::Json PresetBasePriceDraft::draftState() const {
  return kit::Json::object({{"price", price->draftState()},
                            {"free", free},
                            {"annual", annual->draftState()},
                            {"annualEnabled", annualEnabled}});
}

kit::Json PresetBasePriceDraft::payload() {
  kit::Json monthly = free ? kit::Json() : priceInput(*price);
  // An annual entry that is switched off goes out as null and is not checked, so leftover text in
  // it cannot block the save.
  kit::Json yearly = free || !annualEnabled ? kit::Json() : priceInput(*annual);
  return kit::Json::object({{"preset_version_id_input", presetVersionId},
                            {"free_input", free},
                            {"price_input", std::move(monthly)},
                            {"annual_price_input", std::move(yearly)}});
}

}  // namespace talvaris::platform_pricing
