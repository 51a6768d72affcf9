// PlatformSurfaceSelection: the person's explicit choice of surface (personal account, organization or
// platform administration), bound to one profile; a choice of another profile never applies.
//
//   container.read(talvaris::platformSurfaceSelectionProvider.notifier())
//       ->select(talvaris::PlatformSurfaceKind::organization, profileId);
#pragma once
#include <optional>

#include "kit/state/notifier_provider.h"
#include "src/core/ids.h"

namespace talvaris {

enum class PlatformSurfaceKind { personalAccount, organization, platformAdministration };

class PlatformSurfaceSelection {
 public:
  PlatformSurfaceSelection(const ProfileId& profileId, PlatformSurfaceKind kind);

  const ProfileId& profileId() const { return profileId_; }
  PlatformSurfaceKind kind() const { return kind_; }
  bool appliesTo(const ProfileId& profileId) const;

  friend bool operator==(const PlatformSurfaceSelection&, const PlatformSurfaceSelection&) = default;

 private:
  ProfileId profileId_;
  PlatformSurfaceKind kind_;
};

class PlatformSurfaceSelectionController final
    : public kit::Notifier<std::optional<PlatformSurfaceSelection>> {
 public:
  PlatformSurfaceSelectionController() { setState(std::nullopt); }
  using kit::Notifier<std::optional<PlatformSurfaceSelection>>::state;
  void select(PlatformSurfaceKind kind, const ProfileId& profileId);
  // Empties the state only when the stored selection belongs to this profile.
  void clear(const ProfileId& profileId);
};

// Lives for the whole run.
extern const kit::NotifierProvider<PlatformSurfaceSelectionController> platformSurfaceSelectionProvider;

}  // namespace talvaris
