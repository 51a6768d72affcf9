// The system page of the maker's public web site, which the public offer entry opens: an https address on
// the site's host (a setting), in the language's segment (none for Polish), at the page's path and
// fragment (a setting of their own, with the site's defaults).
//
//   std::optional<std::string> page = publicSystemPageAddress(site, ref.read(publicSystemPageProvider),
//   "fr");
//   // "https://talvaris.com/fr/zbuduj-system#systemy"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/state/provider.h"

namespace talvaris::commerce {

struct PublicSystemPage {
  std::string path = "zbuduj-system";
  std::string fragment = "systemy";
};

extern const kit::Provider<PublicSystemPage> publicSystemPageProvider;

// None when the site address is not an https address with a host.
std::optional<std::string> publicSystemPageAddress(std::string_view publicSiteUrl,
                                                   const PublicSystemPage& page, std::string_view language);

}  // namespace talvaris::commerce
