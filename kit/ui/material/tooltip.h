// Tooltip: a short message for a control, announced as its label and shown beside it on long press or
// while the mouse hovers over it.
//
//   make<Tooltip>("Usuń", make<Icon>("delete"))
#pragma once

#include <string>

#include "kit/ui/state.h"

namespace kit::ui::material {

class Tooltip final : public StatefulWidget {
 public:
  Tooltip(std::string message, WidgetPtr child) : message(std::move(message)), child(std::move(child)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string message;
  const WidgetPtr child;
};

}  // namespace kit::ui::material
