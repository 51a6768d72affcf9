// Amounts, the acquisition address and its opener.
#include "src/modules/module_catalog/logic/catalog_offer_terms.h"

#include "kit/async/completer.h"
#include "kit/os/url_launcher.h"
#include "src/core/platform_port_providers.h"
#include "src/core/web_address.h"

namespace talvaris::module_catalog {

// Builds the web address of a request for a catalogue module and supplies the function that opens
// it. The two halves meet in the empty string: the builder returns it when the site address does
// not parse or has no host, and the opener completes at once on it without launching anything. The
// page path comes from its own provider and is passed in by the caller.
std::string catalogAcquisitionAddress(std::string_view publicSiteUrl, std::string_view path,
                                      TalvarisCatalogAcquisitionIntent intent, std::string_view moduleKey,
                                      std::string_view displayName) {
  const std::optional<WebAddress> site = WebAddress::parse(publicSiteUrl);
  if (!site || site->host.empty()) return {};
  std::string host = site->host;
  // The parsed host excludes the port, so a site on 8443 needs it appended to give
  // "site.test:8443".
  if (site->port) host += ":" + std::to_string(*site->port);
  // Every intent other than a quote shares the second value, a free activation included.
  const char* kind =
      intent == TalvarisCatalogAcquisitionIntent::requestQuote ? "individual" : "subscription_match";
  return httpsAddress(
      host, path,
      {{"path", kind}, {"module", std::string(moduleKey)}, {"moduleName", std::string(displayName)}});
}

const kit::Provider<std::string> talvarisCatalogAcquisitionPathProvider =
    kit::Provider<std::string>([](kit::Ref&) {
      return std::string("/zbuduj-system");
    }).named("talvarisCatalogAcquisitionPathProvider");

const kit::Provider<CatalogRequestOpener> talvarisCatalogRequestOpenerProvider =
    kit::Provider<CatalogRequestOpener>([](kit::Ref& ref) -> CatalogRequestOpener {
      // Stays null when the provider throws a StateError, and the opener tests for that on each
      // call.
      std::shared_ptr<kit::UrlLauncher> launcher;
      try {
        launcher = ref.watch(appUrlLauncherProvider);
      } catch (const kit::StateError&) {
        // a host without a launcher opens nothing
      }
      return [launcher](std::string address) -> kit::Future<void> {
        if (!launcher || address.empty()) return kit::Future<void>::ready();
        kit::Completer<void> done;
        // Completes whether the launcher answers true, false or with a failure, so the caller
        // cannot tell these apart. The completer is captured by value because the callback may run
        // after this function has returned.
        launcher->launch(address).onComplete([done](const kit::Future<bool>&) { done.complete(); });
        return done.future();
      };
    }).named("talvarisCatalogRequestOpenerProvider");

}  // namespace talvaris::module_catalog
