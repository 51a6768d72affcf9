// Adding and editing a part: the source dialog (catalogue part or custom part), the part form with its
// four sections, the form's rules, and the signed stock change cell of the movements table.
//
//   WidgetPtr choice = make<PartSourceDialog>();
//   auto source = co_await showDialog<PartCreationSource>(context, choice);
//   showPartFormDialog(context, source->localPart, source->globalPart, save);
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/intl/money_format.h"
#include "kit/money/decimal.h"
#include "kit/state/list_load.h"
#include "kit/time/date_time.h"
#include "kit/ui/consumer.h"
#include "src/modules/inventory/model/global_inventory_part.h"
#include "src/modules/inventory/model/inventory_category.h"
#include "src/modules/inventory/model/part.h"
#include "src/modules/inventory/model/stock_movement.h"
#include "src/modules/inventory/model/supplier.h"

namespace talvaris::inventory {

// The source dialog's answer; both unset: a new custom part.
struct PartCreationSource {
  std::optional<GlobalInventoryPart> globalPart;
  std::optional<Part> localPart;
};

// The form's rules: the Polish sentence of a refused entry (InventoryTexts keys), none when it passes.
std::optional<std::string> partRequiredRule(const std::string& text);
std::optional<std::string> partNonNegativeIntegerRule(const std::string& text);
std::optional<std::string> partNonNegativePriceRule(const std::string& text);
// A price as the form opens it: its shortest decimal text, a whole number with one decimal ("12.0").
inline constexpr kit::intl::AmountFormat kPartPriceInput{.minFractionDigits = 1};

// A reference chosen in the form (a category's or a supplier's id): what the part stored, and whether the
// user picked another.
template <class Id>
struct PartReferenceChoice {
  std::optional<Id> stored;
  std::optional<Id> selected;
  bool changedByUser = false;
};

// The id a save sends: the user's choice when it is still listed; the stored one unless a successfully
// loaded list no longer holds it (a list that failed or is still loading keeps it).
template <class Id>
std::optional<Id> savedPartReference(const PartReferenceChoice<Id>& choice, const std::vector<Id>& listed,
                                     kit::LoadPhase listStatus) {
  const auto holds = [&listed](const std::optional<Id>& id) {
    return id && std::find(listed.begin(), listed.end(), *id) != listed.end();
  };
  if (choice.changedByUser) return holds(choice.selected) ? choice.selected : std::nullopt;
  if (!choice.stored) return std::nullopt;
  if (listStatus == kit::LoadPhase::ready && !holds(choice.stored)) return std::nullopt;
  return choice.stored;
}

// The texts of the form's fields.
struct PartFormEntries {
  std::string name, sku, manufacturer, unit, minimumStock, purchasePrice, sellingPrice;
  std::string storageLocation, barcode, qrCode, description;
};

// The values a valid form saves; an edit keeps the part's catalogue link and its supplier text.
NewPart partFromForm(const std::optional<Part>& edited, const std::optional<GlobalInventoryPart>& globalPart,
                     const PartFormEntries& entries, std::optional<InventoryCategoryId> categoryId,
                     std::optional<SupplierId> globalSupplierId);

// Gets the values: the caller adds them as a new part or takes them over onto the edited one
// (withPartValues).
using PartSaveCallback = std::function<kit::Future<void>(NewPart)>;

class PartSourceDialog final : public kit::ui::StatefulWidget {
 public:
  PartSourceDialog() = default;
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

class PartFormDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  PartFormDialog(std::optional<Part> part, std::optional<GlobalInventoryPart> globalPart,
                 PartSaveCallback onSave)
      : part(std::move(part)), globalPart(std::move(globalPart)), onSave(std::move(onSave)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<Part> part;
  const std::optional<GlobalInventoryPart> globalPart;
  const PartSaveCallback onSave;
};

// Shows the part form; completes when it closes.
kit::Future<void> showPartFormDialog(kit::ui::BuildContext& context, std::optional<Part> part,
                                     std::optional<GlobalInventoryPart> globalPart, PartSaveCallback onSave);

// "+5" in the primary colour, "−3" (U+2212) and "−0" in the error colour, bold.
class QuantityChange final : public kit::ui::StatelessWidget {
 public:
  explicit QuantityChange(std::int64_t change) : change(change) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::int64_t change;
};
// The text of a stock change in the language's decimal pattern.
std::string quantityChangeText(std::int64_t change, const std::string& language);

}  // namespace talvaris::inventory
