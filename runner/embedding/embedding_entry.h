// The application's side of the embedding interface on Linux: the entry points an engine created through
// talvaris_embedding.h starts, and what such an entry is handed.
//
//   talvaris::embedding::setEntryPoint("", [](const EntryContext& context) { return
//   make<MyApp>(context.arguments); }); TalvarisViewController* controller =
//   talvarisViewControllerCreate(1280, 720, &project);   // mounts MyApp
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/widget.h"

namespace kit {
class UrlLauncher;
}

namespace talvaris::embedding {

// What the plugins registered on an engine provide; empty until they are registered.
struct PluginPorts {
  // The URL launcher's port.
  std::shared_ptr<kit::UrlLauncher> urlLauncher;
  // The deep-link listener's links: the entry arguments that are "talvaris:" links, in their order, for
  // the application to take.
  bool deepLinks = false;
  std::vector<std::string> pendingLinks;
};

struct EntryContext {
  std::string assetsPath;
  std::string icuDataPath;
  std::string appLibraryPath;
  std::vector<std::string> arguments;
  // The engine's plugin ports: they outlive the mounted tree.
  PluginPorts* plugins = nullptr;
};

using EntryPoint = std::function<kit::ui::WidgetPtr(const EntryContext&)>;

// Makes `entry` the entry point of that name ("" or "main": the default one); replaces an earlier one.
void setEntryPoint(const std::string& name, EntryPoint entry);
// Removes every entry point (tests).
void clearEntryPoints();

// The deep link of an entry argument: "talvaris:" links only.
bool isDeepLink(const std::string& argument);

}  // namespace talvaris::embedding
