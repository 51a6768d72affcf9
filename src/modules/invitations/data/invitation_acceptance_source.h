// The invitation acceptance's backend: preview and accept an access invitation for the signed-in identity
// over two RPCs, refusals and unreadable replies as the service's failure.
//
//   auto source = ref.read(talvaris::invitations::accessInvitationAcceptanceSourceProvider);
//   AccessInvitationAcceptancePreview preview = co_await source->preview(material);
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/state/provider.h"
#include "src/invitations/invitation_outcomes.h"

namespace kit::backend {
class Client;
}

namespace talvaris::invitations {

enum class AccessInvitationFailureReason { service };

// The invitation service could not be asked, refused, or did not answer in time.
class AccessInvitationLookupFailure : public kit::StateError {
 public:
  explicit AccessInvitationLookupFailure(AccessInvitationFailureReason reason)
      : kit::StateError("Invitation service failure"), reason(reason) {}
  const AccessInvitationFailureReason reason;
};

// An acceptance for the same person in the same session is already in flight.
class AccessInvitationAcceptanceBusy : public kit::StateError {
 public:
  AccessInvitationAcceptanceBusy() : kit::StateError("Invitation acceptance in flight") {}
};

inline constexpr std::chrono::seconds kInvitationAcceptanceTimeLimit{12};

class AccessInvitationAcceptanceSource {
 public:
  virtual ~AccessInvitationAcceptanceSource() = default;
  // A refusal or an unreadable reply is AccessInvitationLookupFailure; other errors pass through.
  virtual kit::Future<AccessInvitationAcceptancePreview> preview(std::string material) = 0;
  virtual kit::Future<AccessInvitationAcceptanceResult> accept(std::string material) = 0;
};

class SupabaseAccessInvitationAcceptanceSource final : public AccessInvitationAcceptanceSource {
 public:
  explicit SupabaseAccessInvitationAcceptanceSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<AccessInvitationAcceptancePreview> preview(std::string material) override;
  kit::Future<AccessInvitationAcceptanceResult> accept(std::string material) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

extern const kit::Provider<std::shared_ptr<AccessInvitationAcceptanceSource>>
    accessInvitationAcceptanceSourceProvider;

}  // namespace talvaris::invitations
