// The application's entry steps.
#include "src/main/talvaris_main.h"

#include <chrono>

#include <ostream>

#include "kit/backend/client.h"
#include "kit/backend/secret_store_session_storage.h"
#include "src/app/auth/entry_address.h"
#include "src/app/cmms_app.h"
#include "src/main/startup_error_app.h"
#include "src/shared/update/app_update.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris {

namespace {

// Turns the entry options into a launch in two steps. The first, prepareTalvarisLaunch, loads the
// configuration, creates the backend client, composes the product on top of it and collects the
// root scope's bindings; the first of these to fail puts an error screen in the launch and returns
// early. The second, finishTalvarisLaunch, passes such a screen through or initialises the
// client's sign-in and gives the root view. The console is held by reference in the session
// storage's failure callback, so the stream must outlive the client.
kit::backend::Config backendConfigurationFor(const SupabaseConfiguration& configuration,
                                             const TalvarisPlatformPorts& ports,
                                             std::chrono::milliseconds timeout, std::ostream& console) {
  kit::backend::Config config{.url = configuration.url, .publishableKey = configuration.publishableKey};
  config.httpOptions.totalTimeout = timeout;
  config.auth.flow = kit::backend::AuthFlow::pkce;
  config.auth.autoRefreshToken = true;
  config.auth.detectSessionInUrl = true;
  config.auth.persistSession = true;
  if (ports.secrets) {
    // The store's failures name the operation and the key, never the value.
    config.auth.storage = TalvarisCompositionRoot::sessionStorage(
        ports.secrets, [&console](const kit::backend::SessionStorageFailure& failure) {
          reportApplicationError(console, failure.message);
        });
  }
  return config;
}

// The update's ports for the root scope; a port the platform does not bring stays unbound.
void bindAppUpdatePorts(const TalvarisEntryOptions& options, std::vector<kit::Override>& overrides) {
  // The http port serves twice: it carries the backend client's calls and is bound here for the
  // release check.
  if (options.ports.http)
    overrides.push_back(appReleaseHttpClientProvider.overrideWithValue(options.ports.http));
  if (options.temporaryStorage) {
    overrides.push_back(appUpdateTemporaryStorageProvider.overrideWithValue(options.temporaryStorage));
  }
  if (options.processes)
    overrides.push_back(appUpdateProcessLauncherProvider.overrideWithValue(options.processes));
}

}  // namespace

TalvarisLaunch prepareTalvarisLaunch(TalvarisEntryOptions options, std::ostream& console) {
  TalvarisLaunch launch;
  launch.entryPath = options.entryPath;
  // An installer started by an earlier run is done with its folder by now (one still running keeps its
  // files, which are skipped). No update of this run can have begun before its first screen.
  if (std::shared_ptr<kit::TemporaryStorage> storage = options.temporaryStorage) {
    // The closure owns a share of the storage, because options is a local copy that is gone when
    // this function returns. It is set before the first early return, so launches that stop at an
    // error screen clean up as well.
    launch.afterFirstScreen = [storage] { removeLeftoverUpdateFolders(*storage); };
  }
  LoadedConfiguration loaded =
      loadSupabaseConfiguration(options.settings, options.readEnvironmentFile, console);
  // Nothing is reported here: the loader was given the console and writes its own line. client and
  // root are still null in this launch.
  if (!loaded.supabase) {
    launch.errorScreen = kit::ui::make<StartupErrorApp>(StartupFailure::configurationMissing);
    return launch;
  }
  try {
    launch.client = kit::backend::Client::create(
        backendConfigurationFor(*loaded.supabase, options.ports, options.backendTimeout, console),
        options.ports.http);
  } catch (...) {
    reportApplicationError(console, std::current_exception());
    launch.errorScreen = kit::ui::make<StartupErrorApp>(StartupFailure::signInUnavailable);
    return launch;
  }
  // A copy, because this one is given the client and then moved into the composition, while
  // options.ports.http is still needed for the update's bindings further down.
  TalvarisPlatformPorts ports = options.ports;
  ports.backend = launch.client;
  // appWebUrl is an empty text when no environment file was loaded, and also when the file lacks
  // the key. environmentFileLoaded tells the two apart.
  ports.settings =
      AppSettings{.webAppHost = options.settings.webAppHost,
                  .publicSiteUrl = options.settings.publicSiteUrl,
                  .sheetHelpPath = options.settings.sheetHelpPath,
                  .appWebUrl = loaded.environment ? loaded.environment->value("APP_WEB_URL") : "",
                  .checkoutHost = options.settings.checkoutHost,
                  .accountingServiceUrl = options.settings.accountingServiceUrl,
                  .accountingServiceTestUrl = options.settings.accountingServiceTestUrl,
                  .environmentFileLoaded = loaded.environment != nullptr};
  try {
    // A compiled tool that left its release, or a registry that fails its checks: nothing is started.
    const auto composing = std::chrono::steady_clock::now();
    // ports is moved in both branches but only one of them runs. It must not be used after this
    // point.
    launch.root = options.composeRoot ? options.composeRoot(std::move(ports))
                                      : TalvarisCompositionRoot::create(std::move(ports));
    launch.overrides = talvarisProductProviderOverrides(*launch.root);
    launch.composeMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - composing).count();
  } catch (...) {
    reportApplicationError(console, std::current_exception());
    // The exception may come from building the overrides, when root is already set. Clearing both
    // keeps the rule that a launch with an error screen has no root and no bindings. The client
    // stays set.
    launch.root.reset();
    launch.overrides.clear();
    launch.errorScreen = kit::ui::make<StartupErrorApp>(StartupFailure::compositionBroken);
    return launch;
  }
  // Placed after the composition so that a failed one returns with its overrides still empty.
  bindAppUpdatePorts(options, launch.overrides);
  launch.overrides.push_back(appEntryAddressProvider.overrideWithValue(options.entryPath));
  return launch;
}

// The launch is taken by value and so lives in the coroutine for as long as it is suspended. The
// console is only referenced and must last until the future completes.
kit::Future<kit::ui::WidgetPtr> finishTalvarisLaunch(TalvarisLaunch launch, std::ostream& console) {
  // Must come before the client is used: a launch without configuration has a null client.
  if (launch.errorScreen) co_return launch.errorScreen;
  try {
    // Restoring the stored session may involve a request to refresh it. Only an exception from
    // here leads to the sign-in-unavailable screen; an initialisation that ends without one goes
    // on to the root view, signed in or not.
    co_await launch.client->auth().initialize();
  } catch (...) {
    reportApplicationError(console, std::current_exception());
    co_return kit::ui::make<StartupErrorApp>(StartupFailure::signInUnavailable);
  }
  co_return kit::ui::make<CmmsApp>(launch.entryPath);
}

}  // namespace talvaris
