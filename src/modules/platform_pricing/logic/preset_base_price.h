// The base price of one preset version: the row of `presetBasePrices` it opens from (a monthly price,
// optionally an explicit annual one, or free), its draft state and the payload of
// `commerce.preset_base_price`. Switching to free keeps what was typed; a free save checks no entry.
//
//   PresetBasePriceDraft draft = PresetBasePriceDraft::open(versionId, currentRow);
//   draft.price->amount = "199";
//   kit::Json payload = draft.payload();   // or a PriceFieldError of the entry concerned
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "src/modules/platform_pricing/logic/price_entry.h"

namespace talvaris::platform_pricing {

// The first row of the administration's `presetBasePrices` for the preset version, none without one.
std::optional<kit::Json> presetBasePriceRow(const kit::Json& administration,
                                            const std::string& presetVersionId);

struct PresetBasePriceDraft {
  std::string presetVersionId;
  std::shared_ptr<PriceEntry> price;
  std::shared_ptr<PriceEntry> annual;
  bool free = false;
  bool annualEnabled = false;

  // A wrong JSON type in the row is a kit::FormatError.
  static PresetBasePriceDraft open(std::string presetVersionId, const std::optional<kit::Json>& current);
  // The expected revision of the command: the row's, 0 without a row.
  static std::int64_t expectedRevision(const std::optional<kit::Json>& current);

  kit::Json draftState() const;
  // {preset_version_id_input, free_input, price_input, annual_price_input}; the monthly entry is checked
  // before the annual one.
  kit::Json payload();
};

}  // namespace talvaris::platform_pricing
