// The preview of a prepared catalogue offer: price and cadence, version, net and tax, the discount, the
// period or its anchor, the proration, the limits and module sets after payment, and the two answers
// (cancel; accept without charge or continue to payment). Answers true when the owner confirms.
//
//   std::optional<bool> go = co_await showCatalogOfferPreview(context, product, calculation, "PLN");
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/modules/commerce/data/catalog_offer_amounts.h"

namespace talvaris::commerce {

// The dialog for one product row, the calculation the backend prepared and its amounts.
kit::ui::WidgetPtr catalogOfferPreviewDialog(kit::ui::BuildContext& context, const kit::Json& product,
                                             const kit::Json& calculation,
                                             const CatalogOfferAmounts& amounts);

// `cardCurrency` is the currency the product card shows.
kit::Future<std::optional<bool>> showCatalogOfferPreview(kit::ui::BuildContext& context, kit::Json product,
                                                         kit::Json calculation, std::string cardCurrency);

}  // namespace talvaris::commerce
