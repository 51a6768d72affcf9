// CmmsApp: the root view. On every rebuild it picks the first screen from the entry address and the session
// (dispatchRootBranch) and frames it with the application's theme and language.
//
//   app.setRootWidget(kit::ui::make<talvaris::CmmsApp>(talvaris::desktopEntryPath()));
#pragma once

#include <string>

#include "kit/ui/consumer.h"

namespace talvaris {

class CmmsApp final : public kit::ui::ConsumerStatefulWidget {
 public:
  // `entryPath`: the path of the address the application was started at.
  explicit CmmsApp(std::string entryPath) : entryPath(std::move(entryPath)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string entryPath;
};

// On the desktop the entry address is the working folder as a file address; its path.
std::string desktopEntryPath();

}  // namespace talvaris
