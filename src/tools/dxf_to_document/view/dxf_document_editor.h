// The DXF-to-document input screen: choose a drawing (the platform's open dialog, at most 10 MiB), check
// its layers and unit, set page and scale, create the document; beside it the print preview. Runs go
// through the host's run callback; a result is taken over once per run id, and only when it answers the
// pending request for the chosen source.
//
//   makeDxfDocumentEditor(binding, "pl");   // the guide links on the run's public site
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris::dxf_to_document {

// The "Guide" and "Related tools" links lead to `publicSiteUrl`, or to the run's site setting when it is
// empty; without a site they open nothing.
std::shared_ptr<const kit::ui::Widget> makeDxfDocumentEditor(const ToolInputBinding& binding,
                                                             const std::string& locale,
                                                             std::string publicSiteUrl = {});

// A number field's text: every "," read as "."; text that is not a number counts as 0.
double dxfNumber(const std::string& text);

}  // namespace talvaris::dxf_to_document
