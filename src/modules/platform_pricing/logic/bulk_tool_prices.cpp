// The bulk tool price draft.
#include "src/modules/platform_pricing/logic/bulk_tool_prices.h"

#include <algorithm>

#include "kit/json/readers.h"
#include "kit/text/whole_number.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/logic/tool_offers.h"

namespace talvaris::platform_pricing {

// Builds the bulk price batch in three steps: pick the families that can be edited, open one row
// for each, and turn the selected rows into a payload. The first step stamps a publication flag on
// its copy of the family, and the last step reads it back through the row. The payload checks the
// selection as a whole before it builds an entry, and a refusal throws, so no partial batch is
// returned.
std::vector<kit::Json> bulkToolFamilies(const kit::Json& administration,
                                        const std::vector<std::string>& registeredToolKeys) {
  const std::vector<kit::Json> capabilities = rowsOf(administration["capabilities"]);
  std::vector<std::string> supported;
  for (const kit::Json& row : capabilities) {
    const std::optional<std::string> tool = textAt(row, "toolKey");
    if (tool &&
        std::find(registeredToolKeys.begin(), registeredToolKeys.end(), *tool) != registeredToolKeys.end())
      supported.push_back(textAt(row, "capabilityKey").value_or(""));
  }
  std::vector<kit::Json> families;
  for (const kit::Json& family : rowsOf(administration["skuFamilies"])) {
    const kit::Json offer = latestOffer(family);
    const std::optional<std::string> capability = textAt(offer, "capabilityKey");
    const std::optional<std::string> billing = textAt(offer, "billingModel");
    // An absent kind or billing model compares unequal to every text, so a family whose offer
    // lacks either is left out.
    if (textAt(offer, "kind") != "capability_units" || !capability ||
        std::find(supported.begin(), supported.end(), *capability) == supported.end() ||
        (billing != "one_time" && billing != "credits" && billing != "recurring"))
      continue;
    // All rows of the capability are asked, whichever tool they name, and one that is both enabled
    // and open to public sale is enough. This does not filter: the family is listed either way and
    // only its publication is barred.
    const bool sellable = std::any_of(capabilities.begin(), capabilities.end(), [&](const kit::Json& row) {
      return textAt(row, "capabilityKey") == capability && flagAt(row, "enabled") &&
             flagAt(row, "publicSaleAllowed");
    });
    families.push_back(kit::JsonObjectBuilder(family).set("bulkPublicationAllowed", sellable).build());
  }
  return families;
}

bool BulkPriceRow::credit() const {
  return textAt(definition, "billingModel") == "credits";
}

bool BulkPriceRow::publicationAllowed() const {
  return flagAt(family, "bulkPublicationAllowed");
}

BulkToolPriceDraft BulkToolPriceDraft::open(const std::vector<kit::Json>& families) {
  BulkToolPriceDraft draft;
  for (const kit::Json& family : families) {
    BulkPriceRow row{.family = family, .definition = latestOffer(family)};
    // The starting point when the definition has no PLN price, so that the row still gets an entry
    // to edit. Otherwise the first PLN price is taken and other currencies are passed over.
    kit::Json stored = kit::Json::object({{"currency", "PLN"}});
    for (const kit::Json& price : rowsOf(row.definition["prices"])) {
      if (textAt(price, "currency") == "PLN") {
        stored = price;
        break;
      }
    }
    // The entry is held by a shared pointer, so a copy of the row or of the draft shares it: an
    // edit through one copy shows in the other.
    row.price = std::make_shared<PriceEntry>(PriceEntry::from(stored));
    row.price->deriveBasis();
    const std::optional<std::int64_t> cost = kit::json::intIfWithin(row.definition["creditCost"]);
    row.credits = cost ? std::to_string(*cost) : std::string();
    draft.rows.push_back(std::move(row));
  }
  return draft;
}

kit::Json BulkToolPriceDraft::draftState() const {
  kit::JsonArrayBuilder states;
  // Unselected rows are included too, so an edit to one of them also changes the state.
  for (const BulkPriceRow& row : rows) {
    states.push(kit::Json::object(
        {{"selected", row.selected}, {"price", row.price->draftState()}, {"credits", row.credits}}));
  }
  return kit::Json::object({{"publish", publish}, {"rows", std::move(states).build()}});
}

kit::Json BulkToolPriceDraft::payload() {
  std::vector<BulkPriceRow*> selected;
  for (BulkPriceRow& row : rows) {
    if (row.selected) selected.push_back(&row);
  }
  // The order decides which refusal is thrown. With 101 selected rows of which one is barred,
  // publishing gives noSale and not publishing gives bulkLimit. With nothing selected any_of is
  // false, so the empty selection still gets its own key.
  if (publish && std::any_of(selected.begin(), selected.end(),
                             [](const BulkPriceRow* row) { return !row->publicationAllowed(); }))
    throw commerce::PriceFieldError("noSale", "rows");
  if (selected.size() > kBulkPriceLimit) throw commerce::PriceFieldError("bulkLimit", "rows");
  if (selected.empty()) throw commerce::PriceFieldError("bulkSelectRows", "rows");
  kit::JsonArrayBuilder entries;
  for (BulkPriceRow* row : selected) {
    // Starts from the stored definition, so members not set below, such as the names, go along
    // unchanged.
    kit::JsonObjectBuilder definition(row->definition);
    definition.set("currencyPolicy", "global_pln_v1");
    if (row->credit()) {
      // The text is parsed only here, so a row can hold unfinished input until then. 1 and 1000000
      // pass, while "0", "1.5", an empty text and "1000001" are refused, and the first bad row
      // stops the batch.
      const std::optional<std::int64_t> cost = kit::text::typedWholeNumber(row->credits, 7);
      if (!cost || *cost < 1 || *cost > 1'000'000)
        throw commerce::PriceFieldError("priceCreditsInvalid", "creditCost");
      definition.set("creditCost", *cost);
    } else {
      // Replaces the whole list: a stored EUR price beside the PLN one is not part of the new
      // version.
      definition.set("prices", kit::Json::array({priceInput(*row->price, false)}));
    }
    entries.push(kit::Json::object({{"familyId", row->family["id"]},
                                    {"code", row->family["code"]},
                                    {"expectedRevision", row->family["revision"]},
                                    {"publish", publish},
                                    {"definition", definition.build()}}));
  }
  return kit::Json::object({{"rows", std::move(entries).build()}});
}

}  // namespace talvaris::platform_pricing
