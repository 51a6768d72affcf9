// The page of one workspace route: the detail routes' fingerprint check, then the module route gate around
// the page the registry holds (or the not-in-this-build page).
#pragma once
#include <optional>

#include "kit/ui/consumer.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {

// Whether the details of `moduleKey` may open: the active organization's fingerprint when the person may
// use the module's workspace screen; none otherwise.
std::optional<ActiveOrganizationContextFingerprint> workspaceDetailFingerprint(kit::ui::WidgetRef& ref,
                                                                               const ModuleKey& moduleKey);

class WorkspaceRoutePage final : public kit::ui::ConsumerWidget {
 public:
  WorkspaceRoutePage(const WorkspaceRouteDefinition& route, WorkspaceRouteArguments arguments,
                     WorkspacePageBuilder page)
      : route(route), arguments(std::move(arguments)), page(std::move(page)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;

  const WorkspaceRouteDefinition& route;
  const WorkspaceRouteArguments arguments;
  const WorkspacePageBuilder page;  // empty: the area is not in this build
};

// "/organization-setup": the owner's business details (the page a module binds, built afresh for every
// context snapshot); anyone else reads that only the owner can change the settings.
class OrganizationSetupPage final : public kit::ui::ConsumerWidget {
 public:
  explicit OrganizationSetupPage(WorkspacePageBuilder ownerPage, WorkspaceRouteArguments arguments)
      : ownerPage(std::move(ownerPage)), arguments(std::move(arguments)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkspacePageBuilder ownerPage;
  const WorkspaceRouteArguments arguments;
};

// A route whose page this build does not hold: the area's name and a sentence saying so.
class WorkspacePageNotInBuild final : public kit::ui::StatelessWidget {
 public:
  explicit WorkspacePageNotInBuild(std::string title) : title(std::move(title)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string title;
};

// A page with a back button to `backLocation` and "Szczegóły są niedostępne.".
class WorkspaceDetailUnavailablePage final : public kit::ui::StatelessWidget {
 public:
  explicit WorkspaceDetailUnavailablePage(std::string backLocation) : backLocation(std::move(backLocation)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string backLocation;
};

}  // namespace talvaris
