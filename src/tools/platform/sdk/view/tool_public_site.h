// The maker's public site for a tool's guide links: the tool's own when it was made with one, else the
// run's setting read from the application's provider scope (empty outside it).
//
//   const std::string site = toolPublicSiteUrl(context, widget().publicSiteUrl);
#pragma once

#include <string>
#include <string_view>

#include "kit/ui/build_context.h"

namespace talvaris {

std::string toolPublicSiteUrl(kit::ui::BuildContext& context, std::string_view own = {});

}  // namespace talvaris
