// OfferProductCard: the expandable card of one priced product (a price family, a catalogue module, a preset
// group, a tool): title with its icon, a description of at most two lines, a status line, the current and
// the unpublished draft price, and the content shown when expanded. Its expansion is kept in the page's
// storage under its element key, else under its title, so a reload of the list keeps it.
//
//   make<OfferProductCard>(OfferProductCardOptions{.title = "Flota", .currentPrice = "49.00 PLN",
//                                                  .storageKey = "organization-price-f-1"});
#pragma once

#include <optional>
#include <string>

#include "kit/ui/basic_layout.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"

namespace talvaris::platform_pricing {

struct OfferProductCardOptions {
  std::string title;
  std::optional<std::string> description{};
  std::optional<std::string> statusLine{};
  kit::ui::WidgetPtr processingBadge{};
  std::optional<std::string> currentPrice{};
  std::optional<std::string> draftPrice{};
  std::string icon = "widgets";
  kit::ui::WidgetList expanded{};
  // The card's element key; empty: the title keeps the expansion.
  std::string storageKey{};
};

class OfferProductCard final : public kit::ui::StatefulWidget {
 public:
  explicit OfferProductCard(OfferProductCardOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OfferProductCardOptions options;
};

}  // namespace talvaris::platform_pricing
