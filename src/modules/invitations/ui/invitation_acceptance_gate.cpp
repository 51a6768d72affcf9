// The invitation entry gate.
#include "src/modules/invitations/ui/invitation_acceptance_gate.h"

#include "kit/text/trim.h"
#include "kit/ui/key.h"
#include "src/app/auth/login_page.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/invitations/invitation_activation_repository.h"
#include "src/modules/invitations/ui/invitation_acceptance_page.h"
#include "src/modules/invitations/ui/invitation_activation_page.h"

namespace talvaris::invitations {

using namespace kit::ui;

// Decides which invitation screen the entry shows and when its state must start again. The
// material is chosen first: own "  " with remembered " abc " gives "abc", and if both are blank
// the gate's own value comes back untrimmed. A missing user leads to login or activation, a
// present one to the acceptance page. That page's key combines the person, the epoch and a
// material counter, so a change in one of them replaces the page's state.
std::optional<std::string> invitationGateMaterial(const std::optional<std::string>& own,
                                                  const std::optional<std::string>& remembered) {
  for (const std::optional<std::string>* candidate : {&own, &remembered}) {
    if (!*candidate) continue;
    std::string_view trimmed = kit::text::trim(**candidate);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return own;
}

namespace {

class InvitationAcceptanceGateState final : public ConsumerState<InvitationAcceptanceGate> {
 public:
  WidgetPtr build(BuildContext&) override {
    WidgetRef& r = ref();
    const std::optional<AppUser> user = r.watch(currentUserProvider);
    const std::optional<std::string> remembered = r.watch(invitationExistingAccountMaterialProvider);
    const std::optional<std::string> chosen = invitationGateMaterial(widget().material, remembered);
    if (!user) {
      // Watched, so choosing to continue with an existing account swaps the activation page for
      // the login page. After sign-in, the remembered material carries the invitation over.
      if (r.watch(invitationContinueAsExistingAccountProvider)) return make<LoginPage>();
      return make<InvitationActivationPage>(chosen);
    }
    const int epoch = r.watch(sessionAuthEpochProvider);
    // One page per person, material and session. The material (possibly a one-time code) never goes into
    // the key: a new material counts up instead.
    if (!seen_ || chosen != lastMaterial_) {
      seen_ = true;
      lastMaterial_ = chosen;
      ++materialGeneration_;
    }
    // Person p1 in epoch 3 with the first material gives "invitation-entry:p1:3:1"; a second
    // material changes only the last number.
    const std::string identity = "invitation-entry:" + user->id.value() + ":" + std::to_string(epoch) + ":" +
                                 std::to_string(materialGeneration_);
    return keyed<InvitationAcceptancePage>(Key(identity), chosen, widget().onOrganizationOpened);
  }

 private:
  bool seen_ = false;
  std::optional<std::string> lastMaterial_;
  std::int64_t materialGeneration_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> InvitationAcceptanceGate::createState() const {
  return std::make_unique<InvitationAcceptanceGateState>();
}

}  // namespace talvaris::invitations
