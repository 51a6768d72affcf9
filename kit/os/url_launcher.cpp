// The address check shared by every UrlLauncher.
#include "kit/os/url_launcher.h"

#include <cctype>

namespace kit {

bool isLaunchableUrl(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i)
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  for (unsigned char c : url) {
    // Control characters and spaces never belong in an address handed to another program.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  std::string rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  if (scheme != "http" && scheme != "https") return false;
  return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
}

}  // namespace kit
