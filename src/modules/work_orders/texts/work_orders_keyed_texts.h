// WorkOrdersTexts: the texts of the work orders' screens, with the known failure sentences of their stores,
// read by key with the rules of KeyedStrings (strict keys, composed keys falling back, Polish for "pl",
// German for "de", English for any other language). The rows are in work_orders_keyed_texts.inc.
//
//   talvaris::work_orders::WorkOrdersTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::work_orders {

class WorkOrdersTexts final : public KeyedStrings {
 public:
  explicit WorkOrdersTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static WorkOrdersTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static WorkOrdersTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> workOrdersKeyedTextTable();

}  // namespace talvaris::work_orders
