// The registry lookup panel: the registry fetch (GUS, CEIDG) offered for a new or existing organization
// party, shown locked since the registries are not active yet, with the helpers the registry screens
// share (dates, failure texts, request ids and the step-up before a resolution).
//
//   make<talvaris::parties::PartyRegistryLookupPanel>(PartyRegistryLookupPanelOptions{.organizationId =
//   org});
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/modules/parties/model/party_registry_state.h"

namespace talvaris::parties {

// The date-time in local time, medium date with hours and minutes ("yMMMd" then "Hm").
std::string registryDate(std::string_view languageCode, const kit::DateTime& time);
// "partyRegistry" + the code for a PartyRegistryFailure, "partyRegistryUnconfirmed" for anything else.
std::string registryFailureKey(const std::exception_ptr& error);

// The multi-factor step-up asked for before a registry resolution; true only when it succeeded. Until the
// identity dialog is bound it answers false, so nothing is resolved without a second factor.
using PartyRegistryStepUp = std::function<kit::Future<bool>(kit::ui::BuildContext&)>;
extern const kit::Provider<PartyRegistryStepUp> partyRegistryVerificationProvider;

struct PartyRegistryLookupPanelOptions {
  std::optional<OrganizationId> organizationId{};
  std::optional<PartyRef> existingRef{};
  std::optional<PartyRegistryState> existingState{};
  std::function<void()> onSelected{};  // never called: no fetch takes place
};

class PartyRegistryLookupPanel final : public kit::ui::ConsumerWidget {
 public:
  explicit PartyRegistryLookupPanel(PartyRegistryLookupPanelOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const PartyRegistryLookupPanelOptions options;
};

// The locked form: provider, country, identifier type and number, pre-filled from an existing state.
class RegistryLookupForm final : public kit::ui::StatefulWidget {
 public:
  RegistryLookupForm(std::optional<PartyRef> existingRef, std::optional<PartyRegistryState> existingState)
      : existingRef(std::move(existingRef)), existingState(std::move(existingState)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<PartyRef> existingRef;
  const std::optional<PartyRegistryState> existingState;
};

}  // namespace talvaris::parties
