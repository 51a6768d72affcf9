// What every platform operator screen shares: the operator gate, one captured value of who acts under
// which session and acting context (with the owner's own generation) and whether it still holds, the
// dialog that closes once it no longer holds, and the transient message whose text is looked up in the
// language shown when it appears.
//
//   std::optional<OperatorCapture> opened = captureOperator(ref(), generation_);
//   std::optional<bool> yes = co_await showOperatorDialog(context(), *opened, make<AppConfirmDialog>(...));
//   if (yes == true && opened->isCurrent(ref(), generation_)) ...;
//   showOperatorMessage(context(), "adminOrgStatusUpdated");
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::platform_admin {

struct OperatorCapture {
  ProfileId identity;
  int authEpoch = 0;
  std::int64_t revision = 0;    // of the acting context
  std::int64_t generation = 0;  // the owner's own (a screen's life, a load)

  // The same operator is still resolved, under the same session and acting context, and `generation` is
  // still the captured one.
  bool isCurrent(kit::ui::WidgetRef& ref, std::int64_t currentGeneration) const;
  bool isCurrent(kit::ui::WidgetRef& ref) const { return isCurrent(ref, generation); }
};

// The operator gate: none unless the platform context is resolved and its identity holds "platform_owner".
std::optional<OperatorCapture> captureOperator(kit::ui::WidgetRef& ref, std::int64_t generation = 0);

// Shows `dialog` over DialogContextGuard: once `opened` no longer holds (another person, a new session, a
// switch of the acting context), or `stillHolds` (when given) answers false, the dialog's content goes and
// it closes with no result. Unless `barrierDismissible`, a tap outside it does not close it.
kit::Future<std::optional<bool>> showOperatorDialog(kit::ui::BuildContext& context, OperatorCapture opened,
                                                    kit::ui::WidgetPtr dialog,
                                                    std::function<bool(kit::ui::WidgetRef&)> stillHolds = {},
                                                    bool barrierDismissible = true);

// A snack bar (not kept open) with the PlatformAdminTexts text of `key` in the language shown now.
void showOperatorMessage(kit::ui::BuildContext& context, const std::string& key);

// The centred "Brak dostępu" of a screen whose gate refuses.
kit::ui::WidgetPtr operatorAccessUnavailable(kit::ui::BuildContext& context);

}  // namespace talvaris::platform_admin
