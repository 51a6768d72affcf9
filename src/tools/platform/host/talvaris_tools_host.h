// TalvarisToolsHost: the tools SDK's own host. It shows the catalogue of a registry, one tool's run page
// (input screen, progress and cancel, messages, result view, archive button, related tools) or the
// not-found page, in the tools' font family, with an optional bar of public links above.
//
//   make<TalvarisToolsHost>(TalvarisToolsHostOptions{.registry = registry, .servicesFor = services,
//       .selectedKey = ToolKey("sheet_metal"), .openTool = open});
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_key.h"

namespace talvaris {

class TalvarisTool;
class ToolRegistry;

// The family the host gives every text of the tools' screens; the platform maps it to its sans faces.
inline constexpr const char* kToolsFontFamily = "TalvarisToolsSans";

struct ToolPublicLinks {
  std::function<void()> website{};
  std::function<void()> account{};
};

struct TalvarisToolsHostOptions {
  std::shared_ptr<const ToolRegistry> registry{};
  std::function<ToolHostServices(const TalvarisTool&)> servicesFor{};
  // Absent shows the catalogue.
  std::optional<ToolKey> selectedKey{};
  // Shows the not-found page whatever else is given.
  bool notFound = false;
  std::function<void(const ToolKey&)> openTool{};
  std::function<void()> back{};
  std::optional<ToolPublicLinks> publicLinks{};
  // Shown at the top of the catalogue (the personal commerce shortcuts); none by default.
  kit::ui::WidgetPtr catalogHeader{};
};

class TalvarisToolsHost final : public kit::ui::StatelessWidget {
 public:
  explicit TalvarisToolsHost(TalvarisToolsHostOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const TalvarisToolsHostOptions options;
};

// The bar of public links: website and account, aligned to the end.
class ToolPublicLinksBar final : public kit::ui::StatelessWidget {
 public:
  explicit ToolPublicLinksBar(ToolPublicLinks links) : links(std::move(links)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ToolPublicLinks links;
};

// Whether a run page keeps its controller when rebuilt with another tool and services: the same product
// definition and the same seven service objects.
bool keepsToolRunController(const TalvarisTool& oldTool, const ToolHostServices& oldServices,
                            const TalvarisTool& newTool, const ToolHostServices& newServices);

}  // namespace talvaris
