// The organization's module catalogue page ("/module-catalog"): the owner browses the offer (availability,
// commercial model and terms of each module), finds modules by describing a problem, reads a module's terms
// in a details dialog and starts an acquisition request on the maker's public web site. A read-only
// preview: it orders nothing and changes no entitlement.
//
//   make<talvaris::module_catalog::TalvarisModuleCatalogPage>()
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris::module_catalog {

// Columns of the offer grid for an available width: 3 from 1080, 2 from 700, else 1.
int catalogGridColumns(double width);

class TalvarisModuleCatalogPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::module_catalog
