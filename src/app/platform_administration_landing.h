// PlatformAdministrationLanding: which area of the platform administration to open, bound to the
// profile that chose it; and its controller.
//
//   container.read(talvaris::platformAdministrationLandingProvider.notifier())
//       ->select(profileId, talvaris::PlatformAdministrationSection::offer);
#pragma once
#include <optional>
#include <string>

#include "kit/state/notifier_provider.h"

namespace talvaris {

enum class PlatformAdministrationSection { organizations, offer, operations };

class PlatformAdministrationLanding {
 public:
  // A KernelArgumentError "profileId nie może być pusty" for a blank profile id.
  PlatformAdministrationLanding(const std::string& profileId, PlatformAdministrationSection section);

  const std::string& profileId() const { return profileId_; }
  PlatformAdministrationSection section() const { return section_; }
  bool appliesTo(const std::string& profileId) const;

  friend bool operator==(const PlatformAdministrationLanding&,
                         const PlatformAdministrationLanding&) = default;

 private:
  std::string profileId_;  // trimmed, not empty
  PlatformAdministrationSection section_;
};

class PlatformAdministrationLandingController final
    : public kit::Notifier<std::optional<PlatformAdministrationLanding>> {
 public:
  PlatformAdministrationLandingController() { setState(std::nullopt); }
  using kit::Notifier<std::optional<PlatformAdministrationLanding>>::state;
  void select(const std::string& profileId, PlatformAdministrationSection section);
  // Empties the state only when the stored landing belongs to this profile.
  void clear(const std::string& profileId);
};

// Lives for the whole run.
extern const kit::NotifierProvider<PlatformAdministrationLandingController>
    platformAdministrationLandingProvider;

}  // namespace talvaris
