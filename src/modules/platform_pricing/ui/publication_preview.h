// PublicationPreview: the dialog that shows the terms a command saved (name, version, billing, prices,
// limits and modules of a plan variant, visibility) before they are published; Publish answers true,
// Cancel false.
//
//   showDialog<bool>(context, make<PublicationPreview>(reply["definition"], reply));
#pragma once

#include "kit/json/json.h"
#include "kit/ui/widget.h"

namespace talvaris::platform_pricing {

class PublicationPreview final : public kit::ui::StatelessWidget {
 public:
  PublicationPreview(kit::Json definition, kit::Json reply)
      : definition(std::move(definition)), reply(std::move(reply)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const kit::Json definition;
  const kit::Json reply;
};

}  // namespace talvaris::platform_pricing
