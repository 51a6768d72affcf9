// FinanceDialogGuard: the content of every finance dialog. It shows the content while the scope the
// dialog was opened under is current; at the first change of session or active organization (even one
// that flips back before the next frame) it hides the content and, after the frame, removes its own
// dialog route without a result, which every finance caller treats as a cancellation.
//
//   showDialog<bool>(context, [scope](BuildContext&) {
//     return make<FinanceDialogGuard>(scope, make<FinanceDraftDialog>(...)); });
#pragma once

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/modules/finance/logic/finance_providers.h"

namespace talvaris::finance {

class FinanceDialogGuard final : public kit::ui::ConsumerWidget {
 public:
  FinanceDialogGuard(FinanceScope scope, kit::ui::WidgetPtr child)
      : scope(std::move(scope)), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const FinanceScope scope;
  const kit::ui::WidgetPtr child;
};

}  // namespace talvaris::finance
