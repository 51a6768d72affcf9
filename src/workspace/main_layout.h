// MainLayout: the organization workspace's shell around the current page. From 800 logical pixels of width
// the sidebar (with the credit badge in white) stands at the left; below, an app bar "Talvaris" with a menu
// button opens the sidebar in a drawer. It holds the member capability re-verification (every 30 seconds
// and when the application resumes).
//
//   make<talvaris::MainLayout>(page);
#pragma once
#include "kit/ui/consumer.h"

namespace talvaris {

class MainLayout final : public kit::ui::ConsumerStatefulWidget {
 public:
  static constexpr double breakpoint = 800;
  static constexpr int reverificationSeconds = 30;
  explicit MainLayout(kit::ui::WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::ui::WidgetPtr child;
};

}  // namespace talvaris
