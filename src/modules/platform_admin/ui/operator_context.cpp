// The operator's gate, captured context, guarded dialog and transient message.
#include "src/modules/platform_admin/ui/operator_context.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/platform_surface_selection.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/workspace/platform_owner_home_page.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {
namespace {

// Ties each operator action to the operator who started it. A capture takes the identity, the
// session epoch, the acting context's revision and the caller's generation, and a later check
// reads the sources afresh and compares. The dialog puts its content under a guard that repeats
// this check, so a question asked under one context is not answered under another. Identity is
// read through the access gate, so a person who loses operator access counts as nobody.
std::optional<ProfileId> operatorIdentity(const ResolvedPlatformContextState& state) {
  if (!platformOwnerHomeAccessAllowed(state)) return std::nullopt;
  // The gate has to come first: std::get throws when the state holds another alternative, so this
  // line relies on the gate refusing every state that is not resolved.
  return std::get<PlatformContextResolved>(state).context.identity().id;
}

}  // namespace

// Compares by equality and not by order: with revision 7 captured, both 8 and 6 are stale. A
// refused gate leaves `now` empty, which never equals the identity held here, so it needs no test
// of its own.
bool OperatorCapture::isCurrent(kit::ui::WidgetRef& ref, std::int64_t currentGeneration) const {
  // Read and not watched, because this also runs in coroutines after an await; a caller that must
  // react to changes watches the sources itself, as the dialog's guard does.
  const std::optional<ProfileId> now = operatorIdentity(ref.read(platformContextResolutionStateProvider));
  return now == identity && sessionEpochIsCurrent(ref, authEpoch) &&
         ref.read(actingContextCoordinatorProvider)->revision() == revision &&
         currentGeneration == generation;
}

// Takes its values without suspending in between, so they describe one moment. Call it before the
// first await of an action, since a later capture would accept a context that changed meanwhile.
std::optional<OperatorCapture> captureOperator(kit::ui::WidgetRef& ref, std::int64_t generation) {
  std::optional<ProfileId> identity = operatorIdentity(ref.read(platformContextResolutionStateProvider));
  if (!identity) return std::nullopt;
  return OperatorCapture{.identity = std::move(*identity),
                         .authEpoch = ref.read(sessionAuthEpochProvider),
                         .revision = ref.read(actingContextCoordinatorProvider)->revision(),
                         .generation = generation};
}

kit::Future<std::optional<bool>> showOperatorDialog(kit::ui::BuildContext& context, OperatorCapture opened,
                                                    kit::ui::WidgetPtr dialog,
                                                    std::function<bool(kit::ui::WidgetRef&)> stillHolds,
                                                    bool barrierDismissible) {
  kit::ui::WidgetPtr guarded = kit::ui::make<shared::dialogs::DialogContextGuard>(
      std::move(dialog), shared::dialogs::DialogContextGuardOptions{
                             .contextMatches =
                                 [opened, stillHolds](kit::ui::WidgetRef& ref) {
                                   // Watched so that the guard looks again when one of
                                   // them changes.
                                   ref.watch(platformContextResolutionStateProvider);
                                   ref.watch(sessionAuthEpochProvider);
                                   // The revision compared by isCurrent is only read, so this
                                   // watch is what makes the guard compare again when the surface
                                   // selection changes.
                                   ref.watch(platformSurfaceSelectionProvider);
                                   // The one-argument isCurrent compares the generation with
                                   // itself, so a new generation of the owner does not close the
                                   // dialog; an owner that needs this passes `stillHolds`. Its
                                   // emptiness is tested first because calling an empty
                                   // std::function throws.
                                   return opened.isCurrent(ref) && (!stillHolds || stillHolds(ref));
                                 },
                             .closeResult = std::any()});
  return kit::ui::material::showDialog<bool>(
      context, std::move(guarded),
      kit::ui::material::DialogOptions{.barrierDismissible = barrierDismissible});
}

void showOperatorMessage(kit::ui::BuildContext& context, const std::string& key) {
  kit::ui::material::ScaffoldMessenger::of(context).showSnackBar(
      {.content = std::string(PlatformAdminTexts::of(context).text(key))});
}

kit::ui::WidgetPtr operatorAccessUnavailable(kit::ui::BuildContext& context) {
  return kit::ui::make<kit::ui::Center>(
      kit::ui::make<kit::ui::Text>(std::string(WorkspaceTexts::ofScope(context).text("accessUnavailable"))));
}

}  // namespace talvaris::platform_admin
