// The photo documentation tool's input screen: the saved projects, the consent and the picked photo, its
// points and crop, the analysis, the calibration and the delivery of the calibrated document.
//
//   return makePhotoScene(binding, languageCode, publicSiteUrl);
#pragma once

#include <memory>
#include <string>

#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris::photo_to_documentation {

std::shared_ptr<const kit::ui::Widget> makePhotoScene(const ToolInputBinding& binding,
                                                      const std::string& locale,
                                                      const std::string& publicSiteUrl);

}  // namespace talvaris::photo_to_documentation
