// The tools host in the screenshot tests: the run page of one tool, and the host on a scaffold as the home
// page of the app under its light theme.
//
//   testing::ScreenshotHost app("sheet-bend", {1280, 2000});
//   app.setRootWidget(testing::toolsHostApp(testing::singleToolHost(tool, services), "de"));
//   app.show();
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/consumer.h"
#include "kit/ui/material/scaffold.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::testing {

// The host's options for `tool` alone, selected, every run with `services`.
inline TalvarisToolsHostOptions singleToolHost(std::shared_ptr<const TalvarisTool> tool,
                                               ToolHostServices services) {
  const ToolKey key = tool->manifest().key();
  return TalvarisToolsHostOptions{
      .registry = std::make_shared<const ToolRegistry>(ToolRegistry({std::move(tool)})),
      .servicesFor = [services = std::move(services)](const TalvarisTool&) { return services; },
      .selectedKey = key};
}

// The host of `options` on a scaffold as the home page of the app under its light theme in `language`,
// below a provider scope of `overrides` when there are any.
inline kit::ui::WidgetPtr toolsHostApp(TalvarisToolsHostOptions options, std::string language,
                                       std::vector<kit::Override> overrides = {}) {
  kit::ui::WidgetPtr app = themedApp(
      false,
      [options = std::move(options)] {
        return kit::ui::make<kit::ui::material::Scaffold>(
            kit::ui::material::ScaffoldOptions{.body = kit::ui::make<TalvarisToolsHost>(options)});
      },
      nullptr, std::move(language));
  if (overrides.empty()) return app;
  return kit::ui::make<kit::ui::ProviderScope>(std::move(app), std::move(overrides));
}

}  // namespace talvaris::testing
