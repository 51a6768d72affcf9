// The renewal section below the catalogue's products: the recurring contracts with the payment provider's
// view of their renewal, the paid periods of independent add-ons, the renewal selection dialog and the
// confirmation that ends automatic renewals.
//
//   catalogRenewalSection(context, {.catalog = catalog, .contracts = rows, .busy = busy, .onRenewal = ...});
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"

namespace talvaris::commerce {

class OrganizationCommerceTexts;

struct CatalogRenewalSectionOptions {
  kit::Json catalog;
  kit::Json contracts = kit::Json::array();
  kit::Json addonAccess = kit::Json::array();
  bool busy = false;
  std::function<void()> onRenewal{};
  std::function<void(const kit::Json& contract)> onCancel{};
};
kit::ui::WidgetPtr catalogRenewalSection(kit::ui::BuildContext& context,
                                         const CatalogRenewalSectionOptions& options);

// The status lines of a contract's provider state, ending with the rights note.
std::vector<std::string> providerStatusLines(const OrganizationCommerceTexts& strings,
                                             const kit::Json& contract);
// The provider ends the renewals: cancel at period end, or an ended status.
bool providerEnded(const kit::Json& contract);

// The licensed keys, then the excluded ones not already listed, without repeats.
std::vector<std::string> renewalModuleList(const kit::Json& catalog);

// The excluded keys the owner saved (sorted ascending), or none when cancelled.
kit::Future<std::optional<std::vector<std::string>>> showRenewalSelection(kit::ui::BuildContext& context,
                                                                          kit::Json catalog);
// True when the owner confirms ending the automatic renewals.
kit::Future<std::optional<bool>> confirmRenewalCancel(kit::ui::BuildContext& context);

}  // namespace talvaris::commerce
