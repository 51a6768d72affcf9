// The application's tool services.
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"

#include <algorithm>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/backend/client.h"
#include "kit/os/file_picker.h"
#include "kit/os/url_launcher.h"
#include "kit/state/notifier_provider.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/core/web_address.h"
#include "src/l10n/public_locale_controller.h"
#include "src/l10n/supported_app_locale.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/tools/platform/catalogue/personal_history_offers.h"
#include "src/tools/platform/catalogue/talvaris_tool_session.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris {

// The reload callback and the table of seen operations live in a shared block instead of in the
// port itself. Pending callbacks hold that block, so they can finish after the port has been
// destroyed.
PersonalCreditExecutionPort::PersonalCreditExecutionPort(
    std::shared_ptr<TalvarisPersonalToolsAdapter> adapter, std::function<void()> reload)
    : adapter_(std::move(adapter)), shared_(std::make_shared<Shared>(Shared{.reload = std::move(reload)})) {}

// Forwards to the adapter and calls `reload` whether the start succeeded or failed. The reload
// comes before `out` completes, so whoever waits for the receipt continues after the refresh was
// requested.
kit::Future<ToolOperationReceipt> PersonalCreditExecutionPort::start(const ToolCapabilityRequest& request) {
  kit::Completer<ToolOperationReceipt> out;
  adapter_->start(request).onComplete([shared = shared_, out](const kit::Future<ToolOperationReceipt>& done) {
    if (shared->reload) shared->reload();
    done.hasError() ? out.completeError(done.error()) : out.complete(done.value());
  });
  return out.future();
}

// Meant to be called repeatedly for one operation: it reloads only when the receipt's revision or
// status differs from the last one seen for that id. With an unchanged status and revisions 4, 4,
// 5, the first and third reads reload and the second does not. The receipt is handed on in each
// case.
kit::Future<ToolOperationReceipt> PersonalCreditExecutionPort::getOperation(
    const ToolOperationId& operationId) {
  kit::Completer<ToolOperationReceipt> out;
  adapter_->getOperation(operationId)
      .onComplete([shared = shared_, out, operationId](const kit::Future<ToolOperationReceipt>& done) {
        // A failed read reloads each time and leaves `seen` as it was. If the next read succeeds
        // with the pair already stored, it causes no further reload.
        if (done.hasError()) {
          if (shared->reload) shared->reload();
          out.completeError(done.error());
          return;
        }
        const ToolOperationReceipt& receipt = done.value();
        const std::pair<std::int64_t, ToolOperationStatus> now{receipt.revision(), receipt.status()};
        auto it = shared->seen.find(operationId);
        // The first receipt of an operation counts as a change, since there is nothing to compare
        // it with. The new pair is stored before `reload` runs.
        if (it == shared->seen.end() || it->second != now) {
          shared->seen[operationId] = now;
          if (shared->reload) shared->reload();
        }
        out.complete(receipt);
      });
  return out.future();
}

// Works like `start`: a failed cancel also reloads, and the reload precedes the answer. It does
// not touch `seen`, so the next `getOperation` compares with the last receipt that was read there.
kit::Future<ToolOperationReceipt> PersonalCreditExecutionPort::cancel(const ToolOperationId& operationId) {
  kit::Completer<ToolOperationReceipt> out;
  adapter_->cancel(operationId)
      .onComplete([shared = shared_, out](const kit::Future<ToolOperationReceipt>& done) {
        if (shared->reload) shared->reload();
        done.hasError() ? out.completeError(done.error()) : out.complete(done.value());
      });
  return out.future();
}

// Reading a result and downloading a file go straight to the adapter and request no reload.
kit::Future<ToolCapabilityResult> PersonalCreditExecutionPort::getResult(const ToolResultId& resultId) {
  return adapter_->getResult(resultId);
}

kit::Future<ToolExportFile> PersonalCreditExecutionPort::download(const ToolResultId& resultId,
                                                                  const ToolArtifactId& artifactId) {
  return adapter_->download(resultId, artifactId);
}

// Completes without a value once the picker has answered. The optional string it returns is
// dropped, so an empty answer completes normally just like a full one; only an error from the
// picker reaches the caller as an error.
kit::Future<void> FilePickerToolExportPort::save(const ToolExportFile& file) {
  kit::SaveFileOptions options;
  options.suggestedName = file.safeFileName();
  // Built from the byte range and not from a C string, so zero bytes inside a binary file are
  // kept.
  std::string contents(file.bytes().begin(), file.bytes().end());
  kit::Completer<void> out;
  picker_->saveFile(std::move(options), std::move(contents))
      .onComplete([out](const kit::Future<std::optional<std::string>>& done) {
        done.hasError() ? out.completeError(done.error()) : out.complete();
      });
  return out.future();
}

// Never yields null: a missing composition and a composition without a registry both end in an
// empty registry, so users of this provider can call `tools()` or `find` without a null test.
// Exceptions other than `StateError` pass through.
const kit::Provider<std::shared_ptr<const ToolRegistry>> talvarisToolRegistryProvider =
    kit::Provider<std::shared_ptr<const ToolRegistry>>([](kit::Ref& ref)
                                                           -> std::shared_ptr<const ToolRegistry> {
      std::shared_ptr<const PlatformComposition> composition;
      try {
        composition = ref.watch(talvarisPlatformCompositionProvider);
      } catch (const kit::StateError&) {
        // a host without the product composition offers no tools
      }
      if (composition && composition->toolRegistry()) return composition->toolRegistry();
      return std::make_shared<const ToolRegistry>();
    }).named("talvarisToolRegistryProvider");

// A counter whose value has no meaning beyond being different from before. Each reload adds one,
// which notifies whoever watches it.
const kit::StateProvider<std::int64_t> personalCreditRefreshRevisionProvider =
    kit::StateProvider<std::int64_t>([](kit::Ref&) {
      return std::int64_t{0};
    }).named("personalCreditRefreshRevisionProvider");

// The returned function can be kept and called at any time. It holds the counter's controller
// weakly and also checks that it is mounted, so a call after the container has gone does nothing.
const kit::Provider<std::function<void()>> talvarisPersonalCreditReloadProvider =
    kit::Provider<std::function<void()>>([](kit::Ref& ref) {
      std::weak_ptr<kit::StateController<std::int64_t>> revision =
          ref.read(personalCreditRefreshRevisionProvider.notifier());
      return std::function<void()>([revision] {
        if (auto live = revision.lock(); live && live->mounted()) live->setState(live->state() + 1);
      });
    }).named("talvarisPersonalCreditReloadProvider");

const kit::Provider<ToolsCatalogHeaderBuilder> talvarisToolsCatalogHeaderProvider =
    kit::Provider<ToolsCatalogHeaderBuilder>([](kit::Ref&) {
      return ToolsCatalogHeaderBuilder();
    }).named("talvarisToolsCatalogHeaderProvider");

// Yields null when the backend client is not bound or is null, so users must test for it.
// Otherwise it creates the adapter for the current client, session port and tools, and ties the
// account's language to the session for as long as this build lasts.
const kit::Provider<std::shared_ptr<TalvarisPersonalToolsAdapter>> talvarisPersonalToolsAdapterProvider =
    kit::Provider<std::shared_ptr<TalvarisPersonalToolsAdapter>>(
        [](kit::Ref& ref) -> std::shared_ptr<TalvarisPersonalToolsAdapter> {
          std::shared_ptr<kit::backend::Client> client;
          try {
            client = ref.watch(backendClientProvider);
          } catch (const kit::StateError&) {
            return nullptr;  // the backend client was not initialised
          }
          if (!client) return nullptr;
          std::shared_ptr<ToolSessionPort> session = ref.watch(talvarisToolSessionPortProvider);
          TalvarisPersonalToolsAdapter::ToolsByKey tools;
          // Watching the registry here means that a new set of tools leads to a new adapter.
          for (const auto& tool : ref.watch(talvarisToolRegistryProvider)->tools()) {
            tools.emplace(tool->manifest().key(), tool);
          }
          auto adapter = TalvarisPersonalToolsAdapter::create(client, session, std::move(tools));

          // The account's language follows every session change while signed in; none after sign-out. Only
          // the newest snapshot may act, and only while the session is still the one it saw.
          auto clock = std::make_shared<kit::RequestClock<std::string>>();
          // The session listener keeps only this weak pointer, so the subscription does not
          // prolong the adapter's life.
          std::weak_ptr<TalvarisPersonalToolsAdapter> weakAdapter = adapter;
          // Stays null when no locale controller is bound. The adapter is still returned, and
          // `onSession` then leaves the language alone.
          PublicLocaleController* locale = nullptr;
          try {
            locale = ref.read(publicLocaleProvider.notifier()).get();
          } catch (const kit::StateError&) {
          }
          auto onSession = [clock, weakAdapter, locale, session](const ToolSessionSnapshot& snapshot) {
            // The ticket is drawn before any early return, so each snapshot outdates the ones
            // before it. If the language read for "p-1" is still running when the person signs
            // out, its late reply fails `stillCurrent` and cannot bring the old language back.
            const auto ticket = clock->begin(snapshot.fingerprint());
            auto live = weakAdapter.lock();
            if (!live || !locale) return;
            auto stillCurrent = [clock, ticket, session] {
              return clock->isCurrent(ticket, session->current().fingerprint());
            };
            // Loading and error count here as well as inactive, so a reload of the identity also
            // clears the account's language until the signed-in snapshot returns.
            if (snapshot.status != ToolSessionStatus::signedIn) {
              // `onSession` is also called directly while this provider is being built. The
              // microtask moves the locale change out of that build, and because the session may
              // change in between, `stillCurrent` is asked again when it runs.
              kit::EventLoop::current().postMicrotask([stillCurrent, locale] {
                if (stillCurrent()) locale->adoptAccountLanguage(std::nullopt);
              });
              return;
            }
            live->myUiLanguage().onComplete([stillCurrent, locale](const kit::Future<std::string>& read) {
              // The reply's error is tested first, because `value()` is read only from a
              // successful reply.
              if (read.hasError() || !stillCurrent()) return;  // a failed read is ignored
              locale->adoptAccountLanguage(SupportedAppLocale::fromLanguageCode(read.value()));
            });
          };
          auto subscription = std::make_shared<kit::Subscription>(session->changes().listen(onSession));
          // The listener hears later changes only, so the session as it stands now is passed in by
          // hand. Without this call a person already signed in would not get their language until
          // the next change.
          onSession(session->current());
          // Invalidating the clock stops language reads and microtasks that are still under way;
          // cancelling stops new snapshots. The closure also owns the subscription, which would
          // otherwise end with this build function.
          ref.onDispose([clock, subscription] {
            clock->invalidate();
            subscription->cancel();
          });
          return adapter;
        })
        .named("talvarisPersonalToolsAdapterProvider");

// Null when no file picker is bound. The null port is passed on into the tool services as it is.
const kit::Provider<std::shared_ptr<ToolExportPort>> talvarisToolExportPortProvider =
    kit::Provider<std::shared_ptr<ToolExportPort>>([](kit::Ref& ref) -> std::shared_ptr<ToolExportPort> {
      try {
        return std::make_shared<FilePickerToolExportPort>(ref.watch(appFilePickerProvider));
      } catch (const kit::StateError&) {
        return nullptr;
      }
    }).named("talvarisToolExportPortProvider");

// Maps a tool key to the name under which its engine service is registered, by exact match:
// "sheet_metal" gives "sheet_engine". A tool that is not in the table gets no engine service.
std::optional<std::string> talvarisToolEngineServiceKey(const ToolKey& key) {
  static const std::pair<std::string_view, std::string_view> engines[] = {
      {"dxf_to_document", "dxf_document_engine"},
      {"drawing_to_dxf", "drawing_engine"},
      {"photo_to_documentation", "photo_engine"},
      {"contracts_b2b", "contract_engine"},
      {"sheet_metal", "sheet_engine"}};
  for (const auto& [tool, engine] : engines) {
    if (key.value() == tool) return std::string(engine);
  }
  return std::nullopt;
}

// Builds the help address from the site's host and port, a language segment and the help path.
// With port 8443 and the path "/guide", German ends in ":8443/de/guide" and Polish, which has no
// segment, in ":8443/guide". Unusable input gives nullopt.
std::optional<std::string> sheetHelpAddress(std::string_view publicSiteUrl, std::string_view helpPath,
                                            SupportedAppLocale locale) {
  const std::optional<WebAddress> site = WebAddress::parse(publicSiteUrl);
  // Only a plain https origin is accepted, because the address is put together anew from host and
  // port: a path, query, fragment or user info in the setting would be lost silently. A single "/"
  // is allowed and dropped, so no double slash arises.
  if (!site || site->scheme != "https" || site->host.empty() || !site->userInfo.empty() || site->query ||
      site->fragment || (!site->path.empty() && site->path != "/")) {
    return std::nullopt;
  }
  // The path is appended directly, so it has to bring its own leading slash: "guide" after "/de"
  // would become "/deguide".
  if (helpPath.empty() || helpPath.front() != '/' || helpPath.find_first_of("?#") != std::string_view::npos)
    return std::nullopt;
  std::string address = "https://" + site->host;
  if (site->port) address += ":" + std::to_string(*site->port);
  if (locale != SupportedAppLocale::polish) address += "/" + std::string(locale.languageCode());
  return address + std::string(helpPath);
}

std::string activeOrganizationContextStamp(const ActiveOrganizationContextSnapshot& snapshot) {
  // The epoch rises with every change of the fingerprint, so it tells contexts apart.
  std::string stamp = std::to_string(snapshot.epoch);
  // Epoch 7 with organization "org-1" gives "7:org-1"; without a fingerprint the stamp is just
  // "7".
  if (snapshot.fingerprint) stamp += ":" + snapshot.fingerprint->organizationId.value();
  return stamp;
}

const kit::Provider<std::shared_ptr<ToolIntegrationRegistry>> talvarisToolIntegrationRegistryProvider =
    kit::Provider<std::shared_ptr<ToolIntegrationRegistry>>([](kit::Ref& ref) {
      (void)ref.watch(talvarisToolRegistryProvider);
      // The tool registry is watched only for its changes. A new one brings a fresh, empty
      // integration registry, so nothing registered for the former tools is carried over.
      return std::make_shared<ToolIntegrationRegistry>();
    }).named("talvarisToolIntegrationRegistryProvider");

const kit::Provider<std::string> sheetHelpPathProvider =
    kit::Provider<std::string>([](kit::Ref& ref) {
      return ref.watch(appSettingsProvider).sheetHelpPath;
    }).named("sheetHelpPathProvider");

namespace {

// Opens the sheet designer's help page in a new browser window; without a usable address or launcher it
// does nothing.
kit::Future<void> openSheetHelp(kit::Ref ref, std::string site, std::string path) {
  if (!ref.mounted()) co_return;  // a bundle that was replaced
  // Read when help is opened, so a language chosen after the services were built is respected.
  // `site` and `path` are the values from that build; they are taken by value because the
  // coroutine outlives the call that started it.
  const SupportedAppLocale locale = ref.read(publicLocaleProvider);
  std::shared_ptr<kit::UrlLauncher> launcher;
  try {
    launcher = ref.read(appUrlLauncherProvider);
  } catch (const kit::StateError&) {
    co_return;  // no launcher bound
  }
  const std::optional<std::string> address = sheetHelpAddress(site, path, locale);
  if (!address || !launcher) co_return;
  (void)co_await launcher->launch(*address, kit::LaunchTarget::newWindow);
}

}  // namespace

// Builds one bundle of services per tool key. Without an adapter the bundle lacks the session, the
// personal library, the credit port and the engine, history and directory services; export,
// integrations, sheet help, the step picker and the contract launch do not depend on it.
const kit::Provider<ToolHostServices>::Family<ToolKey> talvarisToolServicesProvider =
    kit::Provider<ToolHostServices>::family<ToolKey>([](kit::Ref& ref, const ToolKey& key) {
      const kit::Ref build = ref;  // not mounted once this build is over
      std::shared_ptr<TalvarisPersonalToolsAdapter> adapter = ref.watch(talvarisPersonalToolsAdapterProvider);
      const std::optional<std::string> engine = talvarisToolEngineServiceKey(key);
      const bool contract = key.value() == "contracts_b2b";
      const bool sheet = key.value() == "sheet_metal";
      std::weak_ptr<ActiveOrganizationContextSnapshotTracker> tracker;
      // Only the contract tool with an adapter follows the organization context. The second watch
      // discards its value but makes a context change rebuild this bundle; the weak tracker serves
      // the capture further down.
      if (contract && adapter) {
        tracker = ref.watch(activeOrganizationContextSnapshotProvider.notifier());
        (void)ref.watch(activeOrganizationContextSnapshotProvider);
      }
      ToolHostServices services;
      services.exportPort = ref.watch(talvarisToolExportPortProvider);
      services.integrations = ref.watch(talvarisToolIntegrationRegistryProvider);
      if (adapter) {
        services.sessionPort = adapter->sessionPort();
        services.personalLibrary = adapter;
        std::weak_ptr<kit::StateController<std::int64_t>> revision =
            ref.read(personalCreditRefreshRevisionProvider.notifier());
        // The callback checks `build` first, so an operation that finishes after this bundle was
        // replaced no longer raises the counter. The weak controller covers the case that the
        // counter itself has ended.
        services.capabilities = std::make_shared<PersonalCreditExecutionPort>(adapter, [build, revision] {
          if (!build.mounted()) return;
          if (auto live = revision.lock(); live && live->mounted()) live->setState(live->state() + 1);
        });
      }

      // Collects name and service pairs and is moved into a constant registry at the end, so the
      // set of services is fixed once the bundle is returned.
      ToolExternalServiceRegistry::Services external;
      if (sheet) {
        const std::string site = ref.watch(publicSiteUrlProvider);
        const std::string path = ref.watch(sheetHelpPathProvider);
        external.emplace_back("sheet_help", std::make_shared<SheetHelpService>([ref, site, path] {
                                return openSheetHelp(ref, site, path);
                              }));
      }
      if (engine && adapter) {
        // The lookup may find no tool. The engine service is still added then, only without a
        // product version.
        const std::shared_ptr<const TalvarisTool> tool = ref.watch(talvarisToolRegistryProvider)->find(key);
        external.emplace_back(
            *engine, adapter->domainService(key, tool ? tool->engineProductVersion() : std::nullopt));
      }
      // Takes the export port set above, so this has to come after that assignment; the port may
      // be null.
      if (sheet && adapter)
        external.emplace_back("sheet_history", adapter->resultHistoryService(key, services.exportPort));
      if (sheet) {
        try {
          external.emplace_back("sheet_step_picker",
                                std::make_shared<ToolFilePickerService>(ref.watch(appFilePickerProvider)));
        } catch (const kit::StateError&) {
          // No file dialog on this platform: the designer says the import is unavailable.
        }
      }
      if (contract) {
        // Left empty without an adapter. With one, it returns the context's stamp at the moment of
        // the call, or an empty string once the tracker has gone.
        ContractLaunchService::ContextCapture capture;
        if (adapter) {
          capture = [tracker] {
            auto live = tracker.lock();
            return live ? activeOrganizationContextStamp(live->capture()) : std::string();
          };
        }
        // On the desktop the address the app was opened with carries no launch parameters.
        external.emplace_back("contract_launch", std::make_shared<ContractLaunchService>(
                                                     std::move(capture), [] { return std::string(); }));
      }
      if (contract && adapter)
        external.emplace_back("identity_directory", adapter->identityDirectoryService());
      services.externalServices = std::make_shared<const ToolExternalServiceRegistry>(std::move(external));
      return services;
    }).named("talvarisToolServicesProvider");

// Empty unless overridden, in which case only the fixed browser list keeps tools from getting a
// history offer.
const kit::Provider<std::vector<std::string>> itUtilityKeysProvider =
    kit::Provider<std::vector<std::string>>([](kit::Ref&) {
      return std::vector<std::string>{};
    }).named("itUtilityKeysProvider");

// The list is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid.
const std::vector<std::string>& browserToolHistoryExclusions() {
  static const std::vector<std::string> keys{
      "dxf_step_preflight", "csv_columns", "csv_xml",     "csv_merge",          "csv_to_json",
      "json_formatter",     "pdf_docx",    "csv_compare", "pdf_extract_images", "csv_excel",
      "csv_dedupe",         "csv_filter",  "csv_split"};
  return keys;
}

// Yields the same tools in the same order as the plain registry, with those that are not excluded
// replaced by versions that offer the personal history. Without an adapter the plain registry is
// returned unchanged.
const kit::Provider<std::shared_ptr<const ToolRegistry>> talvarisToolsHistoryRegistryProvider =
    kit::Provider<std::shared_ptr<const ToolRegistry>>([](kit::Ref& ref)
                                                           -> std::shared_ptr<const ToolRegistry> {
      std::shared_ptr<const ToolRegistry> registry = ref.watch(talvarisToolRegistryProvider);
      std::shared_ptr<TalvarisPersonalToolsAdapter> adapter = ref.watch(talvarisPersonalToolsAdapterProvider);
      if (!adapter) return registry;
      const std::vector<std::string> itKeys = ref.watch(itUtilityKeysProvider);
      // Captures `itKeys` by reference, so it may be used only within this build and must not be
      // stored in the lookup or the tools.
      const auto excluded = [&itKeys](const std::string& key) {
        const std::vector<std::string>& browser = browserToolHistoryExclusions();
        return std::find(itKeys.begin(), itKeys.end(), key) != itKeys.end() ||
               std::find(browser.begin(), browser.end(), key) != browser.end();
      };
      std::vector<std::shared_ptr<const TalvarisTool>> offered;
      for (const auto& tool : registry->tools()) {
        if (!excluded(tool->manifest().key().value())) offered.push_back(tool);
      }
      // The lookup may be called long after this build, so it locks the adapter anew each time and
      // throws a `StateError` when it has ended.
      std::weak_ptr<TalvarisPersonalToolsAdapter> weak = adapter;
      HistoryLookup lookup = [weak](const ToolRunResult& result) -> kit::Future<std::optional<ToolResultId>> {
        auto live = weak.lock();
        if (!live) throw kit::StateError("The personal tools adapter has ended.");
        return live->archivedResultId(result);
      };
      const ToolRegistry wrapped = withPersonalHistoryOffers(ToolRegistry(offered), adapter,
                                                             std::move(lookup), adapter->sessionPort());
      std::vector<std::shared_ptr<const TalvarisTool>> shown;
      // Walks the full registry again, not `offered`, to keep the excluded tools and their places.
      // For tools A, "csv_merge" and B, `offered` holds A and B, and `shown` becomes wrapped A,
      // plain "csv_merge", wrapped B. A tool missing from `wrapped` also falls back to its plain
      // form.
      for (const auto& tool : registry->tools()) {
        std::shared_ptr<const TalvarisTool> offer = wrapped.find(tool->manifest().key());
        shown.push_back(offer && !excluded(tool->manifest().key().value()) ? offer : tool);
      }
      return std::make_shared<const ToolRegistry>(std::move(shown));
    }).named("talvarisToolsHistoryRegistryProvider");

}  // namespace talvaris
