// PlatformAdministrationLanding: which area of the platform administration to open, bound to the
// profile that chose it; and its controller.
//
//   container.read(talvaris::platformAdministrationLandingProvider.notifier())
//       ->select(profileId, talvaris::PlatformAdministrationSection::offer);
#pragma once
#include <optional>

#include "kit/state/notifier_provider.h"
#include "src/core/ids.h"

namespace talvaris {

enum class PlatformAdministrationSection { organizations, offer, operations };

class PlatformAdministrationLanding {
 public:
  PlatformAdministrationLanding(const ProfileId& profileId, PlatformAdministrationSection section);

  const ProfileId& profileId() const { return profileId_; }
  PlatformAdministrationSection section() const { return section_; }
  bool appliesTo(const ProfileId& profileId) const;

  friend bool operator==(const PlatformAdministrationLanding&,
                         const PlatformAdministrationLanding&) = default;

 private:
  ProfileId profileId_;
  PlatformAdministrationSection section_;
};

class PlatformAdministrationLandingController final
    : public kit::Notifier<std::optional<PlatformAdministrationLanding>> {
 public:
  PlatformAdministrationLandingController() { setState(std::nullopt); }
  using kit::Notifier<std::optional<PlatformAdministrationLanding>>::state;
  void select(const ProfileId& profileId, PlatformAdministrationSection section);
  // Empties the state only when the stored landing belongs to this profile.
  void clear(const ProfileId& profileId);
};

// Lives for the whole run.
extern const kit::NotifierProvider<PlatformAdministrationLandingController>
    platformAdministrationLandingProvider;

}  // namespace talvaris
