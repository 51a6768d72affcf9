// The shared inputs' compact form field: one line, filled and outlined, labelled, validated; completing
// the input moves the focus to the next field.
//
//   make<talvaris::shared::inputs::AppTextField>("Nazwa", nameController, required);
#pragma once

#include <memory>
#include <string>

#include "kit/ui/material/text_field.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::inputs {

class AppTextField final : public kit::ui::StatelessWidget {
 public:
  AppTextField(std::string label, std::shared_ptr<kit::ui::TextEditingController> controller,
               kit::ui::material::Validator validator = {})
      : label(std::move(label)), controller(std::move(controller)), validator(std::move(validator)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string label;
  const std::shared_ptr<kit::ui::TextEditingController> controller;
  const kit::ui::material::Validator validator;
};

}  // namespace talvaris::shared::inputs
