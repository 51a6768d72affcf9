// ServiceRequestDialogContextGuard: a service-request dialog (or the details page) inside the shared
// dialog context guard for the organization context, context snapshot and sign-in session it was opened
// under; at the first change of any of them the content is hidden for good and a dialog's route closes.
// ServiceRequestCancelConfirmDialog: the confirmation of one cancellation, which runs it through the
// opener's callback and shows the outcome.
//
//   showDialog<bool>(context, [fp, title, confirm](BuildContext&) {
//     return make<ServiceRequestDialogContextGuard>(fp, make<ServiceRequestCancelConfirmDialog>(title,
//     confirm));
//   }, {.barrierDismissible = false});
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/core/write_outcome.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::service_requests {

class ServiceRequestDialogContextGuard final : public kit::ui::ConsumerStatefulWidget {
 public:
  // Without a snapshot or an epoch, the current ones are taken when the guard is created.
  ServiceRequestDialogContextGuard(ActiveOrganizationContextFingerprint fingerprint, kit::ui::WidgetPtr child,
                                   std::optional<ActiveOrganizationContextSnapshot> snapshot = std::nullopt,
                                   std::optional<int> authEpoch = std::nullopt)
      : fingerprint(std::move(fingerprint)),
        child(std::move(child)),
        snapshot(std::move(snapshot)),
        authEpoch(authEpoch) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ActiveOrganizationContextFingerprint fingerprint;
  const kit::ui::WidgetPtr child;
  const std::optional<ActiveOrganizationContextSnapshot> snapshot;
  const std::optional<int> authEpoch;
};

// The message key of a result (a ServiceRequestsTexts key); none for success.
std::optional<std::string> serviceRequestCancelMessageKey(WriteOutcome result);

class ServiceRequestCancelConfirmDialog final : public kit::ui::StatefulWidget {
 public:
  using Confirm = std::function<kit::Future<WriteOutcome>()>;
  ServiceRequestCancelConfirmDialog(std::string title, Confirm confirm)
      : title(std::move(title)), confirm(std::move(confirm)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string title;
  const Confirm confirm;
};

}  // namespace talvaris::service_requests
