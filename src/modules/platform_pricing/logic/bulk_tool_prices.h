// The bulk tool price editor's draft: the tool offer families it supports (capability units of a
// registered tool's capability, billed once, in credits or per period), one row per family with a copy of
// its newest definition, its PLN price entry or credit cost text and whether it is selected; the payload of
// `tool.prices_batch` (at most 100 selected rows, each a new version with only its price or credit cost
// replaced, against its own family's revision).
//
//   BulkToolPriceDraft draft = BulkToolPriceDraft::open(bulkToolFamilies(administration, registeredKeys));
//   draft.rows[0].selected = true; draft.rows[0].price->amount = "29";
//   kit::Json payload = draft.payload();   // {rows: [...]}, or a PriceFieldError
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/platform_pricing/logic/price_entry.h"

namespace talvaris::platform_pricing {

inline constexpr std::size_t kBulkPriceLimit = 100;

// The supported families in their order, each a copy with `bulkPublicationAllowed`.
std::vector<kit::Json> bulkToolFamilies(const kit::Json& administration,
                                        const std::vector<std::string>& registeredToolKeys);

struct BulkPriceRow {
  kit::Json family;
  kit::Json definition;  // a deep copy of the latest offer
  std::shared_ptr<PriceEntry> price;
  std::string credits;
  bool selected = false;

  bool credit() const;
  bool publicationAllowed() const;
};

struct BulkToolPriceDraft {
  std::vector<BulkPriceRow> rows;
  bool publish = false;

  static BulkToolPriceDraft open(const std::vector<kit::Json>& families);
  kit::Json draftState() const;
  // {rows: [{familyId, code, expectedRevision, publish, definition}]}; PriceFieldError `noSale`, `bulkLimit`,
  // `bulkSelectRows` (field "rows"), `priceCreditsInvalid` ("creditCost") or the price entry's.
  kit::Json payload();
};

}  // namespace talvaris::platform_pricing
