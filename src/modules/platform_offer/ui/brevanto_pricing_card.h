// The offer tab's specialist category: the desktop product's access card and its pricing.
// - BrevantoAccessSettings: one collapsed section "Talvaris Brevanto" holding BrevantoOrganizationPricing;
//   collapsing it lets the authoring read go, so expanding reads again;
// - BrevantoOrganizationPricing: the subscriptions section over brevantoPriceAuthoringProvider: a
//   progress line, the error row with its refresh, or the tier chips and the variant list;
// - BrevantoPriceAuthoring: one row per variant with "Edytuj cenę" and the add button, each opening the
//   variant editor while the card still holds, and reloading after a confirmed save;
// - ProductPriceEditor: the variant editor dialog (closes with true after a save).
//
//   make<BrevantoAccessSettings>();
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/platform_offer/logic/brevanto_pricing.h"

namespace talvaris::platform_offer {

class BrevantoAccessSettings final : public kit::ui::StatelessWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
};

class BrevantoOrganizationPricing final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

class BrevantoPriceAuthoring final : public kit::ui::StatelessWidget {
 public:
  BrevantoPriceAuthoring(kit::Json authoring, ProductPriceCalls calls, std::function<void()> onSaved)
      : authoring(std::move(authoring)), calls(std::move(calls)), onSaved(std::move(onSaved)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const kit::Json authoring;
  const ProductPriceCalls calls;
  const std::function<void()> onSaved;
};

class ProductPriceEditor final : public kit::ui::StatefulWidget {
 public:
  ProductPriceEditor(kit::Json authoring, std::optional<kit::Json> entry, ProductPriceCalls calls)
      : authoring(std::move(authoring)), entry(std::move(entry)), calls(std::move(calls)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::Json authoring;
  const std::optional<kit::Json> entry;
  const ProductPriceCalls calls;
};

}  // namespace talvaris::platform_offer
