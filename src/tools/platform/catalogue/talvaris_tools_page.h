// TalvarisToolsPage: the tools host as a whole page for a tools address: the catalogue, one tool's run
// page or not-found, over the registry users see and each tool's host services. Opening a tool and going
// back move within the page.
//
//   make<TalvarisToolsPage>("/tools/sheet_metal")
#pragma once

#include <string>

#include "kit/ui/consumer.h"

namespace talvaris {

class TalvarisToolsPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit TalvarisToolsPage(std::string path) : path(std::move(path)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string path;
};

}  // namespace talvaris
