// PriceInputFields: the one price entry control of the pricing editors. It edits a PriceEntry in place
// (amount, gross or net, tax exemption, rate), shows the entry's last refusal under the input it names,
// a live net, tax and gross preview while the entry is complete, and tells its owner of every change. Key
// it by the entry's identity (`priceInputKey`), so another entry gets a fresh control.
//
//   keyed<PriceInputFields>(priceInputKey(*entry), PriceInputFieldsOptions{.price = entry});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/key.h"
#include "kit/ui/state.h"
#include "src/modules/platform_pricing/logic/price_entry.h"

namespace talvaris::platform_pricing {

struct PriceInputFieldsOptions {
  std::shared_ptr<PriceEntry> price;
  std::optional<std::string> label{};  // none: "Amount (PLN)"
  bool allowZero = false;
  std::function<void()> onChanged{};
};

class PriceInputFields final : public kit::ui::StatefulWidget {
 public:
  explicit PriceInputFields(PriceInputFieldsOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PriceInputFieldsOptions options;
};

kit::ui::Key priceInputKey(const PriceEntry& entry);

}  // namespace talvaris::platform_pricing
