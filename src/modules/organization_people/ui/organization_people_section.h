// OrganizationPeopleSection: the owner's list of the organization's people and its invitations on the
// settings page, with the member edit dialog (relationship and capabilities, saved as a compare-and-set)
// and the confirmed withdrawal of a pending invitation. The module keys the edit dialog offers come from
// organizationInviteConfigurationSourceProvider. Everything is bound
// to the active-organization snapshot it was read under: late results are dropped, and a dialog whose
// origin is no longer current refuses to save. For anybody but an owner it is an empty box.
//
//   make<OrganizationPeopleSection>()   // inside a ProviderScope, under a Scaffold
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/people/organization_people.h"

namespace talvaris::organization_people {

struct OrganizationPeopleInviteRequest {
  OrganizationId organizationId;
  std::string organizationName{};
  ActiveOrganizationContextSnapshot snapshot{};
};

// Opens the person invite dialog and completes with its close value: a recipient e-mail when the
// inviter chose to manage somebody who already belongs to the organization. None bound: no invite button.
using OrganizationPeopleInviteAction = std::function<kit::Future<std::optional<std::string>>(
    kit::ui::BuildContext&, OrganizationPeopleInviteRequest)>;
extern const kit::Provider<OrganizationPeopleInviteAction> organizationPeopleInviteActionProvider;

struct OrganizationPeopleModuleKeys {
  std::set<std::string> configured{};
  std::set<std::string> enabled{};
};

// The member edit dialog (relationship and capabilities); the section opens it under a context guard.
struct EditDialogArguments {
  OrganizationPersonRecord record;
  OrganizationPeopleModuleKeys keys{};
  ProfileId profileId;
  OrganizationId organizationId;
  ActiveOrganizationContextSnapshot origin{};
};

class MemberCapabilitiesEditDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit MemberCapabilitiesEditDialog(EditDialogArguments arguments) : arguments(std::move(arguments)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const EditDialogArguments arguments;
};

// The confirmation of an operation bound to the snapshot it was opened under: yes only while that
// snapshot is current.
class OriginBoundConfirmDialog final : public kit::ui::ConsumerWidget {
 public:
  OriginBoundConfirmDialog(ActiveOrganizationContextSnapshot origin, std::string title, std::string message,
                           std::string confirmLabel)
      : origin(std::move(origin)),
        title(std::move(title)),
        message(std::move(message)),
        confirmLabel(std::move(confirmLabel)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ActiveOrganizationContextSnapshot origin;
  const std::string title;
  const std::string message;
  const std::string confirmLabel;
};

class OrganizationPeopleSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  OrganizationPeopleSection() = default;
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::organization_people
