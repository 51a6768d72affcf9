// GlobalPartsBrowserDialog: the offered catalogue parts with a search by name, number, manufacturer and
// category; each entry offers "Add to my inventory", or "Edit part" for a part the organization holds.
// It answers a GlobalPartSelection, or nothing when closed.
//
//   WidgetPtr browser = make<GlobalPartsBrowserDialog>();
//   auto chosen = co_await showDialog<GlobalPartSelection>(context, browser);
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/inventory/logic/global_inventory_parts.h"
#include "src/modules/inventory/model/global_inventory_part.h"

namespace talvaris::inventory {

// True for an empty query, else when the lower-cased query is in the name, number, manufacturer or
// category (not the supplier).
bool globalPartMatchesBrowserSearch(const GlobalInventoryPart& part, const std::string& query);

class GlobalPartsBrowserDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  GlobalPartsBrowserDialog() = default;
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The catalogue part's summary: its name and the number, manufacturer, category and unit lines.
class GlobalPartDetails final : public kit::ui::StatelessWidget {
 public:
  explicit GlobalPartDetails(GlobalInventoryPart part) : part(std::move(part)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const GlobalInventoryPart part;
};

}  // namespace talvaris::inventory
