// The settings of this run: the build's web addresses and the environment file's APP_WEB_URL, bound by
// the composition root (empty until then).
//
//   std::string base = ref.read(talvaris::appWebUrlProvider);   // "" when none is configured
#pragma once
#include <string>

#include "kit/state/provider.h"

namespace talvaris {

struct AppSettings {
  std::string webAppHost{};            // host of the web application: sign-in, activation and legal addresses
  std::string publicSiteUrl{};         // the maker's public web site
  std::string sheetHelpPath{};         // the sheet designer's help page on that site
  std::string appWebUrl{};             // the environment file's APP_WEB_URL, trimmed (links in account mails)
  std::string checkoutHost{};          // the payment provider's checkout host: one exact host name
  std::string accountingServiceUrl{};  // the accounting service's production web address (finance)
  std::string accountingServiceTestUrl{};  // its test environment's
  bool environmentFileLoaded = false;      // whether the environment file was read at start-up
  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

extern const kit::Provider<AppSettings> appSettingsProvider;
extern const kit::Provider<std::string> appWebUrlProvider;
extern const kit::Provider<std::string> webAppHostProvider;
extern const kit::Provider<std::string> publicSiteUrlProvider;
extern const kit::Provider<std::string> checkoutHostProvider;

}  // namespace talvaris
