// The public system page's address.
#include "src/modules/commerce/logic/public_system_page.h"

#include "src/core/web_address.h"
#include "src/l10n/localization_scope.h"

namespace talvaris::commerce {

// Builds the public page's address from the parsed site setting, the language and the page
// provider's path and fragment. Only the host and port of the setting are used, so a path or query
// in it is dropped.
const kit::Provider<PublicSystemPage> publicSystemPageProvider =
    kit::Provider<PublicSystemPage>([](kit::Ref&) {
      return PublicSystemPage{};
    }).named("publicSystemPageProvider");

std::optional<std::string> publicSystemPageAddress(std::string_view publicSiteUrl,
                                                   const PublicSystemPage& page, std::string_view language) {
  const std::optional<WebAddress> site = WebAddress::parse(publicSiteUrl);
  if (!site || site->scheme != "https" || site->host.empty()) return std::nullopt;
  const std::string code = canonicalLanguageCode(language);
  std::string address = "https://" + site->host;
  if (site->port) address += ":" + std::to_string(*site->port);
  address += "/";
  // An empty code is skipped as well, since it would leave a double slash before the path.
  if (code != "pl" && !code.empty()) address += code + "/";
  address += page.path;
  if (!page.fragment.empty()) address += "#" + page.fragment;
  return address;
}

}  // namespace talvaris::commerce
