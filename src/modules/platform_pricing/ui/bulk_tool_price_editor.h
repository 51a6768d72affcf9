// BulkToolPriceEditor: the dialog on the pricing editor frame that changes the PLN prices or credit costs of
// many tool offer families at once: one tick box per supported family (its price control or credit cost
// shown while ticked), the publication tick box, and Save, which hands the batch to `onPersist`. Typing
// in a row rebuilds that row only.
//
//   showDialog<Json>(context, make<BulkToolPriceEditor>(bulkToolFamilies(data, keys), persist),
//                    DialogOptions{.barrierDismissible = false});
#pragma once

#include <memory>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

namespace talvaris::platform_pricing {

class BulkToolPriceEditor final : public kit::ui::StatefulWidget {
 public:
  BulkToolPriceEditor(std::vector<kit::Json> families, SaveCallback onPersist)
      : families(std::move(families)), onPersist(std::move(onPersist)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::vector<kit::Json> families;
  const SaveCallback onPersist;
};

}  // namespace talvaris::platform_pricing
