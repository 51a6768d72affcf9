// The application's entry: loads the configuration, initialises the backend client over the platform's
// ports, builds the product composition and gives the first screen: the root view, or a start-up error
// screen when the configuration is missing, the sign-in service cannot be initialised or the composition
// fails its checks.
//
//   talvaris::TalvarisLaunch launch = talvaris::prepareTalvarisLaunch(options);   // before the window
//   kit::qt::QtHostApplication app(argc, argv, {.overrides = launch.overrides});
//   kit::ui::WidgetPtr first = co_await talvaris::finishTalvarisLaunch(launch, std::cerr);
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider_container.h"
#include "kit/ui/widget.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/main/supabase_configuration.h"

namespace kit {
class ProcessLauncher;
class TemporaryStorage;
}  // namespace kit

namespace talvaris {

struct TalvarisEntryOptions {
  BuiltInSettings settings{};
  EnvironmentFileReader readEnvironmentFile{};
  // The platform's ports; the backend client is made here over `ports.http`.
  TalvarisPlatformPorts ports{};
  // The application update's ports (the release check uses `ports.http`): the installer's temporary
  // folders, whose leftovers of earlier runs go at start-up, and the installer's start.
  std::shared_ptr<kit::TemporaryStorage> temporaryStorage{};
  std::shared_ptr<kit::ProcessLauncher> processes{};
  std::string entryPath = "/";
  // For every backend call that sets none of its own: a call that never answers fails instead of
  // leaving its screen waiting.
  std::chrono::milliseconds backendTimeout = std::chrono::seconds(30);
  // Builds the composition root; none: TalvarisCompositionRoot::create. Tests put a failing one here.
  std::function<std::shared_ptr<const TalvarisCompositionRoot>(TalvarisPlatformPorts)> composeRoot{};
};

struct TalvarisLaunch {
  // The root scope's bindings (empty when start-up stopped at an error screen).
  std::vector<kit::Override> overrides{};
  std::shared_ptr<kit::backend::Client> client{};
  // Set when start-up stops here: the missing-configuration, sign-in-unavailable or broken-composition
  // screen.
  kit::ui::WidgetPtr errorScreen{};
  std::shared_ptr<const TalvarisCompositionRoot> root{};
  std::string entryPath{};
  // How long creating the composition root and its provider overrides took (the start-up benchmark's
  // share of the first frame).
  double composeMs = 0;
  // Work that waits until the first screen is painted: the earlier runs' update folders removed (a listing
  // of the system's temporary folder, hundreds of entries). Empty when there is none.
  std::function<void()> afterFirstScreen{};
};

// Steps before the event loop runs: the configuration, the backend client, the composition and the
// update's ports bound. A failed composition (its tool release
// check, its registries) is reported on the console and stops start-up at its error screen.
TalvarisLaunch prepareTalvarisLaunch(TalvarisEntryOptions options, std::ostream& console);

// Initialises the client (restoring the stored session) and gives the first screen: the root view, or the
// sign-in-unavailable screen when initialisation fails.
kit::Future<kit::ui::WidgetPtr> finishTalvarisLaunch(TalvarisLaunch launch, std::ostream& console);

}  // namespace talvaris
