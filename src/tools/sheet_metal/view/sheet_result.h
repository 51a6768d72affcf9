// The sheet tool's result view: one download button per delivered file, in the delivery's order.
#pragma once

#include <memory>
#include <string>

#include "src/tools/platform/sdk/tool_bindings.h"

namespace kit::ui {
class Widget;
}

namespace talvaris::sheet_metal {

// Buttons keyed "sheet-download:<file name>", labelled "download" and the name; disabled without the
// binding's artifact export.
std::shared_ptr<const kit::ui::Widget> makeSheetResult(const ToolResultBinding& binding,
                                                       const std::string& languageCode);

}  // namespace talvaris::sheet_metal
