// The application's tool services.
#include "src/app/tools/talvaris_tools_bindings.h"

#include <algorithm>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/os/file_picker.h"
#include "kit/state/notifier_provider.h"
#include "src/app/tools/personal_history_offers.h"
#include "src/app/tools/talvaris_tool_session.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/l10n/supported_app_locale.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/tool_backend_adapter/personal_tools_adapter.h"
#include "src/tools_sdk/tool_session_port.h"

namespace talvaris {

// Connects the tools to the application: the registry comes from the platform composition, one
// adapter talks to the backend, and a set of services is built for each tool key. Without a
// backend client the adapter is null, and the services that depend on it are left out instead of
// failing. Capability calls pass through the execution port, which forwards them to the adapter
// and asks for a credit reload by raising a revision counter. Changes of session also drive the
// account's language, through a listener that lives as long as the adapter's provider.
PersonalCreditExecutionPort::PersonalCreditExecutionPort(
    std::shared_ptr<TalvarisPersonalToolsAdapter> adapter, std::function<void()> reload)
    : adapter_(std::move(adapter)), shared_(std::make_shared<Shared>(Shared{.reload = std::move(reload)})) {}

// Asks for the reload on success and failure alike, and before the outcome is handed on, so a
// caller woken by the future finds the reload already requested.
kit::Future<ToolOperationReceipt> PersonalCreditExecutionPort::start(const ToolCapabilityRequest& request) {
  kit::Completer<ToolOperationReceipt> out;
  // The callback holds the shared block and not the port itself, so it stays valid when the port
  // is destroyed before the adapter answers.
  adapter_->start(request).onComplete([shared = shared_, out](const kit::Future<ToolOperationReceipt>& done) {
    if (shared->reload) shared->reload();
    done.hasError() ? out.completeError(done.error()) : out.complete(done.value());
  });
  return out.future();
}

// Repeated reads ask for a reload just when something has moved. The revision and status last seen
// are kept per operation: a first read at revision 1 reloads, a second with the same pair does
// not, and one at revision 2, or at revision 1 with another status, does.
kit::Future<ToolOperationReceipt> PersonalCreditExecutionPort::getOperation(const std::string& operationId) {
  kit::Completer<ToolOperationReceipt> out;
  adapter_->getOperation(operationId)
      .onComplete([shared = shared_, out, operationId](const kit::Future<ToolOperationReceipt>& done) {
        if (done.hasError()) {
          // A failed read reloads as well but leaves the remembered pair alone, so the next good
          // read is still compared with the last known state.
          if (shared->reload) shared->reload();
          out.completeError(done.error());
          return;
        }
        const ToolOperationReceipt& receipt = done.value();
        const std::pair<std::int64_t, ToolOperationStatus> now{receipt.revision(), receipt.status()};
        auto it = shared->seen.find(operationId);
        if (it == shared->seen.end() || it->second != now) {
          // Stored before the reload runs, so the new pair already counts as seen if the reload
          // leads to another read.
          shared->seen[operationId] = now;
          if (shared->reload) shared->reload();
        }
        out.complete(receipt);
      });
  return out.future();
}

// The remembered pair is not updated here, so a later getOperation that shows the changed status
// asks for a reload once more.
kit::Future<ToolOperationReceipt> PersonalCreditExecutionPort::cancel(const std::string& operationId) {
  kit::Completer<ToolOperationReceipt> out;
  adapter_->cancel(operationId)
      .onComplete([shared = shared_, out](const kit::Future<ToolOperationReceipt>& done) {
        if (shared->reload) shared->reload();
        done.hasError() ? out.completeError(done.error()) : out.complete(done.value());
      });
  return out.future();
}

// Passed straight through: fetching a result, like downloading an artifact, asks for no reload.
kit::Future<ToolCapabilityResult> PersonalCreditExecutionPort::getResult(const std::string& resultId) {
  return adapter_->getResult(resultId);
}

kit::Future<ToolExportFile> PersonalCreditExecutionPort::download(const std::string& resultId,
                                                                  const std::string& artifactId) {
  return adapter_->download(resultId, artifactId);
}

// The picker's optional value is not looked at, so an empty one completes the save just as a
// filled one does; an error alone makes it fail.
kit::Future<void> FilePickerToolExportPort::save(const ToolExportFile& file) {
  kit::SaveFileOptions options;
  options.suggestedName = file.safeFileName();
  // The bytes are copied into a string that the picker then owns, so the file need not outlive
  // this call. The string keeps zero bytes, because it is built from a range and not from a
  // terminated text.
  std::string contents(file.bytes().begin(), file.bytes().end());
  kit::Completer<void> out;
  picker_->saveFile(std::move(options), std::move(contents))
      .onComplete([out](const kit::Future<std::optional<std::string>>& done) {
        done.hasError() ? out.completeError(done.error()) : out.complete();
      });
  return out.future();
}

const kit::Provider<std::shared_ptr<const ToolRegistry>> talvarisToolRegistryProvider =
    kit::Provider<std::shared_ptr<const ToolRegistry>>([](kit::Ref& ref)
                                                           -> std::shared_ptr<const ToolRegistry> {
      std::shared_ptr<const PlatformComposition> composition;
      try {
        composition = ref.watch(talvarisPlatformCompositionProvider);
      } catch (const kit::StateError&) {
        // a host without the product composition offers no tools
      }
      // A missing composition and one without a registry both lead to an empty registry, so
      // consumers can use the pointer without a null test, as the adapter's provider does.
      if (composition && composition->toolRegistry()) return composition->toolRegistry();
      return std::make_shared<const ToolRegistry>();
    }).named("talvarisToolRegistryProvider");

// Starts at 0 and rises by one with every reload, so each request gives a value that differs from
// the one before.
const kit::StateProvider<std::int64_t> talvarisPersonalCreditRefreshRevisionProvider =
    kit::StateProvider<std::int64_t>([](kit::Ref&) {
      return std::int64_t{0};
    }).named("talvarisPersonalCreditRefreshRevisionProvider");

const kit::Provider<std::function<void()>> talvarisPersonalCreditReloadProvider =
    kit::Provider<std::function<void()>>([](kit::Ref& ref) {
      // Held weakly because the returned function is kept by execution ports and may be called
      // from a late callback. Once the controller is gone the call does nothing.
      std::weak_ptr<kit::StateController<std::int64_t>> revision =
          ref.read(talvarisPersonalCreditRefreshRevisionProvider.notifier());
      return std::function<void()>([revision] {
        // Holding the pointer does not show that the controller is still mounted, so both are
        // tested before the state is touched.
        if (auto live = revision.lock(); live && live->mounted()) live->setState(live->state() + 1);
      });
    }).named("talvarisPersonalCreditReloadProvider");

const kit::Provider<ToolsCatalogHeaderBuilder> talvarisToolsCatalogHeaderProvider =
    kit::Provider<ToolsCatalogHeaderBuilder>([](kit::Ref&) {
      return ToolsCatalogHeaderBuilder();
    }).named("talvarisToolsCatalogHeaderProvider");

// Builds the adapter from the client, the session port and the registry's tools, and starts
// following the session for the account's language. Gives null without a client, which the
// consumers below test for. When the provider is disposed, the following ends with it.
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
          for (const auto& tool : ref.watch(talvarisToolRegistryProvider)->tools()) {
            tools.emplace(tool->manifest().key(), tool);
          }
          auto adapter = TalvarisPersonalToolsAdapter::create(client, session, std::move(tools));

          // The account's language follows every session change while signed in; none after sign-out.
          struct Follow {
            // Numbers the session changes so that just the newest one's answer counts: a language
            // read started at 1 is dropped if the number is 2 when it arrives.
            std::int64_t generation = 0;
            // Turned off on disposal, so a read still under way does not use the raw locale
            // pointer afterwards.
            bool alive = true;
          };
          auto follow = std::make_shared<Follow>();
          // The listener must not keep the adapter alive on its own, so it takes a weak pointer
          // and gives up when the adapter has gone.
          std::weak_ptr<TalvarisPersonalToolsAdapter> weakAdapter = adapter;
          // Not owned here. It stays null when the locale provider cannot be read, and the adapter
          // then works without following the language.
          PublicLocaleController* locale = nullptr;
          try {
            locale = ref.read(publicLocaleProvider.notifier()).get();
          } catch (const kit::StateError&) {
          }
          auto onSession = [follow, weakAdapter, locale, session](const ToolSessionSnapshot& snapshot) {
            // Raised before the early returns, so a sign-out also outdates a language read that
            // began while signed in.
            const std::int64_t generation = ++follow->generation;
            auto live = weakAdapter.lock();
            if (!live || !locale) return;
            if (snapshot.status != ToolSessionStatus::signedIn) {
              locale->adoptAccountLanguage(std::nullopt);
              return;
            }
            // Taken when the request starts and compared again on arrival. This catches a session
            // that has already changed while its listener has not yet run, which the generation
            // number alone would miss.
            const std::string fingerprint = snapshot.fingerprint();
            live->myUiLanguage().onComplete(
                [follow, generation, locale, session, fingerprint](const kit::Future<std::string>& read) {
                  // The error is tested first because the value is read further down.
                  if (read.hasError() || !follow->alive || follow->generation != generation ||
                      session->current().fingerprint() != fingerprint) {
                    return;  // a failed read is ignored
                  }
                  locale->adoptAccountLanguage(SupportedAppLocale::fromLanguageCode(read.value()));
                });
          };
          auto subscription = std::make_shared<kit::Subscription>(session->changes().listen(onSession));
          // Applies the session that already exists, which may bring no change event. Subscribing
          // comes first, so a change made in between is not lost.
          onSession(session->current());
          // Cancelling stops further session events but cannot reach a language read in flight;
          // clearing the flag covers that one.
          ref.onDispose([follow, subscription] {
            follow->alive = false;
            subscription->cancel();
          });
          return adapter;
        })
        .named("talvarisPersonalToolsAdapterProvider");

// Gives null when the file picker's provider fails, so the tool services can still be built.
const kit::Provider<std::shared_ptr<ToolExportPort>> talvarisToolExportPortProvider =
    kit::Provider<std::shared_ptr<ToolExportPort>>([](kit::Ref& ref) -> std::shared_ptr<ToolExportPort> {
      try {
        return std::make_shared<FilePickerToolExportPort>(ref.watch(appFilePickerProvider));
      } catch (const kit::StateError&) {
        return nullptr;
      }
    }).named("talvarisToolExportPortProvider");

// Gives the name under which a tool's engine is registered among the external services.
// "sheet_metal" gives "sheet_engine", while a key without a row, such as "sheet_bend", gives none
// and gets no engine entry.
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

// Every key gets an execution port of its own, so the operations seen are remembered per tool,
// while the adapter and the reload function are shared. Without an adapter the result holds the
// session port, the export port and an empty external registry.
const kit::Provider<ToolHostServices>::Family<ToolKey> talvarisToolServicesProvider =
    kit::Provider<ToolHostServices>::family<ToolKey>([](kit::Ref& ref, const ToolKey& key) {
      ToolHostServices services;
      services.sessionPort = ref.watch(talvarisToolSessionPortProvider);
      services.exportPort = ref.watch(talvarisToolExportPortProvider);
      ToolExternalServiceRegistry::Services external;
      if (std::shared_ptr<TalvarisPersonalToolsAdapter> adapter =
              ref.watch(talvarisPersonalToolsAdapterProvider)) {
        services.personalLibrary = adapter;
        services.capabilities = std::make_shared<PersonalCreditExecutionPort>(
            adapter, ref.watch(talvarisPersonalCreditReloadProvider));
        if (std::optional<std::string> engine = talvarisToolEngineServiceKey(key)) {
          // The sheet designer's engine speaks version 2.1.2 whatever its manifest says.
          std::optional<std::string> version;
          if (key.value() == "sheet_metal") version = "2.1.2";
          // For "contracts_b2b" this adds "contract_engine" and the test further down adds
          // "identity_directory", which makes two entries. "sheet_metal" also ends with two,
          // "sheet_engine" and "sheet_history".
          external.emplace_back(*engine, adapter->domainService(key, std::move(version)));
        }
        // The export port is handed on here, so it has to be assigned before this step.
        if (key.value() == "sheet_metal")
          external.emplace_back("sheet_history", adapter->resultHistoryService(key, services.exportPort));
        if (key.value() == "contracts_b2b")
          external.emplace_back("identity_directory", adapter->identityDirectoryService());
      }
      // Built last, because the registry is const and takes over the finished list.
      services.externalServices = std::make_shared<const ToolExternalServiceRegistry>(std::move(external));
      return services;
    }).named("talvarisToolServicesProvider");

// Adds the personal history offers to a new registry and leaves the shared one as it was. Without
// an adapter there is no history to offer, and the plain registry is returned.
const kit::Provider<std::shared_ptr<const ToolRegistry>> talvarisToolsHistoryRegistryProvider =
    kit::Provider<std::shared_ptr<const ToolRegistry>>([](kit::Ref& ref)
                                                           -> std::shared_ptr<const ToolRegistry> {
      std::shared_ptr<const ToolRegistry> registry = ref.watch(talvarisToolRegistryProvider);
      std::shared_ptr<TalvarisPersonalToolsAdapter> adapter = ref.watch(talvarisPersonalToolsAdapterProvider);
      if (!adapter) return registry;
      std::weak_ptr<TalvarisPersonalToolsAdapter> weak = adapter;
      HistoryLookup lookup = [weak](const ToolRunResult& result) -> kit::Future<std::optional<std::string>> {
        auto live = weak.lock();
        // Thrown by the call itself and not delivered through the future, so a caller meets it
        // before it has anything to wait on.
        if (!live) throw kit::StateError("The personal tools adapter has ended.");
        return live->archivedResultId(result);
      };
      return std::make_shared<const ToolRegistry>(
          withPersonalHistoryOffers(*registry, adapter, std::move(lookup), adapter->sessionPort()));
    }).named("talvarisToolsHistoryRegistryProvider");

// The digest covers the whole manifest, so a change to any field, maxInputBytes for instance,
// needs a new digest in the same row.
std::vector<CompiledReleaseBinding> compiledToolReleaseBindings() {
  std::vector<CompiledReleaseBinding> bindings;
  // The bend planner; the digest is the SHA-256 of the manifest's canonical JSON.
  bindings.push_back({.key = "sheet_bend",
                      .package = "tool_sheet_bend",
                      .entry = "sheet_bend_tool",
                      .sourceCommit = "c8c85a9846fcbcf5926df9b6c59f63327e82e364",
                      .digest = "846f10dc04ac749246dffb35bc011ce4cbdc9db65197075fc1e507f858144715",
                      .manifest = kit::Json::parse(
                          R"({"key":"sheet_bend","productVersion":"0.1.0","contractVersion":1,)"
                          R"("inputSchemaId":"sheet_bend.input","inputSchemaVersion":1,)"
                          R"("outputSchemaId":"sheet_bend.output","outputSchemaVersion":1,)"
                          R"("maxInputBytes":16384,"maxOutputBytes":3145728,"accessModes":["anonymous"],)"
                          R"("requiredServiceKeys":[],"optionalIntegrationKeys":[]})")});
  return bindings;
}

// Goes through the registered tools and not the bindings, so a binding without a registered tool
// is not reported by this loop, and an empty registry has nothing to check. The names are derived
// from the key: "sheet_bend" must have the entry "sheet_bend_tool" and the package
// "tool_sheet_bend". The first mismatch ends the check by throwing.
void verifyCompiledToolReleases(const ToolRegistry& registry,
                                const std::vector<CompiledReleaseBinding>& bindings) {
  const CompiledReleaseRegistry releases(bindings);
  for (const auto& tool : registry.tools()) {
    const ToolManifest manifest = tool->manifest();
    const std::string& key = manifest.key().value();
    const bool recorded =
        std::any_of(bindings.begin(), bindings.end(),
                    [&](const CompiledReleaseBinding& binding) { return binding.key == key; });
    // Stops a tool without a binding here, so verify is called just for keys that have one.
    if (!recorded) throw kit::StateError("Tool is not included in the compiled release");
    releases.verify(manifest.toDistributionJson(), key, key + "_tool", "tool_" + key);
  }
}

}  // namespace talvaris
