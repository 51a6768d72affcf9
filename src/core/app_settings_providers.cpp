// The run's settings as providers.
#include "src/core/app_settings_providers.h"

namespace talvaris {

// Until an override binds the run's settings, this yields the defaults: empty texts and
// `environmentFileLoaded` false.
const kit::Provider<AppSettings> appSettingsProvider =
    kit::Provider<AppSettings>([](kit::Ref&) { return AppSettings{}; }).named("appSettingsProvider");

// Watches the settings and does not just read them, so a new value there is passed on. This and
// the three providers below hold nothing of their own: overriding appSettingsProvider alone sets
// them all.
const kit::Provider<std::string> appWebUrlProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                                       return ref.watch(appSettingsProvider).appWebUrl;
                                                     }).named("appWebUrlProvider");

const kit::Provider<std::string> webAppHostProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                                        return ref.watch(appSettingsProvider).webAppHost;
                                                      }).named("webAppHostProvider");

const kit::Provider<std::string> publicSiteUrlProvider =
    kit::Provider<std::string>([](kit::Ref& ref) {
      return ref.watch(appSettingsProvider).publicSiteUrl;
    }).named("publicSiteUrlProvider");

// An empty text means that no checkout host is configured, so callers have to check for it before
// comparing hosts.
const kit::Provider<std::string> checkoutHostProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                                          return ref.watch(appSettingsProvider).checkoutHost;
                                                        }).named("checkoutHostProvider");

}  // namespace talvaris
