// AppUpdateAction: the button that downloads, verifies and starts the installer of one update. Every such
// button shares one in-progress flag: while an attempt runs, all of them are disabled and say that the
// update is downloading.
//
//   make<talvaris::AppUpdateAction>(artifact);
#pragma once

#include <memory>

#include "kit/ui/consumer.h"
#include "src/shared/update/app_release.h"

namespace talvaris {

class AppUpdateAction final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit AppUpdateAction(AppUpdateArtifact artifact) : artifact(std::move(artifact)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const AppUpdateArtifact artifact;
};

}  // namespace talvaris
