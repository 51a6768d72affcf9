// The worker page's account identity section.
#include "src/modules/workforce/ui/worker_account_identity_section.h"

#include "src/modules/parties/ui/party_identity_verification_section.h"

namespace talvaris::workforce {

// Hands the worker's party and organization to the shared identity verification section and
// settles one thing itself: whether it may be edited. That takes an active worker and a yes from
// the write provider, asked with archive false. The provider is watched, so a change of right
// rebuilds the section. The contribution further down builds this widget from what the worker page
// passes in.
kit::ui::WidgetPtr WorkerAccountIdentitySection::build(kit::ui::BuildContext&,
                                                       kit::ui::WidgetRef& ref) const {
  const bool writable =
      worker.active && ref.watch(workforceCanWriteProvider({.archive = false, .scope = scope}));
  return kit::ui::make<parties::PartyIdentityVerificationSection>(
      parties::PartyIdentityVerificationSectionOptions{.party = worker.party,
                                                       .organizationId = worker.organizationId,
                                                       .onChanged = onChanged,
                                                       .readOnly = !writable});
}

WorkerDetailsSection workerAccountIdentitySection() {
  return WorkerDetailsSection{
      .key = "worker_account_identity",
      .slot = WorkerDetailsSlot::account,
      .sortOrder = 200,
      .builder = [](kit::ui::BuildContext&, const OrganizationWorker& worker, const WorkforceScope& scope,
                    std::function<void()> onChanged) -> kit::ui::WidgetPtr {
        // Both epochs and the worker id go into the key, as in
        // "worker-account-identity|3|7|<worker id>", so another worker or a new epoch gives a
        // different key.
        const std::string key = "worker-account-identity|" + std::to_string(scope.epoch) + "|" +
                                std::to_string(scope.snapshot.epoch) + "|" + worker.workerId.value();
        return kit::ui::keyed<WorkerAccountIdentitySection>(kit::ui::Key(key), worker, scope,
                                                            std::move(onChanged));
      }};
}

}  // namespace talvaris::workforce
