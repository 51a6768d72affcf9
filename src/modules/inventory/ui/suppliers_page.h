// The fourth inventory tab: the global suppliers offered to the organization (read only) with their
// search; a row's "View parts" hands the supplier to the catalogue tab.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/inventory/data/supplier_refusals.h"
#include "src/modules/inventory/model/supplier.h"

namespace talvaris::inventory {

using ShowSupplierParts = std::function<void(const Supplier&)>;

class SuppliersTable final : public kit::ui::ConsumerWidget {
 public:
  explicit SuppliersTable(ShowSupplierParts onShowParts) : onShowParts(std::move(onShowParts)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ShowSupplierParts onShowParts;
};

class SuppliersPage final : public kit::ui::ConsumerWidget {
 public:
  explicit SuppliersPage(ShowSupplierParts onShowParts) : onShowParts(std::move(onShowParts)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ShowSupplierParts onShowParts;
};

}  // namespace talvaris::inventory
